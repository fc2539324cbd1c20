/*
 * Runs one picture load as a chain of short steps: memory lookup, disk lookup, transfer, decode
 * and answer. Steps that change state run on one serial network queue, while disk reads and
 * decoding go to a pool of serial queues. start() and cancel() may come from other threads, so
 * m_lock guards the state and each step checks for cancellation before it acts. A step that finds
 * the load cancelled just returns, because cancel() has queued cancelStep() to give the answer.
 * complete() lets one answer through, and finish() then releases what the running load held.
 */
#include "sdk/camera/kit/image/JVEncryptWebImageOperation.h"

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/graphics/AnimatedImage.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/base/api/JVApiEnvironment.h"
#include "sdk/camera/coder/JVImageAESCoder.h"

namespace {

std::atomic<std::size_t> g_transfers { 0 };

// The picture formats worth keeping as they came (fewer than 16 bytes never
// count as a picture).
enum class Format { Other, Jpeg, Png, Gif, WebP };

Format sniff(const Bytes& b)
{
    // The size check also keeps the indexes below, up to 11, inside the body.
    if (b.size() < 16)
        return Format::Other;
    if (b[0] == 0xFF && b[1] == 0xD8)
        return Format::Jpeg;
    if (b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G')
        return Format::Png;
    if (b[0] == 'G' && b[1] == 'I' && b[2] == 'F')
        return Format::Gif;
    if (b[0] == 'R' && b[1] == 'I' && b[2] == 'F' && b[3] == 'F' && b[8] == 'W' && b[9] == 'E' && b[10] == 'B'
        && b[11] == 'P')
        return Format::WebP;
    return Format::Other;
}

} // namespace

// The platform's task names its response (status, length) only when it
// completes, so the whole body is told at once after it; the connection
// never holds the operation (only its events, which hold it weakly).
JVEncryptWebImageOperation::Transfer JVEncryptWebImageOperation::sessionTransfer()
{
    return [](const JVEncryptWebImageRequest& request, TransferEvents events) -> std::function<void()> {
        // Without an environment the failure is told through done() like any other, and the stop
        // function handed back has nothing to do.
        auto environment = JVApiEnvironment::current();
        if (!environment) {
            events.done(NSError::errorWithDomain("NSURLErrorDomain", -1009, "no network session"));
            return [] { };
        }
        auto urlRequest = std::make_shared<NSMutableURLRequest>(request.url);
        urlRequest->setTimeoutInterval(request.timeoutInterval);
        // The loader has its own two cache tiers, so the URL cache must not answer in the server's
        // place.
        urlRequest->setCachePolicy(NSURLRequestCachePolicy::ReloadIgnoringLocalCacheData);
        for (const auto& [name, value] : request.headers)
            urlRequest->setValue(value, name);
        auto stopped = std::make_shared<std::atomic<bool>>(false);
        auto session = NSURLSession::sessionWithConfiguration(environment->sessionConfiguration());
        auto task = session->dataTaskWithRequest_completionHandler(urlRequest,
            [events, stopped](const Bytes& body, const std::shared_ptr<NSURLResponse>& response,
                const std::optional<NSError>& error) {
                if (*stopped)
                    return;
                if (error)
                    return events.done(error);
                auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
                // A response that is not HTTP counts as status 200, and a missing response gives
                // the length -1, meaning unknown.
                if (!events.response(http ? http->statusCode() : 200, response ? response->expectedContentLength() : -1))
                    return;
                events.data(body);
                events.done(std::nullopt);
            });
        task->resume();
        std::weak_ptr<NSURLSessionDataTask> weakTask = task;
        // The flag is set before the task is cancelled, because a cancelled task still calls its
        // handler with an error. The weak pointer keeps this closure from prolonging the task's
        // life.
        return [stopped, weakTask] {
            *stopped = true;
            if (auto task = weakTask.lock())
                task->cancel();
        };
    };
}

// One serial queue serves all operations, so posted steps run one at a time and in order. Long
// work here would hold up every load, which is why disk reads and decoding go to nextImageQueue().
const std::shared_ptr<DispatchQueue>& JVEncryptWebImageOperation::networkQueue()
{
    // Never destroyed: operations may still post to it at exit.
    static auto* queue = new std::shared_ptr<DispatchQueue>(DispatchQueue::serial("jv.encryptimage.network"));
    return *queue;
}

const std::shared_ptr<DispatchQueue>& JVEncryptWebImageOperation::nextImageQueue()
{
    static const auto& pool = *new std::vector<std::shared_ptr<DispatchQueue>>([] {
        // hardware_concurrency() may return 0 when the count is unknown; the clamp then still
        // gives one queue.
        std::size_t count = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 16);
        std::vector<std::shared_ptr<DispatchQueue>> queues;
        for (std::size_t i = 0; i < count; ++i)
            queues.push_back(DispatchQueue::serial("jv.encryptimage.decode." + std::to_string(i)));
        return queues;
    }());
    static std::atomic<std::int32_t> counter { 0 };
    // Queues are taken in turn: with 4 of them, n = 3 gives queue 3 and n = 4 gives queue 0. The
    // counter wraps to negative values, and widening to 64 bits before abs() matters for
    // -2147483648, whose absolute value does not fit in 32 bits.
    std::int32_t n = counter.fetch_add(1);
    return pool[std::size_t(std::abs(std::int64_t(n))) % pool.size()];
}

std::size_t JVEncryptWebImageOperation::transferCount() { return g_transfers; }

std::shared_ptr<JVEncryptWebImageOperation> JVEncryptWebImageOperation::create(JVEncryptWebImageRequest request,
    JVEncryptImageCache* cache, std::string cacheKey, Progress progress, Completion completion, Transfer transfer)
{
    if (request.url.empty())
        return nullptr;
    return std::make_shared<JVEncryptWebImageOperation>(Private {}, std::move(request), cache, std::move(cacheKey),
        std::move(progress), std::move(completion), transfer ? std::move(transfer) : sessionTransfer());
}

// An empty cache key falls back to the address. It is read from m_request, since the parameter has
// been moved from, so m_request must be declared before m_cacheKey in the class.
JVEncryptWebImageOperation::JVEncryptWebImageOperation(Private, JVEncryptWebImageRequest request,
    JVEncryptImageCache* cache, std::string cacheKey, Progress progress, Completion completion, Transfer transfer)
    : m_request(std::move(request))
    , m_cache(cache)
    , m_cacheKey(cacheKey.empty() ? m_request.url : std::move(cacheKey))
    , m_progress(std::move(progress))
    , m_completion(std::move(completion))
    , m_transfer(std::move(transfer))
{
}

// Let go while loading: the load ends as cancelled.
JVEncryptWebImageOperation::~JVEncryptWebImageOperation()
{
    std::function<void()> stop;
    {
        // cancel() cannot be used here, as shared_from_this() throws once destruction has begun.
        // The flags are set directly, so the observer is not told.
        std::lock_guard guard(m_lock);
        if (!m_executing || m_finished)
            return;
        m_cancelled = true;
        m_finished = true;
        stop = std::exchange(m_stopTransfer, {});
        complete(nullptr, 0, 0, std::nullopt);
        endBackgroundGrant();
    }
    if (stop)
        stop();
}

// The temporary guard lives until the end of the full expression, so the flag is read under the
// lock. The result is a snapshot that may be outdated at once.
bool JVEncryptWebImageOperation::isExecuting() const { return std::lock_guard(m_lock), m_executing; }
bool JVEncryptWebImageOperation::isFinished() const { return std::lock_guard(m_lock), m_finished; }
bool JVEncryptWebImageOperation::isCancelled() const { return std::lock_guard(m_lock), m_cancelled; }
bool JVEncryptWebImageOperation::isStarted() const { return std::lock_guard(m_lock), m_started; }

void JVEncryptWebImageOperation::setStateObserver(StateObserver observer)
{
    std::lock_guard guard(m_lock);
    m_observer = std::move(observer);
}

// Like the two setters below, this expects m_lock to be held. The observer runs inside that lock,
// after the new value is stored, and only when the value changed.
void JVEncryptWebImageOperation::setExecuting(bool value)
{
    if (std::exchange(m_executing, value) != value && m_observer)
        m_observer("isExecuting");
}

void JVEncryptWebImageOperation::setFinished(bool value)
{
    if (std::exchange(m_finished, value) != value && m_observer)
        m_observer("isFinished");
}

void JVEncryptWebImageOperation::setCancelled(bool value)
{
    if (std::exchange(m_cancelled, value) != value && m_observer)
        m_observer("isCancelled");
}

// Call with m_lock held. The first answer wins: if a cancel and a finished decode compete, the
// later call returns at once. Moving the completion out and clearing the progress handler also
// releases whatever the two captured, and no progress follows the answer.
void JVEncryptWebImageOperation::complete(UIImagePtr image, int source, int stage, std::optional<NSError> error)
{
    if (std::exchange(m_answered, true))
        return;
    auto completion = std::exchange(m_completion, {});
    m_progress = {};
    if (completion)
        completion(std::move(image), m_request.url, source, stage, error);
}

// Call with m_lock held and after complete(), so that the answer is on its way before an observer
// sees the operation finished.
void JVEncryptWebImageOperation::finish()
{
    setExecuting(false);
    setFinished(true);
    endBackgroundGrant();
    letGo();
}

// The app's grant of time in the background while the load runs; its
// expiry cancels the load. The app's grants are the main thread's: both
// ends go there, in order.
void JVEncryptWebImageOperation::beginBackgroundGrant()
{
    // The identifier is known only after the main queue has run the block below, so both ends
    // share this slot. If the load ends first, the ending block is still queued behind the
    // beginning one and finds the identifier there.
    auto grant = std::make_shared<std::atomic<UIBackgroundTaskIdentifier>>(UIBackgroundTaskInvalid);
    m_taskID = grant;
    std::weak_ptr<JVEncryptWebImageOperation> weak = weak_from_this();
    DispatchQueue::main()->async([grant, weak] {
        *grant = UIApplication::sharedApplication()->beginBackgroundTaskWithExpirationHandler([weak] {
            if (auto self = weak.lock()) {
                self->cancel();
                std::lock_guard guard(self->m_lock);
                self->setFinished(true);
            }
        });
    });
}

void JVEncryptWebImageOperation::endBackgroundGrant()
{
    // Emptying m_taskID makes a second call do nothing, and swapping the identifier for the
    // invalid one ends the task once.
    if (auto grant = std::exchange(m_taskID, {}))
        DispatchQueue::main()->async([grant] {
            if (auto id = grant->exchange(UIBackgroundTaskInvalid); id != UIBackgroundTaskInvalid)
                UIApplication::sharedApplication()->endBackgroundTask(id);
        });
}

// As an operation queue would, a running operation holds itself; it lets
// go on the network queue, never inside one of its own locked steps.
void JVEncryptWebImageOperation::letGo()
{
    // The posted block may carry the last reference; dropping it here would destroy m_lock while
    // the caller's guard still holds it.
    if (auto keep = std::exchange(m_keepAlive, {}))
        networkQueue()->async([keep] { });
}

void JVEncryptWebImageOperation::start()
{
    std::lock_guard guard(m_lock);
    m_started = true;
    // An operation cancelled before its start was not answered by cancel(), so the answer is sent
    // from here. It never becomes executing and takes no background grant.
    if (m_cancelled) {
        // Held until its cancelled answer went out.
        auto self = shared_from_this();
        networkQueue()->async([self] { self->cancelStep(); });
        setFinished(true);
        return;
    }
    if (m_finished || m_executing)
        return;
    setExecuting(true);
    // The step queued below holds the operation weakly, so without this a caller that drops its
    // pointer would end the load.
    m_keepAlive = shared_from_this();
    std::weak_ptr<JVEncryptWebImageOperation> weak = weak_from_this();
    beginBackgroundGrant();
    networkQueue()->async([weak] {
        if (auto self = weak.lock())
            self->lookup();
    });
}

void JVEncryptWebImageOperation::lookup()
{
    if (isCancelled())
        return;
    if (m_cache) {
        if (auto image = m_cache->getImageForKey_withType(m_cacheKey, JVEncryptImageCache::kMemory)) {
            std::lock_guard guard(m_lock);
            if (m_cancelled)
                return;
            // Sources 2, 3 and 4 match the manager's kMemory, kDisk and kNetwork. Stage 1 marks a
            // load that ran to its end, stage 0 a cancelled one.
            complete(image, 2, 1, std::nullopt);
            return finish();
        }
    }
    auto self = shared_from_this();
    nextImageQueue()->async([self] {
        if (self->isCancelled())
            return;
        // Memory is asked again because another load may have stored the picture meanwhile; such a
        // hit is also reported as source 3.
        UIImagePtr image = self->m_cache
            ? self->m_cache->getImageForKey_withType(self->m_cacheKey,
                JVEncryptImageCache::kMemory | JVEncryptImageCache::kDisk)
            : nullptr;
        networkQueue()->async([self, image] {
            if (!image)
                return self->download();
            std::lock_guard guard(self->m_lock);
            if (self->m_cancelled)
                return;
            self->complete(image, 3, 1, std::nullopt);
            self->finish();
        });
    });
}

void JVEncryptWebImageOperation::download()
{
    std::lock_guard guard(m_lock);
    if (m_cancelled)
        return;
    ++g_transfers;
    // Each event goes to the network queue, where the operation's steps run;
    // one that comes after the operation is gone is dropped.
    std::weak_ptr<JVEncryptWebImageOperation> weak = weak_from_this();
    TransferEvents events;
    // This event runs directly on the transfer's thread because the transfer needs the verdict
    // before it goes on. The other two are only posted.
    events.response = [weak](int status, std::int64_t expected) {
        auto self = weak.lock();
        return self && self->received(status, expected);
    };
    events.data = [weak](const Bytes& chunk) {
        networkQueue()->async([weak, chunk] {
            if (auto self = weak.lock())
                self->receivedData(chunk);
        });
    };
    events.done = [weak](std::optional<NSError> error) {
        networkQueue()->async([weak, error] {
            if (auto self = weak.lock())
                self->transferEnded(error);
        });
    };
    // This step occupies the network queue, so even a transfer that calls done() at once has its
    // ending handled after m_stopTransfer is set, and transferEnded() can clear it.
    m_stopTransfer = m_transfer(m_request, std::move(events));
}

// Called by the transfer as the answer's head arrives: it decides there
// whether the body is wanted at all.
bool JVEncryptWebImageOperation::received(int status, std::int64_t expected)
{
    std::lock_guard guard(m_lock);
    if (m_cancelled)
        return false;
    m_responded = true;
    // After a refusal the transfers here send neither data nor done, so the queued step must end
    // the load itself. A 404 answers with no image, source 0, stage 1 and an error of code 404. A
    // 304 carries no body to decode and fails the same way.
    if (status >= 400 || status == 304) {
        std::weak_ptr<JVEncryptWebImageOperation> weak = weak_from_this();
        networkQueue()->async([weak, status] {
            auto self = weak.lock();
            if (!self)
                return;
            std::lock_guard guard(self->m_lock);
            self->m_stopTransfer = {};
            if (self->m_cancelled)
                return;
            self->complete(nullptr, 0, 1,
                NSError::errorWithDomain("NSURLErrorDomain", status, "HTTP status " + std::to_string(status)));
            self->finish();
        });
        return false;
    }
    m_expectedSize = expected >= 0 ? expected : -1;
    m_data.clear();
    // The announced length is only a hint: at most 64 MiB (67108864 bytes) is reserved up front,
    // and a longer body grows the buffer as it arrives.
    if (expected > 0)
        m_data.reserve(std::size_t(std::min<std::int64_t>(expected, 64 << 20)));
    // Progress is called with m_lock held, here on the transfer's thread and later on the network
    // queue. With 1500 bytes expected in chunks of 1000 and 500, it reports 0, 1000 and 1500.
    if (m_progress)
        m_progress(0, m_expectedSize);
    return true;
}

void JVEncryptWebImageOperation::receivedData(const Bytes& chunk)
{
    std::lock_guard guard(m_lock);
    if (m_cancelled)
        return;
    m_data.insert(m_data.end(), chunk.begin(), chunk.end());
    if (m_progress)
        m_progress(std::int64_t(m_data.size()), m_expectedSize);
}

void JVEncryptWebImageOperation::transferEnded(std::optional<NSError> error)
{
    std::lock_guard guard(m_lock);
    m_stopTransfer = {};
    if (m_cancelled || m_finished)
        return;
    if (error) {
        m_data.clear();
        complete(nullptr, 0, 1, error);
        return finish();
    }
    auto self = shared_from_this();
    // The body is moved out under the lock, so decoding can work on it without holding the lock.
    Bytes body = std::exchange(m_data, {});
    nextImageQueue()->async([self, body = std::move(body)] {
        if (self->isCancelled())
            return;
        // The key is looked up by cache key, the name registerKey() files it under, and only after
        // the download, so a key registered during the transfer still applies.
        auto key = JVImageAESCoder::encryptKeyForImagePath(self->m_cacheKey);
        Bytes keep;
        UIImagePtr image = decode(key, body, keep);
        // Stored before the answer, so whoever is answered finds it in
        // both tiers; a keyed picture reaches the disk sealed again.
        if (image && self->m_cache && !self->isCancelled())
            self->m_cache->setImage_imageData_forKey_withType(image, keep, self->m_cacheKey,
                JVEncryptImageCache::kMemory | JVEncryptImageCache::kDisk);
        networkQueue()->async([self, image] { self->decoded(image); });
    });
}

// A cancel that arrives after the picture was stored still wins the answer, but the picture stays
// in the cache for the next request.
void JVEncryptWebImageOperation::decoded(UIImagePtr image)
{
    std::lock_guard guard(m_lock);
    if (m_cancelled)
        return;
    // A body that cannot be decoded keeps source 4 with no image, which tells it apart from a
    // failed transfer, reported with source 0.
    if (image)
        complete(image, 4, 1, std::nullopt);
    else
        complete(nullptr, 4, 1, NSError::errorWithDomain(JVEncryptWebImageErrorDomain, -1, "Web image decode fail."));
    finish();
}

// Before the start this only sets the flag, and start() sends the answer later. While running it
// queues cancelStep(), ends the grant and releases the self-reference. After the finish the answer
// has already gone out, so nothing more is sent.
void JVEncryptWebImageOperation::cancel()
{
    std::lock_guard guard(m_lock);
    if (m_cancelled)
        return;
    setCancelled(true);
    if (m_executing) {
        setExecuting(false);
        // Held until the cancel step ran: whoever let go of the operation
        // right after cancelling still gets its answer.
        auto self = shared_from_this();
        networkQueue()->async([self] { self->cancelStep(); });
        endBackgroundGrant();
        letGo();
    }
    if (m_started)
        setFinished(true);
}

void JVEncryptWebImageOperation::cancelStep()
{
    std::function<void()> stop;
    {
        std::lock_guard guard(m_lock);
        stop = std::exchange(m_stopTransfer, {});
        // The cancelled answer goes out before the transfer is stopped, so a slow stop does not
        // delay it. If the load was already answered, this does nothing.
        complete(nullptr, 0, 0, std::nullopt);
    }
    // Outside the lock: stopping may wait for a transfer's event that is
    // itself waiting for the lock.
    if (stop)
        stop();
}

UIImagePtr JVEncryptWebImageOperation::decode(const std::optional<std::string>& key, const Bytes& body, Bytes& keep)
{
    // An empty keep tells the cache to encode the image itself; filled, it holds the bytes to
    // store unchanged.
    keep.clear();
    if (key) {
        // Sealed bytes never sniff as a picture: the disk gets the picture
        // sealed again under the key instead.
        auto opened = JVImageAESCoder::decryptImageWithData_encryptKey(body, *key);
        return opened ? *opened : nullptr;
    }
    UIImagePtr image = UIImage::imageWithData(body, UIScreen::mainScreen()->scale());
    if (!image)
        return nullptr;
    switch (sniff(body)) {
    case Format::Jpeg:
    case Format::Png:
        keep = body;
        break;
    case Format::Gif:
        // A GIF with two or more frames is kept as downloaded. One with a single frame leaves keep
        // empty and is stored as a fresh encoding.
        if (auto gif = AnimatedImage::decodeGIF(body); gif && (*gif)->frameCount() > 1)
            keep = body;
        break;
    case Format::WebP:
    case Format::Other:
        // This platform decodes no animated WebP: a static one is stored as
        // a fresh encoding.
        break;
    }
    return image;
}
