#!/usr/bin/env python3
"""Draws the home and room pages' pictures into the app bundle: the empty
room list of a member's rights, the empty scene and automation pages of a
member's rights (the shared skin's bundle), and the placeholder of a device
in a room. Run again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import circle, polyline, ring, rgba, rrect  # noqa: E402
from picture_scales import draw  # noqa: E402

GREY = rgba("#DADCE0")
PALE = rgba("#EEF0F3")


def room_list_empty(c):
    """No rooms to hand out, 180 points: a house outline over a pale disc,
    an empty doorway."""
    c.fill(circle(90, 96, 70), PALE, box=(20, 26, 160, 166))
    c.fill(polyline([(46, 94), (90, 56), (134, 94)], 7), GREY, box=(40, 50, 140, 100))
    c.fill(rrect(56, 88, 124, 136, 6), GREY, box=(56, 88, 124, 136))
    c.fill(rrect(64, 96, 116, 128, 3), rgba("#FFFFFF"), box=(64, 96, 116, 128))
    c.fill(rrect(81, 106, 99, 136, 3), GREY, box=(81, 106, 99, 136))


def scene_card(mark):
    def drawing(c):
        """An empty card, 180 points, with the kind's mark in it."""
        c.fill(rrect(30, 45, 150, 135, 14), GREY, box=(30, 45, 150, 135))
        c.fill(rrect(39, 54, 141, 126, 9), rgba("#FFFFFF"), box=(39, 54, 141, 126))
        mark(c)
    return drawing


def play_mark(c):
    tri = [(78, 70), (78, 110), (110, 90)]

    def inside(x, y):
        (ax, ay), (bx, by), (cx, cy) = tri
        d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by)
        d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy)
        d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay)
        return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))
    c.fill(inside, GREY, box=(76, 68, 112, 112))


def clock_mark(c):
    c.fill(ring(90, 90, 24, 6), GREY, box=(60, 60, 120, 120))
    c.fill(polyline([(90, 75), (90, 92), (102, 99)], 5), GREY, box=(84, 70, 108, 104))


def room_device_empty(c):
    """A device of the room without its own icon, 48 points: a pale tile
    with a grey plug."""
    c.fill(rrect(0, 0, 48, 48, 6), PALE)
    grey = rgba("#C5C7CB")
    c.fill(rrect(16, 17, 32, 29, 3), grey)
    c.fill(rrect(19, 11, 21.5, 17, 1), grey)
    c.fill(rrect(26.5, 11, 29, 17, 1), grey)
    c.fill(polyline([(24, 29), (24, 37)], 2.5), grey)


def main(root):
    family = f"{root}/JVSmartFamilyDefaultUISkin.bundle/images"
    shared = f"{root}/DURezadIviverirArovudeVir.bundle"
    room = f"{root}/JVSmartRoomDefaultUISkin.bundle/images"
    for d in (family, shared, room):
        os.makedirs(d, exist_ok=True)
    draw(f"{family}/family_room_list_empty", 180, 180, room_list_empty, scales=(2,))
    draw(f"{shared}/jv_scene_empty", 180, 180, scene_card(play_mark), scales=(2,))
    draw(f"{shared}/jv_scene_auto_empty", 180, 180, scene_card(clock_mark), scales=(2,))
    draw(f"{room}/jv_room_device_empty", 48, 48, room_device_empty)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
