#pragma once
// JVRecentCounterTable: per device, the report counters already taken and
// when the device last sent something new. Report checks use it to tell a
// replayed or twice-delivered report from a new one; a device that stayed
// quiet past the expiry has its set forgotten, so the table stays small and
// a device that restarts its counter is heard again.
//
//   if (!table.remember(devId, s, now)) return;   // seen before: dropped
//   table.expire(now, 10.0, [&](const std::string& gone) { extra.erase(gone); });
//
// Thread-safety: none; the owning service holds its lock around each call.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

class JVRecentCounterTable {
public:
    // True when s is new for the device: it is kept and the device stamped.
    bool remember(const std::string& devId, std::int64_t s, double now)
    {
        if (!m_seen[devId].insert(s).second)
            return false;
        m_lastNew[devId] = now;
        return true;
    }
    // Marks the device as heard from without a counter.
    void stamp(const std::string& devId, double now) { m_lastNew[devId] = now; }

    // Forgets every device quiet for more than `expiry` seconds and tells
    // `forgotten` each one, for what the owner keeps beside the table.
    template <class Forgotten> void expire(double now, double expiry, Forgotten&& forgotten)
    {
        for (auto it = m_lastNew.begin(); it != m_lastNew.end();) {
            if (now - it->second > expiry) {
                m_seen.erase(it->first);
                forgotten(it->first);
                it = m_lastNew.erase(it);
            } else {
                ++it;
            }
        }
    }

    void clear()
    {
        m_seen.clear();
        m_lastNew.clear();
    }
    std::size_t deviceCount() const { return m_lastNew.size(); }

private:
    // A set, so a device that reports very fast still costs one look-up.
    std::unordered_map<std::string, std::unordered_set<std::int64_t>> m_seen;
    std::unordered_map<std::string, double> m_lastNew;
};
