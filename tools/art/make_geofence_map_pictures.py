#!/usr/bin/env python3
"""Draws the geofence map's pin and the bubble that carries the radius over
it, and the city picker's mark beside the phone's city. The bubble is stretched between cap insets of 5 (top, left, right) and
15 (bottom), so its corners and shadow lie inside those. Run again after
changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import circle, rgba, rrect  # noqa: E402
from picture_scales import draw  # noqa: E402


def pin(c):
    """The area's centre, 22 points: a blue dot in a white rim, with a
    faint shadow so it shows on any map."""
    c.fill(circle(11, 11.6, 10.4), rgba("#000000", 40))
    c.fill(circle(11, 11, 10), rgba("#FFFFFF"))
    c.fill(circle(11, 11, 7), rgba("#097FFF"))


def bubble(c):
    """The radius bubble, 30 x 47 points: a white plate with rounded
    corners and a soft shadow below it."""
    for i, alpha in enumerate((14, 12, 10, 8, 6)):
        c.fill(rrect(1, 2 + i, 29, 40 + i, 5), rgba("#000000", alpha))
    c.fill(rrect(0, 0, 30, 38, 5), rgba("#FFFFFF"))


def location_mark(c):
    """Beside the phone's city, 12 x 16 points: a map pin with a hole."""
    blue = rgba("#1C8BFF")
    c.fill(circle(6, 6, 5.6), blue)
    c.fill(lambda x, y: 6 <= y <= 15.6 and abs(x - 6) <= (15.6 - y) * 0.52, blue)
    c.erase(circle(6, 6, 2.2))


def main(root):
    images = f"{root}/JVSmartSceneModule.bundle/images"
    os.makedirs(images, exist_ok=True)
    draw(f"{images}/jv_geofence_pin", 22, 22, pin)
    draw(f"{images}/jv_geofence_radius", 30, 47, bubble)
    kit = f"{root}/DURezadIviverirArovudeVir.bundle"
    os.makedirs(kit, exist_ok=True)
    draw(f"{kit}/jv_debug_location_icon", 12, 16, location_mark)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
