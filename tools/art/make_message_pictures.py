#!/usr/bin/env python3
"""Draws the message centre's pictures into the app bundle: the time line's alarm icons (normal and emergency), the selection
button's two states, the video play icon, the audio control's icon and its
arrow. Drawn at 2x; run again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_kit_pictures import Canvas, circle, polyline, ring, rgba, rrect  # noqa: E402

S = 2  # pixels per point


def scaled(fn, *pts):
    return fn(*[p * S for p in pts])


def alarm_icon(path, colour):
    # 18 points: a round badge with a bell.
    c = Canvas(18 * S, 18 * S)
    c.shade(scaled(circle, 9, 9, 9), rgba(colour))
    white = rgba("#FFFFFF")
    c.shade(lambda x, y: 5 * S <= y < 12 * S and abs(x - 9 * S) <= (2.6 + (y / S - 5) * 0.28) * S, white)
    c.shade(scaled(circle, 9, 6, 2.6), white)
    c.shade(lambda x, y: 11.5 * S <= y < 12.8 * S and abs(x - 9 * S) <= 5 * S, white)
    c.shade(scaled(circle, 9, 13.8, 1.3), white)
    c.save(path)


def unchecked(path):
    c = Canvas(22 * S, 22 * S)
    c.shade(scaled(ring, 11, 11, 9.5, 1.5), rgba("#C4C6CD"))
    c.save(path)


def checked(path):
    # Drawn black: the cells show it as a template in the theme's accent.
    c = Canvas(22 * S, 22 * S)
    c.shade(scaled(circle, 11, 11, 10.25), rgba("#000000"))
    c.clear(polyline([(6.5 * S, 11.2 * S), (9.8 * S, 14.4 * S), (15.6 * S, 8.2 * S)], 2 * S))
    c.save(path)


def play_icon(path):
    c = Canvas(52 * S, 52 * S)
    c.shade(scaled(circle, 26, 26, 26), rgba("#000000", 110))
    c.shade(scaled(ring, 26, 26, 24.5, 2), rgba("#FFFFFF"))
    tri = [(21 * S, 16 * S), (21 * S, 36 * S), (37 * S, 26 * S)]

    def inside(x, y):
        (ax, ay), (bx, by), (cx, cy) = tri
        d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by)
        d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy)
        d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay)
        neg = d1 < 0 or d2 < 0 or d3 < 0
        pos = d1 > 0 or d2 > 0 or d3 > 0
        return not (neg and pos)
    c.shade(inside, rgba("#FFFFFF"))
    c.save(path)


def audio_icon(path):
    # 24 x 28 points: a speaker with two sound waves.
    c = Canvas(24 * S, 28 * S)
    blue = rgba("#097FFF")
    c.shade(scaled(rrect, 2, 10, 7, 18, 1), blue)
    c.shade(lambda x, y: 6 * S <= x <= 13 * S and abs(y - 14 * S) <= (4 + (x / S - 6) * 0.9) * S, blue)
    c.shade(polyline([(16 * S, 10 * S), (17.6 * S, 14 * S), (16 * S, 18 * S)], 1.6 * S), blue)
    c.shade(polyline([(19 * S, 6.5 * S), (22 * S, 14 * S), (19 * S, 21.5 * S)], 1.6 * S), blue)
    c.save(path)


def arrow(path):
    c = Canvas(8 * S, 14 * S)
    c.shade(polyline([(1.5 * S, 1.5 * S), (6.5 * S, 7 * S), (1.5 * S, 12.5 * S)], 1.5 * S), rgba("#B8BBC2"))
    c.save(path)


def main(root):
    images = f"{root}/JVMessageCenterModule.bundle/image"
    os.makedirs(images, exist_ok=True)
    alarm_icon(f"{images}/jv_message_alarm_normal@2x.png", "#097FFF")
    alarm_icon(f"{images}/jv_message_alarm_emergy@2x.png", "#FF4800")
    unchecked(f"{root}/jv_message_unchecked@2x.png")
    checked(f"{root}/jv_message_checked@2x.png")
    play_icon(f"{root}/jv_message_video_play_icon@2x.png")
    audio_icon(f"{root}/jv_message_audio_icon@2x.png")
    arrow(f"{root}/DURezadIviverirArovudeVir.bundle/cell_view_arrow@2x.png")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
