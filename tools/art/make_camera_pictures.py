#!/usr/bin/env python3
"""Draws the camera pages' pictures: the camera kit's (JVCameraUIKit.bundle:
calendar and day arrows, PTZ pads, stepper, check mark, the upgrade icon)
and the panel icons (JVCameraPanelModule.bundle: talk, toasts, playback)
as PNG files into the app bundle. Plain shapes, supersampled, reusing the
kit pictures' canvas; run again after changing a shape."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_kit_pictures import Canvas, rgba, circle, ring, rrect, polyline, closed, arc  # noqa: E402


def draw(path, w, h, shapes, scale=2):
    """shapes: (kind, colour, ...) in points; kinds: line(points, width),
    disc(cx, cy, r), ring(cx, cy, r, width), box(x0, y0, x1, y1, radius),
    poly(points) filled convex, test(fn(x, y) in points)."""
    c = Canvas(int(w * scale), int(h * scale))
    s = scale
    for shape in shapes:
        kind = shape[0]
        colour = rgba(*shape[1]) if isinstance(shape[1], tuple) else rgba(shape[1])
        if kind == "line":
            pts = [(x * s, y * s) for x, y in shape[2]]
            c.shade(polyline(pts, shape[3] * s), colour, around(pts, shape[3] * s / 2))
        elif kind == "disc":
            cx, cy, r = (v * s for v in shape[2:5])
            c.shade(circle(cx, cy, r), colour, (cx - r, cy - r, cx + r, cy + r))
        elif kind == "ring":
            cx, cy, r, width = (v * s for v in shape[2:6])
            reach = r + width / 2
            c.shade(ring(cx, cy, r, width), colour, (cx - reach, cy - reach, cx + reach, cy + reach))
        elif kind == "box":
            x0, y0, x1, y1, radius = (v * s for v in shape[2:7])
            c.shade(rrect(x0, y0, x1, y1, radius), colour, (x0, y0, x1, y1))
        elif kind == "poly":
            pts = [(x * s, y * s) for x, y in shape[2]]
            c.shade(convex(pts), colour, around(pts, 0))
        elif kind == "test":
            fn = shape[2]
            c.shade(lambda x, y: fn(x / s, y / s), colour)
    suffix = {1: "", 2: "@2x", 3: "@3x"}[scale]
    c.save(f"{path}{suffix}.png")


def dimmed(shapes, alpha=140):
    """The shapes at alpha / 255 of their opacity."""
    out = []
    for shape in shapes:
        colour = shape[1]
        colour = (colour[0], colour[1] * alpha // 255) if isinstance(colour, tuple) else (colour, alpha)
        out.append((shape[0], colour) + tuple(shape[2:]))
    return out


def around(pts, pad):
    """The box, in pixels, that holds the points grown by pad."""
    xs, ys = [x for x, _ in pts], [y for _, y in pts]
    return (min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad)


def convex(pts):
    def inside(x, y):
        sign = 0
        for i in range(len(pts)):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % len(pts)]
            cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
            if cross != 0:
                if sign == 0:
                    sign = 1 if cross > 0 else -1
                elif (cross > 0) != (sign > 0):
                    return False
        return True
    return inside


def chevron(direction, size, width, colour, inset=0.3):
    """An open arrow head pointing left, right, up or down, centred."""
    a, b = size * inset, size * (1 - inset)
    m = size / 2
    points = {
        "left": [(m + size * 0.12, a), (m - size * 0.12, m), (m + size * 0.12, b)],
        "right": [(m - size * 0.12, a), (m + size * 0.12, m), (m - size * 0.12, b)],
        "up": [(a, m + size * 0.12), (m, m - size * 0.12), (b, m + size * 0.12)],
        "down": [(a, m - size * 0.12), (m, m + size * 0.12), (b, m - size * 0.12)],
    }[direction]
    return ("line", colour, points, width)


def kit(root):
    k = f"{root}/JVCameraUIKit.bundle"
    os.makedirs(k, exist_ok=True)
    draw(f"{k}/pps_left_arrow", 50, 50, [chevron("left", 50, 2, "#8E93A6", 0.38)])
    draw(f"{k}/pps_right_arrow", 50, 50, [chevron("right", 50, 2, "#8E93A6", 0.38)])
    draw(f"{k}/jv_camera_arrow_left", 34, 44, [("line", "#FFFFFF", [(20, 15), (14, 22), (20, 29)], 2)])
    draw(f"{k}/jv_camera_arrow_right", 34, 44, [("line", "#FFFFFF", [(14, 15), (20, 22), (14, 29)], 2)])
    draw(f"{k}/jv_camera_cell_check", 16, 12, [("line", "#4083FF", [(1.5, 6), (6, 10.5), (14.5, 1.5)], 2)])
    # The chime pop-up's choice marks: an empty ring, and the brand's blue disc with a white tick.
    draw(f"{k}/jv_camera_common_unchecked", 22, 22, [("ring", "#C4C6CD", 11, 11, 9.5, 1.5)])
    draw(f"{k}/jv_camera_common_checked", 22, 22, [("disc", "#1585FB", 11, 11, 10.25),
                                                   ("line", "#FFFFFF", [(6.5, 11.2), (9.8, 14.4), (15.6, 8.2)], 1.8)])
    draw(f"{k}/jv_camera_min", 24, 24, [("ring", "#C4C6CD", 12, 12, 10.5, 1.2), ("line", "#303030", [(7, 12), (17, 12)], 1.6)])
    draw(f"{k}/jv_camera_plus", 24, 24, [("ring", "#C4C6CD", 12, 12, 10.5, 1.2), ("line", "#303030", [(7, 12), (17, 12)], 1.6),
                                         ("line", "#303030", [(12, 7), (12, 17)], 1.6)])
    draw(f"{k}/jv_firmware_loading_icon", 88, 88, [("ring", "#7ED321", 44, 44, 36, 5),
                                                   ("line", "#FFFFFF", arc(44, 44, 36, 200, 250, 8), 7),
                                                   ("line", "#7ED321", [(44, 24), (44, 52)], 5), ("line", "#7ED321", [(34, 42), (44, 53), (54, 42)], 5)], scale=1)
    draw(f"{k}/jv_camera_ptz_close", 24, 24, [chevron("down", 24, 2, "#9B9B9B")])
    # The classic pad: a circle with four arrows, masks that light one sector.
    draw(f"{k}/jv_camera_ptz_circle", 228, 230, [("disc", "#F3F4F8", 114, 115, 112), ("disc", "#FFFFFF", 114, 115, 44),
                                                 ("ring", "#E3E5EC", 114, 115, 112, 1.5)], scale=1)
    for d in ("up", "down", "left", "right"):
        draw(f"{k}/jv_camera_ptz_arrow_{d}", 56, 56, [chevron(d, 56, 3, "#8E93A6", 0.36)])
        draw(f"{k}/jv_camera_ptz_arrow_{d}_active", 56, 56, [chevron(d, 56, 3, "#4083FF", 0.36)])
    # A mask is named for the side its sector's open edge faces.
    sector = lambda cx, cy, a0, a1, r0, r1: (lambda x, y: r0 <= math.hypot(x - cx, y - cy) <= r1
                                             and a0 <= (math.degrees(math.atan2(y - cy, x - cx)) % 360) <= a1)
    draw(f"{k}/jv_camera_ptz_mask_down", 148, 104, [("test", ("#4083FF", 40), sector(74, 112, 225, 315, 44, 108))], scale=1)
    draw(f"{k}/jv_camera_ptz_mask_up", 148, 104, [("test", ("#4083FF", 40), sector(74, -8, 45, 135, 44, 108))], scale=1)
    draw(f"{k}/jv_camera_ptz_mask_right", 104, 148, [("test", ("#4083FF", 40), sector(112, 74, 135, 225, 44, 108))], scale=1)
    draw(f"{k}/jv_camera_ptz_mask_left", 104, 148, [("test", ("#4083FF", 40), lambda x, y: sector(-8, 74, 0, 45, 44, 108)(x, y)
                                                     or sector(-8, 74, 315, 360, 44, 108)(x, y))], scale=1)
    draw(f"{k}/jv_camera_ptz_button_circle", 46, 48, [("disc", "#F3F4F8", 23, 24, 22)])
    # The round pad of the live page.
    draw(f"{k}/jv_ptz_control_panel", 178, 178, [("disc", ("#FFFFFF", 30), 89, 89, 88), ("disc", ("#000000", 90), 89, 89, 34)]
         + [("line", "#FFFFFF", pts, 3) for pts in ([(81, 22), (89, 14), (97, 22)], [(81, 156), (89, 164), (97, 156)],
                                                    [(22, 81), (14, 89), (22, 97)], [(156, 81), (164, 89), (156, 97)])], scale=1)
    draw(f"{k}/jv_ptz_control_highlighted", 178, 178, [("test", ("#536FED", 120), sector(89, 89, 225, 315, 36, 88))], scale=1)
    draw(f"{k}/jv_ptz_focus_add", 42, 42, [("disc", ("#FFFFFF", 40), 21, 21, 20), ("line", "#FFFFFF", [(13, 21), (29, 21)], 2.2),
                                           ("line", "#FFFFFF", [(21, 13), (21, 29)], 2.2)])
    draw(f"{k}/jv_camera_preview_zoom_in", 42, 42, [("disc", ("#FFFFFF", 40), 21, 21, 20), ("ring", "#FFFFFF", 19, 19, 7, 2),
                                                    ("line", "#FFFFFF", [(24, 24), (30, 30)], 2.4), ("line", "#FFFFFF", [(15.5, 19), (22.5, 19)], 1.8),
                                                    ("line", "#FFFFFF", [(19, 15.5), (19, 22.5)], 1.8)])
    draw(f"{k}/jv_camera_preview_zoom_out", 42, 42, [("disc", ("#FFFFFF", 40), 21, 21, 20), ("ring", "#FFFFFF", 19, 19, 7, 2),
                                                     ("line", "#FFFFFF", [(24, 24), (30, 30)], 2.4), ("line", "#FFFFFF", [(15.5, 19), (22.5, 19)], 1.8)])


def panel(root):
    p = f"{root}/JVCameraPanelModule.bundle"
    os.makedirs(p, exist_ok=True)
    draw(f"{p}/jv_camera_mic_bg", 64, 64, [("disc", "#536FED", 32, 32, 32)])
    draw(f"{p}/jv_camera_tool_mic", 64, 64, [("box", "#FFFFFF", 26, 16, 38, 36, 6), ("line", "#FFFFFF", arc(32, 30, 11, 0, 180, 16), 2.4),
                                            ("line", "#FFFFFF", [(32, 41), (32, 47)], 2.4), ("line", "#FFFFFF", [(26, 47), (38, 47)], 2.4)])
    draw(f"{p}/jv_camera_tool_stop", 64, 64, [("box", "#FFFFFF", 24, 24, 40, 40, 3)])
    draw(f"{p}/jv_camera_tool_snapshot", 44, 44, [("box", "#FFFFFF", 9, 14, 35, 32, 3), ("disc", "#2F333F", 22, 23, 5.5),
                                                 ("box", "#FFFFFF", 17, 11, 27, 15, 1)])
    draw(f"{p}/jv_camera_tool_record", 44, 44, [("ring", "#FFFFFF", 22, 22, 11, 2), ("disc", "#FF3B30", 22, 22, 6)])
    draw(f"{p}/jv_camera_tool_definition", 44, 44, [("box", "#FFFFFF", 8, 14, 36, 30, 3), ("box", "#2F333F", 10, 16, 34, 28, 2),
                                                   ("line", "#FFFFFF", [(14, 19), (14, 25)], 1.8), ("line", "#FFFFFF", [(14, 22), (19, 22)], 1.8),
                                                   ("line", "#FFFFFF", [(19, 19), (19, 25)], 1.8), ("line", "#FFFFFF", [(24, 19), (24, 25), (27, 25), (29, 22), (27, 19), (24, 19)], 1.6)])
    draw(f"{p}/jv_camera_tool_sound", 44, 44, [("poly", "#FFFFFF", [(12, 18), (17, 18), (24, 12), (24, 32), (17, 26), (12, 26)]),
                                              ("line", "#FFFFFF", arc(24, 22, 7, -45, 45, 10), 1.8), ("line", "#FFFFFF", arc(24, 22, 11, -45, 45, 10), 1.8)])
    draw(f"{p}/jv_camera_warning", 36, 36, [("ring", "#FFB020", 18, 18, 15, 2.4), ("line", "#FFB020", [(18, 10), (18, 20)], 2.6), ("disc", "#FFB020", 18, 25.5, 1.7)])
    draw(f"{p}/jv_camera_error", 36, 36, [("ring", "#FF5D3B", 18, 18, 15, 2.4), ("line", "#FF5D3B", [(12.5, 12.5), (23.5, 23.5)], 2.6),
                                         ("line", "#FF5D3B", [(23.5, 12.5), (12.5, 23.5)], 2.6)])
    draw(f"{p}/jv_camera_success", 36, 36, [("ring", "#7ED321", 18, 18, 15, 2.4), ("line", "#7ED321", [(11, 18.5), (16, 23.5), (25, 13)], 2.6)])
    draw(f"{p}/jv_camera_playback_play", 55, 55, [("poly", "#FFFFFF", [(22, 18), (22, 37), (37, 27.5)])])
    draw(f"{p}/jv_camera_playback_pause", 55, 55, [("box", "#FFFFFF", 20, 18, 25, 37, 1), ("box", "#FFFFFF", 30, 18, 35, 37, 1)])
    speaker = [("poly", "#FFFFFF", [(17, 24), (22, 24), (28, 18), (28, 37), (22, 31), (17, 31)])]
    draw(f"{p}/jv_camera_playback_SoundOn", 55, 55, speaker + [("line", "#FFFFFF", arc(28, 27.5, 6, -45, 45, 10), 1.8),
                                                              ("line", "#FFFFFF", arc(28, 27.5, 10, -45, 45, 10), 1.8)])
    draw(f"{p}/jv_camera_playback_SoundOff", 55, 55, speaker + [("line", "#FFFFFF", [(32, 23), (40, 32)], 1.8),
                                                               ("line", "#FFFFFF", [(40, 23), (32, 32)], 1.8)])


def doorbell(root):
    """The doorbell call screens: answer, decline, the snapshot's loading and failure marks."""
    p = f"{root}/JVCameraPanelModule.bundle"
    os.makedirs(p, exist_ok=True)
    # One handset: lying on its cradle (decline), or lifted and tilted to
    # the ear, its earpiece up and its mouthpiece down (answer).
    def handset(degrees):
        t = math.radians(degrees)
        turn = lambda x, y: (32 + (x - 32) * math.cos(t) - (y - 36) * math.sin(t), 36 + (x - 32) * math.sin(t) + (y - 36) * math.cos(t))
        ends = [turn(17, 35), turn(47, 35)]
        return ([("line", "#FFFFFF", [turn(x, y) for x, y in arc(32, 40, 16, 200, 340, 24)], 6)]
                + [("disc", "#FFFFFF", x, y, 5) for x, y in ends])
    draw(f"{p}/jv_camera_callon", 64, 64, [("disc", "#34C759", 32, 32, 32)] + handset(-135))
    draw(f"{p}/jv_camera_calloff", 64, 64, [("disc", "#FF3B30", 32, 32, 32)] + handset(0))
    draw(f"{p}/jv_camera_call_loading", 16, 16, [("line", ("#FFFFFF", 150), arc(8, 8, 6, 0, 270, 24), 1.6)])
    draw(f"{p}/jv_camera_call_fail", 16, 16, [("ring", ("#FFFFFF", 150), 8, 8, 6.5, 1.4), ("line", ("#FFFFFF", 150), [(5.5, 5.5), (10.5, 10.5)], 1.4),
                                             ("line", ("#FFFFFF", 150), [(10.5, 5.5), (5.5, 10.5)], 1.4)])


def recordings(root):
    """The recordings pages: the alarm clip player, the album pager and its
    video page, the landscape playback controls and the cellular tip's
    close."""
    p = f"{root}/JVCameraPanelModule.bundle"
    os.makedirs(p, exist_ok=True)
    triangle = lambda cx, cy, r: [("poly", "#FFFFFF", [(cx - r * 0.6, cy - r), (cx - r * 0.6, cy + r), (cx + r, cy)])]
    bars = lambda cx, cy, h: [("box", "#FFFFFF", cx - 7, cy - h, cx - 2, cy + h, 1), ("box", "#FFFFFF", cx + 2, cy - h, cx + 7, cy + h, 1)]
    draw(f"{p}/jv_camera_message_video_play", 44, 44, triangle(22, 22, 9))
    draw(f"{p}/jv_camera_message_video_pause", 44, 44, bars(22, 22, 9))
    draw(f"{p}/play", 44, 44, triangle(22, 22, 9))
    draw(f"{p}/pause", 44, 44, bars(22, 22, 9))
    draw(f"{p}/jv_camera_message_video_sign", 52, 52, [("disc", ("#000000", 110), 26, 26, 26), ("ring", "#FFFFFF", 26, 26, 24, 2)] + triangle(27, 26, 10))
    draw(f"{p}/music", 60, 60, [("disc", "#FFFFFF", 21, 44, 7), ("disc", "#FFFFFF", 41, 40, 7), ("box", "#FFFFFF", 25, 14, 28, 44, 1),
                                ("box", "#FFFFFF", 45, 10, 48, 40, 1), ("poly", "#FFFFFF", [(25, 14), (48, 8), (48, 15), (25, 21)])])
    # The alarm row's sound strip: the arrow at its right end.
    draw(f"{p}/right_arrow", 8, 16, [("line", ("#FFFFFF", 180), [(1.5, 2), (6.5, 8), (1.5, 14)], 1.6)])
    draw(f"{p}/MMVideoPreviewPlay", 72, 72, [("disc", ("#000000", 90), 36, 36, 36), ("ring", "#FFFFFF", 36, 36, 33, 3)] + triangle(38, 36, 14))
    draw(f"{p}/MMVideoPreviewPlayHL", 72, 72, [("disc", ("#000000", 150), 36, 36, 36), ("ring", ("#FFFFFF", 180), 36, 36, 33, 3)] + triangle(38, 36, 14))
    # The panel's own back arrow, white for its dark full-screen pages.
    draw(f"{p}/jv_navi_back", 44, 44, [("line", "#FFFFFF", [(26, 12), (16, 22), (26, 32)], 2.4)])
    draw(f"{p}/jv_camera_back", 60, 60, [("line", "#FFFFFF", [(34, 18), (22, 30), (34, 42)], 2.8)])
    draw(f"{p}/jv_photo_tool_share", 32, 32, [("line", "#FFFFFF", [(10, 14), (8, 14), (8, 28), (24, 28), (24, 14), (22, 14)], 1.8),
                                             ("line", "#FFFFFF", [(16, 4), (16, 20)], 1.8), ("line", "#FFFFFF", [(11, 9), (16, 4), (21, 9)], 1.8)])
    draw(f"{p}/jv_photo_tool_delete", 32, 32, [("line", "#FFFFFF", [(6, 9), (26, 9)], 1.8), ("line", "#FFFFFF", [(12, 9), (12, 5), (20, 5), (20, 9)], 1.8),
                                              ("line", "#FFFFFF", [(8, 9), (10, 28), (22, 28), (24, 9)], 1.8),
                                              ("line", "#FFFFFF", [(14, 14), (14, 23)], 1.6), ("line", "#FFFFFF", [(18, 14), (18, 23)], 1.6)])
    speaker = [("poly", "#FFFFFF", [(15, 22), (20, 22), (26, 16), (26, 34), (20, 28), (15, 28)])]
    tools = {
        "tool_soundon": (50, speaker + [("line", "#FFFFFF", arc(26, 25, 6, -45, 45, 10), 1.8),
                                        ("line", "#FFFFFF", arc(26, 25, 10, -45, 45, 10), 1.8)]),
        "tool_soundoff": (50, speaker + [("line", "#FFFFFF", [(30, 21), (37, 29)], 1.8), ("line", "#FFFFFF", [(37, 21), (30, 29)], 1.8)]),
        "tool_recordoff": (50, [("ring", "#FFFFFF", 25, 25, 12, 2), ("disc", "#FFFFFF", 25, 25, 6)]),
        "tool_recordon": (50, [("ring", "#FFFFFF", 25, 25, 12, 2), ("disc", "#FF3B30", 25, 25, 7)]),
        "tool_snapshoot": (50, [("box", "#FFFFFF", 12, 17, 38, 35, 3), ("disc", "#313133", 25, 26, 5.5), ("box", "#FFFFFF", 20, 14, 30, 18, 1)]),
        "tool_pause": (68, [("box", "#FFFFFF", 25, 22, 31, 46, 1.5), ("box", "#FFFFFF", 37, 22, 43, 46, 1.5)]),
        "tool_play": (68, [("poly", "#FFFFFF", [(27, 21), (27, 47), (47, 34)])]),
    }
    for name, (size, shapes) in tools.items():
        draw(f"{p}/jv_camera_{name}_normal", size, size, shapes)
        # Held down: the same picture, dimmed.
        draw(f"{p}/jv_camera_{name}_highlighted", size, size, dimmed(shapes))
    draw(f"{p}/jv_camera_playback_fullscreen", 46, 46, [("line", "#FFFFFF", [(13, 19), (13, 13), (19, 13)], 2), ("line", "#FFFFFF", [(27, 13), (33, 13), (33, 19)], 2),
                                                             ("line", "#FFFFFF", [(33, 27), (33, 33), (27, 33)], 2), ("line", "#FFFFFF", [(19, 33), (13, 33), (13, 27)], 2)])
    draw(f"{p}/jv_camera_networkTip_close", 44, 44, [("line", ("#FFFFFF", 200), [(16, 16), (28, 28)], 1.8), ("line", ("#FFFFFF", 200), [(28, 16), (16, 28)], 1.8)])


def talk(root):
    """The live page's talk button over its dark disc: the plain mic before
    the talk mode is known, one-way (hold to speak) and two-way, idle and
    talking."""
    p = f"{root}/JVCameraPanelModule.bundle"
    os.makedirs(p, exist_ok=True)
    W = "#FFFFFF"

    def mic(colour, x=18):
        return [("box", colour, x - 4, 8, x + 4, 21, 4), ("line", colour, arc(x, 16, 7.5, 0, 180, 16), 2),
                ("line", colour, [(x, 23.5), (x, 27)], 2), ("line", colour, [(x - 4, 27.5), (x + 4, 27.5)], 2)]

    def waves(colour, x, side):
        start, end = (-50, 50) if side > 0 else (130, 230)
        return [("line", colour, arc(x, 15, 11, start, end, 12), 1.8), ("line", colour, arc(x, 15, 14.5, start, end, 12), 1.8)]

    draw(f"{p}/jv_camera_mic", 36, 36, mic(W))
    # One way: the voice goes out only, while the finger holds.
    draw(f"{p}/jv_camera_oneWay_mic", 36, 36, mic(W, 15) + waves(W, 15, 1))
    draw(f"{p}/jv_camera_twoWay_mic_normal", 36, 36, mic(W) + waves(W, 18, 1) + waves(W, 18, -1))
    draw(f"{p}/jv_camera_twoWay_mic_selected", 36, 36, [("disc", "#536FED", 18, 18, 18)] + mic(W) + waves(W, 18, 1) + waves(W, 18, -1))


def coach_mark(root):
    """The multi-camera coach mark's own bundle, which it reads by the
    screen's scale: the camera icon it points at and its pointer line."""
    p = f"{root}/JVSmartBusinessMask.bundle"
    os.makedirs(p, exist_ok=True)
    for scale in (1, 2, 3):
        draw(f"{p}/jv_home_ipc_icon", 38, 38, [("box", "#FFFFFF", 5, 11, 27, 27, 3), ("poly", "#FFFFFF", [(28, 16), (34, 12), (34, 26), (28, 22)])], scale)
        draw(f"{p}/jv_home_ipc_line", 36, 55, [("line", "#FFFFFF", [(30, 2), (22, 20), (10, 36), (6, 53)], 1.6)], scale)


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle")
    kit(root)
    panel(root)
    doorbell(root)
    recordings(root)
    talk(root)
    coach_mark(root)
