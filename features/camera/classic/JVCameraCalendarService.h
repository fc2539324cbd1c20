#pragma once
// JVCameraCalendarService: the playback day of the classic panel and of
// its SD playback page, stepped a day at a time in the Gregorian calendar
// of the phone's time zone.
//
//   JVCameraCalendarService day;     // today
//   day.next();
//   day.getDayString();              // "2025-01-01"
//
// It never checks bounds: the owner refuses days after today.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <string>
#include <tuple>

#include "platform/foundation/NSDate.h"

class JVCameraCalendarService {
public:
    JVCameraCalendarService();
    const NSDate& currentDate() const { return m_currentDate; }
    void setCurrentDate(const NSDate& date) { m_currentDate = date; }
    void previous();
    void next();
    std::string getDayString() const;
    std::tuple<std::int32_t, std::int32_t, std::int32_t> getDay() const;
    // Whether a step forward would pass today.
    bool isToday() const;

private:
    NSDate m_currentDate;
};
