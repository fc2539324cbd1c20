#pragma once
// JVEncryptWebImageManager: loads camera pictures (event snapshots,
// message pictures) by address, sealed or plain, one
// JVEncryptWebImageOperation per request. The cache key comes from
// `cacheKeyFilter` (jv_aesImageManager() sets one that cuts the query, so
// a listing whose query changed still finds the picture, and the sealed
// picture's key is looked up in JVImageAESCoder under that cache key).
// Every request ends in exactly one completion on the main queue.
//
//   auto op = jv_aesImageManager().requestImageWithURL(url, progress, done);
//   op->cancel();   // done(nullptr, url, 0, 0, nullopt)
//
// Thread-safety: requests from any thread; set the filters and headers
// before the first request.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/camera/kit/image/JVEncryptImageCache.h"
#include "sdk/camera/kit/image/JVEncryptWebImageOperation.h"

class JVEncryptWebImageManager {
public:
    enum Source { kNone = 0, kMemoryAtView = 1, kMemory = 2, kDisk = 3, kNetwork = 4 };
    using Completion = JVEncryptWebImageOperation::Completion;
    using Progress = JVEncryptWebImageOperation::Progress;
    using Headers = std::map<std::string, std::string>;
    // GET `url`; done(status, body, error) from any thread. A stand-in for
    // the network that answers whole bodies (benches, tests).
    using Fetch = std::function<void(const std::string& url,
        std::function<void(int status, Bytes body, std::optional<NSError> error)> done)>;
    static constexpr double kTimeoutSeconds = 15;

    static JVEncryptWebImageManager& sharedManager();
    // `queue` starts the operations (any dispatch queue; none: at once).
    JVEncryptWebImageManager(JVEncryptImageCache& cache, std::shared_ptr<DispatchQueue> queue);
    // Without `fetch` the SDK's URL session (its trust and host names) fetches.
    explicit JVEncryptWebImageManager(JVEncryptImageCache& cache, Fetch fetch = {});
    // Waits for the views' requests already on their way to it.
    ~JVEncryptWebImageManager();

    // The address up to its first "?".
    static std::string cacheKeyWithoutQuery(const std::string& url) { return url.substr(0, url.find('?')); }

    std::string cacheKeyForURL(const std::string& url) const;
    Headers headersForURL(const std::string& url) const;
    JVEncryptImageCache& cache() { return m_cache; }
    const std::shared_ptr<DispatchQueue>& queue() const { return m_queue; }
    // The started operation; nothing for an empty address (answered then
    // on the main queue, stage 1 with "request in nil").
    std::shared_ptr<JVEncryptWebImageOperation> requestImageWithURL(const std::string& url, Progress progress,
        Completion completion);
    std::shared_ptr<JVEncryptWebImageOperation> requestImageWithURL(const std::string& url, Completion completion)
    {
        return requestImageWithURL(url, {}, std::move(completion));
    }
    void clearAllCache() { m_cache.clearAllCache(); }
    // A download's picture (see JVEncryptWebImageOperation::decode).
    static UIImagePtr decode(const std::optional<std::string>& key, const Bytes& body, Bytes& keep)
    {
        return JVEncryptWebImageOperation::decode(key, body, keep);
    }
    // Downloads this manager's operations started.
    std::size_t downloadCount() const { return *m_downloads; }

    // Sent with every request: "Accept" = "image/*;q=0.8".
    Headers headers;
    // URL and the default headers to the headers to send.
    std::function<Headers(const std::string& url, const Headers& headers)> headersFilter;
    // URL to cache key.
    std::function<std::string(const std::string& url)> cacheKeyFilter;

private:
    JVEncryptImageCache& m_cache;
    std::shared_ptr<DispatchQueue> m_queue;
    JVEncryptWebImageOperation::Transfer m_transfer;
    std::shared_ptr<std::atomic<std::size_t>> m_downloads = std::make_shared<std::atomic<std::size_t>>(0);
};
