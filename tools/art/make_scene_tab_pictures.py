#!/usr/bin/env python3
"""Draws the Smart tab's pictures as PNG files into the app bundle: the
cards' corner buttons and switch and the strip's arrow (the tab's skin
bundle), the empty pages' pictures, the menu's icons and the kinds'
icons of the rules' conditions and actions (the scene module's bundle),
with the shapes of make_kit_pictures.py. Run again after changing a
shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import Canvas, arc, circle, closed, polyline, rgba, ring, rrect  # noqa: E402

WHITE = rgba("#FFFFFF")
INK = rgba("#22242C")
GREEN = rgba("#63A993")


def corner_buttons(skin):
    # 26 x 26: three dots (edit) and a plus (add), white on a faint disc.
    c = Canvas(52, 52)
    c.shade(circle(26, 26, 24), rgba("#FFFFFF", 56))
    for x in (15, 26, 37):
        c.shade(circle(x, 26, 3.4), WHITE)
    c.save(f"{skin}/jv_scene_three_point_transparent@2x.png")
    c = Canvas(52, 52)
    c.shade(circle(26, 26, 24), rgba("#FFFFFF", 56))
    c.shade(polyline([(14, 26), (38, 26)], 4), WHITE)
    c.shade(polyline([(26, 14), (26, 38)], 4), WHITE)
    c.save(f"{skin}/jv_scene_add@2x.png")
    # 24 x 24: the device-related cards' three dots, without the disc.
    c = Canvas(48, 48)
    for x in (12, 24, 36):
        c.shade(circle(x, 24, 3.4), WHITE)
    c.save(f"{skin}/jv_scene_three_point@2x.png")


def switches(skin):
    # 48 x 29: a pill with its knob, on to the right.
    for name, on in (("jv_scene_switch_on", True), ("jv_scene_switch_off", False)):
        c = Canvas(96, 58)
        c.shade(rrect(4, 6, 92, 52, 23), WHITE if on else rgba("#FFFFFF", 90))
        knob = 69 if on else 27
        c.shade(circle(knob, 29, 19), GREEN if on else WHITE)
        c.save(f"{skin}/{name}@2x.png")


def strip_arrow(skin):
    c = Canvas(72, 72)
    c.shade(polyline([(16, 36), (54, 36)], 5), WHITE)
    c.shade(polyline([(42, 24), (55, 36), (42, 48)], 5), WHITE)
    c.save(f"{skin}/jv_scene_arrow@2x.png")


def empty_pages(images):
    # 120 x 120: a card with a play mark (tap-to-run), a card with a clock (automation).
    grey = rgba("#DADCE0")
    c = Canvas(240, 240)
    c.shade(rrect(40, 60, 200, 180, 18), grey)
    c.clear(rrect(52, 72, 188, 168, 12))
    c.shade(polyline(closed([(104, 94), (104, 146), (146, 120)]), 8), grey)
    c.save(f"{images}/jv_scene_empty@2x.png")
    c = Canvas(240, 240)
    c.shade(rrect(40, 60, 200, 180, 18), grey)
    c.clear(rrect(52, 72, 188, 168, 12))
    c.shade(ring(120, 120, 32, 8), grey)
    c.shade(polyline([(120, 100), (120, 122), (136, 132)], 7), grey)
    c.save(f"{images}/jv_scene_auto_empty@2x.png")


def related_empty(skin):
    # 120 x 120: a card with a plug mark, nothing uses the device yet.
    grey = rgba("#DADCE0")
    c = Canvas(240, 240)
    c.shade(rrect(40, 60, 200, 180, 18), grey)
    c.clear(rrect(52, 72, 188, 168, 12))
    c.shade(rrect(96, 104, 144, 140, 8), grey)
    for x in (108, 132):
        c.shade(polyline([(x, 88), (x, 104)], 7), grey)
    c.shade(polyline([(120, 140), (120, 156)], 7), grey)
    c.save(f"{skin}/jv_empty_no_add@2x.png")


def menu_icons(images):
    c = Canvas(48, 48)
    for y in (12, 24, 36):
        c.shade(polyline([(8, y), (40, y)], 3), INK)
    c.save(f"{images}/jv_scene_manage@2x.png")
    c = Canvas(48, 48)
    c.shade(polyline(closed([(10, 6), (38, 6), (38, 42), (10, 42)]), 3), INK)
    for y in (16, 24, 32):
        c.shade(polyline([(17, y), (31, y)], 3), INK)
    c.save(f"{images}/jv_scene_log@2x.png")


def add_button(images):
    c = Canvas(68, 68)
    c.shade(ring(34, 34, 24, 4), INK)
    c.shade(polyline([(22, 34), (46, 34)], 4), INK)
    c.shade(polyline([(34, 22), (34, 46)], 4), INK)
    c.save(f"{images}/jv_scene_add_action@2x.png")


def kind_icons(images):
    # 36 x 36 on white slots: one colour mark per kind.
    def tile(name, colour, marks):
        c = Canvas(72, 72)
        c.shade(rrect(6, 6, 66, 66, 14), rgba(colour))
        for shape in marks:
            c.shade(shape, WHITE)
        c.save(f"{images}/{name}@2x.png")
    tile("jv_scene_tap_icon", "#1E6FFF", [circle(36, 36, 10), ring(36, 36, 19, 4)])
    tile("jv_scene_default_scene_icon", "#63A993", [polyline(closed([(28, 24), (28, 48), (48, 36)]), 5)])
    tile("jv_scene_default_auto_icon", "#F5A623", [ring(36, 36, 16, 5), polyline([(36, 26), (36, 37), (44, 42)], 5)])
    tile("jv_action_delay", "#8E6BE8", [polyline([(26, 20), (46, 20), (26, 52), (46, 52), (26, 20)], 4)])
    tile("jv_scene_notify_msg", "#FF7A45", [polyline(closed([(20, 24), (52, 24), (52, 46), (30, 46), (22, 52), (22, 46), (20, 46)]), 4)])
    tile("jv_scene_notify_call", "#36B37E", [polyline(arc(36, 36, 14, 110, 250, 12), 6)])
    tile("jv_scene_notify_sms", "#00A3BF", [polyline(closed([(18, 24), (54, 24), (54, 48), (18, 48)]), 4),
                                            polyline([(19, 25), (36, 38), (53, 25)], 4)])
    tile("jv_geofence_location", "#E5484D", [ring(36, 32, 9, 5), polyline([(28, 40), (36, 52), (44, 40)], 5)])


def log_icons(images):
    # 16 x 16: a tick in green, a cross in red.
    c = Canvas(32, 32)
    c.shade(circle(16, 16, 15), rgba("#2EB872"))
    c.shade(polyline([(9, 16.5), (14, 21.5), (23, 11)], 3.2), WHITE)
    c.save(f"{images}/jv_log_success@2x.png")
    c = Canvas(32, 32)
    c.shade(circle(16, 16, 15), rgba("#FF5647"))
    c.shade(polyline([(10.5, 10.5), (21.5, 21.5)], 3.2), WHITE)
    c.shade(polyline([(21.5, 10.5), (10.5, 21.5)], 3.2), WHITE)
    c.save(f"{images}/jv_log_failure@2x.png")


def detail_pictures(images):
    # The shop button, 30 x 30: a bag; the line between the groups, 8 x 40
    # with round ends (the page stretches its middle).
    c = Canvas(60, 60)
    c.shade(polyline(closed([(14, 22), (46, 22), (44, 50), (16, 50)]), 4), rgba("#FF8A1F"))
    c.shade(polyline(arc(30, 22, 8, 180, 360, 12), 4), rgba("#FF8A1F"))
    c.save(f"{images}/jv_scene_shop_icon@2x.png")
    c = Canvas(16, 80)
    c.shade(circle(8, 6, 4), rgba("#C7C7C9"))
    c.shade(polyline([(8, 8), (8, 72)], 2), rgba("#C7C7C9"))
    c.shade(polyline([(3, 66), (8, 74), (13, 66)], 2), rgba("#C7C7C9"))
    c.save(f"{images}/jv_scene_recom_down_line@2x.png")


def main(root):
    skin = f"{root}/JVSmartSceneDefaultUISkin.bundle"
    images = f"{root}/JVSmartSceneModule.bundle/images"
    for d in (skin, images):
        os.makedirs(d, exist_ok=True)
    corner_buttons(skin)
    switches(skin)
    strip_arrow(skin)
    empty_pages(images)
    related_empty(skin)
    menu_icons(skin)
    add_button(images)
    kind_icons(images)
    log_icons(images)
    detail_pictures(images)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
