/*
 * Answers the module manager's window questions through the shared application and its delegate,
 * looking both up afresh on each call and keeping no state, so a missing application or delegate
 * gives a null window on reads and drops writes.
 */
#include "app/AppWindowHost.h"

#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/UIApplicationDelegate.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

std::shared_ptr<UIApplicationDelegate> applicationDelegate()
{
    auto app = UIApplication::sharedApplication();
    return app ? app->delegate() : nullptr;
}

} // namespace

bool AppWindowHost::hasKeyWindow() const { return UIWindow::keyWindow() != nullptr; }

std::shared_ptr<UIWindow> AppWindowHost::delegateWindow() const
{
    auto delegate = applicationDelegate();
    return delegate ? delegate->window() : nullptr;
}

void AppWindowHost::setDelegateWindow(const std::shared_ptr<UIWindow>& window)
{
    if (auto delegate = applicationDelegate())
        delegate->setWindow(window);
}

// The window is only built here; it becomes the delegate's window and the key window through the
// two separate calls.
std::shared_ptr<UIWindow> AppWindowHost::makeWhiteScreenWindow()
{
    auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    window->setBackgroundColor(UIColor::whiteColor());
    return window;
}

void AppWindowHost::makeKeyWindow(const std::shared_ptr<UIWindow>& window)
{
    if (window)
        window->makeKeyWindow();
}
