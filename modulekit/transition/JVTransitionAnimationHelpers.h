#pragma once
// Small animation steps the transition animators share: nil-safe view
// changes and the platform's block animations with the animators' argument
// order.

#include <functional>
#include <memory>

#include "platform/uikit/view/UIView.h"

namespace jv_transition {

using Block = std::function<void()>;

inline void spring(double duration, double delay, double damping, double velocity, unsigned options, Block changes,
    UIView::Completion completion = nullptr)
{
    UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(duration,
        delay, damping, velocity, options, std::move(changes), std::move(completion));
}

inline void plain(double duration, double delay, Block changes)
{
    UIView::animateWithDuration_delay_options_animations_completion(duration, delay, 0, std::move(changes), nullptr);
}

inline void setHidden(const std::shared_ptr<UIView>& view, bool hidden)
{
    if (view)
        view->setHidden(hidden);
}

inline void setAlpha(const std::shared_ptr<UIView>& view, double alpha)
{
    if (view)
        view->setAlpha(alpha);
}

} // namespace jv_transition
