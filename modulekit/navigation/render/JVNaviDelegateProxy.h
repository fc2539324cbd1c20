#pragma once
// JVNaviDelegateProxy: what every navigation controller really has as its
// delegate once the kit is installed. It wraps the delegate the app set
// (held weakly; the navigation controller itself when the app set none)
// and passes every call on to it, so the app's answers stay its own (what
// it does not answer stays unanswered). On the way it sees each screen
// about to show and each screen shown, and drives the bar along the
// transition: switching refreshes on, refreshing at once or along the
// animation, restoring the bar when an interactive pop is cancelled.
//
//   nav->setDelegate(appDelegate);     // installs a proxy around appDelegate
//   jv_isJVNaviProxy(nav->delegate()); // true
//
// Main thread only.

#include <memory>

#include "platform/uikit/controllers/UINavigationController.h"

class JVNaviDelegateProxy : public UINavigationControllerDelegate {
public:
    // For the app's delegate.
    explicit JVNaviDelegateProxy(const std::shared_ptr<UINavigationControllerDelegate>& target) : m_target(target) {}
    // For a navigation controller that stands for itself (none was set).
    explicit JVNaviDelegateProxy(const std::shared_ptr<UINavigationController>& navigationController)
        : m_navigationTarget(navigationController)
    {
    }
    static std::shared_ptr<JVNaviDelegateProxy> proxyWithTarget(const std::shared_ptr<UINavigationControllerDelegate>& target)
    {
        return std::make_shared<JVNaviDelegateProxy>(target);
    }

    bool isTargetAlive() const { return !m_target.expired() || !m_navigationTarget.expired(); }
    // The navigation controller standing for itself, when that is the target.
    std::shared_ptr<UINavigationController> navigationTarget() const { return m_navigationTarget.lock(); }
    // The target as a navigation delegate, when it is one.
    std::shared_ptr<UINavigationControllerDelegate> targetDelegate() const;

    void navigationController_willShowViewController_animated(UINavigationController& nav,
        const std::shared_ptr<UIViewController>& controller, bool animated) override;
    void navigationController_didShowViewController_animated(UINavigationController& nav,
        const std::shared_ptr<UIViewController>& controller, bool animated) override;
    std::shared_ptr<UIViewControllerAnimatedTransitioning>
    navigationController_animationControllerForOperation_fromViewController_toViewController(UINavigationController& nav,
        UINavigationControllerOperation operation, const std::shared_ptr<UIViewController>& from,
        const std::shared_ptr<UIViewController>& to) override;
    std::optional<unsigned> navigationControllerSupportedInterfaceOrientations(UINavigationController& nav) override;

private:
    std::weak_ptr<UINavigationControllerDelegate> m_target;
    std::weak_ptr<UINavigationController> m_navigationTarget;
};

// True only for the kit's delegate proxy.
bool jv_isJVNaviProxy(const std::shared_ptr<UINavigationControllerDelegate>& object);
