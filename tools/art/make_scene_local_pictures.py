#!/usr/bin/env python3
"""Draws the gateway-local scene pictures: the writing card's ring and its
pulsing glow, each result line's outcome mark, and the editor's "runs on
the gateway" info mark. Run again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import arc, circle, polyline, rgba, ring  # noqa: E402
from picture_scales import draw  # noqa: E402

BLUE = rgba("#1C8BFF")
WHITE = rgba("#FFFFFF")


def ver_ring(c):
    """The writing card's resting ring, 68 points: pale blue, with a
    gateway's three dots in its middle."""
    c.fill(ring(34, 34, 31, 4), rgba("#D2E8FF"))
    for x in (24, 34, 44):
        c.fill(circle(x, 34, 3.2), BLUE)


def ver_glow(c):
    """What pulses over the ring, 68 points: the blue ring, bright at its
    top, with a soft inner halo."""
    c.fill(ring(34, 34, 26, 6), rgba("#1C8BFF", 40))
    c.fill(ring(34, 34, 31, 4), rgba("#1C8BFF", 120))
    c.fill(polyline(arc(34, 34, 31, 200, 340), 4), BLUE)


def ver_success(c):
    """A line written into its device, 14 points: a green disc with a
    white tick."""
    c.fill(circle(7, 7, 7), rgba("#1DB66D"))
    c.fill(polyline([(3.8, 7.2), (6.1, 9.4), (10.3, 4.9)], 1.5), WHITE)


def ver_fail(c):
    """A line its device refused, 14 points: a red disc with a white
    cross."""
    c.fill(circle(7, 7, 7), rgba("#FF4800"))
    c.fill(polyline([(4.6, 4.6), (9.4, 9.4)], 1.5), WHITE)
    c.fill(polyline([(9.4, 4.6), (4.6, 9.4)], 1.5), WHITE)


def indicator(c):
    """The editor's info mark beside "runs on the gateway", 14 points: a
    grey ring with an "i"."""
    grey = rgba("#495054")
    c.fill(ring(7, 7, 6.2, 1.2), grey)
    c.fill(circle(7, 4.2, 0.95), grey)
    c.fill(polyline([(7, 6.3), (7, 10.4)], 1.4), grey)


def main(root):
    scene = f"{root}/JVSmartSceneModule.bundle/scene"
    images = f"{root}/JVSmartSceneModule.bundle/images"
    for d in (scene, images):
        os.makedirs(d, exist_ok=True)
    draw(f"{scene}/jv_scene_local_ver", 68, 68, ver_ring)
    draw(f"{scene}/jv_scene_local_ver_internal", 68, 68, ver_glow)
    draw(f"{scene}/jv_scene_local_ver_success", 14, 14, ver_success)
    draw(f"{scene}/jv_scene_local_ver_fail", 14, 14, ver_fail)
    draw(f"{images}/jv_scene_local_indicator", 14, 14, indicator)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
