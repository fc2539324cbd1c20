#pragma once
// CloudTimerCalls: the local cloud's device and group timers, per account
// and target (docs/protocols.md, section 16.1):
//
//   "jarvo.m.timer.group.add" 4.0           a timer in a category -> {"id"}
//   "jarvo.m.timer.group.update" 4.0        replaces a timer's time, points and settings
//   "jarvo.m.timer.group.status.update" 2.0 switches one timer
//   "jarvo.m.timer.group.remove" 2.0        removes one timer
//   "jarvo.m.timer.group.list" 2.0          {"groups": [{"id", "timers": [timer]}]} of a category
//   "jarvo.m.timer.all.list" 2.0            [{"category", "groups"}] of a target
//   "jarvo.m.timer.category.list" 1.0       [{"category", "status"}] of a target
//   "jarvo.m.timer.category.status.update" 1.0  switches a category
//   "jarvo.m.device.timezone.update" 1.0    a device's time zone
//
// The timers of the timer screens ("s.m.linkage.timer.*", "jarvo.m.timer.add"
// and ".update", which the cloud runs) are CloudLinkageTimerCalls, registered
// with these and reached through linkage().
//
// All need a session. A device target ("device", "mesh") must be a device
// the account sees and controls (15.1); a group target ("device_group",
// "mesh_group") the cloud holds must be one the account sees, a group it
// does not hold is kept per account. A category holds at most kLimit
// timers. The timers of targets the cloud holds run on its clock with
// those of CloudLinkageTimerCalls (CloudTimerRunner), while their category
// is on; a one-off timer is dated to its time's next coming and rests
// after it ran.
//
// Thread-safety: one lock over the timers.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "tools/cloud/CloudLinkageTimerCalls.h"

class LocalCloud;

class CloudTimerCalls : public std::enable_shared_from_this<CloudTimerCalls> {
public:
    static constexpr std::size_t kLimit = 30;

    static std::shared_ptr<CloudTimerCalls> registerInto(LocalCloud& cloud);

    // The categories of one target of an account: name -> {"status", "groups"}.
    Value categoriesOf(const std::string& uid, const std::string& bizId) const;
    std::string timezoneOf(const std::string& devId) const;
    CloudLinkageTimerCalls& linkage() const { return *m_linkage; }
    // The enabled categories' timers of the targets the cloud holds, as the
    // runner reads them ("id", "bizId", "type", "value", "devIds" besides).
    std::vector<Value> runnableTimers() const;
    void noteRan(const Value& timer, double due);
    // The device left the cloud: its timers and time zone go with it (its
    // id may come back in another home).
    void deviceRemoved(const std::string& devId);

    struct Target;

private:
    LocalCloud* m_cloud { nullptr };
    mutable std::mutex m_lock;
    // "target/" + bizId (or uid + "/" + bizId) -> category -> {"status", "groups"}.
    std::map<std::string, Value> m_targets;
    std::map<std::string, std::string> m_timezones;
    std::int64_t m_nextGroupId { 1000 };
    std::shared_ptr<CloudLinkageTimerCalls> m_linkage;
};
