#pragma once
// JVRCTImageDiskCache: the disk cache of the network images panels show.
// A panel image is fetched once, kept as a file named by the SHA-1 of its
// URL in Caches/JVRCTImageCache, and answered from the file on later loads,
// also after a restart. Unlike a plain mirror of every answer, the cache
// keeps only HTTP 200 answers that decode as images, lets entries expire
// (7 days by default) and stays under a size limit (32 MiB by default,
// least recently stored first out), so a page cannot fill the disk or pin
// a broken picture.
//
//   auto cache = JVRCTImageDiskCache::sharedInstance();
//   cache->loadImageWithURL(url, [](const Bytes& data, const std::optional<NSError>& error) { ... });
//   JVRCTImageDiskCache::jv_clearAllNetworkImageCached();     // with the panel cache
//
// Thread-safety: every method may be called from any thread; files are
// written atomically, so readers see the old file, the new one or none.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

class JVRCTImageDiskCache : public std::enable_shared_from_this<JVRCTImageDiskCache> {
public:
    using LoadCompletion = std::function<void(const Bytes& data, const std::optional<NSError>& error)>;

    struct Limits {
        std::uint64_t maxBytes { 32ull * 1024 * 1024 };
        double maxAgeSeconds { 7 * 24 * 3600.0 };
    };

    static std::shared_ptr<JVRCTImageDiskCache> sharedInstance();
    explicit JVRCTImageDiskCache(std::string folder);
    JVRCTImageDiskCache(std::string folder, Limits limits);

    const std::string& folder() const { return m_folder; }
    // 40 lower-case hex digits: SHA-1 of the URL text.
    static std::string fileNameForURL(const std::string& url);

    // Stores the bytes unless they do not decode as an image; then trims.
    void jv_setImageDataToDiskCache(const Bytes& data, const std::string& url);
    // The stored bytes, or nullopt when none or expired (an expired file is
    // removed).
    std::optional<Bytes> jv_diskCachedImageDataWithURL(const std::string& url);
    // Removes the whole folder of the shared cache.
    static void jv_clearAllNetworkImageCached();
    void clear();

    // The disk first; otherwise an HTTPS GET through the SDK's session,
    // whose 200 answer is stored. The completion runs once, on the main queue.
    void loadImageWithURL(const std::string& url, LoadCompletion completion);

    std::uint64_t storedBytes() const;

private:
    void trim();

    std::string m_folder;
    Limits m_limits;
    mutable std::mutex m_lock;
};
