#pragma once
// JVCameraTimeSliceModel: one period recorded on a camera's SD card, in
// seconds since 1970, from the kit's {"startTime", "endTime", "start",
// "end"} dictionaries. "start" and "end" carry the local wall-clock time
// as a GMT instant, so their reading within their own UTC day is the
// period's place on the day's time bar.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/foundation/Value.h"

class JVCameraTimeSliceModel {
public:
    static constexpr double kDaySeconds = 86400;

    JVCameraTimeSliceModel(std::int64_t start = 0, std::int64_t stop = 0)
        : startTime(start)
        , stopTime(stop)
    {
    }

    std::int64_t startTime;
    std::int64_t stopTime;

    // Local wall clock as GMT seconds; nullopt when the dictionary had none.
    const std::optional<double>& startDate() const { return m_startDate; }
    const std::optional<double>& stopDate() const { return m_stopDate; }
    // Also places the period's start on the day's bar.
    void setStartDate(std::optional<double> date);
    void setStopDate(std::optional<double> date) { m_stopDate = date; }

    // The same period; where the bar has been read does not count.
    bool operator==(const JVCameraTimeSliceModel& other) const;
    // Seconds since local midnight; 0 without a start date.
    double startTimeIntervalSinceCurrentDay() const { return m_startTimeIntervalCurrentDay; }
    // The start plus the period's length, no later than the day's end;
    // worked out once.
    double stopTimeIntervalSinceCurrentDay() const;
    // The slice as the camera kit takes it.
    Value dictionary() const;
    // One record per dictionary that holds both ends, in the order given.
    static std::vector<JVCameraTimeSliceModel> modelsWithDictArray(const Value& array);

private:
    std::optional<double> m_startDate;
    std::optional<double> m_stopDate;
    double m_startTimeIntervalCurrentDay { 0 };
    mutable double m_stopTimeIntervalCurrentDay { 0 };
};
