#pragma once
// CloudTimerRunner: runs the kept timers of CloudLinkageTimerCalls on the
// cloud's clock. Every kTick seconds of the platform clock (a test's
// manual clock too) it looks which enabled timers fell due since the last
// look, by CloudTimerSchedule, and sends their points: to a device through
// the cloud's broker client (CloudPublisher::sendCommand, as an app's
// publish through the cloud goes, 13.7), without a broker into the stored
// points. A group timer commands each device of the group. A device that is
// offline is not commanded; the run log says so.
//
//   cloud.timers().linkage().runner().tickNow();   // one look at once
//
// Other keepers of timers (the category timers of CloudTimerCalls) add
// themselves as a source: their records are read and run the same way and
// they are told what ran.
//
// A jump of the clock by more than a day runs nothing of the skipped time.
// Each device is commanded on a global queue of its own, so a device that
// never answers delays neither the others nor the next looks.
//
// Thread-safety: looks run on a global queue, one at a time; stop() waits
// for a running look and for the commands still on their way.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class LocalCloud;
class CloudLinkageTimerCalls;

class CloudTimerRunner : public std::enable_shared_from_this<CloudTimerRunner> {
public:
    static constexpr double kTick = 1.0;

    struct Source {
        // Records as CloudLinkageTimerCalls keeps them, with "id".
        std::function<std::vector<Value>()> timers;
        // The record ran, its moment.
        std::function<void(const Value& timer, double due)> ran;
    };

    CloudTimerRunner(LocalCloud& cloud, std::weak_ptr<CloudLinkageTimerCalls> timers);
    void addSource(Source source);
    // Arms the first tick.
    void start();
    void stop();
    // One look now, on the calling thread; its commands go out on their own.
    void tickNow();
    // Looks taken by the clock's ticks so far (each counted once its
    // commands ended and the next tick is armed).
    std::size_t tickCount() const { return m_ticks; }

private:
    struct Command {
        Value timerId;
        std::string devId;
        Value dps;
        double due { 0 };
    };
    void arm();
    // Takes the due timers under the run lock; `ended` runs once their
    // commands all ended.
    void look(std::function<void()> ended);
    std::vector<Command> dueCommands(double from, double to);
    void send(const Command& command);

    LocalCloud& m_cloud;
    std::weak_ptr<CloudLinkageTimerCalls> m_timers;
    std::mutex m_runLock;
    std::mutex m_sourceLock;
    std::vector<Source> m_sources;
    bool m_stopped { false };
    std::mutex m_flightLock;
    std::condition_variable m_flightEnded;
    std::size_t m_inFlight { 0 };
    double m_lastLook { 0 };
    std::atomic<std::size_t> m_ticks { 0 };
};
