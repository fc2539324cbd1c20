#pragma once
// CloudDndCalls: the do-not-disturb periods of device alarms, per account,
// and the home lookups of a message's link (docs/protocols.md, section 25):
//
//   "jarvo.m.device.alarm.nodisturb.setting" 1.0  "open" -> true (the master switch)
//   "jarvo.m.device.alarm.nodisturb.status" 1.0   -> the master switch, off at first
//   "jarvo.m.device.alarm.nodisturb.list" 1.0     -> [period], "devIds" as JSON text
//   "jarvo.m.device.alarm.nodisturb.devices" 1.0  -> [{"locationName", "ownerId", "devices": [{"devId", "deviceName"}]}]
//   "jarvo.m.device.alarm.nodisturb.add" 1.0      "startTime", "endTime", "devIds", "loops" -> true
//   "jarvo.m.device.alarm.nodisturb.update" 1.0   "id" and the four of add -> true
//   "jarvo.m.device.alarm.nodisturb.remove" 1.0   "id" -> true
//   "jarvo.m.device.family.get" 1.0               "devId" -> {"ownerId", "name", "isSharing"}
//   "jarvo.m.linkage.rule.queryFamilyName" 1.0    "ruleId" -> {"ownerId", "name"}
//
// A period covers only devices the account sees. quiet() tells the push
// service whether an alarm of a device falls in a period now, in the
// account's time zone: with the master switch on, a period whose day
// ("loops", Sunday first) is today covers from its start to its end, into
// the next day when the end is earlier; equal times cover the whole day.
//
// Thread-safety: handlers run on server threads; one lock over the tables.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class LocalCloud;

class CloudDndCalls {
public:
    static std::shared_ptr<CloudDndCalls> registerInto(LocalCloud& cloud);

    struct Period {
        std::int64_t id { 0 };
        std::string startTime;
        std::string endTime;
        std::vector<std::string> devIds;
        std::string loops;
    };

    // Whether an alarm of `devId` for `uid` is held back at `now` (seconds
    // since 1970), the account's zone `utcOffsetSeconds` from UTC then.
    bool quiet(const std::string& uid, const std::string& devId, double now, int utcOffsetSeconds) const;
    // The rule alone: `minuteOfWeek` counts from Sunday 00:00 local time.
    static bool covers(const Period& period, int minuteOfWeek);
    // "HH:mm" -> minutes of the day; nullopt when malformed.
    static std::optional<int> minutesOf(const std::string& time);

    void setOpen(const std::string& uid, bool open);
    std::vector<Period> periodsOf(const std::string& uid) const;

private:
    mutable std::mutex m_lock;
    std::int64_t m_nextId { 1 };
    std::map<std::string, bool> m_open;
    std::map<std::string, std::vector<Period>> m_periods;
};
