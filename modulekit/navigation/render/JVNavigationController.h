#pragma once
// JVNavigationController: the app's navigation controller. Screens are
// pushed in it and it is what the app presents when it opens a screen
// modally with a bar. It shows a JVNavigationBar and gives it the top
// screen's resolved look (background colour, image or layer with a
// cross-fade, blur, separator, alpha, hit-through), places the bar below
// the status bar itself, offers a full-screen pan to go back besides the
// edge swipe (a screen's pop gesture type picks one; a screen may veto
// it), and passes status-bar and rotation questions to the right screen.
//
//   auto nav = JVNavigationController::initWithRootViewController(home);
//   nav->setDelegate(appDelegate);     // kept as externalDelegte
//   window->setRootViewController(nav);
//
// The controller stays the platform's delegate (through the kit's proxy)
// and forwards every delegate call to the delegate the app set.
// Main thread only.

#include <memory>

#include "platform/uikit/controllers/UINavigationController.h"

class JVNavigationBar;
class JVNavigationBarAppearance;
class UIPanGestureRecognizer;

class JVNavigationController : public UINavigationController, public UINavigationControllerDelegate {
    JV_CLASS(JVNavigationController, UINavigationController)
public:
    JVNavigationController();
    ~JVNavigationController() override;

    static std::shared_ptr<JVNavigationController> initWithRootViewController(const std::shared_ptr<UIViewController>& root)
    {
        return UINavigationController::initWithRootViewController<JVNavigationController>(root);
    }

    std::shared_ptr<JVNavigationBar> jvNavigationBar() const { return m_jvBar; }
    std::shared_ptr<UINavigationControllerDelegate> externalDelegte() const { return m_externalDelegate.lock(); }
    // Made on first use.
    std::shared_ptr<UIPanGestureRecognizer> fullScreenPopGestureRecognizer();
    std::shared_ptr<const JVNavigationBarAppearance> naviApperance() const;
    void setNaviApperance(std::shared_ptr<JVNavigationBarAppearance> appearance);
    UIColorPtr currentBackgroundColor() const;
    // The top screen's pop gesture type while the edge swipe is enabled, else 0.
    unsigned currentPopGestureType();
    bool isEmptyBack() const { return m_emptyBack; }
    void setIsEmptyBack(bool v) { m_emptyBack = v; }
    long leftItemBeginIndex() const { return m_leftItemBeginIndex; }
    void setLeftItemBeginIndex(long v) { m_leftItemBeginIndex = v; }

    // The kit's pop gestures for the top screen: the edge swipe for type
    // 1, the full-screen pan for 2, neither for the root.
    void refreshPopGestures();
    // The screen that answers the status bar: the top one, or a screen it
    // presents while that is not being dismissed.
    std::shared_ptr<UIViewController> jv_childVCForStatusBar() const;
    // Lays the view out now (the app came back to the foreground).
    void jv_appEnterForeground();

    // UINavigationController.
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void setDelegate(std::weak_ptr<UINavigationControllerDelegate> delegate) override;
    void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated) override;
    std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated) override;
    std::vector<std::shared_ptr<UIViewController>> popToViewController(const std::shared_ptr<UIViewController>& controller, bool animated) override;
    std::vector<std::shared_ptr<UIViewController>> popToRootViewControllerAnimated(bool animated) override;
    void setNavigationBarHidden(bool hidden, bool animated = false) override;
    std::shared_ptr<UIViewController> childViewControllerForStatusBarStyle() const override { return jv_childVCForStatusBar(); }
    std::shared_ptr<UIViewController> childViewControllerForStatusBarHidden() const override { return jv_childVCForStatusBar(); }
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;
    std::optional<bool> gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;

    // UINavigationControllerDelegate: passed on to the app's delegate.
    void navigationController_willShowViewController_animated(UINavigationController& nav,
        const std::shared_ptr<UIViewController>& controller, bool animated) override;
    void navigationController_didShowViewController_animated(UINavigationController& nav,
        const std::shared_ptr<UIViewController>& controller, bool animated) override;
    // The app's animator, if any; a custom animator switches refreshing on.
    std::shared_ptr<UIViewControllerAnimatedTransitioning>
    navigationController_animationControllerForOperation_fromViewController_toViewController(UINavigationController& nav,
        UINavigationControllerOperation operation, const std::shared_ptr<UIViewController>& from,
        const std::shared_ptr<UIViewController>& to) override;
    std::optional<unsigned> navigationControllerSupportedInterfaceOrientations(UINavigationController& nav) override;

private:
    // The screen whose rotation rules count now.
    std::shared_ptr<UIViewController> orientationScreen() const;

    std::shared_ptr<JVNavigationBar> m_jvBar;
    std::weak_ptr<UINavigationControllerDelegate> m_externalDelegate;
    std::shared_ptr<UIPanGestureRecognizer> m_fullScreenPan;
    long m_leftItemBeginIndex { 0 };
    bool m_emptyBack { false };
};
