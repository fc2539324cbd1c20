#pragma once
// The protocols of custom transitions between view controllers: an
// animator moves the views of a push, pop, present or dismiss inside the
// context's container view and calls completeTransition() when done; a
// transitioning delegate hands out animators for presentations; the
// transition coordinator lets anything animate along with a running
// transition and hear when it ends (or is cancelled).
//
//   class Fade : public UIViewControllerAnimatedTransitioning {
//       double transitionDuration(UIViewControllerContextTransitioning*) override { return 0.3; }
//       void animateTransition(UIViewControllerContextTransitioning& ctx) override {
//           auto to = ctx.viewForKey(UITransitionContextToViewKey);
//           ctx.containerView()->addSubview(to);
//           to->setAlpha(0);
//           UIView::animateWithDuration_animations_completion(0.3, [&] { to->setAlpha(1); },
//               [c = &ctx](bool) { c->completeTransition(!c->transitionWasCancelled()); });
//       }
//   };
//
// Main thread only. Durations and animations run on the platform clock.

#include <functional>
#include <memory>
#include <string_view>

#include "platform/uikit/geometry/CGRect.h"

class UIView;
class UIViewController;

inline constexpr std::string_view UITransitionContextFromViewControllerKey = "from";
inline constexpr std::string_view UITransitionContextToViewControllerKey = "to";
inline constexpr std::string_view UITransitionContextFromViewKey = "from";
inline constexpr std::string_view UITransitionContextToViewKey = "to";

enum class UIModalPresentationStyle {
    Automatic = -2, None = -1, FullScreen = 0, PageSheet = 1, FormSheet = 2, CurrentContext = 3, Custom = 4,
    OverFullScreen = 5, OverCurrentContext = 6, Popover = 7,
};

enum class UIModalTransitionStyle { CoverVertical = 0, FlipHorizontal = 1, CrossDissolve = 2, PartialCurl = 3 };

class UIViewControllerContextTransitioning {
public:
    virtual ~UIViewControllerContextTransitioning() = default;
    virtual std::shared_ptr<UIView> containerView() const = 0;
    virtual bool isAnimated() const = 0;
    virtual bool isInteractive() const = 0;
    virtual bool transitionWasCancelled() const = 0;
    virtual UIModalPresentationStyle presentationStyle() const = 0;
    virtual void updateInteractiveTransition(double percentComplete) = 0;
    virtual void finishInteractiveTransition() = 0;
    virtual void cancelInteractiveTransition() = 0;
    // The animator's last call: true when the change stands.
    virtual void completeTransition(bool didComplete) = 0;
    virtual std::shared_ptr<UIViewController> viewControllerForKey(std::string_view key) const = 0;
    virtual std::shared_ptr<UIView> viewForKey(std::string_view key) const = 0;
    virtual CGRect initialFrameForViewController(const UIViewController* controller) const = 0;
    virtual CGRect finalFrameForViewController(const UIViewController* controller) const = 0;
};

class UIViewControllerAnimatedTransitioning {
public:
    virtual ~UIViewControllerAnimatedTransitioning() = default;
    virtual double transitionDuration(UIViewControllerContextTransitioning* context) = 0;
    virtual void animateTransition(UIViewControllerContextTransitioning& context) = 0;
    virtual void animationEnded(bool transitionCompleted) { (void)transitionCompleted; }
};

class UIViewControllerTransitioningDelegate {
public:
    virtual ~UIViewControllerTransitioningDelegate() = default;
    // Null: not answered (the standard animation runs).
    virtual std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForPresentedController(
        const std::shared_ptr<UIViewController>& presented, const std::shared_ptr<UIViewController>& presenting,
        const std::shared_ptr<UIViewController>& source)
    {
        (void)presented, (void)presenting, (void)source;
        return nullptr;
    }
    virtual std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        const std::shared_ptr<UIViewController>& dismissed)
    {
        (void)dismissed;
        return nullptr;
    }
};

class UIViewControllerTransitionCoordinatorContext {
public:
    virtual ~UIViewControllerTransitionCoordinatorContext() = default;
    virtual bool isAnimated() const = 0;
    virtual bool isInteractive() const = 0;
    virtual bool initiallyInteractive() const = 0;
    virtual bool isCancelled() const = 0;
    virtual double transitionDuration() const = 0;
    virtual double percentComplete() const = 0;
    virtual UIModalPresentationStyle presentationStyle() const = 0;
    virtual std::shared_ptr<UIView> containerView() const = 0;
    virtual std::shared_ptr<UIViewController> viewControllerForKey(std::string_view key) const = 0;
    virtual std::shared_ptr<UIView> viewForKey(std::string_view key) const = 0;
};

class UIViewControllerTransitionCoordinator : public virtual UIViewControllerTransitionCoordinatorContext {
public:
    using Block = std::function<void(UIViewControllerTransitionCoordinatorContext& context)>;
    // `animation` runs inside the transition's animation (view changes it
    // makes animate with it); `completion` runs once the transition ended.
    // False when the transition has already ended.
    virtual bool animateAlongsideTransition(Block animation, Block completion) = 0;
    // Runs when an interactive transition is let go (finishing or cancelling).
    virtual void notifyWhenInteractionChangesUsingBlock(Block handler) = 0;
};
