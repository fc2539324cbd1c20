#pragma once
// How the scene module's routes reach their screens. Each screen kind has
// one maker, installed by the screen's own code (the tab installs its log,
// ordering and detail pages; the editor installs itself when it exists). A
// route whose screen has no maker opens nothing, says so to the user and
// answers NO, so no route pretends to open a page the app does not have.
//
//   JVSceneScreens::setMaker(Screen::Log, [](const JVSceneRouteTarget&) { return makeLogPage(); });
//   bool opened = JVSceneScreens::open(target);
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "features/scene/module/JVSceneRoutes.h"

class UIViewController;
class UIViewControllerTransitioningDelegate;

namespace JVSceneScreens {

using Screen = JVSceneRouteTarget::Screen;
using Maker = std::function<std::shared_ptr<UIViewController>(const JVSceneRouteTarget& target)>;

void setMaker(Screen screen, Maker maker);
bool hasMaker(Screen screen);
// Opens the target's screen: pushed, or presented in a new navigation
// controller for the ordering pages and the editor (unless the target asks
// to be pushed, as the creating routes do). False when it has no
// maker (the user is told), the maker made nothing or nothing is on screen.
// A presented screen's navigation controller takes `transition` as its
// transitioning delegate (held weakly there).
bool open(const JVSceneRouteTarget& target, const std::shared_ptr<UIViewControllerTransitioningDelegate>& transition = nullptr);
// Forgets every maker (tests).
void reset();

bool push(const std::shared_ptr<UIViewController>& controller, bool animated = true);
bool present(const std::shared_ptr<UIViewController>& controller, bool animated = true,
    const std::shared_ptr<UIViewControllerTransitioningDelegate>& transition = nullptr);

} // namespace JVSceneScreens
