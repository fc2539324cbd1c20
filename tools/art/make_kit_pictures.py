#!/usr/bin/env python3
"""Draws the shared UI kit's small pictures (list arrows, the checkbox tick,
the empty-list tray, the permission cards' pictures) and the line icons of
the tab bar and the "me" tab's rows as PNG files into the app bundle. Plain
shapes, supersampled; run again after changing a shape."""
import math
import os
import struct
import sys
import zlib

SS = 4  # samples per pixel side


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def shade(self, inside, color, box=None):
        """inside(x, y) -> bool in pixel units; blends color by coverage.
        box (x0, y0, x1, y1), in pixels, bounds where inside can hold."""
        r, g, b, a = color
        x0, y0, x1, y1 = (0, 0, self.w, self.h) if box is None else (
            max(0, int(box[0]) - 1), max(0, int(box[1]) - 1), min(self.w, int(box[2]) + 2), min(self.h, int(box[3]) + 2))
        for py in range(y0, y1):
            for px in range(x0, x1):
                n = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if inside(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS):
                            n += 1
                if n == 0:
                    continue
                cov = n / (SS * SS) * a / 255.0
                dr, dg, db, da = self.px[py][px]
                da_f = da / 255.0
                out_a = cov + da_f * (1 - cov)
                if out_a <= 0:
                    continue
                mix = lambda s, d: int(round((s * cov + d * da_f * (1 - cov)) / out_a))
                self.px[py][px] = (mix(r, dr), mix(g, dg), mix(b, db), int(round(out_a * 255)))

    def clear(self, inside):
        for py in range(self.h):
            for px in range(self.w):
                n = sum(1 for sy in range(SS) for sx in range(SS)
                        if inside(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS))
                if n:
                    r, g, b, a = self.px[py][px]
                    self.px[py][px] = (r, g, b, int(a * (1 - n / (SS * SS))))

    def save(self, path):
        raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row) for row in self.px)
        def chunk(kind, data):
            c = struct.pack(">I", len(data)) + kind + data
            return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)


def rgba(hexstr, a=255):
    v = int(hexstr.lstrip("#"), 16)
    return ((v >> 16) & 255, (v >> 8) & 255, v & 255, a)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, w):
    return lambda x, y: (r - w / 2) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= (r + w / 2) ** 2


def rrect(x0, y0, x1, y1, rad):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + rad), x1 - rad)
        cy = min(max(y, y0 + rad), y1 - rad)
        return (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad
    return inside


def segment_dist(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def polyline(points, w):
    def inside(x, y):
        return any(segment_dist(x, y, *points[i], *points[i + 1]) <= w / 2 for i in range(len(points) - 1))
    return inside


def closed(points):
    return points + [points[0]]


def arc(cx, cy, r, a0, a1, n=24):
    """Points along a circle, angles in degrees, 0 to the right, clockwise on screen."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def line_icons():
    """24-point template icons of the "me" tab's rows (black; the rows tint them), as (name, shapes)
    with shapes in points; a shape is ("line", points), ("ring", cx, cy, r),
    ("disc", cx, cy, r) or ("box", x0, y0, x1, y1, radius)."""
    w = 1.8
    house = [(3, 11.5), (12, 3.5), (21, 11.5)]
    house_body = [(5.5, 9.5), (5.5, 20.5), (18.5, 20.5), (18.5, 9.5)]
    gear_teeth = [("line", [(12 + 7.2 * math.cos(math.radians(a)), 12 + 7.2 * math.sin(math.radians(a))),
                            (12 + 9.8 * math.cos(math.radians(a)), 12 + 9.8 * math.sin(math.radians(a)))], 3.2)
                  for a in range(0, 360, 45)]
    return [
        ("jv_usercenter_family", [("line", house, w), ("line", house_body, w), ("line", [(10, 20.5), (10, 14.5), (14, 14.5), (14, 20.5)], w)]),
        ("jv_usercenter_message", [("line", closed([(3, 5.5), (21, 5.5), (21, 18.5), (3, 18.5)]), w),
                                   ("line", [(3.5, 6.5), (12, 13), (20.5, 6.5)], w)]),
        ("jv_usercenter_help", [("ring", 12, 12, 9),
                                ("line", arc(12, 9.5, 2.8, 180, 400, 16) + [(12, 14)], w), ("disc", 12, 17, 1.2)]),
        ("jv_usercenter_setting", [("ring", 12, 12, 3), ("ring", 12, 12, 7.2)] + gear_teeth),
        ("jv_usercenter_moreservice", [("line", closed([(x0, y0), (x0 + 6.5, y0), (x0 + 6.5, y0 + 6.5), (x0, y0 + 6.5)]), w)
                                       for x0 in (4, 13.5) for y0 in (4, 13.5)]),
        ("jv_usercenter_iwatch", [("box", 6.5, 6, 17.5, 18, 3), ("line", [(9, 6), (9.5, 2.5), (14.5, 2.5), (15, 6)], w),
                                  ("line", [(9, 18), (9.5, 21.5), (14.5, 21.5), (15, 18)], w),
                                  ("line", [(12, 9), (12, 12), (14, 13.5)], 1.5)]),
        ("jv_usercenter_mall", [("line", closed([(4.5, 8.5), (19.5, 8.5), (19, 21), (5, 21)]), w),
                                ("line", arc(12, 8.5, 3.5, 180, 360, 12), w)]),
    ]


def tab_icons():
    """The "me" tab's pictures, filled like the home tab's, 28 points."""
    person = [("disc", 14, 9.5, 5.5), ("fill", lambda x, y: y <= 24.5 and (x - 14) ** 2 + (y - 24.5) ** 2 <= 9.8 ** 2)]
    return [("jv_tabbar_profile_normal", person, "#8A8A99"), ("jv_tabbar_profile_select", person, "#FF5A28")]


def draw_icon(path, shapes, scale=3, colour="#000000", size=24):
    c = Canvas(size * scale, size * scale)
    black = rgba(colour)
    for shape in shapes:
        kind = shape[0]
        if kind == "line":
            c.shade(polyline([(x * scale, y * scale) for x, y in shape[1]], shape[2] * scale), black)
        elif kind == "ring":
            c.shade(ring(shape[1] * scale, shape[2] * scale, shape[3] * scale, 1.8 * scale), black)
        elif kind == "disc":
            c.shade(circle(shape[1] * scale, shape[2] * scale, shape[3] * scale), black)
        elif kind == "box":
            x0, y0, x1, y1, rad = (v * scale for v in shape[1:])
            outer, inner = rrect(x0, y0, x1, y1, rad), rrect(x0 + 1.8 * scale, y0 + 1.8 * scale, x1 - 1.8 * scale, y1 - 1.8 * scale, max(rad - 1.8 * scale, 0))
            c.shade(lambda x, y: outer(x, y) and not inner(x, y), black)
        elif kind == "fill":
            test = shape[1]
            c.shade(lambda x, y: test(x / scale, y / scale), black)
    c.save(path)


def icons(root):
    rows = f"{root}/JVSmartUserCenterDefaultUISkin.bundle/images"
    os.makedirs(rows, exist_ok=True)
    for name, shapes in line_icons():
        draw_icon(f"{rows}/{name}@3x.png", shapes)
    # Tab pictures may be drawn as they are: in the bar's title colours.
    for name, shapes, colour in tab_icons():
        draw_icon(f"{root}/{name}@3x.png", shapes, colour=colour, size=28)
    # The "me" tab's scan button: four corners of a frame and the scan line.
    w = 1.8
    corners = [[(3, 8), (3, 3), (8, 3)], [(16, 3), (21, 3), (21, 8)], [(21, 16), (21, 21), (16, 21)], [(8, 21), (3, 21), (3, 16)]]
    draw_icon(f"{root}/DURezadIviverirArovudeVir.bundle/jv_user_scan@3x.png",
              [("line", c, w) for c in corners] + [("line", [(6, 12), (18, 12)], w)], colour="#22242C")


def main(root):
    grey = rgba("#C4C6CD")
    # List row arrow.
    c = Canvas(8, 14); c.shade(polyline([(1.5, 1.5), (6.5, 7), (1.5, 12.5)], 1.6), grey); c.save(f"{root}/cell_view_arrow.png")
    # Empty list: a tray with a little sparkle.
    c = Canvas(120, 100)
    c.shade(rrect(14, 30, 106, 86, 10), rgba("#E6E8EE"))
    c.shade(rrect(22, 38, 98, 78, 6), rgba("#F7F8FA"))
    c.shade(polyline([(36, 58), (50, 58), (56, 66), (64, 66), (70, 58), (84, 58)], 3), rgba("#C8CBD2"))
    c.shade(circle(92, 20, 5), rgba("#D7DAE0"))
    c.save(f"{root}/jv_list_empty.png")
    # Checkbox tick: a filled disc with the tick cut out (drawn as a template).
    c = Canvas(22, 22); c.shade(circle(11, 11, 11), rgba("#000000"))
    c.clear(polyline([(6, 11.5), (9.5, 15), (16, 7.5)], 2.2)); c.save(f"{root}/JXViews.bundle/jx_checkbox.png")
    b = f"{root}/DURezadIviverirArovudeVir.bundle"
    # Location card: the settings row's background, the pin, the arrow.
    c = Canvas(262, 114); c.shade(rrect(0, 12, 262, 102, 12), rgba("#F3F4F6")); c.save(f"{b}/jv_activator_locationAlert_bg.png")
    c = Canvas(24, 24); c.shade(rrect(0, 0, 24, 24, 6), rgba("#2F80FF"))
    c.shade(polyline([(6, 12), (18, 6), (13, 18), (12, 12), (6, 12)], 1.6), rgba("#FFFFFF"))
    c.save(f"{b}/jv_activator_locationAlert_icon.png")
    c = Canvas(9, 9); c.shade(polyline([(3, 1), (6.5, 4.5), (3, 8)], 1.4), rgba("#000000")); c.save(f"{b}/jv_activator_small_arrowRight.png")
    # Bluetooth cards.
    c = Canvas(31, 36); c.shade(rrect(0, 0, 31, 36, 7), rgba("#2F80FF"))
    c.shade(polyline([(10, 11), (21, 23), (15.5, 28), (15.5, 8), (21, 13), (10, 25)], 2), rgba("#FFFFFF"))
    c.save(f"{b}/jv_bleShare_tipsIcon.png")
    c = Canvas(10, 7); c.shade(polyline([(1, 1.5), (5, 5.5), (9, 1.5)], 1.5), rgba("#81828B")); c.save(f"{b}/jv_bleShare_tipsArrow.png")
    for name, on in (("jv_activator_bleSystem", True), ("jv_activator_bleShare_bg", False)):
        c = Canvas(195, 152)
        c.shade(rrect(0, 0, 195, 152, 14), rgba("#F3F4F6"))
        c.shade(rrect(14, 40, 181, 112, 10), rgba("#FFFFFF"))
        c.shade(polyline([(34, 66), (46, 78), (40, 84), (40, 60), (46, 66), (34, 90)], 2.5), rgba("#2F80FF"))
        c.shade(rrect(128, 62, 166, 90, 14), rgba("#34C759" if on else "#D1D3D9"))
        knob = 152 if on else 142
        c.shade(circle(knob, 76, 12), rgba("#FFFFFF"))
        c.save(f"{b}/{name}.png")
    c = Canvas(6, 9); c.shade(polyline([(1, 1), (5, 4.5), (1, 8)], 1.3), rgba("#000000")); c.save(f"{b}/jv_activator_bleLimit_arrow.png")
    c = Canvas(6, 9); c.shade(polyline([(0.5, 5), (2.3, 7), (5.5, 2)], 1.3), rgba("#000000")); c.save(f"{b}/jv_activator_bleEnable.png")
    icons(root)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "app", "bundle"))
