/*
 * Does rectangle arithmetic on edges. The edge readers, the tests and the set operations first
 * flip negative sizes through standardized(), so a rect given backwards behaves like its positive
 * twin. inset, offsetBy and description use the stored fields as they are.
 */
#include "platform/uikit/geometry/CGRect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

CGRect CGRect::standardized() const
{
    CGRect r = *this;
    if (r.size.width < 0) {
        // Origin 10 with width -4 becomes origin 6 with width 4, covering the same span.
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

CGFloat CGRect::minX() const { return standardized().origin.x; }
CGFloat CGRect::maxX() const { auto r = standardized(); return r.origin.x + r.size.width; }
CGFloat CGRect::midX() const { auto r = standardized(); return r.origin.x + r.size.width / 2; }
CGFloat CGRect::minY() const { return standardized().origin.y; }
CGFloat CGRect::maxY() const { auto r = standardized(); return r.origin.y + r.size.height; }
CGFloat CGRect::midY() const { auto r = standardized(); return r.origin.y + r.size.height / 2; }

bool CGRect::contains(CGPoint p) const
{
    auto r = standardized();
    // Rects laid edge to edge never both claim the border: x = 10 is outside 0..10 but inside
    // 10..20.
    return p.x >= r.origin.x && p.x < r.origin.x + r.size.width && p.y >= r.origin.y && p.y < r.origin.y + r.size.height;
}

bool CGRect::contains(const CGRect& other) const
{
    auto a = standardized();
    auto b = other.standardized();
    // Edges may coincide, so a rect contains itself.
    return b.minX() >= a.minX() && b.maxX() <= a.maxX() && b.minY() >= a.minY() && b.maxY() <= a.maxY();
}

bool CGRect::intersects(const CGRect& other) const
{
    auto i = intersection(other);
    // Rects that merely touch share a strip of zero width or height, which does not count.
    return i.size.width > 0 && i.size.height > 0;
}

CGRect CGRect::intersection(const CGRect& other) const
{
    auto a = standardized();
    auto b = other.standardized();
    CGFloat x0 = std::max(a.minX(), b.minX());
    CGFloat y0 = std::max(a.minY(), b.minY());
    CGFloat x1 = std::min(a.maxX(), b.maxX());
    CGFloat y1 = std::min(a.maxY(), b.maxY());
    // Strictly less, so touching rects still yield a zero-width or zero-height rect at the shared
    // edge.
    if (x1 < x0 || y1 < y0)
        return {};
    return make(x0, y0, x1 - x0, y1 - y0);
}

CGRect CGRect::unionWith(const CGRect& other) const
{
    // An empty rect adds nothing wherever it lies; otherwise a zero rect would drag the union out
    // to (0, 0).
    if (isEmpty())
        return other.standardized();
    if (other.isEmpty())
        return standardized();
    auto a = standardized();
    auto b = other.standardized();
    CGFloat x0 = std::min(a.minX(), b.minX());
    CGFloat y0 = std::min(a.minY(), b.minY());
    return make(x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0);
}

CGRect CGRect::insetBy(CGFloat dx, CGFloat dy) const
{
    auto r = standardized();
    // Both sides move by dx, so the width loses twice that; negative amounts grow the rect.
    return make(r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx, r.size.height - 2 * dy);
}

CGRect CGRect::inset(const UIEdgeInsets& e) const
{
    return make(origin.x + e.left, origin.y + e.top, size.width - e.left - e.right, size.height - e.top - e.bottom);
}

CGRect CGRect::offsetBy(CGFloat dx, CGFloat dy) const { return make(origin.x + dx, origin.y + dy, size.width, size.height); }

CGRect CGRect::integral() const
{
    auto r = standardized();
    CGFloat x0 = std::floor(r.minX()), y0 = std::floor(r.minY());
    // The size comes from the rounded edges: x 0.5 with width 1 spans 0.5..1.5 and becomes 0..2,
    // width 2.
    return make(x0, y0, std::ceil(r.maxX()) - x0, std::ceil(r.maxY()) - y0);
}

std::string CGRect::description() const
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g, %g)", origin.x, origin.y, size.width, size.height);
    return buf;
}
