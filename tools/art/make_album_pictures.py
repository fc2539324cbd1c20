#!/usr/bin/env python3
"""Draws the camera album's selection marks into JVCameraPanelModule.bundle:
the empty ring a tile shows in selection mode and the filled check it
shows once chosen. Run again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_camera_pictures import draw  # noqa: E402


def album(root):
    p = f"{root}/JVCameraPanelModule.bundle"
    os.makedirs(p, exist_ok=True)
    # 22 pt, inside the tile's 24-pt mark, so the mark centres it unscaled.
    draw(f"{p}/jv_photo_original_def", 22, 22, [("disc", ("#000000", 80), 11, 11, 10), ("ring", "#FFFFFF", 11, 11, 9.6, 1.6)])
    draw(f"{p}/yt_photo_sel_photoPickerVc", 22, 22, [("disc", "#4B5EEF", 11, 11, 10.5), ("ring", "#FFFFFF", 11, 11, 9.6, 1.6),
                                                    ("line", "#FFFFFF", [(6.5, 11.2), (9.6, 14.2), (15.5, 7.8)], 1.8)])


if __name__ == "__main__":
    album(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
