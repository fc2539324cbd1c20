#pragma once
// What the shared-element engine (JVTranstion) adds to views and view
// controllers: a view's transition identifier, its visible subtree, and
// the switch that makes a controller present and dismiss with the engine.
//
//   setJv_transitionId(*cover, "scene-cover-" + sceneId);          // on both screens
//   setJv_enableTransition(*editor, true);
//   list->presentViewController(editor, true);                     // the cover flies
//
// Views with the same identifier on both screens fly from one place, size,
// colour and corner radius to the other; the rest of the destination shows
// when the flight ends.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

class UIView;
class UIViewController;

// Empty: the view takes no part.
std::string jv_transitionId(const UIView& view);
void setJv_transitionId(UIView& view, std::string identifier);

// The view followed by its subviews' results in order; hidden subtrees are
// left out (a hidden view gives nothing).
std::vector<std::shared_ptr<UIView>> recursionSubViews(UIView& view);

// The value last set; false before.
bool jv_enableTransition(const UIViewController& controller);
// True makes the shared engine the controller's transitioning delegate;
// false clears it.
void setJv_enableTransition(UIViewController& controller, bool enable);
