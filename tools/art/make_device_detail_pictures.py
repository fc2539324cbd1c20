#!/usr/bin/env python3
"""Draws the device pages' marks: the network check's done step and the
chosen room's mark (a template the theme tints). Run again after changing
a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import circle, polyline, rgba  # noqa: E402
from picture_scales import draw  # noqa: E402

TICK = [(6.5, 11.2), (9.7, 14.2), (15.5, 8)]


def step_done(c):
    """A network check step that passed, 22 points: a green disc with a
    white tick."""
    c.fill(circle(11, 11, 10), rgba("#00CC99"))
    c.fill(polyline(TICK, 1.8), rgba("#FFFFFF"))


def chosen(c):
    """The chosen row's mark, 22 points, a template: a disc with the tick
    cut out."""
    c.fill(circle(11, 11, 10), rgba("#000000"))
    c.erase(polyline(TICK, 1.8))


def main(root):
    kit = f"{root}/DURezadIviverirArovudeVir.bundle"
    os.makedirs(kit, exist_ok=True)
    draw(f"{root}/network_good", 22, 22, step_done)
    draw(f"{kit}/jv_device_selection_2", 22, 22, chosen)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
