/*
 * Registers the alert window and its controller, and builds a controller that owns the alert and
 * carries the given view on a clear root.
 */
#include "uikit/core/alert/JVAlertViewWindow.h"

JV_REGISTER_CLASS(JVAlertViewWindow);
JV_REGISTER_CLASS(JVAlertViewController);

JVAlertViewWindow::JVAlertViewWindow() = default;

JVAlertViewWindow::JVAlertViewWindow(const CGRect& frame) : UIWindow(frame) {}

std::shared_ptr<JVAlertViewController> JVAlertViewController::initWithAlertView(std::shared_ptr<JVAlertView> alertView,
    std::shared_ptr<UIView> view)
{
    auto controller = std::make_shared<JVAlertViewController>();
    controller->m_alertView = std::move(alertView);
    auto root = controller->view();
    root->setBackgroundColor(UIColor::clearColor());
    // Without a view the controller still holds the alert.
    if (view)
        root->addSubview(view);
    return controller;
}
