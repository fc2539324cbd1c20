/*
 * Turns process measurements and display-link ticks into numbers kept in atomics, which the text
 * methods format on demand. While enabled, a repeating one-second timer calls sample and a display
 * link calls frameTick; the baselines both compare against are guarded by m_lock. Turning it off
 * stops the sources but leaves the last readings in place.
 */
#include "features/diagnostics/analytics/JVAPMHelper.h"

#include <cstdio>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/SandboxPaths.h"
#include "platform/uikit/animation/CADisplayLink.h"

std::shared_ptr<JVAPMHelper> JVAPMHelper::sharedHelper()
{
    static auto& helper = *new auto([] {
        auto h = std::make_shared<JVAPMHelper>();
        h->sample();
        return h;
    }());
    return helper;
}

JVAPMHelper::JVAPMHelper() = default;

JVAPMHelper::~JVAPMHelper()
{
    if (m_timer)
        m_timer->invalidate();
    if (m_link)
        m_link->invalidate();
}

// CPU use is the change between two samples, so the first one only stores a baseline and m_cpu
// keeps its value. The check on the time also rules out a division by zero.
void JVAPMHelper::sample()
{
    auto memory = JVProcessMetrics::memory();
    m_used = memory.used;
    m_free = memory.free;
    auto times = JVProcessMetrics::threadTimes();
    double now = Clock::current().monotonicNow();
    std::lock_guard lock(m_lock);
    if (!m_lastTimes.empty() && now > m_lastSampleAt)
        m_cpu = JVProcessMetrics::cpuPercent(m_lastTimes, times, now - m_lastSampleAt);
    m_lastTimes = std::move(times);
    m_lastSampleAt = now;
}

// The first frame only opens the window. With ticks at 10.0 and then 60 more up to 11.0, the rate
// is 60 / 1.0 = 60; a single tick at 12.0 instead gives 1 / 2.0 = 0.5.
void JVAPMHelper::frameTick(double timestamp)
{
    ++m_framesSeen;
    std::lock_guard lock(m_lock);
    if (m_lastFrameAt < 0) {
        m_lastFrameAt = timestamp;
        return;
    }
    ++m_frames;
    double passed = timestamp - m_lastFrameAt;
    if (passed >= 1.0) {
        m_fps = float(m_frames / passed);
        m_lastFrameAt = timestamp;
        m_frames = 0;
    }
}

void JVAPMHelper::setEnable(bool enabled)
{
    if (m_enabled.exchange(enabled) == enabled)
        return;
    // Weak, so the timer and link do not keep the helper alive. The helper must be owned by a
    // shared_ptr, or this stays empty and the callbacks do nothing.
    std::weak_ptr<JVAPMHelper> weak = weak_from_this();
    if (m_timer)
        m_timer->invalidate();
    if (m_link)
        m_link->invalidate();
    m_timer.reset();
    m_link.reset();
    if (!enabled)
        return;
    {
        std::lock_guard lock(m_lock);
        // Starts a new window, so the time spent switched off does not count as one very long
        // frame.
        m_lastFrameAt = -1;
        m_frames = 0;
    }
    sample();
    m_timer = NSTimer::scheduledTimer(1.0, true, [weak] {
        if (auto self = weak.lock())
            self->sample();
    });
    m_link = CADisplayLink::displayLink([weak](CADisplayLink& link) {
        if (auto self = weak.lock())
            self->frameTick(link.timestamp());
    });
    m_link->setPaused(false);
}

// 999 gives "999 bytes", 1500 gives "1.5 KB" and 2340000000 gives "2.34 GB".
std::string JVAPMHelper::byteCount(std::uint64_t bytes)
{
    char text[32];
    if (bytes < 1000)
        std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    else if (bytes < 1000ull * 1000)
        std::snprintf(text, sizeof text, "%.1f KB", double(bytes) / 1e3);
    else if (bytes < 1000ull * 1000 * 1000)
        std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / 1e6);
    else
        std::snprintf(text, sizeof text, "%.2f GB", double(bytes) / 1e9);
    return text;
}

std::string JVAPMHelper::memoryUsage() const
{
    return "Used:" + byteCount(m_used) + ", Free:" + byteCount(m_free);
}

std::string JVAPMHelper::cpuUsage() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", double(m_cpu));
    return text;
}

// The cast drops the fraction, so 59.9 reads "59 FPS".
std::string JVAPMHelper::fps() const
{
    return std::to_string(static_cast<long>(m_fps)) + " FPS";
}

std::string JVAPMHelper::disk() const
{
    auto space = JVProcessMetrics::diskFreeAndTotal(NSHomeDirectory());
    if (!space)
        return byteCount(0) + " / " + byteCount(0);
    return byteCount(space->first) + " / " + byteCount(space->second);
}
