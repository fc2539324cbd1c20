#pragma once
// The live page's own retries: after a failed connect it tries again by
// itself, 10 s later and then each time twice as long, up to a minute, so a
// camera that comes back is shown without "Try again". A picture resets the
// wait; the page leaving or the app going to the background stops it.
//
//   JVCameraLiveRetry retry(weakly([](Page& p) { p.startStream(); }));
//   retry.failed();      // the next try is armed
//   retry.succeeded();   // nothing armed, the next wait is 10 s again
//
// Main thread only; the wait runs on the platform clock.

#include <functional>
#include <memory>

class NSTimer;

class JVCameraLiveRetry {
public:
    static constexpr double kFirstDelay = 10;
    static constexpr double kLongestDelay = 60;

    explicit JVCameraLiveRetry(std::function<void()> retry);
    ~JVCameraLiveRetry();
    JVCameraLiveRetry(const JVCameraLiveRetry&) = delete;
    JVCameraLiveRetry& operator=(const JVCameraLiveRetry&) = delete;

    // Arms the next try unless one is armed.
    void failed();
    void succeeded();
    // Disarms; the wait keeps its length for the next failure.
    void stop();
    bool isArmed() const { return m_timer != nullptr; }
    double nextDelay() const { return m_delay; }

private:
    std::function<void()> m_retry;
    std::shared_ptr<NSTimer> m_timer;
    std::shared_ptr<bool> m_alive { std::make_shared<bool>(true) };
    double m_delay { kFirstDelay };
};
