#pragma once
// UIScreenTurner: turns the app's screen when the interface turns. A
// screen that orders a rotation (UIDevice::setOrientation, then the status
// bar's orientation notification) gets a landscape screen, wider than
// tall, or a portrait one, taller than wide, and every window takes the
// turned screen's bounds; a screen already turned stays as it is. The
// window runner installs it before the app launches, so the screen has
// turned before any page hears the notification; the desktop window keeps
// its shape and shows the turned screen turned (UIWindowTurn). The root
// controllers of those windows hear of the turn first
// (viewWillTransitionToSize with the new size), and what they hand the
// coordinator moves along with the turn, kTurnSeconds long.
//
//   auto turner = UIScreenTurner::install();   // until it is released
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIDevice.h"

inline constexpr const char* UIApplicationDidChangeStatusBarOrientationNotification =
    "UIApplicationDidChangeStatusBarOrientationNotification";

class UIScreenTurner {
public:
    static std::shared_ptr<UIScreenTurner> install();
    ~UIScreenTurner();
    UIScreenTurner(const UIScreenTurner&) = delete;
    UIScreenTurner& operator=(const UIScreenTurner&) = delete;

    // Gives the main screen and the windows the shape of `orientation`.
    static void turnTo(UIInterfaceOrientation orientation);
    static constexpr double kTurnSeconds = 0.3;

private:
    UIScreenTurner() = default;
    std::shared_ptr<int> m_owner { std::make_shared<int>(0) };
    NSNotificationCenter::Token m_token { 0 };
};
