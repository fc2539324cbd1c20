/*
 * Formats and parses dates, compares them unit by unit and reads single calendar fields. Text
 * calls end either in one shared default formatter, when the format is empty or no formatter is
 * given, or in a fresh formatter built for that one call. Comparison and field reading both go
 * through jv_dateComponments, which asks the auto-updating current calendar for its values on
 * every call.
 */
#include "foundation/date/NSDateJVHelpers.h"

namespace {

// Serves both as the set of units to request and as the set to compare, so a unit added here is
// fetched and checked at once. The time zone is left out because jv_isEqualToDate compares it by
// name, not by number.
constexpr NSCalendarUnit kComparedUnits[] = {
    NSCalendarUnitEra,
    NSCalendarUnitYear,
    NSCalendarUnitMonth,
    NSCalendarUnitDay,
    NSCalendarUnitHour,
    NSCalendarUnitMinute,
    NSCalendarUnitSecond,
    NSCalendarUnitWeekday,
    NSCalendarUnitWeekdayOrdinal,
    NSCalendarUnitQuarter,
    NSCalendarUnitWeekOfMonth,
    NSCalendarUnitWeekOfYear,
    NSCalendarUnitYearForWeekOfYear,
    NSCalendarUnitNanosecond,
};

// Starts from the time-zone bit, which the list above does not hold, so that the components also
// carry the zone.
constexpr NSCalendarUnit allUnits()
{
    NSCalendarUnit mask = NSCalendarUnitTimeZone;
    for (NSCalendarUnit unit : kComparedUnits)
        mask |= unit;
    return mask;
}

// Builds a new formatter per call, so a caller's format or zone cannot leak into the shared
// default one. Without a zone the formatter keeps its initial setting.
std::unique_ptr<NSDateFormatter> formatterFor(std::string_view format, const std::optional<NSTimeZone>& timeZone)
{
    auto formatter = std::make_unique<NSDateFormatter>();
    formatter->setDateFormat(std::string(format));
    if (timeZone)
        formatter->setTimeZone(*timeZone);
    return formatter;
}

// A component the calendar does not supply reads as 0. Each call computes the whole set of
// components, so code that needs several fields does less work by calling jv_dateComponments once.
std::int64_t field(const NSDate& date, NSCalendarUnit unit)
{
    return jv_dateComponments(date).valueForComponent(unit).value_or(0);
}

} // namespace

std::shared_ptr<NSDateFormatter> JV_DefaultFormatter()
{
    // The lambda runs once, on first use, and the language makes that initialisation thread-safe.
    // The shared_ptr is allocated and never deleted, so the formatter stays usable while other
    // static objects are destroyed at exit.
    static const std::shared_ptr<NSDateFormatter>& formatter = *new std::shared_ptr<NSDateFormatter>([] {
        auto f = std::make_shared<NSDateFormatter>();
        f->setDateFormat(JVDefaultDateFormat);
        return f;
    }());
    return formatter;
}

std::string jv_stringWithFormatter(const NSDate& date, const NSDateFormatter* formatter)
{
    return (formatter ? *formatter : *JV_DefaultFormatter()).stringFromDate(date);
}

std::string jv_stringWithFormat(const NSDate& date, std::string_view format)
{
    return jv_stringWithFormat_timeZone(date, format, std::nullopt);
}

std::string jv_stringWithFormat_timeZone(const NSDate& date, std::string_view format,
    const std::optional<NSTimeZone>& timeZone)
{
    if (format.empty())
        return jv_stringWithFormatter(date);
    return formatterFor(format, timeZone)->stringFromDate(date);
}

std::optional<NSDate> jv_dateFromString_withFormat(std::string_view text, std::string_view format)
{
    return jv_dateFromString_withFormat_timeZone(text, format, std::nullopt);
}

std::optional<NSDate> jv_dateFromString_withFormat_timeZone(std::string_view text, std::string_view format,
    const std::optional<NSTimeZone>& timeZone)
{
    if (format.empty())
        return jv_dateFromString_withFormatter(text, nullptr);
    return formatterFor(format, timeZone)->dateFromString(text);
}

std::optional<NSDate> jv_dateFromString_withFormatter(std::string_view text, const NSDateFormatter* formatter)
{
    return (formatter ? *formatter : *JV_DefaultFormatter()).dateFromString(text);
}

bool jv_isToday(const NSDate& date)
{
    // Compares calendar days, not elapsed time: 23:59 yesterday and 00:01 today are two minutes
    // apart but differ in the day.
    return jv_isEqualToDate(date, NSDate::now(), NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay);
}

bool jv_isEqualToDate(const NSDate& date, const std::optional<NSDate>& other, NSCalendarUnit options)
{
    if (!other)
        return false;
    if (date.timeIntervalSince1970() == other->timeIntervalSince1970())
        return true;
    // With no units the loop below would find no difference and report any two dates as equal, so
    // here only the same instant counts.
    if (options == 0)
        return false;
    const NSDateComponents mine = jv_dateComponments(date);
    const NSDateComponents theirs = jv_dateComponments(*other);
    for (NSCalendarUnit unit : kComparedUnits) {
        // Each requested unit is checked alone, and larger ones are not implied: with only the day
        // bit, 5 March equals 5 April. The values are optionals, so a unit missing on both sides
        // agrees and one missing on a single side differs.
        if ((options & unit) && mine.valueForComponent(unit) != theirs.valueForComponent(unit))
            return false;
    }
    if (options & NSCalendarUnitTimeZone) {
        const std::string a = mine.timeZone ? mine.timeZone->name() : std::string();
        const std::string b = theirs.timeZone ? theirs.timeZone->name() : std::string();
        return a == b;
    }
    return true;
}

// Formats the current time in the locale's short style and looks for the formatter's own AM or PM
// symbol in the result.
bool jv_is24HourClock()
{
    NSDateFormatter formatter;
    formatter.setLocale(NSLocale::currentLocale());
    formatter.setDateStyle(NSDateFormatter::Style::None);
    formatter.setTimeStyle(NSDateFormatter::Style::Short);
    const std::string text = formatter.stringFromDate(NSDate::now());
    const auto contains = [&](const std::string& symbol) {
        // An empty symbol would be found in any text and make a 24-hour locale look like a 12-hour
        // one.
        return !symbol.empty() && text.find(symbol) != std::string::npos;
    };
    return !contains(formatter.AMSymbol()) && !contains(formatter.PMSymbol());
}

NSDateComponents jv_dateComponments(const NSDate& date)
{
    return NSCalendar::autoupdatingCurrentCalendar().components(allUnits(), date);
}

std::int64_t jv_year(const NSDate& date) { return field(date, NSCalendarUnitYear); }
std::int64_t jv_month(const NSDate& date) { return field(date, NSCalendarUnitMonth); }
std::int64_t jv_day(const NSDate& date) { return field(date, NSCalendarUnitDay); }
std::int64_t jv_weekday(const NSDate& date) { return field(date, NSCalendarUnitWeekday); }
std::int64_t jv_hour(const NSDate& date) { return field(date, NSCalendarUnitHour); }
std::int64_t jv_minute(const NSDate& date) { return field(date, NSCalendarUnitMinute); }
std::int64_t jv_second(const NSDate& date) { return field(date, NSCalendarUnitSecond); }

double jv_timeIntervalSEC(const NSDate& date, const std::optional<NSDate>& since)
{
    return since ? date.timeIntervalSinceDate(*since) : date.timeIntervalSince1970();
}

double jv_timeIntervalMSEC(const NSDate& date, const std::optional<NSDate>& since)
{
    return jv_timeIntervalSEC(date, since) * 1000.0;
}

double JV_TimestampSEC()
{
    return NSDate::now().timeIntervalSince1970();
}
