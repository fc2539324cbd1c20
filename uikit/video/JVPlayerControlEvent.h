#pragma once
// The player overlay's events, one bit each, and the keys of the parameter
// dictionary its targets receive:
//   {"sender": the overlay, "userInfo": {"event": name, "value": value}}
// Values: true for play, repeat, full and show; false for pause, shrink and
// hide; the new elapsed seconds (a double) for seek; "" for back.
//
//   playerControlEventString(JVPlayerControlEventSeek);   // "seek"
//   playerControlEventString(3);                          // "": not one event

#include <string>

enum JVPlayerControlEvent : unsigned {
    JVPlayerControlEventPlay = 1 << 0,
    JVPlayerControlEventPause = 1 << 1,
    JVPlayerControlEventSeek = 1 << 2,
    JVPlayerControlEventRepeat = 1 << 3,
    JVPlayerControlEventFull = 1 << 4,
    JVPlayerControlEventShrink = 1 << 5,
    JVPlayerControlEventBack = 1 << 6,
    JVPlayerControlEventShow = 1 << 7,
    JVPlayerControlEventHide = 1 << 8,
};

inline constexpr const char* kActionParamSender = "sender";
inline constexpr const char* kActionParamUserInfo = "userInfo";
inline constexpr const char* kActionParamEvent = "event";
inline constexpr const char* kActionParamValue = "value";

std::string playerControlEventString(unsigned event);
