#pragma once
// Private to the dispatch implementation: the deadlines of delayed tasks and
// timers, and the stack of installed clocks.
//
// Every entry belongs to the clock that was current when it was scheduled,
// and fires only while that clock is current: real-clock entries from the
// scheduler thread (which waits on a condition variable until the earliest
// one, or until the real clock leaps ahead), manual-clock entries from ManualClock::advance(). Entries of a manual
// clock go away with it, since their deadlines mean nothing on any other
// clock. Equal deadlines fire in the order they were scheduled.
//
// Thread-safety: every call is safe from any thread. Due callbacks run
// without the lock held; they should only post work, not do it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/foundation/Dispatch.h"

// The process's real clock (steady and system time).
Clock& realClock();

class TimerScheduler {
public:
    using ClockId = std::uint64_t;
    // Called when the deadline is reached, with the clock's reading then.
    using Due = std::function<void(TimeInterval now)>;
    static constexpr ClockId kRealClock = 0;

    struct Handle {
        ClockId clock { 0 };
        TimeInterval deadline { 0 };
        std::uint64_t sequence { 0 }; // 0: no entry
    };
    struct DueEntry {
        TimeInterval deadline { 0 };
        Due due;
    };

    static TimerScheduler& shared();

    Clock& currentClock() const { return *m_current.load(std::memory_order_acquire); }
    // The current clock and its reading, taken together.
    std::pair<ClockId, TimeInterval> now() const;
    bool isClockAlive(ClockId clock) const;

    // Makes `clock` current until removeClock(); returns its id.
    ClockId pushClock(Clock* clock);
    // Forgets the clock and drops its pending entries.
    void removeClock(ClockId clock);

    // An entry on a clock that is gone is dropped (the handle is empty).
    Handle schedule(ClockId clock, TimeInterval deadline, Due due);
    void cancel(const Handle& handle);
    // Removes and returns the earliest entry of `clock` due at or before
    // `limit`, for ManualClock::advance().
    std::optional<DueEntry> takeDue(ClockId clock, TimeInterval limit);
    std::size_t pendingCount(ClockId clock) const;
    // Runs `move` (the real clock jumping ahead) under the lock, then wakes
    // the real clock's thread to fire what fell due.
    void moveRealClock(const std::function<void()>& move);

private:
    TimerScheduler();
    void runRealClock();
    void shutDown();

    using Key = std::pair<TimeInterval, std::uint64_t>;
    using Entries = std::map<Key, Due>;

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    // Bottom: the real clock; back: the current one.
    std::vector<std::pair<ClockId, Clock*>> m_clocks;
    std::atomic<Clock*> m_current { nullptr };
    std::map<ClockId, Entries> m_entries;
    ClockId m_nextClockId { 1 };
    std::uint64_t m_nextSequence { 1 };
    bool m_threadStarted { false };
    bool m_shutDown { false };
};
