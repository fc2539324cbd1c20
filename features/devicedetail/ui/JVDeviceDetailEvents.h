#pragma once
// The analytics events of the device settings page's rows, sent without
// attributes through the analytics service when there is one.
//
// Thread-safety: main thread only.

#include <string>

namespace JVDeviceDetailEvents {

inline constexpr const char* kHeaderInfoEdit = "313feb9fdb407bcf03a28ce0e1e3765d";
inline constexpr const char* kShareDevice = "537dc57e13433a622a598af6d66bfa76";
inline constexpr const char* kCreateGroup = "0d161de239fb7939c4d483c7f10fa2e3";
inline constexpr const char* kSceneAndAutomation = "2e41799eedc1b691b3ed62f8f055d8a7";
inline constexpr const char* kMoreFeedback = "bd23ecc8a5f72de3c88eb6dfc15cc022";

void record(const std::string& eventId);

} // namespace JVDeviceDetailEvents
