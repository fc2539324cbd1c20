#pragma once
// Dates as text and back, comparison by calendar units, calendar fields and
// time stamps.
//
//   jv_stringWithFormat(NSDate::now(), "");                  // "2024-03-31 02:30:00" (default format)
//   jv_dateFromString_withFormat("2024-03-31", "yyyy-MM-dd"); // optional NSDate
//   jv_isEqualToDate(a, b, NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay);
//
// Calendar fields come from the current calendar (Gregorian, default time
// zone) at the time of the call.
//
// Thread-safety: any thread; the default formatter is one shared object.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSTimeZone.h"

inline constexpr const char* JVDefaultDateFormat = "yyyy-MM-dd HH:mm:ss";

// "yyyy-MM-dd HH:mm:ss" in the locale and time zone current when it was
// first used; its settings never change afterwards.
std::shared_ptr<NSDateFormatter> JV_DefaultFormatter();

std::string jv_stringWithFormatter(const NSDate& date, const NSDateFormatter* formatter = nullptr);
// An empty format means the default formatter (and then the zone is ignored).
std::string jv_stringWithFormat(const NSDate& date, std::string_view format);
std::string jv_stringWithFormat_timeZone(const NSDate& date, std::string_view format,
    const std::optional<NSTimeZone>& timeZone);

std::optional<NSDate> jv_dateFromString_withFormat(std::string_view text, std::string_view format);
std::optional<NSDate> jv_dateFromString_withFormat_timeZone(std::string_view text, std::string_view format,
    const std::optional<NSTimeZone>& timeZone);
std::optional<NSDate> jv_dateFromString_withFormatter(std::string_view text, const NSDateFormatter* formatter);

bool jv_isToday(const NSDate& date);
// The same instant is equal whatever the units; otherwise every unit set in
// `options` must agree (time-zone bit: the zones' names).
bool jv_isEqualToDate(const NSDate& date, const std::optional<NSDate>& other, NSCalendarUnit options);

// True when the current locale writes times without AM/PM.
bool jv_is24HourClock();
inline bool JV_Is24HourClock() { return jv_is24HourClock(); }

// Every field from era to nanosecond, and the time zone.
NSDateComponents jv_dateComponments(const NSDate& date);
std::int64_t jv_year(const NSDate& date);
std::int64_t jv_month(const NSDate& date);
std::int64_t jv_day(const NSDate& date);
// 1 is Sunday.
std::int64_t jv_weekday(const NSDate& date);
std::int64_t jv_hour(const NSDate& date);
std::int64_t jv_minute(const NSDate& date);
std::int64_t jv_second(const NSDate& date);

// Seconds from `since` (1970 when not given) to `date`.
double jv_timeIntervalSEC(const NSDate& date, const std::optional<NSDate>& since = std::nullopt);
double jv_timeIntervalMSEC(const NSDate& date, const std::optional<NSDate>& since = std::nullopt);
// Now, in seconds since 1970 with fractions, on the installed clock.
double JV_TimestampSEC();
