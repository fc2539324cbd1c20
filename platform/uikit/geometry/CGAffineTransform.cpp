/*
 * Composes and inverts transforms and maps rectangles through them. The invertibility test and the
 * inverse use the same determinant threshold, so they agree on which matrices count as singular.
 */
#include "platform/uikit/geometry/CGAffineTransform.h"

#include <algorithm>
#include <cmath>

CGAffineTransform CGAffineTransform::makeRotation(CGFloat radians)
{
    CGFloat s = std::sin(radians), c = std::cos(radians);
    return { c, s, -s, c, 0, 0 };
}

// Applies this transform first and t second: a move by (10, 0) followed by a scale of 2 gives tx =
// 10 * 2 = 20.
CGAffineTransform CGAffineTransform::concat(const CGAffineTransform& t) const
{
    return {
        a * t.a + b * t.c,
        a * t.b + b * t.d,
        c * t.a + d * t.c,
        c * t.b + d * t.d,
        tx * t.a + ty * t.c + t.tx,
        tx * t.b + ty * t.d + t.ty,
    };
}

bool CGAffineTransform::isInvertible() const { return std::abs(a * d - b * c) > 1e-12; }

CGAffineTransform CGAffineTransform::inverted() const
{
    CGFloat det = a * d - b * c;
    // A singular matrix comes back unchanged; isInvertible() tells the two cases apart.
    if (std::abs(det) <= 1e-12)
        return *this;
    return {
        d / det,
        -b / det,
        -c / det,
        a / det,
        (c * ty - d * tx) / det,
        (b * tx - a * ty) / det,
    };
}

CGRect CGAffineTransform::apply(const CGRect& rect) const
{
    auto r = rect.standardized();
    // A rotation can make a different corner the extreme one, so all four are mapped.
    CGPoint p[4] = { apply(r.origin), apply(CGPoint { r.maxX(), r.minY() }), apply(CGPoint { r.minX(), r.maxY() }),
        apply(CGPoint { r.maxX(), r.maxY() }) };
    CGFloat x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return CGRect::make(x0, y0, x1 - x0, y1 - y0);
}
