#!/usr/bin/env python3
"""Draws the home screen's small pictures (quick switch, fold arrow,
Bluetooth marks, device placeholders, group badge, home tab icons, the error
picture) as PNG files into the app bundle, with the shapes of
make_kit_pictures.py. Run again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import Canvas, circle, polyline, rgba, ring, rrect  # noqa: E402


def main(root):
    skin = f"{root}/JVSmartHouseUISkin.bundle"
    kit = f"{root}/DURezadIviverirArovudeVir.bundle"
    house = f"{root}/JVSmartHouse.bundle"
    for d in (skin, kit, house):
        os.makedirs(d, exist_ok=True)
    # The quick switch, 44 x 44: a power ring, grey when off, green when on.
    for name, colour in (("jv_home_switch_close", "#C9CBD1"), ("jv_home_switch_open", "#00CC99")):
        c = Canvas(88, 88)
        c.shade(circle(44, 44, 30), rgba(colour))
        c.clear(circle(44, 44, 26))
        c.shade(ring(44, 46, 12, 4), rgba(colour))
        c.clear(rrect(38, 24, 50, 40, 2))
        c.shade(rrect(42, 26, 46, 46, 2), rgba(colour))
        c.save(f"{skin}/{name}@2x.png")
    # The grid tile's switch, 46 x 46, and its fold button (three dots).
    for name, colour in (("jv_home_mul_switch_close", "#C9CBD1"), ("jv_home_mul_switch_open", "#00CC99")):
        c = Canvas(92, 92)
        c.shade(ring(46, 48, 14, 4.5), rgba(colour))
        c.clear(rrect(39, 24, 53, 42, 2))
        c.shade(rrect(44, 26, 48, 48, 2), rgba(colour))
        c.save(f"{skin}/{name}@2x.png")
    c = Canvas(88, 60)
    for x in (36, 46, 56):
        c.shade(circle(x + 8, 30, 3.2), rgba("#A2A3AA"))
    c.save(f"{skin}/jv_home_container@2x.png")
    c = Canvas(32, 32)
    c.shade(ring(16, 16, 9, 3), rgba("#6E6E6E"))
    c.shade(circle(16, 16, 3), rgba("#6E6E6E"))
    c.save(f"{kit}/jv_home_share_setting@2x.png")
    # The top bar's add icon, 24 x 24, and the default avatar, 32 x 32.
    c = Canvas(48, 48)
    c.shade(circle(24, 24, 21), rgba("#22242C"))
    c.clear(circle(24, 24, 18))
    c.shade(rrect(22, 13, 26, 35, 2), rgba("#22242C"))
    c.shade(rrect(13, 22, 35, 26, 2), rgba("#22242C"))
    c.save(f"{skin}/jv_home_add@2x.png")
    c = Canvas(64, 64)
    c.shade(circle(32, 32, 32), rgba("#D9DBE0"))
    c.shade(circle(32, 25, 11), rgba("#FFFFFF"))
    c.shade(circle(32, 64, 22), rgba("#FFFFFF"))
    c.save(f"{root}/jv_user_icon_default@2x.png")
    # The room tab bar's settings button, 27 x 27.
    c = Canvas(54, 54)
    for y in (17, 27, 37):
        c.shade(rrect(12, y - 2, 42, y + 2, 2), rgba("#495054"))
    c.save(f"{kit}/jv_home_hover_setting@2x.png")
    c = Canvas(12, 6)
    c.shade(polyline([(1, 1), (6, 5), (11, 1)], 1.6), rgba("#00CC99"))
    c.save(f"{skin}/jv_home_more_arrow@2x.png")
    for name, colour in (("jv_home_bluetooth_on", "#1E8CFF"), ("jv_home_bluetooth_off", "#A2A3AA")):
        c = Canvas(48, 48)
        c.shade(circle(24, 24, 22), rgba(colour, 40))
        c.shade(polyline([(16, 17), (31, 31), (24, 37), (24, 11), (31, 17), (16, 31)], 2.6), rgba(colour))
        c.save(f"{skin}/{name}@2x.png")
    c = Canvas(96, 96)
    c.shade(rrect(0, 0, 96, 96, 16), rgba("#EEF0F3"))
    c.shade(rrect(28, 30, 68, 70, 6), rgba("#C9CBD1"))
    c.clear(rrect(34, 36, 62, 56, 3))
    c.save(f"{kit}/jv_device_empty@2x.png")
    # The sync list's rows wait for a device icon with the same placeholder.
    c.save(f"{house}/jv_home_device_empty@2x.png")
    c = Canvas(30, 30)
    c.shade(rrect(2, 8, 20, 26, 3), rgba("#81828B"))
    c.shade(rrect(10, 2, 28, 20, 3), rgba("#B5B7BD"))
    c.save(f"{kit}/jv_home_group@2x.png")
    for name, colour in (("jv_tabbar_house_normal", "#8A8A99"), ("jv_tabbar_house_select", "#FF5A28")):
        c = Canvas(56, 56)
        c.shade(polyline([(8, 26), (28, 9), (48, 26)], 4), rgba(colour))
        c.shade(rrect(14, 25, 42, 48, 4), rgba(colour))
        c.clear(rrect(24, 34, 32, 48, 2))
        c.save(f"{root}/{name}@2x.png")
    c = Canvas(92, 92)
    c.shade(circle(46, 46, 44), rgba("#E2E4E8"))
    c.shade(rrect(42, 20, 50, 56, 4), rgba("#A2A3AA"))
    c.shade(circle(46, 68, 5), rgba("#A2A3AA"))
    c.save(f"{house}/home_error@2x.png")
    # The top bar's icons, 24 x 24: voice (a microphone), add (a plus in a
    # ring, drawn black: the bar tints it), camera; and the switcher's arrow.
    c = Canvas(48, 48)
    c.shade(rrect(18, 6, 30, 30, 6), rgba("#22242C"))
    c.shade(polyline([(12, 22), (14, 30), (24, 35), (34, 30), (36, 22)], 2.6), rgba("#22242C"))
    c.shade(rrect(22.5, 35, 25.5, 42, 1), rgba("#22242C"))
    c.save(f"{kit}/jv_home_bar_voice@2x.png")
    c = Canvas(48, 48)
    c.shade(ring(24, 24, 19.5, 3), rgba("#000000"))
    c.shade(rrect(22.5, 14, 25.5, 34, 1.5), rgba("#000000"))
    c.shade(rrect(14, 22.5, 34, 25.5, 1.5), rgba("#000000"))
    c.save(f"{kit}/jv_scene_add_action@2x.png")
    c = Canvas(48, 48)
    c.shade(circle(24, 20, 14), rgba("#22242C"))
    c.clear(circle(24, 20, 10.5))
    c.shade(circle(24, 20, 5), rgba("#22242C"))
    c.shade(rrect(14, 37, 34, 41, 2), rgba("#22242C"))
    c.shade(rrect(22, 32, 26, 38, 1), rgba("#22242C"))
    c.save(f"{kit}/jv_home_camera@2x.png")
    c = Canvas(20, 12)
    c.shade(polyline([(2, 2), (10, 10), (18, 2)], 2.4), rgba("#22242C"))
    c.save(f"{kit}/jv_home_top_shape@2x.png")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
