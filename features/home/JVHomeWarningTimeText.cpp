/*
 * Formats a warning's timestamp into a day text and a clock text, both through one helper that
 * sets locale, zone and pattern on a fresh formatter for each call.
 */
#include "features/home/JVHomeWarningTimeText.h"

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"

namespace {

std::string format(double millis, const char* pattern, const NSTimeZone& zone, const NSLocale& locale)
{
    NSDateFormatter formatter;
    formatter.setLocale(locale);
    formatter.setTimeZone(zone);
    formatter.setDateFormat(pattern);
    // The formatter's date counts seconds, so 1500 milliseconds become 1.5.
    return formatter.stringFromDate(NSDate::dateWithTimeIntervalSince1970(millis / 1000.0));
}

} // namespace

bool JVHomeWarningTimeText::localeUsesTwelveHours(const NSLocale& locale)
{
    // "j" expands to the locale's own hour pattern, such as "h a" or "HH"; the letter a marks the
    // day period.
    return NSDateFormatter::dateFormatFromTemplate("j", locale).find('a') != std::string::npos;
}

std::string JVHomeWarningTimeText::dateText(double millis, const NSTimeZone& zone, const NSLocale& locale)
{
    return format(millis, "MM-dd", zone, locale);
}

std::string JVHomeWarningTimeText::timeText(double millis, const NSTimeZone& zone, const NSLocale& locale)
{
    return format(millis, localeUsesTwelveHours(locale) ? "hh:mm a" : "HH:mm", zone, locale);
}
