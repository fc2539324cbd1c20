#!/usr/bin/env python3
"""Draws the scene editor's kind icons into
app/bundle/JVSmartSceneModule.bundle/images: a white mark on each kind's
coloured disc (weather, timer, device, location, member, face, more; and
for tasks device, scene, notice, delay), 36 x 36 like the tap-to-run one
beside them. Run again after changing a shape."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tools", "art"))
from make_kit_pictures import Canvas  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "app", "bundle", "JVSmartSceneModule.bundle", "images")
SIZE = 36
SAMPLES = 4


def png(path, w, h, pixel):
    canvas = Canvas(w, h)
    canvas.px = [[tuple(pixel(x, y)) for x in range(w)] for y in range(h)]
    canvas.save(path)


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, outer, inner):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def polygon(*points):
    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def arc(cx, cy, outer, inner, start, end):
    def inside(x, y):
        if not ring(cx, cy, outer, inner)(x, y):
            return False
        angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return start <= angle <= end
    return inside


MARKS = {
    "jv_condition_weather_icon": ((58, 155, 240), union(
        disc(14, 20, 5), disc(20, 16, 6.5), disc(25.5, 21, 4), rect(10, 20, 27, 25), disc(10.5, 22, 3))),
    "jv_condition_timer_icon": ((245, 166, 35), union(
        ring(18, 18, 10, 8), rect(17, 11, 19, 19), rect(17, 17, 24, 19))),
    "jv_condition_device_icon": ((123, 97, 255), union(
        disc(18, 15, 7), rect(14.5, 19, 21.5, 23), rect(15, 24, 21, 25.5), rect(16.5, 26.5, 19.5, 27.5))),
    "jv_action_device_icon": ((123, 97, 255), union(
        disc(18, 15, 7), rect(14.5, 19, 21.5, 23), rect(15, 24, 21, 25.5), rect(16.5, 26.5, 19.5, 27.5))),
    "jv_condition_location_icon": ((60, 179, 113), minus(union(
        disc(18, 15, 7), polygon((11.6, 17.5), (24.4, 17.5), (18, 28.5))), disc(18, 15, 2.8))),
    "jv_condition_member_icon": ((232, 93, 117), union(
        disc(18, 13, 4.5), minus(disc(18, 29, 10), rect(0, 26.5, 36, 36)))),
    "jv_condition_face_icon": ((71, 184, 224), union(
        ring(18, 18, 10, 8.3), disc(14.5, 15.5, 1.6), disc(21.5, 15.5, 1.6), arc(18, 18, 6, 4.5, 20, 160))),
    "jv_condition_more_icon": ((138, 143, 153), union(
        disc(11, 18, 2.3), disc(18, 18, 2.3), disc(25, 18, 2.3))),
    "jv_action_smart_icon": ((0, 204, 153), polygon(
        (20.5, 8), (11.5, 20), (17, 20), (15, 28.5), (24.5, 15.5), (19, 15.5))),
    "jv_action_notice_icon": ((232, 93, 117), union(
        disc(18, 16, 6.5), rect(11.5, 16, 24.5, 23.5), rect(9.5, 23, 26.5, 25), disc(18, 27, 2.2), disc(18, 9, 1.5))),
    "jv_action_delay_icon": ((245, 166, 35), union(
        rect(11, 8.5, 25, 10.5), rect(11, 25.5, 25, 27.5), polygon((12.5, 10.5), (23.5, 10.5), (18, 18)),
        polygon((18, 18), (23.5, 25.5), (12.5, 25.5)))),
}


def draw(colour, mark):
    def pixel(px, py):
        inside = marked = 0
        for sy in range(SAMPLES):
            for sx in range(SAMPLES):
                x = px + (sx + 0.5) / SAMPLES
                y = py + (sy + 0.5) / SAMPLES
                if disc(18, 18, 18)(x, y):
                    inside += 1
                    marked += 1 if mark(x, y) else 0
        total = SAMPLES * SAMPLES
        if not inside:
            return (0, 0, 0, 0)
        # The disc's colour, whitened where the mark covers it.
        share = marked / inside
        rgb = tuple(round(c + (255 - c) * share) for c in colour)
        return rgb + (round(255 * inside / total),)
    return pixel


for name, (colour, mark) in MARKS.items():
    png(os.path.join(OUT, name + ".png"), SIZE, SIZE, draw(colour, mark))
