// UIView: the block-based animation entry points.

#include <atomic>
#include <cmath>
#include <limits>

#include "platform/uikit/animation/CAMediaTimingFunction.h"
#include "platform/uikit/animation/CASpringAnimation.h"
#include "platform/uikit/animation/UIViewAnimationContext.h"
#include "platform/uikit/view/UIView.h"

namespace {

// Turns the option bits into a timing. Bits 16 and 17 pick the curve: options 0x20000 gives
// (0x20000 >> 16) & 3 = 2, so easeOut, while 0 leaves easeInEaseOut. Callers with their own pacing
// overwrite the curve afterwards and keep the delay, repeat and autoreverse settings.
UIViewAnimationContext::Timing timingFor(double duration, double delay, unsigned options)
{
    UIViewAnimationContext::Timing t;
    t.duration = duration;
    t.delay = delay;
    const char* name = "easeInEaseOut";
    switch ((options >> 16) & 3) {
    case 1: name = "easeIn"; break;
    case 2: name = "easeOut"; break;
    case 3: name = "linear"; break;
    default: break;
    }
    auto f = CAMediaTimingFunction::functionWithName(name);
    // f is captured by value because the curve is called after this function has returned.
    t.curve = [f](double x) { return f->evaluate(x); };
    if (options & UIViewAnimationOptionRepeat)
        t.repeatCount = std::numeric_limits<float>::infinity();
    t.autoreverses = options & UIViewAnimationOptionAutoreverse;
    return t;
}

// Atomic, so the switch can be set on one thread and read on another without a data race.
std::atomic<bool> g_animationsEnabled { true };

// The animate entry points, springs and key frames included, all end here, so the global switch
// and the zero-time case are handled once.
void run(const UIViewAnimationContext::Timing& given, const UIView::Animations& animations, UIView::Completion completion)
{
    UIViewAnimationContext::Timing timing = given;
    if (!g_animationsEnabled) {
        timing.duration = 0;
        timing.delay = 0;
        timing.repeatCount = 0;
    }
    // Both must be zero or less. A duration of 0 with a delay of 0.5 still hands its block to the
    // context below.
    if (timing.duration <= 0 && timing.delay <= 0) {
        // No time to animate: the changes happen at once.
        UIViewAnimationContext::withoutAnimation(animations);
        // The changes have already been made, so this call carries only the completion; passing
        // the block again would apply them twice.
        UIViewAnimationContext::run(timing, nullptr, std::move(completion));
        return;
    }
    UIViewAnimationContext::run(timing, animations, std::move(completion));
}

} // namespace

void UIView::setAnimationsEnabled(bool enabled) { g_animationsEnabled = enabled; }

bool UIView::areAnimationsEnabled() { return g_animationsEnabled; }

void UIView::animateWithDuration_animations(double duration, const Animations& animations)
{
    run(timingFor(duration, 0, 0), animations, nullptr);
}

void UIView::animateWithDuration_animations_completion(double duration, const Animations& animations, Completion completion)
{
    run(timingFor(duration, 0, 0), animations, std::move(completion));
}

void UIView::animateWithDuration_delay_options_animations_completion(double duration, double delay, unsigned options,
    const Animations& animations, Completion completion)
{
    run(timingFor(duration, delay, options), animations, std::move(completion));
}

void UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(
    double duration, double delay, double dampingRatio, double velocity, unsigned options, const Animations& animations,
    Completion completion)
{
    auto timing = timingFor(duration, delay, options);
    // Replaces the curve that the option bits chose, so those two bits have no effect on a spring.
    timing.curve = [duration, dampingRatio, velocity](double t) {
        return CASpringAnimation::dampedProgress(t, duration, dampingRatio, velocity);
    };
    run(timing, animations, std::move(completion));
}

void UIView::animateKeyframesWithDuration(double duration, double delay, unsigned options, const Animations& animations,
    Completion completion)
{
    auto timing = timingFor(duration, delay, options);
    // Key frames pace each part evenly; the parts carry the shape.
    timing.curve = [](double t) { return t; };
    run(timing, animations, std::move(completion));
}

void UIView::addKeyframeWithRelativeStartTime(double start, double duration, const Animations& animations)
{
    // Both values go on as given, with no range check here.
    UIViewAnimationContext::runPart(start, duration, animations);
}

void UIView::performWithoutAnimation(const Animations& changes) { UIViewAnimationContext::withoutAnimation(changes); }
