#pragma once
// A length of the segmented control that may be worked out automatically
// (a width from the measured title, an inset from the spacing, a corner
// radius from the line height). "Automatic" is its own state, not a -1 that
// a real length could collide with.
//
//   control->setItemWidth(JVSegmentLengthDynamic);   // measured
//   control->setItemWidth(80.0);                     // fixed

#include <optional>

using JVSegmentLength = std::optional<double>;
inline constexpr std::nullopt_t JVSegmentLengthDynamic = std::nullopt;
