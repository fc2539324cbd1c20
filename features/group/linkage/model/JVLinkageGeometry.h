#pragma once
// JVLinkageGeometry: the numbers the key carousel and the segment strip
// draw by: where a swipe lands the carousel, how the strip's corner radii
// fit a side, and which corners of a lit segment are round.
//
//   long index = JVLinkageGeometry::snappedIndex(selected, startX, endX, keys);
//   auto r = JVLinkageGeometry::fittedRadii(12, 12, { 10, 10, 0, 0 });
//
// Thread-safety: plain functions.

#include <cstddef>

namespace JVLinkageGeometry {

// A swipe moves one key per 58 points the content travelled (half the
// 116 between key centres), never past the first or the last key.
inline constexpr double kSnapStep = 58;
long snappedIndex(long selectedIndex, double dragStartX, double dragEndX, std::size_t count);

struct Radii {
    double topLeft { 0 }, topRight { 0 }, bottomLeft { 0 }, bottomRight { 0 };
    bool operator==(const Radii&) const = default;
};
// Radii that overfill a side are scaled to fit it; a corner takes the
// smaller of its two sides' fits.
Radii fittedRadii(double width, double height, Radii radii);
// The corners of the lit segment `index` of `count`: round where the
// strip's outline is.
Radii litSegmentRadii(long index, long count, double radius);

} // namespace JVLinkageGeometry
