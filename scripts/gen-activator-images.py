#!/usr/bin/env python3
"""Draws the pairing steps' pictures into app/bundle/Activator.bundle: the
progress step's stage icons and its GIF marks (loading, done), the guide
pages' buttons, the radar's manual-add bubble, its close mark and the
gateway box's arrow, the Wi-Fi steps' field icons (grey while the field is
empty, dark once it holds text), the switch-network mark, the open eye
of the password fields (in the kit's own bundle), and the mesh card's
header picture with its two vector animations (the scan's ripples,
"bluetoothscan", and a row's spinner, "SearchZeroActivator"). Plain shapes in the brand's orange and greys; run again
after changing a shape."""
import json
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "app", "bundle", "Activator.bundle")
KIT = os.path.join(os.path.dirname(__file__), "..", "app", "bundle", "DURezadIviverirArovudeVir.bundle")
ORANGE = (0xFF, 0x5A, 0x28)
GREY = (0xC1, 0xC1, 0xC1)
LIGHT = (0xF2, 0xF3, 0xF5)
DARK = (0x49, 0x50, 0x54)
WHITE = (0xFF, 0xFF, 0xFF)
BLUE = (0x00, 0x91, 0xFF)
EDGE = (0xE4, 0xE5, 0xE9)


def png(path, w, h, pixel):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            raw.extend(pixel(x, y))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def lzw(indices):
    # Literal codes only, with a clear code before the table would widen
    # the codes past 9 bits: a valid stream every decoder reads.
    clear, end = 256, 257
    codes, since = [clear], 0
    for i in indices:
        if since == 254:
            codes.append(clear)
            since = 0
        codes.append(i)
        since += 1
    codes.append(end)
    bits, nbits, out = 0, 0, bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += 9
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 0xFF)
    blocks = bytearray([8])
    for i in range(0, len(out), 255):
        part = out[i:i + 255]
        blocks.append(len(part))
        blocks.extend(part)
    blocks.append(0)
    return bytes(blocks)


def gif(path, w, h, palette, frames, delay):
    pal = list(palette) + [(0, 0, 0)] * (256 - len(palette))
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF7, 0, 0))
    for c in pal:
        data.extend(bytes(c))
    data.extend(b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00")
    for frame in frames:
        # Index 0 is transparent.
        data.extend(b"\x21\xF9\x04" + struct.pack("<BHB", 0x09, delay, 0) + b"\x00")
        data.extend(b"\x2C" + struct.pack("<HHHHB", 0, 0, w, h, 0))
        data.extend(lzw([frame(x, y) for y in range(h) for x in range(w)]))
    data.extend(b"\x3B")
    with open(path, "wb") as f:
        f.write(data)


def ring(x, y, size, inner, outer):
    c = (size - 1) / 2
    d = math.hypot(x - c, y - c)
    return inner <= d <= outer, math.atan2(y - c, x - c)


def disc(colour, size, check=False, alpha_out=0):
    def pixel(x, y):
        c = (size - 1) / 2
        inside = math.hypot(x - c, y - c) <= size / 2 - 0.5
        if not inside:
            return (0, 0, 0, alpha_out)
        if check:
            u, v = x / size, y / size
            if abs(v - (0.55 + (u - 0.42) * 1.0)) < 0.07 and 0.25 < u < 0.45 or abs(v - (0.66 - (u - 0.44) * 1.05)) < 0.07 and 0.42 < u < 0.76:
                return WHITE + (255,)
        return colour + (255,)
    return pixel


def stage_icon(kind):
    size = 128
    def pixel(x, y):
        on, angle = ring(x, y, size, 52, 63)
        c = (size - 1) / 2
        d = math.hypot(x - c, y - c)
        if d > 63.5:
            return (0, 0, 0, 0)
        if on:
            return ORANGE + (255,)
        if kind == "search" and (abs(math.hypot(x - 56, y - 56) - 18) < 4 or (x > 66 and abs((x - 66) - (y - 66)) < 5 and x < 88)):
            return DARK + (255,)
        if kind == "icloud" and (math.hypot(x - 52, y - 70) < 16 or math.hypot(x - 72, y - 62) < 20 or (40 < x < 90 and 66 < y < 86)):
            return DARK + (255,)
        if kind == "setting" and (abs(math.hypot(x - c, y - c) - 22) < 6 or (math.hypot(x - c, y - c) < 34 and int((math.degrees(math.atan2(y - c, x - c)) + 360) / 30) % 2 == 0 and math.hypot(x - c, y - c) > 26)):
            return DARK + (255,)
        return LIGHT + (255,)
    return pixel


def bubble(w, h, tail):
    # A white rounded box with a thin edge and a tail down at its middle.
    body, r = h - tail, 10
    def pixel(x, y):
        cx = min(max(x, r), w - 1 - r)
        cy = min(max(y, r), body - 1 - r)
        d = math.hypot(x - cx, y - cy)
        in_tail = y >= body - 1 and abs(x - (w - 1) / 2) <= (h - y) * 0.9
        if d <= r - 1 or in_tail:
            return WHITE + (255,)
        if d <= r:
            return EDGE + (255,)
        return (0, 0, 0, 0)
    return pixel


def cross(size, colour):
    def pixel(x, y):
        c = (size - 1) / 2
        near = abs(x - y) < 1.2 or abs(x + y - (size - 1)) < 1.2
        return colour + (255,) if near and abs(x - c) <= size * 0.22 and abs(y - c) <= size * 0.22 else (0, 0, 0, 0)
    return pixel


def chevron(w, h, colour):
    def pixel(x, y):
        half = (h - 1) / 2
        return colour + (255,) if abs(x - (w - 2) * (1 - abs(y - half) / half) - 0.5) < 1.2 else (0, 0, 0, 0)
    return pixel


def wifi_icon(colour):
    def pixel(x, y):
        cx, cy = 11.5, 18.5
        d = math.hypot(x - cx, y - cy)
        up = y < cy - 1 and abs(x - cx) < (cy - y) * 1.05
        on = up and any(abs(d - r) < 1.1 for r in (5, 9.5, 14))
        return colour + (255,) if on or d < 1.8 else (0, 0, 0, 0)
    return pixel


def lock_icon(colour):
    def pixel(x, y):
        body = 5 <= x <= 18 and 10 <= y <= 20
        shackle = y < 11 and abs(math.hypot(x - 11.5, y - 10) - 4.5) < 1.1
        keyhole = math.hypot(x - 11.5, y - 14.5) < 1.6
        return colour + (255,) if (body and not keyhole) or shackle else (0, 0, 0, 0)
    return pixel


def switch_icon(colour):
    # Two arrows, one over the other, pointing opposite ways.
    def pixel(x, y):
        top = abs(y - 8) < 1.1 and 4 <= x <= 19 or (x >= 15 and abs(abs(y - 8) - (19 - x)) < 1.1 and x <= 19)
        bottom = abs(y - 16) < 1.1 and 4 <= x <= 19 or (x <= 8 and abs(abs(y - 16) - (x - 4)) < 1.1 and x >= 4)
        return colour + (255,) if top or bottom else (0, 0, 0, 0)
    return pixel


def eye_icon(colour):
    def pixel(x, y):
        outline = abs(math.hypot(x - 11.5, (y - 11.5) * 2) - 10) < 1.5
        pupil = math.hypot(x - 11.5, y - 11.5) < 3
        return colour + (255,) if outline or pupil else (0, 0, 0, 0)
    return pixel


def lottie(path, name, w, h, frames, layers):
    doc = {"v": "5.5.2", "fr": 60, "ip": 0, "op": frames, "w": w, "h": h, "nm": name, "ddd": 0, "assets": [],
           "layers": layers}
    with open(path, "w") as f:
        json.dump(doc, f, separators=(",", ":"))
        f.write("\n")


def still(v):
    return {"a": 0, "k": v}


def ring_layer(index, cx, cy, rgba, width, start, frames, size_from, size_to):
    # A circle whose outline grows and fades over `frames`, starting at `start`.
    ease = {"i": {"x": [0.5], "y": [0.5]}, "o": {"x": [0.5], "y": [0.5]}}
    grow = {"a": 1, "k": [dict(t=start, s=[size_from, size_from], **ease), {"t": start + frames, "s": [size_to, size_to]}]}
    fade = {"a": 1, "k": [dict(t=start, s=[100], **ease), {"t": start + frames, "s": [0]}]}
    shapes = [{"ty": "gr", "nm": "ring", "it": [
        {"ty": "el", "nm": "ellipse", "d": 1, "p": still([0, 0]), "s": grow},
        {"ty": "st", "nm": "stroke", "c": still(rgba), "o": still(100), "w": still(width), "lc": 2, "lj": 2},
        {"ty": "tr", "p": still([0, 0]), "a": still([0, 0]), "s": still([100, 100]), "r": still(0), "o": still(100)}]}]
    return {"ddd": 0, "ind": index, "ty": 4, "nm": "ring%d" % index, "sr": 1,
            "ks": {"o": fade, "r": still(0), "p": still([cx, cy, 0]), "a": still([0, 0, 0]), "s": still([100, 100, 100])},
            "ao": 0, "shapes": shapes, "ip": start, "op": start + frames, "st": 0, "bm": 0}


def dot_layer(index, cx, cy, rgba, size, frames):
    shapes = [{"ty": "gr", "nm": "dot", "it": [
        {"ty": "el", "nm": "ellipse", "d": 1, "p": still([0, 0]), "s": still([size, size])},
        {"ty": "fl", "nm": "fill", "c": still(rgba), "o": still(100), "r": 1},
        {"ty": "tr", "p": still([0, 0]), "a": still([0, 0]), "s": still([100, 100]), "r": still(0), "o": still(100)}]}]
    return {"ddd": 0, "ind": index, "ty": 4, "nm": "dot", "sr": 1,
            "ks": {"o": still(100), "r": still(0), "p": still([cx, cy, 0]), "a": still([0, 0, 0]), "s": still([100, 100, 100])},
            "ao": 0, "shapes": shapes, "ip": 0, "op": frames, "st": 0, "bm": 0}


def spinner_layer(index, size, rgba, frames):
    ease = {"i": {"x": [0.5], "y": [0.5]}, "o": {"x": [0.5], "y": [0.5]}}
    turn = {"a": 1, "k": [dict(t=0, s=[0], **ease), {"t": frames, "s": [360]}]}
    c = size / 2
    shapes = [{"ty": "gr", "nm": "arc", "it": [
        {"ty": "el", "nm": "ellipse", "d": 1, "p": still([0, 0]), "s": still([size - 4, size - 4])},
        {"ty": "st", "nm": "stroke", "c": still(rgba), "o": still(100), "w": still(2.5), "lc": 2, "lj": 2},
        {"ty": "tr", "p": still([0, 0]), "a": still([0, 0]), "s": still([100, 100]), "r": still(0), "o": still(100)}]},
        {"ty": "tm", "nm": "trim", "s": still(0), "e": still(30), "o": still(0), "m": 1}]
    return {"ddd": 0, "ind": index, "ty": 4, "nm": "spinner", "sr": 1,
            "ks": {"o": still(100), "r": turn, "p": still([c, c, 0]), "a": still([0, 0, 0]), "s": still([100, 100, 100])},
            "ao": 0, "shapes": shapes, "ip": 0, "op": frames, "st": 0, "bm": 0}


def header(w, h):
    # A soft blue band that fades to white at the bottom.
    def pixel(x, y):
        t = y / (h - 1)
        top, bottom = (0xE8, 0xF2, 0xFF), WHITE
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    p = lambda name: os.path.join(OUT, name)
    for kind in ("search", "icloud", "setting"):
        png(p("jv_activator_search_%s.png" % kind), 128, 128, stage_icon(kind))
    png(p("jv_activator_search__step1.png"), 20, 20, disc(GREY, 20))
    png(p("jv_activator_search__step2.png"), 20, 20, disc(GREY, 20))
    png(p("jv_activator_search_done_icon.png"), 20, 20, disc(ORANGE, 20, check=True))
    # Loading: an orange arc going round a grey ring, 12 frames of 80 ms.
    palette = [(0, 0, 0), ORANGE, GREY, WHITE]
    def loading(step):
        def f(x, y):
            on, angle = ring(x, y, 20, 6.5, 9.5)
            if not on:
                return 0
            a = (math.degrees(angle) - step * 30) % 360
            return 1 if a < 90 else 2
        return f
    gif(p("jv_activator_search_loading.gif"), 20, 20, palette, [loading(i) for i in range(12)], 8)
    # Done: the disc fills orange from the centre, 6 frames of 60 ms.
    def done(step):
        def f(x, y):
            d = math.hypot(x - 9.5, y - 9.5)
            return 1 if d <= 2 + step * 1.6 else (2 if d <= 9.5 else 0)
        return f
    gif(p("jv_activator_search_done.gif"), 20, 20, palette, [done(i) for i in range(6)], 6)
    png(p("jv_activator_play_icon.png"), 24, 18, lambda x, y: ORANGE + (255,) if abs(y - 8.5) < (x - 5) * 0.6 and 5 < x < 19 else (0, 0, 0, 0))
    png(p("jv_activator_sureTips_littleIcon_nor.png"), 14, 14, lambda x, y: DARK + (255,) if x in (0, 13) or y in (0, 13) else (0, 0, 0, 0))
    png(p("jv_activator_sureTips_littleIcon_sel.png"), 14, 14, disc(ORANGE, 14, check=True, alpha_out=255))
    png(p("jv_manual_activator_tipsBgIcon.png"), 320, 68, bubble(320, 68, 8))
    png(p("jv_search_activator_closeIcon.png"), 24, 24, cross(24, (0x81, 0x82, 0x8B)))
    png(p("jv_search_activator_arrowIcon.png"), 8, 12, chevron(8, 12, BLUE))
    for state, colour in (("normal", (0xA2, 0xA3, 0xAA)), ("selected", DARK)):
        png(p("jv_wifi_%s.png" % state), 24, 24, wifi_icon(colour))
        png(p("jv_password_%s.png" % state), 24, 24, lock_icon(colour))
    png(p("jv_activator_wifi_changeIcon.png"), 24, 24, switch_icon(BLUE))
    png(os.path.join(KIT, "jv_password_open.png"), 24, 24, eye_icon(DARK))
    png(p("jv_search_meshble.png"), 327, 106, header(327, 106))
    blue = [0.0, 0.569, 1.0, 1]
    lottie(p("bluetoothscan.json"), "bluetoothscan", 120, 60, 90,
           [dot_layer(1, 60, 30, blue, 10, 90)] + [ring_layer(2 + i, 60, 30, blue, 2, i * 30, 60, 10, 56) for i in range(2)])
    lottie(p("SearchZeroActivator.json"), "SearchZeroActivator", 24, 24, 45, [spinner_layer(1, 24, blue, 45)])
    png(p("jv_password_hidden.png"), 24, 24, lambda x, y: DARK + (255,) if abs(math.hypot(x - 11.5, (y - 11.5) * 2) - 10) < 1.5 or abs(x - y) < 1 else (0, 0, 0, 0))


if __name__ == "__main__":
    main()
