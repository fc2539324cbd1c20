#!/usr/bin/env python3
"""Draws the nearby pages' device placeholders (shown until a found
device's picture from the cloud arrives, or when it has none) as PNG files
into app/bundle/Activator.bundle, with the shapes of make_kit_pictures.py:
a Bluetooth device, a gateway and any other device. Run again after
changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import Canvas, circle, polyline, rgba, rrect  # noqa: E402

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


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for name, draw in (("jv_search_ble_icon", bluetooth), ("jv_gateway_icon", gateway), ("jv_activator_default", device)):
        c = Canvas(96, 96)
        draw(c)
        c.save(f"{folder}/{name}.png")


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle", "Activator.bundle")
    main(sys.argv[1] if len(sys.argv) > 1 else root)
