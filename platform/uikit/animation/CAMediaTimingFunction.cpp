/*
 * Paces animations along a cubic curve whose x is elapsed time and y is progress. evaluate() first
 * searches for the curve parameter that gives the wanted x, then reads y there.
 */
#include "platform/uikit/animation/CAMediaTimingFunction.h"

#include <algorithm>
#include <cmath>

// Only the x coordinates are clamped: that keeps x(s) from turning back, which the bisection
// relies on. The y coordinates stay free, so progress may pass 0 or 1 midway.
CAMediaTimingFunction::CAMediaTimingFunction(double c1x, double c1y, double c2x, double c2y)
    : m_c1x(std::clamp(c1x, 0.0, 1.0)), m_c1y(c1y), m_c2x(std::clamp(c2x, 0.0, 1.0)), m_c2y(c2y)
{
}

std::shared_ptr<CAMediaTimingFunction> CAMediaTimingFunction::functionWithName(std::string_view name)
{
    if (name == "easeIn")
        return std::make_shared<CAMediaTimingFunction>(0.42, 0, 1, 1);
    if (name == "easeOut")
        return std::make_shared<CAMediaTimingFunction>(0, 0, 0.58, 1);
    if (name == "easeInEaseOut")
        return std::make_shared<CAMediaTimingFunction>(0.42, 0, 0.58, 1);
    if (name == "default")
        return std::make_shared<CAMediaTimingFunction>(0.25, 0.1, 0.25, 1);
    return std::make_shared<CAMediaTimingFunction>(0, 0, 1, 1);
}

double CAMediaTimingFunction::evaluate(double t) const
{
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    auto bezier = [](double p1, double p2, double s) {
        double u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    // x(s) is monotonic on [0, 1]: bisect for the parameter whose x is t.
    double lo = 0, hi = 1, s = t;
    // Sixty halvings bound the search when the tolerance is not met. For "easeInEaseOut" at t =
    // 0.5 the first midpoint already gives x = 0.5.
    for (int i = 0; i < 60; ++i) {
        s = (lo + hi) / 2;
        double x = bezier(m_c1x, m_c2x, s);
        if (std::abs(x - t) < 1e-9)
            break;
        (x < t ? lo : hi) = s;
    }
    return bezier(m_c1y, m_c2y, s);
}
