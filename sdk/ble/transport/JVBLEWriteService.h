#pragma once
// JVBLEWriteService: the writer. Requests go out one at a time, in order:
// the frame is cut into subpackages, written one after another (each
// waiting for its write's answer), with a 10 ms pause after every third;
// a request that expects an answer holds the writer until it is answered,
// fails or times out. Every request but upgrade packets (command 15) and
// SIG mesh ones times out 5 s after it started. All waiting is on the
// platform clock.
//
//   JVBLEWriteService::sharedInstance()->addRequest(request);
//
// Thread-safety: addRequest from any thread; the work runs on the writer's
// serial queue.

#include <deque>
#include <memory>

#include "platform/foundation/Dispatch.h"
#include "sdk/ble/transport/JVBLERequest.h"

class JVBLEWriteService : public std::enable_shared_from_this<JVBLEWriteService> {
public:
    static constexpr double kTimeout = 5.0;
    static constexpr double kPause = 0.010;
    static constexpr int kPauseEvery = 3;
    static constexpr long kTimeoutCode = 408;

    static std::shared_ptr<JVBLEWriteService> sharedInstance();
    JVBLEWriteService();

    void addRequest(std::shared_ptr<JVBLERequest> request);
    // Fails every request of `uuid` still waiting or running.
    void failRequestsOf(const std::string& uuid, const NSError& error);
    // Fails every request still waiting or running (the radio's centrals
    // were let go: no answer can come to any of them).
    void failAll(const NSError& error);
    std::size_t pendingCount() const;
    // Returns once the writer's queue has run what it held (tests settle
    // on it instead of waiting a while).
    void waitForQueue() const { m_queue->sync([] {}); }

private:
    // Queue only.
    void pump();
    void writeNext(std::shared_ptr<JVBLERequest> request, std::shared_ptr<std::vector<Bytes>> subs, std::size_t index,
        std::uint64_t generation);
    void finished(const std::shared_ptr<JVBLERequest>& request);

    std::shared_ptr<DispatchQueue> m_queue;
    mutable std::mutex m_lock;
    std::deque<std::shared_ptr<JVBLERequest>> m_waiting;
    std::shared_ptr<JVBLERequest> m_current;
    std::uint64_t m_generation { 0 };
};
