#include "sdk/camera/kit/util/JVCameraUtil.h"

#include <filesystem>
#include <mutex>
#include <set>

#include "foundation/crypto/NSDataJVCrypto.h"
#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/helpers/JVFileUtils.h"
#include "platform/audio/AVAudioSession.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/NSUserDefaults.h"
#include "sdk/camera/kit/util/JarvoSmartTimeSlice.h"

namespace fs = std::filesystem;

namespace {

std::mutex g_albumLock;
std::optional<PHAssetCollection> g_album;

bool insertIntoAppAlbum(const Result<PHAsset>& asset)
{
    if (!asset)
        return false;
    auto album = JVCameraUtil::currentAppAssetCollection();
    return album && PHAssetChanges::insertAsset(*asset, *album);
}

// Record cache files handed out and not yet let go: a recording's file may
// appear on disk only with its first frame.
std::mutex g_recordNamesLock;
std::set<std::string>& recordNamesInUse()
{
    static auto& names = *new std::set<std::string>;
    return names;
}

bool isRecordingName(const std::string& name)
{
    return name.find("jarvo_Record") != std::string::npos || name.find("tutk_Record") != std::string::npos;
}

// The recordings of `directory` but those handed out and not let go (call
// with g_recordNamesLock held).
void removeRecordingsNotInUse(const std::string& directory)
{
    std::error_code ec;
    const auto& inUse = recordNamesInUse();
    for (const auto& entry : fs::directory_iterator(directory, ec))
        if (isRecordingName(entry.path().filename().string()) && !inUse.contains(entry.path().string()))
            fs::remove_all(entry.path(), ec);
}

// Recordings of earlier versions lay in the caches folder itself; they go
// once, and the defaults remember it.
constexpr const char* kRemovedOldRecordings = "removeRecordCaches";

void removeRecordingsLeftBehind(const std::string& folder)
{
    removeRecordingsNotInUse(folder);
    auto defaults = NSUserDefaults::standardUserDefaults();
    if (!defaults || defaults->stringForKey(kRemovedOldRecordings) == "1")
        return;
    if (folder != JV_CacheDirectory())
        removeRecordingsNotInUse(JV_CacheDirectory());
    defaults->setObject(Value("1"), kRemovedOldRecordings);
}

} // namespace

std::string JVCameraUtil::md5WithString(const std::string& text)
{
    return jv_md5String(text);
}

std::string JVCameraUtil::md5WithData(const Bytes& data)
{
    return jv_md5String(data);
}

std::string JVCameraUtil::libCachePath()
{
    return JV_CacheDirectory();
}

std::string JVCameraUtil::getAtCachePath(const std::string& name)
{
    return (fs::path(libCachePath()) / name).string();
}

std::string JVCameraUtil::recordCacheDirectory()
{
    std::string folder = JV_CacheDirectory() + "/recordCaches";
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A folder that cannot be made (a file in its place) leaves the
    // recordings in the caches folder itself rather than nowhere.
    if (!fs::is_directory(folder, ec))
        return JV_CacheDirectory();
    return folder;
}

std::string JVCameraUtil::newRecordCachePath()
{
    std::string folder = recordCacheDirectory();
    std::string stem = "jarvo_Record_" + std::to_string(std::int64_t(Clock::current().wallNow()));
    std::lock_guard guard(g_recordNamesLock);
    // What a recording cut short (the app ended, the link lost) left goes
    // before a new one: no stop will come to take it.
    removeRecordingsLeftBehind(folder);
    auto& inUse = recordNamesInUse();
    for (int n = 1;; ++n) {
        std::string path = folder + "/" + stem + (n == 1 ? "" : "_" + std::to_string(n)) + ".mp4";
        std::error_code ec;
        if (!inUse.contains(path) && !fs::exists(path, ec)) {
            inUse.insert(path);
            return path;
        }
    }
}

void JVCameraUtil::removeAllRecordCacheFiles()
{
    // The folder may be the caches folder itself: only recordings go, and
    // never one still being written.
    std::lock_guard guard(g_recordNamesLock);
    removeRecordingsLeftBehind(recordCacheDirectory());
}

bool JVCameraUtil::removeRecordCacheFile(const std::string& path)
{
    {
        std::lock_guard guard(g_recordNamesLock);
        recordNamesInUse().erase(path);
    }
    std::error_code ec;
    fs::path folder = fs::weakly_canonical(recordCacheDirectory(), ec);
    fs::path file = fs::weakly_canonical(path, ec);
    if (ec || file.parent_path() != folder)
        return false;
    return fs::remove(file, ec);
}

void JVCameraUtil::removeAllItemsInDirectory(const std::string& directory)
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(directory, ec)) {
        if (isRecordingName(entry.path().filename().string()))
            fs::remove_all(entry.path(), ec);
    }
}

Value JVCameraUtil::timeSlice(std::int64_t startTime, std::int64_t endTime)
{
    return Value::dict({ { kJarvoSmartTimeSliceStartDate, Value(localDateWithUnixTimeStamp(startTime)) },
        { kJarvoSmartTimeSliceStopDate, Value(localDateWithUnixTimeStamp(endTime)) },
        { kJarvoSmartTimeSliceStartTime, Value(startTime) }, { kJarvoSmartTimeSliceStopTime, Value(endTime) } });
}

NSTimeZone JVCameraUtil::sharedTimeZone()
{
    return NSTimeZone::defaultTimeZone();
}

double JVCameraUtil::localDateWithUnixTimeStamp(std::int64_t seconds)
{
    auto zone = sharedTimeZone();
    return double(seconds + zone.secondsFromGMTForDate(NSDate::dateWithTimeIntervalSince1970(double(seconds))));
}

std::string JVCameraUtil::dataChangeToString(const Bytes& data)
{
    return hexEncode(data);
}

Bytes JVCameraUtil::HexStringToData(const std::string& hex)
{
    // Lenient, as the cameras' logs write it: spaces skipped, a pair with a
    // character that is no digit reads 0, a last lone digit is dropped.
    std::string digits;
    for (char c : hex)
        if (c != ' ')
            digits.push_back(c);
    Bytes data;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        int high = hexDigitValue(digits[i]), low = hexDigitValue(digits[i + 1]);
        data.push_back(high < 0 || low < 0 ? 0 : std::uint8_t(high * 16 + low));
    }
    return data;
}

Bytes JVCameraUtil::dataTransfromBigOrSmall(const Bytes& data)
{
    return Bytes(data.rbegin(), data.rend());
}

std::optional<PHAssetCollection> JVCameraUtil::currentAppAssetCollection()
{
    std::lock_guard guard(g_albumLock);
    std::error_code ec;
    // A remembered album still stands where the library is now.
    if (g_album && g_album->folder.parent_path() == PHPhotoLibrary::picturesDirectory() && fs::is_directory(g_album->folder, ec))
        return g_album;
    g_album.reset();
    std::string title = NSBundle::mainBundle() ? NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleName").stringValue() : "";
    if (title.empty())
        return std::nullopt;
    if (auto found = PHAssetCollection::fetchUserAlbumWithTitle(title))
        return g_album = found;
    if (auto made = PHAssetChanges::creationRequestForAssetCollectionWithTitle(title))
        g_album = *made;
    return g_album;
}

bool JVCameraUtil::saveImageToPhotoLibrary(const UIImagePtr& image)
{
    if (!image)
        return false;
    auto png = image->pngData();
    return png && insertIntoAppAlbum(PHAssetChanges::creationRequestForAssetFromImageData(*png));
}

bool JVCameraUtil::saveVideoToPhotoLibrary(const std::string& path)
{
    if (path.empty())
        return false;
    return insertIntoAppAlbum(PHAssetChanges::creationRequestForAssetFromFile(path));
}

void JVCameraUtil::activeAudioSession()
{
    auto& session = AVAudioSession::sharedInstance();
    // The category first: the speaker override holds only for play-and-record.
    (void)session.setCategory_withOptions(AVAudioSessionCategory::PlayAndRecord,
        AVAudioSessionCategoryOptionAllowBluetooth | AVAudioSessionCategoryOptionDefaultToSpeaker);
    (void)session.overrideOutputAudioPort(AVAudioSessionPortOverride::Speaker);
    (void)session.setActive(true);
}

void JVCameraUtil::unactiveAudioSession()
{
    (void)AVAudioSession::sharedInstance().setActive(false, AVAudioSessionSetActiveOptionNotifyOthersOnDeactivation);
}
