#include "sdk/camera/kit/image/JVEncryptWebImageManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLSession.h"
#include "sdk/base/api/JVApiEnvironment.h"
#include "sdk/camera/coder/JVImageAESCoder.h"
#include "sdk/camera/kit/image/JVImageRequestHeaders.h"

namespace {

void sessionFetch(const std::string& url, std::function<void(int, Bytes, std::optional<NSError>)> done)
{
    auto environment = JVApiEnvironment::current();
    if (!environment) {
        done(0, {}, NSError::errorWithDomain("NSURLErrorDomain", -1009, "no network session"));
        return;
    }
    auto request = std::make_shared<NSMutableURLRequest>(url);
    request->setTimeoutInterval(JVEncryptWebImageManager::kTimeoutSeconds);
    request->setValue("image/*;q=0.8", "Accept");
    for (const auto& [name, value] : JVImageRequestHeaders::forURL(url))
        request->setValue(value, name);
    auto session = NSURLSession::sessionWithConfiguration(environment->sessionConfiguration());
    session
        ->dataTaskWithRequest_completionHandler(request,
            [done](const Bytes& body, const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error) {
                auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
                done(http ? http->statusCode() : 0, body, error);
            })
        ->resume();
}

bool isJpegOrPng(const Bytes& b)
{
    return b.size() >= 16
        && ((b[0] == 0xFF && b[1] == 0xD8) || (b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G'));
}

} // namespace

JVEncryptWebImageManager& JVEncryptWebImageManager::sharedManager()
{
    static JVEncryptWebImageManager manager(JVEncryptImageCache::sharedCache());
    return manager;
}

JVEncryptWebImageManager::JVEncryptWebImageManager(JVEncryptImageCache& cache, Fetch fetch)
    : m_core(std::make_shared<Core>(Core { cache, fetch ? std::move(fetch) : Fetch(sessionFetch) }))
{
}

std::string JVEncryptWebImageManager::cacheKeyForURL(const std::string& url) { return url.substr(0, url.find('?')); }

std::uint64_t JVEncryptWebImageManager::requestImageWithURL(const std::string& url, Completion completion)
{
    if (url.empty()) {
        DispatchQueue::main()->async([completion] {
            if (completion)
                completion(nullptr, "", kNone, 1, NSError::errorWithDomain("NSURLErrorDomain", -1100, "request in nil"));
        });
        return 0;
    }
    auto& core = *m_core;
    std::uint64_t ticket = ++core.nextTicket;
    std::string key = cacheKeyForURL(url);
    if (auto image = core.cache.getImageForKey_withType(key, JVEncryptImageCache::kMemory)) {
        DispatchQueue::main()->async([completion, image, url] {
            if (completion)
                completion(image, url, kMemory, 1, std::nullopt);
        });
        return ticket;
    }
    core.waiting[key].push_back({ ticket, url, std::move(completion) });
    if (!core.inFlight.insert(key).second)
        return ticket; // one lookup and download per cache key
    // Disk first, off the main queue; then the network.
    std::weak_ptr<Core> weak = m_core;
    DispatchQueue::global()->async([weak, key, url] {
        auto core = weak.lock();
        if (!core)
            return;
        UIImagePtr image = core->cache.getImageForKey(key);
        DispatchQueue::main()->async([weak, key, url, image] {
            auto core = weak.lock();
            if (!core)
                return;
            if (!image)
                return startDownload(core, key, url);
            core->inFlight.erase(key);
            auto waiters = std::exchange(core->waiting[key], {});
            core->waiting.erase(key);
            for (auto& w : waiters)
                if (w.completion)
                    w.completion(image, w.url, kDisk, 1, std::nullopt);
        });
    });
    return ticket;
}

void JVEncryptWebImageManager::startDownload(const std::shared_ptr<Core>& core, const std::string& key,
    const std::string& url)
{
    ++core->downloads;
    std::weak_ptr<Core> weak = core;
    core->fetch(url, [weak, key](int status, Bytes body, std::optional<NSError> error) {
        // Opening and decoding are CPU work: off the main queue.
        DispatchQueue::global()->async([weak, key, status, body = std::move(body), error] {
            auto core = weak.lock();
            if (!core)
                return;
            if (error)
                return downloaded(weak, key, nullptr, error);
            if (status == 304 || status >= 400 || status == 0)
                return downloaded(weak, key, nullptr,
                    NSError::errorWithDomain("NSURLErrorDomain", status, "HTTP status " + std::to_string(status)));
            Bytes keep;
            UIImagePtr image = decode(JVImageAESCoder::encryptKeyForImagePath(key), body, keep);
            if (!image)
                return downloaded(weak, key, nullptr,
                    NSError::errorWithDomain(JVEncryptWebImageErrorDomain, -1, "Web image decode fail."));
            core->cache.setImage_imageData_forKey_withType(image, keep, key,
                JVEncryptImageCache::kMemory | JVEncryptImageCache::kDisk);
            downloaded(weak, key, image, std::nullopt);
        });
    });
}

void JVEncryptWebImageManager::downloaded(const std::weak_ptr<Core>& weak, const std::string& key, UIImagePtr image,
    std::optional<NSError> error)
{
    DispatchQueue::main()->async([weak, key, image, error] {
        auto core = weak.lock();
        if (!core)
            return;
        core->inFlight.erase(key);
        auto it = core->waiting.find(key);
        if (it == core->waiting.end())
            return;
        auto waiters = std::move(it->second);
        core->waiting.erase(it);
        for (auto& w : waiters)
            if (w.completion)
                w.completion(image, w.url, kNetwork, 1, error);
    });
}

UIImagePtr JVEncryptWebImageManager::decode(const std::optional<std::string>& key, const Bytes& body, Bytes& keep)
{
    keep.clear();
    if (key) {
        auto opened = JVImageAESCoder::decryptImageWithData_encryptKey(body, *key);
        // The download is sealed under the key already: the disk keeps it as it came.
        if (opened && *opened)
            keep = body;
        return opened ? *opened : nullptr;
    }
    UIImagePtr image = UIImage::imageWithData(body);
    if (image && isJpegOrPng(body))
        keep = body;
    return image;
}

void JVEncryptWebImageManager::cancel(std::uint64_t ticket)
{
    for (auto& [key, waiters] : m_core->waiting) {
        for (auto w = waiters.begin(); w != waiters.end(); ++w) {
            if (w->ticket != ticket)
                continue;
            Waiter gone = std::move(*w);
            waiters.erase(w);
            // The download goes on for the others (or into the cache).
            if (gone.completion)
                gone.completion(nullptr, gone.url, kNone, 0, std::nullopt);
            return;
        }
    }
}
