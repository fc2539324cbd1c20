#pragma once
// JVNaviTransitionProtocol: what a screen may hear of the navigation
// transitions that involve it. A view controller derives from it too and
// overrides what it wants; the defaults do nothing.
//
//   class PlayerViewController : public UIViewController, public JVNaviTransitionProtocol {
//       void jv_navitransitionFinish(UIViewControllerTransitionCoordinatorContext*) override { resumeVideo(); }
//   };
//
// Main thread only.

#include <memory>

#include "platform/uikit/controllers/UIViewController.h"

class JVNaviTransitionProtocol {
public:
    virtual ~JVNaviTransitionProtocol() = default;
    // Sent to the top screen before `pushed` is pushed above it.
    virtual void jv_naviWillPushViewController(const std::shared_ptr<UIViewController>& pushed) { (void)pushed; }
    // Sent to the incoming screen when it is about to show.
    virtual void jv_naviTransitionPrepare(UIViewControllerTransitionCoordinator* coordinator) { (void)coordinator; }
    // Along the animation (null context: no animation).
    virtual void jv_naviTransitioning(UIViewControllerTransitionCoordinatorContext* context) { (void)context; }
    // At its end (null context: no animation).
    virtual void jv_navitransitionFinish(UIViewControllerTransitionCoordinatorContext* context) { (void)context; }
};

// The screen's side of the protocol, or null.
inline JVNaviTransitionProtocol* jv_naviTransitionProtocol(UIViewController* controller)
{
    return dynamic_cast<JVNaviTransitionProtocol*>(controller);
}
