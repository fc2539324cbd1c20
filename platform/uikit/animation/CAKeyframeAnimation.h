#pragma once
// Through a list of values; keyTimes (0...1, one per value) set when each
// is reached, evenly spaced when absent or mismatched. Discrete mode
// jumps instead of blending.

#include <vector>

#include "platform/uikit/animation/CAPropertyAnimation.h"

class CAKeyframeAnimation : public CAPropertyAnimation {
    JV_CLASS(CAKeyframeAnimation, CAPropertyAnimation)
public:
    static std::shared_ptr<CAKeyframeAnimation> animationWithKeyPath(std::string keyPath);

    const std::vector<AnimatableValue>& values() const { return m_values; }
    void setValues(std::vector<AnimatableValue> v) { m_values = std::move(v); }
    const std::vector<double>& keyTimes() const { return m_keyTimes; }
    void setKeyTimes(std::vector<double> t) { m_keyTimes = std::move(t); }
    bool isDiscrete() const { return m_discrete; }
    void setDiscrete(bool d) { m_discrete = d; }

    AnimatableValue valueAt(double p, const AnimatableValue& model) const override;

private:
    std::vector<AnimatableValue> m_values;
    std::vector<double> m_keyTimes;
    bool m_discrete { false };
};
