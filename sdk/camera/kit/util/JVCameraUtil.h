#pragma once
// JVCameraUtil: small helpers of the camera kit. Recordings are written
// into a folder of their own, Caches/recordCaches, and the clean-up
// removes only files inside it: a path anywhere else is never touched.
//
// Thread-safety: stateless; any thread.

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

class JVCameraUtil {
public:
    static std::string md5WithString(const std::string& text);
    // Created when missing.
    static std::string recordCacheDirectory();
    // Removes the files of the record cache; the folder stays.
    static void removeAllRecordCacheFiles();
    // Removes one file, only when it lies inside the record cache.
    static bool removeRecordCacheFile(const std::string& path);
    // {"start", "end"} (local wall-clock dates as GMT instants), {"startTime", "endTime"}.
    static Value timeSlice(std::int64_t startTime, std::int64_t endTime);
};
