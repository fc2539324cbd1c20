#!/usr/bin/env python3
"""Draws the device pages' marks: the network check's done step, its
result cards' marks and the chosen room's mark (a template the theme tints). Run again after changing
a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import arc, circle, polyline, rgba, ring  # noqa: E402
from picture_scales import draw  # noqa: E402

TICK = [(6.5, 11.2), (9.7, 14.2), (15.5, 8)]


def step_done(c):
    """A network check step that passed, 22 points: a green disc with a
    white tick."""
    c.fill(circle(11, 11, 10), rgba("#00CC99"))
    c.fill(polyline(TICK, 1.8), rgba("#FFFFFF"))


def chosen(c):
    """The chosen row's mark, 22 points, a template: a disc with the tick
    cut out."""
    c.fill(circle(11, 11, 10), rgba("#000000"))
    c.erase(polyline(TICK, 1.8))


def header_wifi(c):
    """The check's Wi-Fi picture on the green header, 100 points: white
    waves over a dot on a pale disc."""
    c.fill(circle(50, 50, 40), rgba("#FFFFFF", 56))
    white = rgba("#FFFFFF")
    for r in (12, 22, 32):
        c.fill(polyline(arc(50, 66, r, 225, 315), 5), white)
    c.fill(circle(50, 66, 5), white)


def header_rotate(c):
    """The ring that turns round the Wi-Fi picture while the check runs,
    140 points: a faint whole ring and a bright quarter of it."""
    c.fill(ring(70, 70, 66, 3), rgba("#FFFFFF", 70))
    c.fill(polyline(arc(70, 70, 66, 250, 340), 4), rgba("#FFFFFF"))


def result(good):
    """The verdict, 80 points: a white disc with a green tick, or with an
    orange exclamation mark."""
    def drawing(c):
        c.fill(circle(40, 40, 36), rgba("#FFFFFF"))
        if good:
            c.fill(polyline([(23, 41), (35, 53), (57, 30)], 7), rgba("#00B383"))
        else:
            orange = rgba("#FF972E")
            c.fill(polyline([(40, 20), (40, 46)], 8), orange)
            c.fill(circle(40, 59, 5), orange)
    return drawing


def card_arrow(c):
    """A result card's mark for a normal result, 18 points: a green
    chevron pointing at the title beside it."""
    c.fill(polyline([(6, 3.5), (12, 9), (6, 14.5)], 2.2), rgba("#00CC99"))


def card_error(c):
    """A result card's mark for a failure, 18 points: an orange disc with
    a white exclamation mark."""
    c.fill(circle(9, 9, 8), rgba("#FF972E"))
    white = rgba("#FFFFFF")
    c.fill(polyline([(9, 4.5), (9, 10)], 2), white)
    c.fill(circle(9, 13.2, 1.2), white)


def main(root):
    kit = f"{root}/DURezadIviverirArovudeVir.bundle"
    os.makedirs(kit, exist_ok=True)
    draw(f"{root}/network_good", 22, 22, step_done)
    draw(f"{kit}/jv_device_selection_2", 22, 22, chosen)
    draw(f"{root}/jv_device_detail_wifi", 100, 100, header_wifi)
    draw(f"{root}/jv_device_detail_rotate", 140, 140, header_rotate)
    draw(f"{root}/jv_network_result_good", 80, 80, result(True))
    draw(f"{root}/jv_network_result_bad", 80, 80, result(False))
    draw(f"{root}/jv_net_detecting_arraw", 18, 18, card_arrow)
    draw(f"{root}/jv_net_detecting_error", 18, 18, card_error)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
