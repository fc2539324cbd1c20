#pragma once
// JVCameraPlaybackDataModel: the SD-card day a playback page has chosen:
// year, month and day, the month's recorded days, the day's slices and the
// day's midnight (local time). Stepping days moves within the loaded
// month's list; stepping months changes only year and month.
//
//   JVCameraPlaybackDataModel data(2026, 12, 28);
//   data.setPlaybackDays({3, 28});
//   data.prevDay();   // day 3

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "features/camera/live/playback/JVCameraTimeSliceModel.h"

class JVCameraPlaybackDataModel {
public:
    JVCameraPlaybackDataModel(std::int64_t year, std::int64_t month, std::int64_t day);
    // Today's date on the platform clock.
    static JVCameraPlaybackDataModel today();

    std::int64_t year() const { return m_year; }
    std::int64_t month() const { return m_month; }
    std::int64_t day() const { return m_day; }
    void setYear(std::int64_t year) { m_year = year; }
    void setMonth(std::int64_t month) { m_month = month; }
    // Also moves the day's midnight.
    void setDay(std::int64_t day);
    std::int64_t currentDayStartTime() const { return m_dayStart; }
    // The midnight of year, month and day as they stand now.
    void updateCurrentDayStartTime();

    const std::vector<int>& playbackDays() const { return m_playbackDays; }
    void setPlaybackDays(std::vector<int> days) { m_playbackDays = std::move(days); }
    const std::vector<JVCameraTimeSliceModel>& timeSlices() const { return m_timeSlices; }
    void setTimeSlices(std::vector<JVCameraTimeSliceModel> slices) { m_timeSlices = std::move(slices); }
    // The selected day's place in playbackDays as the day steps last left
    // it; a day set directly leaves it until the next step.
    int playbackDayIndex() const { return m_playbackDayIndex; }

    // NO at the last (first) entry, nothing changed.
    bool nextDay();
    bool prevDay();
    void nextMonth();
    void prevMonth();
    void firstDay();
    void lastDay();
    // The slice holding `time` (both ends), when it lies between the first
    // slice's start and the last one's stop.
    std::optional<JVCameraTimeSliceModel> containsPlayTime(std::int64_t time) const;

    // Midnight of a local date, seconds since 1970 (0 when it is no date).
    static std::int64_t midnightOf(std::int64_t year, std::int64_t month, std::int64_t day);

private:
    int indexOfDay() const;
    void selectDayAt(int index);
    std::vector<int> m_playbackDays;
    std::vector<JVCameraTimeSliceModel> m_timeSlices;
    int m_playbackDayIndex { 0 };
    std::int64_t m_year;
    std::int64_t m_month;
    std::int64_t m_day { 1 };
    std::int64_t m_dayStart { 0 };
};
