#!/usr/bin/env python3
"""Draws the end pictures of the scene sliders into the app bundle, 24 x 24
like the plain minus and plus: a small and a large sun (brightness), a
snowflake and a warm sun (colour temperature), a colour wheel (colour) and
a pale and a full drop (saturation)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_kit_pictures import Canvas, circle, polyline, rgba, ring  # noqa: E402

GREY = "#495054"


def sun(c, radius, ray, colour, filled=True):
    c.shade(circle(12, 12, radius) if filled else ring(12, 12, radius, 1.6), rgba(colour))
    for i in range(8):
        a = math.radians(i * 45)
        inner, outer = radius + 2, radius + 2 + ray
        c.shade(polyline([(12 + inner * math.cos(a), 12 + inner * math.sin(a)),
                          (12 + outer * math.cos(a), 12 + outer * math.sin(a))], 1.6), rgba(colour))


def snowflake(c, colour):
    for i in range(3):
        a = math.radians(90 + i * 60)
        dx, dy = 9 * math.cos(a), 9 * math.sin(a)
        c.shade(polyline([(12 - dx, 12 - dy), (12 + dx, 12 + dy)], 1.6), rgba(colour))


def wheel(c):
    colours = ["#FF4D4D", "#FFB020", "#F5E050", "#4CC36B", "#3D7BE0", "#A35BE0"]
    for i, colour in enumerate(colours):
        a0, a1 = i * 60, (i + 1) * 60

        def inside(x, y, a0=a0, a1=a1):
            if (x - 12) ** 2 + (y - 12) ** 2 > 81:
                return False
            a = math.degrees(math.atan2(y - 12, x - 12)) % 360
            return a0 <= a < a1
        c.shade(inside, rgba(colour))


def drop(c, colour, alpha):
    def inside(x, y):
        if (x - 12) ** 2 + (y - 15) ** 2 <= 36:
            return True
        return 3 <= y <= 13 and abs(x - 12) <= (y - 3) * 0.55
    c.shade(inside, rgba(colour, alpha))


def main(root):
    out = f"{root}/JVSmartSceneModule.bundle/images"
    os.makedirs(out, exist_ok=True)
    pictures = {
        "jv_scene_component_bright_left": lambda c: sun(c, 3, 2, GREY, filled=False),
        "jv_scene_component_bright_right": lambda c: sun(c, 4.5, 3, GREY),
        "jv_scene_component_temp_left": lambda c: snowflake(c, "#5B8DEF"),
        "jv_scene_component_temp_right": lambda c: sun(c, 4.5, 3, "#FF8A1F"),
        "jv_scene_component_color_left": wheel,
        "jv_scene_component_saturability_left": lambda c: drop(c, "#3D7BE0", 70),
        "jv_scene_component_saturability_right": lambda c: drop(c, "#3D7BE0", 255),
    }
    for name, draw in pictures.items():
        c = Canvas(24, 24)
        draw(c)
        c.save(f"{out}/{name}.png")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app/bundle")
