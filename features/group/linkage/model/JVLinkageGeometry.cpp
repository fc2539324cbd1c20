/*
 * Pure arithmetic for a swipe's landing index and for the corner radii of a strip and its lit
 * segment.
 */
#include "features/group/linkage/model/JVLinkageGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace JVLinkageGeometry {

long snappedIndex(long selectedIndex, double dragStartX, double dragEndX, std::size_t count)
{
    if (count == 0)
        return 0;
    long index = selectedIndex;
    // Dragging left lowers the index and dragging right raises it. From index 2, a drag from 300
    // to 180 covers 120, or two whole steps of 58, and lands on 0; under 58 nothing moves.
    if (dragStartX - dragEndX >= kSnapStep)
        index -= long(std::floor((dragStartX - dragEndX) / kSnapStep));
    else if (dragEndX - dragStartX >= kSnapStep)
        index += long(std::floor((dragEndX - dragStartX) / kSnapStep));
    return std::clamp(index, 0L, long(count) - 1);
}

Radii fittedRadii(double width, double height, Radii r)
{
    auto fit = [](double a, double b, double side) {
        double scale = a + b > side && a + b > 0 ? side / (a + b) : 1.0;
        return std::pair { a * scale, b * scale };
    };
    auto [topL, topR] = fit(r.topLeft, r.topRight, width);
    auto [bottomL, bottomR] = fit(r.bottomLeft, r.bottomRight, width);
    auto [leftT, leftB] = fit(r.topLeft, r.bottomLeft, height);
    auto [rightT, rightB] = fit(r.topRight, r.bottomRight, height);
    // For a 12 by 12 box with radii 10, 10, 0, 0 the top scales by 12/20 to 6 and 6, the left side
    // allows 10, and the top left corner gets 6.
    return Radii { std::min(topL, leftT), std::min(topR, rightT), std::min(bottomL, leftB), std::min(bottomR, rightB) };
}

// An index outside the strip gets square corners, the same as a middle segment; a lone segment is
// rounded on all four.
Radii litSegmentRadii(long index, long count, double radius)
{
    if (count <= 0 || index < 0 || index >= count)
        return {};
    if (count == 1)
        return { radius, radius, radius, radius };
    if (index == 0)
        return { radius, 0, radius, 0 };
    if (index == count - 1)
        return { 0, radius, 0, radius };
    return {};
}

} // namespace JVLinkageGeometry
