#pragma once
// The windows alerts show in, and the controller that fills each.
//
// Every JVAlertView that is not shown inside a caller's view owns one
// JVAlertViewWindow above the status bar. While the alert shows, its
// window holds the controller and the controller holds the alert, so a
// shown alert lives without its caller; dismissal breaks that cycle.
// The window observer (JVAlertViewWindowObserver.h) relies on the class
// name containing "Alert".
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/view/UIWindow.h"

class JVAlertView;

class JVAlertViewWindow : public UIWindow {
    JV_CLASS(JVAlertViewWindow, UIWindow)
public:
    JVAlertViewWindow();
    explicit JVAlertViewWindow(const CGRect& frame);
};

class JVAlertViewController : public UIViewController {
    JV_CLASS(JVAlertViewController, UIViewController)
public:
    JVAlertViewController() = default;
    // Keeps the alert; its view turns transparent and holds `view`.
    static std::shared_ptr<JVAlertViewController> initWithAlertView(std::shared_ptr<JVAlertView> alertView,
        std::shared_ptr<UIView> view);

    std::shared_ptr<JVAlertView> alertView() const { return m_alertView; }
    // Dismissal lets go of the alert here.
    void setAlertView(std::shared_ptr<JVAlertView> alertView) { m_alertView = std::move(alertView); }

    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskPortrait; }

private:
    std::shared_ptr<JVAlertView> m_alertView;
};
