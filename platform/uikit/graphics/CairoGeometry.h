#pragma once
// Geometry between our rectangles and cairo's matrices, shared by the
// layers that record content and the compositor that places it.

#include <cairo.h>

#include <algorithm>

#include "platform/uikit/geometry/CGRect.h"

// The axis-aligned box that holds `r` once mapped through `m`.
inline CGRect mapBox(const cairo_matrix_t& m, const CGRect& r)
{
    double xs[4] = { r.minX(), r.maxX(), r.minX(), r.maxX() };
    double ys[4] = { r.minY(), r.minY(), r.maxY(), r.maxY() };
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        cairo_matrix_transform_point(&m, &x, &y);
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    return CGRect::make(x0, y0, x1 - x0, y1 - y0);
}
