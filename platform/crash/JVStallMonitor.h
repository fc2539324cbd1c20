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
// Four more kinds are told apart:
// - 2007, a launch stall: a foreground stall whose pass began within the
//   launch window (the monitor's first 5 s; it starts at launch);
// - 2003, a CPU stall: the process used more than 80 % of a core for more
//   than 60 s in one app state (JVCPUControl, fed once per period);
// - 2008, a CPU interval high: one period in which the process kept every
//   processor above the limit; one dump per such stretch;
// - 2010, stalled and killed: the process ended while its main thread was
//   stalled. A stall leaves a marker with its stack (setBlockMarkerStore),
//   cleared when the pass ends or the monitor stops; a marker found at the
//   next start becomes this dump, its stack taken over into the new
//   process by module and offset.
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

#include "platform/crash/JVCPUControl.h"
#include "platform/foundation/Dispatch.h"

class NSTimer;

struct JVStallConfiguration {
    std::uint64_t runloopTimeOut { 2'000'000 }; // µs
    std::uint64_t checkPeriodTime { 1'000'000 };
    std::uint64_t perStackInterval { 50'000 };
    std::uint32_t mainThreadCount { 10 };
    std::uint32_t triggerToBeFilteredCount { 10 };
    double firstWait { 5.0 }; // s
    float limitCPUPercent { 80 };
    // Whether a period that keeps every processor above the limit is dumped.
    bool bGetIntervalHighLog { true };
    int cpuCount { 0 }; // 0: the machine's processors
    // A pass begun this soon after the start is part of the launch.
    double launchWindow { 5.0 }; // s
};

class JVStallMonitor {
public:
    enum Code : long {
        Unlag = 2000,
        MainThreadBlock = 2001,
        BackgroundMainThreadBlock = 2002,
        CPUBlock = 2003,
        LaunchBlock = 2007,
        CPUIntervalHigh = 2008,
        BlockThreadTooMuch = 2009,
        BlockAndBeKilled = 2010,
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
    void willEnterForeground();

    // The process's CPU use since the last call, in percent of one core; -1
    // when unknown. The default reads /proc over the platform clock.
    using CPUReader = std::function<double()>;
    void setCPUReader(CPUReader reader);
    // The marker of a stall under way, kept where a killed process leaves
    // it; "" clears it.
    using MarkerSaver = std::function<void(const std::string& json)>;
    void setBlockMarkerStore(const std::string& savedJson, MarkerSaver saver);

    // The check on explicit values (µs since 1970; 0 for unset).
    struct CheckInput {
        std::uint64_t monitorStart, passStart, now, backgroundEntry;
        bool busy;
        AppState state;
        std::uint64_t runloopTimeOut;
        // End of the launch window; 0 for none.
        std::uint64_t launchEnd { 0 };
    };
    static long checkDumpType(const CheckInput& input);
    // The filter on the newest sample; updates the back-off and the counts.
    Filter getFilterType(const std::vector<std::uintptr_t>& newest, std::uint64_t nowUs);
    std::uint64_t intervalTime() const { return m_intervalTime; }
    void resetStatus();
    // The per-day count key of a stack's top function: "module+0xoffset".
    static std::string stackFeature(std::uintptr_t top);
    // A return address as "module+0xoffset", and back into this process's
    // address of it (0 when that module is not loaded).
    static std::string frameKey(std::uintptr_t address);
    static std::uintptr_t addressOfKey(const std::string& key);
    // The stack a stall marker names, in this process; none when the
    // marker does not read.
    static std::optional<std::vector<std::uintptr_t>> markerStack(const std::string& markerJson);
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
    void feedCPU();
    void writeDump(long code, const std::vector<std::uintptr_t>& stack, double nowSeconds);
    void markStall(long code, const std::vector<std::uintptr_t>& stack);
    void clearMarker();
    void reportKilledStall(const std::string& markerJson);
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
    std::uint64_t m_launchEnd { 0 };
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
    // CPU (queue only, under m_lock).
    CPUReader m_cpuReader;
    std::unique_ptr<JVCPUControl> m_cpu;
    bool m_intervalHigh { false };
    // The stall marker.
    MarkerSaver m_markerSaver;
    std::string m_savedMarker;
    bool m_marked { false };
};
