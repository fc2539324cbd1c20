#pragma once
// Whole seconds of the platform clock, the unit the me tab's throttles and
// the lock's timers count in (tests move the clock, not real time).
#include <cmath>
#include <cstdint>

#include "foundation/date/NSDateJVHelpers.h"

inline std::int64_t jv_meNowSeconds() { return static_cast<std::int64_t>(std::floor(JV_TimestampSEC())); }
