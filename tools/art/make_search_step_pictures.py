#!/usr/bin/env python3
"""Draws two pictures of the pairing steps into app/bundle/Activator.bundle:
jv_activator_search_animate.png, the ring that spins round a stage icon of
the staged search progress (a faint white circle with a bright
three-quarter arc on it, 96 x 96, so a turn shows as the arc running
round), and jv_act_wifi_tips.png, the Wi-Fi step's tip bubble (a pale
orange rounded box with a pointer below its left side, 60 x 48; the step
stretches its middle). Run again after changing either."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import Canvas, arc, polyline, rgba, ring, rrect  # noqa: E402


def spinner_ring(c):
    c.shade(ring(48, 48, 44, 4), rgba("#FFFFFF", 80))
    c.shade(polyline(arc(48, 48, 44, -90, 180, 48), 5), rgba("#FFFFFF"))


def tip_bubble(c):
    fill, edge = rgba("#FFF4EC"), rgba("#FFD9C2")
    c.shade(rrect(0, 0, 60, 40, 8), edge)
    c.shade(rrect(1, 1, 59, 39, 7), fill)
    # The pointer, below the bubble's left side.
    c.shade(lambda x, y: 40 <= y <= 47 and abs(x - 16) <= (47 - y), edge)
    c.shade(lambda x, y: 39 <= y <= 45 and abs(x - 16) <= (45 - y), fill)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for name, (w, h), draw in (("jv_activator_search_animate", (96, 96), spinner_ring),
                               ("jv_act_wifi_tips", (60, 48), tip_bubble)):
        c = Canvas(w, h)
        draw(c)
        c.save(f"{folder}/{name}.png")


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle", "Activator.bundle")
    main(sys.argv[1] if len(sys.argv) > 1 else root)
