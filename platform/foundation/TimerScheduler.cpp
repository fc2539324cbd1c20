/*
 * Keeps callbacks in one sorted map per clock and runs the real clock's on a detached thread,
 * started by the first real-clock schedule(). Entries of other clocks are pulled out one at a time
 * with takeDue(). State is guarded by m_lock; m_current is an atomic copy of the top of the clock
 * stack, readable without it. Clock changes, a new earliest deadline and shutdown signal m_wake,
 * after which the thread works out its wait afresh.
 */
#include "platform/foundation/TimerScheduler.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

TimerScheduler& TimerScheduler::shared()
{
    // Leaked on purpose: timers and delayed tasks may be touched while static
    // objects are destroyed at exit.
    static TimerScheduler* scheduler = [] {
        auto* s = new TimerScheduler();
        std::atexit([] { TimerScheduler::shared().shutDown(); });
        return s;
    }();
    return *scheduler;
}

TimerScheduler::TimerScheduler()
{
    m_clocks.emplace_back(kRealClock, &realClock());
    m_current.store(&realClock(), std::memory_order_release);
}

std::pair<TimerScheduler::ClockId, TimeInterval> TimerScheduler::now() const
{
    std::lock_guard lock(m_lock);
    return { m_clocks.back().first, m_clocks.back().second->monotonicNow() };
}

bool TimerScheduler::isClockAlive(ClockId clock) const
{
    std::lock_guard lock(m_lock);
    return std::any_of(m_clocks.begin(), m_clocks.end(), [&](const auto& c) { return c.first == clock; });
}

TimerScheduler::ClockId TimerScheduler::pushClock(Clock* clock)
{
    ClockId id;
    {
        std::lock_guard lock(m_lock);
        id = m_nextClockId++;
        m_clocks.emplace_back(id, clock);
        // Stored under the lock so that m_current and the back of m_clocks change together. Only
        // the pointer is kept, so the clock must stay alive until removeClock().
        m_current.store(clock, std::memory_order_release);
    }
    m_wake.notify_all();
    return id;
}

void TimerScheduler::removeClock(ClockId clock)
{
    Entries dropped;
    {
        std::lock_guard lock(m_lock);
        auto it = std::find_if(m_clocks.begin(), m_clocks.end(), [&](const auto& c) { return c.first == clock; });
        if (it == m_clocks.end() || clock == kRealClock)
            return;
        // A clock may leave from the middle: with ids 0, 1, 2 stacked, removing 1 leaves 2
        // current. The real clock never leaves, so back() is valid.
        m_clocks.erase(it);
        m_current.store(m_clocks.back().second, std::memory_order_release);
        if (auto entries = m_entries.find(clock); entries != m_entries.end()) {
            // Moved out so that the callbacks and their captures are destroyed after the lock is
            // released; a destructor calling cancel() would otherwise deadlock.
            dropped = std::move(entries->second);
            m_entries.erase(entries);
        }
    }
    // The real clock may be current again with entries waiting.
    m_wake.notify_all();
}

TimerScheduler::Handle TimerScheduler::schedule(ClockId clock, TimeInterval deadline, Due due)
{
    if (!due)
        return {};
    Due dropped; // destroyed after the lock is released
    Handle handle;
    bool wake = false;
    bool startThread = false;
    {
        std::lock_guard lock(m_lock);
        bool alive = std::any_of(m_clocks.begin(), m_clocks.end(), [&](const auto& c) { return c.first == clock; });
        if (!alive || m_shutDown) {
            dropped = std::move(due);
            return {};
        }
        handle = Handle { clock, deadline, m_nextSequence++ };
        auto& entries = m_entries[clock];
        // The sequence breaks ties, (5.0, 3) sorting before (5.0, 4), and makes every key unique,
        // so emplace always inserts.
        auto it = entries.emplace(Key { deadline, handle.sequence }, std::move(due)).first;
        if (clock == kRealClock) {
            // Only a new earliest entry shortens the thread's wait: with 10.0 pending, 12.0 needs
            // no signal but 8.0 does.
            wake = it == entries.begin();
            startThread = !m_threadStarted;
            m_threadStarted = true;
        }
    }
    if (startThread)
        std::thread([this] { runRealClock(); }).detach();
    else if (wake)
        m_wake.notify_all();
    return handle;
}

void TimerScheduler::cancel(const Handle& handle)
{
    if (handle.sequence == 0)
        return;
    Due dropped;
    std::lock_guard lock(m_lock);
    auto entries = m_entries.find(handle.clock);
    if (entries == m_entries.end())
        return;
    // An entry that has fired or been taken is no longer found, so a late cancel does nothing and
    // does not stop a running callback.
    auto it = entries->second.find(Key { handle.deadline, handle.sequence });
    if (it == entries->second.end())
        return;
    dropped = std::move(it->second);
    entries->second.erase(it);
    // `lock` goes before `dropped`: declared after it.
}

std::optional<TimerScheduler::DueEntry> TimerScheduler::takeDue(ClockId clock, TimeInterval limit)
{
    std::lock_guard lock(m_lock);
    auto entries = m_entries.find(clock);
    if (entries == m_entries.end() || entries->second.empty())
        return std::nullopt;
    auto first = entries->second.begin();
    // With entries at 1.0 and 3.0 and a limit of 2.0, the first call returns 1.0 and the second
    // nothing.
    if (first->first.first > limit)
        return std::nullopt;
    DueEntry entry { first->first.first, std::move(first->second) };
    entries->second.erase(first);
    return entry;
}

std::size_t TimerScheduler::pendingCount(ClockId clock) const
{
    std::lock_guard lock(m_lock);
    auto entries = m_entries.find(clock);
    return entries == m_entries.end() ? 0 : entries->second.size();
}

void TimerScheduler::moveRealClock(const std::function<void()>& move)
{
    {
        // Under the lock the clock cannot jump between the thread's reading of it and its wait,
        // which would lose the signal. `move` must not call a method that takes m_lock, as the
        // mutex is not recursive.
        std::lock_guard lock(m_lock);
        move();
    }
    m_wake.notify_all();
}

void TimerScheduler::runRealClock()
{
    std::unique_lock lock(m_lock);
    for (;;) {
        if (m_shutDown)
            return;
        // Real-clock entries wait while a test's manual clock is current.
        auto entries = m_entries.find(kRealClock);
        if (m_clocks.back().first != kRealClock || entries == m_entries.end() || entries->second.empty()) {
            m_wake.wait(lock);
            continue;
        }
        auto first = entries->second.begin();
        TimeInterval deadline = first->first.first;
        TimeInterval now = realClock().monotonicNow();
        if (deadline > now) {
            // A span, not a time point: the clock may leap ahead meanwhile
            // (moveRealClock wakes this wait). A far deadline is waited for
            // in steps, so the conversion cannot overflow.
            m_wake.wait_for(lock, std::chrono::duration<double>(std::min(deadline - now, 3600.0)));
            // Everything is looked up again: a deadline 5000 s away waits 3600 s, then the
            // remaining 1400, and the entries may have changed meanwhile.
            continue;
        }
        Due due = std::move(first->second);
        entries->second.erase(first);
        // The entry is already out of the map; with the lock released, the callback can schedule
        // or cancel.
        lock.unlock();
        due(now);
        // Destroys the captures before the lock is taken again.
        due = nullptr;
        lock.lock();
    }
}

// Does not join: the thread leaves when it next checks the flag, and a callback already running
// goes on.
void TimerScheduler::shutDown()
{
    {
        std::lock_guard lock(m_lock);
        m_shutDown = true;
    }
    m_wake.notify_all();
}
