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

struct JVCameraTimeSliceModel {
    static constexpr double kDaySeconds = 86400;

    std::int64_t startTime { 0 };
    std::int64_t stopTime { 0 };
    // Local wall clock as GMT seconds; nullopt when the dictionary had none.
    std::optional<double> startDate;
    std::optional<double> stopDate;

    bool operator==(const JVCameraTimeSliceModel&) const = default;
    // Seconds since local midnight; 0 without a start date.
    double startTimeIntervalSinceCurrentDay() const;
    // The start plus the period's length, no later than the day's end.
    double stopTimeIntervalSinceCurrentDay() const;
    // The slice as the camera kit takes it.
    Value dictionary() const;
    // One record per dictionary that holds both ends, in the order given.
    static std::vector<JVCameraTimeSliceModel> modelsWithDictArray(const Value& array);
};
