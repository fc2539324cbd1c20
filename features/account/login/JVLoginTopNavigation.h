#pragma once
// The navigation stack the login screens push onto: the top screen itself
// when it is one, else the stack it sits in; nullptr without a window.
// Main queue.
#include <memory>

#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

inline std::shared_ptr<UINavigationController> jv_loginTopNavigation()
{
    auto top = JV_TopViewController();
    if (auto nav = std::dynamic_pointer_cast<UINavigationController>(top))
        return nav;
    return top ? top->navigationController() : nullptr;
}
