#pragma once
// JVWebImageManager: the web-image loader behind image views. A picture is
// looked up in the memory cache, then the disk cache, then downloaded over
// a URL session made from the app's session settings (so the app's trust
// rules apply), decoded off the main thread and put in both caches. Callers
// asking for a URL that is already on its way join that one load.
//
//   auto operation = JVWebImageManager::sharedManager()->loadImageWithURL(url, 0,
//       [](UIImagePtr image, const std::optional<NSError>& error, JVWebImageCacheType) { ... });
//   operation->cancel();
//
// A memory hit and an empty URL complete before loadImageWithURL returns;
// everything else completes later, on the main queue. Errors are
// NSURLErrorDomain errors of the download (its idle time-out runs on the
// platform clock), or JVWebImageErrorDomain: an empty URL, a reply status
// other than 2xx (the status is in the message), bytes that are no picture.
// With JVWebImageRefreshCached the load asks the server first and falls back
// to the cached copy only when the download fails.
//
// A load under way keeps its manager alive until it ends.
//
// Thread-safety: main thread only; disk work and decoding run on the
// manager's own serial queue.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/uikit/webimage/JVWebImageDiskCache.h"
#include "platform/uikit/webimage/JVWebImageMemoryCache.h"
#include "platform/uikit/webimage/JVWebImageOperation.h"

inline constexpr const char* JVWebImageErrorDomain = "JVWebImageErrorDomain";
enum JVWebImageError {
    JVWebImageErrorBadURL = 1,
    JVWebImageErrorBadResponse = 2,
    JVWebImageErrorBadImage = 3,
};

enum JVWebImageOptions : unsigned {
    JVWebImageRefreshCached = 1u << 0,
};

using JVWebImageSessionConfigurationProvider = std::function<NSURLSessionConfiguration()>;

class JVWebImageManager : public std::enable_shared_from_this<JVWebImageManager> {
public:
    static constexpr std::size_t kDefaultMemoryCostLimit = 48u << 20;
    static constexpr std::uintmax_t kDefaultDiskByteLimit = 100u << 20;
    static constexpr TimeInterval kDefaultTimeout = 15;

    // Caches in the sandbox's Caches folder ("JVWebImage"), which follows the
    // data root.
    static std::shared_ptr<JVWebImageManager> sharedManager();

    JVWebImageManager(std::shared_ptr<JVWebImageMemoryCache> memoryCache, std::shared_ptr<JVWebImageDiskCache> diskCache);

    // The settings every download's session is made with, asked at each
    // download (the app's trust may change after launch). Unset: the
    // default settings.
    void setSessionConfigurationProvider(JVWebImageSessionConfigurationProvider provider);
    // Seconds without a byte moving before a download fails.
    void setTimeoutInterval(TimeInterval seconds) { m_timeout = seconds; }

    std::shared_ptr<JVWebImageOperation> loadImageWithURL(const std::string& url, unsigned options,
        JVWebImageCompletion completion);

    const std::shared_ptr<JVWebImageMemoryCache>& memoryCache() const { return m_memoryCache; }
    const std::shared_ptr<JVWebImageDiskCache>& diskCache() const { return m_diskCache; }
    // Loads under way (joined callers count once).
    std::size_t runningLoadCount() const { return m_loads.size(); }

private:
    friend class JVWebImageOperation;
    struct Load;

    void readDisk(const std::shared_ptr<Load>& load);
    void download(const std::shared_ptr<Load>& load);
    void downloadFinished(const std::shared_ptr<Load>& load, const Bytes& data,
        const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error);
    void fallBackToCache(const std::shared_ptr<Load>& load, const NSError& error);
    void finish(const std::shared_ptr<Load>& load, UIImagePtr image, const std::optional<NSError>& error,
        JVWebImageCacheType cacheType);
    // A cancelled caller leaves its load; the last one gone stops it.
    void detach(const JVWebImageOperation* operation);

    std::shared_ptr<JVWebImageMemoryCache> m_memoryCache;
    std::shared_ptr<JVWebImageDiskCache> m_diskCache;
    std::shared_ptr<DispatchQueue> m_workQueue;
    JVWebImageSessionConfigurationProvider m_sessionConfigurationProvider;
    TimeInterval m_timeout { kDefaultTimeout };
    std::map<std::string, std::shared_ptr<Load>> m_loads;
};
