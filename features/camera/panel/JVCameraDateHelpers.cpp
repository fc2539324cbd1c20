#include "features/camera/panel/JVCameraDateHelpers.h"

#include <cmath>

#include "platform/foundation/NSTimeZone.h"

double jv_timeIntervalSinceCurrentDay(const NSDate& date)
{
    // The day's start as its "yyyyMMdd" text in UTC reads back: whole days
    // since 1970, earlier dates included.
    double t = date.timeIntervalSince1970();
    return t - std::floor(t / 86400.0) * 86400.0;
}

NSDate jv_localDateWithGMTTimeInterval(double secondsSince1970)
{
    NSDate instant = NSDate::dateWithTimeIntervalSince1970(secondsSince1970);
    return NSDate::dateWithTimeIntervalSince1970(secondsSince1970 + NSTimeZone::defaultTimeZone().secondsFromGMTForDate(instant));
}
