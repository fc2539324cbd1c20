#pragma once
// UIKeyboard: the on-screen keyboard as screens see it, through the
// platform's keyboard notifications. It rises when a text field or text
// view of a window becomes first responder and falls when the last one
// resigns; each change posts will-show / will-hide (and will-change-frame)
// at once and did-show / did-hide when the slide ends, on the clock.
//
//   center.addObserver(self, UIKeyboardWillShowNotification, [weak](const NSNotification& n) {
//       CGRect end = UIKeyboard::frameFromUserInfo(n.userInfo, UIKeyboardFrameEndUserInfoKey);
//       double duration = n.userInfo[UIKeyboardAnimationDurationUserInfoKey].doubleValue();
//   });
//
// The desktop has no keyboard on screen; the window runner and the test
// driver set the height the phone's keyboard would take (setHeight), so
// screens lay out around it the same way. A height of 0 posts nothing.
//
// Thread-safety: main thread only.

#include "platform/foundation/Value.h"
#include "platform/uikit/geometry/CGRect.h"

class UIResponder;
class UIWindow;

inline constexpr const char* UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* UIKeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* UIKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
// Frames travel as {"x", "y", "width", "height"} in screen points.
inline constexpr const char* UIKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* UIKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* UIKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

class UIKeyboard {
public:
    // The slide's length and the platform's keyboard curve number.
    static constexpr double kAnimationDuration = 0.25;
    static constexpr int kAnimationCurve = 7;

    // The keyboard's height in points (216 unless set; 0 = no keyboard).
    static double height();
    static void setHeight(double height);
    // Whether it is up, and where (zero when down).
    static bool isVisible();
    static CGRect frame();

    // The window's first responder changed (UIWindow calls this).
    static void firstResponderChanged(UIWindow& window, UIResponder* oldResponder, UIResponder* newResponder);
    // Takes the keyboard down at once, posting nothing (a fresh test).
    static void reset();

    static Value valueFromFrame(const CGRect& frame);
    static CGRect frameFromUserInfo(const Value& userInfo, const char* key);
};
