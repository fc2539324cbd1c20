#pragma once
// An animation of one layer property, named by key path ("position",
// "position.y", "opacity", "transform.scale", "backgroundColor"...; see
// CALayer::valueForKeyPath). An additive animation adds its change to the
// model value instead of replacing it; view animations are additive, so
// overlapping ones blend instead of jumping.

#include <string>

#include "platform/uikit/animation/AnimatableValue.h"
#include "platform/uikit/animation/CAAnimation.h"

class CAPropertyAnimation : public CAAnimation {
    JV_CLASS(CAPropertyAnimation, CAAnimation)
public:
    const std::string& keyPath() const { return m_keyPath; }
    void setKeyPath(std::string k) { m_keyPath = std::move(k); }
    bool isAdditive() const { return m_additive; }
    void setAdditive(bool v) { m_additive = v; }

    // The value at eased progress p, given the model value underneath.
    virtual AnimatableValue valueAt(double p, const AnimatableValue& model) const = 0;
    // What an additive animation's values are measured from.
    virtual AnimatableValue additiveReference(const AnimatableValue& model) const { return model; }
    // Called once when the layer takes the animation on.
    virtual void prepare(const AnimatableValue& presented) { (void)presented; }

private:
    std::string m_keyPath;
    bool m_additive { false };
};
