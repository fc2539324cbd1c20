"""Pictures drawn in points at each screen scale: a drawing function gets
the canvas and the scale and works in points (p(x) = x * scale), so one
drawing gives the @2x and the @3x file. Shapes are those of
make_kit_pictures.py, kept to a box so large pictures draw in time."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_kit_pictures import SS, Canvas  # noqa: E402


class ScaledCanvas(Canvas):
    def __init__(self, w_pt, h_pt, scale):
        super().__init__(int(round(w_pt * scale)), int(round(h_pt * scale)))
        self.s = scale

    def fill(self, inside, color, box=None):
        """Like shade, with inside(x, y) in points, only over box (points)."""
        s = self.s
        x0, y0, x1, y1 = box or (0, 0, self.w / s, self.h / s)
        px0, py0 = max(0, int(x0 * s) - 1), max(0, int(y0 * s) - 1)
        px1, py1 = min(self.w, int(x1 * s) + 2), min(self.h, int(y1 * s) + 2)
        r, g, b, a = color
        for py in range(py0, py1):
            row = self.px[py]
            for px in range(px0, px1):
                n = 0
                for sy in range(SS):
                    y = (py + (sy + 0.5) / SS) / s
                    for sx in range(SS):
                        if inside((px + (sx + 0.5) / SS) / s, y):
                            n += 1
                if n == 0:
                    continue
                cov = n / (SS * SS) * a / 255.0
                dr, dg, db, da = row[px]
                da_f = da / 255.0
                out_a = cov + da_f * (1 - cov)
                mix = lambda c, d: int(round((c * cov + d * da_f * (1 - cov)) / out_a))
                row[px] = (mix(r, dr), mix(g, dg), mix(b, db), int(round(out_a * 255)))

    def erase(self, inside, box=None):
        """Like clear, with inside(x, y) in points, only over box (points)."""
        s = self.s
        x0, y0, x1, y1 = box or (0, 0, self.w / s, self.h / s)
        for py in range(max(0, int(y0 * s) - 1), min(self.h, int(y1 * s) + 2)):
            for px in range(max(0, int(x0 * s) - 1), min(self.w, int(x1 * s) + 2)):
                n = sum(1 for sy in range(SS) for sx in range(SS)
                        if inside((px + (sx + 0.5) / SS) / s, (py + (sy + 0.5) / SS) / s))
                if n:
                    r, g, b, a = self.px[py][px]
                    self.px[py][px] = (r, g, b, int(a * (1 - n / (SS * SS))))


def draw(path_stem, w_pt, h_pt, drawing, scales=(2, 3)):
    """Writes "<path_stem>@<scale>x.png" for each scale."""
    for s in scales:
        c = ScaledCanvas(w_pt, h_pt, s)
        drawing(c)
        c.save(f"{path_stem}@{s}x.png")
