#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/TimerScheduler.h"

namespace {

class RealClock final : public Clock {
public:
    TimeInterval monotonicNow() const override { return withOffset(std::chrono::steady_clock::now().time_since_epoch()); }
    TimeInterval wallNow() const override { return withOffset(std::chrono::system_clock::now().time_since_epoch()); }
    void leap(TimeInterval seconds) override
    {
        // Up to a few decades: the offset's nanoseconds cannot overflow.
        if (!(seconds > 0) || !(seconds < kLongestLeap))
            return;
        auto span = std::chrono::nanoseconds(std::llround(seconds * 1e9));
        // Under the scheduler's lock, so its thread cannot miss the wake-up
        // between reading the time and going to sleep until a deadline.
        TimerScheduler::shared().moveRealClock([&] { m_offset.fetch_add(span.count(), std::memory_order_relaxed); });
    }

private:
    static constexpr TimeInterval kLongestLeap = 1e9;

    // An integer sum before the one conversion keeps a read as cheap as
    // the system clock's own.
    template<class Duration> TimeInterval withOffset(Duration sinceEpoch) const
    {
        auto offset = std::chrono::nanoseconds(m_offset.load(std::memory_order_relaxed));
        return std::chrono::duration<double>(sinceEpoch + offset).count();
    }

    // Nanoseconds; only grows, and only when a journey leaves the phone alone.
    std::atomic<std::int64_t> m_offset { 0 };
};

} // namespace

Clock& realClock()
{
    // Leaked on purpose: read by threads that outlive static destruction.
    static RealClock* clock = new RealClock();
    return *clock;
}

Clock& Clock::current()
{
    return TimerScheduler::shared().currentClock();
}

struct ManualClock::State {
    TimerScheduler::ClockId id { 0 };
    mutable std::mutex lock;
    // Not zero, so code that treats 0 as "never" still works under tests.
    TimeInterval monotonic { 1000.0 };
    TimeInterval wall { 0 };
    // advance() may run again from a task it fires.
    std::recursive_mutex advancing;
};

namespace {

// Clock::current() hands out the clock without a count: another thread may
// have read it the moment before its last owner let go. A removed manual
// clock therefore stays readable (reading its last time) for the rest of
// the process; there are only as many as tests install.
void keepRemoved(ManualClock* clock)
{
    static std::mutex lock;
    static auto* removed = new std::vector<std::unique_ptr<ManualClock>>();
    std::lock_guard guard(lock);
    removed->emplace_back(clock);
}

} // namespace

std::shared_ptr<ManualClock> ManualClock::install(TimeInterval wallStart)
{
    std::shared_ptr<ManualClock> clock(new ManualClock(wallStart), [](ManualClock* c) {
        TimerScheduler::shared().removeClock(c->m_state->id);
        keepRemoved(c);
    });
    clock->m_state->id = TimerScheduler::shared().pushClock(clock.get());
    return clock;
}

ManualClock::ManualClock(TimeInterval wallStart)
    : m_state(std::make_unique<State>())
{
    m_state->wall = wallStart;
}

ManualClock::~ManualClock() = default;

TimeInterval ManualClock::monotonicNow() const
{
    std::lock_guard lock(m_state->lock);
    return m_state->monotonic;
}

TimeInterval ManualClock::wallNow() const
{
    std::lock_guard lock(m_state->lock);
    return m_state->wall;
}

void ManualClock::setWallTime(TimeInterval secondsSince1970)
{
    std::lock_guard lock(m_state->lock);
    m_state->wall = secondsSince1970;
}

bool ManualClock::advanceIf(const std::function<bool()>& mayMove, TimeInterval seconds)
{
    std::lock_guard advancing(m_state->advancing);
    if (!mayMove())
        return false;
    advance(seconds);
    return true;
}

void ManualClock::waitWhileMoving() const { std::lock_guard advancing(m_state->advancing); }

void ManualClock::advance(TimeInterval seconds)
{
    if (!(seconds >= 0) || std::isinf(seconds))
        return; // time never runs backwards or to the end of time
    std::lock_guard advancing(m_state->advancing);
    bool onMain = DispatchQueue::isMainThread();
    // Work that was ready before time moved runs before anything that falls due.
    if (onMain)
        NSRunLoop::runUntilIdle();

    auto moveTo = [this](TimeInterval t) {
        std::lock_guard lock(m_state->lock);
        if (t > m_state->monotonic) {
            m_state->wall += t - m_state->monotonic;
            m_state->monotonic = t;
        }
    };

    TimeInterval target = monotonicNow() + seconds;
    auto& scheduler = TimerScheduler::shared();
    while (auto entry = scheduler.takeDue(m_state->id, target)) {
        moveTo(entry->deadline);
        entry->due(monotonicNow());
        entry.reset();
        if (onMain)
            NSRunLoop::runUntilIdle();
    }
    moveTo(target);
}
