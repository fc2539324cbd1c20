#pragma once
// From one value to another. Missing ends are taken as the platform does:
// no `from` starts at the value shown when the animation was added, no
// `to` ends at the model value; `by` moves relative to the other end.

#include <optional>

#include "platform/uikit/animation/CAPropertyAnimation.h"

class CABasicAnimation : public CAPropertyAnimation {
    JV_CLASS(CABasicAnimation, CAPropertyAnimation)
public:
    static std::shared_ptr<CABasicAnimation> animationWithKeyPath(std::string keyPath);

    const std::optional<AnimatableValue>& fromValue() const { return m_from; }
    void setFromValue(AnimatableValue v) { m_from = std::move(v); }
    const std::optional<AnimatableValue>& toValue() const { return m_to; }
    void setToValue(AnimatableValue v) { m_to = std::move(v); }
    const std::optional<AnimatableValue>& byValue() const { return m_by; }
    void setByValue(AnimatableValue v) { m_by = std::move(v); }

    AnimatableValue valueAt(double p, const AnimatableValue& model) const override;
    void prepare(const AnimatableValue& presented) override;
    AnimatableValue additiveReference(const AnimatableValue& model) const override { return m_to ? *m_to : model; }

private:
    std::optional<AnimatableValue> m_from;
    std::optional<AnimatableValue> m_to;
    std::optional<AnimatableValue> m_by;
    std::optional<AnimatableValue> m_shownAtStart;
};
