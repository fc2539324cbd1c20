#!/usr/bin/env python3
"""Draws the device pages' marks: the network check's done step, its
result cards' marks, the settings header's pen, the partner grid's empty
picture and the chosen room's mark (a template the theme tints). Run again after changing
a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import arc, circle, polyline, rgba, ring, rrect  # noqa: E402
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


def pen(c):
    """The settings header's edit mark, 16 points: a grey pencil leaning
    right, its point at the bottom left and a band below its end."""
    grey = rgba("#A2A3AA")
    c.fill(polyline([(5.6, 10.4), (12.4, 3.6)], 3.4), grey)
    c.fill(lambda x, y: (x - 2.4) >= -0.01 and (13.6 - y) >= -0.01 and (x - 2.4) + (13.6 - y) <= 4.6
           and (x - 2.4) * 0.2 <= (13.6 - y) + 0.9 and (13.6 - y) * 0.2 <= (x - 2.4) + 0.9, grey)
    c.erase(polyline([(9.2, 4.4), (11.6, 6.8)], 0.8))


def control_empty(c):
    """The partner grid without a service, 60 x 44 points: three pale
    tiles, the last one dashed as if left free."""
    pale = rgba("#E8EBF2")
    c.fill(rrect(2, 8, 18, 24, 4), pale)
    c.fill(rrect(22, 8, 38, 24, 4), pale)
    for x0 in (42, 50):
        c.fill(rrect(x0, 8, x0 + 6, 9.6, 0.8), pale)
        c.fill(rrect(x0, 22.4, x0 + 6, 24, 0.8), pale)
    for y0 in (10, 17):
        c.fill(rrect(42, y0, 43.6, y0 + 5, 0.8), pale)
        c.fill(rrect(56.4, y0, 58, y0 + 5, 0.8), pale)
    c.fill(rrect(2, 30, 58, 33, 1.5), pale)
    c.fill(rrect(12, 37, 48, 40, 1.5), pale)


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
    draw(f"{root}/cell_view_pen", 16, 16, pen)
    draw(f"{kit}/jv_device_detail_control_empty", 60, 44, control_empty)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
