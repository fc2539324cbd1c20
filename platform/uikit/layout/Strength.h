#pragma once
// Constraint strengths. Required constraints must hold; the others are
// weights in the objective the solver minimises.
//
// Layout priorities (1...1000) map onto weights that grow geometrically,
// so a higher priority beats a lower one even when the lower one is
// violated on several constraints at once, while staying well inside a
// double's precision.

#include <algorithm>
#include <cmath>

namespace layout::strength {

inline constexpr double required = 1e12;
inline constexpr double strong = 1e6;
inline constexpr double medium = 1e3;
inline constexpr double weak = 1.0;

// 1000 (and above) is required; 999 is about 3e7, 250 about 75, 1 is 1:
// fifty points of priority outweigh two constraints of the lower one.
inline double fromPriority(double priority)
{
    if (priority >= 1000)
        return required;
    double p = std::clamp(priority, 1.0, 999.0);
    return std::pow(2.0, (p - 1) / 40.0);
}

} // namespace layout::strength
