"""The sixteen fighter kinds: eight families of two levels. A fighter holds its weapon on the
front arm ("armF" -> "weapon"); the muzzles sit where the battle code starts the shots (twice
the unit's fire points, as the game shows skeletons at half size), and every muzzle has a flash
bone ("flash1", "flash2") that the attack lights on its event. Level 2 stands taller, carries a
heavier weapon and wears gold."""

from figure import Figure
from rig import (OUTLINE, circle, ellipse, limb, line, path, poly, rect, shade)

SKIN = "#e9c9a0"
PANTS = "#3a3f4f"
BOOTS = "#2c2a3a"
GOLD = "#f2c14e"
STEEL = "#5b6270"
GUNMETAL = "#3a3f4f"
WOOD = "#7a5232"


class Family:
    def __init__(self, color, headgear):
        self.color = color        # the jacket, as the family's card
        self.headgear = headgear  # draws the helmet over a head (cx, cy, r, level)


def muzzle(point, scale=1.0):
    """A star of fire pointing +x from a muzzle."""
    x, y = point
    s = scale
    outer = [(x - 2, y + 6 * s), (x + 9 * s, y + 9 * s), (x + 8 * s, y + 3 * s), (x + 22 * s, y),
             (x + 8 * s, y - 3 * s), (x + 9 * s, y - 9 * s), (x - 2, y - 6 * s)]
    inner = [(x, y + 3 * s), (x + 12 * s, y), (x, y - 3 * s)]
    box = (x - 4, y - 11 * s, x + 24 * s, y + 11 * s)
    return box, poly(outer, "#ffd54a", stroke="#e0673a", width=2) + poly(inner, "#fff8d6", stroke=None)


# --- bodies ----------------------------------------------------------------------------------

class Build:
    """Proportions of one level."""

    def __init__(self, level, kneel=False):
        k = 1.0 if level == 1 else 1.1
        self.k = k
        self.level = level
        self.kneel = kneel
        self.hip = (26 if level == 1 else 30) if kneel else 40 * k
        torso = 40 * k
        self.shoulder = self.hip + torso
        self.neck = self.shoulder + 6 * k
        self.head_r = 22 * k
        self.head = (4, self.neck + self.head_r + 2)


def standing_leg(b, x, color, boot):
    w = 14 * b.k
    art = rect(x - w / 2, 10, w, b.hip - 4, color, r=5)
    art += rect(x - w / 2 - 2, 0, w + 10 * b.k, 12, boot, r=5)
    return (x - w / 2 - 6, -2, x + w / 2 + 12 * b.k, b.hip + 10), art


def kneeling_legs(b, pants, boot):
    hip = b.hip
    back = (limb((-5, hip), (-8, 7), 14, shade(pants, 0.8)) + limb((-8, 7), (-30, 8), 12, shade(pants, 0.8)) +
            rect(-40, 0, 16, 12, boot, r=5))
    front = (limb((6, hip), (28, hip + 4), 14, pants) + limb((28, hip + 4), (30, 10), 12, pants) +
             rect(22, 0, 22, 12, boot, r=5))
    return ((-46, -4, 4, hip + 12), back), ((-4, -4, 48, hip + 16), front)


def torso(b, color, level):
    h = b.shoulder - b.hip + 10 * b.k
    w = 34 * b.k
    art = rect(-w / 2, b.hip - 6, w, h, color, r=10 * b.k)
    art += path("M%s %s L%s %s" % (-w / 2 + 6, b.shoulder - 2, w / 2 - 4, b.hip + 6), "none",
                stroke=shade(color, 0.6), width=5)
    art += rect(-w / 2, b.hip - 2, w, 8, "#2c2a3a", r=3)
    art += rect(w / 2 - 12, b.hip - 2, 8, 8, GOLD if level == 2 else "#9aa0a8", r=2, width=2)
    if level == 2:
        art += path("M%s %s Q%s %s %s %s L%s %s Z" % (-w / 2 - 2, b.shoulder - 6, 0, b.shoulder + 16,
                                                   w / 2 + 2, b.shoulder - 6, w / 2 - 2, b.shoulder - 12),
                    GOLD, width=2.5)
    return (-w / 2 - 6, b.hip - 10, w / 2 + 6, b.shoulder + 20 * b.k), art


def head(b, family):
    cx, cy = b.head
    r = b.head_r
    art = circle(cx, cy, r, SKIN, width=3)
    art += line([(cx + r * 0.25, cy - 2), (cx + r * 0.25 + 4, cy - 2)], OUTLINE, 3.5)
    art += line([(cx + r * 0.62, cy - 2), (cx + r * 0.62 + 4, cy - 2)], OUTLINE, 3.5)
    art += path("M%s %s q4 -3 8 0" % (cx + r * 0.35, cy - r * 0.5), "none", width=2.5)
    art += family.headgear(cx, cy, r, b.level)
    return (cx - r - 14, cy - r - 6, cx + r + 14, cy + r + 26), art


def arm(start, end, color, width=11):
    return limb(start, end, width, color, (6.5, SKIN))


# --- headgear --------------------------------------------------------------------------------

def helmet(color, trim=None):
    def draw(cx, cy, r, level):
        art = path("M%s %s Q%s %s %s %s Z" % (cx - r - 4, cy + 2, cx, cy + r * 2.1, cx + r + 4, cy + 2),
                   color, width=3)
        art += line([(cx - r - 6, cy + 2), (cx + r + 8, cy + 2)], OUTLINE, 4)
        if level == 2:
            art += path("M%s %s Q%s %s %s %s" % (cx - r * 0.85, cy + r * 0.45, cx, cy + r * 1.0,
                                                 cx + r * 0.85, cy + r * 0.45), "none",
                        stroke=trim or GOLD, width=4)
            art += poly([(cx - 5, cy + r * 0.95), (cx + 5, cy + r * 0.95), (cx, cy + r * 1.55)], GOLD, width=2)
        return art
    return draw


def beret(color):
    def draw(cx, cy, r, level):
        art = path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            cx - r - 6, cy + r * 0.5, cx - r, cy + r * 1.5, cx + r * 0.6, cy + r * 1.2,
            cx + r * 0.3, cy + r * 0.4, cx - r - 6, cy + r * 0.5), color, width=3)
        art += circle(cx + r * 0.2, cy + r * 0.75, 4, GOLD if level == 2 else "#c0c6cf", width=2)
        return art
    return draw


def hood(color):
    def draw(cx, cy, r, level):
        art = path("M%s %s Q%s %s %s %s Q%s %s %s %s L%s %s Z" % (
            cx - r - 4, cy - r * 0.6, cx - r - 6, cy + r * 1.3, cx + r * 0.4, cy + r * 1.15,
            cx + r + 6, cy + r * 0.9, cx + r + 4, cy + r * 0.2, cx + r * 0.2, cy + r * 0.3),
            color, width=3)
        art += rect(cx + r * 0.1, cy + 2, r * 0.9, 7, "#1b2a33", r=3, width=2)
        art += circle(cx + r * 0.85, cy + 5.5, 3, "#7fd3f5", stroke=None)
        if level == 2:
            art += line([(cx - r, cy + r * 0.8), (cx + r * 0.2, cy + r * 1.05)], GOLD, 4)
        return art
    return draw


def mask(color, tank):
    def draw(cx, cy, r, level):
        art = helmet(color)(cx, cy, r, level)
        art += rect(cx + r * 0.05, cy - r * 0.75, r * 0.9, r * 0.75, "#4a4f5c", r=6, width=2.5)
        art += circle(cx + r * 0.55, cy - r * 0.45, 5, tank, width=2)
        art += circle(cx + r * 0.3, cy + r * 0.05, 4.5, "#ffcf7a", width=2)
        art += circle(cx + r * 0.8, cy + r * 0.05, 4.5, "#ffcf7a", width=2)
        return art
    return draw


def visor(color, glass):
    def draw(cx, cy, r, level):
        art = helmet(color)(cx, cy, r, level)
        art += rect(cx - r * 0.1, cy - 6, r * 1.25, 12, glass, r=5, width=2.5,
                    extra='fill-opacity="0.9"')
        if level == 2:
            art += poly([(cx - r, cy + r * 0.6), (cx - r - 12, cy + r * 1.4), (cx - r * 0.6, cy + r * 1.0)],
                        GOLD, width=2)
        return art
    return draw


def knight(color):
    def draw(cx, cy, r, level):
        art = path("M%s %s Q%s %s %s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
            cx - r - 3, cy - r * 0.7, cx - r - 4, cy + r * 1.25, cx, cy + r * 1.2,
            cx + r + 4, cy + r * 1.2, cx + r + 4, cy + r * 0.2, cx + r + 4, cy - r * 0.7,
            cx, cy - r * 1.05, cx - r - 3, cy - r * 0.7), color, width=3)
        art += rect(cx + r * 0.05, cy - 3, r + 3, 5, OUTLINE, r=2, stroke=None)
        art += line([(cx + r * 0.5, cy - r * 0.3), (cx + r * 0.5, cy - r * 0.9)], OUTLINE, 2)
        plume = GOLD if level == 2 else "#c23b2c"
        art += path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            cx - 4, cy + r * 1.1, cx - r * 1.2, cy + r * 1.9, cx - r * 1.9, cy + r * 0.9,
            cx - r * 1.0, cy + r * 1.3, cx - 4, cy + r * 1.1), plume, width=2.5)
        return art
    return draw


FAMILIES = {
    "Gun": Family("#4f8a3c", helmet("#6b7d3a")),
    "Gatling": Family("#c77a32", visor("#d98a3d", "#2b3a48")),
    "Sniper": Family("#3f6f9f", hood("#2f5a88")),
    "Rocket": Family("#b8443f", helmet("#9e302d")),
    "Split": Family("#7a58a8", beret("#5a3f86")),
    "Sheild": Family("#6f7c8a", knight("#9aa6b4")),
    "Fire": Family("#c85a30", mask("#a8401f", "#6d4c41")),
    "Laser": Family("#2f9a9a", visor("#237f80", "#7cf0e0")),
}


# --- weapons: art, the points the hands hold, the muzzles -------------------------------------

def rifle(level):
    if level == 1:
        m1, m2 = (106, 66), (74, 68)
        art = (poly([(-6, 58), (12, 61), (12, 71), (-6, 70)], WOOD) +
               rect(30, 50, 9, 12, GUNMETAL, r=2) +
               rect(50, 63, 56, 4.5, GUNMETAL, r=1.5, width=2) + rect(98, 66, 3, 5, GUNMETAL, width=1.5) +
               rect(10, 60, 42, 12, STEEL, r=3) + rect(50, 66, 24, 5.5, shade(STEEL, 0.8), r=2, width=2) +
               rect(20, 72, 16, 4, GUNMETAL, r=1, width=2))
        return art, (20, 58), (58, 62), [m1, m2]
    m1, m2 = (134, 102), (76, 84)
    art = (poly([(-8, 82), (20, 84), (20, 96), (-8, 98)], WOOD) +
           rect(38, 79, 38, 10, GUNMETAL, r=3, width=2.5) +
           rect(60, 97, 74, 9, GUNMETAL, r=2, width=2.5) + rect(126, 97, 8, 9, GOLD, r=1, width=2) +
           rect(18, 84, 52, 16, STEEL, r=4) + rect(60, 92, 18, 8, STEEL, r=2, width=2) +
           rect(28, 66, 10, 18, GUNMETAL, r=2) + rect(30, 100, 22, 6, GOLD, r=2, width=2))
    return art, (26, 80), (62, 78), [m1, m2]


def gatling(level):
    if level == 1:
        m1, m2 = (74, 36), (74, 38)
        art = (rect(34, 30, 38, 14, GUNMETAL, r=4) +
               line([(34, 33), (74, 33)], "#8a919c", 2.5) + line([(34, 37), (74, 37)], "#8a919c", 2.5) +
               line([(34, 41), (74, 41)], "#8a919c", 2.5) +
               rect(66, 28, 6, 18, STEEL, r=2, width=2) + rect(40, 28, 6, 18, STEEL, r=2, width=2) +
               rect(0, 24, 36, 28, "#d98a3d", r=7) + rect(8, 50, 16, 8, GUNMETAL, r=3, width=2) +
               rect(4, 12, 18, 13, "#6d5a3a", r=2))
        return art, (14, 56), (44, 28), [m1, m2]
    m1, m2 = (90, 40), (90, 46)
    art = (rect(42, 34, 48, 18, GUNMETAL, r=5) +
           line([(42, 37), (90, 37)], "#8a919c", 2.5) + line([(42, 41), (90, 41)], "#8a919c", 2.5) +
           line([(42, 45), (90, 45)], "#8a919c", 2.5) + line([(42, 49), (90, 49)], "#8a919c", 2.5) +
           rect(82, 31, 7, 24, GOLD, r=2, width=2) + rect(50, 31, 7, 24, STEEL, r=2, width=2) +
           rect(-2, 26, 46, 34, "#d98a3d", r=8) + rect(6, 34, 30, 6, GOLD, r=2, width=2) +
           rect(8, 58, 18, 8, GUNMETAL, r=3, width=2))
    return art, (16, 62), (52, 30), [m1, m2]


def sniper_rifle(level):
    if level == 1:
        m = (108, 48)
        art = (poly([(-10, 42), (10, 44), (10, 53), (-10, 52)], WOOD) +
               rect(46, 46, 62, 4, GUNMETAL, r=1.5, width=2) + rect(100, 45, 8, 6, GUNMETAL, r=1, width=2) +
               rect(10, 43, 38, 11, "#4a6a8a", r=3) +
               rect(16, 55, 30, 7, "#1b2a33", r=3, width=2) + circle(46, 58.5, 4, "#7fd3f5", width=2) +
               line([(82, 46), (90, 30)], OUTLINE, 2.5) + line([(82, 46), (76, 30)], OUTLINE, 2.5))
        return art, (16, 42), (62, 44), [m]
    m = (130, 60)
    art = (poly([(-12, 52), (14, 55), (14, 66), (-12, 65)], WOOD) +
           rect(54, 57.5, 70, 5, GUNMETAL, r=2, width=2) + rect(120, 55, 10, 10, GOLD, r=2, width=2) +
           rect(12, 54, 44, 13, "#3a5f86", r=3) +
           rect(16, 68, 38, 9, "#1b2a33", r=4, width=2) + circle(56, 72.5, 5, "#7fd3f5", width=2) +
           rect(22, 64, 14, 4, GOLD, r=1, width=1.5) +
           line([(96, 58), (106, 38)], OUTLINE, 3) + line([(96, 58), (88, 38)], OUTLINE, 3))
    return art, (20, 52), (70, 56), [m]


def launcher(level):
    if level == 1:
        m = (86, 90)
        art = (rect(-30, 82, 116, 16, "#6b7d3a", r=5) + rect(-34, 80, 10, 20, GUNMETAL, r=3) +
               rect(76, 80, 10, 20, GUNMETAL, r=3) + poly([(86, 85), (92, 90), (86, 95)], "#c23b2c", width=2) +
               rect(20, 98, 16, 7, GUNMETAL, r=2, width=2) + rect(24, 70, 7, 13, GUNMETAL, r=2, width=2) +
               line([(0, 90), (60, 90)], shade("#6b7d3a", 0.7), 2))
        return art, (26, 72), (50, 80), [m]
    m = (112, 102)
    art = (rect(-34, 92, 146, 20, "#5a6b34", r=6) + rect(-38, 89, 12, 26, GUNMETAL, r=3) +
           rect(100, 89, 12, 26, GOLD, r=3) + poly([(112, 96), (120, 102), (112, 108)], "#c23b2c", width=2) +
           rect(10, 112, 26, 9, GUNMETAL, r=3, width=2) + circle(34, 116.5, 4, "#7fd3f5", width=2) +
           rect(28, 78, 8, 15, GUNMETAL, r=2, width=2) + rect(-6, 92, 8, 20, GOLD, stroke=None) +
           rect(60, 92, 8, 20, GOLD, stroke=None))
    return art, (30, 80), (60, 90), [m]


def blunderbuss(level):
    if level == 1:
        m = (74, 46)
        art = (poly([(-6, 40), (16, 42), (16, 52), (-6, 54)], WOOD) +
               rect(16, 40, 36, 12, "#6a4f8a", r=4) +
               poly([(50, 42), (66, 38), (74, 33), (74, 59), (66, 54), (50, 50)], "#b08d3a") +
               ellipse(74, 46, 3, 13, "#2c2a3a", width=2) + circle(30, 54, 5, GUNMETAL, width=2))
        return art, (20, 38), (44, 38), [m]
    m1, m2 = (92, 54), (88, 28)
    art = (poly([(-6, 32), (14, 34), (14, 50), (-6, 52)], WOOD) +
           poly([(48, 46), (82, 49), (92, 42), (92, 66), (82, 59), (48, 57)], "#b08d3a") +
           poly([(48, 31), (80, 23), (88, 16), (88, 40), (80, 33), (48, 42)], "#b08d3a") +
           ellipse(92, 54, 3.5, 12, "#2c2a3a", width=2) + ellipse(88, 28, 3.5, 12, "#2c2a3a", width=2) +
           line([(60, 48), (60, 56)], GOLD, 3) + line([(60, 32), (60, 41)], GOLD, 3) +
           rect(12, 30, 42, 22, "#5a3f86", r=6) + circle(30, 58, 9, GUNMETAL, width=2.5) +
           circle(30, 58, 4, GOLD, width=1.5) + rect(16, 40, 34, 4, GOLD, stroke=None))
    return art, (18, 30), (44, 30), [m1, m2]


def flamer(level):
    if level == 1:
        m = (80, 40)
        art = (rect(16, 36, 52, 8, STEEL, r=3) + poly([(66, 34), (80, 35), (80, 45), (66, 46)], GUNMETAL) +
               rect(20, 28, 12, 10, GUNMETAL, r=2, width=2) + rect(40, 44, 8, 6, GUNMETAL, r=1, width=2) +
               circle(82, 46, 3, "#7fd3f5", stroke="#3f86c4", width=1.5))
        return art, (24, 30), (46, 36), [m]
    m = (100, 42)
    art = (rect(14, 36, 72, 12, STEEL, r=4) + poly([(84, 33), (100, 35), (100, 49), (84, 51)], GUNMETAL) +
           rect(20, 26, 14, 12, GUNMETAL, r=2, width=2) + rect(48, 48, 10, 8, GUNMETAL, r=2, width=2) +
           rect(60, 36, 6, 12, GOLD, stroke=None) + rect(72, 36, 6, 12, GOLD, stroke=None) +
           circle(102, 50, 3.5, "#7fd3f5", stroke="#3f86c4", width=1.5))
    return art, (26, 28), (56, 34), [m]


def laser_gun(level):
    if level == 1:
        m = (76, 40)
        art = (rect(0, 34, 66, 14, "#cfd8dc", r=6) + rect(62, 36, 10, 10, GUNMETAL, r=2, width=2) +
               ellipse(73, 40, 3, 6, "#7cf0e0", stroke="#237f80", width=2) +
               rect(16, 37, 8, 8, "#7cf0e0", stroke=None) + rect(30, 37, 8, 8, "#7cf0e0", stroke=None) +
               rect(44, 37, 8, 8, "#7cf0e0", stroke=None) + rect(14, 26, 10, 9, GUNMETAL, r=2, width=2))
        return art, (18, 28), (48, 32), [m]
    m = (88, 46)
    art = (rect(-2, 36, 76, 20, "#cfd8dc", r=8) + rect(70, 38, 10, 16, GUNMETAL, r=2, width=2) +
           poly([(80, 46), (85, 38), (88, 46), (85, 54)], "#b6fff4", stroke="#237f80", width=2) +
           rect(12, 41, 9, 10, "#7cf0e0", stroke=None) + rect(28, 41, 9, 10, "#7cf0e0", stroke=None) +
           rect(44, 41, 9, 10, "#7cf0e0", stroke=None) + rect(58, 36, 6, 20, GOLD, stroke=None) +
           rect(14, 26, 12, 11, GUNMETAL, r=2, width=2) + rect(30, 56, 20, 5, GOLD, r=2, width=2))
    return art, (20, 28), (56, 34), [m]


def shield(level):
    if level == 1:
        art = (path("M26 22 Q20 60 26 102 Q40 110 52 102 Q58 60 52 22 Q40 12 26 22 Z", "#9aa6b4") +
               path("M30 28 Q26 60 30 96 Q40 102 48 96 Q52 60 48 28 Q40 20 30 28 Z", "#2f5a88", width=2) +
               circle(39, 62, 7, "#c0c6cf", width=2.5))
        return art, (30, 58), (30, 58), []
    art = (rect(24, 6, 34, 116, "#8a96a4", r=6) + rect(29, 12, 24, 104, "#56606e", r=4, width=2) +
           poly([(58, 30), (70, 34), (58, 38)], "#e8eef5", width=2) +
           poly([(58, 86), (70, 90), (58, 94)], "#e8eef5", width=2) +
           circle(41, 64, 9, GOLD, width=2.5) + circle(41, 64, 4, "#fff3b0", stroke=None) +
           line([(29, 100), (53, 100)], GOLD, 3) + line([(29, 28), (53, 28)], GOLD, 3))
    return art, (32, 60), (32, 60), []


# --- extras on the back ----------------------------------------------------------------------

def tanks(level, b):
    top = b.shoulder + 6
    n = 1 if level == 1 else 2
    art = ""
    for i in range(n):
        x = -34 - i * 14
        art += rect(x, b.hip - 2, 16, top - b.hip, "#c23b2c", r=7)
        art += rect(x + 3, top - 8, 10, 5, GOLD if level == 2 else "#9aa0a8", r=1, width=1.5)
    art += path("M-26 %s Q-18 %s 0 %s" % (b.hip + 4, b.hip - 10, b.hip - 4), "none", stroke="#2c2a3a", width=4)
    return (-36 - (n - 1) * 14 - 4, b.hip - 16, -12, top + 6), art


def ammo_pack(level, b):
    art = rect(-36, b.hip + 4, 24, b.shoulder - b.hip, "#6d5a3a", r=5)
    art += rect(-32, b.hip + 10, 16, 8, GOLD, r=2, width=1.5)
    art += path("M-16 %s Q0 %s 10 %s" % (b.hip + 8, b.hip - 20, 40), "none", stroke=GOLD, width=4)
    return (-40, 30, 14, b.shoulder + 8), art


def power_pack(level, b):
    art = rect(-34, b.hip + 6, 20, b.shoulder - b.hip - 4, "#cfd8dc", r=6)
    art += rect(-30, b.hip + 14, 12, 18, "#7cf0e0", r=3, width=2)
    art += path("M-20 %s Q-6 %s 4 %s" % (b.hip + 6, b.hip - 14, 30), "none", stroke="#237f80", width=3)
    return (-38, 20, -10, b.shoulder + 6), art


def baton(b):
    hand = (-2, b.hip + 14)
    art = rect(hand[0] - 3, hand[1] - 4, 6, 40, "#6d4c41", r=2, width=2)
    art += rect(hand[0] - 5, hand[1] + 30, 10, 12, STEEL, r=3, width=2)
    return art


# --- the kinds -------------------------------------------------------------------------------

WEAPONS = {"Gun": rifle, "Gatling": gatling, "Sniper": sniper_rifle, "Rocket": launcher,
           "Split": blunderbuss, "Sheild": shield, "Fire": flamer, "Laser": laser_gun}
BACKS = {"Fire": tanks, "Gatling": ammo_pack, "Laser": power_pack}
# The events an attack raises on its muzzles, in frames at 24 a second: (name, frame); the
# muzzles lit by each: the first event's by the first muzzle, the second's by the second, unless
# the kind fires from all of them at once.
ATTACKS = {
    "Gun": dict(frames=20, events=[("fire1", 4), ("fire2", 12)], kick=4),
    "Gatling": dict(frames=12, events=[("fire1", 3), ("fire2", 8)], kick=2),
    "Sniper": dict(frames=30, events=[("shot", 4)], kick=9),
    "Rocket": dict(frames=30, events=[("launch", 5)], kick=10),
    "Split": dict(frames=24, events=[("blast", 4)], kick=7),
}
ALL_MUZZLES_AT_ONCE = {("Gun", 2), ("Split", 2)}
# Heavier shots leave a bigger flash.
FLASH_SIZES = {"Sniper": 1.3, "Rocket": 1.6, "Split": 1.5}


def fighter(family_name, level):
    family = FAMILIES[family_name]
    name = "Unit%s%d" % (family_name, level)
    b = Build(level, kneel=family_name == "Sniper")
    weapon_art, back_hand, front_hand, muzzles = WEAPONS[family_name](level)
    fig = Figure(name, hip=b.hip, leg_x=6, shoulder_b=(-4, b.shoulder - 2),
                 shoulder_f=(6, b.shoulder - 2), neck=(2, b.neck))
    pants = PANTS if family_name != "Sheild" else "#56606e"
    if b.kneel:
        legB, legF = kneeling_legs(b, pants, BOOTS)
    else:
        legB = standing_leg(b, -6, shade(pants, 0.8), BOOTS)
        legF = standing_leg(b, 6, pants, BOOTS)
    sleeve = shade(family.color, 0.85)
    parts = dict(
        legB=legB, legF=legF,
        body=torso(b, family.color, level),
        head=head(b, family),
        armB=((-16, min(front_hand[1], b.hip) - 14, max(front_hand[0], 10) + 12, b.shoulder + 10),
              arm((-4, b.shoulder - 2), front_hand, shade(sleeve, 0.8))),
        armF=((-10, min(back_hand[1], b.hip) - 14, max(back_hand[0], 10) + 14, b.shoulder + 10),
              arm((6, b.shoulder - 2), back_hand, sleeve, 12)),
    )
    if family_name == "Sheild":
        parts["armB"] = ((-12, b.hip - 4, 12, b.shoulder + 8),
                         baton(b) + arm((-4, b.shoulder - 2), (-2, b.hip + 14), shade(sleeve, 0.8)))
    # The hand holds a gun from behind it; a shield it holds from behind covers the hand.
    weapon_z = 1 if family_name == "Sheild" else -1
    extras = [("weapon", "armF", back_hand, weapon_z, WEAPON_BOXES[family_name][level - 1],
               weapon_art, False)]
    for i, point in enumerate(muzzles):
        box, art = muzzle(point, FLASH_SIZES.get(family_name, 1.0) * (1.0 if level == 1 else 1.25))
        extras.append(("flash%d" % (i + 1), "weapon", point, 1, box, art, True))
    if family_name in BACKS:
        box, art = BACKS[family_name](level, b)
        extras.append(("pack", "body", (-20, b.hip + 10), -2, box, art, False))
    head_z = 4 if family_name == "Rocket" else 2
    fig.build(parts, extras, head_z=head_z)
    animate(fig, family_name, level, len(muzzles))
    return fig.arm


WEAPON_BOXES = {
    "Gun": [(-10, 46, 110, 78), (-12, 62, 138, 110)],
    "Gatling": [(-4, 8, 78, 62), (-6, 22, 94, 70)],
    "Sniper": [(-14, 26, 112, 66), (-16, 34, 134, 80)],
    "Rocket": [(-38, 66, 96, 108), (-42, 74, 124, 124)],
    "Split": [(-10, 28, 78, 62), (-10, 10, 96, 70)],
    "Sheild": [(18, 8, 60, 114), (20, 2, 74, 126)],
    "Fire": [(12, 24, 88, 52), (10, 22, 108, 60)],
    "Laser": [(-4, 22, 80, 52), (-6, 22, 92, 64)],
}


def animate(fig, family_name, level, muzzles):
    a = fig.arm
    # Appearing: ducked under the drop, springing up and bringing the weapon to bear. It starts
    # from the standing pose, which the runtime fades from when the unit is placed.
    st = a.animation("start", 20)
    st.keys("root", (0, {}), (5, dict(scaleX=1.12, scaleY=0.8)), (10, dict(scaleX=0.95, scaleY=1.08, y=4)),
            (14, dict(scaleX=1.03, scaleY=0.97)), (20, {}))
    st.keys("armF", (0, {}), (6, dict(rotation=-35)), (13, dict(rotation=6)), (20, {}))
    st.keys("armB", (0, {}), (6, dict(rotation=30)), (13, dict(rotation=-6)), (20, {}))
    st.keys("head", (0, {}), (5, dict(y=-4, rotation=6)), (10, dict(y=3, rotation=-4)), (20, {}))
    # Breathing; the weapon stays on its mark.
    idle = a.animation("idle", 36)
    idle.keys("head", (0, {}), (18, dict(y=-1.5, rotation=-2)), (36, {}))
    idle.keys("armB", (0, {}), (18, dict(rotation=2)), (36, {}))
    if a.find("pack"):
        idle.keys("pack", (0, {}), (18, dict(y=-1)), (36, {}))
    attack(fig, family_name, level, muzzles)
    reload_(fig, family_name)
    fig.die()


def attack(fig, family_name, level, muzzles):
    a = fig.arm
    if family_name == "Sheild":
        an = a.animation("attack", 24)
        an.keys("armF", (0, {}), (6, dict(x=-6, rotation=-6)), (11, dict(x=16, rotation=4)),
                (15, dict(x=10)), (24, {}))
        an.keys("body", (0, {}), (6, dict(rotation=-6)), (11, dict(rotation=8, x=3)), (24, {}))
        an.keys("armB", (0, {}), (6, dict(rotation=-50)), (11, dict(rotation=30)), (24, {}))
        an.event(11, "bash", "weapon")
        return
    if family_name in ("Fire", "Laser"):
        # Never played: the unit's effect attacks instead. A short aim to keep the set whole.
        an = a.animation("attack", 12)
        an.keys("armF", (0, {}), (6, dict(rotation=-4)), (12, {}))
        return
    attack = ATTACKS[family_name]
    an = a.animation("attack", attack["frames"])
    kick = attack["kick"]
    keys_f, keys_b, keys_body = [(0, {})], [(0, {})], [(0, {})]
    lit = {}
    for order, (name, frame) in enumerate(attack["events"]):
        if (family_name, level) in ALL_MUZZLES_AT_ONCE:
            muzzle_indexes = list(range(muzzles))
        else:
            muzzle_indexes = [min(order, muzzles - 1)]
        keys_f += [(frame, {}), (frame + 1.5, dict(x=-kick, rotation=-kick * 0.6)),
                   (frame + 4, dict(x=-kick * 0.3))]
        keys_b += [(frame, {}), (frame + 1.5, dict(x=-kick * 0.8))]
        keys_body += [(frame, {}), (frame + 2, dict(x=-kick * 0.3, rotation=-kick * 0.3))]
        an.event(frame, name, "flash%d" % (muzzle_indexes[0] + 1))
        for index in muzzle_indexes:
            lit.setdefault(index, []).append(frame)
    n = attack["frames"]
    an.keys("armF", *dedupe(keys_f + [(n, {})]))
    an.keys("armB", *dedupe(keys_b + [(n, {})]))
    an.keys("body", *dedupe(keys_body + [(n, {})]))
    for index, frames in lit.items():
        keys = [(0, dict(alpha=0))]
        for frame in frames:
            keys += [(frame - 0.5, dict(alpha=0)), (frame, dict(alpha=1)), (frame + 2.5, dict(alpha=0))]
        an.keys("flash%d" % (index + 1), *dedupe(keys))


def dedupe(keys):
    """Keys by frame, the later of two on one frame kept, in increasing order."""
    byframe = {}
    for frame, values in keys:
        byframe[frame] = values
    return sorted(byframe.items())


def reload_(fig, family_name):
    an = fig.arm.animation("reload", 24)
    an.keys("armF", (0, {}), (6, dict(rotation=-28)), (18, dict(rotation=-28)), (24, {}))
    an.keys("armB", (0, {}), (8, dict(rotation=50, y=-4)), (12, dict(rotation=40)),
            (16, dict(rotation=-10)), (24, {}))
    an.keys("head", (0, {}), (8, dict(rotation=8)), (18, dict(rotation=6)), (24, {}))
    an.keys("body", (0, {}), (10, dict(y=-3)), (24, {}))


def units():
    kinds = []
    for family_name in ("Gun", "Gatling", "Sniper", "Rocket", "Split", "Sheild", "Fire", "Laser"):
        for level in (1, 2):
            kinds.append((family_name + str(level), fighter(family_name, level)))
    return kinds
