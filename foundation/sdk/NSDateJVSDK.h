#pragma once
// The current time as the cloud's clock reads it, and the device's GMT
// offset as text. Every signed request and command timestamp uses them.

#include <string>

inline constexpr const char* JVTimeOffsetKey = "JVTimeOffset";

// Device time plus the server offset kept under "JVTimeOffset" in the
// standard user defaults (0 when absent), in seconds since 1970. Reads the
// installed clock, and the offset afresh on every call.
double jvsdk_serverTimeIntervalSince1970();
// The default time zone's offset now, such as "+08:00".
std::string jvsdk_timeZone();
