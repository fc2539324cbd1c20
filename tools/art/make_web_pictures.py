#!/usr/bin/env python3
"""Draws the web container's pictures into the app bundle: the load-failed
picture (a cloud with a cross) and the loading strip, three frames of equal
height stacked top to bottom, each with a different one of three dots
lit. Run again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import Canvas, circle, polyline, rgba  # noqa: E402


def main(root):
    out = f"{root}/JVHybridContainer.bundle"
    os.makedirs(out, exist_ok=True)
    # 120 x 90 points at 2x: a grey cloud, a white cross in it.
    c = Canvas(240, 180)
    grey = rgba("#C9CBD1")
    for cx, cy, r in ((80, 100, 38), (126, 78, 50), (170, 104, 34)):
        c.shade(circle(cx, cy, r), grey)
    c.shade(lambda x, y: 80 <= x <= 170 and 100 <= y <= 138, grey)
    c.shade(polyline([(104, 78), (144, 118)], 7), rgba("#FFFFFF"))
    c.shade(polyline([(144, 78), (104, 118)], 7), rgba("#FFFFFF"))
    c.save(f"{out}/load_failed@2x.png")
    # The loading strip: 40 x 120 points at 2x, three 40 x 40 frames. The
    # bottom frame shows first, so it lights the first dot.
    c = Canvas(80, 240)
    for frame, lit in ((2, 0), (1, 1), (0, 2)):
        top = frame * 80
        for dot in range(3):
            colour = "#1F7BFF" if dot == lit else "#C9CBD1"
            c.shade(circle(16 + dot * 24, top + 40, 7), rgba(colour))
    c.save(f"{out}/jv_hybrid_loading@2x.png")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
