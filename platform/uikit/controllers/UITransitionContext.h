#pragma once
// UITransitionContext: the one running transition between two view
// controllers (push, pop, present, dismiss, tab switch), seen by the
// animator as its context and by everything else as the transition
// coordinator. The container that starts a transition gives it a commit
// step (fixing its stack and views when the animator is done, or undoing
// them when it was cancelled) and a finish step (the did-appear calls and
// delegate messages), then start()s it with an animator.
//
//   auto ctx = std::make_shared<UITransitionContext>(setup);
//   ctx->setHandlers([..](bool done) { /* fix or undo */ }, [..](bool done) { /* did-appear */ });
//   ctx->start(animator);
//
// Interactive transitions (the back swipe) start without an animator and
// are moved with updateInteractiveTransition(), then let go with
// finishInteractiveTransition() or cancelInteractiveTransition().
//
// Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "platform/uikit/controllers/UIViewControllerTransitioning.h"

class UITransitionContext final : public UIViewControllerContextTransitioning,
                                  public UIViewControllerTransitionCoordinator,
                                  public std::enable_shared_from_this<UITransitionContext> {
public:
    struct Setup {
        std::shared_ptr<UIView> container;
        std::shared_ptr<UIViewController> from;
        std::shared_ptr<UIViewController> to;
        std::shared_ptr<UIView> fromView;
        std::shared_ptr<UIView> toView;
        CGRect fromInitial;
        CGRect fromFinal;
        CGRect toInitial;
        CGRect toFinal;
        bool animated { true };
        bool interactive { false };
        UIModalPresentationStyle style { UIModalPresentationStyle::FullScreen };
    };

    explicit UITransitionContext(Setup setup);

    using Step = std::function<void(bool didComplete)>;
    void setHandlers(Step commit, Step finish)
    {
        m_commit = std::move(commit);
        m_finish = std::move(finish);
    }
    // An interactive transition's owner moves the views for each update and
    // animates the rest of the way when let go (then completes).
    void setInteractiveDriver(std::function<void(double percent)> update, std::function<void(bool finish)> release)
    {
        m_update = std::move(update);
        m_release = std::move(release);
    }
    // Runs `animator` (with alongside animations in the same time); a null
    // animator is for interactive transitions.
    void start(const std::shared_ptr<UIViewControllerAnimatedTransitioning>& animator);
    bool hasEnded() const { return m_ended; }
    bool hasStarted() const { return m_started; }

    // UIViewControllerContextTransitioning and the coordinator.
    std::shared_ptr<UIView> containerView() const override { return m_setup.container; }
    bool isAnimated() const override { return m_setup.animated; }
    bool isInteractive() const override { return m_interactive; }
    bool initiallyInteractive() const override { return m_setup.interactive; }
    bool transitionWasCancelled() const override { return m_cancelled; }
    bool isCancelled() const override { return m_cancelled; }
    UIModalPresentationStyle presentationStyle() const override { return m_setup.style; }
    double transitionDuration() const override { return m_duration; }
    double percentComplete() const override { return m_percent; }
    void updateInteractiveTransition(double percentComplete) override;
    void finishInteractiveTransition() override;
    void cancelInteractiveTransition() override;
    void completeTransition(bool didComplete) override;
    std::shared_ptr<UIViewController> viewControllerForKey(std::string_view key) const override;
    std::shared_ptr<UIView> viewForKey(std::string_view key) const override;
    CGRect initialFrameForViewController(const UIViewController* controller) const override;
    CGRect finalFrameForViewController(const UIViewController* controller) const override;
    bool animateAlongsideTransition(Block animation, Block completion) override;
    void notifyWhenInteractionChangesUsingBlock(Block handler) override;

    void setTransitionDuration(double seconds) { m_duration = seconds; }

private:
    void runAlongside(std::vector<Block> blocks);

    Setup m_setup;
    // A running transition keeps itself until it completes: animators
    // hold it only by reference.
    std::shared_ptr<UITransitionContext> m_running;
    Step m_commit;
    Step m_finish;
    std::function<void(double)> m_update;
    std::function<void(bool)> m_release;
    std::shared_ptr<UIViewControllerAnimatedTransitioning> m_animator;
    std::vector<Block> m_alongside;
    std::vector<Block> m_completions;
    std::vector<Block> m_interactionHandlers;
    double m_duration { 0.35 };
    double m_percent { 0 };
    bool m_interactive { false };
    bool m_started { false };
    bool m_ended { false };
    bool m_cancelled { false };
};
