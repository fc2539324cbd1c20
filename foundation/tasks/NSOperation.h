#pragma once
// NSOperation: one unit of work for an operation queue, with observable
// state.
//
// The state keys "isExecuting", "isCancelled" and "isFinished" are
// announced to observers: will-change before and did-change after each
// change, on the thread that makes it. A queue watches "isFinished" to know
// when a slot is free, which is how asynchronous operations (whose start()
// returns before their work is done) keep their slot.
//
//   auto token = op->addObserver("isFinished", [](NSOperation& o, std::string_view, bool) {
//       if (o.isFinished()) done();
//   });
//
// A plain operation runs main() inside start(). Subclasses that work
// asynchronously override start() and the state getters, and announce their
// own changes with willChangeValueForKey()/didChangeValueForKey().
//
// Thread-safety: state reads and observer changes are safe from any thread;
// observers are called with no lock held and may remove themselves.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/tasks/NSThread.h"
#include "platform/foundation/NSObject.h"

class NSOperation : public NSObject {
    JV_CLASS(NSOperation, NSObject)
public:
    // `prior` is true for the will-change call.
    using KeyValueObserver = std::function<void(NSOperation& operation, std::string_view keyPath, bool prior)>;
    using ObservationToken = std::uint64_t;

    static constexpr const char* kIsExecuting = "isExecuting";
    static constexpr const char* kIsCancelled = "isCancelled";
    static constexpr const char* kIsFinished = "isFinished";

    virtual void start();
    virtual void main() { }
    virtual void cancel();

    virtual bool isCancelled() const { return m_cancelled.load(); }
    virtual bool isExecuting() const { return m_executing.load(); }
    virtual bool isFinished() const { return m_finished.load(); }
    virtual bool isAsynchronous() const { return false; }

    NSQualityOfService qualityOfService() const { return m_qualityOfService.load(); }
    void setQualityOfService(NSQualityOfService qos) { m_qualityOfService = qos; }

    // Observes one key; with `prior` it also hears the will-change calls.
    ObservationToken addObserver(std::string keyPath, KeyValueObserver observer, bool prior = false);
    // False when the observation was already gone.
    bool removeObserver(ObservationToken token);

    void willChangeValueForKey(std::string_view keyPath);
    void didChangeValueForKey(std::string_view keyPath);

private:
    struct Observation {
        ObservationToken token;
        std::string keyPath;
        KeyValueObserver observer;
        bool prior;
    };
    void notify(std::string_view keyPath, bool prior);

    std::atomic<bool> m_cancelled { false };
    std::atomic<bool> m_executing { false };
    std::atomic<bool> m_finished { false };
    std::atomic<NSQualityOfService> m_qualityOfService { NSQualityOfService::Default };
    mutable std::mutex m_observerLock;
    std::vector<std::shared_ptr<Observation>> m_observations;
    ObservationToken m_nextToken { 1 };
};

// Runs its blocks, in order, as its main().
class NSBlockOperation : public NSOperation {
    JV_CLASS(NSBlockOperation, NSOperation)
public:
    static std::shared_ptr<NSBlockOperation> blockOperationWithBlock(Task block);
    void addExecutionBlock(Task block);
    void main() override;

private:
    std::mutex m_blocksLock;
    std::vector<Task> m_blocks;
};
