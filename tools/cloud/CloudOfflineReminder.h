#pragma once
// CloudOfflineReminder: a device going offline (its protocol-1 message)
// becomes an alarm message and its push for each account that sees the
// device and switched its offline reminder on (CloudDeviceDetailCalls,
// "jarvo.m.linkage.quick.function.switch"). No one else hears of it, no
// security message goes out, and a repeated offline message adds nothing.
//
//   CloudOfflineReminder::registerInto(cloud);   // after the publisher started
//
// Thread-safety: the reminder runs on the publisher's library thread.

class LocalCloud;

namespace CloudOfflineReminder {

inline constexpr const char* kTitle = "Device offline";
inline constexpr const char* kEvent = "went offline";

void registerInto(LocalCloud& cloud);

} // namespace CloudOfflineReminder
