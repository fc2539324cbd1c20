#pragma once
// Screen helpers: leave the page, unwind to the first page, turn the
// interface to the screen's preferred orientation, and the y where content
// starts below the bars.
//
//   closeButton->addTarget([weak](UIControl&) {
//       if (auto self = weak.lock()) jv_goBackToPreviousPage(*self, true);
//   }, UIControlEventTouchUpInside);
//
// Thread-safety: main thread only.

#include "platform/uikit/controllers/UIViewController.h"

// Pops when the navigation stack has more than one screen, else dismisses
// the presented navigation controller, else the presented screen.
void jv_goBackToPreviousPage(UIViewController& controller, bool animated);
// Dismisses every presented screen from the deepest up, then pops to root.
void jv_goBackToFirstPage(UIViewController& controller, bool animated);
// Asks the device to turn to jv_preferredOrientationForWindowRotation when
// the screen may rotate and the interface shows another orientation.
void jv_rotateWindowIfNeed(UIViewController& controller);
// Portrait, else landscape left, else landscape right, else upside down,
// as the screen supports them; unknown when none.
UIInterfaceOrientation jv_preferredOrientationForWindowRotation(const UIViewController& controller);
// The bottom of a visible navigation bar; 0 in a page sheet; else the
// status bar height.
CGFloat jv_safeTop(UIViewController& controller);
