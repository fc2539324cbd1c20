/*
 * Holds one date and steps it by calendar days, then reads it back as numbers or text. Every
 * operation asks gregorian() for its calendar, so stepping, reading and the today test agree.
 */
#include "features/camera/classic/JVCameraCalendarService.h"

#include <cstdio>

#include "platform/foundation/NSCalendar.h"

namespace {

NSCalendar gregorian()
{
    // Falls back to the user's own calendar if the Gregorian one cannot be made.
    auto calendar = NSCalendar::calendarWithIdentifier(NSCalendar::kGregorian);
    return calendar ? *calendar : NSCalendar::currentCalendar();
}

} // namespace

JVCameraCalendarService::JVCameraCalendarService()
    : m_currentDate(NSDate::now())
{
}

void JVCameraCalendarService::previous()
{
    // Steps by calendar day, not by 24 hours, so a 23- or 25-hour day is not skipped or repeated.
    // 2024-03-01 goes back to 2024-02-29. If no date results, the current one stays.
    if (auto moved = gregorian().dateByAddingUnit(NSCalendarUnitDay, -1, m_currentDate))
        m_currentDate = *moved;
}

void JVCameraCalendarService::next()
{
    if (auto moved = gregorian().dateByAddingUnit(NSCalendarUnitDay, 1, m_currentDate))
        m_currentDate = *moved;
}

std::tuple<std::int32_t, std::int32_t, std::int32_t> JVCameraCalendarService::getDay() const
{
    NSCalendar calendar = gregorian();
    return { std::int32_t(calendar.component(NSCalendarUnitYear, m_currentDate)),
        std::int32_t(calendar.component(NSCalendarUnitMonth, m_currentDate)),
        std::int32_t(calendar.component(NSCalendarUnitDay, m_currentDate)) };
}

std::string JVCameraCalendarService::getDayString() const
{
    auto [year, month, day] = getDay();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

bool JVCameraCalendarService::isToday() const { return gregorian().isDateInToday(m_currentDate); }
