#pragma once
// JVGCDTimer: a one-shot or repeating timer that runs a block on a queue,
// on the platform clock. Going away invalidates it.
//
//   auto t = JVGCDTimer::scheduledTimerWithTimeInterval(3.0, false, DispatchQueue::main(), [] { retry(); });
//   t->invalidate();   // the block never runs
//
// Thread-safety: any thread.

#include <memory>

#include "platform/foundation/Dispatch.h"

class JVGCDTimer {
public:
    static std::unique_ptr<JVGCDTimer> scheduledTimerWithTimeInterval(TimeInterval interval, bool repeats,
        std::shared_ptr<DispatchQueue> queue, Task block);
    // First firing after `interval`, then every `interval` when repeating.
    JVGCDTimer(TimeInterval interval, bool repeats, std::shared_ptr<DispatchQueue> queue, Task block);
    ~JVGCDTimer();
    JVGCDTimer(const JVGCDTimer&) = delete;
    JVGCDTimer& operator=(const JVGCDTimer&) = delete;

    void invalidate();
    bool isValid() const;

private:
    std::shared_ptr<NSTimer> m_timer;
};
