#!/usr/bin/env python3
"""Draws the home header's and the room menu's small pictures (the weather
header's sun, moon and subtitle arrow; the room menu's layout, order and
room icons) as PNG files into the app bundle, with the shapes of
make_kit_pictures.py. Run again after changing a shape."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import Canvas, circle, polyline, rgba, ring, rrect  # noqa: E402


def main(root):
    skin = f"{root}/JVSmartHouseUISkin.bundle"
    kit = f"{root}/DURezadIviverirArovudeVir.bundle"
    for d in (skin, kit):
        os.makedirs(d, exist_ok=True)
    # The weather header's day and night pictures, 72 x 72.
    c = Canvas(144, 144)
    c.shade(circle(72, 72, 30), rgba("#FFB020"))
    for k in range(8):
        a = k * math.pi / 4
        x0, y0 = 72 + 40 * math.cos(a), 72 + 40 * math.sin(a)
        x1, y1 = 72 + 54 * math.cos(a), 72 + 54 * math.sin(a)
        c.shade(polyline([(x0, y0), (x1, y1)], 7), rgba("#FFB020"))
    c.save(f"{kit}/jv_house_sun@2x.png")
    c = Canvas(144, 144)
    c.shade(circle(72, 72, 46), rgba("#F5C542"))
    c.clear(circle(94, 54, 40))
    c.save(f"{kit}/jv_house_yue@2x.png")
    # The subtitle's arrow, 7 x 10.
    c = Canvas(14, 20)
    c.shade(polyline([(3, 2), (11, 10), (3, 18)], 2.4), rgba("#22242C"))
    c.save(f"{skin}/jv_house_weather_arrow@2x.png")
    # The room menu's icons, 24 x 24: grid, list, order and rooms.
    ink = rgba("#22242C")
    c = Canvas(48, 48)
    for x, y in ((8, 8), (26, 8), (8, 26), (26, 26)):
        c.shade(rrect(x, y, x + 14, y + 14, 3), ink)
    c.save(f"{skin}/jv_home_device_grid_icon@2x.png")
    c = Canvas(48, 48)
    for y in (10, 22, 34):
        c.shade(rrect(8, y, 40, y + 5, 2), ink)
    c.save(f"{skin}/jv_home_device_list_icon@2x.png")
    c = Canvas(48, 48)
    c.shade(polyline([(14, 38), (14, 10), (7, 17)], 3), ink)
    c.shade(polyline([(34, 10), (34, 38), (41, 31)], 3), ink)
    c.save(f"{kit}/jv_home_device_sort_icon@2x.png")
    c = Canvas(48, 48)
    c.shade(polyline([(6, 22), (24, 7), (42, 22)], 3), ink)
    c.shade(rrect(11, 21, 37, 41, 3), ink)
    c.clear(rrect(15, 25, 33, 37, 2))
    c.shade(ring(24, 31, 4, 2), ink)
    c.save(f"{kit}/jv_home_home_manage_icon@2x.png")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
