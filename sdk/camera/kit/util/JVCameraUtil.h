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

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/PHAssetCollection.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/graphics/UIImage.h"

class JVCameraUtil {
public:
    static std::string md5WithString(const std::string& text);
    // 32 lower-case hex digits.
    static std::string md5WithData(const Bytes& data);
    // The user's caches folder, and a name inside it.
    static std::string libCachePath();
    static std::string getAtCachePath(const std::string& name);
    // Created when missing; the caches folder when it cannot be made.
    static std::string recordCacheDirectory();
    // A new recording's file in the record cache, "jarvo_Record_<seconds>.mp4",
    // with a count after the seconds when that name is taken (on disk or
    // handed out and not let go), so recordings begun in one second keep a
    // file each. Let go with removeRecordCacheFile. Recordings left in the
    // cache by recordings cut short go first (removeAllRecordCacheFiles).
    static std::string newRecordCachePath();
    // Removes the recordings of the record cache (names as
    // removeAllItemsInDirectory takes them) but those handed out and not
    // let go; the folder stays. The first time ("removeRecordCaches" unset
    // in the user defaults) the caches folder's recordings go as well.
    static void removeAllRecordCacheFiles();
    // Removes one file, only when it lies inside the record cache.
    static bool removeRecordCacheFile(const std::string& path);
    // Removes the entries of `directory` whose names hold "jarvo_Record" or
    // "tutk_Record" (the framework's recordings); nothing else.
    static void removeAllItemsInDirectory(const std::string& directory);
    static bool saveImageToPhotoLibrary(const UIImagePtr& image);
    static bool saveVideoToPhotoLibrary(const std::string& path);
    // The app's album; made when missing; nullopt when it cannot be.
    static std::optional<PHAssetCollection> currentAppAssetCollection();
    // The shared audio session for a talk: play-and-record with Bluetooth
    // headsets allowed, out of the speaker, active. A refusal leaves that
    // part as it was.
    static void activeAudioSession();
    // Inactive again, telling the other listeners they may play on.
    static void unactiveAudioSession();
    // {"start", "end"} (local wall-clock dates as GMT instants), {"startTime", "endTime"}.
    static Value timeSlice(std::int64_t startTime, std::int64_t endTime);
    // The app's zone: the default one as it is now, so the one clock of the
    // app (its zone may be set while it runs) holds here too.
    static NSTimeZone sharedTimeZone();
    // The instant moved by the zone's offset then: read in GMT it shows the
    // local wall-clock time.
    static double localDateWithUnixTimeStamp(std::int64_t seconds);
    // Bytes as two lower-case hex digits each, and back (blanks skipped, an
    // odd last digit dropped, a pair that is no hex number read as 0).
    static std::string dataChangeToString(const Bytes& data);
    static Bytes HexStringToData(const std::string& hex);
    // The bytes in reverse order.
    static Bytes dataTransfromBigOrSmall(const Bytes& data);
};
