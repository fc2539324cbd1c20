#pragma once
// JVUserCenterMoreServices: the "more services" list of the "me" tab: the
// last list the value-added service gave, kept in the key-value store
// under "KUserCenterMoreService" (not per user: a sign-out empties it), and
// the one road to a fresh list.
//
//   if (JVUserCenterMoreServices::cached().count() == 0)
//       JVUserCenterMoreServices::fetch([](const Value& list) { ... }, [](const NSError&) { ... });
//
// Thread-safety: main thread only.

#include <functional>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

namespace JVUserCenterMoreServices {

inline constexpr const char* kCacheKey = "KUserCenterMoreService";

// The kept list; an empty array when none is kept.
Value cached();
void store(const Value& list);
// Keeps an empty list (after a sign-out).
void clear();
// Asks the value-added service; a good answer is kept before `success`
// runs. Exactly one of the blocks runs, on the main queue; without the
// service it is a failure.
void fetch(std::function<void(const Value& list)> success, std::function<void(const NSError&)> failure);

} // namespace JVUserCenterMoreServices
