#pragma once
// UIWindowTurn: how a desktop window that keeps its portrait shape shows a
// turned (landscape) screen. A monitor does not turn with the phone it
// stands for, so a full-screen page's landscape screen is drawn a quarter
// turn round inside the portrait window, as a phone held on its side
// shows it: the screen's top towards the window's left for the interface
// turned right (LandscapeRight), towards its right for LandscapeLeft.
// Points go both ways: a click in the window to the screen point under it,
// a screen point to where it shows in the window (real-input journeys).
//
//   UIWindowTurn turn { .window = { 375, 812 }, .screen = { 812, 375 },
//                       .orientation = UIDevice::currentDevice()->interfaceOrientation() };
//   CGPoint p = turn.screenPoint(click);
//
// Pure arithmetic: any thread.

#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/geometry/CGPoint.h"
#include "platform/uikit/geometry/CGSize.h"

struct UIWindowTurn {
    CGSize window;   // the window's size in points, never turned
    CGSize screen;   // the screen's size now
    UIInterfaceOrientation orientation { UIInterfaceOrientation::Portrait };

    // 0 when the screen fits the window as it is; +1 a quarter turn
    // clockwise, -1 a quarter turn anticlockwise.
    int quarterTurns() const;
    CGPoint screenPoint(CGPoint inWindow) const;
    CGPoint windowPoint(CGPoint onScreen) const;
};
