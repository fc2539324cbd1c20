#!/usr/bin/env python3
"""Draws the sync cards' pictures into the app bundle: the link sign
between a card's two strips (30 x 20 points) and the down arrow of its
button (8 x 5). Drawn at 2x; run again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_kit_pictures import Canvas, polyline, rgba, ring  # noqa: E402

S = 2  # pixels per point


def link_sign(path):
    # Two chain links side by side, white on the grey panel.
    c = Canvas(30 * S, 20 * S)
    white = rgba("#FFFFFF")
    c.shade(ring(10 * S, 10 * S, 6.5 * S, 2.2 * S), white)
    c.shade(ring(20 * S, 10 * S, 6.5 * S, 2.2 * S), white)
    c.shade(polyline([(10 * S, 10 * S), (20 * S, 10 * S)], 2.2 * S), white)
    c.save(path)


def arrow_down(path):
    c = Canvas(8 * S, 5 * S)
    c.shade(polyline([(1 * S, 1 * S), (4 * S, 4 * S), (7 * S, 1 * S)], 1.4 * S), rgba("#FFFFFF"))
    c.save(path)


def main(root):
    bundle = f"{root}/JVDeviceSyncModule.bundle"
    os.makedirs(bundle, exist_ok=True)
    link_sign(f"{bundle}/jv_device_sync_detail_wifi@2x.png")
    arrow_down(f"{bundle}/jv_device_sync_arrow_down@2x.png")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
