#pragma once
// A visible key window on a default screen, for tests that touch or type.

#include <memory>

#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace uikit_test {

inline std::shared_ptr<UIWindow> makeKeyWindow()
{
    UIScreen::mainScreen()->reset();
    auto window = std::make_shared<UIWindow>();
    window->setBackgroundColor(UIColor::whiteColor());
    window->makeKeyAndVisible();
    return window;
}

} // namespace uikit_test
