#!/usr/bin/env python3
"""Draws the device panels' small pictures: the data-point list's enum
chevron, text-field send arrows and value steppers, the bottom list's check
mark, the action dialog sliders' thumb and tracks and the quick-operation
slider's tracks, the loading card's spinner and the bar's more item. Run
again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import arc, circle, polyline, rgba, ring, rrect  # noqa: E402
from picture_scales import draw  # noqa: E402

TEXT = rgba("#303030")
WHITE = rgba("#FFFFFF")


def enum_chevron(c):
    """The enum box's mark, 6 x 14: an up and a down caret, grey."""
    grey = rgba("#999999")
    c.fill(polyline([(0.9, 5), (3, 2.4), (5.1, 5)], 1.2), grey)
    c.fill(polyline([(0.9, 9), (3, 11.6), (5.1, 9)], 1.2), grey)


def send_arrows(c):
    """The text field's send mark, 16 points, white on the orange square:
    two arrow heads pointing right."""
    c.fill(polyline([(3, 3.5), (7.5, 8), (3, 12.5)], 1.8), WHITE)
    c.fill(polyline([(8.5, 3.5), (13, 8), (8.5, 12.5)], 1.8), WHITE)


def stepper(plus):
    def drawing(c):
        """A value stepper, 15 points: a dark plus or minus."""
        c.fill(rrect(1.5, 6.75, 13.5, 8.25, 0.75), TEXT)
        if plus:
            c.fill(rrect(6.75, 1.5, 8.25, 13.5, 0.75), TEXT)
    return drawing


def item_selected(c):
    """The bottom list's check mark, 24 points: an orange tick."""
    c.fill(polyline([(5, 12.5), (10, 17.2), (19.5, 7.2)], 2.2), rgba("#FF4800"))


def thumb(c):
    """The dialog sliders' thumb, 24 points: a white disc with a soft rim
    and an amber heart, over either track."""
    c.fill(circle(12, 12.5, 11), rgba("#000000", 0x22))
    c.fill(circle(12, 12, 10.5), WHITE)
    c.fill(circle(12, 12, 4), rgba("#FFAB00"))


def track(colour, width, height):
    def drawing(c):
        """A slider track as wide as the slider's on the 375-point design
        (the slider centres it at its size and cuts the filled part at the
        thumb), with round ends."""
        c.fill(rrect(0, 0, width, height, height / 2), rgba(colour))
    return drawing


def firmware_loading(c):
    """The loading card's spinner, 88 points, turned while no progress is
    known: a pale track with an orange three-quarter arc, round ends, as
    thick as the ring that replaces it."""
    c.fill(ring(44, 44, 41.8, 4.4), rgba("#E2E2E2"))
    c.fill(polyline(arc(44, 44, 41.8, -90, 180, 48), 4.4), rgba("#FF5800"))


def more_dots(c):
    """The panel bar's more item, 22 points: three dark dots in a row."""
    for x in (5.5, 11.5, 17.5):
        c.fill(circle(x, 11, 2), rgba("#22242C"))


def main(root):
    dialog = f"{root}/JXViews.bundle/smartActionDialog"
    quick = f"{root}/indexList.bundle"
    for d in (dialog, quick):
        os.makedirs(d, exist_ok=True)
    draw(f"{root}/jv_panel_select", 6, 14, enum_chevron)
    draw(f"{root}/jv_panel_arrows", 16, 16, send_arrows)
    draw(f"{root}/jv_panel_plus", 15, 15, stepper(True))
    draw(f"{root}/jv_panel_minus", 15, 15, stepper(False))
    draw(f"{root}/jv_item_selected", 24, 24, item_selected)
    draw(f"{root}/jv_panel_more", 22, 22, more_dots)
    draw(f"{root}/jv_firmware_loading", 88, 88, firmware_loading)
    draw(f"{dialog}/jv_smart_action_dialog_dot", 24, 24, thumb)
    # The action dialog's slider: the screen less 150 points of buttons and
    # margins; the quick operation's: its 315-point card less 112.
    draw(f"{dialog}/jv_smart_action_dialog_min", 225, 6, track("#FFAB00", 225, 6))
    draw(f"{dialog}/jv_smart_action_dialog_max", 225, 6, track("#DDDDDD", 225, 6))
    draw(f"{quick}/jv_quickop_track_min", 203, 4, track("#FF4800", 203, 4))
    draw(f"{quick}/jv_quickop_track_max", 203, 4, track("#E4E5E9", 203, 4))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
