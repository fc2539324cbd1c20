#!/usr/bin/env python3
"""Draws the message centre's pictures into the app bundle: the time line's alarm icons (normal and emergency), the selection
button's two states, the video play icon, the audio control's icon and its
arrow; the centre's tab icons (alarms, home, notices), its settings gear,
the list's edit pencil, the edit bar's delete and read buttons and the
empty list's picture (an open envelope with no letter). Drawn at
2x; run again after changing a shape."""
import math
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


INK = "#22242C"


def tab_bell(path):
    # 24 points: a bell, the alarms tab.
    c = Canvas(24 * S, 24 * S)
    ink = rgba(INK)
    c.shade(lambda x, y: 6 * S <= y < 17 * S and abs(x - 12 * S) <= (4.2 + (y / S - 6) * 0.35) * S, ink)
    c.shade(scaled(circle, 12, 7.5, 4.6), ink)
    c.shade(scaled(rrect, 3.5, 16, 20.5, 18, 1), ink)
    c.shade(scaled(circle, 12, 20.2, 1.8), ink)
    c.shade(scaled(circle, 12, 3, 1.3), ink)
    c.save(path)


def tab_house(path):
    # 24 points: a house, the home messages tab.
    c = Canvas(24 * S, 24 * S)
    ink = rgba(INK)
    c.shade(polyline([(3 * S, 11.5 * S), (12 * S, 3.5 * S), (21 * S, 11.5 * S)], 2.2 * S), ink)
    c.shade(scaled(rrect, 5.5, 10, 18.5, 21, 1.5), ink)
    c.clear(scaled(rrect, 10, 14, 14, 21, 1))
    c.save(path)


def tab_notice(path):
    # 24 points: a speech card with two lines, the notices tab.
    c = Canvas(24 * S, 24 * S)
    ink = rgba(INK)
    c.shade(scaled(rrect, 3, 4, 21, 18, 3), ink)
    c.shade(polyline([(8 * S, 17 * S), (7 * S, 21.5 * S), (12.5 * S, 17 * S)], 2 * S), ink)
    c.clear(scaled(rrect, 7, 8.5, 17, 10.3, 0.9))
    c.clear(scaled(rrect, 7, 12, 14, 13.8, 0.9))
    c.save(path)


def gear(path):
    # 24 points: the settings gear of the centre's bar.
    c = Canvas(24 * S, 24 * S)
    ink = rgba(INK)
    for k in range(8):
        a = k * math.pi / 4
        x, y = 12 + 8 * math.cos(a), 12 + 8 * math.sin(a)
        c.shade(scaled(circle, x, y, 2.2), ink)
    c.shade(scaled(circle, 12, 12, 7.6), ink)
    c.clear(scaled(circle, 12, 12, 3))
    c.save(path)


def pencil(path):
    # 24 points: the edit button of a list's header.
    c = Canvas(24 * S, 24 * S)
    ink = rgba(INK)
    c.shade(polyline([(6 * S, 18 * S), (17 * S, 7 * S)], 3.2 * S), ink)
    c.shade(polyline([(5 * S, 19 * S), (6.4 * S, 17.6 * S)], 2 * S), ink)
    c.shade(scaled(rrect, 4, 20.5, 20, 22, 0.7), ink)
    c.save(path)


def bin_icon(path, colour):
    # 22 points: a waste bin, the edit bar's delete.
    c = Canvas(22 * S, 22 * S)
    ink = rgba(colour)
    c.shade(scaled(rrect, 3, 4.5, 19, 6.3, 0.8), ink)
    c.shade(scaled(rrect, 8, 2, 14, 4.6, 0.8), ink)
    c.shade(scaled(rrect, 5, 7, 17, 20, 1.5), ink)
    c.clear(scaled(rrect, 8.3, 9.5, 9.7, 17.5, 0.6))
    c.clear(scaled(rrect, 12.3, 9.5, 13.7, 17.5, 0.6))
    c.save(path)


def read_icon(path):
    # 22 points: an envelope with a tick, the edit bar's mark-read.
    c = Canvas(22 * S, 22 * S)
    ink = rgba("#495054")
    c.shade(scaled(ring, 11, 11, 9, 1.6), ink)
    c.shade(polyline([(6.5 * S, 11.3 * S), (9.8 * S, 14.5 * S), (15.5 * S, 8 * S)], 1.8 * S), ink)
    c.save(path)


def empty_inbox(path):
    # 120 x 100 points, the empty list: an open envelope, nothing in it.
    c = Canvas(120 * S, 100 * S)
    c.shade(scaled(rrect, 18, 40, 102, 88, 8), rgba("#E6E8EE"))
    c.shade(scaled(rrect, 24, 46, 96, 82, 5), rgba("#F7F8FA"))
    def line(points, w):
        return polyline([(x * S, y * S) for x, y in points], w * S)
    c.shade(line([(24, 48), (60, 70), (96, 48)], 3), rgba("#C8CBD2"))
    c.shade(line([(18, 42), (60, 16), (102, 42)], 3), rgba("#D7DAE0"))
    c.shade(scaled(circle, 100, 16, 4), rgba("#D7DAE0"))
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
    tab_bell(f"{root}/jv_message_alarm_icon_normal@2x.png")
    tab_house(f"{root}/jv_message_family_icon_normal@2x.png")
    tab_notice(f"{root}/jv_message_notify_icon_normal@2x.png")
    gear(f"{images}/jv_message_setting@2x.png")
    pencil(f"{root}/jv_message_edit_icon@2x.png")
    # The normal bin is drawn black: the bar shows it as a template in the accent.
    bin_icon(f"{root}/jv_message_delete_btn_normal@2x.png", "#000000")
    bin_icon(f"{root}/jv_message_delete_btn_disable@2x.png", "#DDDDDD")
    read_icon(f"{root}/jv_message_read_btn_normal@2x.png")
    empty_inbox(f"{root}/jv_message_empty@2x.png")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
