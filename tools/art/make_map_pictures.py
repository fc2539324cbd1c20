#!/usr/bin/env python3
"""Draws the home map pictures into the app bundle: the home pin that
stands at the map's centre, the locate buttons' cross-hair and the search
field's magnifier and back arrow. Plain shapes, supersampled, drawn with
the kit script's canvas."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_kit_pictures import Canvas, circle, polyline, rgba, ring  # noqa: E402


def main(root):
    orange = rgba("#FF9600")
    white = rgba("#FFFFFF")
    # The pin: a round head over a point, a white house in the head.
    out = f"{root}/DURezadIviverirArovudeVir.bundle"
    os.makedirs(out, exist_ok=True)
    c = Canvas(30, 40)
    c.shade(circle(15, 14, 13), orange)
    c.shade(lambda x, y: 24 <= y < 38 and abs(x - 15) <= (38 - y) * 0.55, orange)
    c.shade(polyline([(8, 15), (15, 8), (22, 15)], 2.2), white)
    c.shade(lambda x, y: 10.5 <= x < 19.5 and 14 <= y < 20.5, white)
    c.save(f"{out}/jv_map_home.png")
    # Locate now: a ring with four ticks and a dot.
    out = f"{root}/JVSmartFamilyDefaultUISkin.bundle/images"
    os.makedirs(out, exist_ok=True)
    c = Canvas(20, 20)
    c.shade(ring(10, 10, 6, 1.6), white)
    c.shade(circle(10, 10, 2.2), white)
    for a, b in (((10, 0.5), (10, 4)), ((10, 16), (10, 19.5)), ((0.5, 10), (4, 10)), ((16, 10), (19.5, 10))):
        c.shade(polyline([a, b], 1.6), white)
    c.save(f"{out}/locate_now.png")
    # The geofence map's button back to the phone: the same cross-hair.
    os.makedirs(f"{root}/JVSmartSceneModule.bundle/images", exist_ok=True)
    c.save(f"{root}/JVSmartSceneModule.bundle/images/jv_user_location.png")
    # The search field: a magnifier at rest, a back arrow while editing.
    out = f"{root}/JVSmartSceneModule.bundle/images"
    os.makedirs(out, exist_ok=True)
    c = Canvas(20, 20)
    c.shade(ring(8.5, 8.5, 5.5, 1.6), rgba("#A2A3AA"))
    c.shade(polyline([(12.5, 12.5), (18, 18)], 2), rgba("#A2A3AA"))
    c.save(f"{out}/jv_geofence_search.png")
    c = Canvas(20, 20)
    c.shade(polyline([(12.5, 3.5), (6, 10), (12.5, 16.5)], 2), rgba("#22242C"))
    c.save(f"{out}/jv_geofence_search_back.png")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app/bundle")
