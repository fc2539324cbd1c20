#include "features/camera/classic/JVCameraRecordModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "features/camera/classic/JVClassicSliceTime.h"

JVCameraRecordModel JVCameraRecordModel::fromSlice(const Value& slice)
{
    JVCameraRecordModel record;
    if (!slice.isDictionary())
        return record;
    std::int64_t type = slice["type"].intValue();
    record.type = type < 0 ? 0u : unsigned(type);
    record.startTime = JVClassicSliceTime::shiftedDate(slice["start"]);
    record.endTime = JVClassicSliceTime::shiftedDate(slice["end"]);
    record.startInstant = slice["startTime"].intValue();
    record.endInstant = slice["endTime"].intValue();
    return record;
}

std::vector<JVCameraRecordModel> JVCameraRecordModel::listFromSlices(const Value& slices)
{
    std::vector<JVCameraRecordModel> records;
    if (!slices.isArray())
        return records;
    for (const auto& slice : slices.arrayValue())
        records.push_back(fromSlice(slice));
    return { records.rbegin(), records.rend() };
}

const char* JVCameraRecordModel::iconName(unsigned type)
{
    switch (type) {
    case Video: return "jv_camera_record_video";
    case Doorbell: return "jv_camera_record_doorbell";
    case MotionDetected: return "jv_camera_record_motionDetected";
    default: return "";
    }
}

const char* JVCameraRecordModel::typeKey(unsigned type)
{
    switch (type) {
    case Video: return "ipc_record_type_video_txt";
    case Doorbell: return "ipc_record_type_doorbell_txt";
    case MotionDetected: return "ipc_record_type_motion_detected_txt";
    default: return "";
    }
}

std::string JVCameraRecordModel::durationTimeStampWithStart(double start, double end, const std::string& label)
{
    // Cut toward zero; a record that ends before it starts reads as 0.
    double span = end - start;
    // An end before the start, or junk from the camera, reads as 0.
    long long s = std::isfinite(span) && span > 0 ? (long long)std::trunc(std::min(span, 1e15)) : 0;
    char clock[64];
    std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", s / 3600, s / 60 - (s / 3600) * 60, s % 60);
    return label + "\uFF1A" + clock;
}

std::string JVCameraRecordModel::startText() const { return JVClassicSliceTime::clockText(startTime); }
