#!/usr/bin/env python3
"""Draws the pairing screens' remaining pictures into
app/bundle/Activator.bundle, at @2x and @3x: the Bluetooth page's scan mark
(its tips cards are make_bletip_pictures.py's), the failure feedback's numbered rows and the feedback
dialog's check circles, the sale icon, the search field's magnifier, the
new-user guide's close button, the link-mode menu's pointer and check
mark, the mesh rows' result icons,
the nearby page's open-Wi-Fi check, its found-device badge and the found
list's and gateway choice's marks, and the pairing steps' QR-code preview,
result band, Bluetooth, scan and search icons. Plain shapes in the brand's
orange, blue and greys through make_camera_pictures' drawer; run again
after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_camera_pictures import draw, arc  # noqa: E402

ORANGE = "#FF5A28"
BLUE = "#178BFE"
GREEN = "#1DB954"
RED = "#FF4444"
GREY = "#C1C1C1"
DARK = "#495054"
W = "#FFFFFF"


def both(path, w, h, shapes):
    for scale in (2, 3):
        draw(path, w, h, shapes, scale=scale)


def rune(cx, cy, h, colour, width):
    """The Bluetooth rune, h points high, centred on (cx, cy)."""
    t, b, q = cy - h / 2, cy + h / 2, h / 4
    return [("line", colour, [(cx - q, cy - q), (cx + q, cy + q), (cx, b), (cx, t), (cx + q, cy - q), (cx - q, cy + q)], width)]


def tick(colour, pts, width):
    return [("line", colour, pts, width)]


def digit(n, colour, cx, cy, h, width):
    """The digits 1 to 3 as strokes, h points high."""
    w = h * 0.55
    x0, x1, t, b = cx - w / 2, cx + w / 2, cy - h / 2, cy + h / 2
    if n == 1:
        return [("line", colour, [(cx - w * 0.3, t + h * 0.2), (cx + w * 0.05, t), (cx + w * 0.05, b)], width)]
    if n == 2:
        return [("line", colour, arc(cx, t + h * 0.28, w / 2, 190, 360, 10) + [(x1 - w * 0.05, t + h * 0.42), (x0, b), (x1, b)], width)]
    return [("line", colour, arc(cx, t + h * 0.26, w / 2 * 0.95, 200, 450, 12), width),
            ("line", colour, arc(cx, b - h * 0.26, w / 2, 270, 520, 12), width)]


def bluetooth_page(a):
    both(f"{a}/jv_adddevice_ble_scan", 72, 72, [("disc", BLUE, 36, 36, 36)] + rune(36, 36, 32, W, 3))
    # The tips cards carry lettering: make_bletip_pictures.py draws them.


def feedback(a):
    for n in (1, 2, 3):
        both(f"{a}/jv_activator_num_{n}", 16, 16, [("disc", ORANGE, 8, 8, 8)] + digit(n, W, 8, 8, 8.5, 1.5))
    both(f"{a}/jv_activator_normal_circle", 16, 16, [("ring", GREY, 8, 8, 7.2, 1.2)])
    both(f"{a}/jv_activator_select_circle", 16, 16, [("disc", ORANGE, 8, 8, 8)] + tick(W, [(4.5, 8.2), (7, 10.7), (11.5, 5.6)], 1.5))


def catalogue(a):
    tag = [("box", W, 8, 14, 30, 30, 3), ("poly", W, [(30, 14), (38, 22), (30, 30)]), ("disc", "#4A4A4A", 30, 22, 2.2)]
    both(f"{a}/jv_activator_saling_icon", 44, 44, [("line", W, [(12, 20), (16, 20)], 2)] + tag + [("line", "#4A4A4A", [(14, 22), (24, 22)], 2)])
    both(f"{a}/activator_guide_cancle", 34, 34, [("ring", W, 17, 17, 15.5, 1.6), ("line", W, [(11.5, 11.5), (22.5, 22.5)], 1.8),
                                                 ("line", W, [(22.5, 11.5), (11.5, 22.5)], 1.8)])
    # The link-mode menu's pointer, white like the menu it points from.
    both(f"{a}/jv_activator_Rectangle", 13, 5, [("poly", W, [(0, 5), (6.5, 0), (13, 5)])])
    both(f"{a}/jv_zigbee_selected", 24, 24, tick(ORANGE, [(5, 12.5), (10, 17.5), (19.5, 7)], 2.2))


def search(a):
    # The search field's magnifier.
    both(f"{a}/jv_activator_search", 24, 24, [("ring", "#81828B", 10.5, 10.5, 6.5, 1.8), ("line", "#81828B", [(15.5, 15.5), (20, 20)], 2)])


def nearby(a):
    both(f"{a}/jv_search_meshble_success", 24, 24, [("disc", GREEN, 12, 12, 11)] + tick(W, [(7, 12.4), (10.6, 16), (17.2, 8.6)], 2))
    retry = arc(12, 12, 6.5, -60, 230, 24)
    both(f"{a}/jv_search_meshble_retry", 24, 24, [("disc", ORANGE, 12, 12, 11), ("line", W, retry, 2),
                                                  ("poly", W, [(14.2, 3.6), (19.6, 6.2), (14.6, 9.8)])])
    both(f"{a}/jv_search_meshble_error", 24, 24, [("disc", RED, 12, 12, 11), ("line", W, [(12, 6.5), (12, 13.5)], 2.2), ("disc", W, 12, 17, 1.4)])
    both(f"{a}/jv_search_activator_openIcon", 36, 36, [("disc", GREEN, 18, 18, 16)] + tick(W, [(10.5, 18.5), (15.8, 23.8), (25.5, 13)], 2.6))
    both(f"{a}/jv_zero_device_background", 90, 90, [("disc", ("#000000", 14), 45, 46.5, 43.5), ("disc", W, 45, 45, 42),
                                                     ("ring", "#E5E5E5", 45, 45, 42, 1.2)])
    both(f"{a}/jv_search_activator_circle_normal", 22, 22, [("ring", GREY, 11, 11, 10, 1.3)])
    both(f"{a}/jv_search_activator_circle_selected", 22, 22, [("disc", ORANGE, 11, 11, 11)] + tick(W, [(6.2, 11.2), (9.6, 14.6), (15.8, 7.8)], 1.8))
    both(f"{a}/jv_search_activator_normalIcon", 24, 24, [("ring", GREY, 12, 12, 10.5, 1.4)])
    both(f"{a}/jv_search_activator_selectedIcon", 24, 24, [("disc", ORANGE, 12, 12, 11.5)] + tick(W, [(6.8, 12.2), (10.4, 15.8), (17.2, 8.4)], 2))


def steps(a):
    # The QR-code step: a phone showing a code held over the device.
    pitch = 12.75
    corner = lambda x, y: (x < 3 and y < 3) or (x > 4 and y < 3) or (x < 3 and y > 4)
    cells = [(x, y) for x in range(8) for y in range(8) if not corner(x, y) and (x * 5 + y * 3 + x * y) % 3 != 0]
    code = [("box", W, 60, 30, 190, 170, 10)]
    for x0, y0 in ((74, 44), (146, 44), (74, 116)):
        code += [("box", DARK, x0, y0, x0 + 30, y0 + 30, 3), ("box", W, x0 + 5, y0 + 5, x0 + 25, y0 + 25, 2), ("box", DARK, x0 + 10, y0 + 10, x0 + 20, y0 + 20, 1)]
    code += [("box", DARK, 74 + x * pitch, 44 + y * pitch, 74 + x * pitch + 10, 44 + y * pitch + 10, 1.5) for x, y in cells]
    both(f"{a}/jv_qrcode_preview", 250, 215, [("box", "#F4F6FA", 0, 0, 250, 215, 16), ("box", DARK, 50, 20, 200, 180, 14)] + code
         + [("box", ORANGE, 104, 190, 146, 196, 3)])
    # The result step's band: the brand's tint fading to white downwards.
    band = [("box", ("#FF5A28", int(40 - i * 4)), 0, i * 9.4, 345, i * 9.4 + 9.4, 0) for i in range(10)]
    both(f"{a}/jv_add_bottom_bg", 345, 94, band)
    both(f"{a}/jv_adddevice_bluetooth", 50, 50, [("disc", BLUE, 25, 25, 25)] + rune(25, 25, 24, W, 2.6))
    both(f"{a}/jv_ble_icon", 50, 50, [("disc", BLUE, 25, 25, 25)] + rune(25, 25, 24, W, 2.6))
    # The gateway search: a magnifier over the local network.
    both(f"{a}/jv_search_icon", 50, 50, [("disc", ORANGE, 25, 25, 25), ("ring", W, 22, 22, 8.5, 2.6), ("line", W, [(28.5, 28.5), (35, 35)], 3.2)])
    # The device-code step's scan frame, tapped to scan.
    corners = [[(0, 14), (0, 0), (14, 0)], [(46, 0), (60, 0), (60, 14)], [(60, 46), (60, 60), (46, 60)], [(14, 60), (0, 60), (0, 46)]]
    frame = [("line", ORANGE, [(x + 20, y + 20) for x, y in c], 3) for c in corners]
    both(f"{a}/jv_adddevice_scan", 100, 100, [("disc", ("#FF5A28", 20), 50, 50, 50)] + frame + [("line", ORANGE, [(28, 50), (72, 50)], 2.4)])


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle")
    a = f"{root}/Activator.bundle"
    os.makedirs(a, exist_ok=True)
    bluetooth_page(a)
    feedback(a)
    catalogue(a)
    search(a)
    nearby(a)
    steps(a)
