#pragma once
// Where an opaque background paints every device pixel exactly: the whole
// pixels inside its upright box, less its round corners. The compositor
// skips what such a fill hides, so what shows is what painting all of it
// would show.

#include <cmath>

#include "platform/uikit/graphics/CairoGeometry.h"

struct OpaqueFill {
    CGRect inner;
    // Whole-pixel squares at the round corners; empty when square.
    CGRect corners[4];

    static bool isEmpty(const CGRect& r) { return r.size.width <= 0 || r.size.height <= 0; }

    // The fill of `bounds` rounded by `radius` under `m`, cut to `clip`
    // (device space); empty unless `m` keeps rectangles upright.
    static OpaqueFill of(const cairo_matrix_t& m, const CGRect& bounds, double radius, const CGRect& clip)
    {
        OpaqueFill f;
        if (m.xy != 0 || m.yx != 0)
            return f;
        CGRect outer = mapBox(m, bounds);
        double x0 = std::max(outer.minX(), clip.minX()), y0 = std::max(outer.minY(), clip.minY());
        double x1 = std::min(outer.maxX(), clip.maxX()), y1 = std::min(outer.maxY(), clip.maxY());
        x0 = std::ceil(x0 - 1e-9), y0 = std::ceil(y0 - 1e-9), x1 = std::floor(x1 + 1e-9), y1 = std::floor(y1 + 1e-9);
        if (x1 <= x0 || y1 <= y0)
            return f;
        f.inner = CGRect::make(x0, y0, x1 - x0, y1 - y0);
        double rx = radius * std::abs(m.xx), ry = radius * std::abs(m.yy);
        if (rx > 0 && ry > 0) {
            double l = std::floor(outer.minX()), t = std::floor(outer.minY());
            double r = std::ceil(outer.maxX()), b = std::ceil(outer.maxY());
            double w = std::ceil(outer.minX() + rx) - l, h = std::ceil(outer.minY() + ry) - t;
            double w2 = r - std::floor(outer.maxX() - rx), h2 = b - std::floor(outer.maxY() - ry);
            f.corners[0] = CGRect::make(l, t, w, h);
            f.corners[1] = CGRect::make(r - w2, t, w2, h);
            f.corners[2] = CGRect::make(l, b - h2, w, h2);
            f.corners[3] = CGRect::make(r - w2, b - h2, w2, h2);
        }
        return f;
    }

    // Whether the fill paints all of `rect` (device space).
    bool hides(const CGRect& rect) const
    {
        if (isEmpty(inner) || isEmpty(rect) || rect.minX() < inner.minX() || rect.minY() < inner.minY()
            || rect.maxX() > inner.maxX() || rect.maxY() > inner.maxY())
            return false;
        for (const auto& c : corners)
            if (!isEmpty(c) && rect.minX() < c.maxX() && c.minX() < rect.maxX() && rect.minY() < c.maxY()
                && c.minY() < rect.maxY())
                return false;
        return true;
    }
};
