/*
 * Keeps a selected date, the start time of that day, and the list of recorded days that stepping
 * moves through. Day changes go through setDay(), which keeps m_dayStart in step with the date.
 * Month steps change only the year and month: the day, its start time and the day list stay as
 * they were until they are set anew. The day searches rely on the list being in ascending order.
 */
#include "features/camera/live/playback/JVCameraPlaybackDataModel.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"

JVCameraPlaybackDataModel::JVCameraPlaybackDataModel(std::int64_t year, std::int64_t month, std::int64_t day)
    : m_year(year)
    , m_month(month)
{
    // Runs after the year and month are set, because the start time is worked out from all three.
    setDay(day);
}

JVCameraPlaybackDataModel JVCameraPlaybackDataModel::today()
{
    NSDateFormatter f;
    f.setDateFormat("yyyy-MM-dd");
    std::string text = f.stringFromDate(NSDate::now());
    // These values stand if the text cannot be read.
    int y = 1970, m = 1, d = 1;
    std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d);
    return JVCameraPlaybackDataModel(y, m, d);
}

std::int64_t JVCameraPlaybackDataModel::midnightOf(std::int64_t year, std::int64_t month, std::int64_t day)
{
    char text[32];
    // Zero padding makes 2024, 3, 5 into "2024-03-05", matching the pattern below. With no time in
    // the pattern the result is the start of that day; a date that does not parse gives 0.
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(year),
        static_cast<long long>(month), static_cast<long long>(day));
    NSDateFormatter f;
    f.setDateFormat("yyyy-MM-dd");
    auto date = f.dateFromString(text);
    return date ? std::int64_t(date->timeIntervalSince1970()) : 0;
}

void JVCameraPlaybackDataModel::setDay(std::int64_t day)
{
    m_day = day;
    updateCurrentDayStartTime();
}

void JVCameraPlaybackDataModel::updateCurrentDayStartTime()
{
    m_dayStart = midnightOf(m_year, m_month, m_day);
}

int JVCameraPlaybackDataModel::indexOfDay() const
{
    auto it = std::find(m_playbackDays.begin(), m_playbackDays.end(), int(m_day));
    return it == m_playbackDays.end() ? -1 : int(it - m_playbackDays.begin());
}

// The index must lie within m_playbackDays, as it is not checked here; the callers in this class
// test it first.
void JVCameraPlaybackDataModel::selectDayAt(int index)
{
    m_playbackDayIndex = index;
    setDay(m_playbackDays[std::size_t(index)]);
}

// A day picked on the calendar steps from where it lies in the list, not
// from where the last step left the index.
bool JVCameraPlaybackDataModel::nextDay()
{
    int at = indexOfDay();
    // A selected day that holds nothing: the first recorded day after it.
    if (at < 0) {
        // With days 3, 9, 20 and day 12 selected, this stops at 20.
        for (std::size_t i = 0; i < m_playbackDays.size(); ++i)
            if (m_playbackDays[i] > m_day) {
                selectDayAt(int(i));
                return true;
            }
        return false;
    }
    // On the last recorded day nothing changes, and false tells the caller that this month has no
    // later one.
    if (std::size_t(at) + 1 >= m_playbackDays.size())
        return false;
    selectDayAt(at + 1);
    return true;
}

bool JVCameraPlaybackDataModel::prevDay()
{
    int at = indexOfDay();
    if (at < 0) {
        // Searches from the end to find the nearest earlier day: 9 in the same example. The test
        // comes before the decrement, so the unsigned index ends cleanly at 0 and an empty list is
        // skipped.
        for (std::size_t i = m_playbackDays.size(); i-- > 0;)
            if (m_playbackDays[i] < m_day) {
                selectDayAt(int(i));
                return true;
            }
        return false;
    }
    if (at == 0)
        return false;
    selectDayAt(at - 1);
    return true;
}

void JVCameraPlaybackDataModel::nextMonth()
{
    // December 2023 becomes January 2024.
    if (m_month >= 12) {
        m_month = 1;
        ++m_year;
    } else {
        ++m_month;
    }
}

void JVCameraPlaybackDataModel::prevMonth()
{
    if (m_month <= 1) {
        m_month = 12;
        --m_year;
    } else {
        --m_month;
    }
}

void JVCameraPlaybackDataModel::firstDay()
{
    if (!m_playbackDays.empty())
        selectDayAt(0);
}

void JVCameraPlaybackDataModel::lastDay()
{
    if (!m_playbackDays.empty())
        selectDayAt(int(m_playbackDays.size()) - 1);
}

std::optional<JVCameraTimeSliceModel> JVCameraPlaybackDataModel::containsPlayTime(std::int64_t time) const
{
    // The quick range test takes the first slice as the earliest and the last as the latest.
    if (m_timeSlices.empty() || time < m_timeSlices.front().startTime || time > m_timeSlices.back().stopTime)
        return std::nullopt;
    // Both ends count as inside, so a time shared by two touching slices gives the earlier one.
    // With slices 100-200 and 300-400, time 250 passes the range test but falls in the gap and
    // gives nothing.
    for (const auto& slice : m_timeSlices)
        if (time >= slice.startTime && time <= slice.stopTime)
            return slice;
    return std::nullopt;
}
