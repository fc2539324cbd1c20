#include "platform/uikit/animation/CASpringAnimation.h"

#include <algorithm>
#include <cmath>

JV_REGISTER_CLASS(CASpringAnimation);

namespace {

// x(t) for x'' + 2ζω x' + ω² x = 0 with x(0) = 1, x'(0) = -v; progress is 1 - x.
double springProgress(double t, double omega, double zeta, double v)
{
    if (t <= 0)
        return 0;
    double x;
    if (zeta < 1) {
        double wd = omega * std::sqrt(1 - zeta * zeta);
        double b = (zeta * omega - v) / wd;
        x = std::exp(-zeta * omega * t) * (std::cos(wd * t) + b * std::sin(wd * t));
    } else {
        // Critically damped (over-damping is treated as critical).
        x = std::exp(-omega * t) * (1 + (omega - v) * t);
    }
    return 1 - x;
}

} // namespace

std::shared_ptr<CASpringAnimation> CASpringAnimation::animationWithKeyPath(std::string keyPath)
{
    auto a = std::make_shared<CASpringAnimation>();
    a->setKeyPath(std::move(keyPath));
    return a;
}

double CASpringAnimation::springValue(double seconds) const
{
    double omega = std::sqrt(m_stiffness / m_mass);
    double zeta = m_damping / (2 * std::sqrt(m_stiffness * m_mass));
    return springProgress(seconds, omega, zeta, m_velocity);
}

double CASpringAnimation::settlingDuration() const
{
    // Walk forward until the motion stays inside the band for a while.
    const double step = 1.0 / 240;
    double settledSince = -1;
    for (double t = 0; t < 60; t += step) {
        if (std::abs(1 - springValue(t)) < 1e-3) {
            if (settledSince < 0)
                settledSince = t;
            if (t - settledSince > 0.1)
                return settledSince;
        } else {
            settledSince = -1;
        }
    }
    return 60;
}

double CASpringAnimation::curveValue(double t) const
{
    if (t >= 1)
        return 1;
    return springValue(t * duration());
}

double CASpringAnimation::dampedProgress(double t, double duration, double dampingRatio, double velocity)
{
    if (t >= 1)
        return 1;
    double zeta = std::clamp(dampingRatio, 0.01, 1.0);
    // Pick the natural frequency so the envelope falls to 0.1 % by the end.
    double omega = std::log(1000.0) / (zeta * std::max(duration, 1e-3));
    return springProgress(t * duration, omega, zeta, velocity);
}
