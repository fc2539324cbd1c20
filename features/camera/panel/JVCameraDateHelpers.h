#pragma once
// Date helpers of the camera pages. The time lines place a recording in its
// day by the seconds since 00:00 UTC of the recording's UTC day.
//
//   double x = jv_timeIntervalSinceCurrentDay(NSDate(86400 + 3600));   // 3600
//
// Thread-safety: any thread.

#include "platform/foundation/NSDate.h"

// Seconds from 00:00 UTC of the date's UTC day to the date.
double jv_timeIntervalSinceCurrentDay(const NSDate& date);
// The instant moved forward by the default time zone's offset from GMT at
// that instant.
NSDate jv_localDateWithGMTTimeInterval(double secondsSince1970);
