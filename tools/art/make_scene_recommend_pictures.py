#!/usr/bin/env python3
"""Draws the add guide's recommendation cards' pictures: the corner's add
and menu buttons and the automation strip's arrow, white over the card's
colour. Run again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import circle, polyline, rgba  # noqa: E402
from picture_scales import draw  # noqa: E402

WHITE = rgba("#FFFFFF")
PLATE = rgba("#FFFFFF", 64)


def add(c):
    """The corner of a recommended rule, 26 points: a white plus on a
    faint white disc."""
    c.fill(circle(13, 13, 12.5), PLATE)
    c.fill(polyline([(7.5, 13), (18.5, 13)], 2), WHITE)
    c.fill(polyline([(13, 7.5), (13, 18.5)], 2), WHITE)


def three_point(c):
    """The corner of any other rule, 26 points: three white dots on the
    same disc."""
    c.fill(circle(13, 13, 12.5), PLATE)
    for x in (7.5, 13, 18.5):
        c.fill(circle(x, 13, 1.7), WHITE)


def arrow(c):
    """Between an automation's conditions and its actions, 36 points: a
    white arrow to the right."""
    c.fill(polyline([(9, 18), (26, 18)], 2.4), WHITE)
    c.fill(polyline([(20.5, 12.5), (26.5, 18), (20.5, 23.5)], 2.4), WHITE)


def main(root):
    images = f"{root}/JVSmartSceneModule.bundle/images"
    os.makedirs(images, exist_ok=True)
    draw(f"{images}/jv_recommend_scene_add", 26, 26, add)
    draw(f"{images}/jv_recommend_scene_three_point", 26, 26, three_point)
    draw(f"{images}/jv_recommend_scene_arrow", 36, 36, arrow)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
