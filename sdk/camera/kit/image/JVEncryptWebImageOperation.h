#pragma once
// JVEncryptWebImageOperation: one picture's load, asynchronous: the memory
// tier, then the disk tier, then the network, opening the picture under the
// key JVImageAESCoder has for the cache key (else decoding it), storing it
// in both tiers and answering once: (image, url, source, stage, error) with
// source 2 memory, 3 disk, 4 network, 0 none; stage 1 finished, 0 cancelled.
//
//   auto op = JVEncryptWebImageOperation::create(request, cache, key, progress, done);
//   op->start();
//   op->cancel();   // done(nullptr, url, 0, 0, nullopt) unless it answered already
//
// There is no operation queue here: the manager's dispatch queue (serial or
// concurrent) starts it, every step of a load runs on one shared serial
// "network" queue and the decoding on a pool of serial image queues.
//
// Errors: NSURLErrorDomain with the HTTP status for 304 and 400 or above,
// the transfer's own error, JVEncryptWebImageErrorDomain -1 "Web image
// decode fail." for bytes that do not open or decode.
//
// Thread-safety: any thread; one recursive lock guards the state and the
// calls of the caller's blocks.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/camera/kit/image/JVEncryptImageCache.h"

inline constexpr const char* JVEncryptWebImageErrorDomain = "JVEncryptWebImageErrorDomain";

struct JVEncryptWebImageRequest {
    std::string url;
    std::map<std::string, std::string> headers;
    double timeoutInterval { 15 };
};

class JVEncryptWebImageOperation : public std::enable_shared_from_this<JVEncryptWebImageOperation> {
public:
    using Completion = std::function<void(UIImagePtr image, const std::string& url, int source, int stage,
        const std::optional<NSError>& error)>;
    using Progress = std::function<void(std::int64_t received, std::int64_t expected)>;
    // What a transfer tells as it goes; `response` answers false to stop it.
    struct TransferEvents {
        std::function<bool(int status, std::int64_t expected)> response;
        std::function<void(const Bytes& chunk)> data;
        std::function<void(std::optional<NSError> error)> done;
    };
    // Starts a transfer of the request and returns what stops it. Its events
    // may come on any thread, in order.
    using Transfer = std::function<std::function<void()>(const JVEncryptWebImageRequest&, TransferEvents)>;
    // "isExecuting", "isFinished" or "isCancelled", on a real change only.
    using StateObserver = std::function<void(const char* key)>;

    // Nothing without a request address. An empty cache key is the address.
    static std::shared_ptr<JVEncryptWebImageOperation> create(JVEncryptWebImageRequest request,
        JVEncryptImageCache* cache, std::string cacheKey, Progress progress, Completion completion,
        Transfer transfer = {});
    ~JVEncryptWebImageOperation();

    void start();
    void cancel();

    bool isExecuting() const;
    bool isFinished() const;
    bool isCancelled() const;
    bool isStarted() const;
    void setStateObserver(StateObserver observer);
    const JVEncryptWebImageRequest& request() const { return m_request; }
    const std::string& cacheKey() const { return m_cacheKey; }
    // The transfers started by every operation so far.
    static std::size_t transferCount();

    // A download's picture: opened under `key` when one is given, else
    // decoded; `keep` gets the bytes worth keeping as they came (a JPEG or
    // PNG, an animated GIF). Nothing for bytes that do not open or decode.
    static UIImagePtr decode(const std::optional<std::string>& key, const Bytes& body, Bytes& keep);
    // The URL session of the SDK's environment, with its trust and hosts.
    static Transfer sessionTransfer();

private:
    struct Private { };

public:
    JVEncryptWebImageOperation(Private, JVEncryptWebImageRequest request, JVEncryptImageCache* cache,
        std::string cacheKey, Progress progress, Completion completion, Transfer transfer);

private:
    static const std::shared_ptr<DispatchQueue>& networkQueue();
    static const std::shared_ptr<DispatchQueue>& nextImageQueue();

    void lookup();
    void download();
    bool received(int status, std::int64_t expected);
    void receivedData(const Bytes& chunk);
    void transferEnded(std::optional<NSError> error);
    void decoded(UIImagePtr image);
    void cancelStep();
    void complete(UIImagePtr image, int source, int stage, std::optional<NSError> error);
    void finish();
    void letGo();
    void beginBackgroundGrant();
    void endBackgroundGrant();
    void setExecuting(bool value);
    void setFinished(bool value);
    void setCancelled(bool value);

    const JVEncryptWebImageRequest m_request;
    JVEncryptImageCache* const m_cache;
    const std::string m_cacheKey;
    Progress m_progress;
    Completion m_completion;
    Transfer m_transfer;
    StateObserver m_observer;
    mutable std::recursive_mutex m_lock;
    bool m_executing { false };
    bool m_finished { false };
    bool m_cancelled { false };
    bool m_started { false };
    bool m_answered { false };
    bool m_responded { false };
    std::shared_ptr<JVEncryptWebImageOperation> m_keepAlive;
    std::shared_ptr<std::atomic<unsigned long>> m_taskID;
    std::function<void()> m_stopTransfer;
    Bytes m_data;
    std::int64_t m_expectedSize { -1 };
};
