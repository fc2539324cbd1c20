/*
 * Loads pictures through a memory cache, a disk cache and the network, sharing one load among
 * callers that ask for the same thing. The table of loads, their waiters and their ended flags
 * belong to the main queue, while file access and decoding run on a serial work queue that posts
 * its results back. A load ends either in finish, which answers its waiters, or in detach, when
 * the last waiter leaves. Steps that come back later check the ended flag before going on.
 */
#include "platform/uikit/webimage/JVWebImageManager.h"

#include <algorithm>

#include "platform/foundation/MemoryHolders.h"
#include "platform/foundation/SandboxPaths.h"

// One piece of work shared by its waiters. The key finds it in the table and may differ from the
// URL, which is what the caches are asked for. The task stays null until a download starts.
struct JVWebImageManager::Load {
    std::string key;
    std::string url;
    unsigned options { 0 };
    std::vector<std::shared_ptr<JVWebImageOperation>> waiters;
    std::shared_ptr<NSURLSessionDataTask> task;
    bool ended { false };
};

namespace {

NSError webImageError(JVWebImageError code, std::string message)
{
    return NSError(JVWebImageErrorDomain, code, std::move(message));
}

} // namespace

std::shared_ptr<JVWebImageManager> JVWebImageManager::sharedManager()
{
    // The pointer is heap-allocated and never freed, so the shared manager is not torn down at
    // process exit.
    static const auto& manager = *new auto([] {
        auto made = std::make_shared<JVWebImageManager>(std::make_shared<JVWebImageMemoryCache>(kDefaultMemoryCostLimit),
            std::make_shared<JVWebImageDiskCache>([] { return std::filesystem::path(cachesDirectory()) / "JVWebImage"; },
                kDefaultDiskByteLimit));
        // The cache lives as long as the process; the report reads it through a weak hold all the same.
        std::weak_ptr<JVWebImageMemoryCache> cache = made->memoryCache();
        MemoryHolders::set("web picture cache", [cache] {
            auto held = cache.lock();
            return held ? MemoryHolders::Held { held->totalCost(), held->count() } : MemoryHolders::Held {};
        });
        return made;
    }());
    return manager;
}

JVWebImageManager::JVWebImageManager(std::shared_ptr<JVWebImageMemoryCache> memoryCache,
    std::shared_ptr<JVWebImageDiskCache> diskCache)
    : m_memoryCache(std::move(memoryCache))
    , m_diskCache(std::move(diskCache))
    , m_workQueue(DispatchQueue::serial("jv.webimage"))
{
}

void JVWebImageManager::setSessionConfigurationProvider(JVWebImageSessionConfigurationProvider provider)
{
    m_sessionConfigurationProvider = std::move(provider);
}

std::shared_ptr<JVWebImageOperation> JVWebImageManager::loadImageWithURL(const std::string& url, unsigned options,
    JVWebImageCompletion completion)
{
    auto operation = std::make_shared<JVWebImageOperation>(JVWebImageOperation::Private {}, url, std::move(completion),
        weak_from_this());
    if (url.empty()) {
        operation->complete(nullptr, webImageError(JVWebImageErrorBadURL, "no image URL"), JVWebImageCacheType::None);
        return operation;
    }
    const bool refresh = options & JVWebImageRefreshCached;
    if (!refresh) {
        if (auto image = m_memoryCache->image(url)) {
            operation->complete(image, std::nullopt, JVWebImageCacheType::Memory);
            return operation;
        }
    }
    // A refresh gets a key of its own, so a plain request never waits on a refresh of the same
    // URL, nor a refresh on a plain load that might answer from disk.
    std::string key = refresh ? url + "\n refresh" : url;
    if (auto it = m_loads.find(key); it != m_loads.end()) {
        it->second->waiters.push_back(operation);
        return operation;
    }
    auto load = std::make_shared<Load>();
    load->key = key;
    load->url = url;
    load->options = options;
    load->waiters.push_back(operation);
    // Entered in the table before any work starts, so the next caller can join and finish or
    // detach can find it.
    m_loads[key] = load;
    if (refresh)
        download(load);
    else
        readDisk(load);
    return operation;
}

void JVWebImageManager::readDisk(const std::shared_ptr<Load>& load)
{
    // The closure holds the manager and the load, so both outlive the wait on the queue.
    m_workQueue->async([self = shared_from_this(), load, disk = m_diskCache] {
        auto data = disk->data(load->url);
        UIImagePtr image = data ? UIImage::imageWithData(*data) : nullptr;
        // Bytes that do not decode would fail again on every later read, so they are dropped and
        // the load goes on to download a new copy.
        if (data && !image)
            disk->removeData(load->url);
        DispatchQueue::main()->async([self, load, image] {
            // The callers may all have cancelled while the disk was being read. Without this check
            // a download would start for nobody.
            if (load->ended)
                return;
            if (!image)
                return self->download(load);
            self->m_memoryCache->setImage(load->url, image);
            self->finish(load, image, std::nullopt, JVWebImageCacheType::Disk);
        });
    });
}

void JVWebImageManager::download(const std::shared_ptr<Load>& load)
{
    auto configuration = m_sessionConfigurationProvider ? m_sessionConfigurationProvider()
                                                        : NSURLSessionConfiguration::defaultSessionConfiguration();
    auto session = NSURLSession::sessionWithConfiguration(std::move(configuration));
    auto request = NSMutableURLRequest::requestWithURL(load->url);
    request->setTimeoutInterval(m_timeout);
    load->task = session->dataTaskWithRequest_completionHandler(request,
        [self = shared_from_this(), load](const Bytes& data, const std::shared_ptr<NSURLResponse>& response,
            const std::optional<NSError>& error) {
            self->downloadFinished(load, data, response, error);
        });
    load->task->resume();
}

void JVWebImageManager::downloadFinished(const std::shared_ptr<Load>& load, const Bytes& data,
    const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error)
{
    // detach sets the flag before it cancels the task, so an error reported because of that cancel
    // stops here.
    if (load->ended)
        return;
    if (error)
        return fallBackToCache(load, *error);
    // A status such as 404 or 304 counts as a failure. A response that is not HTTP has no status
    // and goes straight to decoding.
    if (auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response)) {
        int status = int(http->statusCode());
        if (status < 200 || status >= 300)
            return fallBackToCache(load, webImageError(JVWebImageErrorBadResponse, "HTTP status " + std::to_string(status)));
    }
    // The bytes are captured by value because the handler only lends them by reference, and the
    // work runs after it returns.
    m_workQueue->async([self = shared_from_this(), load, data, memory = m_memoryCache, disk = m_diskCache] {
        auto image = UIImage::imageWithData(data);
        // Both caches are filled even if the callers have left by now, so a finished download
        // still serves the next request. A failed disk write is ignored, as the picture itself is
        // good.
        if (image) {
            memory->setImage(load->url, image);
            (void)disk->setData(load->url, data);
        }
        DispatchQueue::main()->async([self, load, image] {
            if (load->ended)
                return;
            if (!image)
                return self->fallBackToCache(load, webImageError(JVWebImageErrorBadImage, "the reply is not an image"));
            self->finish(load, image, std::nullopt, JVWebImageCacheType::None);
        });
    });
}

void JVWebImageManager::fallBackToCache(const std::shared_ptr<Load>& load, const NSError& error)
{
    // A plain load has already missed in both caches by the time it downloads, so looking again
    // would gain nothing.
    if (!(load->options & JVWebImageRefreshCached))
        return finish(load, nullptr, error, JVWebImageCacheType::None);
    // When a cached copy is found the download error is dropped, and the caller can tell only from
    // the cache type.
    if (auto image = m_memoryCache->image(load->url))
        return finish(load, image, std::nullopt, JVWebImageCacheType::Memory);
    m_workQueue->async([self = shared_from_this(), load, error, disk = m_diskCache] {
        auto data = disk->data(load->url);
        UIImagePtr image = data ? UIImage::imageWithData(*data) : nullptr;
        DispatchQueue::main()->async([self, load, image, error] {
            if (load->ended)
                return;
            if (image)
                self->finish(load, image, std::nullopt, JVWebImageCacheType::Disk);
            else
                self->finish(load, nullptr, error, JVWebImageCacheType::None);
        });
    });
}

void JVWebImageManager::finish(const std::shared_ptr<Load>& load, UIImagePtr image, const std::optional<NSError>& error,
    JVWebImageCacheType cacheType)
{
    // The load is marked ended and leaves the table before any completion runs. A completion that
    // asks for the same URL again therefore starts afresh instead of joining a load that has
    // already answered.
    load->ended = true;
    // The entry is erased only if it is this very load, so a newer one under the same key would
    // stay.
    if (auto it = m_loads.find(load->key); it != m_loads.end() && it->second == load)
        m_loads.erase(it);
    auto waiters = std::move(load->waiters);
    load->waiters.clear();
    for (const auto& waiter : waiters)
        waiter->complete(image, error, cacheType);
}

void JVWebImageManager::detach(const JVWebImageOperation* operation)
{
    for (auto it = m_loads.begin(); it != m_loads.end(); ++it) {
        // A copy of the pointer, not a reference, because the load is still needed after its table
        // entry is erased.
        auto load = it->second;
        auto& waiters = load->waiters;
        auto found = std::find_if(waiters.begin(), waiters.end(), [&](const auto& w) { return w.get() == operation; });
        if (found == waiters.end())
            continue;
        waiters.erase(found);
        // With three callers, two can cancel and the load carries on for the third. When that one
        // leaves too, a running task is cancelled; during the disk read there is no task yet, and
        // the ended flag alone stops the next step.
        if (waiters.empty()) {
            load->ended = true;
            m_loads.erase(it);
            if (load->task)
                load->task->cancel();
        }
        return;
    }
}
