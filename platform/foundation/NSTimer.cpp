#include <cmath>
#include <mutex>
#include <tuple>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/TimerScheduler.h"

namespace {
// The platform's floor for a non-positive interval (0.1 ms).
constexpr TimeInterval kMinimumInterval = 0.0001;
}

struct NSTimer::Impl : std::enable_shared_from_this<Impl> {
    Impl(TimeInterval interval, bool repeats, std::shared_ptr<DispatchQueue> queue, Task callback)
        : interval(interval)
        , repeats(repeats)
        , queue(std::move(queue))
        , callback(std::make_shared<const Task>(std::move(callback)))
    {
    }

    void start();
    void due(TimeInterval now);
    void deliver();
    void invalidate();
    bool isValid() const;
    void fire();

    const TimeInterval interval;
    const bool repeats;
    const std::shared_ptr<DispatchQueue> queue;

    mutable std::mutex lock;
    bool valid { true };
    // Shared so a callback that invalidates its own timer keeps running.
    std::shared_ptr<const Task> callback;
    TimerScheduler::ClockId clock { 0 };
    // Firings are counted from here, so a repeating timer keeps the cadence
    // of its first schedule however late any one firing runs.
    TimeInterval origin { 0 };
    std::uint64_t firings { 0 };
    TimeInterval nextFire { 0 };
    bool started { false };
    // A firing posted to the queue and not yet run. A repeating main-queue
    // timer posts no second one meanwhile: a main thread slower than the
    // interval (a software video draw) would otherwise pile up firings ahead
    // of everything else it has to do, without end.
    bool deliveryPending { false };
    TimerScheduler::Handle entry;
};

void NSTimer::Impl::start()
{
    auto& scheduler = TimerScheduler::shared();
    std::lock_guard guard(lock);
    if (!valid || started)
        return;
    started = true;
    std::tie(clock, origin) = scheduler.now();
    firings = 1;
    nextFire = origin + interval;
    entry = scheduler.schedule(clock, nextFire, [weak = weak_from_this()](TimeInterval now) {
        if (auto self = weak.lock())
            self->due(now);
    });
}

// Runs on the scheduler's side: queues the next firing, then posts this one.
void NSTimer::Impl::due(TimeInterval now)
{
    {
        std::lock_guard guard(lock);
        if (!valid)
            return;
        entry = {};
        if (repeats) {
            // Firings missed while the real clock's thread was late are
            // skipped, not run in a burst.
            auto next = firings + 1;
            if (origin + TimeInterval(next) * interval <= now)
                next = std::uint64_t(std::floor((now - origin) / interval)) + 1;
            while (origin + TimeInterval(next) * interval <= now)
                ++next;
            firings = next;
            nextFire = origin + TimeInterval(next) * interval;
            entry = TimerScheduler::shared().schedule(clock, nextFire, [weak = weak_from_this()](TimeInterval now) {
                if (auto self = weak.lock())
                    self->due(now);
            });
        }
        if (deliveryPending && queue == DispatchQueue::main())
            return;
        deliveryPending = true;
    }
    queue->async([weak = weak_from_this()] {
        if (auto self = weak.lock())
            self->deliver();
    });
}

void NSTimer::Impl::deliver()
{
    std::shared_ptr<const Task> run;
    {
        std::lock_guard guard(lock);
        deliveryPending = false;
        if (!valid)
            return;
        run = callback;
    }
    // A firing that was posted before its clock went away belongs to a time
    // line that no longer exists.
    if (!TimerScheduler::shared().isClockAlive(clock))
        return;
    if (*run)
        (*run)();
    if (!repeats)
        invalidate();
}

void NSTimer::Impl::fire()
{
    std::shared_ptr<const Task> run;
    {
        std::lock_guard guard(lock);
        if (!valid)
            return;
        run = callback;
    }
    if (*run)
        (*run)();
    if (!repeats)
        invalidate();
}

void NSTimer::Impl::invalidate()
{
    std::shared_ptr<const Task> dropped;
    TimerScheduler::Handle pending;
    {
        std::lock_guard guard(lock);
        if (!valid)
            return;
        valid = false;
        dropped = std::move(callback);
        pending = entry;
        entry = {};
    }
    TimerScheduler::shared().cancel(pending);
}

bool NSTimer::Impl::isValid() const
{
    TimerScheduler::ClockId timerClock;
    {
        std::lock_guard guard(lock);
        if (!valid)
            return false;
        if (!started)
            return true;
        timerClock = clock;
    }
    // A timer whose manual clock is gone will never fire again.
    return TimerScheduler::shared().isClockAlive(timerClock);
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimer(TimeInterval interval, bool repeats,
    std::shared_ptr<DispatchQueue> queue, Task callback)
{
    return std::make_shared<NSTimer>(interval, repeats, std::move(queue), std::move(callback));
}

NSTimer::NSTimer(TimeInterval interval, bool repeats, std::shared_ptr<DispatchQueue> queue, Task callback)
    : m_interval(interval > 0 ? interval : kMinimumInterval)
    , m_impl(std::make_shared<Impl>(m_interval, repeats, queue ? std::move(queue) : DispatchQueue::main(),
          std::move(callback)))
{
    m_impl->start();
}

NSTimer::NSTimer(Unscheduled, TimeInterval interval, bool repeats, std::shared_ptr<DispatchQueue> queue, Task callback)
    : m_interval(interval > 0 ? interval : kMinimumInterval)
    , m_impl(std::make_shared<Impl>(m_interval, repeats, queue ? std::move(queue) : DispatchQueue::main(),
          std::move(callback)))
{
}

std::shared_ptr<NSTimer> NSTimer::timerWithTimeInterval(TimeInterval interval, bool repeats, Task callback)
{
    return std::make_shared<NSTimer>(Unscheduled {}, interval, repeats, DispatchQueue::main(), std::move(callback));
}

void NSTimer::schedule()
{
    m_impl->start();
}

bool NSTimer::isScheduled() const
{
    std::lock_guard guard(m_impl->lock);
    return m_impl->started;
}

NSTimer::~NSTimer()
{
    m_impl->invalidate();
}

void NSTimer::invalidate()
{
    m_impl->invalidate();
}

bool NSTimer::isValid() const
{
    return m_impl->isValid();
}

void NSTimer::fire()
{
    m_impl->fire();
}

TimeInterval NSTimer::fireDate() const
{
    std::lock_guard guard(m_impl->lock);
    return m_impl->nextFire;
}
