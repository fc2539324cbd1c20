#!/usr/bin/env python3
"""Draws the place condition's radius steppers (smaller and larger) into
the scene module's bundle. Run again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import circle, rgba, rrect  # noqa: E402
from picture_scales import draw  # noqa: E402

DARK = rgba("#22242C")


def stepper(larger):
    def drawing(c):
        """A radius stepper, 40 points: a light grey disc with a dark minus
        (smaller, the left button) or plus (larger, the right one)."""
        c.fill(circle(20, 20, 20), rgba("#F0F0F0"))
        c.fill(rrect(13, 19, 27, 21, 1), DARK)
        if larger:
            c.fill(rrect(19, 13, 21, 27, 1), DARK)
    return drawing


def main(root):
    images = f"{root}/JVSmartSceneModule.bundle/images"
    os.makedirs(images, exist_ok=True)
    draw(f"{images}/jv_scene_left_step_button", 40, 40, stepper(False))
    draw(f"{images}/jv_scene_right_step_button", 40, 40, stepper(True))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
