#!/usr/bin/env python3
"""Draws scene editor pictures into app/bundle/JVSmartSceneModule.bundle/images
at 2x: the condition and action catalogue's kind pictures (36 x 36
points, a white mark on each kind's coloured disc, for weather, a member
coming home, face recognition, a device's action and a notice) and the
condition header's match-type switch arrow (6 x 5 points, a small
downward triangle in the header's ink) and the reorder handle an action
row is dragged by (20 x 14 points, three rounded bars in the rows' grey).
Run again after changing a shape."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import Canvas  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle", "JVSmartSceneModule.bundle", "images")
POINTS = 36
SCALE = 2
SAMPLES = 4


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, outer, inner):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def arc(cx, cy, outer, inner, start, end):
    def inside(x, y):
        if not ring(cx, cy, outer, inner)(x, y):
            return False
        return start <= math.degrees(math.atan2(y - cy, x - cx)) % 360 <= end
    return inside


# In points, on a 36-point disc.
KINDS = {
    "jv_scene_whether": ((58, 155, 240), union(
        disc(14, 20, 5), disc(20, 16, 6.5), disc(25.5, 21, 4), rect(10, 20, 27, 25), disc(10.5, 22, 3))),
    "jv_scene_member_home": ((232, 93, 117), union(
        disc(18, 13, 4.5), minus(disc(18, 29, 10), rect(0, 26.5, 36, 36)))),
    "jv_scene_face_detect": ((71, 184, 224), union(
        ring(18, 18, 10, 8.3), disc(14.5, 15.5, 1.6), disc(21.5, 15.5, 1.6), arc(18, 18, 6, 4.5, 20, 160))),
    "jv_scene_device_action": ((123, 97, 255), union(
        disc(18, 15, 7), rect(14.5, 19, 21.5, 23), rect(15, 24, 21, 25.5), rect(16.5, 26.5, 19.5, 27.5))),
    "jv_action_notify": ((232, 93, 117), union(
        disc(18, 16, 6.5), rect(11.5, 16, 24.5, 23.5), rect(9.5, 23, 26.5, 25), disc(18, 27, 2.2), disc(18, 9, 1.5))),
}


def draw(colour, mark):
    side = POINTS * SCALE
    canvas = Canvas(side, side)
    rows = []
    for py in range(side):
        row = []
        for px in range(side):
            inside = marked = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / SCALE
                    y = (py + (sy + 0.5) / SAMPLES) / SCALE
                    if disc(18, 18, 18)(x, y):
                        inside += 1
                        marked += 1 if mark(x, y) else 0
            if not inside:
                row.append((0, 0, 0, 0))
                continue
            # The disc's colour, whitened where the mark covers it.
            share = marked / inside
            rgb = tuple(round(c + (255 - c) * share) for c in colour)
            row.append(rgb + (round(255 * inside / (SAMPLES * SAMPLES)),))
        rows.append(row)
    canvas.px = rows
    return canvas


def switch_arrow():
    # 6 x 5 points: a triangle pointing down, the match type's ink.
    width, height = 6 * SCALE, 5 * SCALE
    canvas = Canvas(width, height)
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / SCALE
                    y = (py + (sy + 0.5) / SAMPLES) / SCALE
                    # From the top edge's ends to the bottom's middle.
                    half = 3 * (1 - y / 5)
                    covered += 1 if abs(x - 3) <= half else 0
            row.append((0x22, 0x24, 0x2C, round(255 * covered / (SAMPLES * SAMPLES))))
        rows.append(row)
    canvas.px = rows
    return canvas


def reorder_handle():
    # 20 x 14 points: three bars 2 points thick, 4 apart, round-ended.
    width, height = 20 * SCALE, 14 * SCALE
    canvas = Canvas(width, height)

    def bar(y):
        return union(rect(2, y - 1, 18, y + 1), disc(2, y, 1), disc(18, y, 1))
    handle = union(bar(3), bar(7), bar(11))
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / SCALE
                    y = (py + (sy + 0.5) / SAMPLES) / SCALE
                    covered += 1 if handle(x, y) else 0
            row.append((0xA2, 0xA3, 0xAA, round(255 * covered / (SAMPLES * SAMPLES))))
        rows.append(row)
    canvas.px = rows
    return canvas


for name, (colour, mark) in KINDS.items():
    draw(colour, mark).save(os.path.join(OUT, name + "@2x.png"))
switch_arrow().save(os.path.join(OUT, "jv_scene_switch@2x.png"))
reorder_handle().save(os.path.join(OUT, "jv_scene_reorder_handle@2x.png"))
