#!/usr/bin/env python3
"""Writes the battle's skeletal content: the enemies' and fighters' skeletons and atlases, and
the frame strips of the attack effects.

    tools/skeletons/make_content.py [--root DIR] [--check]

For every kind: assets/Image/<Enemy|Unit>/<Kind>/skeleton.xml and texture.xml, and the atlas
picture assets-src/Image/<Enemy|Unit>/<Kind>/texture.svg that the build renders to texture.png;
for every strip: assets/Image/fx/<strip>.xml and assets-src/Image/fx/<strip>.svg; the battle
cards' pictures assets-src/UI/BattleWnd/unit/unit<type>.svg. The outputs are committed as sources;
run this again after changing a figure or a strip.
"""

import argparse
import filecmp
import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from effects import STRIPS  # noqa: E402
from enemies import ENEMIES  # noqa: E402
from icons import write_icons  # noqa: E402
from units import units  # noqa: E402


def write_all(root):
    """Every output under root; the paths written, relative to root."""
    for make in ENEMIES:
        armature = make()
        folder = os.path.join("Image", "Enemy", armature.name)
        armature.write(os.path.join(root, "assets", folder), os.path.join(root, "assets-src", folder))
    kinds = units()
    for folder_name, armature in kinds:
        folder = os.path.join("Image", "Unit", folder_name)
        armature.write(os.path.join(root, "assets", folder), os.path.join(root, "assets-src", folder))
    write_icons(root, kinds)
    for make in STRIPS:
        make().write(root)
    written = []
    for folder, _, files in os.walk(root):
        written += [os.path.relpath(os.path.join(folder, f), root) for f in files]
    return sorted(written)


def check(root):
    scratch = tempfile.mkdtemp(prefix="make_content.")
    try:
        stale = [p for p in write_all(scratch)
                 if not os.path.isfile(os.path.join(root, p)) or
                 not filecmp.cmp(os.path.join(scratch, p), os.path.join(root, p), shallow=False)]
    finally:
        shutil.rmtree(scratch)
    for p in stale:
        print("%s: not what tools/skeletons/make_content.py writes" % p, file=sys.stderr)
    return 1 if stale else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")),
                        help="the repository (default: the one holding this script)")
    parser.add_argument("--check", action="store_true",
                        help="compare with the files under the root instead of writing them")
    args = parser.parse_args()
    if args.check:
        return check(args.root)
    write_all(args.root)
    return 0


if __name__ == "__main__":
    sys.exit(main())
