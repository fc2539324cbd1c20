#!/usr/bin/env python3
"""Draws the camera settings' pictures (JVCameraSettingModule.bundle): the
row arrow and check mark, the head row's edit tag, the Wi-Fi switch's
signal levels (dark ink for the light theme, "_white" for the dark one),
the password eye, the current network's check, the partner strip's empty
tile and service icons, the preset list's picture, the volume cell's quiet and loud speakers and the
warning toast's mark, the crop view's OK and cancel buttons (app pictures
"icon_gou" and "icon_cha"), and the classic settings' indoor chime: its
unit for the empty page and its quiet and loud speakers. Plain shapes on the camera pictures' canvas; run
again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_camera_pictures import draw, chevron  # noqa: E402
from make_kit_pictures import arc  # noqa: E402


def signal(path, bars, ink, faint):
    """Three rising bars; the first `bars` of them in ink."""
    shapes = []
    for i in range(3):
        x0 = 4 + i * 6
        top = 16 - i * 5
        shapes.append(("box", ink if i < bars else faint, x0, top, x0 + 4, 20, 1))
    draw(path, 24, 24, shapes)


def eye(path, open_eye, ink):
    shapes = [("line", ink, arc(12, 19, 10, 220, 320, 16), 1.6)]
    if open_eye:
        shapes += [("line", ink, arc(12, 6, 10, 40, 140, 16), 1.6), ("disc", ink, 12, 12.5, 2.6)]
    else:
        shapes = [("line", ink, arc(12, 6, 10, 40, 140, 16), 1.6), ("line", ink, [(7, 15), (5.5, 17.5)], 1.4),
                  ("line", ink, [(12, 16), (12, 19)], 1.4), ("line", ink, [(17, 15), (18.5, 17.5)], 1.4)]
    draw(path, 24, 24, shapes)


def speaker(path, loud, ink):
    shapes = [("poly", ink, [(3, 9), (7, 9), (12, 4), (12, 20), (7, 15), (3, 15)])]
    shapes.append(("line", ink, arc(12, 12, 4, -45, 45, 10), 1.6))
    if loud:
        shapes.append(("line", ink, arc(12, 12, 8, -45, 45, 10), 1.6))
    draw(path, 24, 24, shapes)


def preset(path):
    """The preset list's picture: a camera under its pan arc, four slots on
    the arc, the second one chosen and the camera looking at it."""
    import math
    cx, cy, r = 150, 168, 118
    slots = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in (218, 253, 287, 322)]
    shapes = [("box", "#2A3140", 0, 0, 300, 188, 12), ("line", "#5A6478", arc(cx, cy, r, 205, 335, 48), 2)]
    shapes.append(("line", "#2C76E7", [(cx, 154), slots[1]], 2))
    for i, (x, y) in enumerate(slots):
        shapes.append(("disc", "#2A3140", x, y, 10))
        shapes.append(("ring", "#2C76E7", x, y, 9, 3))
        if i == 1:
            shapes.append(("disc", "#2C76E7", x, y, 5))
    shapes += [("box", "#D0D4DC", 126, 148, 174, 180, 7), ("disc", "#2A3140", cx, 164, 10), ("disc", "#2C76E7", cx, 164, 7),
               ("disc", "#FFFFFF", cx - 2.5, 161.5, 2)]
    draw(path, 300, 188, shapes)


def partners(b):
    """The partner strip's service icons; "_white" names the light theme's
    (drawn on white), "_black" the dark theme's (on the dark rows)."""
    for word, ink, tile in (("white", "#333333", "#F2F2F2"), ("black", "#FFFFFF", "#3A3D48")):
        draw(f"{b}/ipc_echo_icon_{word}", 60, 60, [("box", tile, 6, 6, 54, 54, 12), ("ring", "#31C4F3", 30, 30, 13, 3),
                                                   ("disc", ink, 30, 30, 6)])
        draw(f"{b}/ipc_google_home_icon_{word}", 60, 60, [("box", tile, 6, 6, 54, 54, 12), ("disc", "#4285F4", 18, 30, 4),
                                                          ("disc", "#EA4335", 26, 30, 4), ("disc", "#FBBC05", 34, 30, 4),
                                                          ("disc", "#34A853", 42, 30, 4)])
        draw(f"{b}/ipc_ifttt_icon_{word}", 60, 60, [("box", tile, 6, 6, 54, 54, 12), ("box", ink, 16, 22, 20, 38, 1),
                                                    ("box", ink, 24, 22, 30, 38, 1), ("box", ink, 34, 22, 40, 38, 1),
                                                    ("box", ink, 44, 22, 46, 38, 1)])


def settings(root):
    b = f"{root}/JVCameraSettingModule.bundle"
    os.makedirs(b, exist_ok=True)
    draw(f"{b}/ipc_cell_arrow", 8, 14, [("line", "#9D9EA1", [(1.5, 1.5), (6.5, 7), (1.5, 12.5)], 1.6)])
    draw(f"{b}/ipc_cell_selected", 16, 12, [("line", "#2C76E7", [(1.5, 6), (6, 10.5), (14.5, 1.5)], 2)])
    draw(f"{b}/ipc_cell_edit_tag", 16, 16, [("line", "#9D9EA1", [(3, 13), (3.5, 10), (11, 2.5), (13.5, 5), (6, 12.5), (3, 13)], 1.4)])
    for name, bars in (("low", 1), ("middle", 2), ("high", 3)):
        signal(f"{b}/ipc_wifi_singal_{name}", bars, "#333333", "#D0D0D0")
        signal(f"{b}/ipc_wifi_singal_{name}_white", bars, "#FFFFFF", "#5A5C66")
    eye(f"{b}/ipc_wifi_pwd_hidden", False, "#9D9EA1")
    eye(f"{b}/ipc_wifi_pwd_show", True, "#9D9EA1")
    draw(f"{b}/ipc_wifi_green_select", 15, 15, [("disc", "#22B573", 7.5, 7.5, 7.5),
                                                ("line", "#FFFFFF", [(4, 7.5), (6.5, 10), (11, 5)], 1.6)])
    draw(f"{b}/ipc_thirdparty_empty", 40, 40, [("ring", "#9D9EA1", 20, 20, 16, 1.6), ("line", "#9D9EA1", [(14, 20), (26, 20)], 1.6),
                                               ("line", "#9D9EA1", [(20, 14), (20, 26)], 1.6)])
    preset(f"{b}/ipc_preset")
    speaker(f"{b}/ipc_ring_low", False, "#9D9EA1")
    speaker(f"{b}/ipc_ring_high", True, "#9D9EA1")
    partners(b)
    draw(f"{b}/ipc_toast_warning", 36, 36, [("ring", "#FFFFFF", 18, 18, 15, 2.4), ("line", "#FFFFFF", [(18, 10), (18, 20)], 2.6),
                                            ("disc", "#FFFFFF", 18, 25.5, 1.7)])


def crop_buttons(root):
    """The crop view's OK (a tick) and cancel (a cross) buttons, app pictures by plain name."""
    draw(f"{root}/icon_gou", 40, 40, [("disc", ("#000000", 110), 20, 20, 19), ("line", "#FFFFFF", [(11, 20.5), (17.5, 27), (29, 14)], 3)])
    draw(f"{root}/icon_cha", 40, 40, [("disc", ("#000000", 110), 20, 20, 19), ("line", "#FFFFFF", [(13, 13), (27, 27)], 3),
                                      ("line", "#FFFFFF", [(27, 13), (13, 27)], 3)])


def classic_ring(root):
    """The classic settings' indoor chime page: the chime unit shown while none is bound
    ("jv_camera_ring_icon") and the volume row's speakers, in the camera settings bundle."""
    root = f"{root}/JVCameraSettingModule.bundle"
    draw(f"{root}/jv_camera_ring_icon", 48, 59, [("box", "#C9CBD1", 6, 4, 42, 52, 10), ("box", "#FFFFFF", 10, 8, 38, 48, 7),
                                                 ("ring", "#A2A3AA", 24, 24, 9, 2.2), ("disc", "#A2A3AA", 24, 24, 3),
                                                 ("box", "#A2A3AA", 18, 38, 30, 41, 1.5), ("box", "#C9CBD1", 20, 52, 28, 57, 2)])
    speaker(f"{root}/jv_camera_ring_low", False, "#9D9EA1")
    speaker(f"{root}/jv_camera_ring_high", True, "#9D9EA1")


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle")
    settings(root)
    crop_buttons(root)
    classic_ring(root)
