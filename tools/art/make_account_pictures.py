#!/usr/bin/env python3
"""Draws the account pages' pictures: the gesture lock's three node states
(JVIdentificationModule.bundle/images) and the region list's check mark
(JVLoginModule.bundle/images, a template the list tints). Run again after
changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import circle, polyline, rgba, ring  # noqa: E402
from picture_scales import draw  # noqa: E402

NODE = 60  # points: the grid's cells are wider, so nodes keep this size


def node(colour, filled):
    def drawing(c):
        """A gesture node, 60 points: a ring, with a dot in the middle and a
        faint disc behind it once the pattern passes through."""
        if filled:
            c.fill(circle(30, 30, 23), rgba(colour, 28))
        c.fill(ring(30, 30, 23, 2), rgba(colour))
        if filled:
            c.fill(circle(30, 30, 8), rgba(colour))
    return drawing


def check_mark(c):
    """The chosen region's tick, 24 points, black: the list tints it."""
    c.fill(polyline([(5, 12.5), (10, 17.5), (19.5, 7)], 2.2), rgba("#000000"))


def main(root):
    images = f"{root}/JVIdentificationModule.bundle/images"
    login = f"{root}/JVLoginModule.bundle/images"
    for d in (images, login):
        os.makedirs(d, exist_ok=True)
    draw(f"{images}/gesture_node_normal", NODE, NODE, node("#C4C6CC", False))
    draw(f"{images}/gesture_node_selected", NODE, NODE, node("#FF5800", True))
    draw(f"{images}/gesture_node_selected_gray", NODE, NODE, node("#808080", True))
    draw(f"{login}/jv_login_checked", 24, 24, check_mark)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
