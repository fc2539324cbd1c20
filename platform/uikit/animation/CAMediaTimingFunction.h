#pragma once
// Pacing curves: a cubic Bézier from (0,0) to (1,1) through two control
// points, mapping elapsed fraction to progress.

#include <memory>
#include <string_view>

class CAMediaTimingFunction {
public:
    CAMediaTimingFunction(double c1x, double c1y, double c2x, double c2y);

    // "linear", "easeIn", "easeOut", "easeInEaseOut", "default"; linear for others.
    static std::shared_ptr<CAMediaTimingFunction> functionWithName(std::string_view name);

    // Progress at elapsed fraction t (0...1).
    double evaluate(double t) const;

private:
    double m_c1x, m_c1y, m_c2x, m_c2y;
};
