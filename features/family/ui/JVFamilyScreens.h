#pragma once
// How the home and room screens show and close each other: pushed on the
// navigation controller of the top-most screen, presented inside a new
// navigation controller, and closed by the navigation kit's back rule
// (pop when the stack holds more, else dismiss the presented stack, else
// dismiss the screen).
//
// Thread-safety: main thread only.

#include <memory>

class UIViewController;

namespace JVFamilyScreens {

// False when no top-most screen has a navigation controller.
bool push(const std::shared_ptr<UIViewController>& controller, bool animated = true);
bool present(const std::shared_ptr<UIViewController>& controller, bool animated = true);
void close(UIViewController& controller, bool animated = true);

} // namespace JVFamilyScreens
