/*
 * Stores byte blobs as files named by a hash of their key and removes the least recently used ones
 * when the folder grows too large. The files' write times are the only record of use, so no index
 * is kept and the order survives a restart. Public reads, writes and removals take one lock, and a
 * write trims the folder before releasing it.
 */
#include "platform/uikit/webimage/JVWebImageDiskCache.h"

#include <openssl/sha.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/foundation/Hex.h"
#include "platform/foundation/NSFileManager.h"

namespace fs = std::filesystem;

namespace {

// Accepts only names that fileNameForKey could produce, so that clearing, measuring and trimming
// leave other files in the folder alone.
bool isCacheFileName(const std::string& name)
{
    return name.size() == 2 * SHA256_DIGEST_LENGTH
        && std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

JVWebImageDiskCache::JVWebImageDiskCache(fs::path folder, std::uintmax_t byteLimit)
    : JVWebImageDiskCache([folder = std::move(folder)] { return folder; }, byteLimit)
{
}

JVWebImageDiskCache::JVWebImageDiskCache(std::function<fs::path()> folder, std::uintmax_t byteLimit)
    : m_folder(std::move(folder))
    , m_byteLimit(byteLimit)
{
}

std::string JVWebImageDiskCache::fileNameForKey(const std::string& key)
{
    Bytes digest(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const unsigned char*>(key.data()), key.size(), digest.data());
    return hexEncode(digest);
}

fs::path JVWebImageDiskCache::pathForKey(const std::string& key) const
{
    return m_folder() / fileNameForKey(key);
}

std::optional<Bytes> JVWebImageDiskCache::data(const std::string& key)
{
    std::lock_guard lock(m_lock);
    fs::path path = pathForKey(key);
    // A file that cannot be opened is a plain miss, while an empty file is a hit with no bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    std::error_code ec;
    // Marks the file as just used for the sort in trimLocked. A failure here is ignored, since the
    // bytes have already been read.
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
    return bytes;
}

Status JVWebImageDiskCache::setData(const std::string& key, const Bytes& data)
{
    std::lock_guard lock(m_lock);
    std::error_code ec;
    // Repeated on every write because the folder function may return a different path each time.
    fs::create_directories(m_folder(), ec);
    if (auto status = NSFileManager::writeAtomically(pathForKey(key).string(), data); !status)
        return status;
    trimLocked();
    return {};
}

void JVWebImageDiskCache::removeData(const std::string& key)
{
    std::lock_guard lock(m_lock);
    std::error_code ec;
    fs::remove(pathForKey(key), ec);
}

void JVWebImageDiskCache::removeAll()
{
    std::lock_guard lock(m_lock);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_folder(), ec))
        if (isCacheFileName(entry.path().filename().string()))
            fs::remove(entry.path(), ec);
}

std::uintmax_t JVWebImageDiskCache::totalSize() const
{
    std::lock_guard lock(m_lock);
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_folder(), ec))
        if (entry.is_regular_file(ec) && isCacheFileName(entry.path().filename().string()))
            total += entry.file_size(ec);
    return total;
}

// The caller must hold m_lock. The mutex is not recursive, so calling totalSize() from here would
// deadlock.
void JVWebImageDiskCache::trimLocked()
{
    struct File {
        fs::path path;
        fs::file_time_type used;
        std::uintmax_t size;
    };
    std::vector<File> files;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_folder(), ec)) {
        if (!entry.is_regular_file(ec) || !isCacheFileName(entry.path().filename().string()))
            continue;
        File file { entry.path(), entry.last_write_time(ec), entry.file_size(ec) };
        total += file.size;
        files.push_back(std::move(file));
    }
    if (total <= m_byteLimit)
        return;
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.used < b.used; });
    // Going below the limit leaves room for further writes before the next trim. With a limit of
    // 100 and six files of 20, the total of 120 falls to 100, 80 and then 60, the first value not
    // above 75.
    const std::uintmax_t target = m_byteLimit / 4 * 3;
    for (const auto& file : files) {
        if (total <= target)
            break;
        // Only a removal that worked lowers the total; otherwise the loop moves on to the next
        // oldest file.
        if (fs::remove(file.path, ec))
            total -= file.size;
    }
}
