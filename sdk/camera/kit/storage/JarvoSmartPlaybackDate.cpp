/*
 * Builds calendar days from plain numbers or from an instant split by the current calendar, and
 * compares them field by field.
 */
#include "sdk/camera/kit/storage/JarvoSmartPlaybackDate.h"

#include "platform/foundation/NSCalendar.h"

JarvoSmartPlaybackDate JarvoSmartPlaybackDate::today()
{
    return playbackDateWithDate(NSDate::now());
}

JarvoSmartPlaybackDate JarvoSmartPlaybackDate::playbackDateWithYear_month_day(int year, int month, int day)
{
    return { year, month, day };
}

JarvoSmartPlaybackDate JarvoSmartPlaybackDate::playbackDateWithDate(const NSDate& date)
{
    auto parts = NSCalendar::currentCalendar().components(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay, date);
    // A component the calendar leaves out becomes 0, which no real month or day has.
    return { int(parts.year.value_or(0)), int(parts.month.value_or(0)), int(parts.day.value_or(0)) };
}

// Reads the clock on each call, so the answer for one date changes at midnight.
bool JarvoSmartPlaybackDate::isToday(const JarvoSmartPlaybackDate& date)
{
    return date == today();
}

std::string JarvoSmartPlaybackDate::description() const
{
    return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}
