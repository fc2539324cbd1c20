#!/usr/bin/env python3
"""Draws the login module's pictures (the start guide's background and
logos, the text field's clear and eye icons, the consent tick box, the
region row's arrow, the social sign-in buttons, the QR login card) into
JVLoginModule.bundle and the bundle's root. Run again after changing a
shape."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import arc, circle, polyline, rgba, rrect  # noqa: E402
from picture_scales import ScaledCanvas, draw  # noqa: E402

BRAND = "#FF4800"
GREY = "#A2A5AD"
WHITE = rgba("#FFFFFF")


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def house(c, cx, cy, size, colour):
    """The brand's house: a roof and a body with a door cut out."""
    h = size / 2
    roof = polyline([(cx - h, cy - h * 0.05), (cx, cy - h * 0.9), (cx + h, cy - h * 0.05)], size * 0.16)
    box = (cx - h * 1.1, cy - h * 1.1, cx + h * 1.1, cy + h * 1.1)
    c.fill(roof, colour, box)
    c.fill(rrect(cx - h * 0.68, cy - h * 0.25, cx + h * 0.68, cy + h * 0.85, size * 0.04), colour, box)
    c.erase(rrect(cx - h * 0.2, cy + h * 0.25, cx + h * 0.2, cy + h * 0.86, size * 0.03), box)


def background(path):
    """The guide's full-screen background, aspect-filled: a dark slate
    gradient with warm glows of the brand colour, under white buttons."""
    w, h = 375, 812
    c = ScaledCanvas(w / 2, h / 2, 2)
    top, bottom = rgba("#2A2D38"), rgba("#101116")
    glows = [(300, 640, 330, rgba(BRAND), 0.42), (40, 150, 260, rgba("#FF8A3D"), 0.18)]
    for y in range(h):
        t = y / (h - 1)
        base = [top[i] * (1 - t) + bottom[i] * t for i in range(3)]
        row = c.px[y]
        for x in range(w):
            col = list(base)
            for gx, gy, gr, g, strength in glows:
                d = math.hypot(x - gx, y - gy) / gr
                if d < 1:
                    k = strength * (1 - d) ** 2
                    col = [col[i] * (1 - k) + g[i] * k for i in range(3)]
            row[x] = (int(col[0]), int(col[1]), int(col[2]), 255)
    c.save(path + "@2x.png")


def local_logo(c):
    """The brand's own logo on the guide: 84 points, the app icon's mark."""
    c.fill(rrect(0, 0, 84, 84, 18), rgba(BRAND))
    house(c, 42, 43, 46, WHITE)


def maker_logo(c):
    """The maker's logo, 260 x 207: the house mark in a ring of signal arcs."""
    cx, cy = 130, 112
    box = (cx - 96, cy - 96, cx + 96, cy + 96)
    c.fill(circle(cx, cy, 58), rgba(BRAND), box)
    house(c, cx, cy + 2, 60, WHITE)
    for r, a in ((74, 255), (90, 140)):
        c.fill(polyline(arc(cx, cy, r, 215, 325, 30), 6), rgba(BRAND, a), box)
        c.fill(polyline(arc(cx, cy, r, 35, 145, 30), 6), rgba(BRAND, a), box)


def text_clean(c):
    """The field's clear icon, 16 points: a grey disc with a white cross."""
    c.fill(circle(8, 8, 7), rgba("#C5C7CB"))
    c.fill(polyline([(5.3, 5.3), (10.7, 10.7)], 1.4), WHITE)
    c.fill(polyline([(10.7, 5.3), (5.3, 10.7)], 1.4), WHITE)


def eye_closed(c):
    """The hidden password's eye, 20 points: a closed lid with lashes."""
    grey = rgba(GREY)
    c.fill(polyline(arc(10, 4, 9, 35, 145, 24), 1.5), grey)
    for a in (60, 90, 120):
        x0, y0 = 10 + 9 * math.cos(math.radians(a)), 4 + 9 * math.sin(math.radians(a))
        x1, y1 = 10 + 12 * math.cos(math.radians(a)), 4 + 12 * math.sin(math.radians(a))
        c.fill(polyline([(x0, y0), (x1, y1)], 1.4), grey)


def tick_box(ticked):
    def drawing(c):
        """The consent tick box, 16 points: a grey ring, or the brand's disc
        with a white tick."""
        if ticked:
            c.fill(circle(8, 8, 7.5), rgba(BRAND))
            c.fill(polyline([(4.6, 8.2), (7.1, 10.6), (11.6, 5.8)], 1.5), WHITE)
        else:
            c.fill(lambda x, y: 6.6 ** 2 <= (x - 8) ** 2 + (y - 8) ** 2 <= 7.5 ** 2, rgba("#C5C7CB"))
    return drawing


def index_arrow(c):
    """The region row's arrow, 8 x 14: a grey chevron to the right."""
    c.fill(polyline([(1.5, 1.5), (6.5, 7), (1.5, 12.5)], 1.6), rgba(GREY))


def social(kind):
    def drawing(c):
        """A social sign-in button, 40 points: the service's colour in a disc
        with its mark in white."""
        colour = {"qq": "#12B7F5", "weixin": "#07C160", "facebook": "#1877F2", "twitter": "#1DA1F2"}[kind]
        c.fill(circle(20, 20, 20), rgba(colour))
        if kind == "facebook":
            c.fill(polyline([(25, 11), (22.5, 11), (21, 12.5), (21, 31)], 3.2), WHITE)
            c.fill(polyline([(16.5, 19), (25, 19)], 3), WHITE)
        elif kind == "twitter":
            c.fill(ellipse(19, 22, 8.5, 6), WHITE)
            c.fill(circle(25, 16, 4), WHITE)
            c.fill(lambda x, y: 27 <= x <= 31 and abs(y - 15) <= (31 - x) * 0.45, WHITE)
            c.fill(lambda x, y: 9 <= x <= 19 and y <= 22 and y >= 13 + (19 - x) * 0.1 and
                   (x - 19) ** 2 + (y - 22) ** 2 <= 10.5 ** 2, WHITE)
            c.fill(lambda x, y: 9 <= x <= 16 and 24 <= y <= 29 - (x - 9) * 0.4, WHITE)
        elif kind == "weixin":
            c.fill(ellipse(17, 17, 8, 6.5), WHITE)
            c.fill(lambda x, y: 11 <= x <= 15 and 21 <= y <= 25.5 - (x - 11) * 0.8, WHITE)
            c.fill(ellipse(24, 23, 7, 5.8), rgba(colour))
            c.fill(ellipse(24, 23, 6.2, 5), WHITE)
            for x, y, r in ((14.3, 15.5, 1.1), (19.7, 15.5, 1.1), (21.7, 21.8, 0.9), (26.3, 21.8, 0.9)):
                c.fill(circle(x, y, r), rgba(colour))
        else:
            c.fill(ellipse(20, 21, 7.5, 9.5), WHITE)
            c.fill(lambda x, y: 12 <= x <= 28 and 24 <= y <= 28 and abs(x - 20) <= 8 - (y - 24), WHITE)
            c.fill(ellipse(20, 24.5, 4.8, 4.2), rgba(colour))
            for x in (17.4, 22.6):
                c.fill(circle(x, 17.5, 1.3), rgba(colour))
            c.fill(polyline([(13, 25.5), (20, 27), (27, 25.5)], 2), rgba("#FFB400"))
    return drawing


def qr_card(c):
    """The QR login card, 176 x 116: a pad on a soft grey ground; the app's
    icon (32 points) sits in its screen's middle."""
    c.fill(rrect(0, 0, 176, 116, 12), rgba("#ECEDF0"))
    c.fill(rrect(38, 18, 138, 98, 8), rgba("#C5C7CB"))
    c.fill(rrect(42, 22, 134, 94, 5), rgba("#FFFFFF"))
    c.fill(circle(136, 58, 0.9), rgba("#ECEDF0"))
    c.fill(polyline([(66, 104), (110, 104)], 3), rgba("#D9DBE0"))


def main(root):
    login = f"{root}/JVLoginModule.bundle"
    for d in (f"{login}/images", f"{login}/login"):
        os.makedirs(d, exist_ok=True)
    background(f"{root}/jv_login_background_image")
    draw(f"{root}/login_icon", 84, 84, local_logo)
    draw(f"{login}/images/jv_logo", 260, 207, maker_logo)
    draw(f"{login}/images/jv_text_clean", 16, 16, text_clean)
    draw(f"{login}/images/jv_signin_eye_close", 20, 20, eye_closed)
    draw(f"{login}/images/jv_index_arrow", 8, 14, index_arrow)
    draw(f"{login}/images/jv_qrlogin_bg", 176, 116, qr_card)
    draw(f"{login}/login/jv_reg_ privacy_selected", 16, 16, tick_box(True))
    draw(f"{login}/login/jv_reg_ privacy_unselected", 16, 16, tick_box(False))
    for kind in ("qq", "weixin", "facebook", "twitter"):
        draw(f"{login}/login/jv_signup_{kind}", 40, 40, social(kind))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
