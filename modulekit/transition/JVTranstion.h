#pragma once
// JVTranstion: the shared-element transition engine. One shared instance
// serves as the transitioning delegate (setJv_enableTransition) and as the
// animator of the presentation and the dismissal. Each view of the source
// that carries a transition identifier is drawn as a snapshot that flies
// to the place, size, colour and corner radius of the destination view with
// the same identifier (0.375 s); the rest of the destination shows when the
// flight ends.
//
// While it runs, both screens sit in an overlay over the container, the
// container takes no touches, and a picture of the screen as it was covers
// the switch. When the flight ends the two views go back to the container,
// the overlay and the cover go, and the transition completes.
//
// A source identifier with no destination view flies onto itself.
//
// Thread-safety: main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modulekit/transition/JVTransitionViewState.h"
#include "platform/foundation/NSObject.h"
#include "platform/uikit/controllers/UIViewControllerTransitioning.h"

class JVTransitionAnimation;
class JVTransitonContext;
class UIView;
class UIViewController;

class JVTranstion : public NSObject,
                    public UIViewControllerTransitioningDelegate,
                    public UIViewControllerAnimatedTransitioning {
    JV_CLASS(JVTranstion, NSObject)
public:
    static constexpr double kDuration = 0.35;
    static constexpr double kFlightDuration = 0.375;

    static std::shared_ptr<JVTranstion> sharedInstanced();

    // UIViewControllerTransitioningDelegate: the engine animates both ways.
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForPresentedController(
        const std::shared_ptr<UIViewController>& presented, const std::shared_ptr<UIViewController>& presenting,
        const std::shared_ptr<UIViewController>& source) override;
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        const std::shared_ptr<UIViewController>& dismissed) override;

    double transitionDuration(UIViewControllerContextTransitioning* context) override;
    void animateTransition(UIViewControllerContextTransitioning& context) override;

    void startAnimation();
    void animate();
    // The state of the view, its position in the overlay's coordinates.
    JVTransitionViewState getStateWith(const UIView& view) const;
    static void hideView(UIView& view);
    static void unhideView(UIView& view);

    const std::shared_ptr<JVTransitonContext>& context() const { return m_context; }
    const std::vector<std::shared_ptr<UIView>>& animateFromViews() const { return m_animateFromViews; }
    const std::vector<std::shared_ptr<UIView>>& animateToViews() const { return m_animateToViews; }
    const std::vector<std::shared_ptr<UIView>>& snapShots() const { return m_snapShots; }

private:
    void finish(std::uint64_t run);

    std::shared_ptr<UIViewControllerContextTransitioning> m_transitionContext;
    std::shared_ptr<UIViewController> m_fromViewController;
    std::shared_ptr<UIViewController> m_toViewController;
    std::shared_ptr<UIView> m_transitionContainer;
    std::shared_ptr<UIView> m_fromView;
    std::shared_ptr<UIView> m_toView;
    std::shared_ptr<UIView> m_overlay;
    std::shared_ptr<UIView> m_cover;
    std::weak_ptr<UIView> m_fromViewHome;
    std::vector<std::shared_ptr<UIView>> m_animateFromViews;
    std::vector<std::shared_ptr<UIView>> m_animateToViews;
    std::shared_ptr<JVTransitonContext> m_context;
    std::vector<std::shared_ptr<UIView>> m_snapShots;
    std::vector<std::shared_ptr<JVTransitionAnimation>> m_animations;
    std::uint64_t m_run { 0 };
};
