/*
 * Answers the cloud's linkage timer calls and keeps the timers in memory, in one map guarded by
 * m_lock. An add or update first turns its parameters into a checked record (linkageRecordOf);
 * update, status and remove then go through withTimer, which finds the timer, checks the caller's
 * access to its target and runs the change under the lock. The list call reads copies through
 * timersOf. Access checks and record building, which ask the home store, run without the lock.
 * registerInto ties it together: it creates the object and its CloudTimerRunner, registers the
 * calls and starts the runner last.
 */
#include "tools/cloud/CloudLinkageTimerCalls.h"

#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudTimerRunner.h"
#include "tools/cloud/CloudTimerSchedule.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr std::size_t kLinkageAliasLimit = 100;

CloudReply linkageNotExists() { return CloudReply::error("NOT_EXISTS", "no such device or group"); }
CloudReply linkageParamError(const std::string& what) { return CloudReply::error("PARAM_ERROR", what); }

// Accepts "0000000" as well, which elsewhere in this file marks a one-off timer with a date
// instead of repeating days.
bool linkageIsMask(const std::string& loops)
{
    if (loops.size() != 7)
        return false;
    for (char c : loops)
        if (c != '0' && c != '1')
            return false;
    return true;
}

// Whether the caller sees and controls the target; the target's devices to
// command are filled for a device target.
std::optional<CloudReply> linkageRefusalFor(CloudCallContext& call, const std::string& bizId, const std::string& type)
{
    // An empty result means the caller may go on. A target that does not exist and one the caller
    // may not see give the same NOT_EXISTS, so the answer does not tell them apart. call.session
    // is dereferenced, so it must be set.
    CloudHomeStore homes(call.cloud.store());
    const std::string& uid = call.session->uid;
    if (type == "device")
        return homes.visibleDevice(bizId, uid) ? std::nullopt : std::optional<CloudReply>(linkageNotExists());
    if (type == "device_group") {
        auto group = homes.group(bizId);
        return group && homes.canSeeGroup(*group, uid) ? std::nullopt : std::optional<CloudReply>(linkageNotExists());
    }
    return linkageParamError("\"type\" must be \"device\" or \"device_group\"");
}

// The record an add or update keeps, or the refusal.
std::expected<Value, CloudReply> linkageRecordOf(CloudCallContext& call)
{
    // Checks the form of the parameters before it looks up the target, so a malformed request gets
    // PARAM_ERROR whether or not the target exists. Nothing is stored here; add and update decide
    // what becomes of the record.
    const Value& p = call.params;
    std::string bizId = p["bizId"].stringValue(), type = p["actionType"].stringValue();
    std::string time = p["time"].stringValue(), loops = p["loops"].stringValue(), status = p["status"].stringValue();
    if (bizId.empty())
        return std::unexpected(linkageParamError("a \"bizId\" is needed"));
    if (!CloudTimerSchedule::minuteOfDay(time))
        return std::unexpected(linkageParamError("\"time\" must be HH:mm"));
    if (!linkageIsMask(loops))
        return std::unexpected(linkageParamError("\"loops\" must be seven 0/1 characters"));
    if (status != "1" && status != "0")
        return std::unexpected(linkageParamError("\"status\" must be \"1\" or \"0\""));
    bool group = type == "device_group";
    if (type != "device" && !group)
        return std::unexpected(linkageParamError("\"actionType\" must be \"device\" or \"device_group\""));
    // The number must agree with "actionType": 0 for a device, 1 for a group. The contains test is
    // there so that a missing "bizType" is refused instead of being read as the 0 of a device.
    if (p["bizType"].intValue() != (group ? 1 : 0) || !p.contains("bizType"))
        return std::unexpected(linkageParamError("\"bizType\" does not fit the target"));
    const Value& instruct = p["instruct"];
    if (!instruct.isDictionary() || !instruct["dps"].isDictionary() || instruct["dps"].isEmpty())
        return std::unexpected(linkageParamError("\"instruct\" must name points to set"));
    std::string zoneName = p["timezoneId"].isString() ? p["timezoneId"].stringValue() : std::string();
    std::string offset = p["timeZone"].stringValue();
    // A zone name takes precedence: if given it must be known, and the offset then goes unchecked.
    // Only without a name must "timeZone" be a readable offset. Both are kept in the record.
    if (!zoneName.empty() && !NSTimeZone::timeZoneWithName(zoneName))
        return std::unexpected(linkageParamError("\"timezoneId\" names no zone"));
    if (zoneName.empty() && !CloudTimerSchedule::offsetSeconds(offset))
        return std::unexpected(linkageParamError("\"timeZone\" must be an offset such as +08:00"));
    std::string alias = p["aliasName"].stringValue();
    if (alias.size() > kLinkageAliasLimit)
        return std::unexpected(linkageParamError("\"aliasName\" is too long"));
    if (auto refused = linkageRefusalFor(call, bizId, type))
        return std::unexpected(*refused);

    // Stays empty for a group target; for a device target it holds the one device the instruction
    // names.
    Value devIds = Value::array();
    if (group) {
        if (instruct["groupId"].stringValue() != bizId)
            return std::unexpected(linkageParamError("the instruction's \"groupId\" must be the target"));
    } else {
        // The target itself, or a sub-device of it (a gateway's timer).
        std::string devId = instruct["devId"].stringValue();
        CloudHomeStore homes(call.cloud.store());
        auto device = homes.visibleDevice(devId, call.session->uid);
        if (!device)
            return std::unexpected(linkageNotExists());
        // With target "gw1" and instruction device "sub1", the record is accepted if the extras of
        // "sub1" name "gw1" as "parentId", and "devIds" becomes ["sub1"]. The caller must see the
        // sub-device itself, not just its gateway.
        if (devId != bizId && homes.deviceExtras(devId)["parentId"].stringValue() != bizId)
            return std::unexpected(linkageParamError("the instruction's \"devId\" must be the target or one of its sub-devices"));
        devIds.append(devId);
    }
    // The parameter names change here: "actionType" is kept as "type", the instruction's "dps" as
    // "value", and the text "1" or "0" of "status" becomes a boolean. The other functions read
    // these stored names.
    Value record = Value::dict({ { "bizId", bizId }, { "type", type }, { "time", time }, { "loops", loops },
        { "status", status == "1" }, { "isAppPush", p["isAppPush"].boolValue() }, { "aliasName", alias },
        { "timeZone", offset }, { "timezoneId", zoneName.empty() ? Value::null() : Value(zoneName) },
        { "value", instruct["dps"] }, { "devIds", devIds }, { "date", "" } });
    // Comes after the record is built because zoneOf reads the zone from it. A repeating timer
    // keeps an empty date, and so does a one-off for which nextDate finds none.
    if (loops == "0000000")
        record.set("date", CloudTimerSchedule::nextDate(time, CloudTimerSchedule::zoneOf(record), call.now).value_or(""));
    return record;
}

// What the list call answers of a kept record.
Value linkageAnswerOf(std::int64_t id, const Value& record)
{
    // Leaves out "bizId", "type" and "devIds", which the record holds for the cloud's own use. The
    // id is passed separately because the kept record does not contain it; it is the map key.
    return Value::dict({ { "id", id }, { "time", record["time"] }, { "loops", record["loops"] },
        { "status", record["status"] }, { "isAppPush", record["isAppPush"] }, { "aliasName", record["aliasName"] },
        { "date", record["date"] }, { "timeZone", record["timeZone"] }, { "timezoneId", record["timezoneId"] },
        { "value", record["value"] } });
}

} // namespace


// Returns copies with the id added, so the caller may use them without the lock and changes to
// them do not reach the kept timers.
std::vector<Value> CloudLinkageTimerCalls::timersOf(const std::string& bizId, const std::string& type) const
{
    std::lock_guard l(m_lock);
    std::vector<Value> out;
    for (const auto& [id, record] : m_timers)
        if (record["bizId"].stringValue() == bizId && record["type"].stringValue() == type) {
            Value entry = record;
            entry.set("id", id);
            out.push_back(entry);
        }
    return out;
}

std::vector<Value> CloudLinkageTimerCalls::allTimers() const
{
    std::lock_guard l(m_lock);
    std::vector<Value> out;
    for (const auto& [id, record] : m_timers) {
        Value entry = record;
        entry.set("id", id);
        out.push_back(entry);
    }
    return out;
}

// Stores the record as given, with neither the checks nor the kLimit count of the add call. Ids
// count upwards and are not reused after a removal.
std::int64_t CloudLinkageTimerCalls::keepTimer(Value record)
{
    std::lock_guard l(m_lock);
    std::int64_t id = m_nextId++;
    m_timers[id] = std::move(record);
    return id;
}

void CloudLinkageTimerCalls::removeTimersOf(const std::string& bizId, const std::string& type)
{
    std::lock_guard l(m_lock);
    std::erase_if(m_timers, [&](const auto& entry) {
        return entry.second["bizId"].stringValue() == bizId && entry.second["type"].stringValue() == type;
    });
}

// Does nothing if the timer is gone, so a caller working from an earlier copy need not check
// first. It sets the one field and leaves the others, such as the "date" of a one-off, as they
// are.
void CloudLinkageTimerCalls::setTimerField(std::int64_t id, const std::string& key, const Value& value)
{
    std::lock_guard l(m_lock);
    if (auto it = m_timers.find(id); it != m_timers.end())
        it->second.set(key, value);
}

std::vector<Value> CloudLinkageTimerCalls::runLog() const
{
    std::lock_guard l(m_lock);
    return m_runLog;
}

void CloudLinkageTimerCalls::noteRun(const Value& entry)
{
    std::lock_guard l(m_lock);
    // Bounded: the newest runs are what anyone asks about.
    if (m_runLog.size() >= 1000)
        m_runLog.erase(m_runLog.begin());
    m_runLog.push_back(entry);
}

std::shared_ptr<CloudLinkageTimerCalls> CloudLinkageTimerCalls::registerInto(LocalCloud& cloud)
{
    auto self = std::make_shared<CloudLinkageTimerCalls>();
    // The runner and the calls get this weak pointer, so they do not keep the object alive.
    // Whoever receives the returned pointer has to hold it; once it is gone, the calls that need
    // the timers answer SYSTEM_ERROR.
    std::weak_ptr<CloudLinkageTimerCalls> weak = self;
    auto runner = std::make_shared<CloudTimerRunner>(cloud, weak);
    self->m_runner = runner;
    // The callback owns a share of the runner, so the runner still exists when the cloud's end
    // calls stop() on it.
    cloud.whenDestroyed([runner] { runner->stop(); });

    // Runs `work` on the kept timer `id` under the lock once the caller may
    // reach its target.
    auto withTimer = [weak](CloudCallContext& call, const std::function<CloudReply(std::int64_t, Value&)>& work) {
        auto me = weak.lock();
        if (!me)
            return CloudReply::error("SYSTEM_ERROR", "the cloud is stopping");
        std::string idText = call.params["id"].stringValue();
        std::int64_t id = call.params["id"].intValue();
        // The text must be exactly the decimal form of the number read from it, so "07" and "7x"
        // are refused and cannot reach timer 7.
        if (idText.empty() || std::to_string(id) != idText)
            return linkageParamError("\"id\" must be a timer id");
        Value record;
        {
            std::lock_guard l(me->m_lock);
            auto it = me->m_timers.find(id);
            if (it == me->m_timers.end())
                return CloudReply::error("TIMER_NOT_FOUND", "no such timer");
            // Copied so that the access check below, which asks the home store, can run without
            // holding the lock.
            record = it->second;
        }
        if (auto refused = linkageRefusalFor(call, record["bizId"].stringValue(), record["type"].stringValue()))
            return *refused;
        std::lock_guard l(me->m_lock);
        // Looked up again because the timer may have been removed while the lock was free. The
        // access check still holds for what is found, since update refuses to move a timer to
        // another target.
        auto it = me->m_timers.find(id);
        if (it == me->m_timers.end())
            return CloudReply::error("TIMER_NOT_FOUND", "no such timer");
        // Runs with m_lock held, so `work` must change the entry or the map directly and not call
        // methods that take the lock, such as setTimerField.
        return work(id, it->second);
    };

    cloud.registerApi("s.m.linkage.timer.get.v2", CloudApiEntry { { "1.0" }, true, [weak](CloudCallContext& call) {
        auto me = weak.lock();
        if (!me)
            return CloudReply::error("SYSTEM_ERROR", "the cloud is stopping");
        std::string bizId = call.params["bizId"].stringValue(), type = call.params["type"].stringValue();
        if (bizId.empty())
            return linkageParamError("a \"bizId\" is needed");
        if (auto refused = linkageRefusalFor(call, bizId, type))
            return *refused;
        Value list = Value::array();
        // timersOf takes the lock itself and adds the "id" read here. A target without timers
        // gives an empty list, not an error.
        for (const auto& record : me->timersOf(bizId, type))
            list.append(linkageAnswerOf(record["id"].intValue(), record));
        return CloudReply::ok(list);
    } });

    cloud.registerApi("jarvo.m.timer.add", CloudApiEntry { { "2.0" }, true, [weak](CloudCallContext& call) {
        auto me = weak.lock();
        if (!me)
            return CloudReply::error("SYSTEM_ERROR", "the cloud is stopping");
        if (call.params.contains("id"))
            return linkageParamError("an add carries no \"id\"");
        auto record = linkageRecordOf(call);
        if (!record)
            return record.error();
        // Held from the count to the insert, so two adds at once cannot both take the last free
        // place. keepTimer is not used for the insert because it would lock again.
        std::lock_guard l(me->m_lock);
        std::size_t count = 0;
        for (const auto& [id, kept] : me->m_timers)
            count += kept["bizId"] == (*record)["bizId"] && kept["type"] == (*record)["type"];
        if (count >= kLimit)
            return CloudReply::error("TIMER_LIMIT", "a device or group holds at most 30 timers");
        std::int64_t id = me->m_nextId++;
        me->m_timers[id] = *record;
        return CloudReply::ok(Value::dict({ { "id", id } }));
    } });

    // Replaces the whole record, so the call must carry every field an add needs; "status" and a
    // one-off's "date" are set anew from it. The id stays, being the map key.
    cloud.registerApi("jarvo.m.timer.update", CloudApiEntry { { "2.0" }, true, [withTimer](CloudCallContext& call) {
        auto record = linkageRecordOf(call);
        if (!record)
            return record.error();
        return withTimer(call, [&](std::int64_t, Value& kept) {
            if (kept["bizId"] != (*record)["bizId"] || kept["type"] != (*record)["type"])
                return linkageParamError("a timer stays with its target");
            // `kept` refers to the entry in the map, so this assignment is what stores the update.
            kept = *record;
            return CloudReply::ok(true);
        });
    } });

    cloud.registerApi("s.m.linkage.timer.status", CloudApiEntry { { "1.0" }, true, [withTimer](CloudCallContext& call) {
        std::string status = call.params["status"].stringValue();
        if (status != "1" && status != "0")
            return linkageParamError("\"status\" must be \"1\" or \"0\"");
        return withTimer(call, [&](std::int64_t, Value& kept) {
            // Switching off changes only this field. A one-off keeps its old date until it is
            // switched on again, when that date may have passed and is worked out anew from the
            // stored time and zone.
            kept.set("status", status == "1");
            // A one-off timer switched on runs at its time's next coming.
            if (status == "1" && kept["loops"].stringValue() == "0000000")
                kept.set("date", CloudTimerSchedule::nextDate(kept["time"].stringValue(),
                                     CloudTimerSchedule::zoneOf(kept), call.now).value_or(""));
            return CloudReply::ok(true);
        });
    } });

    cloud.registerApi("s.m.linkage.timer.remove", CloudApiEntry { { "1.0" }, true, [withTimer, weak](CloudCallContext& call) {
        return withTimer(call, [&](std::int64_t id, Value&) {
            // Erases straight from the map, as withTimer already holds the lock. This destroys the
            // entry that withTimer passed in, so nothing may touch that reference afterwards;
            // withTimer returns at once.
            if (auto me = weak.lock())
                me->m_timers.erase(id);
            return CloudReply::ok(true);
        });
    } });

    // Needs no timer state, so it captures nothing. An empty "devId" is answered with false, while
    // a device the caller cannot see is refused with NOT_EXISTS.
    cloud.registerApi("jarvo.m.timer.support.notice", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        std::string devId = call.params["devId"].stringValue();
        if (devId.empty())
            return CloudReply::ok(false);
        CloudHomeStore homes(call.cloud.store());
        if (!homes.visibleDevice(devId, call.session->uid))
            return linkageNotExists();
        return CloudReply::ok(true);
    } });

    // Started only when the stop callback and all the calls are in place.
    runner->start();
    return self;
}
