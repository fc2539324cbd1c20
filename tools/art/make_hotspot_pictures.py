#!/usr/bin/env python3
"""Draws the hotspot step's picture of the phone's Wi-Fi list into
app/bundle/Activator.bundle: jv_adddevice_device_wifi<N>_en.png and
jv_adddevice_device_wifi<N>_cn.png for a brand with N hotspot prefixes
(1 to 3). The list, 220 x 166 (half of its 440 x 332 design), has the
Wi-Fi switch and the home network on top; from its middle down, one pale
blue row per hotspot, 29 points apart, where the step writes the
prefixes over the picture. The list carries no words, so both languages
get the same drawing. Run again after changing it."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import Canvas, arc, circle, polyline, rgba, rrect  # noqa: E402

W, H = 220, 166
ROW = 29


def wifi_mark(c, x, y, colour):
    for r in (3, 6):
        c.shade(polyline(arc(x, y, r, -135, -45, 8), 1.4), colour)
    c.shade(circle(x, y, 1), colour)


def wifi_list(c, rows):
    blue, grey, line = rgba("#1E6FFF"), rgba("#C7C8CC"), rgba("#E5E5E5")
    c.shade(rrect(0, 0, W, H, 10), rgba("#F4F5F7"))
    # The Wi-Fi switch, on.
    c.shade(rrect(12, 14, 80, 22, 4), grey)
    c.shade(rrect(178, 10, 206, 26, 8), rgba("#34C759"))
    c.shade(circle(198, 18, 6.5), rgba("#FFFFFF"))
    c.shade(polyline([(12, 36), (208, 36)], 0.8), line)
    # The home network the phone is on now: its tick, a bar, the mark.
    c.shade(polyline([(14, 52), (17, 55), (22, 48)], 1.6), blue)
    c.shade(rrect(30, 48, 96, 55, 3), grey)
    wifi_mark(c, 198, 54, grey)
    c.shade(polyline([(12, 68), (208, 68)], 0.8), line)
    # The device's hotspots, the first centred on the picture's middle.
    for i in range(rows):
        y = H / 2 + ROW * i
        c.shade(rrect(8, y - 10, 212, y + 10, 5), rgba("#E3EDFF"))
        c.shade(circle(20, y, 2.5), blue)
        wifi_mark(c, 198, y + 3, blue)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for rows in range(1, 4):
        c = Canvas(W, H)
        wifi_list(c, rows)
        for language in ("en", "cn"):
            c.save(f"{folder}/jv_adddevice_device_wifi{rows}_{language}.png")


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle", "Activator.bundle")
    main(sys.argv[1] if len(sys.argv) > 1 else root)
