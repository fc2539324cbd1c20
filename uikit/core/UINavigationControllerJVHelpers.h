#pragma once
// Finding a screen of a class in a navigation stack and popping back to it.
// Classes are named as the class registry names them.
//
//   if (jv_canPopToViewControllerWithKindOfClass(*nav, "JVHomeViewController"))
//       jv_popToViewControllerWithKindOfClass(*nav, "JVHomeViewController", true);
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/uikit/controllers/UINavigationController.h"

// From the root up: the first screen of exactly that class, else the first
// of the class or a subclass; null when none.
std::shared_ptr<UIViewController> jv_viewControllerWithKindOfClass(const UINavigationController& nav, std::string_view className);
bool jv_canPopToViewControllerWithKindOfClass(const UINavigationController& nav, std::string_view className);
// The popped screens; nullopt, with nothing popped, when none is found.
std::optional<std::vector<std::shared_ptr<UIViewController>>> jv_popToViewControllerWithKindOfClass(
    UINavigationController& nav, std::string_view className, bool animated);
bool jv_canPopToSpecificViewController(const UINavigationController& nav, std::string_view className);
void jv_popToSpecificViewController(UINavigationController& nav, std::string_view className, bool animated);
