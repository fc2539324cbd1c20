#!/usr/bin/env python3
"""Draws the robot map kit's own pictures into its bundle: the robot, the
charger and the start point that stand in until a panel's icon loads, and
the appointment pin whose tip marks its point. Plain shapes at scale 3,
supersampled, drawn with the kit script's canvas."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_kit_pictures import Canvas, circle, rgba, rrect  # noqa: E402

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


def main(root):
    b = f"{root}/JVPanelSweeperUtil.bundle"
    robot(f"{b}/jv_panel_sweeper_marker_icon@3x.png")
    pile(f"{b}/jv_panel_sweeper_pile_icon@3x.png")
    origin(f"{b}/jv_panel_sweeper_origin_icon@3x.png")
    appoint(f"{b}/jv_panel_sweeper_laser_appoint@3x.png")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
