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
// A screen that knows which way the window should stand when it comes on
// top (a camera page still full screen wants landscape) instead of the
// first orientation its mask allows.
class JVWindowRotationPreferring {
public:
    virtual ~JVWindowRotationPreferring() = default;
    virtual UIInterfaceOrientation jv_preferredOrientationForWindowRotation() const = 0;
};

// Asks the device to turn to jv_preferredOrientationForWindowRotation when
// the screen may rotate and the interface shows another orientation; when
// the screen is then drawn the other way round, announces the interface's
// turn (UIApplicationDidChangeStatusBarOrientationNotification) so the
// screen and the pages on it follow. Nothing is announced while the
// screen already stands that way.
void jv_rotateWindowIfNeed(UIViewController& controller);
// The screen's own preference when it has one; else portrait, else
// landscape left, else landscape right, else upside down, as the screen
// supports them; unknown when none.
UIInterfaceOrientation jv_preferredOrientationForWindowRotation(const UIViewController& controller);
// The bottom of a visible navigation bar; 0 in a page sheet; else the
// status bar height.
CGFloat jv_safeTop(UIViewController& controller);
