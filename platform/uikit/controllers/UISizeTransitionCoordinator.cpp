/*
 * Gathers animation and completion blocks while collecting, then moves one way through running to
 * ended: run() plays the animations together and finish() calls the completions, so a block added
 * late is refused.
 */
#include "platform/uikit/controllers/UISizeTransitionCoordinator.h"

#include "platform/uikit/view/UIView.h"

UISizeTransitionCoordinator::UISizeTransitionCoordinator(std::shared_ptr<UIView> container, double duration)
    : m_container(std::move(container))
    , m_duration(duration > 0 ? duration : 0)
{
}

bool UISizeTransitionCoordinator::animateAlongsideTransition(Block animation, Block completion)
{
    if (m_state != State::Collecting)
        return false;
    if (animation)
        m_animations.push_back(std::move(animation));
    if (completion)
        m_completions.push_back(std::move(completion));
    return true;
}

void UISizeTransitionCoordinator::run()
{
    if (m_state != State::Collecting)
        return;
    // Set before any block runs, so a block that calls run() again or tries to add another gets
    // nowhere.
    m_state = State::Running;
    auto animations = std::move(m_animations);
    auto animate = [this, &animations] {
        for (const auto& block : animations)
            block(*this);
    };
    if (m_duration <= 0) {
        animate();
        return finish();
    }
    // The coordinator lives until its completions have run.
    auto self = shared_from_this();
    UIView::animateWithDuration_animations_completion(m_duration, animate, [self](bool) { self->finish(); });
}

void UISizeTransitionCoordinator::finish()
{
    if (m_state == State::Ended)
        return;
    // Completions already see hasEnded() as true and percentComplete() as 1.
    m_state = State::Ended;
    auto completions = std::move(m_completions);
    for (const auto& block : completions)
        block(*this);
}
