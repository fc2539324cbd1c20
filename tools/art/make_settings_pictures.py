#!/usr/bin/env python3
"""Draws the "me" tab's service screens' pictures: the feedback talk's
bubbles and the service's avatar, the voice-assistant linking screen and
its guidance pop-up, the more-services page's background and empty
picture, the voice control screen and its home-screen shortcut dialog, and
the kit bundle's copies of the selection marks and quick switch. Run again
after changing a shape."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import arc, circle, polyline, rgba, rrect  # noqa: E402
from picture_scales import ScaledCanvas, draw  # noqa: E402

WHITE = rgba("#FFFFFF")
BRAND = "#FF4800"
PURPLE = "#7B61FF"
ALEXA = "#00A8E1"


def ring_of(cx, cy, r, w):
    return lambda x, y: (r - w / 2) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= (r + w / 2) ** 2


def cross(c, cx, cy, half, w, colour):
    c.fill(polyline([(cx - half, cy - half), (cx + half, cy + half)], w), colour)
    c.fill(polyline([(cx + half, cy - half), (cx - half, cy + half)], w), colour)


def tick(c, cx, cy, size, w, colour):
    c.fill(polyline([(cx - size * 0.5, cy), (cx - size * 0.12, cy + size * 0.38), (cx + size * 0.55, cy - size * 0.35)], w), colour)


def microphone(c, cx, cy, size, colour):
    """A microphone: a capsule, its cradle and stand, size points high."""
    s = size / 24
    c.fill(rrect(cx - 3.5 * s, cy - 10 * s, cx + 3.5 * s, cy + 3 * s, 3.5 * s), colour)
    c.fill(polyline(arc(cx, cy - 1 * s, 7 * s, 0, 180, 16), 1.8 * s), colour)
    c.fill(polyline([(cx, cy + 6 * s), (cx, cy + 10 * s)], 1.8 * s), colour)
    c.fill(polyline([(cx - 4 * s, cy + 10.5 * s), (cx + 4 * s, cy + 10.5 * s)], 1.8 * s), colour)


def bubble(colour, tail_left):
    def drawing(c):
        """A talk bubble, 40 points, stretched between its caps: the body
        with a tail beside the first line, on the sender's side."""
        col = rgba(colour)
        x0, x1 = (8, 40) if tail_left else (0, 32)
        c.fill(rrect(x0, 0, x1, 40, 8), col)
        if tail_left:
            c.fill(lambda x, y: 1 <= x <= 9 and abs(y - 16) <= (x - 1) * 0.75, col)
        else:
            c.fill(lambda x, y: 31 <= x <= 39 and abs(y - 16) <= (39 - x) * 0.75, col)
    return drawing


def service_avatar(c):
    """The service's avatar, 40 points: the brand's disc with a headset."""
    c.fill(circle(20, 20, 20), rgba(BRAND))
    c.fill(polyline(arc(20, 21, 9, 180, 360, 20), 2.2), WHITE)
    c.fill(rrect(9.5, 20, 14, 28, 2), WHITE)
    c.fill(rrect(26, 20, 30.5, 28, 2), WHITE)
    c.fill(polyline([(28, 28), (27, 31), (22, 32)], 1.6), WHITE)


def alexa_mark(c, cx, cy, r, colour):
    """The voice assistant's mark: a ring that ends in a speech tail."""
    c.fill(ring_of(cx, cy, r, r * 0.32), rgba(colour))
    c.fill(lambda x, y: cy + r * 0.35 <= y <= cy + r * 1.15 and cx - r * 0.85 <= x <= cx - r * 0.2 and
           x - (cx - r * 0.85) >= (y - (cy + r * 0.35)) * 0.6, rgba(colour))
    c.erase(circle(cx, cy, r * 0.84))


def guidance_icon(c):
    """The linking screen's and the pop-up's icon, 72 points: the
    assistant's ring on a light card."""
    c.fill(rrect(0, 0, 72, 72, 16), rgba("#F2F3F5"))
    alexa_mark(c, 36, 34, 20, ALEXA)


def content_image(c):
    """The linking screen's picture, 249 x 72: the app's icon, a chain of
    dots and the assistant's mark."""
    c.fill(rrect(24, 6, 84, 66, 14), rgba(BRAND))
    c.fill(polyline([(38, 37), (54, 22), (70, 37)], 4.5), WHITE)
    c.fill(rrect(43, 34, 65, 54, 1.5), WHITE)
    for i in range(5):
        c.fill(circle(104 + i * 10, 36, 2.4), rgba("#C5C7CB"))
    c.fill(circle(195, 36, 30), rgba("#E6F6FC"))
    alexa_mark(c, 195, 34, 17, ALEXA)


def link_done(c):
    """Linked, 54 points: a green disc with a white tick."""
    c.fill(circle(27, 27, 27), rgba("#2FC26B"))
    tick(c, 27, 27, 24, 4, WHITE)


def link_failed(c):
    """Not linked, 54 points: a red disc with a white exclamation mark."""
    c.fill(circle(27, 27, 27), rgba("#F04B3C"))
    c.fill(rrect(24.8, 13, 29.2, 32, 2.2), WHITE)
    c.fill(circle(27, 39.5, 2.6), WHITE)


def guidance_close(c):
    """The pop-up's close button, 44 points: a white ring with a cross,
    over the dimmed screen."""
    c.fill(ring_of(22, 22, 17, 2), WHITE)
    cross(c, 22, 22, 6, 2.2, WHITE)


def more_services_background(path):
    """The more-services page's background behind a clear bar: a soft
    warm wash fading into the page grey by a third of the way down."""
    top, bottom = rgba("#FFE9DD"), rgba("#F4F5F7")
    for s in (2, 3):
        c = ScaledCanvas(375 / 2, 812 / 2, s)
        w, h = c.w, c.h
        for y in range(h):
            t = min(1.0, y / (h * 0.35))
            t = t * t * (3 - 2 * t)
            col = tuple(int(top[i] * (1 - t) + bottom[i] * t) for i in range(3)) + (255,)
            c.px[y] = [col] * w
        c.save(f"{path}@{s}x.png")


def third_party_empty(c):
    """No services linked, 120 points: two grey links apart."""
    grey = rgba("#D9DBE0")
    c.fill(circle(60, 60, 52), rgba("#F2F3F5"))
    c.fill(lambda x, y: (rrect(22, 46, 56, 74, 14)(x, y) and not rrect(28, 52, 50, 68, 8)(x, y)), grey)
    c.fill(lambda x, y: (rrect(64, 46, 98, 74, 14)(x, y) and not rrect(70, 52, 92, 68, 8)(x, y)), grey)


def speech_circle(c):
    """The voice screen's circle behind the talk button, 120 points: a
    faint white disc with a brighter rim."""
    c.fill(circle(60, 60, 60), rgba("#FFFFFF", 0x1F))
    c.fill(ring_of(60, 60, 59, 1.5), rgba("#FFFFFF", 0x4D))


def speech_touch(c):
    """The talk button, 94 points: the voice purple with a white
    microphone."""
    c.fill(circle(47, 47, 47), rgba(PURPLE))
    microphone(c, 47, 45, 40, WHITE)


def hint_arrow(c):
    """The hint's arrow towards the talk button, 14 x 8: a white chevron."""
    c.fill(polyline([(1.5, 1.5), (7, 6.5), (12.5, 1.5)], 1.6), rgba("#FFFFFF", 0xCC))


def question(c, colour):
    c.fill(polyline(arc(27, 23, 5.5, 180, 400, 18) + [(27, 31)], 2.6), colour)
    c.fill(circle(27, 36.5, 1.8), colour)


def hint(selected):
    def drawing(c):
        """The help button, 54 points: a white ring with a question mark,
        filled white with a purple mark while the help shows."""
        if selected:
            c.fill(circle(27, 27, 20), WHITE)
            question(c, rgba(PURPLE))
        else:
            c.fill(ring_of(27, 27, 19, 2), WHITE)
            question(c, WHITE)
    return drawing


def speech_close(colour):
    def drawing(c):
        """The close button, 54 points: a ring with a cross."""
        c.fill(ring_of(27, 27, 19, 2), rgba(colour))
        cross(c, 27, 27, 7, 2.4, rgba(colour))
    return drawing


def voice_banner(c):
    """The shortcut dialog's banner, 253 x 27, stretched to the card: a
    pale purple pill."""
    c.fill(rrect(0, 0, 253, 27, 13.5), rgba("#EDE9FF"))
    for i, x in enumerate(range(30, 230, 8)):
        hgt = 3 + 5 * abs(math.sin(i * 0.7))
        c.fill(rrect(x, 13.5 - hgt, x + 3, 13.5 + hgt, 1.5), rgba("#D5CCFF"))


def voice_icon(c):
    """The shortcut dialog's icon on the banner, 40 points: the voice
    purple with a white microphone."""
    c.fill(circle(20, 20, 20), rgba(PURPLE))
    microphone(c, 20, 19, 20, WHITE)


def selection_free(c):
    """A free choice, 22 points: a grey ring."""
    c.fill(ring_of(11, 11, 9.5, 1.5), rgba("#C5C7CB"))


def kit_switch(on):
    def drawing(c):
        """The quick switch, 44 points: a power ring, grey when off, green
        when on."""
        colour = rgba("#00CC99" if on else "#C9CBD1")
        c.fill(circle(22, 22, 15), colour)
        c.erase(circle(22, 22, 13))
        c.fill(lambda x, y: (22 - x) ** 2 + (23 - y) ** 2 <= 8 ** 2 and (22 - x) ** 2 + (23 - y) ** 2 >= 6 ** 2 and
               not (y < 20 and abs(x - 22) < 3.5), colour)
        c.fill(rrect(21, 13, 23, 23, 1), colour)
    return drawing


def main(root):
    va = f"{root}/JVValueAddedServiceModule.bundle/images"
    speech = f"{root}/speechResource.bundle"
    kit = f"{root}/DURezadIviverirArovudeVir.bundle"
    for d in (va, speech, kit):
        os.makedirs(d, exist_ok=True)
    draw(f"{root}/at_feedback_bubble1", 40, 40, bubble("#FFFFFF", True))
    draw(f"{root}/at_feedback_bubble2", 40, 40, bubble("#2374CC", False))
    draw(f"{root}/jv_feedback_jvheadicon", 40, 40, service_avatar)
    draw(f"{root}/at_feedback_send_fail", 20, 20, link_failed_small)
    draw(f"{va}/jv_alexa_guidance_icon", 72, 72, guidance_icon)
    draw(f"{va}/jv_alexa_content_image_source", 249, 72, content_image)
    draw(f"{va}/alexa_link_icon", 54, 54, link_done)
    draw(f"{va}/alexa_link_icon_failure", 54, 54, link_failed)
    draw(f"{va}/jv_alexa_guidance_close", 44, 44, guidance_close)
    more_services_background(f"{va}/jv_more_service_bg")
    draw(f"{va}/jv_thirdparty_empty", 120, 120, third_party_empty)
    draw(f"{speech}/jv_speech_circle", 120, 120, speech_circle)
    draw(f"{speech}/jv_speech_touch", 94, 94, speech_touch)
    draw(f"{speech}/touch_hint_arrow", 14, 8, hint_arrow)
    draw(f"{speech}/jv_hint", 54, 54, hint(False))
    draw(f"{speech}/jv_hint2", 54, 54, hint(True))
    draw(f"{speech}/jv_speech_close", 54, 54, speech_close("#FFFFFF"))
    draw(f"{speech}/jv_speech_close_gray", 54, 54, speech_close("#8A8A99"))
    draw(f"{speech}/jv_speech_voice_bg", 253, 27, voice_banner)
    draw(f"{speech}/jv_speech_voice_icon", 40, 40, voice_icon)
    draw(f"{kit}/jv_device_selection_1", 22, 22, selection_free)
    draw(f"{kit}/jv_switch_close", 44, 44, kit_switch(False))
    draw(f"{kit}/jv_switch_open", 44, 44, kit_switch(True))


def link_failed_small(c):
    """A message that was not sent, 20 points: a red disc with a white
    exclamation mark."""
    c.fill(circle(10, 10, 10), rgba("#F04B3C"))
    c.fill(rrect(9, 4.5, 11, 12, 1), WHITE)
    c.fill(circle(10, 15, 1.2), WHITE)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
