/*
 * Turns main-thread stalls found by the stall monitor into crash-reporter reports. The start
 * signal runs install(), which wires the monitor to reportDump() and to two key-value entries once
 * per process, then start(), which forwards app-state notifications and starts the monitor from a
 * block on the main queue. A dump's stack travels through shared state: reportDump() parks it
 * there, and the provider given to the crash reporter hands it over. The stop signal undoes
 * start() but leaves the wiring of install() in place.
 */
#include "features/diagnostics/analytics/JarvoSmartAPMDump.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "features/diagnostics/analytics/JVAPM.h"
#include "features/diagnostics/analytics/JVAPMAppFacts.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/crash/JVCrashReporter.h"
#include "platform/crash/JVStallMonitor.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"

namespace {

constexpr const char* kStackFeatKey = "kStackFeatKey";
// The stall under way, left behind when the process is killed in it.
constexpr const char* kStallMarkKey = "kStallMarkKey";

struct DumpState {
    std::mutex lock;
    std::atomic<bool> installed { false };
    std::atomic<bool> started { false };
    std::shared_ptr<int> observer;
    // The stack the dump being written shows.
    std::vector<std::uintptr_t> point;
};

// Allocated once and never freed, so a callback that runs during process exit still finds a valid
// lock.
DumpState& dumpState()
{
    static auto* s = new DumpState;
    return *s;
}

} // namespace

void JarvoSmartAPMDump::registerSignals()
{
    JVAPM::didStartSignal([](const Value&) {
        install();
        start();
    });
    JVAPM::willStopSignal([](const Value&) { stop(); });
}

void JarvoSmartAPMDump::install()
{
    // The exchange lets just the first caller through; a restart after stop() keeps the provider,
    // writer and stores already set.
    if (dumpState().installed.exchange(true))
        return;
    // The provider takes the state's lock itself, and std::mutex is not recursive, so nobody may
    // hold that lock while asking the reporter for a report.
    JVCrashReporter::setPointStackProvider([] {
        std::lock_guard lock(dumpState().lock);
        return dumpState().point;
    });
    JVStallMonitor::shared().setDumpWriter(&JarvoSmartAPMDump::reportDump);
    // Counts of the day survive a relaunch, so a daily stall stays quiet.
    JVStallMonitor::shared().setFeatureStore(JVSLKVOperator::stringValueForKey(kStackFeatKey).stringValue(),
        [](const std::string& json) { JVSLKVOperator::setStringValue_forKey(Value(json), kStackFeatKey); });
    JVStallMonitor::shared().setBlockMarkerStore(JVSLKVOperator::stringValueForKey(kStallMarkKey).stringValue(),
        [](const std::string& json) {
            // Empty text means no stall is marked, so the key is removed instead of being stored
            // empty.
            if (json.empty())
                JVSLKVOperator::removeValueForKey(kStallMarkKey);
            else
                JVSLKVOperator::setStringValue_forKey(Value(json), kStallMarkKey);
        });
}

void JarvoSmartAPMDump::start()
{
    auto& s = dumpState();
    {
        std::lock_guard lock(s.lock);
        // stop() makes no removal call; releasing this token is what ends the five registrations.
        s.observer = std::make_shared<int>(0);
        auto& center = NSNotificationCenter::defaultCenter();
        auto& monitor = JVStallMonitor::shared();
        center.addObserver(s.observer, UIApplicationDidBecomeActiveNotification, [&monitor](const NSNotification&) { monitor.didBecomeActive(); });
        center.addObserver(s.observer, UIApplicationWillResignActiveNotification, [&monitor](const NSNotification&) { monitor.willResignActive(); });
        center.addObserver(s.observer, UIApplicationDidEnterBackgroundNotification, [&monitor](const NSNotification&) { monitor.didEnterBackground(); });
        center.addObserver(s.observer, UIApplicationWillEnterForegroundNotification, [&monitor](const NSNotification&) { monitor.willEnterForeground(); });
        center.addObserver(s.observer, UIApplicationWillTerminateNotification, [&monitor](const NSNotification&) { monitor.stop(); });
    }
    // Set before the block is queued, because the block reads the flag to decide whether to start
    // the monitor.
    s.started = true;
    // The monitor watches the thread that drains the main run loop.
    DispatchQueue::main()->async([] {
        // stop() may have run between queueing and this point; without the second check the
        // monitor would start after the stop.
        if (dumpState().started)
            JVStallMonitor::shared().startOnCurrentThread();
    });
}

void JarvoSmartAPMDump::stop()
{
    auto& s = dumpState();
    // A stop without a start, or a second stop, ends here and leaves the monitor alone.
    if (!s.started.exchange(false))
        return;
    {
        std::lock_guard lock(s.lock);
        s.observer.reset();
    }
    JVStallMonitor::shared().stop();
}

bool JarvoSmartAPMDump::isStarted() { return dumpState().installed && dumpState().started; }

bool JarvoSmartAPMDump::reportDump(long code, const std::string& name, const std::vector<std::uintptr_t>& stack)
{
    if (!isStarted() || name.empty())
        return false;
    {
        // Held just for the copy: the provider locks again during the report below and would
        // deadlock otherwise.
        std::lock_guard lock(dumpState().lock);
        dumpState().point = stack;
    }
    bool written = false;
    {
        // The kind applies to this one report and ends with the block.
        JVAPMAppFacts::ScopedExceptionKind kind(JVAPMAppFacts::ScopedExceptionKind::kDump);
        written = JVCrashReporter::reportUserException(name, "", {}, true, {}, false);
    }
    std::lock_guard lock(dumpState().lock);
    // Cleared so that a later report of another kind does not show this stall's stack.
    dumpState().point.clear();
    (void)code;
    return written;
}
