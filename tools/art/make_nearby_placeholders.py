#!/usr/bin/env python3
"""Draws the nearby pages' device placeholders (shown until a found
device's picture from the cloud arrives, or when it has none) as PNG files
into app/bundle/Activator.bundle, with the shapes of make_kit_pictures.py:
a Bluetooth device, a gateway and any other device; and the add page's
mark of a found device not added yet (jv_zero_device_add@3x.png, a blue
plus in a ring, 24 points). Run again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import Canvas, circle, polyline, rgba, ring, rrect  # noqa: E402

GREY = rgba("#B4B8C5")
BACK = rgba("#EEF0F4")


def bluetooth(c):
    # The Bluetooth rune on a rounded tile, 96 x 96.
    c.shade(rrect(0, 0, 96, 96, 20), BACK)
    c.shade(polyline([(34, 34), (60, 58), (48, 70), (48, 26), (60, 38), (34, 62)], 5), GREY)


def gateway(c):
    # A box with two antennas, 96 x 96.
    c.shade(rrect(0, 0, 96, 96, 20), BACK)
    c.shade(rrect(18, 48, 78, 74, 8), GREY)
    c.shade(rrect(27, 22, 32, 50, 2), GREY)
    c.shade(rrect(64, 22, 69, 50, 2), GREY)
    c.shade(circle(48, 61, 4), BACK)


def device(c):
    # A plain device: a rounded body and a power dot, 96 x 96.
    c.shade(rrect(0, 0, 96, 96, 20), BACK)
    c.shade(rrect(26, 22, 70, 74, 10), GREY)
    c.shade(circle(48, 48, 7), BACK)


def add_mark(c):
    blue = rgba("#1E6FFF")
    c.shade(ring(36, 36, 32, 5), blue)
    c.shade(polyline([(36, 20), (36, 52)], 6), blue)
    c.shade(polyline([(20, 36), (52, 36)], 6), blue)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for name, draw in (("jv_search_ble_icon", bluetooth), ("jv_gateway_icon", gateway), ("jv_activator_default", device)):
        c = Canvas(96, 96)
        draw(c)
        c.save(f"{folder}/{name}.png")
    c = Canvas(72, 72)
    add_mark(c)
    c.save(f"{folder}/jv_zero_device_add@3x.png")


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle", "Activator.bundle")
    main(sys.argv[1] if len(sys.argv) > 1 else root)
