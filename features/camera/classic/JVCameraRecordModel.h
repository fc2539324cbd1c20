#pragma once
// JVCameraRecordModel: one SD card recording of a day as the record list
// shows it, read from a camera's time slice. Its times are the slice's
// shifted dates ("start", "end"): instants moved by the zone's offset, so
// their UTC clock reads the phone's wall-clock time.
//
//   auto record = JVCameraRecordModel::fromSlice(slice);
//   JVCameraRecordModel::durationTimeStampWithStart(record.startTime, record.endTime, label);
//
// The camera's slices carry no "type": every record from them is a video.
//
// Thread-safety: plain value.

#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JVCameraRecordModel {
    enum Type : unsigned { Video = 0, Doorbell = 1, MotionDetected = 2 };

    unsigned type { Video };
    double startTime { 0 };
    double endTime { 0 };
    // The slice's own instants, kept so playback need not guess them back.
    std::int64_t startInstant { 0 };
    std::int64_t endInstant { 0 };

    static JVCameraRecordModel fromSlice(const Value& slice);
    // A day's slices in the list's order: the last received first.
    static std::vector<JVCameraRecordModel> listFromSlices(const Value& slices);
    // The icon and the type text's key; empty for a type the list does not know.
    static const char* iconName(unsigned type);
    static const char* typeKey(unsigned type);
    // "<label>：HH:MM:SS" of the whole seconds between the two dates.
    static std::string durationTimeStampWithStart(double start, double end, const std::string& label);
    // The start's wall-clock time, "HH:mm:ss".
    std::string startText() const;
};
