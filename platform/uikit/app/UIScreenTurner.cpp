#include "platform/uikit/app/UIScreenTurner.h"

#include <algorithm>

#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

std::shared_ptr<UIScreenTurner> UIScreenTurner::install()
{
    auto turner = std::shared_ptr<UIScreenTurner>(new UIScreenTurner());
    turner->m_token = NSNotificationCenter::defaultCenter().addObserver(turner->m_owner,
        UIApplicationDidChangeStatusBarOrientationNotification,
        [](const NSNotification&) { turnTo(UIDevice::currentDevice()->interfaceOrientation()); });
    return turner;
}

UIScreenTurner::~UIScreenTurner()
{
    if (m_token)
        NSNotificationCenter::defaultCenter().removeObserver(m_token);
}

void UIScreenTurner::turnTo(UIInterfaceOrientation orientation)
{
    if (orientation == UIInterfaceOrientation::Unknown)
        return;
    bool landscape = orientation == UIInterfaceOrientation::LandscapeLeft || orientation == UIInterfaceOrientation::LandscapeRight;
    auto screen = UIScreen::mainScreen();
    CGRect old = screen->bounds();
    double longSide = std::max(old.width(), old.height()), shortSide = std::min(old.width(), old.height());
    CGRect turned = landscape ? CGRect::make(0, 0, longSide, shortSide) : CGRect::make(0, 0, shortSide, longSide);
    if (turned == old)
        return;
    screen->setBounds(turned);
    // The windows that covered the screen cover the turned one.
    for (const auto& window : UIWindow::windows())
        if (window->frame() == old)
            window->setFrame(turned);
}
