#pragma once
// JVNaviRenderState: what the navigation kit keeps with each navigation
// controller (as one attached value): the refresh switch, the pending item
// refreshes of a running animation, the installed delegate and gesture
// proxies, and the screen whose rotation rules apply during a push or pop.
//
//   auto state = JVNaviRenderState::of(*navigationController);
//   state->inPushAnimation = true;
//
// Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>

class JVNaviDelegateProxy;
class JVNaviGestureProxy;
class JVNaviItemActionDelegate;
class UINavigationControllerDelegate;
class UINavigationController;
class UIViewController;

using JVNaviRefreshOperation = void (*)(UINavigationController&);

struct JVNaviRenderState {
    struct Pending {
        JVNaviRefreshOperation operation { nullptr };
        std::weak_ptr<UINavigationController> navigationController;
    };

    // Made on first use.
    static std::shared_ptr<JVNaviRenderState> of(UINavigationController& navigationController);
    // A weak link to the navigation controller (empty when no shared
    // pointer owns it).
    static std::weak_ptr<UINavigationController> weakOf(UINavigationController& navigationController);

    std::optional<bool> refreshEnable;
    bool inPushAnimation { false };
    // By operation name: asking again replaces the entry.
    std::map<std::string, Pending> pushFinishRefresh;
    std::shared_ptr<JVNaviGestureProxy> gestureProxy;
    // Held strongly: the platform holds its delegate weakly.
    std::shared_ptr<JVNaviDelegateProxy> delegateProxy;
    // What the app set (empty when the navigation controller stands for itself).
    std::weak_ptr<UINavigationControllerDelegate> originalDelegate;
    std::weak_ptr<UIViewController> orientationDecisiveVC;
    std::shared_ptr<JVNaviItemActionDelegate> actionDelegate;
};
