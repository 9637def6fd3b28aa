"""A two-legged figure on the rig every fighter and enemy shares, with its common animations.

Bones: "root" (at the feet: appearing, falling), the legs "legB" and "legF" at the hips, "body"
at the hips, and on the body "head", the arms "armB" (behind) and "armF" (in front) at the
shoulders; what the front hand holds hangs on "armF". A figure may add bones of its own.
"""

from rig import Armature, poly


class Figure:
    def __init__(self, name, hip, leg_x, shoulder_b, shoulder_f, neck, mirrored=False):
        self.arm = Armature(name)
        a = self.arm
        if mirrored:
            # Enemies are drawn facing +x like everyone and turned round as a whole.
            a.bone("mirror")
            a.find("mirror").scale_x = -1
        self.parent = "mirror" if mirrored else None
        self.joints = dict(legB=(-leg_x, hip), legF=(leg_x, hip), body=(0, hip),
                           head=neck, armB=shoulder_b, armF=shoulder_f)

    def build(self, parts, extras=(), head_z=2, arm_z=3):
        """parts: {bone: (box, art)} for legB, legF, body, head, armB, armF; extras: tuples
        (name, parent, joint, z, box or None, art or None, hidden)."""
        a = self.arm
        for name, (box, art) in parts.items():
            a.part(name, box, art)
        a.bone("root", self.parent, (0, 0))
        a.bone("legB", "root", self.joints["legB"], -3, "legB")
        a.bone("legF", "root", self.joints["legF"], -2, "legF")
        a.bone("body", "root", self.joints["body"], 0, "body")
        a.bone("armB", "body", self.joints["armB"], -1, "armB")
        a.bone("head", "body", self.joints["head"], head_z, "head")
        a.bone("armF", "body", self.joints["armF"], arm_z, "armF")
        for name, parent, joint, z, box, art, hidden in extras:
            part = None
            if art is not None:
                part = a.part(name, box, art)
            a.bone(name, parent, joint, z, part, hidden)
        return self

    # --- shared animations ------------------------------------------------------------------

    def idle(self, frames=36, bob=2.0):
        an = self.arm.animation("idle", frames)
        half = frames / 2
        an.keys("body", (0, {}), (half, dict(y=-bob)), (frames, {}))
        an.keys("head", (0, {}), (half, dict(y=bob * 0.5, rotation=-2)), (frames, {}))
        an.keys("armF", (0, {}), (half, dict(rotation=-3)), (frames, {}))
        an.keys("armB", (0, {}), (half, dict(rotation=3)), (frames, {}))
        return an

    def walk(self, frames=24, stride=24.0, swing=16.0, bob=3.0):
        an = self.arm.animation("move", frames)
        q = frames / 4
        an.keys("legF", (0, dict(rotation=-stride)), (2 * q, dict(rotation=stride)),
                (frames, dict(rotation=-stride)))
        an.keys("legB", (0, dict(rotation=stride)), (2 * q, dict(rotation=-stride)),
                (frames, dict(rotation=stride)))
        an.keys("body", (0, {}), (q, dict(y=bob)), (2 * q, {}), (3 * q, dict(y=bob)),
                (frames, {}))
        an.keys("armF", (0, dict(rotation=swing)), (2 * q, dict(rotation=-swing)),
                (frames, dict(rotation=swing)))
        an.keys("armB", (0, dict(rotation=-swing)), (2 * q, dict(rotation=swing)),
                (frames, dict(rotation=-swing)))
        an.keys("head", (0, {}), (q, dict(rotation=2)), (2 * q, {}), (3 * q, dict(rotation=2)),
                (frames, {}))
        return an

    def die(self, frames=20, fall=-80.0):
        an = self.arm.animation("die", frames)
        an.keys("root", (0, {}), (4, dict(y=6, rotation=fall * 0.1)),
                (frames * 0.7, dict(rotation=fall, y=-2)),
                (frames, dict(rotation=fall, y=-4, alpha=0.85)))
        an.keys("head", (0, {}), (6, dict(rotation=-18)), (frames, dict(rotation=-8)))
        an.keys("armF", (0, {}), (6, dict(rotation=-70)), (frames, dict(rotation=-40)))
        an.keys("armB", (0, {}), (6, dict(rotation=-60)), (frames, dict(rotation=-30)))
        an.keys("legF", (0, {}), (8, dict(rotation=-25)), (frames, dict(rotation=-10)))
        return an


def ice_block(box):
    """A crystal shell over a frozen figure: a faceted block with glints."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    outer = [(x0 + w * 0.1, y0), (x1 - w * 0.08, y0), (x1, y0 + h * 0.35), (x1 - w * 0.06, y1 - h * 0.1),
             (x0 + w * 0.62, y1), (x0 + w * 0.2, y1 - h * 0.05), (x0, y0 + h * 0.55)]
    art = poly(outer, "#bfe6ff", stroke="#3f86c4", width=3, extra='fill-opacity="0.72"')
    facets = [[(x0 + w * 0.2, y1 - h * 0.05), (x0 + w * 0.45, y0 + h * 0.6), (x0 + w * 0.62, y1)],
              [(x0, y0 + h * 0.55), (x0 + w * 0.45, y0 + h * 0.6), (x0 + w * 0.1, y0)],
              [(x1, y0 + h * 0.35), (x0 + w * 0.45, y0 + h * 0.6), (x1 - w * 0.08, y0)]]
    for f in facets:
        art += poly(f, "#e9f7ff", stroke="#7cc0ec", width=1.5, extra='fill-opacity="0.35"')
    art += poly([(x0 + w * 0.22, y1 - h * 0.2), (x0 + w * 0.3, y1 - h * 0.18),
                 (x0 + w * 0.18, y0 + h * 0.45), (x0 + w * 0.12, y0 + h * 0.47)], "#ffffff",
                stroke=None, extra='fill-opacity="0.8"')
    return art


def freeze_animations(figure, box):
    """"freeze" shuts the figure in ice and holds; "unFreeze" shakes and shatters it."""
    a = figure.arm
    a.part("ice", box, ice_block(box))
    a.bone("ice", "root", (0, 0), 20, "ice", hidden=True)
    fr = a.animation("freeze", 10)
    fr.keys("ice", (0, dict(alpha=0, scaleX=0.8, scaleY=0.8)), (5, dict(alpha=0.9)),
            (10, dict(alpha=0.9)))
    fr.keys("root", (0, {}), (3, dict(x=-2)), (5, dict(x=2)), (7, dict(x=-1)), (10, {}))
    fr.keys("body", (0, {}), (5, dict(scaleY=0.96, y=-1)), (10, dict(scaleY=0.96, y=-1)))
    fr.keys("armF", (0, {}), (5, dict(rotation=-12)), (10, dict(rotation=-12)))
    un = a.animation("unFreeze", 14)
    un.keys("ice", (0, dict(alpha=0.9)), (6, dict(alpha=0.9)),
            (14, dict(alpha=0, scaleX=1.25, scaleY=1.15)))
    un.keys("root", (0, {}), (2, dict(x=-2)), (4, dict(x=2)), (6, dict(x=-2)), (8, dict(x=1)),
            (14, {}))
    un.keys("body", (0, dict(scaleY=0.96, y=-1)), (8, {}), (14, {}))
    un.keys("armF", (0, dict(rotation=-12)), (10, {}), (14, {}))
