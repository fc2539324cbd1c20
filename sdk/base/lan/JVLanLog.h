#pragma once
// Log lines of the LAN channel and its parts (module
// "JarvoSmartSocketChannelKit"), with the caller's source position.
//
//   LAN_LOG(1, "close udp port : %d", int(port));
//
// Never pass a local key, session key or anything sealed with one.

#include "sdk/base/log/JVSDKLog.h"

inline constexpr const char* JVLanLogModule = "JarvoSmartSocketChannelKit";

#define LAN_LOG(level, ...) JVSDKLog(level, JVLanLogModule, __FILE__, __func__, __LINE__, __VA_ARGS__)
