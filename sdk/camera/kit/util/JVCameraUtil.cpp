#include "sdk/camera/kit/util/JVCameraUtil.h"

#include <filesystem>

#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/helpers/JVFileUtils.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSTimeZone.h"

namespace fs = std::filesystem;

std::string JVCameraUtil::md5WithString(const std::string& text)
{
    return jv_md5String(text);
}

std::string JVCameraUtil::recordCacheDirectory()
{
    std::string folder = JV_CacheDirectory() + "/recordCaches";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

void JVCameraUtil::removeAllRecordCacheFiles()
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(recordCacheDirectory(), ec))
        if (entry.is_regular_file(ec))
            fs::remove(entry.path(), ec);
}

bool JVCameraUtil::removeRecordCacheFile(const std::string& path)
{
    std::error_code ec;
    fs::path folder = fs::weakly_canonical(recordCacheDirectory(), ec);
    fs::path file = fs::weakly_canonical(path, ec);
    if (ec || file.parent_path() != folder)
        return false;
    return fs::remove(file, ec);
}

Value JVCameraUtil::timeSlice(std::int64_t startTime, std::int64_t endTime)
{
    auto zone = NSTimeZone::defaultTimeZone();
    // The instant moved by the zone's offset, so its GMT reading is the local time.
    auto local = [&](std::int64_t t) {
        return Value(double(t + zone.secondsFromGMTForDate(NSDate::dateWithTimeIntervalSince1970(double(t)))));
    };
    return Value::dict({ { "start", local(startTime) }, { "end", local(endTime) }, { "startTime", Value(startTime) },
        { "endTime", Value(endTime) } });
}
