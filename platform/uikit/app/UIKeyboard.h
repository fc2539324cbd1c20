#pragma once
// The keyboard notifications of the phone's on-screen keyboard. A desktop
// types on a physical keyboard, so nothing here posts them by itself; a
// screen that moves out of the keyboard's way still observes them, and
// tests (or a future on-screen keyboard) post them with the keyboard's end
// frame in screen coordinates:
//
//   center.post(UIKeyboardDidShowNotification, nullptr,
//       Value::dict({ { UIKeyboardFrameEndUserInfoKey, UIKeyboardFrameValue(CGRectMake(0, 367, 375, 300)) } }));

#include "platform/foundation/Value.h"
#include "platform/uikit/geometry/CGRect.h"

inline constexpr const char* UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";

// A frame as the notifications carry it: {"x", "y", "width", "height"}.
inline Value UIKeyboardFrameValue(const CGRect& r)
{
    return Value::dict({ { "x", r.origin.x }, { "y", r.origin.y }, { "width", r.size.width }, { "height", r.size.height } });
}

inline CGRect UIKeyboardFrameFromValue(const Value& v)
{
    return CGRect::make(v["x"].doubleValue(), v["y"].doubleValue(), v["width"].doubleValue(), v["height"].doubleValue());
}
