#pragma once
// Several animations run as one: added to a layer under one key, they
// start, stop and are removed together. Each member is timed inside the
// group (its beginTime counts from the group's start) and is cut at the
// group's duration; the group's own repeat count, reversing, timing and
// fill mode then apply to all of them at once.
//
//   auto grow = CABasicAnimation::animationWithKeyPath("transform.scale");
//   auto fade = CABasicAnimation::animationWithKeyPath("opacity");
//   auto group = CAAnimationGroup::animation();
//   group->setAnimations({ grow, fade });
//   group->setDuration(1);
//   group->setAutoreverses(true);
//   layer->addAnimation(group, "breathe");
//
// Thread-safety: main thread only.

#include <memory>
#include <vector>

#include "platform/uikit/animation/CAAnimation.h"

class CAAnimationGroup : public CAAnimation {
    JV_CLASS(CAAnimationGroup, CAAnimation)
public:
    static std::shared_ptr<CAAnimationGroup> animation();

    const std::vector<std::shared_ptr<CAAnimation>>& animations() const { return m_animations; }
    void setAnimations(std::vector<std::shared_ptr<CAAnimation>> animations) { m_animations = std::move(animations); }

    // Where each member stands `elapsed` seconds after the group's start:
    // calls `member` with the member and its own elapsed time, for every
    // member the group shows then.
    template <typename F> void forEachShown(double elapsed, F&& member) const
    {
        auto p = progressAt(elapsed);
        if (!p)
            return;
        double local = *p * duration();
        for (const auto& a : m_animations)
            if (a)
                member(*a, local - a->beginTime());
    }

private:
    std::vector<std::shared_ptr<CAAnimation>> m_animations;
};
