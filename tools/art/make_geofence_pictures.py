#!/usr/bin/env python3
"""Draws the geofence permission guidance pictures into the app bundle: a
map with a circle and a pin over the page's bottom, and the icons of the
likeness of the location settings (location arrow, search, bell, tick)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_kit_pictures import Canvas, circle, closed, polyline, rgba, ring, rrect  # noqa: E402


def main(root):
    out = f"{root}/JVSmartSceneModule.bundle/images"
    os.makedirs(out, exist_ok=True)
    # The map: streets on land, a dashed-looking circle and a pin.
    c = Canvas(375, 160)
    c.shade(lambda x, y: True, rgba("#EEF1E6"))
    for x0 in (40, 150, 270):
        c.shade(polyline([(x0, 0), (x0 + 30, 160)], 7), rgba("#FFFFFF"))
    for y0 in (45, 118):
        c.shade(polyline([(0, y0), (375, y0 - 15)], 7), rgba("#FFFFFF"))
    c.shade(circle(188, 88, 58), rgba("#097FFF", 40))
    c.shade(ring(188, 88, 58, 1.5), rgba("#498CFF"))
    c.shade(circle(188, 76, 10), rgba("#FF5A58"))
    c.shade(lambda x, y: 80 <= y < 96 and abs(x - 188) <= (96 - y) * 0.5, rgba("#FF5A58"))
    c.shade(circle(188, 76, 4), rgba("#FFFFFF"))
    c.save(f"{out}/jv_geoprivacy_map.png")
    # Settings icons.
    blue = rgba("#1E6FFF")
    c = Canvas(26, 26)
    c.shade(rrect(0, 0, 26, 26, 6), blue)
    c.shade(lambda x, y: y >= 6 and y <= 20 and abs(x - 13) <= (y - 6) * 0.45 and not (y > 16 and abs(x - 13) < (y - 16) * 1.2), rgba("#FFFFFF"))
    c.save(f"{out}/jv_geoprivacy_location.png")
    c = Canvas(20, 20)
    c.shade(rrect(0, 0, 20, 20, 5), rgba("#5A6173"))
    c.shade(ring(8.5, 8.5, 4.5, 1.6), rgba("#FFFFFF"))
    c.shade(polyline([(12, 12), (16, 16)], 1.8), rgba("#FFFFFF"))
    c.save(f"{out}/jv_geoprivacy_siri.png")
    c = Canvas(20, 20)
    c.shade(rrect(0, 0, 20, 20, 5), rgba("#FF5A58"))
    c.shade(lambda x, y: 5 <= y <= 14 and abs(x - 10) <= 3 + (y - 5) * 0.25, rgba("#FFFFFF"))
    c.shade(circle(10, 15.5, 1.6), rgba("#FFFFFF"))
    c.save(f"{out}/jv_geoprivacy_notice.png")
    c = Canvas(20, 14)
    c.shade(polyline([(2, 7), (7.5, 12), (18, 2)], 2.2), blue)
    c.save(f"{out}/jv_geoprivacy_yes.png")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app/bundle")
