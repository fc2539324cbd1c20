#pragma once
// The status bar a screen asks for, in the same two levels as its
// navigation bar: a top-bar value counts for the screen itself, a
// navi-bar value also for the screens pushed above it, and the navigation
// controller's appearance (or the shared one) answers at the bottom.
//
//   setJv_naviBarStatusBarStyle(*root, UIStatusBarStyle::LightContent);
//   setJv_topBarStatusBarHidden(*player, true);   // this screen only
//
// The style and hidden setters push the change to the status bar at once
// (jv_refreshStatusBar); the animation setters only store. A value never
// set reads as 0 or false and counts as undeclared.
//
// The platform answers (prefersStatusBarHidden and the others) for a
// screen that does not decide them itself are jv_prefersStatusBarHidden
// and its siblings: a view controller class routes its overrides to them.
//
// Main thread only.

#include "platform/uikit/controllers/UIViewController.h"

UIStatusBarStyle jv_topBarStatusBarStyle(const UIViewController& c);
void setJv_topBarStatusBarStyle(UIViewController& c, UIStatusBarStyle v);
UIStatusBarStyle jv_naviBarStatusBarStyle(const UIViewController& c);
void setJv_naviBarStatusBarStyle(UIViewController& c, UIStatusBarStyle v);
bool jv_topBarStatusBarHidden(const UIViewController& c);
void setJv_topBarStatusBarHidden(UIViewController& c, bool v);
bool jv_naviBarStatusBarHidden(const UIViewController& c);
void setJv_naviBarStatusBarHidden(UIViewController& c, bool v);
UIStatusBarAnimation jv_topBarStatusBarAnimation(const UIViewController& c);
void setJv_topBarStatusBarAnimation(UIViewController& c, UIStatusBarAnimation v);
UIStatusBarAnimation jv_naviBarStatusBarAnimation(const UIViewController& c);
void setJv_naviBarStatusBarAnimation(UIViewController& c, UIStatusBarAnimation v);

// The resolved values for the screen.
UIStatusBarStyle jv_naviPresentStatusBarStyle(const UIViewController& c);
bool jv_naviPresentStatusBarHidden(const UIViewController& c);
UIStatusBarAnimation jv_naviPresentStatusBarAnimation(const UIViewController& c);

// The platform answers: a navigation controller answers with its child
// for the status bar (else its top screen), a tab bar controller with its
// selected screen, any other with its child for the status bar; without
// one, the controller's own resolved value.
bool jv_prefersStatusBarHidden(const UIViewController& c);
UIStatusBarStyle jv_preferredStatusBarStyle(const UIViewController& c);
UIStatusBarAnimation jv_preferredStatusBarUpdateAnimation(const UIViewController& c);

// Applies the top screen's answers to the status bar now: through the
// screens when the Info.plist makes the status bar view-controller based
// and hidden at launch (animated over 0.3 s when an animation is asked
// for), else through the application's own status bar calls.
void jv_refreshStatusBar(UIViewController& c);

struct UIViewControllerJVStatusBar {
    static UIStatusBarStyle _jv_naviStatusBarStyle(const UIViewController& c, const UIViewController& asking);
    static bool _jv_naviStatusBarHidden(const UIViewController& c, const UIViewController& asking);
    static UIStatusBarAnimation _jv_naviStatusBarAnimation(const UIViewController& c, const UIViewController& asking);
};
