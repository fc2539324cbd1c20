#pragma once
// JVNaviTransitionHooks: the navigation kit's hooks around every
// navigation controller's push, pop and delegate (installed once per
// process through UINavigationController::setHooks). A push tells the top
// screen, rotates to the incoming screen's orientation, switches refreshes
// off until the transition shows the new screen and hides the back button
// the platform would add; a pop switches refreshes off the same way. The
// delegate the app sets is wrapped in a JVNaviDelegateProxy, which drives
// the bar along each transition.
//
// Main thread only.

#include "platform/uikit/controllers/UINavigationController.h"

class JVNaviDelegateProxy;

class JVNaviTransitionHooks : public UINavigationControllerHooks {
public:
    void push(UINavigationController& nav, const std::shared_ptr<UIViewController>& controller, bool animated,
        const std::function<void()>& platformPush) override;
    void pop(UINavigationController& nav, const std::shared_ptr<UIViewController>& to, bool animated,
        const std::function<void()>& platformPop) override;
    void setDelegate(UINavigationController& nav, const std::shared_ptr<UINavigationControllerDelegate>& delegate,
        const DelegateSetter& platformSetDelegate) override;
    std::shared_ptr<UINavigationControllerDelegate> delegate(UINavigationController& nav,
        const std::shared_ptr<UINavigationControllerDelegate>& platformDelegate) override;
    std::optional<UIModalPresentationStyle> modalPresentationStyle(const UINavigationController& nav) override;

    // The screen whose rotation rules apply while a push or pop runs.
    static std::shared_ptr<UIViewController> jv_orientationDecisiveVC(UINavigationController& nav);
};
