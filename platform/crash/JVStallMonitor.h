#pragma once
// JVStallMonitor: watches the main run loop for passes that last too long
// and writes a dump of the stack that stayed on top while it did.
//
//   JVStallMonitor::shared().setDumpWriter([](long code, const std::string& name,
//       const std::vector<std::uintptr_t>& stack) { ... });
//   JVStallMonitor::shared().start(mainThread);
//
// The run loop tells the monitor when each pass begins and ends (a flag
// and the time, nothing more on the main thread). On the platform clock,
// after a first wait of 5 s, the monitor samples the main thread's stack
// every 50 ms into a ring of 10 and checks once per period (1 s): a pass
// older than 2 s is a stall, code 2001 in the foreground, 2002 within 180 s
// of entering the background, 2009 when the process has more than 64
// threads. A stall that keeps the same stack is dumped once; the checks
// that see it again back off (1, 2, 3, 5, 8, ... periods) until the pass
// ends. Each function that stalls is counted per day, keyed by its module
// and its offset in it (the same in every launch); past 10 in a day its
// stalls are not dumped, in this launch or the next (setFeatureStore). Two
// dumps of one code are at least 10 s apart.
//
// Thread-safety: start(), stop() and the state calls from any thread; the
// checks and samples run on the monitor's own serial queue.

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"

class NSTimer;

struct JVStallConfiguration {
    std::uint64_t runloopTimeOut { 2'000'000 }; // µs
    std::uint64_t checkPeriodTime { 1'000'000 };
    std::uint64_t perStackInterval { 50'000 };
    std::uint32_t mainThreadCount { 10 };
    std::uint32_t triggerToBeFilteredCount { 10 };
    double firstWait { 5.0 }; // s
};

class JVStallMonitor {
public:
    enum Code : long {
        Unlag = 2000,
        MainThreadBlock = 2001,
        BackgroundMainThreadBlock = 2002,
        BlockThreadTooMuch = 2009,
    };
    enum Filter { Report = 0, NoStack = 1, SameStack = 2, Suppressed = 3 };
    enum class AppState { Active = 0, Inactive = 1, Background = 2 };

    using DumpWriter = std::function<void(long code, const std::string& name, const std::vector<std::uintptr_t>& stack)>;

    static JVStallMonitor& shared();
    static std::string dumpName(long code);

    void setDumpWriter(DumpWriter writer);
    void setConfiguration(JVStallConfiguration configuration);
    // `target` is the main thread; its run loop must be the one running.
    void start(pthread_t target);
    // start() for the calling thread (the main thread, from its queue).
    void startOnCurrentThread() { start(pthread_self()); }
    void stop();
    bool isRunning() const;
    // Waits until the monitor's queue has run what it was given (tests).
    void waitUntilIdle();

    void didBecomeActive();
    void willResignActive();
    void didEnterBackground();

    // The check on explicit values (µs since 1970; 0 for unset).
    struct CheckInput {
        std::uint64_t monitorStart, passStart, now, backgroundEntry;
        bool busy;
        AppState state;
        std::uint64_t runloopTimeOut;
    };
    static long checkDumpType(const CheckInput& input);
    // The filter on the newest sample; updates the back-off and the counts.
    Filter getFilterType(const std::vector<std::uintptr_t>& newest, std::uint64_t nowUs);
    std::uint64_t intervalTime() const { return m_intervalTime; }
    void resetStatus();
    // The per-day count key of a stack's top function: "module+0xoffset".
    static std::string stackFeature(std::uintptr_t top);
    // Per-code spacing of dumps: true unless the same code was dumped less
    // than 10 s ago.
    bool canReport(long code, double nowSeconds);
    void noteDump(long code, double nowSeconds);
    // The day's counts as kept between launches: {"stackFeatDict": {feature:
    // count}, "featStackTime": the day's start, seconds since 1970}.
    using FeatureSaver = std::function<void(const std::string& json)>;
    void setFeatureStore(const std::string& savedJson, FeatureSaver saver);
    std::string featureJson() const;
    // Forgets the day's counts and the last dump (tests).
    void resetForTesting();

    // One sample step; every k-th runs a check (the timer calls it).
    void tick();

private:
    static void onPass(bool entering);
    std::uint64_t nowUs() const;
    void check();
    std::vector<std::uintptr_t> pointStack() const;

    mutable std::mutex m_lock;
    JVStallConfiguration m_config;
    DumpWriter m_writer;
    std::shared_ptr<DispatchQueue> m_queue;
    std::shared_ptr<NSTimer> m_timer;
    pthread_t m_target {};
    bool m_running { false };
    std::atomic<int> m_state { 0 };
    std::atomic<std::uint64_t> m_backgroundEntry { 0 };
    std::uint64_t m_monitorStart { 0 };
    double m_firstCheckAt { 0 };
    // Ring of samples (queue only).
    std::vector<std::vector<std::uintptr_t>> m_ring;
    std::vector<std::uint32_t> m_repeat;
    std::size_t m_write { 0 };
    std::size_t m_samplesInPeriod { 0 };
    std::uint64_t m_periodsLeft { 1 };
    std::uint64_t m_intervalTime { 1 }, m_lastInterval { 1 };
    std::vector<std::uintptr_t> m_lastStack;
    std::int64_t m_threadCount { 0 };
    // Counts per feature for the current day.
    std::map<std::string, std::uint32_t> m_featCounts;
    FeatureSaver m_featSaver;
    double m_featDay { 0 };
    std::optional<long> m_lastDumpCode;
    double m_lastDumpAt { 0 };
};
