#!/usr/bin/env python3
"""Draws the live page's bar items into JVCameraPanelModule.bundle: the
siren's white bell (the bar tints it), the red one while it sounds and a
light grey one, still readable on the black page, while the item is off;
and the more item's three dots, which each camera page tints. Run again
after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_camera_pictures import draw  # noqa: E402
from make_kit_pictures import arc  # noqa: E402


def bell(colour):
    def body(x, y):
        # A dome over straight sides, on a wider rim.
        if 10 <= y <= 17.5:
            return 6.5 <= x <= 17.5
        if y < 10:
            return (x - 12) ** 2 + (y - 10) ** 2 <= 5.5 ** 2
        return False
    return [("test", colour, body), ("box", colour, 4.5, 17, 19.5, 19, 1), ("disc", colour, 12, 20.6, 1.7),
            ("line", colour, arc(12, 10, 9, 205, 245, 6), 1.4), ("line", colour, arc(12, 10, 9, 295, 335, 6), 1.4)]


def bar(root):
    p = f"{root}/JVCameraPanelModule.bundle"
    os.makedirs(p, exist_ok=True)
    draw(f"{p}/ipc_preview_siren_white", 24, 24, bell("#FFFFFF"))
    draw(f"{p}/ipc_preview_siren_on", 24, 24, bell("#F24A4A"))
    draw(f"{p}/ipc_preview_siren_disable", 24, 24, bell("#A8AAB0"))
    draw(f"{p}/jvsmart_more", 24, 24, [("disc", "#333333", x, 12, 2.2) for x in (6, 12, 18)])


if __name__ == "__main__":
    bar(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
