#pragma once
// JVCameraUtil: small helpers of the camera kit. Recordings are written
// into a folder of their own, Caches/recordCaches, and the clean-up
// removes only files inside it: a path anywhere else is never touched.
// Snapshots and recordings the framework makes on its own are copied into
// the app's album of the photo library (the album titled by the main
// bundle's CFBundleName, made at first use and remembered); each save
// waits for the library and answers whether the item is in the album.
//
// Thread-safety: any thread; a save blocks its caller.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/PHAssetCollection.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/graphics/UIImage.h"

class JVCameraUtil {
public:
    static std::string md5WithString(const std::string& text);
    // Created when missing.
    static std::string recordCacheDirectory();
    // Removes the files of the record cache; the folder stays.
    static void removeAllRecordCacheFiles();
    // Removes one file, only when it lies inside the record cache.
    static bool removeRecordCacheFile(const std::string& path);
    static bool saveImageToPhotoLibrary(const UIImagePtr& image);
    static bool saveVideoToPhotoLibrary(const std::string& path);
    // The app's album; made when missing; nullopt when it cannot be.
    static std::optional<PHAssetCollection> currentAppAssetCollection();
    // {"start", "end"} (local wall-clock dates as GMT instants), {"startTime", "endTime"}.
    static Value timeSlice(std::int64_t startTime, std::int64_t endTime);
};
