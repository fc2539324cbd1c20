#pragma once
// Queues, the clock and timers.
//
// All time flows through one Clock. The app installs the real clock; tests
// install a ManualClock and move it with advance(), which fires what fell
// due, in deadline order, with the clock reading each deadline as it fires.
// Nothing in the system sleeps or reads std::chrono clocks directly. A
// journey moves the real clock ahead with leap() (the user leaves the phone).
//
// The main queue runs on the thread that drains it through the main run
// loop (the program's main thread; a test's own thread). Global queues run on
// a shared pool of threads; serial queues run one task at a time, in order,
// on that pool.
//
//   DispatchQueue::main()->async([weak = weakFromThis<Foo>()] {
//       if (auto self = weak.lock()) self->done();
//   });
//   auto t = NSTimer::scheduledTimer(2.0, true, DispatchQueue::main(), [] { poll(); });
//   t->invalidate();
//
// In tests:
//   auto clock = ManualClock::install();  // until the guard goes away
//   clock->advance(2.0);                   // fires the timer, drains main
//
// Thread-safety: every call here is safe from any thread.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

using Task = std::function<void()>;
// Seconds, as the platform's time intervals count.
using TimeInterval = double;

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds since an arbitrary origin.
    virtual TimeInterval monotonicNow() const = 0;
    // Wall-clock seconds since 1970-01-01T00:00:00Z.
    virtual TimeInterval wallNow() const = 0;

    // Returns once no other thread is moving the clock (a test's manual
    // clock in the middle of advance()); at once for the real clock. A
    // thread that holds a peer exchange (PeerActivity) and then calls this
    // reads times no move can have begun under, since advanceIf() does not
    // start one while an exchange is held.
    virtual void waitWhileMoving() const { }

    // Moves monotonic and wall time `seconds` ahead at once, as for a phone
    // left alone that long: what falls due in the span fires, in deadline
    // order, each late timer as after a stall. A manual clock advances; the
    // real clock takes an offset, so only a journey's "leave" step moves it
    // (a normal launch never does). A negative, NaN or infinite span does
    // nothing: time never runs backwards.
    virtual void leap(TimeInterval seconds) = 0;

    // The installed clock (the real clock unless a test installed another).
    static Clock& current();
};

class ManualClock : public Clock {
public:
    // Installs a manual clock starting at `wallStart`; the previous clock
    // comes back when the returned pointer's last copy goes away.
    static std::shared_ptr<ManualClock> install(TimeInterval wallStart = 1'700'000'000.0);

    TimeInterval monotonicNow() const override;
    TimeInterval wallNow() const override;

    // Moves time forward by `seconds`, firing every timer and delayed task
    // that falls due (each at its own deadline) and draining the main queue
    // after each, when called on the main thread.
    void advance(TimeInterval seconds);
    // advance(), if `mayMove` (asked with the move already begun, so no
    // other thread's waitWhileMoving() passes between the two) says so.
    bool advanceIf(const std::function<bool()>& mayMove, TimeInterval seconds);
    void waitWhileMoving() const override;
    // advance().
    void leap(TimeInterval seconds) override { advance(seconds); }
    // Sets the wall clock without moving monotonic time (a user changing the
    // phone's time).
    void setWallTime(TimeInterval secondsSince1970);

    ~ManualClock() override;

private:
    ManualClock(TimeInterval wallStart);
    struct State;
    std::unique_ptr<State> m_state;
};

class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
public:
    enum class Priority { High, Default, Low, Background };

    static std::shared_ptr<DispatchQueue> main();
    static std::shared_ptr<DispatchQueue> global(Priority priority = Priority::Default);
    // A new serial queue; tasks run one at a time in submission order.
    static std::shared_ptr<DispatchQueue> serial(std::string label);

    virtual ~DispatchQueue() = default;

    virtual void async(Task task) = 0;
    // Runs `task` and waits for it. On a serial queue from its own task this
    // would deadlock, so that case runs the task at once.
    virtual void sync(Task task) = 0;
    // Runs `task` after `seconds` on the installed clock; with no delay it is
    // posted at once.
    void after(TimeInterval seconds, Task task);
    // True when the calling thread is running this queue's task now.
    virtual bool isCurrent() const = 0;
    virtual const std::string& label() const = 0;

    static bool isMainThread();
};

// The main run loop: drains the main queue and its timers.
class NSRunLoop {
public:
    // Marks the calling thread as the main thread. The program calls it first
    // thing; test fixtures call it on their thread.
    static void adoptCurrentThreadAsMain();

    // Runs until stop() is called (from any thread or a signal handler path
    // that posts to the main queue). A stop() that comes first ends the next
    // run(), so a stop racing the start is never lost.
    static void run();
    static void stop();
    // Runs every main-queue task that is ready now, including those they
    // post, and returns the number run. Never waits.
    static std::size_t runUntilIdle();
    // Runs main-queue tasks until `done()` is true or `timeoutSeconds` of
    // real time pass; for tests that wait on other threads. Returns done().
    static bool runUntil(const std::function<bool()>& done, double timeoutSeconds = 10.0);
};

// A one-shot or repeating timer on a queue. The callback is dropped when the
// timer is invalidated or its last reference goes away; capture owners
// weakly (the timer never keeps its target alive).
class NSTimer : public std::enable_shared_from_this<NSTimer> {
public:
    static std::shared_ptr<NSTimer> scheduledTimer(TimeInterval interval, bool repeats,
        std::shared_ptr<DispatchQueue> queue, Task callback);
    static std::shared_ptr<NSTimer> scheduledTimer(TimeInterval interval, bool repeats, Task callback)
    {
        return scheduledTimer(interval, repeats, DispatchQueue::main(), std::move(callback));
    }

    // A timer that waits to be scheduled (the platform's timer not yet
    // added to a run loop); its interval counts from schedule().
    static std::shared_ptr<NSTimer> timerWithTimeInterval(TimeInterval interval, bool repeats, Task callback);
    // Starts a timer made unscheduled, on the main queue; no effect on one
    // already scheduled or invalidated.
    void schedule();
    bool isScheduled() const;

    void invalidate();
    bool isValid() const;
    // Fires now on the calling thread (the platform's fire); a repeating
    // timer keeps its schedule, a one-shot timer is then invalidated.
    void fire();
    TimeInterval interval() const { return m_interval; }
    // Monotonic deadline of the next firing.
    TimeInterval fireDate() const;

    // Schedules the timer, as scheduledTimer() does. A non-positive
    // interval becomes 0.1 ms, as on the platform.
    NSTimer(TimeInterval interval, bool repeats, std::shared_ptr<DispatchQueue> queue, Task callback);
    struct Unscheduled { };
    NSTimer(Unscheduled, TimeInterval interval, bool repeats, std::shared_ptr<DispatchQueue> queue, Task callback);
    ~NSTimer();

private:
    struct Impl;
    TimeInterval m_interval;
    std::shared_ptr<Impl> m_impl;
};
