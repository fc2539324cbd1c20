#!/usr/bin/env python3
"""Draws the classic camera panel's pictures into JVCameraPanelModule.bundle:
the function grid's icons (dark grey), the record list's type icons and
empty day, the date bar's arrow, and the controls over the video (white).
Plain shapes through make_camera_pictures' drawer; run again after
changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_camera_pictures import draw, chevron, arc  # noqa: E402

GREY = "#494947"
WHITE = "#FFFFFF"
BLUE = "#1585FB"


def speaker(colour, x=0, y=0):
    return [("poly", colour, [(x + 8, y + 17), (x + 13, y + 17), (x + 20, y + 11), (x + 20, y + 31), (x + 13, y + 25), (x + 8, y + 25)])]


def sound(colour, on, x=0, y=0):
    if on:
        return speaker(colour, x, y) + [("line", colour, arc(x + 20, y + 21, 6, -45, 45, 10), 1.8),
                                        ("line", colour, arc(x + 20, y + 21, 10, -45, 45, 10), 1.8)]
    return speaker(colour, x, y) + [("line", colour, [(x + 24, y + 17), (x + 32, y + 25)], 1.8),
                                    ("line", colour, [(x + 32, y + 17), (x + 24, y + 25)], 1.8)]


def mic(colour, crossed):
    shapes = [("box", colour, 17, 9, 25, 25, 4), ("line", colour, arc(21, 21, 8, 0, 180, 16), 1.8),
              ("line", colour, [(21, 29), (21, 33)], 1.8)]
    if crossed:
        shapes.append(("line", colour, [(11, 9), (31, 33)], 1.8))
    return shapes


def grid(p):
    draw(f"{p}/jv_camera_rec_icon", 40, 40, [("ring", GREY, 20, 20, 13, 2), ("disc", "#E72F20", 20, 20, 7)])
    draw(f"{p}/jv_camera_photo_icon", 40, 40, [("box", GREY, 7, 12, 33, 31, 3), ("disc", WHITE, 20, 21.5, 6),
                                               ("disc", GREY, 20, 21.5, 4), ("box", GREY, 15, 9, 25, 13, 1)])
    draw(f"{p}/jv_camera_mic_icon", 40, 40, [("box", GREY, 16, 7, 24, 23, 4), ("line", GREY, arc(20, 19, 9, 0, 180, 16), 2),
                                             ("line", GREY, [(20, 28), (20, 33)], 2)])
    draw(f"{p}/jv_camera_arrow_icon", 40, 40, [("ring", GREY, 20, 20, 14, 2), chevron("up", 40, 2, GREY, 0.4),
                                               ("disc", GREY, 20, 20, 3)])
    draw(f"{p}/jv_camera_alarm_icon", 40, 40, [("line", GREY, arc(20, 20, 11, 200, 340, 20), 2), ("box", GREY, 9, 20, 31, 25, 2),
                                               ("box", GREY, 17, 27, 23, 31, 2)])
    draw(f"{p}/jv_camera_lamp_icon", 40, 40, [("ring", GREY, 20, 17, 9, 2), ("box", GREY, 16, 27, 24, 32, 2)])
    draw(f"{p}/jv_camera_playback_icon", 40, 40, [("ring", GREY, 20, 20, 13, 2), ("poly", GREY, [(17, 14), (17, 26), (26, 20)])])
    draw(f"{p}/jv_camera_date_icon", 40, 40, [("box", GREY, 8, 11, 32, 32, 3), ("box", WHITE, 10, 17, 30, 30, 1),
                                              ("box", GREY, 13, 8, 16, 14, 1), ("box", GREY, 24, 8, 27, 14, 1)])
    draw(f"{p}/jv_camera_cloud_icon", 40, 40, [("disc", GREY, 15, 22, 7), ("disc", GREY, 23, 18, 9), ("disc", GREY, 28, 24, 6),
                                               ("box", GREY, 12, 22, 31, 30, 3)])


def records(p):
    draw(f"{p}/jv_camera_record_video", 41, 41, [("disc", "#E8F1FE", 20.5, 20.5, 20.5), ("box", BLUE, 10, 14, 25, 27, 2),
                                                 ("poly", BLUE, [(26, 20.5), (32, 15), (32, 26)])])
    draw(f"{p}/jv_camera_record_doorbell", 41, 41, [("disc", "#E8F1FE", 20.5, 20.5, 20.5), ("line", BLUE, arc(20.5, 22, 8, 180, 360, 16), 2.4),
                                                    ("box", BLUE, 11, 22, 30, 26, 1), ("disc", BLUE, 20.5, 29, 2.5)])
    draw(f"{p}/jv_camera_record_motionDetected", 41, 41, [("disc", "#E8F1FE", 20.5, 20.5, 20.5), ("disc", BLUE, 22, 11, 3),
                                                          ("line", BLUE, [(21, 15), (18, 23), (23, 27), (24, 32)], 2.4),
                                                          ("line", BLUE, [(18, 23), (14, 31)], 2.4), ("line", BLUE, [(20, 17), (27, 20)], 2.2)])
    draw(f"{p}/jv_camera_record_empty", 96, 80, [("box", "#D8DBE2", 14, 18, 70, 62, 6), ("box", "#F5F6F8", 18, 22, 66, 58, 4),
                                                 ("poly", "#D8DBE2", [(72, 32), (86, 24), (86, 56), (72, 48)]),
                                                 ("line", "#A2A3AA", [(34, 34), (50, 46)], 2.4), ("line", "#A2A3AA", [(50, 34), (34, 46)], 2.4)])
    draw(f"{p}/jv_camera_down_icon", 12, 12, [chevron("down", 12, 1.4, GREY, 0.2)])


def video_controls(p):
    draw(f"{p}/jv_camera_fullscreen_icon", 42, 42, [("line", WHITE, [(11, 17), (11, 11), (17, 11)], 2), ("line", WHITE, [(25, 11), (31, 11), (31, 17)], 2),
                                                    ("line", WHITE, [(31, 25), (31, 31), (25, 31)], 2), ("line", WHITE, [(17, 31), (11, 31), (11, 25)], 2)])
    draw(f"{p}/jv_camera_soundOff_icon", 42, 42, sound(WHITE, False, 1, 0))
    draw(f"{p}/jv_camera_soundOn_icon", 42, 42, sound(WHITE, True, 1, 0))
    draw(f"{p}/jv_camera_landscape_soundOff", 42, 42, [("disc", ("#000000", 140), 21, 21, 20)] + sound(WHITE, False, 1, 0))
    draw(f"{p}/jv_camera_landscape_soundOn", 42, 42, [("disc", ("#000000", 140), 21, 21, 20)] + sound(WHITE, True, 1, 0))
    draw(f"{p}/jv_camera_landscape_mic", 42, 42, [("disc", ("#000000", 140), 21, 21, 20)] + mic(WHITE, False))
    draw(f"{p}/jv_camera_landscape_unmic", 42, 42, [("disc", ("#000000", 140), 21, 21, 20)] + mic(WHITE, True))
    draw(f"{p}/jv_camera_landscape_back", 58, 58, [chevron("left", 58, 2.4, WHITE, 0.36)])
    draw(f"{p}/jv_camera_playback_bigPlay", 70, 70, [("disc", ("#000000", 140), 35, 35, 34), ("ring", WHITE, 35, 35, 33, 2),
                                                     ("poly", WHITE, [(28, 22), (28, 48), (50, 35)])])


def battery(fill, colour):
    """A 34 x 12 battery outline with its cap, filled to `fill` (0 to 1)."""
    shapes = [("box", WHITE, 1, 1, 30, 11, 2), ("box", "#000000", 2.2, 2.2, 28.8, 9.8, 1.2), ("box", WHITE, 30.5, 4, 33, 8, 1)]
    if fill > 0:
        shapes.append(("box", colour, 3.2, 3.2, 3.2 + 24.6 * fill, 8.8, 0.8))
    return shapes


def readouts(p):
    """The battery and weather readouts under the video (on the dark band)."""
    draw(f"{p}/jv_camera_battery1", 34, 12, battery(1.0, "#4CD964"))
    draw(f"{p}/jv_camera_battery2", 34, 12, battery(0.55, WHITE))
    draw(f"{p}/jv_camera_battery3", 34, 12, battery(0.2, "#FF3B30"))
    draw(f"{p}/jv_camera_battery_plug", 34, 12, battery(1.0, "#4CD964") + [
        ("poly", "#000000", [(17.5, 2.5), (12.5, 6.5), (16, 6.5), (14.5, 9.5), (19.5, 5.5), (16, 5.5)])])
    draw(f"{p}/jv_camera_temperature", 20, 20, [("box", WHITE, 7.5, 2, 12.5, 14, 2.5), ("disc", WHITE, 10, 15, 4),
                                                ("box", "#E72F20", 9, 7, 11, 15, 1), ("disc", "#E72F20", 10, 15, 2.6)])
    draw(f"{p}/jv_camera_humidity", 20, 20, [("poly", "#5AC8FA", [(10, 2), (5.2, 11), (14.8, 11)]), ("disc", "#5AC8FA", 10, 12.5, 5)])


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle")
    p = f"{root}/JVCameraPanelModule.bundle"
    os.makedirs(p, exist_ok=True)
    grid(p)
    records(p)
    video_controls(p)
    readouts(p)
