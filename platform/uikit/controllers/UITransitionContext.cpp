/*
 * Drives a single transition from start() to completeTransition(), which takes effect once.
 * Alongside animations and completions queue up in vectors; a non-interactive start runs the
 * animations at once, while an interactive one holds them until it is let go. Finishing or
 * cancelling turns interactivity off, then hands over to the release step or, without one,
 * completes directly. The flags m_interactive and m_ended gate these calls, so late updates are
 * ignored.
 */
#include "platform/uikit/controllers/UITransitionContext.h"

#include <algorithm>

#include "platform/uikit/view/UIView.h"

UITransitionContext::UITransitionContext(Setup setup)
    : m_setup(std::move(setup))
    , m_interactive(m_setup.interactive)
{
}

void UITransitionContext::start(const std::shared_ptr<UIViewControllerAnimatedTransitioning>& animator)
{
    if (m_started)
        return;
    m_started = true;
    m_animator = animator;
    m_running = shared_from_this();
    // An animator may complete inside animateTransition(), which clears m_running; this second
    // reference keeps the object alive until start() returns.
    auto keep = m_running;
    if (animator)
        m_duration = std::max(0.0, animator->transitionDuration(this));
    if (!m_interactive)
        runAlongside(std::exchange(m_alongside, {}));
    if (animator)
        animator->animateTransition(*this);
}

void UITransitionContext::runAlongside(std::vector<Block> blocks)
{
    if (blocks.empty())
        return;
    auto run = [this, blocks] {
        for (auto& b : blocks)
            if (b)
                b(*this);
    };
    if (m_setup.animated && m_duration > 0)
        UIView::animateWithDuration_animations(m_duration * (1 - m_percent), run);
    else
        UIView::performWithoutAnimation(run);
}

bool UITransitionContext::animateAlongsideTransition(Block animation, Block completion)
{
    if (m_ended)
        return false;
    if (completion)
        m_completions.push_back(std::move(completion));
    if (animation) {
        // Once the transition runs without interaction, no later step drains m_alongside, so a
        // late animation has to run immediately.
        if (m_started && !m_interactive)
            runAlongside({ std::move(animation) });
        else
            m_alongside.push_back(std::move(animation));
    }
    return true;
}

void UITransitionContext::notifyWhenInteractionChangesUsingBlock(Block handler)
{
    if (handler)
        m_interactionHandlers.push_back(std::move(handler));
}

void UITransitionContext::updateInteractiveTransition(double percent)
{
    if (!m_interactive || m_ended)
        return;
    m_percent = std::clamp(percent, 0.0, 1.0);
    if (m_update)
        m_update(m_percent);
}

void UITransitionContext::finishInteractiveTransition()
{
    if (!m_interactive || m_ended)
        return;
    auto keep = shared_from_this();
    m_interactive = false;
    // The list is emptied before the calls, so a handler that registers another does not change
    // the vector being walked.
    for (auto& h : std::exchange(m_interactionHandlers, {}))
        h(*this);
    // What was meant to animate along does so over the rest of the way.
    runAlongside(std::exchange(m_alongside, {}));
    if (m_release)
        m_release(true);
    else
        completeTransition(true);
}

void UITransitionContext::cancelInteractiveTransition()
{
    if (!m_interactive || m_ended)
        return;
    auto keep = shared_from_this();
    m_interactive = false;
    m_cancelled = true;
    for (auto& h : std::exchange(m_interactionHandlers, {}))
        h(*this);
    // Queued animations are dropped on cancel, but their completions stay and run in
    // completeTransition().
    m_alongside.clear();
    if (m_release)
        m_release(false);
    else
        completeTransition(false);
}

void UITransitionContext::completeTransition(bool didComplete)
{
    if (m_ended)
        return;
    auto keep = shared_from_this();
    // Set before the callbacks, so a nested completeTransition() returns at once and a callback
    // can no longer queue work that would never run.
    m_ended = true;
    m_interactive = false;
    m_cancelled = !didComplete;
    m_percent = didComplete ? 1 : 0;
    // The commit step settles views first; the animator, the completions and the finish step then
    // see the committed state.
    if (m_commit)
        m_commit(didComplete);
    if (m_animator)
        m_animator->animationEnded(didComplete);
    for (auto& c : std::exchange(m_completions, {}))
        c(*this);
    if (m_finish)
        m_finish(didComplete);
    // Nothing of the transition is kept past its end.
    m_commit = nullptr;
    m_finish = nullptr;
    m_update = nullptr;
    m_release = nullptr;
    m_animator = nullptr;
    // This may drop the self-reference; keep still holds the object until the return.
    m_running = nullptr;
}

std::shared_ptr<UIViewController> UITransitionContext::viewControllerForKey(std::string_view key) const
{
    if (key == UITransitionContextFromViewControllerKey)
        return m_setup.from;
    if (key == UITransitionContextToViewControllerKey)
        return m_setup.to;
    return nullptr;
}

std::shared_ptr<UIView> UITransitionContext::viewForKey(std::string_view key) const
{
    if (key == UITransitionContextFromViewKey)
        return m_setup.fromView;
    if (key == UITransitionContextToViewKey)
        return m_setup.toView;
    return nullptr;
}

CGRect UITransitionContext::initialFrameForViewController(const UIViewController* controller) const
{
    if (controller && controller == m_setup.from.get())
        return m_setup.fromInitial;
    if (controller && controller == m_setup.to.get())
        return m_setup.toInitial;
    return CGRect::zero();
}

CGRect UITransitionContext::finalFrameForViewController(const UIViewController* controller) const
{
    if (controller && controller == m_setup.from.get())
        return m_setup.fromFinal;
    if (controller && controller == m_setup.to.get())
        return m_setup.toFinal;
    return CGRect::zero();
}
