#pragma once
// CloudTimerSchedule: when a kept timer runs next. A timer is a wall-clock
// time "HH:mm" of its own zone (the zone name "timezoneId" when it names
// one, else the fixed offset "timeZone" such as "+08:00", else GMT) on the
// weekdays of its seven-character mask (Sunday first), or once on its
// "date" ("yyyyMMdd") when the mask is "0000000". Summer time counts: a
// Berlin timer at 07:30 runs at 05:30 GMT in July and 06:30 in January.
//
//   auto next = CloudTimerSchedule::nextRun(timer, cloud.now());   // nullopt: never again
//
// Thread-safety: pure functions.

#include <optional>
#include <string>

#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/Value.h"

class CloudTimerSchedule {
public:
    // The zone a timer's time is meant in.
    static NSTimeZone zoneOf(const Value& timer);
    // "+08:00" / "-05:30" as seconds east of GMT; nullopt for another form.
    static std::optional<int> offsetSeconds(const std::string& text);
    // The first moment strictly after `after` (seconds since 1970) at which
    // the timer runs; nullopt for a malformed time or mask, or a one-off
    // timer whose moment has passed.
    static std::optional<double> nextRun(const Value& timer, double after);
    // The date ("yyyyMMdd") of the first moment after `now` at which the
    // time "HH:mm" falls in the zone: today, or tomorrow once it has passed.
    static std::optional<std::string> nextDate(const std::string& time, const NSTimeZone& zone, double now);
    // The moment of a local date and time in the zone.
    static double momentOf(std::int64_t localDay, int minuteOfDay, const NSTimeZone& zone);
    // Days since 1970-01-01 of the local date at the moment.
    static std::int64_t localDayOf(double moment, const NSTimeZone& zone);
    static std::optional<int> minuteOfDay(const std::string& time);
};
