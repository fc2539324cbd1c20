#pragma once
// JVCameraTimeSliceModel: one period recorded on a camera's SD card, in
// seconds since 1970, from the kit's {"startTime", "endTime"} dictionaries.

#include <cstdint>
#include <vector>

#include "platform/foundation/Value.h"

struct JVCameraTimeSliceModel {
    std::int64_t startTime { 0 };
    std::int64_t stopTime { 0 };

    bool operator==(const JVCameraTimeSliceModel&) const = default;
    // The slice as the camera kit takes it.
    Value dictionary() const;
    // One record per dictionary that holds both ends, in the order given.
    static std::vector<JVCameraTimeSliceModel> modelsWithDictArray(const Value& array);
};
