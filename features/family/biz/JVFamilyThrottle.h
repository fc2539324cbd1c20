#pragma once
// JVFamilyThrottle: at most one job per interval for a key, always the
// latest. A job handed in becomes the key's pending job, replacing one not
// yet run. A key at rest runs it at once and starts a timer of the
// interval; each firing runs the pending job, or stops the timer when none
// came. So the first of a burst runs at once, the last within an interval,
// and those between are dropped.
//
//   JVFamilyThrottle::run("picker.geocode", 1.2, [weak] { ... });
//
// Jobs run on the main queue (they only start cloud calls, which start
// there); the interval is on the platform clock.
//
// Thread-safety: main thread only.

#include <functional>
#include <string>

namespace JVFamilyThrottle {

void run(const std::string& key, double interval, std::function<void()> job);
// Whether the key's timer still runs (tests).
bool isActive(const std::string& key);
// Drops every key's pending job and timer (tests).
void reset();

} // namespace JVFamilyThrottle
