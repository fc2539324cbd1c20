#include "features/camera/live/playback/JVCameraPlaybackDataModel.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"

JVCameraPlaybackDataModel::JVCameraPlaybackDataModel(std::int64_t year, std::int64_t month, std::int64_t day)
    : m_year(year)
    , m_month(month)
{
    setDay(day);
}

JVCameraPlaybackDataModel JVCameraPlaybackDataModel::today()
{
    NSDateFormatter f;
    f.setDateFormat("yyyy-MM-dd");
    std::string text = f.stringFromDate(NSDate::now());
    int y = 1970, m = 1, d = 1;
    std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d);
    return JVCameraPlaybackDataModel(y, m, d);
}

std::int64_t JVCameraPlaybackDataModel::midnightOf(std::int64_t year, std::int64_t month, std::int64_t day)
{
    char text[32];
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
    m_dayStart = midnightOf(m_year, m_month, m_day);
}

int JVCameraPlaybackDataModel::indexOfDay() const
{
    auto it = std::find(playbackDays.begin(), playbackDays.end(), int(m_day));
    return it == playbackDays.end() ? -1 : int(it - playbackDays.begin());
}

bool JVCameraPlaybackDataModel::nextDay()
{
    int at = indexOfDay();
    // A selected day that holds nothing: the first recorded day after it.
    if (at < 0) {
        for (int d : playbackDays)
            if (d > m_day) {
                setDay(d);
                return true;
            }
        return false;
    }
    if (std::size_t(at) + 1 >= playbackDays.size())
        return false;
    setDay(playbackDays[std::size_t(at) + 1]);
    return true;
}

bool JVCameraPlaybackDataModel::prevDay()
{
    int at = indexOfDay();
    if (at < 0) {
        for (auto it = playbackDays.rbegin(); it != playbackDays.rend(); ++it)
            if (*it < m_day) {
                setDay(*it);
                return true;
            }
        return false;
    }
    if (at == 0)
        return false;
    setDay(playbackDays[std::size_t(at) - 1]);
    return true;
}

void JVCameraPlaybackDataModel::nextMonth()
{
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
    if (!playbackDays.empty())
        setDay(playbackDays.front());
}

void JVCameraPlaybackDataModel::lastDay()
{
    if (!playbackDays.empty())
        setDay(playbackDays.back());
}

std::optional<JVCameraTimeSliceModel> JVCameraPlaybackDataModel::containsPlayTime(std::int64_t time) const
{
    if (timeSlices.empty() || time < timeSlices.front().startTime || time > timeSlices.back().stopTime)
        return std::nullopt;
    for (const auto& slice : timeSlices)
        if (time >= slice.startTime && time <= slice.stopTime)
            return slice;
    return std::nullopt;
}
