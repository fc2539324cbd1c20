#pragma once
// CloudLinkageTimerCalls: the local cloud's timers of the timer screens
// (docs/protocols.md, section 23.1), kept per target (a device or a device
// group) and run on the cloud's clock:
//
//   "s.m.linkage.timer.get.v2" 1.0    {"bizId", "type"} -> [timer record]
//   "jarvo.m.timer.add" 2.0           a timer of a target -> {"id"}
//   "jarvo.m.timer.update" 2.0        replaces timer "id"
//   "s.m.linkage.timer.status" 1.0    {"id", "status": "1"/"0"}
//   "s.m.linkage.timer.remove" 1.0    {"id"}
//   "jarvo.m.timer.support.notice" 1.0  {"devId"} -> whether push notices are offered
//
// Who may: whoever sees and controls the target (15.1): the home's owner
// and members, a custom member only for devices of its rooms and groups of
// such devices, an account the target is shared with. Anyone else hears
// NOT_EXISTS, as for any device it may not see. A target holds at most
// kLimit timers.
//
// Running (CloudTimerRunner) sends each due, enabled timer's points to its
// devices through the cloud's broker client; a one-off timer is switched
// off after it ran.
//
// Thread-safety: one lock over the timers; any thread.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class LocalCloud;
class CloudTimerRunner;

class CloudLinkageTimerCalls : public std::enable_shared_from_this<CloudLinkageTimerCalls> {
public:
    static constexpr std::size_t kLimit = 30;

    static std::shared_ptr<CloudLinkageTimerCalls> registerInto(LocalCloud& cloud);

    // The kept records of a target, in id order (as the list call answers,
    // with "bizId", "type", "devIds" and "lastRun" besides).
    std::vector<Value> timersOf(const std::string& bizId, const std::string& type) const;
    std::vector<Value> allTimers() const;
    // Keeps a record as an add would (the demo's timers); its id.
    std::int64_t keepTimer(Value record);
    void removeTimersOf(const std::string& bizId, const std::string& type);
    // Changes one kept record (the runner marks what ran).
    void setTimerField(std::int64_t id, const std::string& key, const Value& value);
    // One line per run: {"id", "devId", "dps", "outcome"} ("ok" or an error symbol).
    std::vector<Value> runLog() const;
    void noteRun(const Value& entry);
    CloudTimerRunner& runner() const { return *m_runner; }

private:
    mutable std::mutex m_lock;
    std::map<std::int64_t, Value> m_timers;
    std::vector<Value> m_runLog;
    std::int64_t m_nextId { 7001 };
    std::shared_ptr<CloudTimerRunner> m_runner;
};
