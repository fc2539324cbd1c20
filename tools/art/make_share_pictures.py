#!/usr/bin/env python3
"""Draws the share sheet's pictures: the tile behind each target (a light
rounded square of 60 points centred in a 74 x 76 tile) and the
desktop's own targets' icons, 32 points: e-mail (an envelope), message (a
speech bubble) and more (three dots). Run again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import circle, polyline, rgba, rrect  # noqa: E402
from picture_scales import draw  # noqa: E402

TILE = rgba("#F2F3F5")
BLUE = rgba("#2E86DE")
GREEN = rgba("#27AE60")
GREY = rgba("#8A8A99")
WHITE = rgba("#FFFFFF")


def tile(c):
    c.fill(rrect(7, 8, 67, 68, 14), TILE)


def disc(c, colour):
    c.fill(circle(16, 16, 16), colour)


def mail(c):
    disc(c, BLUE)
    c.fill(rrect(8, 10, 24, 22, 2), WHITE)
    c.fill(polyline([(8.6, 11), (16, 17), (23.4, 11)], 1.4), BLUE)


def message(c):
    disc(c, GREEN)
    c.fill(rrect(8, 9, 24, 20, 4), WHITE)
    c.fill(polyline([(11, 19), (10, 24), (15, 19.5)], 2), WHITE)


def more(c):
    disc(c, GREY)
    for x in (10, 16, 22):
        c.fill(circle(x, 16, 1.9), WHITE)


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle", "JVSocialModule.bundle")
    draw(os.path.join(out, "jv_social_bg"), 74, 76, tile)
    draw(os.path.join(out, "jv_share_mail"), 32, 32, mail)
    draw(os.path.join(out, "jv_share_message"), 32, 32, message)
    draw(os.path.join(out, "jv_share_more"), 32, 32, more)
