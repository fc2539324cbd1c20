/*
 * Keeps a start time that is 0 until assigned, and turns the 1970-based wall clock into 2001-based
 * seconds: 978307260 becomes 60.
 */
#include "modulekit/StartTime.h"

#include "platform/foundation/Dispatch.h"

namespace {
// 2001-01-01T00:00:00Z in seconds since 1970.
constexpr double kAbsoluteTimeEpoch = 978307200.0;
}

double StartTime = 0;

double JVAbsoluteTimeGetCurrent()
{
    return Clock::current().wallNow() - kAbsoluteTimeEpoch;
}
