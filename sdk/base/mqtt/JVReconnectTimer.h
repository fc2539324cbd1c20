#pragma once
// JVReconnectTimer: one pending reconnect at a time, with a delay that
// doubles after every attempt until it reaches the maximum.
//
// With a first delay of 3 s and a maximum of 48 s the attempts come 3, 6,
// 12, 24, 48, 48, ... seconds apart; resetRetryInterval() (after a
// successful connect) brings the next delay back to 3 s without touching a
// timer that is already pending.
//
// setJitter() spreads the attempts: each pending timer waits the delay
// lengthened by up to the given fraction, drawn from the given source of
// numbers in [0, 1), so phones that lost one broker do not all come back
// in the same second. The delay itself still doubles as above.
//
//   auto timer = std::make_shared<JVReconnectTimer>(3.0, 48.0, DispatchQueue::main(), [weak] { ... });
//   timer->schedule();   // the block runs in 3 s unless stop() comes first
//
// Must be owned by a std::shared_ptr: a pending timer holds it weakly, so a
// reconnect timer that goes away never fires.
//
// Thread-safety: every call is safe from any thread; the block runs on the
// queue given at creation, without the timer's lock held.

#include <functional>
#include <memory>
#include <mutex>

#include "platform/foundation/Dispatch.h"
#include "sdk/base/mqtt/JVGCDTimer.h"

class JVReconnectTimer : public std::enable_shared_from_this<JVReconnectTimer> {
public:
    JVReconnectTimer(TimeInterval retryInterval, TimeInterval maxRetryInterval, std::shared_ptr<DispatchQueue> queue,
        Task reconnectBlock);

    // Replaces any pending timer with one of the current delay.
    void schedule();
    void stop();
    void resetRetryInterval();
    // fraction 0 (the default) waits the delay exactly.
    void setJitter(double fraction, std::function<double()> unitRandom);
    // Stops, grows the delay and runs the block.
    void reconnect();

    bool isScheduled() const;
    TimeInterval retryInterval() const;
    TimeInterval currentRetryInterval() const;
    TimeInterval maxRetryInterval() const;
    // What the pending (or last) timer waits, jitter included.
    TimeInterval scheduledDelay() const;

private:
    mutable std::mutex m_lock;
    std::unique_ptr<JVGCDTimer> m_timer;
    TimeInterval m_retryInterval { 0 };
    TimeInterval m_currentRetryInterval { 0 };
    TimeInterval m_maxRetryInterval { 0 };
    std::shared_ptr<DispatchQueue> m_queue;
    Task m_reconnectBlock;
    double m_jitterFraction { 0 };
    std::function<double()> m_unitRandom;
    TimeInterval m_scheduledDelay { 0 };
};
