#pragma once
// Start-up timings of a bridge and its root views, on the platform clock,
// in milliseconds: "BridgeStartup" (made until its base bundle ran),
// "ScriptExecution" (the last application script's run) and "TTI" (a root
// view made until its first frame was on).
//
// Thread rule: safe from any thread.
#include <map>
#include <mutex>
#include <string>

#include "platform/foundation/Dispatch.h"

class ScriptPerformanceLogger {
public:
    void markStart(const std::string& tag)
    {
        std::lock_guard lock(m_lock);
        m_starts[tag] = Clock::current().monotonicNow();
    }
    void markStop(const std::string& tag)
    {
        std::lock_guard lock(m_lock);
        auto start = m_starts.find(tag);
        if (start != m_starts.end())
            m_durations[tag] = (Clock::current().monotonicNow() - start->second) * 1000.0;
    }
    // 0 when the tag never finished.
    double durationForTag(const std::string& tag) const
    {
        std::lock_guard lock(m_lock);
        auto found = m_durations.find(tag);
        return found == m_durations.end() ? 0.0 : found->second;
    }

private:
    mutable std::mutex m_lock;
    std::map<std::string, double> m_starts;
    std::map<std::string, double> m_durations;
};
