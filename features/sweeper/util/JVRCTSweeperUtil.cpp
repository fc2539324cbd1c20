/*
 * Measures an area from its corner list, mapping each point first if asked: one function gives
 * side lengths, which hold for a turned area too, the other an upright bounding box.
 */
#include "features/sweeper/util/JVRCTSweeperUtil.h"

#include <algorithm>
#include <optional>

CGSize JVRCTSweeperUtil::convertSizeFromPoints_pointScaleUsingFunction(const Value& points, const JVRCTPointFunction& map)
{
    auto at = [&](std::size_t i) {
        CGPoint p = JVRCTConvertPointFromDic(points[i]);
        return map ? map(p) : p;
    };
    // Corners 1 and 3 must be the neighbours of corner 0. A list starting (0, 0), (3, 4) has width
    // 5, not 3.
    return { jvrct_CGPointGetDistance(at(0), at(1)), jvrct_CGPointGetDistance(at(0), at(3)) };
}

CGRect JVRCTSweeperUtil::convertFrameFromPoints_pointScaleUsingFunction(const Value& points, const JVRCTPointFunction& map)
{
    std::optional<CGPoint> lo, hi;
    for (const Value& v : points.arrayValue()) {
        CGPoint p = JVRCTConvertPointFromDic(v);
        if (map)
            p = map(p);
        lo = lo ? CGPoint { std::min(lo->x, p.x), std::min(lo->y, p.y) } : p;
        hi = hi ? CGPoint { std::max(hi->x, p.x), std::max(hi->y, p.y) } : p;
    }
    if (!lo)
        return { -1, -1, 0, 0 };
    return { lo->x, lo->y, hi->x - lo->x, hi->y - lo->y };
}
