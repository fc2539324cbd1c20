#!/usr/bin/env python3
"""Draws the timer screens' pictures (the list arrow, the weekday tick and
the empty timer list's clock) and the upgrade screen's spinner as PNG files
into the app bundle, with the shapes of make_kit_pictures.py. Run again
after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import Canvas, arc, circle, polyline, rgba, ring  # noqa: E402


def main(root):
    b = f"{root}/DURezadIviverirArovudeVir.bundle"
    c = Canvas(7, 12)
    c.shade(polyline([(1.2, 1.2), (5.8, 6), (1.2, 10.8)], 1.4), rgba("#A2A3AA"))
    c.save(f"{b}/jx_list_arrow_goto.png")
    c = Canvas(13, 10)
    c.shade(polyline([(1.2, 5.2), (4.8, 8.6), (11.8, 1.4)], 1.8), rgba("#FF5A28"))
    c.save(f"{b}/jvsmart_selected.png")
    c = Canvas(56, 56)
    c.shade(circle(28, 28, 26), rgba("#EEF0F3"))
    c.shade(ring(28, 28, 17, 2.5), rgba("#A2A3AA"))
    c.shade(polyline([(28, 18), (28, 28), (35, 32)], 2.5), rgba("#A2A3AA"))
    c.save(f"{root}/jv_timer_list_empty_icon.png")
    os.makedirs(f"{root}/JVOTADefaultUI.bundle", exist_ok=True)
    c = Canvas(20, 20)
    c.shade(polyline(arc(10, 10, 7.5, -90, 200), 2.2), rgba("#017AFF"))
    c.save(f"{root}/JVOTADefaultUI.bundle/jv_upgrade_loading.png")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
