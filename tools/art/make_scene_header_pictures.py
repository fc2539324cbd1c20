#!/usr/bin/env python3
"""Draws the scene card's pictures into the app bundle: the white pencil
beside the name, the white picture button, the cover chooser's check mark
and the grey card that stands in until a cover arrives. Drawn at twice
their point size."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_kit_pictures import Canvas, circle, polyline, rgba, rrect  # noqa: E402


def inside(tri, x, y):
    (ax, ay), (bx, by), (cx, cy) = tri
    d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by)
    d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy)
    d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def main(root):
    white = rgba("#FFFFFF")
    scene = f"{root}/JVSmartSceneModule.bundle/images"
    kit = f"{root}/DURezadIviverirArovudeVir.bundle"
    c = Canvas(36, 36)
    # The body, a gap, the cap; the tip a triangle at the lower left.
    c.shade(polyline([(12.5, 23.5), (24, 12)], 6), white)
    c.shade(polyline([(27, 9), (28.5, 7.5)], 6), white)
    tip = [(6, 30), (8.2, 21.6), (14.4, 27.8)]
    c.shade(lambda x, y: inside(tip, x, y), white)
    c.save(f"{scene}/jv_scene_edit_icon@2x.png")
    c = Canvas(80, 80)
    c.shade(circle(40, 40, 30), rgba("#000000", 90))
    c.shade(lambda x, y: rrect(24, 27, 56, 53, 4)(x, y) and not rrect(27, 30, 53, 50, 2)(x, y), white)
    c.shade(polyline([(28, 47), (36, 38), (42, 44), (46, 40), (52, 46)], 2.6), white)
    c.shade(circle(47, 35, 2.6), white)
    c.save(f"{scene}/jv_scene_image_icon@2x.png")
    c = Canvas(44, 44)
    c.shade(circle(22, 22, 21), rgba("#00CC99"))
    c.shade(polyline([(12, 22.5), (19, 29.5), (32, 15.5)], 3.6), white)
    c.save(f"{kit}/jv_scene_item_selected@2x.png")
    c = Canvas(64, 36)
    c.shade(lambda x, y: True, rgba("#C9CDD4"))
    c.shade(polyline([(18, 26), (27, 16), (33, 22), (38, 18), (46, 26)], 2.4), rgba("#FFFFFF", 200))
    c.shade(circle(40, 11, 2.6), rgba("#FFFFFF", 200))
    c.save(f"{kit}/jv_scene_empty_item@2x.png")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app/bundle")
