#!/usr/bin/env python3
"""Draws the QR scanner's pictures into the app bundle: the window's corner
frame, the moving scan line and the four icons of the camera-permission
guide. Plain shapes, supersampled, drawn with the kit script's canvas."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_kit_pictures import Canvas, circle, polyline, rgba, ring, rrect  # noqa: E402


def main(root):
    out = f"{root}/JVQRCodeModule.bundle"
    os.makedirs(out, exist_ok=True)
    orange = rgba("#FF9600")
    # The window: four corner brackets, 24 long and 4 thick.
    c = Canvas(256, 256)
    for x0, y0, dx, dy in ((0, 0, 1, 1), (256, 0, -1, 1), (0, 256, 1, -1), (256, 256, -1, -1)):
        xs, ys = sorted((x0, x0 + 24 * dx)), sorted((y0, y0 + 4 * dy))
        c.shade(lambda x, y, xs=xs, ys=ys: xs[0] <= x < xs[1] and ys[0] <= y < ys[1], orange)
        xs, ys = sorted((x0, x0 + 4 * dx)), sorted((y0, y0 + 24 * dy))
        c.shade(lambda x, y, xs=xs, ys=ys: xs[0] <= x < xs[1] and ys[0] <= y < ys[1], orange)
    c.save(f"{out}/jv_qr_bg2.png")
    # The scan line: strongest in the middle, fading to both ends.
    c = Canvas(256, 4)
    for px in range(256):
        a = int(230 * (1 - abs(px - 127.5) / 128) ** 0.6)
        c.shade(lambda x, y, px=px: px <= x < px + 1 and 1 <= y < 3, rgba("#FF9600", a))
    c.save(f"{out}/jv_qr_bg.png")
    white = rgba("#FFFFFF")
    # Settings: a gear.
    c = Canvas(24, 24)
    c.shade(ring(12, 12, 7, 3), white)
    for p in ((12, 2), (12, 22), (2, 12), (22, 12)):
        c.shade(circle(p[0], p[1], 2.2), white)
    c.save(f"{out}/jv_QR_tip_set.png")
    # Privacy: a raised hand as a shield.
    c = Canvas(24, 24)
    c.shade(polyline([(12, 3), (20, 6), (19, 14), (12, 21), (5, 14), (4, 6), (12, 3)], 2), white)
    c.save(f"{out}/jv_QR_tip_privacy.png")
    # Camera: body and lens.
    c = Canvas(24, 24)
    c.shade(rrect(2, 7, 22, 20, 3), white)
    c.shade(rrect(8, 4, 16, 8, 1), white)
    c.shade(circle(12, 13.5, 4), rgba("#333333"))
    c.save(f"{out}/jv_QR_tip_camera.png")
    # Switch: a pill with its knob on the right.
    c = Canvas(30, 18)
    c.shade(rrect(1, 2, 29, 16, 7), rgba("#4CD964"))
    c.shade(circle(22, 9, 6), white)
    c.save(f"{out}/jv_QR_tip_switch.png")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
