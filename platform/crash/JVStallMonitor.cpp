/*
 * Watches one thread's run loop from a timer on a serial queue and dumps its stack when a pass
 * lasts too long. onPass() publishes the pass start and busy flag in atomics; tick() samples the
 * thread into a ring, feeds the CPU checks once per period and calls check() when the back-off
 * allows. check() classifies the pass, saves a marker for the stall, filters repeated stacks and
 * reports through writeDump(), which spaces out dumps of one code. A marker handed over from an
 * earlier run is reported by the next start(). m_lock covers the configuration and most callbacks,
 * and is released before the writer, CPU reader or marker saver runs.
 */
#include "platform/crash/JVStallMonitor.h"

#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>
#include <unwind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/crash/JVProcessMetrics.h"
#include "platform/crash/JVThreadSampler.h"
#include "platform/foundation/RunLoopPassObserver.h"
#include "platform/foundation/Value.h"

namespace {

constexpr std::size_t kStackMax = 100;
// 180 seconds: how long after entering the background a long pass still counts as a stall.
constexpr std::uint64_t kBackgroundWindowUs = 180'000'000;
constexpr double kDay = 86400.0;
constexpr double kSameCodeSpacing = 10.0;

// Written by the main thread in every pass; read by the monitor.
std::atomic<int> s_depth { 0 };
std::atomic<bool> s_busy { false };
std::atomic<std::uint64_t> s_passStart { 0 };

// Pass start, monitor start, background entry and "now" all come from here, because
// checkDumpType() subtracts them from one another.
std::uint64_t wallUs()
{
    return static_cast<std::uint64_t>(Clock::current().wallNow() * 1'000'000.0);
}

std::int64_t threadCount()
{
    std::int64_t n = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (auto* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                ++n;
        closedir(dir);
    }
    return n;
}

std::string moduleBaseName(const char* path)
{
    std::string name = path ? path : "";
    // The loader lists the main program with an empty name, so its name is read from
    // /proc/self/exe. readlink() adds no terminator, hence the explicit length.
    if (name.empty()) {
        char exe[512];
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        name.assign(exe, n > 0 ? std::size_t(n) : 0);
    }
    auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// CPU time of the process over real time: CPU use is a real measure, so
// the period is the steady clock's, not the platform clock's.
JVStallMonitor::CPUReader processCPUReader()
{
    struct Last {
        std::map<int, JVProcessMetrics::ThreadTime> times;
        std::chrono::steady_clock::time_point at;
    };
    // Shared ownership lets the std::function be copied, as feedCPU() does, while the copies keep
    // updating one last reading.
    auto last = std::make_shared<Last>(Last { JVProcessMetrics::threadTimes(), std::chrono::steady_clock::now() });
    return [last] {
        auto now = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(now - last->at).count();
        // CPU time comes in clock ticks: over a short span one tick is a
        // large share, so a reading waits for half a second to gather.
        if (seconds < 0.5)
            return -1.0;
        auto times = JVProcessMetrics::threadTimes();
        double percent = JVProcessMetrics::cpuPercent(last->times, times, seconds);
        last->times = std::move(times);
        last->at = now;
        return percent;
    };
}

} // namespace

JVStallMonitor& JVStallMonitor::shared()
{
    // Not deleted, so a tick during process exit does not meet a destroyed monitor.
    static auto* monitor = new JVStallMonitor;
    return *monitor;
}

std::string JVStallMonitor::dumpName(long code)
{
    switch (code) {
    case 2000:
        return "DumpWithUnlag";
    case 2001:
        return "DumpWithMainThreadBlock";
    case 2002:
        return "DumpWithBackgroundMainThreadBlock";
    case 2003:
        return "DumpWithCPUBlock";
    case 2007:
        return "DumpWithLaunchBlock";
    case 2008:
        return "DumpWithCPUIntervalHigh";
    case 2009:
        return "DumpWithBlockThreadTooMuch";
    case 2010:
        return "DumpWithBlockAndBeKilled";
    }
    return "";
}

void JVStallMonitor::onPass(bool entering)
{
    if (entering) {
        // Run loops can nest. Just the step from depth 0 to 1 stamps the start, so an inner pass
        // does not restart the time of the outer one.
        if (s_depth.fetch_add(1, std::memory_order_relaxed) == 0) {
            s_passStart.store(wallUs(), std::memory_order_relaxed);
            s_busy.store(true, std::memory_order_release);
        }
    } else if (s_depth.fetch_sub(1, std::memory_order_relaxed) == 1) {
        // The start time stays in place after the pass; s_busy is what tells checkDumpType() that
        // it is over.
        s_busy.store(false, std::memory_order_release);
    }
}

void JVStallMonitor::setDumpWriter(DumpWriter writer)
{
    std::lock_guard lock(m_lock);
    m_writer = std::move(writer);
}

// The ring size, launch window, first wait and timer interval are taken in start(), so changing
// them during a run has no effect on these. The time-out, filter count and CPU limits are read as
// the checks run.
void JVStallMonitor::setConfiguration(JVStallConfiguration configuration)
{
    std::lock_guard lock(m_lock);
    m_config = configuration;
}

std::uint64_t JVStallMonitor::nowUs() const { return wallUs(); }

void JVStallMonitor::start(pthread_t target)
{
    std::lock_guard lock(m_lock);
    // A second start keeps the first target and its state.
    if (m_running)
        return;
    m_running = true;
    m_target = target;
    m_state = int(AppState::Active);
    m_backgroundEntry = 0;
    // The ring needs at least one slot, since tick() and check() take indexes modulo its size; a
    // configured 0 becomes 10.
    m_ring.assign(m_config.mainThreadCount ? m_config.mainThreadCount : 10, {});
    m_repeat.assign(m_ring.size(), 0);
    m_write = 0;
    m_samplesInPeriod = 0;
    m_intervalTime = m_lastInterval = m_periodsLeft = 1;
    m_lastStack.clear();
    m_monitorStart = nowUs();
    m_launchEnd = m_monitorStart + std::uint64_t(m_config.launchWindow * 1e6);
    // Ticks before this moment return without sampling. It is compared with the monotonic clock,
    // unlike the wall-clock stamps around it.
    m_firstCheckAt = Clock::current().monotonicNow() + m_config.firstWait;
    m_cpu = std::make_unique<JVCPUControl>();
    m_intervalHigh = false;
    m_marked = false;
    if (!m_cpuReader)
        m_cpuReader = processCPUReader();
    s_depth = 0;
    s_busy = false;
    setRunLoopPassObserver(&JVStallMonitor::onPass);
    if (!m_queue)
        m_queue = DispatchQueue::serial("com.kalvor.smart.stall");
    // Microseconds to seconds: 100000 gives a tick every 0.1 s. Without a separate stack interval
    // there is one sample per check period.
    double interval = double(m_config.perStackInterval ? m_config.perStackInterval : m_config.checkPeriodTime) / 1e6;
    m_timer = NSTimer::scheduledTimer(interval, true, m_queue, [this] { tick(); });
    // The last run ended in a stall: say so once.
    if (!m_savedMarker.empty())
        m_queue->async([this, marker = std::exchange(m_savedMarker, {})] { reportKilledStall(marker); });
}

void JVStallMonitor::stop()
{
    // The queue is copied under the lock and waited for after it is released: a tick under way
    // takes m_lock itself, so waiting while holding it would deadlock.
    std::shared_ptr<DispatchQueue> queue;
    {
        std::lock_guard lock(m_lock);
        if (!m_running)
            return;
        m_running = false;
        setRunLoopPassObserver(nullptr);
        if (m_timer)
            m_timer->invalidate();
        m_timer.reset();
        queue = m_queue;
    }
    // A tick under way ends before stop() returns.
    if (queue && !queue->isCurrent())
        queue->sync([] {});
    // A stop is no kill: the stall under way, if any, is not left marked.
    clearMarker();
}

bool JVStallMonitor::isRunning() const
{
    std::lock_guard lock(m_lock);
    return m_running;
}

// The queue is serial, so an empty synchronous block returns after the work queued before it has
// run.
void JVStallMonitor::waitUntilIdle()
{
    std::shared_ptr<DispatchQueue> queue;
    {
        std::lock_guard lock(m_lock);
        queue = m_queue;
    }
    if (queue)
        queue->sync([] {});
}

void JVStallMonitor::didBecomeActive()
{
    m_backgroundEntry = 0;
    m_state = int(AppState::Active);
}

void JVStallMonitor::willResignActive() { m_state = int(AppState::Inactive); }

void JVStallMonitor::didEnterBackground()
{
    m_backgroundEntry = nowUs();
    m_state = int(AppState::Background);
    std::lock_guard lock(m_lock);
    if (m_cpu)
        m_cpu->didEnterBackground();
}

// Tells just the CPU control. m_state is not touched here, so a check before didBecomeActive() can
// still judge by the background rules.
void JVStallMonitor::willEnterForeground()
{
    std::lock_guard lock(m_lock);
    if (m_cpu)
        m_cpu->willEnterForeground();
}

// A reader set before start() is kept, as start() installs the process reader just when there is
// none. A negative result means no reading this time.
void JVStallMonitor::setCPUReader(CPUReader reader)
{
    std::lock_guard lock(m_lock);
    m_cpuReader = std::move(reader);
}

// Call before start(), which takes the saved marker and queues its report. Without a saver
// markStall() does nothing.
void JVStallMonitor::setBlockMarkerStore(const std::string& savedJson, MarkerSaver saver)
{
    std::lock_guard lock(m_lock);
    m_savedMarker = savedJson;
    m_markerSaver = std::move(saver);
}

// Decides from its input alone. With a pass begun at 10 s, now 13 s, a time-out of 2 s and an
// active app, 3 s exceed the limit: LaunchBlock if the launch window ends at 20 s, MainThreadBlock
// if it ended at 8 s.
long JVStallMonitor::checkDumpType(const CheckInput& in)
{
    // A pass stamped before this monitor started is not judged.
    if (in.monitorStart > in.passStart)
        return Unlag;
    if (in.passStart == 0 || !in.busy)
        return Unlag;
    // The wall clock can step back; this keeps the unsigned subtraction below from wrapping to a
    // huge duration.
    if (in.passStart >= in.now)
        return Unlag;
    if (in.now - in.passStart <= in.runloopTimeOut)
        return Unlag;
    if (in.state != AppState::Background)
        return in.passStart < in.launchEnd ? LaunchBlock : MainThreadBlock;
    // Zero means no entry time is recorded, so the window cannot be applied and the stall counts.
    if (in.backgroundEntry == 0)
        return BackgroundMainThreadBlock;
    // At exactly 180 s the stall still counts. Beyond that the result is Unlag, which also makes
    // check() clear the marker.
    if (in.backgroundEntry < in.now && in.now - in.backgroundEntry > kBackgroundWindowUs)
        return Unlag;
    return BackgroundMainThreadBlock;
}

// Names an address so that another run can find it. A module loaded at 0x7f1200000000 turns
// 0x7f1200001a2c into its file name plus "+0x1a2c". The result is empty when the address lies in
// no loaded module.
std::string JVStallMonitor::frameKey(std::uintptr_t address)
{
    Dl_info info {};
    link_map* module = nullptr;
    if (!dladdr1(reinterpret_cast<void*>(address), &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) || !module)
        return {};
    char key[600];
    std::snprintf(key, sizeof key, "%s+0x%lx", moduleBaseName(module->l_name).c_str(),
        static_cast<unsigned long>(address - std::uintptr_t(module->l_addr)));
    return key;
}

std::uintptr_t JVStallMonitor::addressOfKey(const std::string& key)
{
    auto plus = key.rfind("+0x");
    // Rejects a key with no separator, no module name before it or no digits after it.
    if (plus == std::string::npos || plus == 0 || plus + 3 >= key.size())
        return 0;
    std::uintptr_t offset = 0;
    for (std::size_t i = plus + 3; i < key.size(); ++i) {
        char c = key[i];
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        // Tested before the shift, which would otherwise push the top digit out. Upper-case digits
        // are refused too; frameKey() prints lower case.
        if (v < 0 || offset > (UINTPTR_MAX >> 4))
            return 0;
        offset = offset << 4 | std::uintptr_t(v);
    }
    struct Search {
        std::string name;
        std::uintptr_t offset;
        std::uintptr_t found;
    } search { key.substr(0, plus), offset, 0 };
    // The callback must be a plain function pointer, so the lambda captures nothing and reaches
    // the search through the data pointer. Returning 1 ends the walk at the first module of that
    // name, whether or not the offset fits.
    dl_iterate_phdr([](dl_phdr_info* info, std::size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        if (moduleBaseName(info->dlpi_name) != s->name)
            return 0;
        // Only an address inside one of the module's loaded segments.
        for (int i = 0; i < info->dlpi_phnum; ++i) {
            const auto& ph = info->dlpi_phdr[i];
            if (ph.p_type == PT_LOAD && s->offset >= ph.p_vaddr && s->offset - ph.p_vaddr < ph.p_memsz)
                s->found = std::uintptr_t(info->dlpi_addr) + s->offset;
        }
        return 1;
    }, &search);
    return search.found;
}

// Groups stalls by the function on top: two addresses inside one function give one key. Addresses
// that resolve to no module share the key "?".
std::string JVStallMonitor::stackFeature(std::uintptr_t top)
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(top), &info) && info.dli_fbase) {
        // The function's start from its unwind entry, which every function
        // has even when the module exports no symbols (the app exports
        // none); else the exported symbol's start, else the address itself.
        // All as offsets inside the module, which do not move between launches.
        // It looks up the byte before the address it is given, as for a return address.
        std::uintptr_t at = std::uintptr_t(_Unwind_FindEnclosingFunction(reinterpret_cast<void*>(top + 1)));
        if (!at)
            at = info.dli_saddr ? std::uintptr_t(info.dli_saddr) : top;
        const char* name = info.dli_fname ? std::strrchr(info.dli_fname, '/') : nullptr;
        char key[512];
        std::snprintf(key, sizeof key, "%s+0x%lx", name ? name + 1 : (info.dli_fname ? info.dli_fname : "?"),
            static_cast<unsigned long>(at - std::uintptr_t(info.dli_fbase)));
        return key;
    }
    return "?";
}

// Decides whether a stall's newest stack is worth a dump, and sets how many periods check() waits
// next. While the stack stays identical the wait grows as the sum of the last two: 1, 2, 3, 5, 8
// periods. A different stack brings it back to 1.
JVStallMonitor::Filter JVStallMonitor::getFilterType(const std::vector<std::uintptr_t>& newest, std::uint64_t now)
{
    // One frame or none says too little; the back-off and the counts stay as they are.
    if (newest.size() < 2)
        return NoStack;
    if (newest == m_lastStack) {
        std::uint64_t next = m_intervalTime + m_lastInterval;
        m_lastInterval = m_intervalTime;
        m_intervalTime = next;
        return SameStack;
    }
    m_lastStack = newest;
    m_intervalTime = m_lastInterval = 1;
    double seconds = double(now) / 1e6;
    // Counts are dropped once more than a day has passed since the window began. The start is
    // saved with them, so the window can span launches.
    if (m_featDay == 0 || seconds - m_featDay > kDay) {
        m_featCounts.clear();
        m_featDay = seconds;
    }
    // Counted before the comparison: with a limit of 3 the first three sightings are reported and
    // the fourth is suppressed. Suppressed sightings are counted and saved as well.
    std::uint32_t count = ++m_featCounts[stackFeature(newest.front())];
    if (m_featSaver)
        m_featSaver(featureJson());
    return count > m_config.triggerToBeFilteredCount ? Suppressed : Report;
}

// Call before start(): ticks use these counts on the queue, and m_lock does not cover them. Text
// that is not a JSON dictionary installs the saver and leaves the counts alone.
void JVStallMonitor::setFeatureStore(const std::string& savedJson, FeatureSaver saver)
{
    m_featSaver = std::move(saver);
    auto saved = Value::fromJSON(savedJson);
    if (!saved || !saved->isDictionary())
        return;
    m_featCounts.clear();
    for (const auto& [feature, count] : (*saved)["stackFeatDict"].dictionaryValue())
        if (count.isInteger() && count.intValue() > 0)
            m_featCounts[feature] = std::uint32_t(count.intValue());
    m_featDay = (*saved)["featStackTime"].doubleValue();
}

std::string JVStallMonitor::featureJson() const
{
    Value counts = Value::dict();
    for (const auto& [feature, count] : m_featCounts)
        counts.set(feature, static_cast<long long>(count));
    return Value::dict({ { "stackFeatDict", counts }, { "featStackTime", m_featDay } }).toJSON();
}

// Called when no stall is seen, so the same stack in a later stall is treated as new and counted
// again.
void JVStallMonitor::resetStatus()
{
    m_intervalTime = m_lastInterval = 1;
    m_lastStack.clear();
}

// Remembers just the last code. The same code must wait more than 10 s, but a different one passes
// at once and takes its place, so codes A, B, A can all pass within seconds.
bool JVStallMonitor::canReport(long code, double nowSeconds)
{
    if (!m_lastDumpCode || *m_lastDumpCode != code)
        return true;
    return nowSeconds - m_lastDumpAt > kSameCodeSpacing;
}

void JVStallMonitor::noteDump(long code, double nowSeconds)
{
    m_lastDumpCode = code;
    m_lastDumpAt = nowSeconds;
}

void JVStallMonitor::resetForTesting()
{
    // Must come before the lock, which stop() takes itself, and before the saver is dropped, since
    // stop() may still clear a marker through it.
    stop();
    std::lock_guard lock(m_lock);
    m_featCounts.clear();
    m_featDay = 0;
    m_lastDumpCode.reset();
    m_lastDumpAt = 0;
    m_config = JVStallConfiguration {};
    m_writer = {};
    m_featSaver = {};
    m_cpuReader = {};
    m_markerSaver = {};
    m_savedMarker.clear();
    m_marked = false;
}

std::vector<std::uintptr_t> JVStallMonitor::pointStack() const
{
    // The stack that stayed on top longest in the ring, the newest of equals.
    std::size_t n = m_ring.size(), best = n;
    for (std::size_t k = 0; k < n; ++k) {
        // Walks from the newest slot backwards; adding n keeps the unsigned index from going below
        // zero. With 10 slots and m_write at 0 the first slot looked at is 9.
        std::size_t slot = (m_write + n - 1 - k) % n;
        if (m_ring[slot].empty())
            continue;
        // The strict comparison lets the newer stack win a tie.
        if (best == n || m_repeat[slot] > m_repeat[best])
            best = slot;
    }
    return best == n ? std::vector<std::uintptr_t> {} : m_ring[best];
}

void JVStallMonitor::tick()
{
    pthread_t target;
    std::size_t perPeriod;
    {
        std::lock_guard lock(m_lock);
        if (!m_running || Clock::current().monotonicNow() < m_firstCheckAt)
            return;
        target = m_target;
        std::uint64_t step = m_config.perStackInterval ? m_config.perStackInterval : m_config.checkPeriodTime;
        // Samples per check period: 1000000 over 100000 gives 10. A step longer than the period
        // gives 0, raised to 1 below.
        perPeriod = std::size_t(m_config.checkPeriodTime / (step ? step : 1));
        if (perPeriod == 0)
            perPeriod = 1;
    }
    // Sampled after the lock is released, so setters and app state callbacks do not wait for the
    // stack walk.
    auto stack = JVThreadSampler::sample(target, kStackMax);
    m_threadCount = stack.empty() ? 0 : threadCount();
    std::size_t n = m_ring.size();
    std::size_t previous = (m_write + n - 1) % n;
    bool sameTop = !stack.empty() && !m_ring[previous].empty() && m_ring[previous].front() == stack.front();
    // Counts how many samples in a row before this one had the same top address: tops A, A, A, B
    // give 0, 1, 2, 0. Deeper frames may differ. pointStack() picks the highest count.
    m_repeat[m_write] = sameTop ? m_repeat[previous] + 1 : 0;
    m_ring[m_write] = std::move(stack);
    m_write = (m_write + 1) % n;
    // Each tick past the first wait adds a sample; the work below runs once per full period.
    if (++m_samplesInPeriod < perPeriod)
        return;
    m_samplesInPeriod = 0;
    feedCPU();
    // The back-off from getFilterType() takes effect here: a value of 3 skips two periods and
    // checks in the third. CPU usage is fed regardless.
    if (--m_periodsLeft > 0)
        return;
    check();
    m_periodsLeft = m_intervalTime;
}

void JVStallMonitor::check()
{
    CheckInput in {};
    in.passStart = s_passStart.load(std::memory_order_relaxed);
    in.busy = s_busy.load(std::memory_order_acquire);
    in.now = nowUs();
    in.monitorStart = m_monitorStart;
    in.backgroundEntry = m_backgroundEntry;
    in.state = AppState(m_state.load());
    in.runloopTimeOut = m_config.runloopTimeOut;
    in.launchEnd = m_launchEnd;
    long code = checkDumpType(in);
    if (code == Unlag) {
        resetStatus();
        clearMarker();
        return;
    }
    const auto& newest = m_ring[(m_write + m_ring.size() - 1) % m_ring.size()];
    // Marked before the filters, so a process killed during a stall whose dump is held back still
    // leaves a trace.
    markStall(code, pointStack());
    std::vector<std::uintptr_t> stack;
    // With more than 64 threads the dump carries no stack and skips the stack filter; the spacing
    // in writeDump() still applies. The marker keeps the original code.
    if (m_threadCount > 64) {
        code = BlockThreadTooMuch;
    } else {
        // The filter compares the newest sample, while the dump carries the stack that stayed on
        // top longest.
        if (getFilterType(newest, in.now) != Report)
            return;
        stack = pointStack();
    }
    writeDump(code, stack, double(in.now) / 1e6);
}

void JVStallMonitor::writeDump(long code, const std::vector<std::uintptr_t>& stack, double now)
{
    DumpWriter writer;
    {
        std::lock_guard lock(m_lock);
        // Test and note happen under one lock, so two callers cannot both pass for the same code.
        // The writer runs after the release and may call the monitor's own setters.
        if (!canReport(code, now))
            return;
        noteDump(code, now);
        writer = m_writer;
    }
    if (writer)
        writer(code, dumpName(code), stack);
}

void JVStallMonitor::feedCPU()
{
    CPUReader reader;
    {
        std::lock_guard lock(m_lock);
        reader = m_cpuReader;
    }
    double usage = reader ? reader() : -1;
    // Without a reading neither the CPU control nor the high-usage flag changes.
    if (usage < 0)
        return;
    bool alarm = false, intervalHigh = false;
    {
        std::lock_guard lock(m_lock);
        if (!m_cpu)
            return;
        alarm = m_cpu->cultivateCpuUsage(float(usage), float(m_config.checkPeriodTime) / 1e6f);
        int cpus = m_config.cpuCount > 0 ? m_config.cpuCount : int(std::max(1u, std::thread::hardware_concurrency()));
        // Usage is in percent of one core, so the limit scales with the core count: 80 on 4 cores
        // means above 320.
        bool above = usage > double(m_config.limitCPUPercent) * cpus;
        // Fires on the crossing from below to above, not in each period that stays high. The flag
        // follows usage even when this log is turned off.
        intervalHigh = m_config.bGetIntervalHighLog && above && !m_intervalHigh;
        m_intervalHigh = above;
    }
    double now = double(nowUs()) / 1e6;
    if (alarm)
        writeDump(CPUBlock, pointStack(), now);
    if (intervalHigh)
        writeDump(CPUIntervalHigh, pointStack(), now);
}

void JVStallMonitor::markStall(long code, const std::vector<std::uintptr_t>& stack)
{
    MarkerSaver saver;
    {
        std::lock_guard lock(m_lock);
        // One marker per stall: later checks of the same stall stop here until clearMarker()
        // resets the flag.
        if (m_marked || !m_markerSaver)
            return;
        m_marked = true;
        saver = m_markerSaver;
    }
    // Frames are stored as module and offset, since raw addresses do not hold after a relaunch.
    // Those outside a loaded module are left out.
    Value frames = Value::array();
    for (auto address : stack)
        if (auto key = frameKey(address); !key.empty())
            frames.append(key);
    saver(Value::dict({ { "code", static_cast<long long>(code) }, { "frames", frames } }).toJSON());
}

void JVStallMonitor::clearMarker()
{
    MarkerSaver saver;
    {
        std::lock_guard lock(m_lock);
        // Acts just on a marker set in this run; one from an earlier run is handled by
        // reportKilledStall().
        if (!m_marked)
            return;
        m_marked = false;
        saver = m_markerSaver;
    }
    if (saver)
        saver("");
}

// No value means the text is not a JSON dictionary. Frames whose module is not loaded now are
// skipped, so a readable marker can yield an empty stack, which is still reported.
std::optional<std::vector<std::uintptr_t>> JVStallMonitor::markerStack(const std::string& markerJson)
{
    auto marker = Value::fromJSON(markerJson);
    if (!marker || !marker->isDictionary())
        return std::nullopt;
    std::vector<std::uintptr_t> stack;
    for (const auto& key : (*marker)["frames"].arrayValue())
        if (auto address = addressOfKey(key.stringValue()))
            stack.push_back(address);
    return stack;
}

// Takes m_lock, here and in writeDump(), so start() queues it instead of calling it while holding
// that lock.
void JVStallMonitor::reportKilledStall(const std::string& markerJson)
{
    MarkerSaver saver;
    {
        std::lock_guard lock(m_lock);
        saver = m_markerSaver;
    }
    if (saver)
        saver("");
    auto stack = markerStack(markerJson);
    if (!stack)
        return;
    writeDump(BlockAndBeKilled, *stack, double(nowUs()) / 1e6);
}
