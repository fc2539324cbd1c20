#!/usr/bin/env python3
"""Draws the face condition's row pictures: the default for a face without
a picture of its own, and the stranger's. Run again after changing a
shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import circle, polyline, rgba, rrect  # noqa: E402
from picture_scales import draw  # noqa: E402


def person(c, plate, ink):
    """A head over shoulders on a round plate, 40 points."""
    c.fill(circle(20, 20, 20), rgba(plate))
    c.fill(circle(20, 15.5, 6.5), rgba(ink))
    c.fill(lambda x, y: y >= 24 and (x - 20) ** 2 / 144 + (y - 36) ** 2 / 100 <= 1 and (x - 20) ** 2 + (y - 20) ** 2 <= 400,
           rgba(ink))


def default_face(c):
    """A face without its own picture: a grey person on a pale plate."""
    person(c, "#E8EBF2", "#A2A3AA")


def stranger(c):
    """The stranger: an orange person with a question mark on its badge."""
    person(c, "#FFE9DF", "#FF7A45")
    c.fill(circle(31, 9, 7), rgba("#FFFFFF"))
    c.fill(circle(31, 9, 6), rgba("#FF7A45"))
    c.fill(polyline([(28.9, 7.6), (29.4, 6.3), (31, 5.7), (32.6, 6.3), (33, 7.6), (31, 9.2), (31, 10.2)], 1.3), rgba("#FFFFFF"))
    c.fill(circle(31, 12.3, 0.8), rgba("#FFFFFF"))


def main(root):
    scene = f"{root}/JVSmartSceneModule.bundle/scene"
    os.makedirs(scene, exist_ok=True)
    draw(f"{scene}/jv_scene_face_icon_default", 40, 40, default_face)
    draw(f"{scene}/jv_scene_face_icon_known", 40, 40, stranger)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
