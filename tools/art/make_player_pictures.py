#!/usr/bin/env python3
"""Draws the video player overlay's pictures into the app bundle
(JVVideoPlayer.bundle): back, play, pause, full screen, shrink, the large
centre play button and repeat, white on the dark video. Drawn at 2x; run
again after changing a shape."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_kit_pictures import Canvas, circle, polyline, ring, rgba, rrect  # noqa: E402

S = 2  # pixels per point
WHITE = rgba("#FFFFFF")


def triangle(points):
    (ax, ay), (bx, by), (cx, cy) = points

    def inside(x, y):
        d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by)
        d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy)
        d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay)
        return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))
    return inside


def pts(*xy):
    return [(x * S, y * S) for x, y in xy]


def back(path):
    c = Canvas(24 * S, 24 * S)
    c.shade(polyline(pts((15, 5), (8, 12), (15, 19)), 2.2 * S), WHITE)
    c.save(path)


def play(path):
    c = Canvas(24 * S, 24 * S)
    c.shade(triangle(pts((8, 5), (8, 19), (19, 12))), WHITE)
    c.save(path)


def pause(path):
    c = Canvas(24 * S, 24 * S)
    c.shade(rrect(7 * S, 5 * S, 10 * S, 19 * S, 1 * S), WHITE)
    c.shade(rrect(14 * S, 5 * S, 17 * S, 19 * S, 1 * S), WHITE)
    c.save(path)


def corners(path, outward):
    c = Canvas(24 * S, 24 * S)
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        cx, cy = 12 + sx * 7, 12 + sy * 7
        if outward:
            shape = [(cx, cy - sy * 4), (cx, cy), (cx - sx * 4, cy)]
        else:
            ix, iy = 12 + sx * 3, 12 + sy * 3
            shape = [(ix + sx * 4, iy), (ix, iy), (ix, iy + sy * 4)]
        c.shade(polyline(pts(*shape), 2 * S), WHITE)
    c.save(path)


def play_button(path):
    c = Canvas(50 * S, 50 * S)
    c.shade(circle(25 * S, 25 * S, 25 * S), rgba("#000000", 110))
    c.shade(ring(25 * S, 25 * S, 23.5 * S, 2 * S), WHITE)
    c.shade(triangle(pts((20, 15), (20, 35), (36, 25))), WHITE)
    c.save(path)


def repeat(path):
    c = Canvas(40 * S, 40 * S)
    c.shade(circle(20 * S, 20 * S, 20 * S), rgba("#000000", 110))
    arc = [(20 + 10 * math.cos(a), 20 + 10 * math.sin(a)) for a in [math.radians(d) for d in range(-60, 250, 10)]]
    c.shade(polyline(pts(*arc), 2.4 * S), WHITE)
    end = arc[0]
    c.shade(triangle(pts((end[0] - 5, end[1] - 2), (end[0] + 3, end[1] - 6), (end[0] + 2, end[1] + 3))), WHITE)
    c.save(path)


def main(root):
    images = f"{root}/JVVideoPlayer.bundle"
    os.makedirs(images, exist_ok=True)
    back(f"{images}/player_back_full@2x.png")
    play(f"{images}/player_play@2x.png")
    pause(f"{images}/player_pause@2x.png")
    corners(f"{images}/player_fullscreen@2x.png", True)
    corners(f"{images}/player_shrinkscreen@2x.png", False)
    play_button(f"{images}/player_play_btn@2x.png")
    repeat(f"{images}/player_repeat_video@2x.png")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
