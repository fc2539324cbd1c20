#include "uikit/core/UINavigationControllerJVHelpers.h"

std::shared_ptr<UIViewController> jv_viewControllerWithKindOfClass(const UINavigationController& nav, std::string_view className)
{
    std::shared_ptr<UIViewController> kind;
    for (const auto& controller : nav.viewControllers()) {
        if (controller->isMemberOfClass(className))
            return controller;
        if (!kind && controller->isKindOfClass(className))
            kind = controller;
    }
    return kind;
}

bool jv_canPopToViewControllerWithKindOfClass(const UINavigationController& nav, std::string_view className)
{
    return jv_viewControllerWithKindOfClass(nav, className) != nullptr;
}

std::optional<std::vector<std::shared_ptr<UIViewController>>> jv_popToViewControllerWithKindOfClass(
    UINavigationController& nav, std::string_view className, bool animated)
{
    auto target = jv_viewControllerWithKindOfClass(nav, className);
    if (!target)
        return std::nullopt;
    return nav.popToViewController(target, animated);
}

bool jv_canPopToSpecificViewController(const UINavigationController& nav, std::string_view className)
{
    return jv_canPopToViewControllerWithKindOfClass(nav, className);
}

void jv_popToSpecificViewController(UINavigationController& nav, std::string_view className, bool animated)
{
    jv_popToViewControllerWithKindOfClass(nav, className, animated);
}
