#pragma once
// The error domain of every failure the device simulator reports.
inline constexpr const char* kDeviceSimErrorDomain = "DeviceSimErrorDomain";
