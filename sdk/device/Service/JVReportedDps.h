#pragma once
// JVReportedDps: which data points each device reported to this app, and
// when, counted in turns. A copy of a device that the cloud sends back for
// a request made before a report can be older than that report (the cloud
// hears the device a moment later than the LAN does); it must not undo it.
//
//   auto askedAt = JVReportedDps::shared().mark();        // when asking
//   ...                                                    // reports arrive
//   JVReportedDps::shared().keepNewer(askedAt, *cached, *fresh);
//
// Thread-safety: every call is safe from any thread.

#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/foundation/Value.h"

class JarvoSmartDeviceModel;

class JVReportedDps {
public:
    using Mark = std::uint64_t;
    // A mark no report is newer than: the copy is taken whole.
    static constexpr Mark kLatest = std::numeric_limits<Mark>::max();

    static JVReportedDps& shared();

    // The turn of the latest report so far.
    Mark mark() const;
    // `devId` reported the points of `dps`; `apply` puts them on the cached
    // record, under the same lock keepNewer reads it by, so a copy laid in
    // between never misses a point.
    void note(const std::string& devId, const Value& dps, const std::function<void()>& apply);
    // Lays onto `fresh` each point of `held` (the record the cache holds for
    // the device) that the device reported after `since`. True when any was.
    bool keepNewer(Mark since, const JarvoSmartDeviceModel& held, JarvoSmartDeviceModel& fresh) const;
    // keepNewer, then the cached record `held` takes the copy's points.
    void refresh(Mark since, JarvoSmartDeviceModel& held, JarvoSmartDeviceModel& copy) const;
    // A new account starts with nothing reported.
    void clear();

private:
    bool layNewer(Mark since, const JarvoSmartDeviceModel& held, JarvoSmartDeviceModel& fresh) const;

    mutable std::mutex m_lock;
    Mark m_turn { 0 };
    std::unordered_map<std::string, std::unordered_map<std::string, Mark>> m_reported;
};
