#pragma once
// The analytics events of the device settings page's rows and its edit
// page, sent through the analytics service when there is one.
//
// Thread-safety: main thread only.

#include <string>

#include "platform/foundation/Value.h"

namespace JVDeviceDetailEvents {

inline constexpr const char* kHeaderInfoEdit = "313feb9fdb407bcf03a28ce0e1e3765d";
inline constexpr const char* kShareDevice = "537dc57e13433a622a598af6d66bfa76";
inline constexpr const char* kCreateGroup = "0d161de239fb7939c4d483c7f10fa2e3";
inline constexpr const char* kSceneAndAutomation = "2e41799eedc1b691b3ed62f8f055d8a7";
inline constexpr const char* kMoreFeedback = "bd23ecc8a5f72de3c88eb6dfc15cc022";
inline constexpr const char* kEditName = "a5b0ac4086e5417d5d4b076d38bc66aa";
inline constexpr const char* kEditRoom = "cd177132df40c87ad222257c46d86319";
// With {"isOn": the switch's new state}.
inline constexpr const char* kOfflineReminderSwitched = "44050ab24b8a7a804cffd77c546f9a52";

void record(const std::string& eventId, const Value& attributes = Value::dict());

} // namespace JVDeviceDetailEvents
