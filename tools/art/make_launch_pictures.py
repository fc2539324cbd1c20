#!/usr/bin/env python3
"""Draws the launch pictures: what the window shows before the first
screen draws, and behind a splash video until its first frame. One per
portrait screen size the Info.plist's UILaunchImages lists: white, with
the brand's house mark in the primary colour at the centre. Run again
after changing the mark or adding a size."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import polyline, rgba, rrect  # noqa: E402
from picture_scales import ScaledCanvas  # noqa: E402

PRIMARY = rgba("#FF4800")
WHITE = (255, 255, 255, 255)
SIZES = ((375, 667), (375, 812), (390, 844), (414, 896))


def house_mark(c, cx, cy):
    """A 64-point house: roof and walls as one 5-point stroke, a door."""
    box = (cx - 36, cy - 36, cx + 36, cy + 36)
    outline = [(cx - 26, cy - 2), (cx, cy - 28), (cx + 26, cy - 2)]
    c.fill(polyline(outline, 5), PRIMARY, box)
    c.fill(polyline([(cx - 19, cy - 8), (cx - 19, cy + 26), (cx + 19, cy + 26), (cx + 19, cy - 8)], 5), PRIMARY, box)
    c.fill(rrect(cx - 6, cy + 8, cx + 6, cy + 26, 2), PRIMARY, box)


def launch(path_stem, w, h):
    for s in (2, 3):
        c = ScaledCanvas(w, h, s)
        c.px = [[WHITE] * c.w for _ in range(c.h)]
        house_mark(c, w / 2, h / 2)
        c.save(f"{path_stem}@{s}x.png")


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle")
    for w, h in SIZES:
        launch(os.path.join(out, f"LaunchImage-{w}x{h}"), w, h)
