#!/usr/bin/env python3
"""Draws the style panel's segment pictures into the app bundle: a palette
of three dots for the colours, a star for the icons and a framed hill for
the pictures. Grey line drawings, tinted by the segment strip."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_kit_pictures import Canvas, circle, closed, polyline, rgba, ring, rrect  # noqa: E402


def main(root):
    grey = rgba("#81828B")
    out = f"{root}/JVSmartSceneModule.bundle/images"
    os.makedirs(out, exist_ok=True)
    c = Canvas(24, 24)
    c.shade(ring(12, 12, 9.5, 1.6), grey)
    for x, y in ((8, 9), (15.5, 8.5), (9.5, 15.5)):
        c.shade(circle(x, y, 2.2), grey)
    c.save(f"{out}/jv_scene_style_color.png")
    c = Canvas(24, 24)
    star = [(12, 2.5), (14.6, 9), (21.5, 9.3), (16, 13.6), (17.9, 20.5), (12, 16.6), (6.1, 20.5), (8, 13.6), (2.5, 9.3), (9.4, 9)]
    c.shade(polyline(closed(star), 1.6), grey)
    c.save(f"{out}/jv_scene_style_icon.png")
    c = Canvas(24, 24)
    c.shade(lambda x, y: rrect(3, 5, 21, 19, 2.5)(x, y) and not rrect(4.6, 6.6, 19.4, 17.4, 1.2)(x, y), grey)
    c.shade(polyline([(5, 16.5), (10, 11), (13.5, 14.5), (16, 12.5), (19, 15.5)], 1.6), grey)
    c.shade(circle(16, 9.5, 1.6), grey)
    c.save(f"{out}/jv_scene_style_image.png")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app/bundle")
