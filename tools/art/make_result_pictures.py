#!/usr/bin/env python3
"""Draws the pairing result's pictures as PNG files: the badges over a
device's picture (added, not added) into app/bundle/Activator.bundle and
the rename pencil beside its name into
app/bundle/DURezadIviverirArovudeVir.bundle, with the shapes of
make_kit_pictures.py. Run again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import Canvas, circle, polyline, rgba  # noqa: E402

WHITE = rgba("#FFFFFF")


def added(c):
    # A green disc with a tick, 66 x 66 (22 points at 3x).
    c.shade(circle(33, 33, 31), rgba("#00C16E"))
    c.shade(polyline([(18, 34), (28, 44), (48, 23)], 6), WHITE)


def not_added(c):
    # A red disc with an exclamation mark, 66 x 66.
    c.shade(circle(33, 33, 31), rgba("#FF4D4F"))
    c.shade(polyline([(33, 15), (33, 38)], 7), WHITE)
    c.shade(circle(33, 49, 4), WHITE)


def pencil(c):
    # A pencil leaning right with a line under it, 48 x 48 (16 points at 3x).
    grey = rgba("#81828B")
    c.shade(polyline([(12, 36), (34, 14)], 7), grey)
    c.shade(polyline([(37, 11), (39, 9)], 7), grey)
    c.shade(polyline([(8, 43), (40, 43)], 3), grey)


def main(root):
    bundles = {
        "Activator.bundle": (("jv_add_success_tip", added, 66), ("jv_add_error_tip", not_added, 66)),
        "DURezadIviverirArovudeVir.bundle": (("jv_adddevice_rename", pencil, 48),),
    }
    for bundle, pictures in bundles.items():
        folder = os.path.join(root, bundle)
        os.makedirs(folder, exist_ok=True)
        for name, draw, side in pictures:
            c = Canvas(side, side)
            draw(c)
            c.save(f"{folder}/{name}@3x.png")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
