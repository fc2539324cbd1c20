#pragma once
// The screens a window holds, one line each, indented by parent: each
// screen's class and where it stands in its appearance, a stack's depth
// and whether a move between its screens is under way or waits. A failed
// journey prints it, so a screen that showed but never appeared (its
// check not made, its title not set) is told from one that never came.
//
//   UITabBarController appeared
//     UINavigationController appeared, 2 screens, moving, 1 move waiting
//       HomeScreen disappearing
//       PanelScreen appearing
//
// Thread-safety: main thread only.

#include <string>

class UIViewController;

std::string describeControllerTree(const UIViewController& root);
