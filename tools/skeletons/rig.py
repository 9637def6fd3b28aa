"""Armatures in the game's skeleton format, with texture atlases drawn as SVG.

Every part of a figure is drawn in one shared frame, the armature's own: design units, the feet at
y = 0, y up, facing +x. A part names the box it covers and the joint it turns about; a bone names
its joint in the same frame. The writer packs the parts into one atlas picture, turns the joints
into the bones' rest offsets from their parents and the boxes into regions and pivots.
"""

import math
import os
from xml.sax.saxutils import quoteattr

OUTLINE = "#141a2e"
PADDING = 2          # blank pixels around every region of an atlas
ATLAS_WIDTH = 512    # the atlas grows downwards in shelves of this width


class Part:
    def __init__(self, name, box, art):
        self.name = name
        self.box = tuple(box)  # x0, y0, x1, y1 in the armature's frame
        self.art = art         # SVG drawn in the armature's frame (y up)

    def size(self):
        x0, y0, x1, y1 = self.pixel_box()
        return x1 - x0, y1 - y0

    def pixel_box(self):
        x0, y0, x1, y1 = self.box
        return math.floor(x0), math.floor(y0), math.ceil(x1), math.ceil(y1)


class Bone:
    def __init__(self, name, parent, joint, z, part, hidden):
        self.name = name
        self.parent = parent
        self.joint = joint
        self.z = z
        self.part = part
        self.hidden = hidden  # shown only where an animation keys its alpha up
        self.scale_x = 1      # rest scale: -1 turns a figure round


class Animation:
    def __init__(self, name, duration, fps=24):
        self.name = name
        self.duration = duration
        self.fps = fps
        self.tracks = {}
        self.events = []

    def key(self, bone, frame, **values):
        keys = self.tracks.setdefault(bone, [])
        keys.append((frame, values))
        keys.sort(key=lambda k: k[0])
        return self

    def keys(self, bone, *frames):
        """Keys of one bone: each item is (frame, {values})."""
        for frame, values in frames:
            self.key(bone, frame, **values)
        return self

    def event(self, frame, name, bone=None):
        self.events.append((frame, name, bone))
        return self


class Armature:
    def __init__(self, name):
        self.name = name
        self.parts = {}
        self.bones = []
        self.animations = []

    def part(self, name, box, art):
        self.parts[name] = Part(name, box, art)
        return name

    def bone(self, name, parent=None, joint=(0, 0), z=0, part=None, hidden=False):
        assert part is None or part in self.parts, part
        assert parent is None or self.find(parent), parent
        self.bones.append(Bone(name, parent, joint, z, part, hidden))
        return name

    def find(self, name):
        return next((b for b in self.bones if b.name == name), None)

    def animation(self, name, duration, fps=24):
        animation = Animation(name, duration, fps)
        self.animations.append(animation)
        return animation

    # --- writing ---------------------------------------------------------------------------

    def pack(self):
        """Shelf packing, tallest parts first: {part name: (x, y)} and the picture's size."""
        places = {}
        order = sorted(self.parts.values(), key=lambda p: (-p.size()[1], p.name))
        x = y = shelf = 0
        width = max([ATLAS_WIDTH] + [p.size()[0] + 2 * PADDING for p in order])
        for p in order:
            w, h = p.size()
            if x + w + 2 * PADDING > width:
                x, y, shelf = 0, y + shelf, 0
            places[p.name] = (x + PADDING, y + PADDING)
            x += w + 2 * PADDING
            shelf = max(shelf, h + 2 * PADDING)
        return places, (width, y + shelf)

    def atlas_svg(self, places, size):
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               "<!-- Written by tools/skeletons/make_content.py: the parts of %s. -->" % self.name,
               '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">' % size]
        for name in sorted(places):
            p = self.parts[name]
            (ax, ay), (w, h) = places[name], p.size()
            x0, _, _, y1 = p.pixel_box()
            out.append('  <svg x="%d" y="%d" width="%d" height="%d" viewBox="%d %d %d %d" '
                       'overflow="hidden"><g transform="scale(1,-1)">%s</g></svg>'
                       % (ax, ay, w, h, x0, -y1, w, h, p.art))
        out.append("</svg>")
        return "\n".join(out) + "\n"

    def atlas_xml(self, places, size, image):
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               "<!-- Written by tools/skeletons/make_content.py. -->",
               '<atlas image="%s">' % image]
        for name in sorted(places):
            (ax, ay), (w, h) = places[name], self.parts[name].size()
            out.append('  <region name="%s" x="%d" y="%d" width="%d" height="%d"/>'
                       % (name, ax, ay, w, h))
        out.append("</atlas>")
        return "\n".join(out) + "\n"

    def skeleton_xml(self):
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               "<!-- Written by tools/skeletons/make_content.py. -->",
               "<skeleton>", '  <armature name="%s">' % self.name]
        for b in self.bones:
            px, py = self.find(b.parent).joint if b.parent else (0, 0)
            attrs = ' name="%s"' % b.name
            if b.parent:
                attrs += ' parent="%s"' % b.parent
            attrs += number_attrs(x=b.joint[0] - px, y=b.joint[1] - py)
            if b.scale_x != 1:
                attrs += ' scaleX="%s"' % fmt(b.scale_x)
            if b.z:
                attrs += ' z="%d"' % b.z
            if b.part:
                p = self.parts[b.part]
                x0, y0, x1, y1 = p.pixel_box()
                pivot = number_attrs(pivotX=(b.joint[0] - x0) / (x1 - x0),
                                     pivotY=(b.joint[1] - y0) / (y1 - y0), digits=4)
                out.append('    <bone%s>' % attrs)
                out.append('      <display region="%s"%s/>' % (b.part, pivot))
                out.append("    </bone>")
            else:
                out.append("    <bone%s/>" % attrs)
        for a in self.animations:
            out.append('    <animation name="%s" duration="%s" frameRate="%s">'
                       % (a.name, fmt(a.duration), fmt(a.fps)))
            tracks = dict(a.tracks)
            for b in self.bones:
                if b.hidden and b.name not in tracks:
                    tracks[b.name] = [(0, {"alpha": 0})]
            for b in self.bones:
                if b.name not in tracks:
                    continue
                out.append('      <track bone="%s">' % b.name)
                for frame, values in tracks[b.name]:
                    if b.hidden and "alpha" not in values:
                        values = dict(values, alpha=0)
                    out.append("        <key frame=%s%s/>"
                               % (quoteattr(fmt(frame)), number_attrs(**values)))
                out.append("      </track>")
            for frame, name, bone in sorted(a.events, key=lambda e: e[0]):
                on = ' bone="%s"' % bone if bone else ""
                out.append('      <event frame="%s"%s name="%s"/>' % (fmt(frame), on, name))
            out.append("    </animation>")
        out += ["  </armature>", "</skeleton>"]
        return "\n".join(out) + "\n"

    def preview_svg(self):
        """The rest pose drawn from the parts in the scene's drawing order, for icons."""
        return "".join(self.parts[b.part].art for b in self.draw_order() if b.part and
                       not b.hidden)

    def draw_order(self):
        """Bones in the order the scene draws them: children by z, the display at 0."""
        ordered = []

        def walk(parent):
            children = [b for b in self.bones if b.parent == parent]
            children.sort(key=lambda b: b.z)  # stable: arrival order within one z
            own = self.find(parent) if parent else None
            placed = False
            for child in children:
                if own and not placed and child.z >= 0:
                    ordered.append(own)
                    placed = True
                walk(child.name)
            if own and not placed:
                ordered.append(own)

        walk(None)
        return ordered

    def write(self, skeleton_dir, picture_dir):
        places, size = self.pack()
        write_file(os.path.join(skeleton_dir, "skeleton.xml"), self.skeleton_xml())
        write_file(os.path.join(skeleton_dir, "texture.xml"),
                   self.atlas_xml(places, size, "texture.png"))
        write_file(os.path.join(picture_dir, "texture.svg"), self.atlas_svg(places, size))


def fmt(value):
    text = "%.3f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def number_attrs(digits=3, **values):
    out = ""
    for name in ("x", "y", "rotation", "scaleX", "scaleY", "alpha", "pivotX", "pivotY"):
        if name in values:
            v = values[name]
            if name in ("x", "y", "rotation") and abs(v) < 1e-9:
                continue
            text = ("%%.%df" % digits) % v
            text = text.rstrip("0").rstrip(".")
            out += ' %s="%s"' % (name, "0" if text in ("-0", "") else text)
    return out


def write_file(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


# --- drawing helpers in the y-up frame ------------------------------------------------------

def style(fill, stroke=OUTLINE, width=3, extra=""):
    s = 'fill="%s"' % fill
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (stroke, fmt(width))
    return s + (" " + extra if extra else "")


def rect(x, y, w, h, fill, r=0, **kw):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (
        fmt(x), fmt(y), fmt(w), fmt(h), fmt(r), style(fill, **kw))


def circle(x, y, r, fill, **kw):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (fmt(x), fmt(y), fmt(r), style(fill, **kw))


def ellipse(x, y, rx, ry, fill, **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (
        fmt(x), fmt(y), fmt(rx), fmt(ry), style(fill, **kw))


def path(d, fill, **kw):
    return '<path d="%s" %s/>' % (d, style(fill, **kw))


def poly(points, fill, **kw):
    return path("M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in points) + " Z", fill, **kw)


def line(points, color, width=3, cap="round"):
    d = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in points)
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="%s" '
            'stroke-linejoin="round"/>' % (d, color, fmt(width), cap))


def shade(color, factor):
    """The colour darkened (factor < 1) or lightened (factor > 1)."""
    r, g, b = (int(color[i:i + 2], 16) for i in (1, 3, 5))
    if factor < 1:
        r, g, b = (int(c * factor) for c in (r, g, b))
    else:
        r, g, b = (int(c + (255 - c) * (factor - 1)) for c in (r, g, b))
    return "#%02x%02x%02x" % (r, g, b)


def limb(start, end, width, color, cap=None):
    """A rounded limb between two points, outlined, with an optional round end (hand, paw)."""
    art = line([start, end], OUTLINE, width + 6) + line([start, end], color, width)
    if cap:
        r, fill = cap
        art += circle(end[0], end[1], r, fill)
    return art


def box_around(points, margin):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (min(xs) - margin, min(ys) - margin, max(xs) + margin, max(ys) + margin)
