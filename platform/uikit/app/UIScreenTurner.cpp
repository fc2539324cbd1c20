/*
 * Reshapes the main screen, and the windows that fill it, whenever the status bar orientation
 * notification arrives. The notification only triggers the turn: the orientation is read from the
 * device, so it must be set before posting.
 */
#include "platform/uikit/app/UIScreenTurner.h"

#include <algorithm>
#include <vector>

#include "platform/uikit/controllers/UISizeTransitionCoordinator.h"
#include "platform/uikit/controllers/UIViewController.h"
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
    // The observer lasts as long as the turner.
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
    // Sorting the sides makes the result independent of the present shape: 375 by 667 becomes 667
    // by 375 for either landscape, so going from one landscape to the other changes nothing.
    double longSide = std::max(old.width(), old.height()), shortSide = std::min(old.width(), old.height());
    CGRect turned = landscape ? CGRect::make(0, 0, longSide, shortSide) : CGRect::make(0, 0, shortSide, longSide);
    if (turned == old)
        return;
    // The windows that covered the screen cover the turned one; their
    // screens hear of the turn first and move with it.
    std::vector<std::shared_ptr<UIWindow>> covering;
    // Collected before setBounds(), while the frames can still be compared with the old bounds. A
    // window of another size keeps its frame.
    for (const auto& window : UIWindow::windows())
        if (window->frame() == old)
            covering.push_back(window);
    auto coordinator = std::make_shared<UISizeTransitionCoordinator>(covering.empty() ? nullptr : covering.front(), kTurnSeconds);
    for (const auto& window : covering)
        if (auto root = std::dynamic_pointer_cast<UIViewController>(window->rootViewController()))
            root->viewWillTransitionToSize(turned.size, coordinator);
    screen->setBounds(turned);
    for (const auto& window : covering)
        window->setFrame(turned);
    // Last, once the screen and windows have their new sizes.
    coordinator->run();
}
