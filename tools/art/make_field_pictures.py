#!/usr/bin/env python3
"""Draws the text field rows' pictures: the clear button shown at a
field's right end while it is edited, a 16-point grey disc with a white
cross. Run again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import circle, polyline, rgba  # noqa: E402
from picture_scales import draw  # noqa: E402

GREY = rgba("#C4C6CC")
WHITE = rgba("#FFFFFF")


def clear_button(c):
    c.fill(circle(8, 8, 8), GREY)
    c.fill(polyline([(5.2, 5.2), (10.8, 10.8)], 1.4), WHITE)
    c.fill(polyline([(10.8, 5.2), (5.2, 10.8)], 1.4), WHITE)


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle")
    draw(os.path.join(out, "jv_textfield_clear"), 16, 16, clear_button)
