#pragma once
// JVWebImageDiskCache: the downloaded bytes of pictures, one file per URL in
// one folder, so they outlive the process. A file is named by the SHA-256 of
// its URL, never by the URL itself, so no address can pick a path. When the
// folder grows past its byte limit the files used longest ago are removed
// until it holds three quarters of the limit; reading a file counts as a
// use.
//
//   JVWebImageDiskCache disk(cachesDirectory() + "/JVWebImage", 100 << 20);
//   disk.setData(url, bytes);
//   if (auto bytes = disk.data(url)) ...
//
// Thread-safety: every method may be called from any thread; calls are
// serialised by one lock, so keep them off the main thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

class JVWebImageDiskCache {
public:
    JVWebImageDiskCache(std::filesystem::path folder, std::uintmax_t byteLimit);
    // The folder asked at every use (one under the sandbox's Caches, which
    // follows the data root).
    JVWebImageDiskCache(std::function<std::filesystem::path()> folder, std::uintmax_t byteLimit);

    // The file name for a URL: 64 lower-case hex digits.
    static std::string fileNameForKey(const std::string& key);
    std::filesystem::path pathForKey(const std::string& key) const;

    std::optional<Bytes> data(const std::string& key);
    Status setData(const std::string& key, const Bytes& data);
    void removeData(const std::string& key);
    void removeAll();

    std::uintmax_t totalSize() const;
    std::filesystem::path folder() const { return m_folder(); }
    std::uintmax_t byteLimit() const { return m_byteLimit; }

private:
    void trimLocked();

    const std::function<std::filesystem::path()> m_folder;
    const std::uintmax_t m_byteLimit;
    mutable std::mutex m_lock;
};
