#pragma once
// JVTransitionAnimation has two roles.
//
// In the shared-element engine (JVTranstion) it flies one element: its
// snapshot starts with the source view's position, size, background colour
// and corner radius and animates to the destination view's (0.375 s on a
// (0.4, 0)-(0.2, 1) curve; the corner radius on a soft 0.35 s spring).
//
//   auto flight = std::make_shared<JVTransitionAnimation>();
//   flight->setSnapShot(snapshot);
//   flight->setBeginState(engine->getStateWith(*from));
//   flight->setFinalState(engine->getStateWith(*to));
//   flight->startAnimations();
//
// As a navigation-controller delegate it plays a variant of the scene
// card-to-editor transition (see JVSceneTransitionAnimation): it animates
// every push and pop between two screens that adopt JVTransitionProtocol,
// without asking disableAnimation. Screens that lack the list or editor
// parts get a plain cross-fade.
//
// Thread-safety: main thread only.

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "modulekit/transition/JVTransitionViewState.h"
#include "platform/foundation/NSObject.h"
#include "platform/uikit/animation/AnimatableValue.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UIViewControllerTransitioning.h"

class CALayer;
class CAPropertyAnimation;
class UIView;

class JVTransitionAnimation : public NSObject,
                              public UINavigationControllerDelegate,
                              public UIViewControllerAnimatedTransitioning {
    JV_CLASS(JVTransitionAnimation, NSObject)
public:
    using KeyValues = std::map<std::string, AnimatableValue>;
    static constexpr double kElementDuration = 0.375;
    static constexpr double kCornerRadiusDuration = 0.35;
    static constexpr double kDuration = 1.1;

    // State role.
    const std::shared_ptr<UIView>& snapShot() const { return m_snapShot; }
    void setSnapShot(std::shared_ptr<UIView> view) { m_snapShot = std::move(view); }
    const JVTransitionViewState& beginState() const { return m_beginState; }
    void setBeginState(JVTransitionViewState state) { m_beginState = std::move(state); }
    const JVTransitionViewState& finalState() const { return m_finalState; }
    void setFinalState(JVTransitionViewState state) { m_finalState = std::move(state); }
    // Key path to (begin value, final value) of the running flight.
    const std::map<std::string, std::pair<AnimatableValue, AnimatableValue>>& stateDict() const { return m_stateDict; }

    // "position", "bounds.size", "backgroundColor" (when the state has one)
    // and "cornerRadius".
    static KeyValues getAnimationKeyValue(const JVTransitionViewState& state);
    void startAnimations();
    // Adds the animation of `key` to the snapshot's layer; answers how long
    // it runs.
    double animateWithKey(const std::string& key, double beginTime, double duration, const AnimatableValue& fromValue,
        const AnimatableValue& toValue);
    static void addAnimation(const std::shared_ptr<CAPropertyAnimation>& animation, const std::string& key, CALayer& layer);

    // Navigation role.
    std::shared_ptr<UIViewControllerAnimatedTransitioning> navigationController_animationControllerForOperation_fromViewController_toViewController(
        UINavigationController& navigationController, UINavigationControllerOperation operation,
        const std::shared_ptr<UIViewController>& from, const std::shared_ptr<UIViewController>& to) override;
    double transitionDuration(UIViewControllerContextTransitioning* context) override;
    void animateTransition(UIViewControllerContextTransitioning& context) override;
    bool isPush() const { return m_isPush; }
    bool shouldAnimation() const { return m_shouldAnimation; }

private:
    void animatePush(UIViewControllerContextTransitioning& context);
    void animatePop(UIViewControllerContextTransitioning& context);
    void crossFade(UIViewControllerContextTransitioning& context);

    std::shared_ptr<UIView> m_snapShot;
    JVTransitionViewState m_beginState;
    JVTransitionViewState m_finalState;
    std::map<std::string, std::pair<AnimatableValue, AnimatableValue>> m_stateDict;
    bool m_isPush { false };
    bool m_shouldAnimation { false };
};
