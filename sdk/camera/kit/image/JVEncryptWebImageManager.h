#pragma once
// JVEncryptWebImageManager: loads camera pictures (event snapshots,
// message pictures) by address, sealed or plain. The cache key is the
// address without its query, so a listing whose query changed still finds
// the picture, and the sealed picture's key is looked up in JVImageAESCoder
// under that cache key. Lookups go memory, disk, network; concurrent
// requests for one cache key share one download; downloads are opened and
// decoded off the main queue. Every request ends in exactly one completion
// on the main queue: (image, url, source, stage, error), source 1..4 as
// below, stage 1 finished or 0 cancelled.
//
//   auto ticket = JVEncryptWebImageManager::sharedManager().requestImageWithURL(url, done);
//   JVEncryptWebImageManager::sharedManager().cancel(ticket);   // done(nullptr, url, 0, 0, nullopt)
//
// Errors: NSURLErrorDomain with the HTTP status for 304 and 400 or above,
// the download's own error, or JVEncryptWebImageErrorDomain -1 "Web image
// decode fail." for bytes that do not open or decode (a wrong key).
//
// Thread-safety: request and cancel on the main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/camera/kit/image/JVEncryptImageCache.h"

inline constexpr const char* JVEncryptWebImageErrorDomain = "JVEncryptWebImageErrorDomain";

class JVEncryptWebImageManager {
public:
    enum Source { kNone = 0, kMemoryAtView = 1, kMemory = 2, kDisk = 3, kNetwork = 4 };
    using Completion = std::function<void(UIImagePtr image, const std::string& url, int source, int stage,
        const std::optional<NSError>& error)>;
    // GET `url`; done(status, body, error) from any thread.
    using Fetch = std::function<void(const std::string& url,
        std::function<void(int status, Bytes body, std::optional<NSError> error)> done)>;
    static constexpr double kTimeoutSeconds = 15;

    static JVEncryptWebImageManager& sharedManager();
    // Without `fetch` the SDK's URL session (its trust and host names) fetches.
    explicit JVEncryptWebImageManager(JVEncryptImageCache& cache, Fetch fetch = {});

    static std::string cacheKeyForURL(const std::string& url);
    JVEncryptImageCache& cache() { return m_core->cache; }
    // 0 for an empty address (answered at once, stage 1 with an error).
    std::uint64_t requestImageWithURL(const std::string& url, Completion completion);
    void cancel(std::uint64_t ticket);
    // A download's picture: opened under `key` when one is registered,
    // else decoded; `keep` gets the bytes worth keeping on disk as they came
    // (an unkeyed JPEG or PNG). Nothing for bytes that do not open or decode.
    static UIImagePtr decode(const std::optional<std::string>& key, const Bytes& body, Bytes& keep);
    // Downloads started so far.
    std::size_t downloadCount() const { return m_core->downloads; }

private:
    struct Waiter {
        std::uint64_t ticket;
        std::string url;
        Completion completion;
    };
    // What the queued work touches, held weakly by it: work that comes
    // after the manager is gone is dropped.
    struct Core {
        JVEncryptImageCache& cache;
        Fetch fetch;
        std::uint64_t nextTicket { 0 };
        std::size_t downloads { 0 };
        // Waiters per cache key, and the keys being looked up (main thread).
        std::map<std::string, std::vector<Waiter>> waiting;
        std::set<std::string> inFlight;
    };
    static void startDownload(const std::shared_ptr<Core>& core, const std::string& key, const std::string& url);
    static void downloaded(const std::weak_ptr<Core>& core, const std::string& key, UIImagePtr image,
        std::optional<NSError> error);

    std::shared_ptr<Core> m_core;
};
