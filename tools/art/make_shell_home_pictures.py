#!/usr/bin/env python3
"""Draws the shell's and the home tab's pictures that live outside the
home skin: the tab bar's shadow, the home screen shortcuts' template
icons, the sensor dashboard's background and weather arrow, and the data
update overlay's spinner (a GIF, shown as its first frame). Run again after
changing a shape."""
import importlib.util
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import circle, polyline, rgba, rrect  # noqa: E402
from picture_scales import ScaledCanvas, draw  # noqa: E402

BLACK = rgba("#000000")


def activator_gif():
    path = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "gen-activator-images.py")
    found = importlib.util.spec_from_file_location("gen_activator_images", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module.gif


def tab_shadow(path):
    """Above the tab bar, stretched across it: 4 points of black fading
    from 8% at the bar to nothing."""
    for s in (2, 3):
        c = ScaledCanvas(1, 4, s)
        for y in range(c.h):
            a = int(round(0x14 * ((y + 0.5) / c.h) ** 2))
            for x in range(c.w):
                c.px[y][x] = (0, 0, 0, a)
        c.save(f"{path}@{s}x.png")


def shortcut_add_device(c):
    """A home screen shortcut's template icon, 35 points: a plus in a ring."""
    c.fill(lambda x, y: 14.6 ** 2 <= (x - 17.5) ** 2 + (y - 17.5) ** 2 <= 16.4 ** 2, BLACK)
    c.fill(rrect(16.4, 10, 18.6, 25, 1.1), BLACK)
    c.fill(rrect(10, 16.4, 25, 18.6, 1.1), BLACK)


def shortcut_message(c):
    """A home screen shortcut's template icon, 35 points: a bell."""
    body = [(9, 25), (10.5, 23)] + [
        (17.5 + 7 * math.cos(math.radians(a)), 15.5 + 7 * math.sin(math.radians(a))) for a in range(180, 361, 10)] + [
        (24.5, 23), (26, 25), (9, 25)]
    c.fill(polyline(body, 1.9), BLACK)
    c.fill(polyline([(15, 28.2), (17.5, 29.6), (20, 28.2)], 1.9), BLACK)
    c.fill(circle(17.5, 7.2, 1.4), BLACK)


def weather_arrow(c):
    """The weather card's arrow beside the city, 7 x 10: a chevron, tinted
    by the card."""
    c.fill(polyline([(1.3, 1.2), (5.6, 5), (1.3, 8.8)], 1.5), BLACK)


def dash_background(path):
    """The sensor dashboard's page, under an extra-light blur: the home's
    warm wash, brighter blobs the blur softens."""
    w, h = 375, 812
    c = ScaledCanvas(w / 2, h / 2, 2)
    top, bottom = rgba("#FFE3D3"), rgba("#F4F5F7")
    blobs = [(60, 120, 220, rgba("#FFB48F"), 0.55), (330, 330, 200, rgba("#FFD6A8"), 0.45),
             (120, 700, 260, rgba("#E9ECF5"), 0.6)]
    for y in range(h):
        t = min(1.0, y / (h * 0.7))
        base = [top[i] * (1 - t) + bottom[i] * t for i in range(3)]
        row = c.px[y]
        for x in range(w):
            col = list(base)
            for bx, by, br, b, strength in blobs:
                d = math.hypot(x - bx, y - by) / br
                if d < 1:
                    k = strength * (1 - d * d) ** 2
                    col = [col[i] * (1 - k) + b[i] * k for i in range(3)]
            row[x] = (int(col[0]), int(col[1]), int(col[2]), 255)
    c.save(path + "@2x.png")


def loading_gif(path):
    """The update overlay's spinner, 30 points (90 pixels): twelve dots on a
    ring in the brand's orange, fading behind the lead; twelve frames. Edges
    are blended with the overlay's grey (#F7F7F7); index 0 is clear."""
    size, levels = 90, 15
    orange, ground = (0xFF, 0x48, 0x00), (0xF7, 0xF7, 0xF7)
    palette = [(0, 0, 0)]
    for fade in range(4):
        for k in range(1, levels + 1):
            cov = k / levels * (1 - fade * 0.22)
            palette.append(tuple(int(round(orange[i] * cov + ground[i] * (1 - cov))) for i in range(3)))
    dots = [(45 + 33 * math.cos(math.radians(a * 30 - 90)), 45 + 33 * math.sin(math.radians(a * 30 - 90)))
            for a in range(12)]

    def frame(n):
        def pixel(x, y):
            for i, (dx, dy) in enumerate(dots):
                d = math.hypot(x + 0.5 - dx, y + 0.5 - dy)
                if d < 7:
                    age = (n - i) % 12
                    fade = min(3, age // 3)
                    cov = max(0.0, min(1.0, 6.5 - d))
                    k = int(round(cov * levels))
                    return 0 if k == 0 else 1 + fade * levels + (k - 1)
            return 0
        return pixel

    activator_gif()(path, size, size, palette, [frame(n) for n in range(12)], 8)


def main(root):
    app = f"{root}/JVSmartApplicationModule.bundle"
    house = f"{root}/JVSmartHouse.bundle"
    for d in (app, house):
        os.makedirs(d, exist_ok=True)
    tab_shadow(f"{app}/jv_tab_shadow")
    draw(f"{app}/jv_shortcut_adddevice", 35, 35, shortcut_add_device)
    draw(f"{app}/jv_shortcut_message", 35, 35, shortcut_message)
    draw(f"{house}/jv_house_weather_arrow", 7, 10, weather_arrow)
    dash_background(f"{house}/jv_dash_bg")
    loading_gif(f"{house}/jv_home_updating_loading.gif")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
