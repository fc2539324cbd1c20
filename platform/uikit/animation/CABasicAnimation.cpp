/*
 * Blends between two ends that are settled on each call, from the values set, the one captured by
 * prepare() and the model.
 */
#include "platform/uikit/animation/CABasicAnimation.h"

JV_REGISTER_CLASS(CABasicAnimation);

std::shared_ptr<CABasicAnimation> CABasicAnimation::animationWithKeyPath(std::string keyPath)
{
    auto a = std::make_shared<CABasicAnimation>();
    a->setKeyPath(std::move(keyPath));
    return a;
}

void CABasicAnimation::prepare(const AnimatableValue& presented) { m_shownAtStart = presented; }

AnimatableValue CABasicAnimation::valueAt(double p, const AnimatableValue& model) const
{
    // The captured value counts only when no start was set, and the model covers a call without
    // prepare(). A start of 10 with a `by` of 5 ends at 15.
    AnimatableValue from = m_from ? *m_from : m_shownAtStart ? *m_shownAtStart : model;
    AnimatableValue to = model;
    if (m_to)
        to = *m_to;
    else if (m_by)
        to = addValue(from, *m_by);
    return interpolateValue(from, to, p);
}
