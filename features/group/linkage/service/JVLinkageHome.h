#pragma once
// JVLinkageHome: the home the multi-control and sync calls work in, read
// at each call: the current home id the home screen stored, when the home
// cache holds that home. Without one a call fails with kNoCurrentHome and
// sends nothing: the cloud would take a missing home for none at all.
//
//   auto homeId = JVLinkageHome::currentHomeId();
//   if (!homeId) return JVLinkageHome::failLater(failure);
//
// Thread-safety: main thread (the home cache's rule).

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

namespace JVLinkageHome {

inline constexpr const char* kErrorDomain = "JVDeviceSyncErrorDomain";
// No current home: nothing was sent.
inline constexpr long kNoCurrentHome = 1;
// The cloud answered "false" (or nothing) to a change.
inline constexpr long kCloudRefused = 2;

std::optional<std::int64_t> currentHomeId();
NSError noHomeError();
NSError refusedError();
// Calls `failure` with the error on the main queue, after the caller returned.
void failLater(std::function<void(const NSError&)> failure, NSError error);
// {"gid": id} for the common parameters.
Value getData(std::int64_t homeId);

} // namespace JVLinkageHome
