#include "platform/crash/JVStallMonitor.h"

#include <dirent.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "platform/crash/JVThreadSampler.h"
#include "platform/foundation/RunLoopPassObserver.h"
#include "platform/foundation/Value.h"

namespace {

constexpr std::size_t kStackMax = 100;
constexpr std::uint64_t kBackgroundWindowUs = 180'000'000;
constexpr double kDay = 86400.0;
constexpr double kSameCodeSpacing = 10.0;

// Written by the main thread in every pass; read by the monitor.
std::atomic<int> s_depth { 0 };
std::atomic<bool> s_busy { false };
std::atomic<std::uint64_t> s_passStart { 0 };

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

} // namespace

JVStallMonitor& JVStallMonitor::shared()
{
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
        if (s_depth.fetch_add(1, std::memory_order_relaxed) == 0) {
            s_passStart.store(wallUs(), std::memory_order_relaxed);
            s_busy.store(true, std::memory_order_release);
        }
    } else if (s_depth.fetch_sub(1, std::memory_order_relaxed) == 1) {
        s_busy.store(false, std::memory_order_release);
    }
}

void JVStallMonitor::setDumpWriter(DumpWriter writer)
{
    std::lock_guard lock(m_lock);
    m_writer = std::move(writer);
}

void JVStallMonitor::setConfiguration(JVStallConfiguration configuration)
{
    std::lock_guard lock(m_lock);
    m_config = configuration;
}

std::uint64_t JVStallMonitor::nowUs() const { return wallUs(); }

void JVStallMonitor::start(pthread_t target)
{
    std::lock_guard lock(m_lock);
    if (m_running)
        return;
    m_running = true;
    m_target = target;
    m_state = int(AppState::Active);
    m_backgroundEntry = 0;
    m_ring.assign(m_config.mainThreadCount ? m_config.mainThreadCount : 10, {});
    m_repeat.assign(m_ring.size(), 0);
    m_write = 0;
    m_samplesInPeriod = 0;
    m_intervalTime = m_lastInterval = m_periodsLeft = 1;
    m_lastStack.clear();
    m_monitorStart = nowUs();
    m_firstCheckAt = Clock::current().monotonicNow() + m_config.firstWait;
    s_depth = 0;
    s_busy = false;
    setRunLoopPassObserver(&JVStallMonitor::onPass);
    if (!m_queue)
        m_queue = DispatchQueue::serial("com.kalvor.smart.stall");
    double interval = double(m_config.perStackInterval ? m_config.perStackInterval : m_config.checkPeriodTime) / 1e6;
    m_timer = NSTimer::scheduledTimer(interval, true, m_queue, [this] { tick(); });
}

void JVStallMonitor::stop()
{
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
}

bool JVStallMonitor::isRunning() const
{
    std::lock_guard lock(m_lock);
    return m_running;
}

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
}

long JVStallMonitor::checkDumpType(const CheckInput& in)
{
    if (in.monitorStart > in.passStart)
        return Unlag;
    if (in.passStart == 0 || !in.busy)
        return Unlag;
    if (in.passStart >= in.now)
        return Unlag;
    if (in.now - in.passStart <= in.runloopTimeOut)
        return Unlag;
    if (in.state != AppState::Background)
        return MainThreadBlock;
    if (in.backgroundEntry == 0)
        return BackgroundMainThreadBlock;
    if (in.backgroundEntry < in.now && in.now - in.backgroundEntry > kBackgroundWindowUs)
        return Unlag;
    return BackgroundMainThreadBlock;
}

std::string JVStallMonitor::stackFeature(std::uintptr_t top)
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(top), &info) && info.dli_fbase) {
        // The symbol's start when it has one, else the address itself: both
        // as offsets inside the module, which do not move between launches.
        std::uintptr_t at = info.dli_saddr ? std::uintptr_t(info.dli_saddr) : top;
        const char* name = info.dli_fname ? std::strrchr(info.dli_fname, '/') : nullptr;
        char key[512];
        std::snprintf(key, sizeof key, "%s+0x%lx", name ? name + 1 : (info.dli_fname ? info.dli_fname : "?"),
            static_cast<unsigned long>(at - std::uintptr_t(info.dli_fbase)));
        return key;
    }
    return "?";
}

JVStallMonitor::Filter JVStallMonitor::getFilterType(const std::vector<std::uintptr_t>& newest, std::uint64_t now)
{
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
    if (m_featDay == 0 || seconds - m_featDay > kDay) {
        m_featCounts.clear();
        m_featDay = seconds;
    }
    std::uint32_t count = ++m_featCounts[stackFeature(newest.front())];
    if (m_featSaver)
        m_featSaver(featureJson());
    return count > m_config.triggerToBeFilteredCount ? Suppressed : Report;
}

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

void JVStallMonitor::resetStatus()
{
    m_intervalTime = m_lastInterval = 1;
    m_lastStack.clear();
}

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
    stop();
    std::lock_guard lock(m_lock);
    m_featCounts.clear();
    m_featDay = 0;
    m_lastDumpCode.reset();
    m_lastDumpAt = 0;
    m_config = JVStallConfiguration {};
    m_writer = {};
    m_featSaver = {};
}

std::vector<std::uintptr_t> JVStallMonitor::pointStack() const
{
    // The stack that stayed on top longest in the ring, the newest of equals.
    std::size_t n = m_ring.size(), best = n;
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t slot = (m_write + n - 1 - k) % n;
        if (m_ring[slot].empty())
            continue;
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
        perPeriod = std::size_t(m_config.checkPeriodTime / (step ? step : 1));
        if (perPeriod == 0)
            perPeriod = 1;
    }
    auto stack = JVThreadSampler::sample(target, kStackMax);
    m_threadCount = stack.empty() ? 0 : threadCount();
    std::size_t n = m_ring.size();
    std::size_t previous = (m_write + n - 1) % n;
    bool sameTop = !stack.empty() && !m_ring[previous].empty() && m_ring[previous].front() == stack.front();
    m_repeat[m_write] = sameTop ? m_repeat[previous] + 1 : 0;
    m_ring[m_write] = std::move(stack);
    m_write = (m_write + 1) % n;
    if (++m_samplesInPeriod < perPeriod)
        return;
    m_samplesInPeriod = 0;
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
    long code = checkDumpType(in);
    if (code == Unlag) {
        resetStatus();
        return;
    }
    const auto& newest = m_ring[(m_write + m_ring.size() - 1) % m_ring.size()];
    std::vector<std::uintptr_t> stack;
    if (m_threadCount > 64) {
        code = BlockThreadTooMuch;
    } else {
        if (getFilterType(newest, in.now) != Report)
            return;
        stack = pointStack();
    }
    double now = double(in.now) / 1e6;
    DumpWriter writer;
    {
        std::lock_guard lock(m_lock);
        if (!canReport(code, now))
            return;
        noteDump(code, now);
        writer = m_writer;
    }
    if (writer)
        writer(code, dumpName(code), stack);
}
