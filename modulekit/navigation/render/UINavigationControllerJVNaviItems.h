#pragma once
// The bar content a navigation controller builds for its top screen from
// that screen's resolved items: the back item and the left items as one
// left group, the right items as one right group, and a centre title view.
// Each declared item is first completed from the navigation controller's
// appearance for its position, then shown as its custom view or as a
// JVNavigationBarCustomButton whose taps go to JVNaviItemActionDelegate.
//
//   top->navigationItem()->setLeftBarButtonItems(jv_leftUIBarItems(*nav));
//
// Every bar button item and title view built here carries the kit's marker
// (jv_isNaviItemFromJVNavi), so items a screen installs itself through the
// platform are left alone. Main thread only.

#include <memory>
#include <vector>

#include "modulekit/navigation/render/JVUIBarButtonItem.h"

class NSObject;
class UIControl;
class UINavigationController;
class UIView;

using JVUIBarButtonItems = std::vector<std::shared_ptr<JVUIBarButtonItem>>;

// Left to right: a fixed space and the group, or one empty placeholder.
JVUIBarButtonItems jv_leftUIBarItems(UINavigationController& navigationController);
// In the platform's order (rightmost first): a fixed space and the group, or none.
JVUIBarButtonItems jv_rightUIBarItems(UINavigationController& navigationController);
std::shared_ptr<UIView> jv_centerTitleView(UINavigationController& navigationController);

// The parts: the back item's bar item, the left items' (after a back item
// or not), the right items' left to right.
std::shared_ptr<JVUIBarButtonItem> _backItem(UINavigationController& navigationController);
JVUIBarButtonItems _leftItems(UINavigationController& navigationController, bool hasBackItem);
JVUIBarButtonItems _jv_rightItems(UINavigationController& navigationController);

// The built buttons' touch-up-inside handlers.
void _jv_backBtnAction(UINavigationController& navigationController, UIControl& sender);
void _jv_leftBtnAction(UINavigationController& navigationController, UIControl& sender);
void _jv_centerBtnAction(UINavigationController& navigationController, UIControl& sender);
void _jv_rightBtnAction(UINavigationController& navigationController, UIControl& sender);

// The kit's marker on bar button items and title views it built.
bool jv_isNaviItemFromJVNavi(const NSObject& object);
void jv_markNaviItemFromJVNavi(NSObject& object);

// The correction for the platform's bar margins: 8 on a narrow screen
// (shorter side 375 points or less), 12 otherwise.
double jv_naviSystemMarginCorrection();
