#!/usr/bin/env python3
"""Draws the multi-control and data-point sync pages' pictures: the empty
action card at each screen width, the empty device icon and chooser
placeholder, the chooser's arrow, the sync chooser's marks and the empty
sync list's picture, and the scene log's smart action and error icons.
Run again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import circle, polyline, rgba, rrect  # noqa: E402
from picture_scales import draw  # noqa: E402

WHITE = rgba("#FFFFFF")
LINE = rgba("#D9DBE0")
BRAND = "#FF4800"


def dashed_card(width):
    def drawing(c):
        """No action yet, the row's width less 32 by 70 points: a pale card
        with a dashed rim; the row's own words stand in its middle."""
        c.fill(rrect(0.5, 0.5, width - 0.5, 69.5, 8), rgba("#F7F8FA"))
        dash, gap = 6, 4
        x = 10.0
        while x < width - 10:
            for y in (0.75, 69.25):
                c.fill(rrect(x, y - 0.5, min(x + dash, width - 10), y + 0.5, 0.5), LINE, (x - 1, y - 2, x + dash + 1, y + 2))
            x += dash + gap
        y = 10.0
        while y < 60:
            for xx in (0.75, width - 0.75):
                c.fill(rrect(xx - 0.5, y, xx + 0.5, min(y + dash, 60), 0.5), LINE, (xx - 2, y - 1, xx + 2, y + dash + 1))
            y += dash + gap
    return drawing


def device_placeholder(size):
    def drawing(c):
        """A device without its own icon: a light tile with a grey plug."""
        s = size / 48
        c.fill(rrect(0, 0, size, size, 6 * s), rgba("#F2F3F5"))
        grey = rgba("#C5C7CB")
        c.fill(rrect(16 * s, 17 * s, 32 * s, 29 * s, 3 * s), grey)
        c.fill(rrect(19 * s, 11 * s, 21.5 * s, 17 * s, 1 * s), grey)
        c.fill(rrect(26.5 * s, 11 * s, 29 * s, 17 * s, 1 * s), grey)
        c.fill(polyline([(24 * s, 29 * s), (24 * s, 37 * s)], 2.5 * s), grey)
    return drawing


def grey_arrow(c):
    """The chooser row's arrow, 8 x 14: a grey chevron."""
    c.fill(polyline([(1.5, 1.5), (6.5, 7), (1.5, 12.5)], 1.5), rgba("#C5C7CB"))


def sync_mark(kind):
    def drawing(c):
        """The sync chooser's mark, 22 points: picked (the brand's disc with
        a tick), free (a grey ring) or already linked (a pale disc with a
        pale tick)."""
        if kind == "select":
            c.fill(circle(11, 11, 10), rgba(BRAND))
            c.fill(polyline([(6.5, 11.2), (9.7, 14.2), (15.5, 8)], 1.8), WHITE)
        elif kind == "normal":
            c.fill(lambda x, y: 8.9 ** 2 <= (x - 11) ** 2 + (y - 11) ** 2 <= 10 ** 2, rgba("#C5C7CB"))
        else:
            c.fill(circle(11, 11, 10), rgba("#E4E5E9"))
            c.fill(polyline([(6.5, 11.2), (9.7, 14.2), (15.5, 8)], 1.8), WHITE)
    return drawing


def sync_empty(c):
    """No links yet, 235 x 150 (the page's width less twice 70): two
    devices with a dashed link between them."""
    tile = rgba("#ECEDF0")
    c.fill(rrect(20, 40, 90, 110, 14), tile)
    c.fill(rrect(145, 40, 215, 110, 14), tile)
    grey = rgba("#C5C7CB")
    for x0 in (20, 145):
        c.fill(circle(x0 + 35, 68, 12), grey)
        c.fill(rrect(x0 + 22, 86, x0 + 48, 92, 3), grey)
    for x in range(100, 138, 9):
        c.fill(rrect(x, 73.5, x + 5, 76.5, 1.5), rgba(BRAND, 0x99))


def smart_action(c):
    """The scene log's row for switching a smart scene on or off, 40
    points: an orange disc with a white lightning flash."""
    c.fill(circle(20, 20, 20), rgba("#FFAB00"))
    flash = [(22, 8), (13, 22), (19.5, 22), (17, 32), (27, 17), (20.5, 17), (22, 8)]
    def inside(x, y):
        # Even-odd rule over the flash's outline.
        n, j = False, len(flash) - 1
        for i in range(len(flash)):
            (xi, yi), (xj, yj) = flash[i], flash[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                n = not n
            j = i
        return n
    c.fill(inside, WHITE)


def error_default(c):
    """A sub-result whose own icon did not load, 40 points: a grey tile
    with a white exclamation mark."""
    c.fill(rrect(0, 0, 40, 40, 8), rgba("#C5C7CB"))
    c.fill(rrect(18.4, 9, 21.6, 25, 1.6), WHITE)
    c.fill(circle(20, 30.5, 2), WHITE)


def main(root):
    scene = f"{root}/JVSmartSceneModule.bundle"
    sync = f"{root}/JVDeviceSyncModule.bundle"
    for d in (f"{scene}/images", f"{scene}/scene", sync):
        os.makedirs(d, exist_ok=True)
    draw(f"{scene}/images/jv_scene_action_empty", 343, 70, dashed_card(343), scales=(2,))
    draw(f"{scene}/scene/jv_scene_action_empty_small", 288, 70, dashed_card(288))
    draw(f"{scene}/scene/jv_scene_action_empty_plus", 382, 70, dashed_card(382), scales=(3,))
    draw(f"{scene}/images/jv_scene_empty_item", 48, 48, device_placeholder(48))
    draw(f"{scene}/images/jv_scene_device_empty", 48, 48, device_placeholder(48))
    draw(f"{scene}/images/jv_grey_arrow", 8, 14, grey_arrow)
    for kind in ("select", "normal", "disable"):
        draw(f"{sync}/jv_device_sync_{kind}", 22, 22, sync_mark(kind))
    draw(f"{sync}/jv_device_sync_empty", 235, 150, sync_empty, scales=(2,))
    draw(f"{scene}/images/jv_scene_smart_action", 40, 40, smart_action)
    draw(f"{scene}/images/scene_error_default", 40, 40, error_default)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
