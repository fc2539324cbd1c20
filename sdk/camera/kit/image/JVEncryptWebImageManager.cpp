/*
 * Turns an address into a running picture load: it works out the request headers and the cache
 * key, creates one operation and starts it on the manager's queue, or at once when there is no
 * queue. Networking sits behind a transfer function, either the URL session's or a whole-body
 * fetch adapted to the same events. Answers hop to the main queue before they reach the caller.
 * The cache is borrowed by reference and handed to operations as a bare pointer, so it must
 * outlive them.
 */
#include "sdk/camera/kit/image/JVEncryptWebImageManager.h"

#include "sdk/camera/kit/image/JVEncryptWebImageSetter.h"
#include "sdk/camera/kit/image/JVImageRequestHeaders.h"

namespace {

// A whole-body fetch told as a transfer's events; its answer after a stop
// is dropped.
JVEncryptWebImageOperation::Transfer transferOf(JVEncryptWebImageManager::Fetch fetch)
{
    return [fetch](const JVEncryptWebImageRequest& request,
               JVEncryptWebImageOperation::TransferEvents events) -> std::function<void()> {
        auto stopped = std::make_shared<std::atomic<bool>>(false);
        fetch(request.url, [events, stopped](int status, Bytes body, std::optional<NSError> error) {
            if (*stopped)
                return;
            if (error)
                return events.done(error);
            // A status of 0 counts as 200. When response() refuses, for example on 404, done() is
            // not called, because the operation has already queued its own failure answer.
            if (!events.response(status == 0 ? 200 : status, std::int64_t(body.size())))
                return;
            events.data(body);
            events.done(std::nullopt);
        });
        return [stopped] { *stopped = true; };
    };
}

} // namespace

JVEncryptWebImageManager& JVEncryptWebImageManager::sharedManager()
{
    // Lives for the app's run, past the exit's destruction of statics.
    static auto* manager = new JVEncryptWebImageManager(JVEncryptImageCache::sharedCache(),
        DispatchQueue::global(DispatchQueue::Priority::Background));
    return *manager;
}

JVEncryptWebImageManager::JVEncryptWebImageManager(JVEncryptImageCache& cache, std::shared_ptr<DispatchQueue> queue)
    : headers { { "Accept", "image/*;q=0.8" } }
    , m_cache(cache)
    , m_queue(std::move(queue))
    , m_transfer(JVEncryptWebImageOperation::sessionTransfer())
{
}

JVEncryptWebImageManager::JVEncryptWebImageManager(JVEncryptImageCache& cache, Fetch fetch)
    : JVEncryptWebImageManager(cache, DispatchQueue::global(DispatchQueue::Priority::Background))
{
    if (fetch)
        m_transfer = transferOf(std::move(fetch));
}

// View loads are queued with a plain reference to their manager; waiting behind them lets the ones
// queued earlier run while the manager still exists.
JVEncryptWebImageManager::~JVEncryptWebImageManager() { JVEncryptWebImageSetter::setterQueue()->sync([] { }); }

std::string JVEncryptWebImageManager::cacheKeyForURL(const std::string& url) const
{
    if (url.empty())
        return {};
    return cacheKeyFilter ? cacheKeyFilter(url) : url;
}

JVEncryptWebImageManager::Headers JVEncryptWebImageManager::headersForURL(const std::string& url) const
{
    if (url.empty())
        return {};
    // The authorities registered for the address (a camera's read token)
    // travel with the defaults.
    Headers all = headers;
    // Registered headers overwrite defaults of the same name. headersFilter then sees the merged
    // set, and what it returns replaces that set entirely.
    for (auto& [name, value] : JVImageRequestHeaders::forURL(url))
        all[name] = value;
    return headersFilter ? headersFilter(url, all) : all;
}

std::shared_ptr<JVEncryptWebImageOperation> JVEncryptWebImageManager::requestImageWithURL(const std::string& url,
    Progress progress, Completion completion)
{
    // Every answer reaches the caller on the main queue.
    auto onMain = [completion](UIImagePtr image, const std::string& url, int source, int stage,
                      const std::optional<NSError>& error) {
        // The operation calls this with its lock held, so the caller's code is posted rather than
        // run inside that locked step.
        DispatchQueue::main()->async([completion, image, url, source, stage, error] {
            if (completion)
                completion(image, url, source, stage, error);
        });
    };
    JVEncryptWebImageRequest request { url, headersForURL(url), kTimeoutSeconds };
    auto downloads = m_downloads;
    // The counter is shared by pointer, so a transfer begun after the manager is gone still has a
    // counter to add to. A cache hit never gets here and leaves downloadCount() unchanged.
    auto transfer = [inner = m_transfer, downloads](const JVEncryptWebImageRequest& request,
                        JVEncryptWebImageOperation::TransferEvents events) {
        ++*downloads;
        return inner(request, std::move(events));
    };
    auto operation = JVEncryptWebImageOperation::create(std::move(request), &m_cache, cacheKeyForURL(url),
        std::move(progress), onMain, transfer);
    if (!operation) {
        onMain(nullptr, url, kNone, 1, NSError::errorWithDomain("NSURLErrorDomain", -1100, "request in nil"));
        return nullptr;
    }
    if (!m_queue) {
        operation->start();
        return operation;
    }
    // The queue starts the operation; the caller may cancel it before.
    m_queue->async([operation] { operation->start(); });
    return operation;
}
