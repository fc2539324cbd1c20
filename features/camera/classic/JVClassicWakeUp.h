#pragma once
// JVClassicWakeUp: the road that wakes a sleeping battery camera before the
// classic panel connects it. Two roads, by the camera's P2P type:
//
//   single (type 1): one wake command, then the camera's own report of
//     data point 149 says it is awake; 15 s limit.
//   burst (others): three wake commands 0.1 s apart while connection
//     attempts run, each failed attempt retried after a growing pause
//     (0.25 s doubling to 2 s) with one more wake command first, so a
//     lost command does not leave the camera asleep; 10 s limit.
//
//   JVClassicWakeUp wake(devId, hooks, delegate);
//   wake.start(JVClassicWakeUp::Road::Burst, true);
//   wake.awakeReported(true);   // a "149" report while waking
//
// Each start owns its limit: a newer start cancels the older one's limit,
// timer and retries, so an old limit never ends a newer wake-up. The count
// of wake commands left in a burst is kept per device: a burst cut short
// by cancel() gives the next burst of that device the full three again.
//
// Thread-safety: main thread only; timers run on the platform clock.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"

class JVClassicWakeUpDelegate {
public:
    virtual ~JVClassicWakeUpDelegate() = default;
    // A single wake command is on its way ("ipc_status_awake").
    virtual void wakeUpWillWake() = 0;
    // The camera woke (a "149" report); the owner starts its stream.
    virtual void wakeUpCameraAwake() = 0;
    // Connected by the wake road; the owner starts its picture.
    virtual void wakeUpDidConnect() = 0;
    // Waking failed or ran out of time ("ipc_status_awake_failed", retry).
    virtual void wakeUpDidFail() = 0;
    // A connection failed after the wake-up ended: as a dropped link.
    virtual void wakeUpConnectFailed(const NSError& error) = 0;
};

class JVClassicWakeUp {
public:
    enum class Road { Single, Burst };
    using Done = std::function<void()>;
    using Failed = std::function<void(const NSError&)>;
    struct Hooks {
        // One wake command; the blocks may be null (a burst sends without).
        std::function<void(Done sent, Failed failed)> sendWake;
        std::function<void(Done connected, Failed failed)> connect;
        std::function<bool()> isConnected;
        std::function<bool()> isConnecting;
    };

    static constexpr double kSingleLimit = 15;
    static constexpr double kBurstLimit = 10;
    static constexpr double kBurstInterval = 0.1;
    static constexpr int kBurstCommands = 3;
    static constexpr double kFirstRetryPause = 0.25;
    static constexpr double kLongestRetryPause = 2;

    JVClassicWakeUp(std::string devId, Hooks hooks, std::weak_ptr<JVClassicWakeUpDelegate> delegate);
    ~JVClassicWakeUp();
    JVClassicWakeUp(const JVClassicWakeUp&) = delete;
    JVClassicWakeUp& operator=(const JVClassicWakeUp&) = delete;

    // `asleep`: the camera's current data point 149 does not say awake.
    void start(Road road, bool asleep);
    // A "149" report (already in the DP values); ignored unless waking.
    void awakeReported(bool awake);
    // Stops the burst, the limit and the retries (leaving the panel).
    void cancel();

    bool isAwaking() const { return m_awaking; }
    // Commands left in the running burst of a device (3 when none runs).
    static int commandsLeft(const std::string& devId);
    // The pause before retry n (0-based).
    static double retryPause(unsigned attempt);

private:
    // The single road: one wake command, then the camera's report, 15 s.
    void awakeDeviceOnce();
    // The burst road: three wake commands 0.1 s apart, 10 s.
    void startAwakeTimer();
    void awakeTimerAction();
    void stopAwakeTimer();
    void connectWithRetries(unsigned attempt);
    void armLimit(double seconds);
    void awakeTimeOut();
    std::shared_ptr<JVClassicWakeUpDelegate> delegate() const { return m_delegate.lock(); }

    std::string m_devId;
    Hooks m_hooks;
    std::weak_ptr<JVClassicWakeUpDelegate> m_delegate;
    bool m_awaking { false };
    // The "awake" report came while a burst attempt was still running.
    bool m_retryOnceAwake { false };
    // Bumped by every start and cancel: blocks of an older wake-up see a
    // different number and do nothing.
    std::uint64_t m_generation { 0 };
    std::shared_ptr<NSTimer> m_awakeTimer, m_limitTimer, m_retryTimer;
    std::shared_ptr<bool> m_alive { std::make_shared<bool>(true) };
    static std::map<std::string, int>& counters();
};
