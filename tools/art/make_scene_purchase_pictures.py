#!/usr/bin/env python3
"""Draws the notice purchase card's pictures into JVSmartSceneModule.bundle:
the phone call's and the SMS's banners (a handset or a message over a
house, on the card's pale blue) and the white close button shown below
the card on the dimmed window. Plain shapes through make_camera_pictures'
drawer; run again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_camera_pictures import draw, arc  # noqa: E402

PALE = "#EAF0FF"
SOFT = "#D3DEFF"
BRAND = "#536FED"
W = "#FFFFFF"


def house(x, y, k, colour):
    """A house of 40 × 36 points at k = 1, its roof's apex at (x, y)."""
    return [("poly", colour, [(x, y), (x + 22 * k, y + 18 * k), (x - 22 * k, y + 18 * k)]),
            ("box", colour, x - 16 * k, y + 16 * k, x + 16 * k, y + 36 * k, 2 * k),
            ("box", W, x - 5 * k, y + 24 * k, x + 5 * k, y + 36 * k, 1.5 * k)]


def banner(badge):
    shapes = [("box", PALE, 0, 0, 276, 153, 0), ("disc", SOFT, 138, 80, 62), ("disc", SOFT, 44, 128, 22),
              ("disc", SOFT, 236, 34, 16)]
    shapes += house(112, 58, 1.4, BRAND)
    # The way's badge, on a white disc at the house's upper right.
    shapes += [("disc", W, 178, 62, 26), ("ring", BRAND, 178, 62, 26, 3)] + badge
    return shapes


def handset(c):
    return [("line", c, arc(178, 62, 13, 100, 260, 16), 7), ("disc", c, 175.7, 49.2, 4.6), ("disc", c, 175.7, 74.8, 4.6)]


def message(c):
    return [("box", c, 163, 50, 193, 70, 5), ("poly", c, [(168, 68), (176, 68), (166, 78)]),
            ("line", W, [(169, 57), (187, 57)], 2.4), ("line", W, [(169, 63), (182, 63)], 2.4)]


def pictures(root):
    p = f"{root}/JVSmartSceneModule.bundle/images"
    os.makedirs(p, exist_ok=True)
    draw(f"{p}/call_service_bg", 276, 153, banner(handset(BRAND)))
    draw(f"{p}/sms_service_bg", 276, 153, banner(message(BRAND)))
    draw(f"{p}/call_service_close", 48, 48, [("ring", W, 24, 24, 18, 2.4), ("line", W, [(17, 17), (31, 31)], 2.4),
                                             ("line", W, [(31, 17), (17, 31)], 2.4)])


if __name__ == "__main__":
    pictures(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
