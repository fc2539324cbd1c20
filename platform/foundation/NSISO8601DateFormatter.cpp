/*
 * Turns a set of option bits into an ICU date pattern and hands it to a wrapped formatter, which
 * does the formatting itself. The constructor and setFormatOptions both build the pattern through
 * patternForOptions, so the stored options and the live pattern agree. The static stringFromDate
 * works on a fresh formatter of its own and leaves no state behind.
 */
#include "platform/foundation/NSISO8601DateFormatter.h"

#include <vector>

NSISO8601DateFormatter::NSISO8601DateFormatter()
{
    // Fixed locale: ISO texts must not follow the user's digits or calendar;
    // the ISO calendar numbers weeks from Monday, with four days in week 1.
    m_formatter.setLocale(NSLocale("en_US_POSIX@calendar=iso8601"));
    m_formatter.setTimeZone(NSTimeZone::timeZoneForSecondsFromGMT(0));
    m_formatter.setDateFormat(patternForOptions(m_options));
}

void NSISO8601DateFormatter::setFormatOptions(NSISO8601DateFormatOptions options)
{
    m_options = options;
    m_formatter.setDateFormat(patternForOptions(options));
}

std::string NSISO8601DateFormatter::stringFromDate(const NSDate& date, const NSTimeZone& zone,
    NSISO8601DateFormatOptions options)
{
    NSISO8601DateFormatter f;
    f.setFormatOptions(options);
    f.setTimeZone(zone);
    return f.stringFromDate(date);
}

std::string NSISO8601DateFormatter::patternForOptions(NSISO8601DateFormatOptions o)
{
    bool week = o & NSISO8601DateFormatWithWeekOfYear;
    // Parts are gathered first and joined afterwards, so a dash stands only between two parts that
    // are present: year and day without month give "yyyy-DDD".
    std::vector<std::string> dateParts;
    // A week date needs the week-based year: 1 January 2021 lies in week 53 of 2020, so YYYY gives
    // 2020 where yyyy gives 2021.
    if (o & NSISO8601DateFormatWithYear)
        dateParts.push_back(week ? "YYYY" : "yyyy");
    if (week)
        dateParts.push_back("'W'ww");
    else if (o & NSISO8601DateFormatWithMonth)
        dateParts.push_back("MM");
    if (o & NSISO8601DateFormatWithDay) {
        if (week)
            dateParts.push_back("e");
        else if (o & NSISO8601DateFormatWithMonth)
            dateParts.push_back("dd");
        else
            dateParts.push_back("DDD");
    }
    std::string pattern;
    for (std::size_t i = 0; i < dateParts.size(); ++i) {
        if (i && (o & NSISO8601DateFormatWithDashSeparatorInDate))
            pattern += "-";
        pattern += dateParts[i];
    }
    if (o & NSISO8601DateFormatWithTime) {
        if (!pattern.empty())
            pattern += (o & NSISO8601DateFormatWithSpaceBetweenDateAndTime) ? " " : "'T'";
        const char* colon = (o & NSISO8601DateFormatWithColonSeparatorInTime) ? ":" : "";
        pattern += std::string("HH") + colon + "mm" + colon + "ss";
        if (o & NSISO8601DateFormatWithFractionalSeconds)
            pattern += ".SSS";
    }
    // Both forms write Z for a zero offset; five and a half hours east is "+05:30" with XXX and
    // "+0530" with XX.
    if (o & NSISO8601DateFormatWithTimeZone)
        pattern += (o & NSISO8601DateFormatWithColonSeparatorInTimeZone) ? "XXX" : "XX";
    return pattern;
}
