/*
 * Picks the pair of key frames around the progress and blends between them, or holds the earlier
 * one in discrete mode. Progress outside the key times gives the first or last value.
 */
#include "platform/uikit/animation/CAKeyframeAnimation.h"

#include <algorithm>

JV_REGISTER_CLASS(CAKeyframeAnimation);

std::shared_ptr<CAKeyframeAnimation> CAKeyframeAnimation::animationWithKeyPath(std::string keyPath)
{
    auto a = std::make_shared<CAKeyframeAnimation>();
    a->setKeyPath(std::move(keyPath));
    return a;
}

AnimatableValue CAKeyframeAnimation::valueAt(double p, const AnimatableValue& model) const
{
    const std::size_t n = m_values.size();
    if (n == 0)
        return model;
    if (n == 1)
        return m_values[0];
    std::vector<double> times = m_keyTimes;
    if (times.size() != n) {
        times.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            times[i] = double(i) / double(n - 1);
    }
    if (p <= times.front())
        return m_values.front();
    if (p >= times.back())
        return m_values.back();
    // Key times must ascend for this search. The returns above keep i + 1 in range. With five
    // evenly spaced values and p = 0.6, the first later time is 0.75, so i is 2 and t below is
    // 0.4.
    std::size_t i = std::size_t(std::upper_bound(times.begin(), times.end(), p) - times.begin()) - 1;
    if (m_discrete)
        return m_values[i];
    double span = times[i + 1] - times[i];
    double t = span > 0 ? (p - times[i]) / span : 1;
    return interpolateValue(m_values[i], m_values[i + 1], t);
}
