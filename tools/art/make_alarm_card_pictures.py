#!/usr/bin/env python3
"""Draws the security alarm card's pictures into JVSmartAlarmToastRes.bundle:
the red header with its rings, the bell, the close button under the
card and the arrow of the line counting further alarms. Run again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import arc, circle, polyline, rgba, rrect  # noqa: E402
from picture_scales import draw  # noqa: E402

WHITE = rgba("#FFFFFF")


def ring_of(cx, cy, r, w):
    return lambda x, y: (r - w / 2) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= (r + w / 2) ** 2


def header(c):
    """The card's header, 311 x 120: the alarm red with faint rings
    spreading from the bell."""
    c.fill(lambda x, y: True, rgba("#FF584F"))
    for r, a in ((34, 0x2E), (58, 0x22), (84, 0x18), (112, 0x10), (142, 0x0A)):
        c.fill(ring_of(155.5, 30, r, 10), rgba("#FFFFFF", a))


def bell(c):
    """The alarm's bell, 28 points, white."""
    body = [(5, 21), (7, 18.5), (7, 12)] + arc(14, 12, 7, 180, 360, 14)[1:] + [(21, 18.5), (23, 21), (5, 21)]
    c.fill(polyline(body, 2), WHITE)
    c.fill(rrect(7, 12, 21, 20, 0), WHITE)
    c.fill(circle(14, 11.5, 6.6), WHITE)
    c.fill(rrect(11, 22.5, 17, 25, 1.25), WHITE)
    c.fill(circle(14, 4.2, 1.4), WHITE)


def close(c):
    """The close button under the card, 34 points: a white ring with a
    cross, over the dimmed screen."""
    c.fill(ring_of(17, 17, 15.5, 1.8), WHITE)
    c.fill(polyline([(11.5, 11.5), (22.5, 22.5)], 1.8), WHITE)
    c.fill(polyline([(22.5, 11.5), (11.5, 22.5)], 1.8), WHITE)


def count_arrow(c):
    """The arrow after the count of further alarms, 8 x 9 points, in the
    line's grey."""
    c.fill(polyline([(2.5, 1), (6, 4.5), (2.5, 8)], 1.4), rgba("#666666"))


def main(root):
    bundle = f"{root}/JVSmartAlarmToastRes.bundle"
    os.makedirs(bundle, exist_ok=True)
    draw(f"{bundle}/loop_bg_icon", 311, 120, header)
    draw(f"{bundle}/bell_icon", 28, 28, bell)
    draw(f"{bundle}/close", 34, 34, close)
    draw(f"{bundle}/cell_view_arrow", 8, 9, count_arrow)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
