#!/usr/bin/env python3
"""Draws the pictures the local cloud serves by URL (product icons, weather
icons, dashboard reading icons, the icons of the services it lists, in
services/) as PNG files into tools/cloud/pictures, with
the shapes of make_kit_pictures.py. The cloud embeds that folder when it is
built. Run again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import Canvas, arc, circle, polyline, rgba, ring, rrect  # noqa: E402


def lamp(c, colour):
    # A bulb on a socket, 96 x 96.
    c.shade(rrect(0, 0, 96, 96, 20), rgba("#FFF4D6"))
    c.shade(circle(48, 40, 22), rgba(colour))
    c.shade(rrect(38, 58, 58, 70, 3), rgba("#8A8A99"))
    c.shade(rrect(41, 72, 55, 78, 3), rgba("#8A8A99"))


def plug(c):
    # A socket outlet with two pins, 96 x 96.
    c.shade(rrect(0, 0, 96, 96, 20), rgba("#E3F1FF"))
    c.shade(rrect(18, 18, 78, 78, 14), rgba("#FFFFFF"))
    c.shade(ring(48, 48, 24, 4), rgba("#3D7BE0"))
    c.shade(rrect(38, 38, 43, 58, 2), rgba("#3D7BE0"))
    c.shade(rrect(53, 38, 58, 58, 2), rgba("#3D7BE0"))


def robot(c):
    # A round robot cleaner seen from above, its laser turret and bumper, 96 x 96.
    c.shade(rrect(0, 0, 96, 96, 20), rgba("#E6EEF7"))
    c.shade(circle(48, 50, 36), rgba("#3A608C"))
    c.shade(circle(48, 50, 30), rgba("#FFFFFF"))
    c.shade(circle(48, 36, 9), rgba("#3A608C"))
    c.shade(circle(48, 36, 4), rgba("#5FBF6A"))
    c.shade(rrect(30, 60, 66, 64, 2), rgba("#3A608C"))


def map_robot(c):
    # The robot on a vision map, seen from above, 48 x 48 (a map shows
    # pictures at the screen's scale, so 16 to 24 points).
    c.shade(circle(24, 24, 22), rgba("#FFFFFF"))
    c.shade(circle(24, 24, 18), rgba("#2B6CB0"))
    c.shade(circle(24, 16, 6), rgba("#FFFFFF"))


def map_charger(c):
    # The charger on a vision map: a green plate with a bolt, 40 x 40.
    c.shade(rrect(2, 2, 38, 38, 10), rgba("#2BB673"))
    c.shade(polyline([(22, 8), (12, 22), (20, 22), (18, 32), (28, 18), (20, 18), (22, 8)], 3), rgba("#FFFFFF"))


def map_start(c):
    # Where the robot set out on a vision map: an orange ring round a
    # white dot, 32 x 32, beneath the robot when it has not moved.
    c.shade(circle(16, 16, 15), rgba("#FFFFFF"))
    c.shade(circle(16, 16, 12), rgba("#DD6B20"))
    c.shade(circle(16, 16, 5), rgba("#FFFFFF"))


def gateway(c):
    # A mesh gateway: a box with two antennas and its three lights, 96 x 96.
    c.shade(rrect(0, 0, 96, 96, 20), rgba("#E3F1FF"))
    c.shade(rrect(16, 46, 80, 76, 10), rgba("#3D7BE0"))
    c.shade(rrect(26, 20, 31, 48, 2), rgba("#3D7BE0"))
    c.shade(rrect(65, 20, 70, 48, 2), rgba("#3D7BE0"))
    c.shade(circle(28.5, 19, 4), rgba("#3D7BE0"))
    c.shade(circle(67.5, 19, 4), rgba("#3D7BE0"))
    c.shade(circle(34, 61, 4), rgba("#8CF09A"))
    c.shade(circle(48, 61, 4), rgba("#FFFFFF"))
    c.shade(circle(62, 61, 4), rgba("#FFFFFF"))


def motion(c):
    # A motion sensor: a white dome with its lens and the waves it sees, 96 x 96.
    c.shade(rrect(0, 0, 96, 96, 20), rgba("#E5F6EC"))
    c.shade(ring(48, 50, 34, 3), rgba("#37A65F"))
    c.shade(circle(48, 50, 24), rgba("#FFFFFF"))
    c.shade(ring(48, 50, 24, 3), rgba("#37A65F"))
    c.shade(circle(48, 50, 9), rgba("#37A65F"))


def climate(c):
    # A climate sensor: a thermometer beside a drop, 96 x 96.
    colour = rgba("#00A7A7")
    c.shade(rrect(0, 0, 96, 96, 20), rgba("#E0F5F5"))
    c.shade(rrect(29, 18, 39, 60, 5), colour)
    c.shade(circle(34, 66, 11), colour)
    c.shade(circle(64, 58, 14), colour)
    for x in (52, 56, 60, 64, 68, 72, 76):
        c.shade(polyline([(64, 30), (x, 52)], 5), colour)


def sun(c, colour):
    c.shade(circle(60, 60, 24), rgba(colour))
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0), (-0.7, -0.7), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7)):
        c.shade(polyline([(60 + dx * 32, 60 + dy * 32), (60 + dx * 44, 60 + dy * 44)], 5), rgba(colour))


def cloud(c, colour):
    for cx, cy, r in ((44, 66, 20), (66, 56, 26), (86, 70, 16)):
        c.shade(circle(cx, cy, r), rgba(colour))
    c.shade(rrect(26, 66, 100, 86, 10), rgba(colour))


def weather(c, kind, colour):
    if kind in ("sunny", "clear"):
        sun(c, colour)
    if kind == "clear":
        c.clear(circle(74, 48, 18))
    if kind in ("overcast", "cloudy", "rain"):
        cloud(c, colour)
    if kind == "cloudy":
        c.clear(circle(30, 40, 10))
    if kind == "rain":
        for x in (44, 62, 80):
            c.shade(polyline([(x, 94), (x - 6, 108)], 4), rgba(colour))


def reading(c, kind):
    colour = rgba("#00A7A7")
    if kind == "temp":
        c.shade(ring(24, 34, 8, 3), colour)
        c.shade(rrect(21, 6, 27, 30, 3), colour)
    elif kind == "humidity":
        c.shade(circle(24, 30, 12), colour)
        c.shade(polyline([(24, 6), (14, 24)], 4), colour)
        c.shade(polyline([(24, 6), (34, 24)], 4), colour)
    else:
        for x, y in ((12, 14), (30, 10), (20, 26), (36, 30), (14, 38), (28, 40)):
            c.shade(circle(x, y, 4), colour)


def scene_icon(c, kind):
    # A rule's icon on its card, 48 x 48: a white shape on clear ground.
    white = rgba("#FFFFFF")
    if kind == "moon":
        c.shade(ring(24, 24, 14, 4), white)
        c.shade(circle(30, 18, 5), white)
    elif kind == "sun":
        c.shade(circle(24, 24, 9), white)
        c.shade(ring(24, 24, 17, 3), white)
    else:
        c.shade(rrect(12, 22, 36, 38, 3), white)
        c.shade(rrect(18, 12, 30, 24, 3), white)


def message_icon(c, kind):
    # A home message's icon, 96 x 96: a house for news of the home, a bolt
    # for a notice an automation sent.
    if kind == "home":
        c.shade(rrect(0, 0, 96, 96, 20), rgba("#FFEDE3"))
        c.shade(polyline([(22, 48), (48, 24), (74, 48)], 7), rgba("#FF5A1F"))
        c.shade(rrect(30, 46, 66, 74, 4), rgba("#FF5A1F"))
        c.shade(rrect(43, 56, 53, 74, 2), rgba("#FFEDE3"))
    else:
        c.shade(rrect(0, 0, 96, 96, 20), rgba("#E0F7EF"))
        c.shade(polyline([(54, 18), (34, 52), (50, 52), (42, 78), (64, 42), (48, 42), (54, 18)], 5), rgba("#00B97A"))


def scene_cover(c, sky, ground, sun_colour):
    # A rule's cover picture, 160 x 96: sky, a low sun or moon, the ground.
    c.shade(rrect(0, 0, 160, 96, 0), rgba(sky))
    c.shade(circle(112, 44, 18), rgba(sun_colour))
    c.shade(rrect(0, 62, 160, 96, 0), rgba(ground))


def camera(c):
    # An indoor camera: a round head with its lens on a stand, 96 x 96.
    c.shade(rrect(0, 0, 96, 96, 20), rgba("#E6EEF7"))
    c.shade(circle(48, 42, 26), rgba("#FFFFFF"))
    c.shade(ring(48, 42, 26, 3), rgba("#3A608C"))
    c.shade(circle(48, 42, 11), rgba("#3A608C"))
    c.shade(circle(52, 38, 3), rgba("#9FC3EE"))
    c.shade(rrect(44, 68, 52, 76, 2), rgba("#3A608C"))
    c.shade(rrect(32, 76, 64, 81, 2), rgba("#3A608C"))


def camera_ptz(c):
    # A pan-and-tilt camera: a dome over its lens on a round base, 96 x 96.
    c.shade(rrect(0, 0, 96, 96, 20), rgba("#E6EEF7"))
    c.shade(rrect(22, 66, 74, 78, 6), rgba("#3A608C"))
    c.shade(circle(48, 46, 24), rgba("#FFFFFF"))
    c.shade(ring(48, 46, 24, 3), rgba("#3A608C"))
    c.shade(rrect(26, 40, 70, 44, 2), rgba("#3A608C"))
    c.shade(circle(48, 54, 9), rgba("#3A608C"))
    c.shade(circle(51, 51, 3), rgba("#9FC3EE"))


def camera_bell(c):
    # A video door bell: a tall plate, the lens above and the button below, 96 x 96.
    c.shade(rrect(0, 0, 96, 96, 20), rgba("#EEF2E6"))
    c.shade(rrect(32, 12, 64, 84, 14), rgba("#3A4A5C"))
    c.shade(circle(48, 32, 9), rgba("#1B2430"))
    c.shade(circle(50, 30, 3), rgba("#9FC3EE"))
    c.shade(circle(48, 62, 10), rgba("#FFFFFF"))
    c.shade(ring(48, 62, 10, 2), rgba("#5FBF6A"))


def camera_outdoor(c):
    # An outdoor camera on batteries: a long body under a hood on a wall arm, 96 x 96.
    c.shade(rrect(0, 0, 96, 96, 20), rgba("#E6EEF7"))
    c.shade(rrect(16, 30, 70, 56, 10), rgba("#FFFFFF"))
    c.shade(rrect(14, 26, 72, 32, 3), rgba("#3A608C"))
    c.shade(circle(62, 43, 8), rgba("#3A608C"))
    c.shade(circle(64, 41, 2.5), rgba("#9FC3EE"))
    c.shade(rrect(24, 40, 40, 46, 2), rgba("#5FBF6A"))
    c.shade(rrect(38, 56, 44, 72, 2), rgba("#3A608C"))
    c.shade(rrect(28, 72, 54, 78, 2), rgba("#3A608C"))


def camera_fisheye(c):
    # A ceiling fisheye camera: a flat disc round one wide lens, 96 x 96.
    c.shade(rrect(0, 0, 96, 96, 20), rgba("#E6EEF7"))
    c.shade(circle(48, 48, 32), rgba("#FFFFFF"))
    c.shade(ring(48, 48, 32, 3), rgba("#3A608C"))
    c.shade(circle(48, 48, 17), rgba("#3A608C"))
    c.shade(ring(48, 48, 12, 2), rgba("#5C7FA8"))
    c.shade(circle(53, 43, 4), rgba("#9FC3EE"))


def camera_station(c):
    # A base station: a box with two aerials and its lights, 96 x 96.
    c.shade(rrect(0, 0, 96, 96, 20), rgba("#E6EEF7"))
    c.shade(rrect(28, 14, 33, 46, 2), rgba("#3A608C"))
    c.shade(rrect(63, 14, 68, 46, 2), rgba("#3A608C"))
    c.shade(rrect(16, 42, 80, 76, 8), rgba("#3A608C"))
    c.shade(rrect(19, 45, 77, 73, 6), rgba("#FFFFFF"))
    c.shade(rrect(26, 56, 32, 62, 3), rgba("#5FBF6A"))
    c.shade(rrect(38, 56, 44, 62, 3), rgba("#5FBF6A"))
    c.shade(rrect(50, 56, 70, 62, 3), rgba("#3A608C"))


def speech_alexa(c):
    # A voice assistant: a speech bubble with the sound it hears, 96 x 96.
    blue = rgba("#1B9BD8")
    c.shade(rrect(0, 0, 96, 96, 20), rgba("#E1F4FC"))
    c.shade(circle(48, 44, 28), blue)
    c.shade(polyline([(30, 62), (24, 80), (44, 68)], 7), blue)
    c.shade(circle(48, 44, 21), rgba("#FFFFFF"))
    for x, h in ((36, 6), (42, 12), (48, 16), (54, 12), (60, 6)):
        c.shade(rrect(x - 2, 44 - h, x + 2, 44 + h, 2), blue)


def speech_google(c):
    # An assistant's four coloured dots on white, 96 x 96.
    c.shade(rrect(0, 0, 96, 96, 20), rgba("#FFFFFF"))
    c.shade(ring(48, 48, 44, 2), rgba("#DADCE0"))
    for x, colour in ((24, "#4285F4"), (40, "#EA4335"), (56, "#FBBC05"), (72, "#34A853")):
        c.shade(circle(x, 48, 6.5), rgba(colour))


def push_call(c):
    # A telephone handset with the ring it makes, 96 x 96.
    green = rgba("#2FA55A")
    c.shade(rrect(0, 0, 96, 96, 20), rgba("#E4F6EA"))
    c.shade(polyline(arc(62, 34, 34, 100, 190, 20), 11), green)
    for a in (100, 190):
        c.shade(polyline(arc(62, 34, 34, a - 8, a + 8, 4), 18), green)
    c.shade(polyline(arc(62, 34, 12, -90, 0, 10), 4), green)
    c.shade(polyline(arc(62, 34, 22, -90, 0, 14), 4), green)


def push_sms(c):
    # A text message: a bubble with three lines of text, 96 x 96.
    orange = rgba("#F08A24")
    c.shade(rrect(0, 0, 96, 96, 20), rgba("#FDF0E2"))
    c.shade(rrect(16, 20, 80, 66, 12), orange)
    c.shade(polyline([(30, 64), (26, 80), (46, 64)], 6), orange)
    for y, w in ((32, 40), (42, 40), (52, 26)):
        c.shade(rrect(28, y - 2.5, 28 + w, y + 2.5, 2.5), rgba("#FFFFFF"))


def camera_cloud(c):
    # Recordings kept in the cloud: a cloud with an arrow going up, 96 x 96.
    blue = rgba("#3D7BE0")
    c.shade(rrect(0, 0, 96, 96, 20), rgba("#E3F1FF"))
    for cx, cy, r in ((34, 56, 14), (52, 46, 19), (68, 58, 12)):
        c.shade(circle(cx, cy, r), blue)
    c.shade(rrect(22, 56, 78, 70, 7), blue)
    white = rgba("#FFFFFF")
    c.shade(rrect(47, 46, 53, 64, 2), white)
    c.shade(polyline([(40, 52), (50, 42), (60, 52)], 5), white)


def order_list(c):
    # The orders: a receipt with its lines and a tick, 96 x 96.
    grey = rgba("#5B6472")
    c.shade(rrect(0, 0, 96, 96, 20), rgba("#EEF0F3"))
    c.shade(rrect(22, 12, 74, 84, 8), grey)
    c.shade(rrect(26, 16, 70, 80, 5), rgba("#FFFFFF"))
    for y in (28, 40, 52):
        c.shade(rrect(32, y - 2, 64, y + 2, 2), grey)
    c.shade(polyline([(36, 66), (43, 73), (58, 60)], 5), rgba("#2FA55A"))


def main(folder):
    os.makedirs(folder, exist_ok=True)
    c = Canvas(96, 96)
    lamp(c, "#FFB020")
    c.save(f"{folder}/device_lamp.png")
    c = Canvas(96, 96)
    plug(c)
    c.save(f"{folder}/device_plug.png")
    c = Canvas(96, 96)
    robot(c)
    c.save(f"{folder}/device_robot.png")
    c = Canvas(48, 48)
    map_robot(c)
    c.save(f"{folder}/map_robot.png")
    c = Canvas(40, 40)
    map_charger(c)
    c.save(f"{folder}/map_charger.png")
    c = Canvas(32, 32)
    map_start(c)
    c.save(f"{folder}/map_start.png")
    c = Canvas(96, 96)
    gateway(c)
    c.save(f"{folder}/device_gateway.png")
    c = Canvas(96, 96)
    camera(c)
    c.save(f"{folder}/device_camera.png")
    # One picture a kind of camera, so the tiles tell them apart.
    for name, draw in (("ptz", camera_ptz), ("bell", camera_bell), ("outdoor", camera_outdoor),
                       ("fisheye", camera_fisheye), ("station", camera_station)):
        c = Canvas(96, 96)
        draw(c)
        c.save(f"{folder}/device_camera_{name}.png")
    c = Canvas(96, 96)
    motion(c)
    c.save(f"{folder}/device_motion.png")
    c = Canvas(96, 96)
    climate(c)
    c.save(f"{folder}/device_climate.png")
    for kind in ("sunny", "overcast", "rain", "cloudy", "clear"):
        for suffix, colour in (("", "#FFFFFF"), ("_orange", "#FF8A1F")):
            c = Canvas(120, 120)
            weather(c, kind, colour)
            c.save(f"{folder}/weather_{kind}{suffix}.png")
    for kind in ("temp", "humidity", "pm25"):
        c = Canvas(48, 48)
        reading(c, kind)
        c.save(f"{folder}/reading_{kind}.png")
    for kind in ("moon", "sun", "home"):
        c = Canvas(48, 48)
        scene_icon(c, kind)
        c.save(f"{folder}/scene_icon_{kind}.png")
    for kind in ("home", "automation"):
        c = Canvas(96, 96)
        message_icon(c, kind)
        c.save(f"{folder}/message_{kind}.png")
    for name, sky, ground, sun_colour in (("dawn", "#FFD8A8", "#8FBF7A", "#FF8A1F"),
                                          ("dusk", "#7A5CA8", "#3D3553", "#FFB020"),
                                          ("night", "#1F2A4D", "#121829", "#F2F2F2")):
        c = Canvas(160, 96)
        scene_cover(c, sky, ground, sun_colour)
        c.save(f"{folder}/scene_cover_{name}.png")
    # The services the cloud lists, each under its name key.
    for key, draw in (("personal_speech_service_alexa", speech_alexa),
                      ("personal_speech_service_google", speech_google),
                      ("personal_push_call_service", push_call),
                      ("personal_push_sms_service", push_sms),
                      ("personal_ipc_service_cloud_storage", camera_cloud),
                      ("personal_ipc_service_order_list", order_list)):
        c = Canvas(96, 96)
        draw(c)
        c.save(f"{folder}/services/{key}.png")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "cloud", "pictures"))
