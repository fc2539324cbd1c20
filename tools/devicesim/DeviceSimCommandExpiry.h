#pragma once
// DeviceSimCommandExpiry: whether a command came too late to be carried
// out. A sender stamps its command with "t" (its cloud time, whole seconds)
// and "expire", the moment it stops waiting and tells its user the command
// failed; a device that hears it at or after "expire" by its own clock drops
// it, whichever road it came by (MQTT meta, a LAN body or its 3.4 wrapper).
// The two may travel as integers or as digit text, as "t" does in the older
// LAN bodies. A command without both, or whose "t" is more than an hour from
// the device's clock (the sender's clock cannot be judged then), is taken.
//
//   if (DeviceSimCommandExpiry::hasExpired(body["t"], body["expire"], DeviceSimCommandExpiry::deviceNow()))
//       return; // dropped unheard
//
// The device's clock is the machine's, plus the seconds a clock file holds
// when its owner named one (setClockFile): a device's clock set by whoever
// plays the world, read anew at every call, so it can move while the device
// is stopped.
//
// Thread-safety: every call is safe from any thread.

#include <string>

#include "platform/foundation/Value.h"

namespace DeviceSimCommandExpiry {

inline constexpr double kClockAgreementSeconds = 3600;

bool hasExpired(const Value& sent, const Value& expire, double deviceNow);

// Clock::current().wallNow() plus the clock file's seconds (0 without a
// file, or with one that is missing or holds no number).
double deviceNow();
// Empty: no file.
void setClockFile(const std::string& path);

} // namespace DeviceSimCommandExpiry
