#pragma once
// JVReportedDps: which data points each device reported to this app, and
// when, counted in turns, and when the app last heard a device go online or
// offline. A copy of a device that the cloud sends back for a request made
// before a report can be older than that report (the cloud hears the device
// a moment later than the LAN does, and a pushed online word may overtake
// an answer already on its way); it must not undo it.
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
    // The device was heard to go online or offline itself; `online` is laid
    // on the cached record `held` (layOnline) under the same lock.
    void noteOnline(JarvoSmartDeviceModel& held, bool online);
    // The device was listed online or offline by a gateway: only the
    // record's own flag takes the word, its Wi-Fi module is not the one heard.
    void noteListedOnline(JarvoSmartDeviceModel& held, bool online);
    // The one rule for a device's own online word: its record, and the
    // Wi-Fi module of a gateway that has one.
    static void layOnline(JarvoSmartDeviceModel& device, bool online);
    // Lays onto `fresh` each point of `held` (the record the cache holds for
    // the device) that the device reported after `since`, and the online
    // word heard after `since`. True when any was.
    bool keepNewer(Mark since, const JarvoSmartDeviceModel& held, JarvoSmartDeviceModel& fresh) const;
    // keepNewer, then the cached record `held` takes the copy's points.
    void refresh(Mark since, JarvoSmartDeviceModel& held, JarvoSmartDeviceModel& copy) const;
    // A new account starts with nothing reported.
    void clear();

private:
    bool layNewer(Mark since, const JarvoSmartDeviceModel& held, JarvoSmartDeviceModel& fresh) const;
    void noteWord(JarvoSmartDeviceModel& held, bool online, bool own);

    mutable std::mutex m_lock;
    Mark m_turn { 0 };
    std::unordered_map<std::string, std::unordered_map<std::string, Mark>> m_reported;
    struct OnlineWord {
        Mark turn { 0 };
        bool online { false };
        // Heard from the device itself, not from a gateway's list.
        bool own { true };
    };
    std::unordered_map<std::string, OnlineWord> m_online;
};
