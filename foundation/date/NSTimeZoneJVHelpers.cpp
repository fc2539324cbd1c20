/*
 * Writes a zone's offset from GMT as text; the variants by name, by zone and for the local zone
 * all end in the overload that takes a date.
 */
#include "foundation/date/NSTimeZoneJVHelpers.h"

#include <cstdio>
#include <cstdlib>

std::string JV_LocalTimeZoneName()
{
    return NSTimeZone::localTimeZone().name();
}

std::optional<std::string> JV_TimeDifferenceWithGMT(std::optional<std::string_view> name)
{
    if (!name)
        return jv_timeDifferenceWithGMT(NSTimeZone::localTimeZone());
    auto zone = NSTimeZone::timeZoneWithName(*name);
    if (!zone)
        return std::nullopt;
    return jv_timeDifferenceWithGMT(*zone);
}

std::string jv_timeDifferenceWithGMT(const NSTimeZone& zone)
{
    return jv_timeDifferenceWithGMT(zone, NSDate::now());
}

std::string jv_timeDifferenceWithGMT(const NSTimeZone& zone, const NSDate& date)
{
    // The "xxx" pattern: whole minutes; seconds of historic offsets are dropped.
    const int seconds = zone.secondsFromGMTForDate(date);
    // The sign comes from the seconds and the digits from their absolute value, so -12600 gives
    // 210 minutes and "-03:30".
    const int minutes = std::abs(seconds) / 60;
    char text[16];
    std::snprintf(text, sizeof text, "%c%02d:%02d", seconds < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text;
}
