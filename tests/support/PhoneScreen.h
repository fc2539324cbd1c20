#pragma once
// A phone-sized screen for a page test: 375 × 667 points at one pixel a
// point, and a key window on it; the screen is put back by its reset().
// Header-only.
//
//   window = testsupport::phoneWindow();

#include <memory>

#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace testsupport {

inline std::shared_ptr<UIWindow> phoneWindow()
{
    UIScreen::mainScreen()->reset();
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    UIScreen::mainScreen()->setScale(1);
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    return window;
}

} // namespace testsupport
