#!/usr/bin/env python3
"""Draws the robot map kit's own pictures into its bundle: the robot, the
charger and the start point that stand in until a panel's icon loads, the
appointment pin whose tip marks its point, and the zone editor's close,
resize and turn handles and the badge of the active zone. Plain shapes at scale 3,
supersampled, drawn with the kit script's canvas."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_kit_pictures import Canvas, arc, circle, polyline, rgba, rrect  # noqa: E402

S = 3  # pixels per point


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    def inside(x, y):
        s = [side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)]
        return all(v >= 0 for v in s) or all(v <= 0 for v in s)
    return inside


def scaled(points):
    return [(x * S, y * S) for x, y in points]


def robot(path):
    # 24 × 24 points: a white-rimmed blue disc with its heading to the right.
    c = Canvas(24 * S, 24 * S)
    c.shade(circle(12 * S, 12 * S, 11 * S), rgba("#FFFFFF"))
    c.shade(circle(12 * S, 12 * S, 9 * S), rgba("#2374CC"))
    c.shade(triangle(*scaled([(19, 12), (10, 7), (10, 17)])), rgba("#FFFFFF"))
    c.save(path)


def pile(path):
    # 20 × 20 points: a green rounded square with a white bolt.
    c = Canvas(20 * S, 20 * S)
    c.shade(rrect(1 * S, 1 * S, 19 * S, 19 * S, 5 * S), rgba("#FFFFFF"))
    c.shade(rrect(2 * S, 2 * S, 18 * S, 18 * S, 4 * S), rgba("#2EAA60"))
    c.shade(triangle(*scaled([(11, 3), (6, 11), (11, 10)])), rgba("#FFFFFF"))
    c.shade(triangle(*scaled([(9, 17), (14, 9), (9, 10)])), rgba("#FFFFFF"))
    c.save(path)


def origin(path):
    # 16 × 16 points: a white disc with an orange middle.
    c = Canvas(16 * S, 16 * S)
    c.shade(circle(8 * S, 8 * S, 7 * S), rgba("#FFFFFF"))
    c.shade(circle(8 * S, 8 * S, 4 * S), rgba("#F5A623"))
    c.save(path)


def appoint(path):
    # 22 × 30 points: an orange pin, its tip at the bottom middle.
    c = Canvas(22 * S, 30 * S)
    c.shade(circle(11 * S, 11 * S, 10 * S), rgba("#F5A623"))
    c.shade(triangle(*scaled([(2.5, 15), (19.5, 15), (11, 30)])), rgba("#F5A623"))
    c.shade(circle(11 * S, 11 * S, 4 * S), rgba("#FFFFFF"))
    c.save(path)


HANDLE = 28  # points: the editing handles' side


def handle(path, colour, strokes, heads=()):
    # A white-rimmed disc in the editing colour with a white mark drawn on it.
    c = Canvas(HANDLE * S, HANDLE * S)
    m = HANDLE / 2
    c.shade(circle(m * S, m * S, 11 * S), rgba("#FFFFFF"))
    c.shade(circle(m * S, m * S, 9.5 * S), rgba(colour))
    for points in strokes:
        c.shade(polyline(scaled(points), 2.2 * S), rgba("#FFFFFF"))
    for head in heads:
        c.shade(triangle(*scaled(head)), rgba("#FFFFFF"))
    c.save(path)


def close(path):
    handle(path, "#E0533D", [[(9.5, 9.5), (18.5, 18.5)], [(18.5, 9.5), (9.5, 18.5)]])


def resize(path):
    # A diagonal double arrow from the upper left to the lower right.
    handle(path, "#2374CC", [[(11, 11), (17, 17)]],
           heads=[[(8.5, 8.5), (14, 9), (9, 14)], [(19.5, 19.5), (14, 19), (19, 14)]])


def rotate(path):
    # Three quarters of a circle, its arrow head at the open end.
    handle(path, "#2374CC", [arc(14, 14, 5.5, -60, 210)], heads=[[(14.5, 5), (19.5, 9.5), (13, 11.5)]])


def selected(path):
    # The active zone's badge: a green disc with a white tick.
    handle(path, "#2EAA60", [[(9, 14.5), (12.5, 18), (19, 10.5)]])


def main(root):
    b = f"{root}/JVPanelSweeperUtil.bundle"
    robot(f"{b}/jv_panel_sweeper_marker_icon@3x.png")
    pile(f"{b}/jv_panel_sweeper_pile_icon@3x.png")
    origin(f"{b}/jv_panel_sweeper_origin_icon@3x.png")
    appoint(f"{b}/jv_panel_sweeper_laser_appoint@3x.png")
    close(f"{b}/jv_panel_sweeper_laser_close@3x.png")
    resize(f"{b}/jv_panel_sweeper_laser_resize@3x.png")
    rotate(f"{b}/jv_panel_sweeper_laser_rotate@3x.png")
    selected(f"{b}/jv_panel_sweeper_laser_selected@3x.png")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
