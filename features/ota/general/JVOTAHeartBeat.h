#pragma once
// JVOTAHeartBeat: the upgrade screens' watchdog. Started with a waiting
// time, it looks every timeInterval seconds on the platform clock and calls
// its completion once when no heartbeat came for that long; a heartbeat
// pushes the deadline out by the whole waiting time. Time is counted in
// whole seconds, so the completion fires at the first look at or after the
// deadline, at most one interval late.
//
//   auto beat = JVOTAHeartBeat::make(30, [weak] { if (auto s = weak.lock()) s->timedOut(); });
//   beat->start();
//   beat->heartBeat();   // a progress report came
//
// Thread-safety: main thread; the looks run on the main queue.

#include <cstdint>
#include <functional>
#include <memory>

class NSTimer;

class JVOTAHeartBeat : public std::enable_shared_from_this<JVOTAHeartBeat> {
public:
    static std::shared_ptr<JVOTAHeartBeat> make(std::int64_t waitingTime, std::function<void()> completion);
    ~JVOTAHeartBeat();

    void start();
    void stop();
    // Starts a stopped countdown; else moves its deadline.
    void heartBeat();
    bool isBeating() const;

    double timeInterval() const { return m_timeInterval; }
    void setTimeInterval(double seconds) { m_timeInterval = seconds; }
    std::int64_t waitingTime() const { return m_waitingTime; }

private:
    void tick();

    double m_timeInterval { 3.0 };
    std::int64_t m_waitingTime { 0 };
    std::function<void()> m_completion;
    std::shared_ptr<NSTimer> m_timer;
    std::int64_t m_lastTime { 0 };
};
