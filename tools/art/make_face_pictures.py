#!/usr/bin/env python3
"""Draws the face recognition screens' pictures into the app bundle: the
face frame, the confirmation card's close, reject and accept buttons, the
unconfirmed-faces banner (card, notice icon, close) and the selection
marks of the face grid and the record lists. Drawn at 2x; run again after
changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_kit_pictures import Canvas, circle, polyline, ring, rgba, rrect  # noqa: E402

S = 2  # pixels per point
WHITE = rgba("#FFFFFF")
BLUE = rgba("#1585FB")
ORANGE = rgba("#FF4800")
GREY = rgba("#C4C6CC")


def pts(*xy):
    return [(x * S, y * S) for x, y in xy]


def face_frame(path):
    c = Canvas(72 * S, 72 * S)
    c.shade(rrect(0, 0, 72 * S, 72 * S, 8 * S), rgba("#EEF1F6"))
    c.shade(rrect(3 * S, 3 * S, 69 * S, 69 * S, 6 * S), rgba("#FFFFFF"))
    c.save(path)


def cross(c, cx, cy, half, width, colour):
    c.shade(polyline(pts((cx - half, cy - half), (cx + half, cy + half)), width * S), colour)
    c.shade(polyline(pts((cx - half, cy + half), (cx + half, cy - half)), width * S), colour)


def tick(c, points, width, colour):
    c.shade(polyline(pts(*points), width * S), colour)


def close(path):
    c = Canvas(24 * S, 24 * S)
    cross(c, 12, 12, 6, 2, WHITE)
    c.save(path)


def reject(path):
    c = Canvas(66 * S, 66 * S)
    c.shade(circle(33 * S, 33 * S, 33 * S), rgba("#FFFFFF", 40))
    c.shade(ring(33 * S, 33 * S, 32 * S, 2 * S), WHITE)
    cross(c, 33, 33, 10, 3, WHITE)
    c.save(path)


def accept(path):
    c = Canvas(66 * S, 66 * S)
    c.shade(circle(33 * S, 33 * S, 33 * S), BLUE)
    tick(c, [(21, 34), (29, 42), (45, 25)], 3.5, WHITE)
    c.save(path)


def banner(path):
    c = Canvas(40 * S, 40 * S)
    c.shade(rrect(0, 0, 40 * S, 40 * S, 10 * S), rgba("#FFFFFF"))
    c.save(path)


def notify(path):
    c = Canvas(32 * S, 32 * S)
    c.shade(circle(16 * S, 16 * S, 16 * S), BLUE)
    c.shade(rrect(14.5 * S, 7 * S, 17.5 * S, 19 * S, 1.5 * S), WHITE)
    c.shade(circle(16 * S, 24 * S, 2 * S), WHITE)
    c.save(path)


def detail_close(path):
    c = Canvas(16 * S, 16 * S)
    cross(c, 8, 8, 4, 1.6, rgba("#8A8E91"))
    c.save(path)


def mark(path, fill, with_tick, edge):
    c = Canvas(22 * S, 22 * S)
    if fill:
        c.shade(circle(11 * S, 11 * S, 10 * S), fill)
    if edge:
        c.shade(ring(11 * S, 11 * S, 9.5 * S, 1.5 * S), edge)
    if with_tick:
        tick(c, [(6.5, 11.5), (9.5, 14.5), (15.5, 8)], 2, WHITE)
    c.save(path)


def main(root):
    face_frame(f"{root}/jv_aiface_face_bg@2x.png")
    close(f"{root}/jv_aiface_close@2x.png")
    reject(f"{root}/jv_aiface_reject@2x.png")
    accept(f"{root}/jv_aiface_accept@2x.png")
    banner(f"{root}/jv_aiface_backImage@2x.png")
    notify(f"{root}/jv_aiface_notify@2x.png")
    detail_close(f"{root}/jv_aiface_detail@2x.png")
    mark(f"{root}/jv_aiface_selected@2x.png", BLUE, True, None)
    mark(f"{root}/jv_aiface_unselected@2x.png", rgba("#FFFFFF", 200), False, GREY)
    mark(f"{root}/jv_aiface_record_unselected@2x.png", rgba("#000000", 60), False, WHITE)
    mark(f"{root}/jv_aiface_select_delete@2x.png", ORANGE, True, None)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
