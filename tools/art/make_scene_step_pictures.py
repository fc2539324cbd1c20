#!/usr/bin/env python3
"""Draws the place condition's radius steppers (smaller and larger) and
the colour selection thumb into the scene module's bundle. Run again after
changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import circle, polyline, rgba, ring, rrect  # noqa: E402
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


def slider_thumb(c):
    """The colour selection thumb, 28 points: a white disc in a grey ring."""
    c.fill(circle(14, 14, 14), rgba("#C4C6CD"))
    c.fill(circle(14, 14, 12), rgba("#FFFFFF"))


def repeat_unselected(c):
    """A day or kind not chosen, 24 points: an empty grey ring."""
    c.fill(ring(12, 12, 10.5, 1.5), rgba("#C8C8C8"))


def not_interested(c):
    """The not-interested bar's mark, 16 points: a grey ring crossed out."""
    grey = rgba("#81828B")
    c.fill(ring(8, 8, 6.5, 1.4), grey)
    c.fill(polyline([(3.6, 12.4), (12.4, 3.6)], 1.4), grey)


def main(root):
    images = f"{root}/JVSmartSceneModule.bundle/images"
    os.makedirs(images, exist_ok=True)
    draw(f"{images}/jv_scene_left_step_button", 40, 40, stepper(False))
    draw(f"{images}/jv_scene_right_step_button", 40, 40, stepper(True))
    draw(f"{images}/jv_scene_slider", 28, 28, slider_thumb)
    draw(f"{images}/jv_scene_condition_repeat_unselected", 24, 24, repeat_unselected)
    draw(f"{images}/jv_scene_un_interest", 16, 16, not_interested)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
