/*
 * Turns a period dictionary into dates and into seconds counted from the start's midnight.
 */
#include "uikit/camera/timeline/JVTimeLinePeriodMode.h"

#include <cmath>

namespace {

// A number's value, else the value of its text (0 when neither reads).
double doubleOf(const Value& v)
{
    if (v.isNumber() || v.isString())
        return v.doubleValue();
    return 0;
}

} // namespace

double JVTimeLinePeriodMode::playbackDate_yyyyMMdd(double secondsSince1970)
{
    // floor, not truncation, so a date before 1970 also goes back to its own midnight: -1 gives
    // -86400.
    return std::floor(secondsSince1970 / 86400) * 86400;
}

JVTimeLinePeriodMode::JVTimeLinePeriodMode(const Value& period)
    : m_startDate(period["start"].dateValue())
    , m_endDate(period["end"].dateValue())
    , m_startOrigin(doubleOf(period["startTime"]))
    , m_endOrigin(doubleOf(period["endTime"]))
{
    double day = playbackDate_yyyyMMdd(m_startDate);
    m_startInterval = m_startDate - day;
    // A recording from 23:50 to 00:10 gets 85800 and 87000.
    m_endInterval = m_endDate - day;
}
