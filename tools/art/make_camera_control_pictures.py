#!/usr/bin/env python3
"""Draws the camera pages' remaining icons into the app bundle: the live
page's more menu, tabs and landscape controls (SD/HD, zoom, the direction
pad and the gesture guide), the memory-point editor, the cruise sheets'
check mark and tiles, the base station's siren, add, channel buttons, link
and offline marks, the grid's full-screen button, the cloud, cloud-disk and
SD-card pages' empty and expired pictures, the alarm list's head buttons,
type icons and edit marks, the message player's slider thumb, the album's
delete, the half fisheye's white-theme bar, siren and menu, the gesture
password's tips picture and the voice screen's hint arrow. Plain shapes
through make_camera_pictures' drawer; run again after changing a shape."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_camera_pictures import draw, arc  # noqa: E402
from make_live_bar_pictures import bell as siren_bell  # noqa: E402

W = "#FFFFFF"
BLUE = "#4083FF"
BRAND = "#536FED"


def mic(colour, cx, cy, k=1.0, width=2.0):
    """A microphone of 18 points high at k = 1, its capsule's centre at (cx, cy)."""
    return [("box", colour, cx - 4 * k, cy - 7 * k, cx + 4 * k, cy + 6 * k, 4 * k),
            ("line", colour, arc(cx, cy + 1 * k, 7.5 * k, 0, 180, 16), width),
            ("line", colour, [(cx, cy + 8.5 * k), (cx, cy + 12 * k)], width),
            ("line", colour, [(cx - 4 * k, cy + 12.5 * k), (cx + 4 * k, cy + 12.5 * k)], width)]


def pencil(colour, x0, y0, x1, y1, width):
    """A pencil from its end (x0, y0) to its tip (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    bx, by = x1 - ux * width * 1.6, y1 - uy * width * 1.6
    px, py = -uy * width / 2, ux * width / 2
    return [("line", colour, [(x0, y0), (bx, by)], width),
            ("poly", colour, [(bx + px, by + py), (x1, y1), (bx - px, by - py)])]


def letters(text, colour, x, y, w, h, gap, width):
    """Block capitals S, D and H as strokes, each w × h, left to right."""
    shapes = []
    for ch in text:
        if ch == "S":
            pts = [(x + w, y + h * 0.14), (x + w * 0.78, y), (x + w * 0.22, y), (x, y + h * 0.2), (x, y + h * 0.34),
                   (x + w * 0.2, y + h * 0.48), (x + w * 0.8, y + h * 0.52), (x + w, y + h * 0.66), (x + w, y + h * 0.8),
                   (x + w * 0.78, y + h), (x + w * 0.22, y + h), (x, y + h * 0.86)]
            shapes.append(("line", colour, pts, width))
        elif ch == "D":
            shapes.append(("line", colour, [(x, y), (x, y + h), (x + w * 0.5, y + h), (x + w, y + h * 0.68),
                                            (x + w, y + h * 0.32), (x + w * 0.5, y), (x, y)], width))
        elif ch == "H":
            shapes += [("line", colour, [(x, y), (x, y + h)], width), ("line", colour, [(x + w, y), (x + w, y + h)], width),
                       ("line", colour, [(x, y + h / 2), (x + w, y + h / 2)], width)]
        x += w + gap
    return shapes


def gear(cx, cy, r_in, r_out, teeth):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        a = math.atan2(y - cy, x - cx) * teeth / (2 * math.pi)
        tooth = (a - math.floor(a)) < 0.5
        return r_in * 0.45 <= d <= (r_out if tooth else r_in)
    return inside


def sector(cx, cy, a0, a1, r0, r1):
    return lambda x, y: (r0 <= math.hypot(x - cx, y - cy) <= r1
                         and a0 <= (math.degrees(math.atan2(y - cy, x - cx)) % 360) <= a1)


def clock_back(c):
    return [("line", c, arc(12, 12, 8.5, -150, 180, 30), 1.8), ("poly", c, [(1.6, 8.2), (6.4, 6.4), (3.6, 12.2)]),
            ("line", c, [(12, 7.5), (12, 12), (15.5, 14)], 1.8)]


def bell(c):
    return [("line", c, arc(12, 11, 6, 180, 360, 16) + [(18, 16), (19.5, 17.5)], 1.8),
            ("line", c, [(6, 11), (6, 16), (4.5, 17.5), (19.5, 17.5)], 1.8),
            ("line", c, arc(12, 19.5, 2.4, 0, 180, 10), 1.8), ("disc", c, 12, 4, 1.2)]


def cog(c):
    return [("test", c, gear(12, 12, 7.2, 9.4, 8))]


def moon(c):
    return [("test", c, lambda x, y: math.hypot(x - 12, y - 12) <= 8.5 and math.hypot(x - 16.5, y - 8) > 7)]


def gallery(c):
    return [("line", c, [(4, 5), (20, 5), (20, 19), (4, 19), (4, 5)], 1.8), ("disc", c, 9, 9.5, 1.8),
            ("poly", c, [(5, 18), (10.5, 11.5), (14, 15.5)]), ("poly", c, [(11, 18), (15.5, 12.5), (19, 18)])]


def cloud(c):
    return [("line", c, arc(9, 13, 4.5, 90, 270, 12) + arc(13, 10, 5.5, 200, 330, 12) + arc(17, 14, 4, 270, 450, 12) + [(9, 17.5)], 1.8)]


def camera_body(c, hole):
    return [("box", c, 3.5, 7, 20.5, 19, 2.5), ("box", c, 8.5, 4.5, 15.5, 8, 1), ("disc", hole, 12, 13, 3.6), ("ring", c, 12, 13, 3.6, 1.6)]


def corners(c):
    return [("line", c, [(4, 9), (4, 4), (9, 4)], 1.8), ("line", c, [(15, 4), (20, 4), (20, 9)], 1.8),
            ("line", c, [(20, 15), (20, 20), (15, 20)], 1.8), ("line", c, [(9, 20), (4, 20), (4, 15)], 1.8)]


def waves(c, cx, cy, k):
    return [("line", c, arc(cx, cy, 9.5 * k, a0, a1, 10), 1.5) for a0, a1 in ((-45, 45), (135, 225))]


def more_menu(p):
    """The live page's more menu rows (white on its dark list) and the base station's bar."""
    draw(f"{p}/jv_camera_playback", 24, 24, clock_back(W))
    draw(f"{p}/jv_camera_message", 24, 24, bell(W))
    draw(f"{p}/jv_camera_setting", 24, 24, cog(W))
    draw(f"{p}/jv_camera_sleep", 24, 24, moon(W))
    draw(f"{p}/multi_view", 24, 24, [("box", W, x, y, x + 7.5, y + 7.5, 1.5) for x in (4, 12.5) for y in (4, 12.5)])
    draw(f"{p}/ipc_camera_panel_menu_gallery", 24, 24, gallery(W))


def white_theme(p):
    """The half fisheye's white page: its bottom bar (dark at rest, the
    brand's blue while held or on) and its pop-up menu's rows."""
    ink = "#333333"
    for name, shapes in (("jv_ipc_preview_privacy", moon), ("jv_ipc_preview_message", bell), ("jv_ipc_preview_cloud", cloud),
                         ("ipc_camera_panel_menu_gallery", gallery), ("jv_ipc_preview_setting", cog)):
        draw(f"{p}/{name}_forwhitetheme", 24, 24, shapes(ink))
    for name, shapes in (("playback", clock_back), ("screenshot", lambda c: camera_body(c, W)), ("fullscreen", corners)):
        draw(f"{p}/jv_ipc_preview_{name}_normal_forwhitetheme", 24, 24, shapes(ink))
        draw(f"{p}/jv_ipc_preview_{name}_highlighted_forwhitetheme", 24, 24, shapes(BRAND))
    draw(f"{p}/jv_ipc_preview_record_normal_forwhitetheme", 24, 24, [("ring", ink, 12, 12, 8.5, 1.8), ("disc", ink, 12, 12, 4)])
    draw(f"{p}/jv_ipc_preview_record_selected_forwhitetheme", 24, 24, [("ring", "#FF3B30", 12, 12, 8.5, 1.8), ("disc", "#FF3B30", 12, 12, 4.5)])
    draw(f"{p}/jv_ipc_preview_onewaysmic_normal_forwhitetheme", 24, 24, mic(ink, 12, 9, 0.85, 1.6))
    draw(f"{p}/jv_ipc_preview_onewaysmic_highlighted_forwhitetheme", 24, 24, mic(BRAND, 12, 9, 0.85, 1.6))
    draw(f"{p}/jv_ipc_preview_twowaysmic_normal_forwhitetheme", 24, 24, mic(ink, 12, 9, 0.75, 1.5) + waves(ink, 12, 10, 1))
    draw(f"{p}/jv_ipc_preview_twowaysmic_selected_forwhitetheme", 24, 24, mic(BRAND, 12, 9, 0.75, 1.5) + waves(BRAND, 12, 10, 1))
    white_theme_bar(p, ink)


def speaker(c):
    return [("poly", c, [(3, 9), (7, 9), (12, 4.5), (12, 19.5), (7, 15), (3, 15)])]


def dome(c, mount, lens):
    """A dome camera hung from the ceiling (mount "ceiling") or fixed to a
    wall on its left ("wall"), its lens a dot of the other colour."""
    if mount == "ceiling":
        return [("line", c, [(3, 5), (21, 5)], 1.8), ("box", c, 10, 5, 14, 8, 0),
                ("test", c, lambda x, y: y >= 8 and (x - 12) ** 2 + (y - 8) ** 2 <= 6.5 ** 2), ("disc", lens, 12, 11, 1.8)]
    return [("line", c, [(5, 3), (5, 21)], 1.8), ("box", c, 5, 10, 8, 14, 0),
            ("test", c, lambda x, y: x >= 8 and (x - 8) ** 2 + (y - 12) ** 2 <= 6.5 ** 2), ("disc", lens, 11, 12, 1.8)]


def white_theme_bar(p, ink):
    """The half fisheye's white page: the bar's siren (dark at rest, red
    while it sounds, pale while the camera is offline), the sound and mount
    buttons over the picture's shade (white, as the definition button) and
    the pop-up menu's close cross."""
    draw(f"{p}/jv_ipc_preview_siren_off", 24, 24, siren_bell(ink))
    draw(f"{p}/jv_ipc_preview_siren_on", 24, 24, siren_bell("#F24A4A"))
    draw(f"{p}/jv_ipc_preview_siren_disable", 24, 24, siren_bell("#C4C6CC"))
    draw(f"{p}/jv_ipc_preview_sound_unmuted_forwhitetheme", 24, 24,
         speaker(W) + [("line", W, arc(12, 12, r, -45, 45, 10), 1.6) for r in (4, 7.5)])
    draw(f"{p}/jv_ipc_preview_sound_muted_forwhitetheme", 24, 24,
         speaker(W) + [("line", W, [(15, 9), (21, 15)], 1.6), ("line", W, [(21, 9), (15, 15)], 1.6)])
    for mount in ("ceiling", "wall"):
        draw(f"{p}/jv_ipc_preview_{mount}_forwhitetheme", 24, 24, dome(W, mount, "#333333"))
    draw(f"{p}/jv_ipc_preview_close_forwhitetheme", 24, 24, [("line", ink, [(6, 6), (18, 18)], 1.8), ("line", ink, [(18, 6), (6, 18)], 1.8)])


def station(p):
    """The base station: the siren's three frames (the item sounds by cycling
    them), the add-channel button's plus and a channel's offline mark."""
    def siren(waves):
        shapes = [("box", W, 7, 10, 17, 19, 4), ("box", W, 7, 14, 17, 19, 0), ("box", W, 5, 19.5, 19, 21.5, 1)]
        for i in range(waves):
            r = 7 + i * 2.6
            shapes += [("line", W, arc(12, 14, r, 200, 235, 6), 1.4), ("line", W, arc(12, 14, r, 305, 340, 6), 1.4)]
        return shapes
    for n in (1, 2, 3):
        draw(f"{p}/Station_Siren{n}", 24, 24, siren(n))
    draw(f"{p}/SubDev_Add", 16, 16, [("line", W, [(8, 2), (8, 14)], 1.8), ("line", W, [(2, 8), (14, 8)], 1.8)])
    faint = (W, 200)
    draw(f"{p}/ipc_preview_subdev_offline", 32, 32, [("box", faint, 5, 10, 22, 23, 2.5), ("poly", faint, [(22, 14), (28, 10.5), (28, 22.5), (22, 19)]),
                                                     ("line", "#1B1B1B", [(5, 5), (28, 28)], 4), ("line", faint, [(5, 5), (28, 28)], 1.8)])


def live(p):
    """The landscape controls, the direction pad, the gesture guide and the memory points."""
    frame = [("line", W, [(13, 14), (33, 14), (35, 16), (35, 30), (33, 32), (13, 32), (11, 30), (11, 16), (13, 14)], 1.6)]
    draw(f"{p}/jv_camera_control_sd_normal", 46, 46, frame + letters("SD", W, 15.5, 19, 6, 8, 3, 1.6))
    draw(f"{p}/jv_camera_control_hd_normal", 46, 46, frame + letters("HD", W, 15.5, 19, 6, 8, 3, 1.6))
    lens = [("disc", ("#313133", 180), 20, 20, 20), ("ring", W, 18, 18, 7.5, 2), ("line", W, [(23.5, 23.5), (30, 30)], 2.4),
            ("line", W, [(14.5, 18), (21.5, 18)], 1.8)]
    draw(f"{p}/jv_ptz_zoom_in", 40, 40, lens + [("line", W, [(18, 14.5), (18, 21.5)], 1.8)])
    draw(f"{p}/jv_ptz_zoom_out", 40, 40, lens)
    heads = ([(52, 19), (60, 11), (68, 19)], [(52, 101), (60, 109), (68, 101)], [(19, 52), (11, 60), (19, 68)], [(101, 52), (109, 60), (101, 68)])
    moved = [("line", W, pts, 2.6) for pts in heads]
    draw(f"{p}/jv_direction_control_panel", 120, 120, [("disc", ("#000000", 110), 60, 60, 60), ("ring", (W, 70), 60, 60, 59, 1.2),
                                                        ("disc", (W, 50), 60, 60, 19)] + moved)
    # Drawn for "up"; the pad turns it to the pressed side.
    draw(f"{p}/jv_direction_control_highlighted", 120, 120, [("test", (BRAND, 140), sector(60, 60, 225, 315, 20, 60))])
    # Swipe to turn, pinch to zoom.
    hand = (W, 230)
    guide = [("disc", hand, 52, 62, 9), ("ring", (W, 90), 52, 62, 15, 1.5),
             ("line", hand, [(22, 62), (82, 62)], 2), ("line", hand, [(28, 56), (22, 62), (28, 68)], 2), ("line", hand, [(76, 56), (82, 62), (76, 68)], 2),
             ("disc", hand, 138, 70, 8), ("disc", hand, 162, 46, 8),
             ("line", hand, [(130, 78), (118, 90)], 2), ("line", hand, [(118, 82), (118, 90), (126, 90)], 2),
             ("line", hand, [(170, 38), (182, 26)], 2), ("line", hand, [(174, 26), (182, 26), (182, 34)], 2)]
    draw(f"{p}/jv_camera_gesture_guide", 200, 120, guide)
    grey = "#8E93A6"
    draw(f"{p}/jv_camera_ptz_edit", 34, 34, [("disc", "#F3F4F8", 17, 17, 15)] + pencil(grey, 22.5, 11.5, 11, 23, 3.2))
    draw(f"{p}/jv_camera_ptz_editVC_edit", 24, 24, pencil(BLUE, 18.5, 5.5, 5.5, 18.5, 3.2) + [("line", BLUE, [(12, 20), (20, 20)], 1.6)])
    red = "#FF5D3B"
    draw(f"{p}/jv_camera_ptz_editVC_delete", 24, 24, [("line", red, [(4, 7), (20, 7)], 1.8), ("line", red, [(9, 7), (9, 4), (15, 4), (15, 7)], 1.6),
                                                      ("line", red, [(6, 7), (7.5, 20.5), (16.5, 20.5), (18, 7)], 1.8),
                                                      ("line", red, [(10.5, 11), (10.5, 17)], 1.5), ("line", red, [(13.5, 11), (13.5, 17)], 1.5)])
    draw(f"{p}/jv_camera_selected_blue", 20, 20, [("line", BLUE, [(3.5, 10.5), (8, 15), (16.5, 5.5)], 2)])


def storage(p):
    """The cloud and SD-card pages: no events, the expired plan, the list's
    more arrow, the missing card and the day picker's arrow."""
    dim = "#5A5E6B"
    cloud = [("disc", dim, 34, 36, 14), ("disc", dim, 52, 30, 18), ("disc", dim, 68, 40, 12), ("box", dim, 22, 38, 80, 52, 12)]
    draw(f"{p}/jv_camera_cloud_event_noData", 100, 72, cloud + [("line", "#2F333F", [(40, 44), (62, 44)], 3), ("disc", dim, 38, 64, 2),
                                                                 ("disc", dim, 50, 64, 2), ("disc", dim, 62, 64, 2)])
    draw(f"{p}/jv_camera_cstorage_expiredIcon", 20, 20, [("disc", "#FFB020", 10, 10, 9), ("line", W, [(10, 5), (10, 11.5)], 2.2), ("disc", W, 10, 14.8, 1.3)])
    draw(f"{p}/jv_camera_event_more", 8, 14, [("line", (W, 160), [(1.5, 1.5), (6.5, 7), (1.5, 12.5)], 1.6)])
    card = "#6B6F7B"
    draw(f"{p}/jv_camera_playback_nosdcard", 102, 38, [("line", card, [(36, 3), (60, 3), (68, 11), (68, 35), (36, 35), (36, 3)], 2),
                                                       ("line", card, [(43, 6), (43, 12)], 2), ("line", card, [(49, 6), (49, 12)], 2),
                                                       ("line", card, [(55, 6), (55, 12)], 2),
                                                       ("line", "#FF5D3B", [(76, 14), (90, 28)], 2.4), ("line", "#FF5D3B", [(90, 14), (76, 28)], 2.4),
                                                       ("line", card, [(8, 21), (28, 21)], 2), ("line", card, [(14, 27), (28, 27)], 2)])
    draw(f"{p}/pps_date_down_arrow", 8, 6, [("poly", W, [(0, 0.5), (8, 0.5), (4, 5.5)])])


def messages(p):
    """The alarm list: the head buttons' arrow, the types' icons, the edit
    marks, the empty list and the clip player's thumb."""
    draw(f"{p}/jv_camera_message_btn_normal", 10, 6, [("poly", (W, 200), [(0, 0.5), (10, 0.5), (5, 5.5)])])
    draw(f"{p}/jv_camera_message_btn_selected", 10, 6, [("poly", "#4B5EEF", [(0, 5.5), (10, 5.5), (5, 0.5)])])
    badge = lambda colour: [("disc", colour, 9, 9, 9)]
    # A figure in motion, a sounding speaker, a bell: one for each type the
    # cloud reports; another type falls back to motion.
    figure = [("disc", W, 10.5, 4.6, 1.6), ("line", W, [(10, 7), (8.5, 11), (10.5, 13.5), (10, 15.5)], 1.5),
              ("line", W, [(8.5, 11), (6.5, 14.5)], 1.5), ("line", W, [(6.5, 9), (9.5, 7.5), (12.5, 10)], 1.4)]
    draw(f"{p}/jv_camera_message_msgType_ipc_motion", 18, 18, badge("#4B5EEF") + figure)
    speaker = [("box", W, 4.5, 7.5, 7.5, 10.5, 0.5), ("poly", W, [(7, 7.5), (10, 4.8), (10, 13.2), (7, 10.5)]),
               ("line", W, arc(10, 9, 3, -50, 50, 8), 1.3), ("line", W, arc(10, 9, 5.5, -50, 50, 8), 1.3)]
    draw(f"{p}/jv_camera_message_msgType_ipc_sound", 18, 18, badge("#16C1A6") + speaker)
    bell = [("line", W, arc(9, 8.5, 3.6, 180, 360, 12) + [(12.6, 11.5), (13.8, 12.7)], 1.4),
            ("line", W, [(5.4, 8.5), (5.4, 11.5), (4.2, 12.7), (13.8, 12.7)], 1.4), ("disc", W, 9, 14.2, 1.3)]
    draw(f"{p}/jv_camera_message_msgType_ipc_doorbell", 18, 18, badge("#FF9F1A") + bell)
    draw(f"{p}/jv_camera_motion_detected_unselect_icon", 18, 18, [("ring", (W, 150), 9, 9, 8, 1.3)])
    draw(f"{p}/jv_camera_motion_detected_selected_icon", 18, 18, [("disc", "#4B5EEF", 9, 9, 9), ("line", W, [(5, 9.2), (8, 12), (13, 6.2)], 1.6)])
    dim = "#5A5E6B"
    draw(f"{p}/jv_camera_detect_nodata", 51, 59, [("line", dim, [(8, 6), (36, 6), (44, 14), (44, 53), (8, 53), (8, 6)], 2.4),
                                                  ("line", dim, [(16, 22), (36, 22)], 2.4), ("line", dim, [(16, 31), (36, 31)], 2.4),
                                                  ("line", dim, [(16, 40), (28, 40)], 2.4)])
    draw(f"{p}/jv_camera_message_video_progress", 14, 14, [("disc", ("#000000", 60), 7, 7.5, 6.5), ("disc", W, 7, 7, 5.5)])


def rest(p, root):
    """The grid's full-screen button, the live page's tabs (templates the tab
    bar tints), the base station's channel buttons and link marks, the cruise
    tiles, the album's delete and the cloud disk's state pictures."""
    draw(f"{p}/jv_camera_control_fullscreen_normal", 50, 50, [(k, c, [(x + 13, y + 13) for x, y in pts], 2) for k, c, pts, _ in corners(W)])
    draw(f"{p}/jv_camera_tab_cloud", 24, 24, cloud(W))
    draw(f"{p}/jv_camera_tab_control", 24, 24, [("ring", W, 12, 12, 9, 1.8), ("disc", W, 12, 12, 2.6)]
         + [("poly", W, pts) for pts in ([(12, 4.6), (14.4, 7.4), (9.6, 7.4)], [(12, 19.4), (14.4, 16.6), (9.6, 16.6)],
                                          [(4.6, 12), (7.4, 9.6), (7.4, 14.4)], [(19.4, 12), (16.6, 9.6), (16.6, 14.4)])])
    draw(f"{p}/jv_camera_tab_focus", 24, 24, [("line", W, arc(12, 10, 6, 150, 390, 20) + [(12, 21), (6.8, 13)], 1.8), ("disc", W, 12, 10, 2.2)])
    draw(f"{p}/jv_camera_tab_cruise", 24, 24, [("line", W, arc(12, 12, 8, 200, 480, 28), 1.8), ("poly", W, [(3.4, 6.6), (8.6, 6.2), (5.2, 10.6)]),
                                               ("disc", W, 12, 12, 2.4)])
    draw(f"{p}/SubDev_Alert", 20, 20, scaled(bell(W), 0.8))
    draw(f"{p}/SubDev_Playback", 20, 20, scaled(clock_back(W), 0.8))
    draw(f"{p}/SubDev_Cloud", 20, 20, scaled(cloud(W), 0.8))
    draw(f"{p}/SubDev_Settings", 20, 20, [("test", W, gear(10, 10, 5.8, 7.6, 8))])
    draw(f"{p}/SubDev_Connected", 12, 12, [("disc", "#34C759", 6, 6, 4.5)])
    draw(f"{p}/SubDev_Disconnected", 12, 12, [("disc", "#8E93A6", 6, 6, 4.5)])
    tile = "#4B5EEE"
    draw(f"{p}/jv_ptz_cruise_mode", 44, 44, [("disc", ("#4B5EEE", 40), 22, 22, 22), ("line", tile, arc(22, 22, 12, 0, 330, 30), 2.2),
                                             ("disc", tile, 22, 10, 2.6), ("disc", tile, 34, 22, 2.6), ("disc", tile, 22, 34, 2.6), ("disc", tile, 10, 22, 2.6)])
    draw(f"{p}/jv_ptz_cruise_time", 44, 44, [("disc", ("#4B5EEE", 40), 22, 22, 22), ("ring", tile, 22, 22, 12, 2.2),
                                             ("line", tile, [(22, 15), (22, 22), (28, 25)], 2.2)])
    # The album's delete bar: the bin alone on a 32-pt button.
    draw(f"{p}/jv_photo_menu_delete", 32, 32, [("line", "#FF4800", [(5.5, 9.5), (26.5, 9.5)], 2.2), ("line", "#FF4800", [(12, 9.5), (12, 5.5), (20, 5.5), (20, 9.5)], 2),
                                               ("line", "#FF4800", [(8, 9.5), (10, 27), (22, 27), (24, 9.5)], 2.2),
                                               ("line", "#FF4800", [(14, 14.5), (14, 22.5)], 1.8), ("line", "#FF4800", [(18, 14.5), (18, 22.5)], 1.8)])
    setting = f"{root}/JVCameraSettingModule.bundle"
    os.makedirs(setting, exist_ok=True)
    disk = [("box", "#262A33", 0, 0, 375, 211, 0), ("disc", "#3A3F4C", 170, 96, 30), ("disc", "#3A3F4C", 200, 84, 36), ("disc", "#3A3F4C", 230, 104, 24),
            ("box", "#3A3F4C", 146, 100, 254, 128, 14), ("box", "#5A5E6B", 160, 132, 240, 150, 4), ("disc", "#8E93A6", 230, 141, 3)]
    plus = [("disc", "#536FED", 262, 138, 15), ("line", W, [(262, 131), (262, 145)], 2.6), ("line", W, [(255, 138), (269, 138)], 2.6)]
    late = [("disc", "#FF9F1A", 262, 138, 15), ("ring", W, 262, 138, 8, 2), ("line", W, [(262, 133.5), (262, 138), (265.5, 140.5)], 2)]
    draw(f"{setting}/ipc_setting_basestation_clouddisk_unactivated", 375, 211, disk + plus)
    draw(f"{setting}/ipc_setting_basestation_clouddisk_expired", 375, 211, disk + late)


def scaled(shapes, k):
    """Line and disc shapes drawn at k times their size."""
    out = []
    for shape in shapes:
        if shape[0] == "line":
            out.append(("line", shape[1], [(x * k, y * k) for x, y in shape[2]], shape[3]))
        elif shape[0] in ("disc", "poly"):
            out.append((shape[0], shape[1], *(v * k for v in shape[2:5])) if shape[0] == "disc" else ("poly", shape[1], [(x * k, y * k) for x, y in shape[2]]))
        else:
            out.append(shape)
    return out


def elsewhere(root):
    """Pictures of other pages that the camera's set shares its look with:
    the gesture password's tips. The voice screen's hint arrow is the
    settings pictures' own (make_settings_pictures.py)."""
    tips = f"{root}/JVIdentificationModule.bundle/images"
    os.makedirs(tips, exist_ok=True)
    path = [(30, 30), (60, 30), (60, 60), (30, 90)]
    dots = [(x, y) for y in (30, 60, 90) for x in (30, 60, 90)]
    shapes = [("ring", "#C4C6CD", x, y, 9, 1.6) for x, y in dots]
    brand = "#FF5A28"
    shapes += [("line", (brand, 160), path, 3)] + [s for x, y in path for s in (("ring", brand, x, y, 9, 1.6), ("disc", brand, x, y, 4))]
    for scale in (2, 3):
        draw(f"{tips}/jv_gesture_tips", 120, 120, shapes, scale=scale)


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle")
    p = f"{root}/JVCameraPanelModule.bundle"
    os.makedirs(p, exist_ok=True)
    more_menu(p)
    station(p)
    live(p)
    white_theme(p)
    storage(p)
    messages(p)
    rest(p, root)
    elsewhere(root)
