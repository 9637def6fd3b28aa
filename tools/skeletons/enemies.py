"""The nine enemy kinds. Each is drawn facing +x and turned round by its "mirror" bone, so that on
the field it faces the fighters on its left. Heights follow the kinds' body shapes (twice the
configured collider, as the game shows skeletons at half size)."""

from figure import Figure, freeze_animations
from rig import OUTLINE, box_around, circle, ellipse, limb, line, path, poly, rect, shade

EYE_WHITE = "#fff8e6"


def leg(hx, hy, width, color, foot, foot_len=14, foot_h=10):
    art = rect(hx - width / 2, foot_h - 3, width, hy - foot_h + 9, color, r=width / 2.5)
    art += rect(hx - width / 2 - 3, 0, width + foot_len, foot_h, foot, r=foot_h / 2.2)
    box = (hx - width / 2 - 6, -2, hx + width / 2 + foot_len + 3, hy + 10)
    return box, art


def arm(shoulder, hand, width, color, fist, fist_r=None):
    return limb(shoulder, hand, width, color, (fist_r or width * 0.62, fist))


def finish(fig, ice_box, attack):
    """The six animations every enemy has: its own attack, then the shared ones."""
    fig.idle()
    fig.walk()
    attack(fig)
    freeze_animations(fig, ice_box)
    fig.die()
    return fig.arm


def swing_attack(fig, frames=18, strike=10, raise_to=-140.0, follow=12.0, lean=6.0):
    """Raise the front arm behind the head, bring it down on the strike frame."""
    an = fig.arm.animation("attack", frames)
    an.keys("armF", (0, {}), (strike - 5, dict(rotation=raise_to)),
            (strike, dict(rotation=follow)), (strike + 3, dict(rotation=follow * 0.6)),
            (frames, {}))
    an.keys("body", (0, {}), (strike - 5, dict(rotation=-lean, y=2)),
            (strike, dict(rotation=lean, y=-2)), (frames, {}))
    an.keys("head", (0, {}), (strike - 5, dict(rotation=-6)), (strike, dict(rotation=8)),
            (frames, {}))
    an.keys("armB", (0, {}), (strike - 5, dict(rotation=30)), (strike, dict(rotation=-20)),
            (frames, {}))
    an.event(strike, "hit", "armF")
    return an


# --- Enemy1: the grunt, a green brute with a club -------------------------------------------

def enemy1():
    skin, vest, club = "#7cb342", "#8d6e63", "#a1744a"
    fig = Figure("Enemy1", hip=50, leg_x=10, shoulder_b=(-12, 100), shoulder_f=(16, 100),
                 neck=(6, 108), mirrored=True)
    head = (ellipse(-14, 132, 7, 12, skin, extra='transform="rotate(-30 -14 132)"') +
            circle(8, 126, 24, skin) +
            path("M-6 146 Q8 156 24 144 Q12 150 -6 146 Z", "#3e2d24") +
            circle(16, 132, 6, EYE_WHITE, width=2) + circle(18, 132, 2.6, OUTLINE, stroke=None) +
            path("M8 140 L24 136", "none", width=3) +
            path("M14 112 Q24 110 30 116", "none", width=3) +
            poly([(18, 113), (21, 121), (24, 114)], "#fff8e6", width=2))
    body = (path("M-24 50 Q-30 84 -18 110 Q6 120 26 108 Q36 80 26 50 Z", skin) +
            path("M-20 52 Q-24 82 -14 106 L4 108 Q0 80 6 52 Z", vest) +
            path("M14 108 Q30 96 28 70 L26 52 L14 52 Q18 84 14 108 Z", vest) +
            rect(-24, 48, 52, 9, "#5d4037", r=3) + rect(2, 48, 9, 9, "#f2c14e", r=2, width=2))
    hand = (34, 70)
    club_art = (poly([(28, 66), (37, 62), (52, 100), (40, 106)], club) +
                path("M36 98 Q30 126 48 132 Q66 128 62 100 Q50 90 36 98 Z", shade(club, 0.85)) +
                poly([(36, 112), (28, 116), (36, 120)], "#e8eef5", width=2) +
                poly([(62, 108), (70, 112), (62, 118)], "#e8eef5", width=2) +
                poly([(46, 130), (49, 140), (53, 130)], "#e8eef5", width=2) +
                line([(42, 110), (54, 106)], OUTLINE, 2))
    parts = dict(
        legB=leg(-10, 50, 17, shade(skin, 0.75), "#4e342e"),
        legF=leg(10, 50, 17, skin, "#5d4037"),
        body=((-34, 42, 40, 122), body),
        head=((-26, 96, 36, 158), head),
        armB=(box_around([(-12, 100), (-4, 68)], 14),
              arm((-12, 100), (-4, 68), 14, shade(skin, 0.75), shade(skin, 0.7))),
        armF=(box_around([(16, 100), hand, (72, 100), (44, 142)], 12),
              club_art + arm((16, 100), hand, 15, skin, skin)),
    )
    fig.build(parts)
    return finish(fig, (-38, -4, 62, 160), swing_attack)


# --- Enemy2: the runner, a small red imp with two knives -------------------------------------

def enemy2():
    skin, cloth = "#e2483d", "#3b2e5a"
    fig = Figure("Enemy2", hip=40, leg_x=8, shoulder_b=(-8, 80), shoulder_f=(12, 80),
                 neck=(6, 86), mirrored=True)
    knife = lambda x, y: (poly([(x, y), (x + 4, y - 3), (x + 22, y + 10), (x + 3, y + 5)],
                               "#e8eef5", width=2) +
                          rect(x - 6, y - 3, 9, 7, "#5d4037", r=2, width=2))
    head = (poly([(-8, 118), (-18, 134), (-2, 124)], "#f2e6d0", width=2) +
            poly([(10, 122), (8, 140), (18, 124)], "#f2e6d0", width=2) +
            circle(6, 106, 20, skin) +
            circle(14, 110, 6, "#ffe066", width=2) + circle(16, 110, 2.5, OUTLINE, stroke=None) +
            path("M4 96 Q14 90 24 98", "#fff8e6", width=2.5) + line([(8, 95), (10, 98)], OUTLINE, 1.5) +
            line([(14, 94), (15, 97)], OUTLINE, 1.5))
    body = (path("M-8 44 Q-34 38 -40 58 Q-30 52 -16 56", "none", width=4) +
            poly([(-42, 58), (-36, 52), (-36, 62)], skin, width=2) +
            path("M-16 40 Q-22 64 -10 86 Q8 92 20 82 Q26 60 16 40 Z", skin) +
            path("M-18 38 L18 38 L20 52 Q0 58 -20 52 Z", cloth))
    parts = dict(
        legB=leg(-8, 40, 13, shade(skin, 0.72), shade(skin, 0.55), foot_len=12, foot_h=8),
        legF=leg(8, 40, 13, skin, shade(skin, 0.65), foot_len=12, foot_h=8),
        body=((-46, 32, 28, 94), body),
        head=((-22, 82, 30, 144), head),
        armB=(box_around([(-8, 80), (2, 56), (26, 66)], 12),
              knife(2, 56) + arm((-8, 80), (2, 56), 10, shade(skin, 0.72), shade(skin, 0.72))),
        armF=(box_around([(12, 80), (30, 60), (54, 72)], 12),
              knife(30, 60) + arm((12, 80), (30, 60), 11, skin, skin)),
    )
    fig.build(parts)

    def stab(fig):
        an = fig.arm.animation("attack", 16)
        an.keys("armF", (0, {}), (5, dict(rotation=40, x=-6)), (9, dict(rotation=-45, x=8)),
                (12, dict(rotation=-30, x=4)), (16, {}))
        an.keys("armB", (0, {}), (7, dict(rotation=30)), (11, dict(rotation=-40, x=6)), (16, {}))
        an.keys("body", (0, {}), (5, dict(x=-4, rotation=-8)), (9, dict(x=6, rotation=12)),
                (16, {}))
        an.keys("root", (0, {}), (5, dict(y=4)), (9, {}), (16, {}))
        an.event(9, "hit", "armF")

    return finish(fig, (-46, -4, 56, 146), stab)


# --- Enemy3: the bomber, a round purple goblin with a lit bomb on its back -------------------

def enemy3():
    skin, suit = "#9c6ad0", "#5d4a8a"
    fig = Figure("Enemy3", hip=36, leg_x=10, shoulder_b=(-12, 84), shoulder_f=(16, 84),
                 neck=(4, 96), mirrored=True)
    body = (ellipse(2, 66, 32, 34, skin) +
            path("M-28 54 Q2 42 32 54 L30 72 Q2 62 -26 72 Z", suit) +
            line([(-24, 96), (22, 40)], "#6d4c41", 6) + circle(18, 48, 5, "#f2c14e", width=2))
    head = (circle(6, 112, 22, skin) +
            rect(-16, 112, 44, 12, "#4e342e", r=6) +
            circle(12, 118, 9, "#7fd3f5", width=3) + circle(26, 118, 7, "#7fd3f5", width=3) +
            circle(14, 120, 3, "#ffffff", stroke=None) +
            path("M6 100 Q16 96 24 102", "none", width=3))
    bomb = (circle(-34, 100, 26, "#2b2b3a") + circle(-42, 110, 7, "#5a5a70", stroke=None) +
            rect(-42, 122, 16, 9, "#6b6b80", r=2) +
            path("M-34 131 Q-30 144 -20 146", "none", stroke="#8d6e63", width=3))
    spark = (circle(-18, 148, 7, "#ffb13b", stroke="#e0673a", width=2) +
             circle(-18, 148, 3, "#fff3b0", stroke=None))
    parts = dict(
        legB=leg(-10, 36, 15, shade(skin, 0.72), "#3e2d24", foot_len=12, foot_h=9),
        legF=leg(10, 36, 15, skin, "#4e342e", foot_len=12, foot_h=9),
        body=((-34, 28, 38, 104), body),
        head=((-20, 86, 38, 138), head),
        armB=(box_around([(-12, 84), (-22, 60)], 12),
              arm((-12, 84), (-22, 60), 12, shade(skin, 0.72), shade(skin, 0.72))),
        armF=(box_around([(16, 84), (36, 62)], 12), arm((16, 84), (36, 62), 13, skin, skin)),
    )
    extras = [("bomb", "body", (-34, 100), -2, (-64, 70, -6, 150), bomb, False),
              ("spark", "bomb", (-18, 148), 1, (-28, 138, -8, 158), spark, False)]
    fig.build(parts, extras)

    def lunge(fig):
        an = fig.arm.animation("attack", 18)
        an.keys("root", (0, {}), (6, dict(x=-6, y=0)), (12, dict(x=14, y=10)), (18, {}))
        an.keys("body", (0, {}), (6, dict(rotation=-10)), (12, dict(rotation=14)), (18, {}))
        an.keys("armF", (0, {}), (6, dict(rotation=40)), (12, dict(rotation=-90)), (18, {}))
        an.keys("armB", (0, {}), (12, dict(rotation=-70)), (18, {}))
        an.keys("spark", (0, {}), (4, dict(scaleX=1.8, scaleY=1.8)), (8, {}),
                (12, dict(scaleX=2.2, scaleY=2.2)), (18, {}))
        an.event(12, "explode", "bomb")

    an = fig.arm
    result = finish(fig, (-66, -4, 48, 160), lunge)
    # The fuse sparks on in every other animation too.
    for anim in an.animations:
        if "spark" not in anim.tracks:
            n = anim.duration
            anim.keys("spark", (0, {}), (n / 2, dict(scaleX=1.5, scaleY=1.5)), (n, {}))
    return result


# --- Enemy4: the rock thrower, a grey troll with a stone in its fist -------------------------

def enemy4():
    skin, moss, cloth = "#8c8f7c", "#6f9a4b", "#6b4f3a"
    fig = Figure("Enemy4", hip=48, leg_x=12, shoulder_b=(-16, 104), shoulder_f=(18, 104),
                 neck=(4, 112), mirrored=True)
    body = (path("M-28 46 Q-40 96 -22 118 Q8 132 30 114 Q40 84 28 46 Z", skin) +
            path("M-24 112 Q-4 128 22 118 Q6 124 -20 106 Z", moss, width=2) +
            path("M-30 44 L30 44 L26 64 Q0 70 -26 64 Z", cloth) +
            circle(-6, 84, 3, shade(skin, 0.7), stroke=None) + circle(12, 94, 2.5, shade(skin, 0.7), stroke=None))
    head = (path("M-14 114 Q-16 146 8 148 Q30 146 28 118 Q20 108 6 110 Z", skin) +
            path("M-10 140 Q6 152 22 142 Q8 146 -10 140 Z", moss, width=2) +
            rect(4, 128, 22, 6, shade(skin, 0.6), r=3, width=2) +
            circle(18, 126, 3, "#ffcf4a", stroke=None) +
            path("M14 114 Q22 112 28 118", "none", width=3) +
            poly([(26, 124), (34, 120), (28, 130)], skin, width=2))
    rock = (path("M28 64 Q28 80 44 82 Q60 80 58 62 Q54 48 40 50 Q28 52 28 64 Z", "#b39b7d") +
            path("M36 62 L44 68 L50 60", "none", width=2) + circle(50, 72, 2.5, "#8a7459", stroke=None))
    parts = dict(
        legB=leg(-12, 48, 19, shade(skin, 0.72), "#5d4a3a", foot_len=12),
        legF=leg(12, 48, 19, skin, "#6d5848", foot_len=12),
        body=((-44, 38, 44, 130), body),
        head=((-20, 104, 38, 154), head),
        armB=(box_around([(-16, 104), (-14, 64)], 16),
              arm((-16, 104), (-14, 64), 18, shade(skin, 0.72), shade(skin, 0.7), 11)),
        armF=(box_around([(18, 104), (34, 68)], 16), arm((18, 104), (34, 68), 19, skin, skin, 12)),
    )
    # The stone is a bone of its own, behind the fist, so that it can leave the hand.
    fig.build(parts, [("rock", "armF", (42, 64), 1, (24, 44, 62, 86), rock, False)])

    def throw(fig):
        an = fig.arm.animation("attack", 18)
        an.keys("armF", (0, {}), (7, dict(rotation=-160)), (11, dict(rotation=-40)),
                (14, dict(rotation=20)), (18, {}))
        an.keys("body", (0, {}), (7, dict(rotation=-10, x=-4)), (11, dict(rotation=10, x=4)),
                (18, {}))
        an.keys("armB", (0, {}), (7, dict(rotation=-40)), (11, dict(rotation=30)), (18, {}))
        # The stone leaves the hand: the thrown one is the "Rock" effect.
        an.keys("rock", (0, {}), (11, {}), (11.5, dict(alpha=0)), (17, dict(alpha=0)),
                (18, {}))
        an.event(11, "throw", "armF")

    return finish(fig, (-48, -4, 60, 160), throw)


# --- Enemy5: the giant, an armoured brute with a war hammer ---------------------------------

def enemy5():
    skin, iron, dark = "#c98f6b", "#6f7f94", "#3e4a5c"
    fig = Figure("Enemy5", hip=60, leg_x=14, shoulder_b=(-18, 130), shoulder_f=(22, 130),
                 neck=(6, 138), mirrored=True)
    body = (path("M-36 56 Q-46 120 -28 142 Q8 156 36 140 Q48 110 36 56 Z", iron) +
            path("M-30 70 L32 70 M-32 98 L34 98 M-30 124 L32 124", "none", stroke=dark, width=3) +
            circle(2, 110, 9, "#f2c14e", width=2.5) +
            rect(-38, 54, 76, 12, dark, r=4))
    head = (circle(6, 158, 26, skin) +
            path("M-22 160 Q-22 190 6 190 Q34 190 34 160 L34 156 L-22 156 Z", iron) +
            poly([(-20, 178), (-38, 196), (-30, 172)], "#f2e6d0", width=2.5) +
            poly([(30, 180), (40, 200), (40, 176)], "#f2e6d0", width=2.5) +
            rect(10, 160, 24, 6, dark, r=2, width=2) + circle(24, 154, 3, OUTLINE, stroke=None) +
            path("M12 140 Q24 138 30 144", "none", width=3) +
            path("M-8 136 Q6 128 22 136 Q10 132 -8 136 Z", "#6d4c41", width=2))
    hammer = (poly([(36, 80), (44, 80), (50, 160), (42, 160)], "#8d6e63") +
              rect(24, 152, 46, 30, dark, r=5) + rect(28, 156, 38, 6, iron, r=2, width=1.5) +
              rect(24, 170, 46, 4, iron, r=1, stroke=None))
    parts = dict(
        legB=leg(-14, 60, 22, shade(iron, 0.72), "#2e3440", foot_len=14, foot_h=12),
        legF=leg(14, 60, 22, iron, "#3b4252", foot_len=14, foot_h=12),
        body=((-50, 48, 52, 160), body),
        head=((-42, 126, 46, 206), head),
        armB=(box_around([(-18, 130), (-16, 84)], 18),
              arm((-18, 130), (-16, 84), 20, shade(skin, 0.75), shade(skin, 0.72), 12)),
        armF=(box_around([(22, 130), (40, 92), (24, 186), (72, 150)], 8),
              hammer + arm((22, 130), (40, 92), 21, skin, skin, 13)),
    )
    fig.build(parts)
    return finish(fig, (-54, -4, 76, 210),
                  lambda f: swing_attack(f, frames=20, strike=12, raise_to=-120, follow=20,
                                         lean=8))


# --- Enemy6: the lava golem, stone with glowing seams; fire cannot be frozen ------------------

def enemy6():
    rock, glow, hot = "#4a3b35", "#ff8a3d", "#ffd36b"
    fig = Figure("Enemy6", hip=54, leg_x=13, shoulder_b=(-16, 118), shoulder_f=(20, 118),
                 neck=(4, 126), mirrored=True)
    seams = lambda pts: line(pts, glow, 4) + line(pts, hot, 1.5)
    body = (poly([(-30, 50), (30, 50), (40, 96), (30, 128), (-6, 136), (-36, 120), (-40, 84)], rock) +
            seams([(-20, 60), (-8, 82), (-18, 104), (-4, 124)]) +
            seams([(18, 58), (8, 88), (24, 112)]) + circle(4, 100, 8, glow, stroke=hot, width=2))
    head = (poly([(-16, 124), (22, 124), (30, 146), (18, 164), (-10, 164), (-22, 146)], rock) +
            path("M-12 162 Q-8 186 0 174 Q4 194 12 172 Q20 184 18 162 Z", glow, stroke=hot, width=2) +
            rect(6, 140, 20, 8, hot, r=3, stroke=glow, width=2) +
            seams([(-14, 134), (-4, 150)]))
    fist = lambda x, y, c: poly([(x - 12, y - 10), (x + 12, y - 12), (x + 14, y + 10), (x - 10, y + 12)], c)
    parts = dict(
        legB=((-34, -2, 10, 64), poly([(-24, 60), (-4, 60), (-2, 12), (6, 0), (-30, 0), (-26, 14)],
                                       shade(rock, 0.75)) + seams([(-16, 50), (-12, 24)])),
        legF=((-10, -2, 36, 64), poly([(2, 60), (24, 60), (26, 12), (34, 0), (0, 0), (4, 14)], rock) +
              seams([(12, 52), (16, 22)])),
        body=((-46, 44, 46, 142), body),
        head=((-28, 118, 36, 198), head),
        armB=(box_around([(-16, 118), (-14, 72)], 18),
              limb((-16, 118), (-14, 78), 18, shade(rock, 0.75)) + fist(-14, 72, shade(rock, 0.7))),
        armF=(box_around([(20, 118), (36, 76)], 20),
              limb((20, 118), (34, 82), 20, rock) + fist(36, 76, rock) + seams([(26, 108), (32, 90)])),
    )
    fig.build(parts)
    return finish(fig, (-50, -4, 62, 200),
                  lambda f: swing_attack(f, frames=18, strike=10, raise_to=-110, follow=16))


# --- Enemy7: the yeti, a fast ice beast that cannot be frozen --------------------------------

def enemy7():
    fur, face, claw = "#e3ecf7", "#7fb2e0", "#bfe6ff"
    fig = Figure("Enemy7", hip=44, leg_x=10, shoulder_b=(-12, 100), shoulder_f=(16, 100),
                 neck=(6, 108), mirrored=True)
    tufts = lambda x, y: path("M%d %d l6 -8 l4 8 l6 -8 l4 8" % (x, y), "none", stroke="#9fb6cf", width=2)
    body = (path("M-26 42 Q-38 84 -24 112 Q6 124 28 110 Q38 80 26 42 Z", fur) +
            path("M-10 50 Q0 90 8 112 Q20 90 14 50 Z", "#f7fbff", stroke=None) +
            tufts(-22, 60) + tufts(4, 76) + tufts(-16, 96))
    head = (path("M-16 106 Q-22 146 6 148 Q30 146 30 112 Q18 100 6 102 Z", fur) +
            path("M4 110 Q2 136 24 132 Q32 120 28 110 Q16 104 4 110 Z", face, width=2.5) +
            circle(18, 126, 3.5, OUTLINE, stroke=None) +
            path("M8 112 L26 114", "none", width=2.5) +
            poly([(12, 112), (15, 106), (18, 112)], "#ffffff", width=1.5) +
            poly([(20, 113), (23, 107), (26, 113)], "#ffffff", width=1.5))
    claws = lambda x, y: (poly([(x, y), (x + 14, y - 4), (x + 2, y - 6)], claw, width=2) +
                          poly([(x, y - 4), (x + 12, y - 12), (x, y - 10)], claw, width=2))
    parts = dict(
        legB=leg(-10, 44, 18, shade(fur, 0.8), "#9fb6cf", foot_len=14),
        legF=leg(10, 44, 18, fur, "#b6c8dc", foot_len=14),
        body=((-42, 36, 42, 122), body),
        head=((-26, 96, 38, 154), head),
        armB=(box_around([(-12, 100), (-8, 60)], 16),
              limb((-12, 100), (-8, 60), 17, shade(fur, 0.8), (10, shade(fur, 0.8))) + claws(-4, 56)),
        armF=(box_around([(16, 100), (32, 62), (50, 52)], 14),
              limb((16, 100), (32, 62), 18, fur, (11, fur)) + claws(38, 60)),
    )
    fig.build(parts)

    def slash(fig):
        an = fig.arm.animation("attack", 14)
        an.keys("armF", (0, {}), (4, dict(rotation=-120)), (8, dict(rotation=30)), (14, {}))
        an.keys("armB", (0, {}), (6, dict(rotation=-110)), (10, dict(rotation=30)), (14, {}))
        an.keys("body", (0, {}), (4, dict(rotation=-8, y=3)), (8, dict(rotation=10, x=4)), (14, {}))
        an.keys("head", (0, {}), (4, dict(rotation=-10)), (8, dict(rotation=6)), (14, {}))
        an.event(8, "hit", "armF")

    return finish(fig, (-46, -4, 60, 156), slash)


# --- Enemy8: the wraith, a hooded shadow with a scythe that strikes without a sound -----------

def enemy8():
    cloak, inner, eye = "#3b2e5a", "#1f1833", "#c9a6ff"
    fig = Figure("Enemy8", hip=46, leg_x=8, shoulder_b=(-12, 104), shoulder_f=(14, 104),
                 neck=(4, 114), mirrored=True)
    body = path("M-20 112 Q-34 70 -38 20 L-26 28 L-16 14 L-6 26 L6 12 L16 26 L28 16 L32 50 "
                "Q30 90 22 112 Z", cloak) + path("M-8 108 Q-4 70 -10 30", "none", stroke=inner, width=3)
    head = (path("M-22 112 Q-24 152 4 156 Q30 150 30 120 Q26 106 4 106 Z", cloak) +
            path("M2 114 Q0 138 18 140 Q28 132 26 116 Q16 108 2 114 Z", inner, stroke=None) +
            ellipse(12, 126, 4, 3, eye, stroke=None) + ellipse(22, 126, 3, 3, eye, stroke=None) +
            path("M-20 140 Q-30 150 -36 140", "none", width=3))
    scythe = (line([(30, 40), (42, 160)], OUTLINE, 9) + line([(30, 40), (42, 160)], "#4e342e", 4) +
              path("M40 158 Q78 168 92 132 Q74 150 44 146 Z", "#c8cfd8"))
    hem = lambda x: path("M%d 20 q-6 -10 -12 -2 q-4 -8 -12 -2" % x, "none", stroke=inner, width=2)
    parts = dict(
        legB=((-22, -4, 6, 50), path("M-18 46 L2 46 L0 6 Q-10 -2 -18 6 Z", inner, width=2)),
        legF=((-6, -4, 22, 50), path("M-2 46 L18 46 L16 6 Q6 -2 -2 6 Z", shade(cloak, 0.8), width=2)),
        body=((-42, 8, 36, 118), body + hem(20)),
        head=((-40, 100, 34, 162), head),
        armB=(box_around([(-12, 104), (-6, 70)], 14),
              limb((-12, 104), (-6, 70), 14, shade(cloak, 0.75), (6, "#9e9ab8"))),
        armF=(box_around([(14, 104), (34, 74), (30, 40), (92, 168)], 6),
              scythe + limb((14, 104), (34, 74), 15, cloak, (6, "#b8b4cc"))),
    )
    fig.build(parts)

    def reap(fig):
        swing_attack(fig, frames=18, strike=11, raise_to=-100, follow=40, lean=10)

    an = fig.arm
    result = finish(fig, (-46, -4, 64, 166), reap)
    # It glides: the hem sways instead of walking strides.
    move = next(m for m in an.animations if m.name == "move")
    move.tracks["legF"] = [(0, dict(rotation=-8)), (12, dict(rotation=8)), (24, dict(rotation=-8))]
    move.tracks["legB"] = [(0, dict(rotation=8)), (12, dict(rotation=-8)), (24, dict(rotation=8))]
    move.tracks["body"] = [(0, dict(y=4)), (12, dict(y=8)), (24, dict(y=4))]
    return result


# --- Enemy9: the jammer robot; its antenna zaps the fighter in reach -------------------------

ANTENNA = (36, 180)  # twice the zap effect's local point (-18, 90), the figure turned round


def enemy9():
    metal, dark, lamp = "#4db6ac", "#26625c", "#ff5252"
    fig = Figure("Enemy9", hip=50, leg_x=12, shoulder_b=(-16, 110), shoulder_f=(20, 110),
                 neck=(6, 118), mirrored=True)
    body = (rect(-30, 48, 60, 70, metal, r=10) + rect(-20, 62, 36, 30, dark, r=5) +
            circle(-10, 78, 4, "#7cf0e0", stroke=None) + circle(4, 78, 4, "#f2c14e", stroke=None) +
            rect(-32, 46, 64, 8, dark, r=3))
    head = (line([(28, 140), ANTENNA], OUTLINE, 6) + line([(28, 140), ANTENNA], "#b0bec5", 3) +
            circle(ANTENNA[0], ANTENNA[1], 6, lamp, width=2.5) +
            rect(-18, 116, 52, 36, metal, r=8) + rect(4, 124, 26, 14, "#1b2a33", r=5, width=2) +
            circle(20, 131, 4, "#7cf0e0", stroke=None) +
            rect(-24, 126, 8, 16, dark, r=3, width=2))
    joint = lambda x, y: circle(x, y, 5, dark, width=2)
    parts = dict(
        legB=((-26, -2, 6, 58), rect(-20, 8, 14, 46, shade(metal, 0.7), r=4) +
              rect(-24, 0, 26, 12, dark, r=3) + joint(-13, 30)),
        legF=((-2, -2, 30, 58), rect(6, 8, 14, 46, metal, r=4) + rect(2, 0, 26, 12, dark, r=3) +
              joint(13, 30)),
        body=((-36, 40, 36, 124), body),
        head=((-28, 110, 44, 190), head),
        armB=(box_around([(-16, 110), (-12, 70)], 14),
              limb((-16, 110), (-12, 74), 10, shade(metal, 0.7)) +
              rect(-20, 62, 16, 12, dark, r=3)),
        armF=(box_around([(20, 110), (34, 76)], 14),
              limb((20, 110), (32, 80), 10, metal) + rect(26, 68, 18, 14, dark, r=3) +
              line([(44, 72), (50, 72)], "#7cf0e0", 3)),
    )
    extras = [("glow", "head", ANTENNA, 1, (24, 168, 48, 192),
               circle(ANTENNA[0], ANTENNA[1], 11, "#ffb3b3", stroke=lamp, width=2,
                      extra='fill-opacity="0.8"'), True)]
    fig.build(parts, extras)

    def signal(fig):
        # Never played by the game, which zaps instead: the antenna lamp flares.
        an = fig.arm.animation("attack", 12)
        an.keys("glow", (0, dict(alpha=0)), (3, dict(alpha=1, scaleX=1.4, scaleY=1.4)),
                (12, dict(alpha=0)))
        an.keys("head", (0, {}), (3, dict(rotation=-6)), (12, {}))
        an.keys("armF", (0, {}), (3, dict(rotation=-50)), (12, {}))

    return finish(fig, (-40, -4, 52, 196), signal)


ENEMIES = [enemy1, enemy2, enemy3, enemy4, enemy5, enemy6, enemy7, enemy8, enemy9]
