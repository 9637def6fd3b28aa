"""Frame strips of the battle's attack effects: the flame jet, the laser beam, the jammer's signal
and its zap, the thrown stone and its dust. Each strip is one SVG picture (frames in rows of a
given length, so that no picture grows wider than a phone's textures) under assets-src/Image/fx/
and its atlas under assets/Image/fx/, the frames named fx_<strip>_<n>. Frames are drawn in SVG's
own frame (y down), one pixel a design unit.
"""

import math
import os
import random

from rig import OUTLINE, fmt, write_file


class Strip:
    def __init__(self, name, width, height, note, columns=8):
        self.name = name
        self.width = width
        self.height = height
        self.note = note
        self.columns = columns
        self.frames = []

    def frame(self, art):
        self.frames.append(art)
        return self

    def write(self, root):
        n = len(self.frames)
        cols = min(n, self.columns)
        size = (self.width * cols, self.height * ((n + cols - 1) // cols))
        svg = ['<?xml version="1.0" encoding="UTF-8"?>',
               "<!-- Written by tools/skeletons/make_content.py: %s -->" % self.note,
               '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">' % size]
        atlas = ['<?xml version="1.0" encoding="UTF-8"?>',
                 "<!-- Written by tools/skeletons/make_content.py. -->",
                 '<atlas image="%s.png">' % self.name]
        for i, art in enumerate(self.frames):
            x, y = (i % cols) * self.width, (i // cols) * self.height
            svg.append('  <svg x="%d" y="%d" width="%d" height="%d" overflow="hidden">%s</svg>'
                       % (x, y, self.width, self.height, art))
            atlas.append('  <region name="fx_%s_%d" x="%d" y="%d" width="%d" height="%d"/>'
                         % (self.name, i, x, y, self.width, self.height))
        svg.append("</svg>")
        atlas.append("</atlas>")
        write_file(os.path.join(root, "assets-src", "Image", "fx", self.name + ".svg"),
                   "\n".join(svg) + "\n")
        write_file(os.path.join(root, "assets", "Image", "fx", self.name + ".xml"),
                   "\n".join(atlas) + "\n")


def circle(x, y, r, fill, opacity=1.0, stroke=None, width=0):
    s = ' stroke="%s" stroke-width="%s"' % (stroke, fmt(width)) if stroke else ""
    return '<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="%s"%s/>' % (
        fmt(x), fmt(y), fmt(r), fill, fmt(opacity), s)


def polyline(points, color, width, opacity=1.0, fill="none"):
    d = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in points)
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linecap="round" '
            'stroke-linejoin="round" opacity="%s"/>' % (d, fill, color, fmt(width), fmt(opacity)))


def arc(cx, cy, r, spread, color, width, opacity):
    """An arc of a circle opening to -x, spread degrees either side."""
    a = math.radians(spread)
    x0, y0 = cx - r * math.cos(a), cy - r * math.sin(a)
    x1, y1 = cx - r * math.cos(a), cy + r * math.sin(a)
    return ('<path d="M%s %s A%s %s 0 0 0 %s %s" fill="none" stroke="%s" stroke-width="%s" '
            'stroke-linecap="round" opacity="%s"/>' % (fmt(x0), fmt(y0), fmt(r), fmt(r), fmt(x1),
                                                       fmt(y1), color, fmt(width), fmt(opacity)))


# --- the flame jet: 12 frames, the jet grows, roars and dies ---------------------------------

FIRE_LENGTH = 170


def fire():
    rnd = random.Random(11)
    strip = Strip("fire", FIRE_LENGTH, 56, "the flame jet, growing, roaring and dying.",
                  columns=6)
    reach = [0.35, 0.7, 1, 1, 1, 1, 1, 1, 1, 1, 0.8, 0.5]
    strength = [0.8, 0.9, 1, 1, 1, 1, 1, 1, 1, 0.9, 0.6, 0.35]
    for i, share in enumerate(reach):
        length = FIRE_LENGTH * share
        art = ""
        # Each layer is one shape of merged blobs, so that overlaps do not show as beads.
        for color, girth, alpha, reach_share in [("#c23b2c", 1.0, 0.8, 1.0), ("#e0673a", 0.78, 0.95, 0.92),
                                                 ("#f2c14e", 0.5, 1.0, 0.75), ("#fff4d6", 0.24, 1.0, 0.45)]:
            steps = 18
            blobs = ""
            for k in range(steps):
                t = (k + 0.5) / steps * reach_share
                x = 6 + t * (length - 12)
                r = (4 + 20 * math.sin(math.pi * min(1.0, t * 1.1)) ** 0.7) * girth
                r *= strength[i] * (0.9 + 0.2 * rnd.random())
                y = 28 + (rnd.random() - 0.5) * 5 * t
                blobs += circle(x, y, max(r, 1.5), color)
            art += '<g opacity="%s">%s</g>' % (fmt(alpha * strength[i]), blobs)
        if share >= 1:
            for _ in range(5):
                x = length * (0.5 + 0.5 * rnd.random())
                art += circle(x, 28 + (rnd.random() - 0.5) * 38, 1.5 + 2.5 * rnd.random(), "#f2c14e", 0.85)
        strip.frame(art)
    return strip


# --- the laser beam: 8 frames stacked, a charge, the beam pulsing, its end ---------------------

LASER_LENGTH = 620


def laser():
    strip = Strip("laser", LASER_LENGTH, 28, "the laser beam, charging, pulsing and fading.",
                  columns=1)
    widths = [0, 3, 10, 7, 11, 7, 10, 4]
    for i, w in enumerate(widths):
        art = circle(8, 14, 5 + min(i, 3) * 1.5, "#7cf0e0", 0.9) + circle(8, 14, 3, "#ffffff", 1)
        if w:
            end = LASER_LENGTH - 4 if i > 1 else LASER_LENGTH * 0.5
            art += polyline([(8, 14), (end, 14)], "#2fbfbf", w + 6, 0.45)
            art += polyline([(8, 14), (end, 14)], "#7cf0e0", w, 0.95)
            art += polyline([(8, 14), (end, 14)], "#ffffff", max(1.5, w * 0.35), 1)
            for k in range(1, 6):
                x = k * end / 6 + (i * 23 % 40)
                art += circle(x, 14 + (4 if (k + i) % 2 else -4), 1.8, "#ffffff", 0.9)
        strip.frame(art)
    return strip


# --- the jammer's signal: arcs leaving the antenna to the left ---------------------------------

def wifi():
    strip = Strip("wifi", 64, 64, "the jammer's signal, arcs spreading to the left.")
    for i in range(6):
        art = circle(56, 32, 4, "#ff5252", 1 - i * 0.12, stroke=OUTLINE, width=1.5)
        for k in range(3):
            r = 10 + k * 14 + i * 3
            alpha = max(0.0, 1 - i * 0.16 - k * 0.15)
            if r < 58 and alpha > 0:
                art += arc(56, 32, r, 42, OUTLINE, 7, alpha * 0.5)
                art += arc(56, 32, r, 42, "#ff8a80", 4, alpha)
        strip.frame(art)
    return strip


def bolt_points(rnd, start, end, kinks):
    (x0, y0), (x1, y1) = start, end
    points = [start]
    for k in range(1, kinks):
        t = k / kinks
        points.append((x0 + (x1 - x0) * t + (rnd.random() - 0.5) * 14, y0 + (y1 - y0) * t))
    points.append(end)
    return points


def wifi_ex():
    """The zap striking a fighter: a bolt from above to its chest and a crackle there. The
    effect sits 30 to the right of the fighter and 90 above its feet; the chest is at (0, 40)."""
    rnd = random.Random(9)
    strip = Strip("wifi_ex", 80, 100, "the zap, a bolt down onto a fighter's chest.")
    top, chest = (66, 6), (30, 56)
    for i in range(6):
        art = ""
        fade = 1 - i / 6
        if i < 4:
            points = bolt_points(rnd, top, chest, 5)
            art += polyline(points, OUTLINE, 8, 0.8 * fade)
            art += polyline(points, "#ff5252", 5, fade)
            art += polyline(points, "#fff3b0", 2, fade)
        r = 8 + i * 5
        art += circle(chest[0], chest[1], r, "#ff5252", 0.45 * fade)
        for k in range(6):
            a = math.radians(k * 60 + i * 17)
            tip = (chest[0] + math.cos(a) * (r + 6), chest[1] + math.sin(a) * (r + 6))
            art += polyline([chest, tip], "#ffe066", 2.5, fade)
        art += circle(chest[0], chest[1], 5, "#ffffff", fade)
        strip.frame(art)
    return strip


# --- the thrown stone and the dust where it lands ----------------------------------------------

def rock():
    strip = Strip("rock", 28, 28, "the thrown stone, turning.")
    for i in range(4):
        a = i * 90
        art = ('<g transform="rotate(%d 14 14)">' % a +
               '<path d="M5 15 Q5 5 14 4 Q24 5 23 14 Q23 23 14 24 Q6 23 5 15 Z" fill="#b39b7d" '
               'stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>' % OUTLINE +
               '<path d="M10 12 L14 15 L18 11" fill="none" stroke="%s" stroke-width="1.5"/>' % OUTLINE +
               circle(18, 18, 1.8, "#8a7459") + "</g>")
        strip.frame(art)
    return strip


def dust():
    rnd = random.Random(4)
    strip = Strip("dust", 64, 44, "dust and chips where the stone lands.")
    for i in range(5):
        art = ""
        spread = 8 + i * 6
        for k in range(6):
            x = 32 + (k - 2.5) * spread / 2.5
            y = 34 - rnd.random() * (6 + i * 3)
            art += circle(x, y, 5 + i * 1.6, "#c9b79a", max(0.0, 0.85 - i * 0.17))
        for k in range(4):
            x = 32 + (k - 1.5) * (6 + i * 5)
            y = 30 - (i * 5) + (i * i)
            art += circle(x, y, 2.2, "#8a7459", max(0.0, 1 - i * 0.2))
        strip.frame(art)
    return strip


STRIPS = [fire, laser, wifi, wifi_ex, rock, dust]
