#pragma once
// UISizeTransitionCoordinator: the coordinator a screen's controllers get
// with viewWillTransitionToSize when the window's interface turns. The
// controllers add what should move with the turn and what should follow
// it; the turner then runs every animation block inside one view animation
// of the turn's length, and the completions once it has ended. A size
// change is never interactive and has no from/to controllers.
//
//   auto coordinator = std::make_shared<UISizeTransitionCoordinator>(window, 0.3);
//   root->viewWillTransitionToSize(size, coordinator);
//   coordinator->run();
//
// Thread-safety: main thread only.

#include <memory>
#include <vector>

#include "platform/uikit/controllers/UIViewControllerTransitioning.h"

class UIView;

class UISizeTransitionCoordinator : public UIViewControllerTransitionCoordinator,
                                    public std::enable_shared_from_this<UISizeTransitionCoordinator> {
public:
    UISizeTransitionCoordinator(std::shared_ptr<UIView> container, double duration);

    // False once run() has started: the turn is under way or over.
    bool animateAlongsideTransition(Block animation, Block completion) override;
    void notifyWhenInteractionChangesUsingBlock(Block) override { }
    // The animations now, together; the completions when they have ended
    // (at once for a turn without length). Runs once.
    void run();
    bool hasEnded() const { return m_state == State::Ended; }

    bool isAnimated() const override { return m_duration > 0; }
    bool isInteractive() const override { return false; }
    bool initiallyInteractive() const override { return false; }
    bool isCancelled() const override { return false; }
    double transitionDuration() const override { return m_duration; }
    double percentComplete() const override { return m_state == State::Ended ? 1 : 0; }
    UIModalPresentationStyle presentationStyle() const override { return UIModalPresentationStyle::FullScreen; }
    std::shared_ptr<UIView> containerView() const override { return m_container.lock(); }
    std::shared_ptr<UIViewController> viewControllerForKey(std::string_view) const override { return nullptr; }
    std::shared_ptr<UIView> viewForKey(std::string_view) const override { return nullptr; }

private:
    enum class State { Collecting, Running, Ended };
    void finish();

    std::weak_ptr<UIView> m_container;
    double m_duration { 0 };
    State m_state { State::Collecting };
    std::vector<Block> m_animations;
    std::vector<Block> m_completions;
};
