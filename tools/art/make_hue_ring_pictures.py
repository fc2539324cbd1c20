#!/usr/bin/env python3
"""Draws the lamp panel's hue ring, "jv_lamp_hsl_circle": a 256-point
ring of fully saturated hues (outer radius 128, inner 96) on a clear
ground, hue 0 (red) at the right and hues growing counter-clockwise, as
the picker reads a touch. The ring's edges are smoothed by their exact
coverage of each pixel. Run again after changing the ring."""
import colorsys
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import Canvas  # noqa: E402

SIZE = 256
OUTER, INNER = 128, 96


def ring(path, scale):
    n = SIZE * scale
    c = Canvas(n, n)
    centre = n / 2
    outer, inner = OUTER * scale, INNER * scale
    for py in range(n):
        dy = py + 0.5 - centre
        row = c.px[py]
        for px in range(n):
            dx = px + 0.5 - centre
            d = math.hypot(dx, dy)
            cover = min(1.0, max(0.0, outer - d + 0.5)) * min(1.0, max(0.0, d - inner + 0.5))
            if cover <= 0:
                continue
            hue = (math.atan2(-dy, dx) / (2 * math.pi)) % 1.0
            r, g, b = colorsys.hsv_to_rgb(hue, 1, 1)
            row[px] = (int(round(r * 255)), int(round(g * 255)), int(round(b * 255)), int(round(cover * 255)))
    c.save(path)


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle")
    for s in (2, 3):
        ring(os.path.join(out, f"jv_lamp_hsl_circle@{s}x.png"), s)
