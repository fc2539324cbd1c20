/*
 * Keeps downloaded images as files in one folder, named by a hash of their URL, and loads those
 * not there from the network. A file's modification time holds the moment it was stored: lookups
 * use it to expire entries, and trim uses it to delete the oldest when the folder outgrows its
 * limit. loadImageWithURL tries the disk first, then downloads, stores and reports on the main
 * queue. The folder is read and changed under m_lock.
 */
#include "features/panel/native/JVRCTImageDiskCache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/helpers/JVFileUtils.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSURLError.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/base/api/JVApiEnvironment.h"

namespace fs = std::filesystem;

namespace {

// Entry times are the platform clock's, kept as the file's modification
// time, so a test's clock moves them too.
fs::file_time_type toFileTime(double seconds)
{
    // The file clock may count from another epoch, so the time is carried over as a distance from
    // now. If the platform clock is 60 seconds behind the system's, the offset is -60 and the file
    // time lies 60 seconds before the file clock's now.
    auto systemNow = std::chrono::system_clock::now();
    auto offset = std::chrono::duration<double>(seconds) - systemNow.time_since_epoch();
    return fs::file_time_type::clock::now() + std::chrono::duration_cast<fs::file_time_type::duration>(offset);
}

double fileAgeBase(const fs::path& path)
{
    std::error_code ec;
    auto written = fs::last_write_time(path, ec);
    // An unreadable time becomes the epoch, which makes the entry look very old to both the expiry
    // test and trim.
    if (ec)
        return 0;
    auto since = std::chrono::duration_cast<std::chrono::duration<double>>(
        written - fs::file_time_type::clock::now() + std::chrono::system_clock::now().time_since_epoch());
    return since.count();
}

} // namespace

std::shared_ptr<JVRCTImageDiskCache> JVRCTImageDiskCache::sharedInstance()
{
    static auto& cache = *new auto(std::make_shared<JVRCTImageDiskCache>(
        JV_FilePath(JV_CacheDirectory(), "JVRCTImageCache").value_or(JV_CacheDirectory() + "/JVRCTImageCache")));
    return cache;
}

JVRCTImageDiskCache::JVRCTImageDiskCache(std::string folder)
    : JVRCTImageDiskCache(std::move(folder), Limits {})
{
}

JVRCTImageDiskCache::JVRCTImageDiskCache(std::string folder, Limits limits)
    : m_folder(std::move(folder))
    , m_limits(limits)
{
}

// A URL's slashes and length do not suit a file name, hence the hash. Storing and looking up must
// use the same one; after a change existing entries are no longer found.
std::string JVRCTImageDiskCache::fileNameForURL(const std::string& url)
{
    return jv_sha1String(std::string_view(url));
}

void JVRCTImageDiskCache::jv_setImageDataToDiskCache(const Bytes& data, const std::string& url)
{
    // Data that does not decode as an image is not kept, such as an error page sent with status
    // 200.
    if (data.empty() || !UIImage::decode(data))
        return;
    std::lock_guard lock(m_lock);
    std::error_code ec;
    // The status is that of the path itself, not of a link's target, so a link or plain file in
    // the folder's place is removed and a real directory made.
    auto status = fs::symlink_status(m_folder, ec);
    if (fs::exists(status) && !fs::is_directory(status))
        fs::remove_all(m_folder, ec);
    fs::create_directories(m_folder, ec);
    fs::path file = fs::path(m_folder) / fileNameForURL(url);
    // Replaces the system's write time with the platform clock's. Reading does not renew it, so
    // entries age from when they were stored, not from their last use.
    if (NSFileManager::writeAtomically(file.string(), data))
        fs::last_write_time(file, toFileTime(Clock::current().wallNow()), ec);
    trim();
}

std::optional<Bytes> JVRCTImageDiskCache::jv_diskCachedImageDataWithURL(const std::string& url)
{
    std::lock_guard lock(m_lock);
    fs::path file = fs::path(m_folder) / fileNameForURL(url);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return std::nullopt;
    // With a limit of 100 seconds, an entry stored at 1000 is returned at 1090 and deleted at
    // 1110.
    if (Clock::current().wallNow() - fileAgeBase(file) > m_limits.maxAgeSeconds) {
        fs::remove(file, ec);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Takes no lock itself; the caller must hold m_lock.
void JVRCTImageDiskCache::trim()
{
    struct Entry {
        fs::path path;
        double stored;
        std::uint64_t size;
    };
    std::vector<Entry> entries;
    std::uint64_t total = 0;
    std::error_code ec;
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file())
            continue;
        auto size = it->file_size(ec);
        entries.push_back(Entry { it->path(), fileAgeBase(it->path()), size });
        total += size;
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.stored < b.stored; });
    // With a limit of 100 bytes and entries of 50, 40 and 30, oldest first, the total of 120 drops
    // to 70 after one removal and the loop stops. A single entry above the limit is removed right
    // after it was stored.
    for (const auto& entry : entries) {
        if (total <= m_limits.maxBytes)
            break;
        fs::remove(entry.path, ec);
        total -= entry.size;
    }
}

std::uint64_t JVRCTImageDiskCache::storedBytes() const
{
    std::lock_guard lock(m_lock);
    std::uint64_t total = 0;
    std::error_code ec;
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file())
            total += it->file_size(ec);
    return total;
}

void JVRCTImageDiskCache::clear()
{
    std::lock_guard lock(m_lock);
    std::error_code ec;
    // The folder goes too; the next store creates it again.
    fs::remove_all(m_folder, ec);
}

void JVRCTImageDiskCache::jv_clearAllNetworkImageCached()
{
    sharedInstance()->clear();
}

void JVRCTImageDiskCache::loadImageWithURL(const std::string& url, LoadCompletion completion)
{
    if (auto cached = jv_diskCachedImageDataWithURL(url)) {
        // A hit is also reported through the main queue, so the completion does not run inside
        // this call.
        DispatchQueue::main()->async([completion, data = std::move(*cached)] { completion(data, std::nullopt); });
        return;
    }
    auto session = NSURLSession::sessionWithConfiguration(JVApiEnvironment::current()->sessionConfiguration());
    auto request = NSMutableURLRequest::requestWithURL(url);
    // The handler holds the session until the task ends, but the cache only weakly: if the cache
    // is gone, the image is still delivered, just not stored.
    session->dataTaskWithRequest_completionHandler(request,
        [weak = weak_from_this(), url, completion, session](const Bytes& data, const std::shared_ptr<NSURLResponse>& response,
            const std::optional<NSError>& error) {
            // The first failure found stands. An HTTP status other than 200 becomes the error
            // code, so a missing image gives 404.
            std::optional<NSError> failure = error;
            if (!failure && !response)
                failure = NSError(NSURLErrorDomain, -1, "Response metadata error");
            auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
            if (!failure && http && http->statusCode() != 200)
                failure = NSError(NSURLErrorDomain, http->statusCode(), "Failed to load " + http->URL());
            if (!failure && data.empty())
                failure = NSError(NSURLErrorDomain, -1, "Unknown image download error");
            // Stored before the completion is posted, so a repeated load from there can already
            // find the file.
            if (!failure)
                if (auto self = weak.lock())
                    self->jv_setImageDataToDiskCache(data, url);
            DispatchQueue::main()->async([completion, data, failure] { completion(failure ? Bytes {} : data, failure); });
        })
        ->resume();
}
