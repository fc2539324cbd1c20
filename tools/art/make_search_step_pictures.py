#!/usr/bin/env python3
"""Draws two pictures of the pairing steps into app/bundle/Activator.bundle:
jv_activator_search_animate.png, the ring that spins round a stage icon of
the staged search progress (a faint white circle with a bright
three-quarter arc on it, 96 x 96, so a turn shows as the arc running
round), and jv_act_wifi_tips.png, the Wi-Fi step's tip bubble (a pale
orange rounded box with a pointer below its left side, 60 x 48; the step
stretches its middle), and jv_activator_wifiChannel_tips.png, the classic
Wi-Fi step's picture (a router sending its Wi-Fi, 168 x 112), and
jv_activator_wifiChannel_newTips.png, the new Wi-Fi step's picture (the
router's Wi-Fi reaching the phone beside it, 224 x 128). Run again after
changing any."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import Canvas, arc, circle, polyline, rgba, ring, rrect  # noqa: E402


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


def router(c):
    blue, pale = rgba("#1E6FFF"), rgba("#EEF3FF")
    c.shade(rrect(20, 4, 148, 108, 16), pale)
    # The signal, three arcs over the router.
    for r in (14, 26, 38):
        c.shade(polyline(arc(84, 60, r, -135, -45, 24), 5), blue)
    c.shade(circle(84, 60, 4), blue)
    # The router: two antennas on a box with its lights.
    c.shade(polyline([(56, 78), (50, 62)], 4), blue)
    c.shade(polyline([(112, 78), (118, 62)], 4), blue)
    c.shade(rrect(44, 76, 124, 98, 6), blue)
    for x in (60, 72, 84):
        c.shade(circle(x, 87, 3), rgba("#7CFFB2"))


def router_to_phone(c):
    blue, pale, grey = rgba("#1E6FFF"), rgba("#EEF3FF"), rgba("#22242C")
    c.shade(rrect(4, 8, 220, 124, 18), pale)
    # The router on the left, its two antennas and lights.
    c.shade(polyline([(40, 82), (34, 58)], 4), blue)
    c.shade(polyline([(92, 82), (98, 58)], 4), blue)
    c.shade(rrect(26, 80, 106, 104, 6), blue)
    for x in (42, 54, 66):
        c.shade(circle(x, 92, 3), rgba("#7CFFB2"))
    # Its Wi-Fi travelling right, to the phone.
    for r in (12, 22, 32):
        c.shade(polyline(arc(116, 70, r, -45, 45, 16), 4), blue)
    # The phone: a dark frame, a pale screen with the joined tick.
    c.shade(rrect(160, 28, 200, 108, 8), grey)
    c.shade(rrect(164, 36, 196, 96, 3), rgba("#FFFFFF"))
    c.shade(polyline([(172, 66), (178, 73), (189, 58)], 4), blue)
    c.shade(circle(180, 102, 2), rgba("#FFFFFF"))


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for name, (w, h), draw in (("jv_activator_search_animate", (96, 96), spinner_ring),
                               ("jv_act_wifi_tips", (60, 48), tip_bubble),
                               ("jv_activator_wifiChannel_tips", (168, 112), router),
                               ("jv_activator_wifiChannel_newTips", (224, 128), router_to_phone)):
        c = Canvas(w, h)
        draw(c)
        c.save(f"{folder}/{name}.png")


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle", "Activator.bundle")
    main(sys.argv[1] if len(sys.argv) > 1 else root)
