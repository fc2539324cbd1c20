#!/usr/bin/env python3
"""Draws the product search field's pictures: the back arrow its icon turns
into once editing starts, and the clear button's image. Run again after
changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import circle, polyline, rgba  # noqa: E402
from picture_scales import draw  # noqa: E402


def left_arrow(c):
    """The icon leading back, 24 points: a dark chevron to the left."""
    c.fill(polyline([(15, 5), (8, 12), (15, 19)], 2.2), rgba("#22242C"))


def clear(c):
    """The clear button, 18 points: a grey disc with a white cross."""
    c.fill(circle(9, 9, 8), rgba("#C7C7C9"))
    white = rgba("#FFFFFF")
    c.fill(polyline([(6, 6), (12, 12)], 1.5), white)
    c.fill(polyline([(12, 6), (6, 12)], 1.5), white)


def main(root):
    out = f"{root}/Activator.bundle"
    os.makedirs(out, exist_ok=True)
    draw(f"{out}/jv_activator_left_arrow", 24, 24, left_arrow)
    draw(f"{out}/jv_activator_search_cancle", 18, 18, clear)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
