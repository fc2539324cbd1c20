#pragma once
// The Bluetooth kit's log lines, through the SDK's log (sdk/base/log).
// A line never carries a key, a password, a token or anything made from
// them: a pairing's secrets stay on the device's session.
//
//   JVBLE_LOG(1, "connectPeripheral success");

#include "sdk/base/log/JVSDKLog.h"

inline constexpr const char* JVBLELogModule = "JarvoSmartHomeKit";

#define JVBLE_LOG(level, ...) JVSDKLog((level), JVBLELogModule, __FILE__, __func__, __LINE__, __VA_ARGS__)
