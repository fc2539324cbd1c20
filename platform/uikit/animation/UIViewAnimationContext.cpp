/*
 * Keeps a per-thread stack of open animation blocks and turns reported layer changes into additive
 * animations. run() pushes a context and runs the changes; layerChanged() on the current context
 * gives each changed value its own animation and counts it in a shared group. The group fires the
 * completion when the block has closed and the last animation has stopped.
 */
#include "platform/uikit/animation/UIViewAnimationContext.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/layer/CALayer.h"

// Shared by a block, its parts and the stop handlers of their animations, so it outlives the
// contexts, which sit on the stack.
struct UIViewAnimationContext::Group {
    int pending { 0 };
    bool allFinished { true };
    bool closed { false };
    std::function<void(bool)> completion;

    // An animation that stops while the block is still running must not fire the completion, as
    // more may be added; `closed` guards that. One unfinished animation makes the final result
    // false.
    void stopped(bool finished)
    {
        allFinished = allFinished && finished;
        if (--pending == 0 && closed)
            fire();
    }
    // The completion is taken out before it is called, so it runs once at most. A moved-from
    // std::function has no specified content, hence the explicit null.
    void fire()
    {
        if (auto done = std::move(completion)) {
            completion = nullptr;
            done(allFinished);
        }
    }
};

namespace {

std::vector<UIViewAnimationContext*>& stack()
{
    thread_local std::vector<UIViewAnimationContext*> s;
    return s;
}

thread_local int disabled = 0;
thread_local std::uint64_t keySerial = 0;

} // namespace

UIViewAnimationContext* UIViewAnimationContext::current()
{
    if (disabled > 0 || stack().empty())
        return nullptr;
    return stack().back();
}

void UIViewAnimationContext::run(const Timing& timing, const std::function<void()>& changes,
    std::function<void(bool finished)> completion)
{
    UIViewAnimationContext ctx;
    ctx.m_timing = timing;
    ctx.m_group = std::make_shared<Group>();
    ctx.m_group->completion = std::move(completion);
    stack().push_back(&ctx);
    // A block opened inside withoutAnimation() animates again; the saved depth returns once its
    // changes have run.
    int savedDisabled = disabled;
    disabled = 0;
    if (changes)
        changes();
    disabled = savedDisabled;
    stack().pop_back();
    auto group = ctx.m_group;
    group->closed = true;
    // With nothing left to wait for, the completion still goes through the queue, so it does not
    // run inside this call.
    if (group->pending == 0 && group->completion)
        DispatchQueue::main()->async([group] { group->fire(); });
}

void UIViewAnimationContext::runPart(double start, double length, const std::function<void()>& changes)
{
    UIViewAnimationContext* outer = current();
    if (!outer) {
        if (changes)
            changes();
        return;
    }
    UIViewAnimationContext part;
    part.m_timing = outer->m_timing;
    // A part starting at 0.25 with length 0.5, in a block of 2 s delayed by 0.5 s, gets a delay of
    // 1 s and a duration of 1 s.
    part.m_timing.delay = outer->m_timing.delay + std::clamp(start, 0.0, 1.0) * outer->m_timing.duration;
    part.m_timing.duration = std::clamp(length, 0.0, 1.0) * outer->m_timing.duration;
    part.m_group = outer->m_group;
    stack().push_back(&part);
    if (changes)
        changes();
    stack().pop_back();
}

void UIViewAnimationContext::withoutAnimation(const std::function<void()>& changes)
{
    ++disabled;
    if (changes)
        changes();
    --disabled;
}

void UIViewAnimationContext::layerChanged(CALayer& layer, std::string_view keyPath, const AnimatableValue& from,
    const AnimatableValue& to)
{
    // Without a duration the change simply takes effect, and the group does not count it.
    if (sameValue(from, to) || m_timing.duration <= 0)
        return;
    auto animation = CABasicAnimation::animationWithKeyPath(std::string(keyPath));
    animation->setFromValue(from);
    animation->setToValue(to);
    animation->setAdditive(true);
    animation->setDuration(m_timing.duration);
    if (m_timing.curve)
        animation->setCurve(m_timing.curve);
    else
        animation->setTimingFunction(CAMediaTimingFunction::functionWithName("easeInEaseOut"));
    animation->setRepeatCount(m_timing.repeatCount);
    animation->setAutoreverses(m_timing.autoreverses);
    if (m_timing.delay > 0) {
        animation->setBeginTime(CACurrentMediaTime() + m_timing.delay);
        // Hold the old value until the delayed start.
        animation->setFillMode(CAAnimation::FillMode::Backwards);
    }
    auto group = m_group;
    ++group->pending;
    animation->setDidStop([group](bool finished) { group->stopped(finished); });
    // The serial makes each key distinct on this thread, so a later change to the same property
    // adds an animation beside the running one instead of replacing it.
    layer.addAnimation(animation, std::string(keyPath) + "#" + std::to_string(++keySerial));
}
