"""The battle cards' pictures, one per fighter kind ("UI/BattleWnd/unit/unit<type>.png", the
number the upgrade records give as icon): the kind's own rest pose from its skeleton's parts,
head and weapon framed on the family's colour; level 2 adds a gold rim and chevrons."""

import os

from rig import write_file

# The unit type of each kind, which is also its picture's number.
TYPES = {"Gun1": 1, "Gun2": 2, "Sheild1": 3, "Sheild2": 4, "Sniper1": 5, "Sniper2": 6,
         "Split1": 7, "Split2": 8, "Gatling1": 9, "Gatling2": 10, "Fire1": 11, "Fire2": 12,
         "Rocket1": 13, "Rocket2": 14, "Laser1": 15, "Laser2": 16}
BACKGROUNDS = {"Gun": ("#5a9e4b", "#3f7a3a"), "Sheild": ("#7f8c9a", "#56606e"),
               "Sniper": ("#4a7fb5", "#2f5a88"), "Split": ("#8e6bbf", "#634690"),
               "Gatling": ("#d98a3d", "#a8601f"), "Fire": ("#e0673a", "#a8401f"),
               "Rocket": ("#d9534f", "#9e302d"), "Laser": ("#3bb3b3", "#237f80")}
NAMES = {"Gun": "rifleman", "Sheild": "shield bearer", "Sniper": "sniper", "Split": "scatter gunner",
         "Gatling": "gatling gunner", "Fire": "flamer", "Rocket": "rocketeer", "Laser": "laser trooper"}
GOLD = "#f2c14e"
OUTLINE = "#141a2e"


def frame_of(armature):
    """A square from the back of the head forwards and from the helmet's top down to the weapon,
    close enough for the face to read at card size; a long weapon runs off the edge."""
    parts = armature.parts
    head, weapon = parts["head"].box, parts["weapon"].box
    y1 = head[3] - 16
    side = max(ICON_SIDES[0], min(ICON_SIDES[1], y1 - weapon[1] + 4))
    return head[0] + 2, y1 - side, side


ICON_SIDES = (96, 132)  # the least and most of the armature a card shows, design units


def icon_svg(kind, armature):
    family, level = kind[:-1], int(kind[-1])
    top, bottom = BACKGROUNDS[family]
    x0, y0, side = frame_of(armature)
    note = "the %s, level %d%s" % (NAMES[family], level,
                                   " (gold rim and chevrons)" if level == 2 else "")
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Written by tools/skeletons/make_content.py: unit card picture %d, %s. -->"
           % (TYPES[kind], note),
           '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">',
           "  <defs>",
           '    <linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" '
           'stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>' % (top, bottom),
           '    <clipPath id="c"><rect x="3" y="3" width="58" height="58" rx="12"/></clipPath>',
           "  </defs>",
           '  <rect x="3" y="3" width="58" height="58" rx="12" fill="url(#bg)" stroke="%s" '
           'stroke-width="3"/>' % OUTLINE,
           '  <g clip-path="url(#c)"><svg x="3" y="3" width="58" height="58" '
           'viewBox="%.2f %.2f %.2f %.2f"><g transform="scale(1,-1)">%s</g></svg></g>'
           % (x0, -(y0 + side), side, side, armature.preview_svg())]
    if level == 2:
        chevrons = "M47 7 l5 4 l5 -4 M47 12 l5 4 l5 -4"
        out += ['  <rect x="3" y="3" width="58" height="58" rx="12" fill="none" stroke="%s" '
                'stroke-width="3"/>' % GOLD,
                '  <path d="%s" fill="none" stroke="%s" stroke-width="4.5" stroke-linecap="round" '
                'stroke-linejoin="round"/>' % (chevrons, OUTLINE),
                '  <path d="%s" fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round" '
                'stroke-linejoin="round"/>' % (chevrons, GOLD)]
    out.append("</svg>")
    return "\n".join(out) + "\n"


def write_icons(root, kinds):
    for kind, armature in kinds:
        path = os.path.join(root, "assets-src", "UI", "BattleWnd", "unit", "unit%d.svg" % TYPES[kind])
        write_file(path, icon_svg(kind, armature))
