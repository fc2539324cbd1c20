/*
 * Keeps the timers people set on devices and groups and serves the calls that edit them. m_targets
 * maps a target key to its categories; a category has a status and a list of groups, and a group
 * holds its id and its timer. Calls on these go through withTarget, which checks the caller, takes
 * m_lock and runs the edit. The timer runner pulls the result through runnableTimers() and reports
 * runs back through noteRan(). Handlers and runner hold weak pointers, so the object returned by
 * registerInto() must be kept.
 */
#include "tools/cloud/CloudTimerCalls.h"

#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudOwnership.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudTimerRunner.h"
#include "tools/cloud/CloudTimerSchedule.h"
#include "tools/cloud/LocalCloud.h"

namespace {

bool isGroupKind(const std::string& kind)
{
    return kind == "device_group" || kind == "mesh_group";
}

bool isKnownKind(const std::string& kind)
{
    return kind == "device" || kind == "mesh" || isGroupKind(kind);
}

// The target's id and kind under the keys a call uses; an error reply
// when they do not hold or the caller may not reach the target: a device
// it does not see and control, a group of the cloud it cannot see.
std::optional<CloudReply> checkTarget(CloudCallContext& call, const std::string& bizId, const std::string& kind)
{
    if (bizId.empty() || !isKnownKind(kind))
        return CloudReply::error("PARAM_ERROR", "a target id and a known target kind are needed");
    CloudHomeStore homes(call.cloud.store());
    // The kinds device and mesh both go this way: the id must be a device visible to the account.
    if (!isGroupKind(kind))
        return homes.visibleDevice(bizId, call.session->uid) ? std::nullopt
                                                              : std::optional<CloudReply>(CloudOwnership::refused());
    // A group the cloud does not know is let through; targetKey then files its timers under the
    // account, apart from other people's.
    if (auto group = homes.group(bizId); group && !homes.canSeeGroup(*group, call.session->uid))
        return CloudReply::error("PERMISSION_DENIED", "the group is not one the account may reach");
    return std::nullopt;
}

// A kept timer's zone: "timeZone" of the add is a zone name or an offset
// such as "+01:00", kept as "timezoneId".
NSTimeZone zoneOf(const Value& timer)
{
    // The stored timer does not say whether its zone is a name or an offset, so the text is passed
    // under both keys.
    Value zone = timer["timezoneId"];
    return CloudTimerSchedule::zoneOf(Value::dict({ { "timezoneId", zone }, { "timeZone", zone } }));
}

// The stored timer of an instruction list and the call's settings; a
// one-off timer is dated to its time's next coming in its zone.
std::optional<Value> timerOf(const Value& p, double now)
{
    const Value& instruct = p["instruct"];
    if (!instruct.isArray() || instruct.arrayValue().size() != 1 || !instruct.arrayValue()[0].isDictionary())
        return std::nullopt;
    const Value& entry = instruct.arrayValue()[0];
    if (entry["time"].stringValue().empty() || p["loops"].stringValue().empty())
        return std::nullopt;
    // A missing dps becomes an empty dictionary and the optional settings get a fixed type, so
    // readers find every key. The status starts as on; an update puts the earlier one back.
    Value timer = Value::dict({ { "time", entry["time"] }, { "dps", entry["dps"].isDictionary() ? entry["dps"] : Value::dict() },
        { "loops", p["loops"] }, { "status", true }, { "timezoneId", p["timeZone"].stringValue() },
        { "aliasName", p["aliasName"].stringValue() }, { "isAppPush", p["isAppPush"].boolValue() },
        { "date", "" } });
    // Seven zeros mean no repeat. The date is worked out last because zoneOf reads timezoneId from
    // the timer just built; a repeating timer, or a time with no next date, keeps an empty date.
    if (p["loops"].stringValue() == "0000000")
        timer.set("date", CloudTimerSchedule::nextDate(entry["time"].stringValue(), zoneOf(timer), now).value_or(""));
    return timer;
}

// Where a target's categories are kept: with the target when the cloud
// knows it (everyone who reaches it sees the same timers), else per account.
std::string targetKey(const LocalCloud& cloud, const std::string& uid, const std::string& bizId)
{
    CloudHomeStore homes(cloud.store());
    // A known device d1 gives target/d1 for every account; an unknown g7 asked for by u1 gives
    // u1/g7. runnableTimers relies on the prefix to tell the two apart.
    if (cloud.store().device(bizId) || homes.group(bizId))
        return "target/" + bizId;
    return uid + "/" + bizId;
}

} // namespace

Value CloudTimerCalls::categoriesOf(const std::string& uid, const std::string& bizId) const
{
    std::string key = targetKey(*m_cloud, uid, bizId);
    std::lock_guard l(m_lock);
    auto it = m_targets.find(key);
    return it == m_targets.end() ? Value::dict() : it->second;
}

std::string CloudTimerCalls::timezoneOf(const std::string& devId) const
{
    std::lock_guard l(m_lock);
    auto it = m_timezones.find(devId);
    return it == m_timezones.end() ? std::string() : it->second;
}

std::shared_ptr<CloudTimerCalls> CloudTimerCalls::registerInto(LocalCloud& cloud)
{
    auto self = std::make_shared<CloudTimerCalls>();
    // Set before the source is added below, since runnableTimers reads the store through it. It is
    // a plain pointer: the cloud must outlive this object.
    self->m_cloud = &cloud;
    self->m_linkage = CloudLinkageTimerCalls::registerInto(cloud);
    std::weak_ptr<CloudTimerCalls> runnable = self;
    // The source is a pair: one function lists the timers, the other is told which one ran. With
    // weak pointers it does not keep this object alive, and lists nothing once it is gone.
    self->m_linkage->runner().addSource({ [runnable] {
        auto me = runnable.lock();
        return me ? me->runnableTimers() : std::vector<Value>();
    }, [runnable](const Value& timer, double due) {
        if (auto me = runnable.lock())
            me->noteRan(timer, due);
    } });
    std::weak_ptr<CloudTimerCalls> weak = self;
    // Runs `change` on the categories of the call's target under the lock.
    auto withTarget = [weak](CloudCallContext& call, const std::string& bizId, const std::string& kind,
                          const std::function<CloudReply(Value& categories, std::int64_t& nextId)>& change) {
        // Checked first, so a refused call neither waits for the lock nor creates an entry.
        if (auto refused = checkTarget(call, bizId, kind))
            return *refused;
        auto me = weak.lock();
        if (!me)
            return CloudReply::error("SYSTEM_ERROR", "the cloud is stopping");
        std::string key = targetKey(call.cloud, call.session->uid, bizId);
        std::lock_guard l(me->m_lock);
        // The index creates the entry for a target seen for the first time, even on a list call;
        // it is then turned into an empty dictionary.
        Value& categories = me->m_targets[key];
        if (!categories.isDictionary())
            categories = Value::dict();
        // The edit runs with the lock held, so its read, change and write back cannot mix with
        // another call's or with noteRan.
        return change(categories, me->m_nextGroupId);
    };
    // The index of a timer group within a category's groups, or -1.
    auto groupIndex = [](const Value& groups, const std::string& groupId) {
        const auto& list = groups.arrayValue();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]["id"].stringValue() == groupId)
                return long(i);
        // The L is needed: a lambda's return type is deduced, and both returns must be long.
        return -1L;
    };

    cloud.registerApi("jarvo.m.timer.group.add", CloudApiEntry { { "4.0" }, true, [withTarget](CloudCallContext& call) {
        const Value& p = call.params;
        std::string kind = p["actionType"].stringValue();
        // bizType must be 1 for the two group kinds and 0 for the rest: mesh_group with 0 is
        // refused. An unknown kind counts as the rest here and is refused by checkTarget.
        if (p["bizType"].intValue() != (isGroupKind(kind) ? 1 : 0) || p["category"].stringValue().empty())
            return CloudReply::error("PARAM_ERROR", "a category and a bizType that fits the target kind are needed");
        auto timer = timerOf(p, call.now);
        if (!timer)
            return CloudReply::error("PARAM_ERROR", "loops and one instruction with a time are needed");
        return withTarget(call, p["bizId"].stringValue(), kind, [&](Value& categories, std::int64_t& nextId) {
            std::string category = p["category"].stringValue();
            // A new category starts switched on, with status 1; an existing one keeps its status,
            // so a timer added to a category that is off does not run yet.
            Value entry = categories.contains(category) ? categories[category]
                                                        : Value::dict({ { "status", 1 }, { "groups", Value::array() } });
            if (entry["groups"].arrayValue().size() >= kLimit)
                return CloudReply::error("TIMER_LIMIT", "a category of a device or group holds at most 30 timers");
            // One counter serves all targets, so two of them do not share an id; a refused add
            // uses none up.
            std::string id = std::to_string(nextId++);
            Value groups = entry["groups"];
            groups.append(Value::dict({ { "id", id }, { "timers", Value::array({ *timer }) } }));
            // groups and entry are working values: the new timer is kept only once groups is back
            // in entry and entry back in categories.
            entry.set("groups", groups);
            categories.set(category, entry);
            return CloudReply::ok(Value::dict({ { "id", id } }));
        });
    } });

    cloud.registerApi("jarvo.m.timer.group.update", CloudApiEntry { { "4.0" }, true, [withTarget, groupIndex](CloudCallContext& call) {
        const Value& p = call.params;
        std::string kind = p["actionType"].stringValue();
        if (p["bizType"].intValue() != (isGroupKind(kind) ? 1 : 0))
            return CloudReply::error("PARAM_ERROR", "the bizType does not fit the target kind");
        auto timer = timerOf(p, call.now);
        if (!timer)
            return CloudReply::error("PARAM_ERROR", "loops and one instruction with a time are needed");
        return withTarget(call, p["bizId"].stringValue(), kind, [&](Value& categories, std::int64_t&) {
            std::string category = p["category"].stringValue();
            Value entry = categories[category];
            Value groups = entry["groups"];
            long at = groupIndex(groups, p["groupId"].stringValue());
            if (at < 0)
                return CloudReply::error("TIMER_NOT_FOUND", "no such timer in the category");
            // A change carries no state: a timer switched off stays off.
            const Value& before = groups.arrayValue()[std::size_t(at)]["timers"][0];
            // timerOf sets the status to on, so the earlier one is carried over. The rest of the
            // timer is replaced, and a lastRun kept by noteRan goes with it.
            if (before.isDictionary() && before.contains("status"))
                timer->set("status", before["status"].boolValue());
            // Rebuilt in order, so the changed group keeps its place and id: of 4, 5, 6 with 5
            // changed, the list is still 4, 5, 6.
            Value list = Value::array();
            for (long i = 0; i < long(groups.arrayValue().size()); ++i)
                list.append(i == at ? Value::dict({ { "id", p["groupId"].stringValue() }, { "timers", Value::array({ *timer }) } })
                                  : groups.arrayValue()[std::size_t(i)]);
            entry.set("groups", list);
            categories.set(category, entry);
            return CloudReply::ok(true);
        });
    } });

    cloud.registerApi("jarvo.m.timer.group.status.update", CloudApiEntry { { "2.0" }, true, [withTarget, groupIndex](CloudCallContext& call) {
        const Value& p = call.params;
        // This call names the kind as type, not actionType, and needs no bizType.
        return withTarget(call, p["bizId"].stringValue(), p["type"].stringValue(), [&](Value& categories, std::int64_t&) {
            std::string category = p["category"].stringValue();
            Value entry = categories[category];
            Value groups = entry["groups"];
            long at = groupIndex(groups, p["groupId"].stringValue());
            if (at < 0)
                return CloudReply::error("TIMER_NOT_FOUND", "no such timer in the category");
            Value list = Value::array();
            for (long i = 0; i < long(groups.arrayValue().size()); ++i) {
                Value group = groups.arrayValue()[std::size_t(i)];
                if (i == at) {
                    Value timers = Value::array();
                    for (Value timer : group["timers"].arrayValue()) {
                        // Any number but 0 switches on. Switching a one-off timer off leaves its
                        // date as it was, because switching it on works the date out afresh.
                        timer.set("status", p["status"].intValue() != 0);
                        // A one-off timer switched on runs at its time's next coming.
                        if (p["status"].intValue() != 0 && timer["loops"].stringValue() == "0000000")
                            timer.set("date", CloudTimerSchedule::nextDate(timer["time"].stringValue(),
                                                  zoneOf(timer), call.now).value_or(""));
                        timers.append(timer);
                    }
                    group.set("timers", timers);
                }
                list.append(group);
            }
            entry.set("groups", list);
            categories.set(category, entry);
            return CloudReply::ok(true);
        });
    } });

    cloud.registerApi("jarvo.m.timer.group.remove", CloudApiEntry { { "2.0" }, true, [withTarget, groupIndex](CloudCallContext& call) {
        const Value& p = call.params;
        return withTarget(call, p["bizId"].stringValue(), p["type"].stringValue(), [&](Value& categories, std::int64_t&) {
            std::string category = p["category"].stringValue();
            Value entry = categories[category];
            Value groups = entry["groups"];
            long at = groupIndex(groups, p["groupId"].stringValue());
            if (at < 0)
                return CloudReply::error("TIMER_NOT_FOUND", "no such timer in the category");
            Value list = Value::array();
            // Taking out the last group leaves the category with an empty list and its status, so
            // a category switched off is still off for the next add.
            for (long i = 0; i < long(groups.arrayValue().size()); ++i)
                if (i != at)
                    list.append(groups.arrayValue()[std::size_t(i)]);
            entry.set("groups", list);
            categories.set(category, entry);
            return CloudReply::ok(true);
        });
    } });

    cloud.registerApi("jarvo.m.timer.group.list", CloudApiEntry { { "2.0" }, true, [withTarget](CloudCallContext& call) {
        const Value& p = call.params;
        return withTarget(call, p["bizId"].stringValue(), p["type"].stringValue(), [&](Value& categories, std::int64_t&) {
            // A category nobody has used answers with an empty list, not an error.
            Value groups = categories[p["category"].stringValue()]["groups"];
            return CloudReply::ok(Value::dict({ { "groups", groups.isArray() ? groups : Value::array() } }));
        });
    } });

    cloud.registerApi("jarvo.m.timer.all.list", CloudApiEntry { { "2.0" }, true, [withTarget](CloudCallContext& call) {
        const Value& p = call.params;
        return withTarget(call, p["bizId"].stringValue(), p["type"].stringValue(), [&](Value& categories, std::int64_t&) {
            Value list = Value::array();
            for (const auto& [name, entry] : categories.dictionaryValue())
                list.append(Value::dict({ { "category", name }, { "groups", entry["groups"] } }));
            return CloudReply::ok(list);
        });
    } });

    // The category calls name the target "devId" and carry no kind: a
    // device the cloud knows (refused unless the account's), else a group.
    auto kindOf = [](CloudCallContext& call, const std::string& id) -> std::string {
        // An id the cloud does not know as a device passes for a group, and checkTarget refuses it
        // only when it is a group the account cannot see.
        return call.cloud.store().device(id) ? "device" : "device_group";
    };

    cloud.registerApi("jarvo.m.timer.category.list", CloudApiEntry { { "1.0" }, true, [withTarget, kindOf](CloudCallContext& call) {
        std::string devId = call.params["devId"].stringValue();
        return withTarget(call, devId, kindOf(call, devId), [&](Value& categories, std::int64_t&) {
            Value list = Value::array();
            for (const auto& [name, entry] : categories.dictionaryValue())
                list.append(Value::dict({ { "category", name }, { "status", entry["status"] } }));
            return CloudReply::ok(list);
        });
    } });

    cloud.registerApi("jarvo.m.timer.category.status.update", CloudApiEntry { { "1.0" }, true, [withTarget, kindOf](CloudCallContext& call) {
        const Value& p = call.params;
        std::string devId = p["devId"].stringValue();
        return withTarget(call, devId, kindOf(call, devId), [&](Value& categories, std::int64_t&) {
            std::string category = p["category"].stringValue();
            // Only an add creates a category; a status for an unknown one is refused instead of
            // being stored without groups.
            if (!categories.contains(category))
                return CloudReply::error("TIMER_NOT_FOUND", "no such category");
            Value entry = categories[category];
            // The timers keep their own statuses, so switching the category off and on again
            // brings back the same ones. runnableTimers takes 0 as off and any other number as on.
            entry.set("status", p["status"].intValue());
            categories.set(category, entry);
            return CloudReply::ok(true);
        });
    } });

    cloud.registerApi("jarvo.m.device.timezone.update", CloudApiEntry { { "1.0" }, true, [weak](CloudCallContext& call) {
        const Value& p = call.params;
        std::string devId = p["devId"].stringValue();
        if (p["timezoneId"].stringValue().empty())
            return CloudReply::error("PARAM_ERROR", "a timezoneId is needed");
        if (!CloudOwnership::ownsDevice(call, devId))
            return CloudOwnership::refused();
        if (auto me = weak.lock()) {
            std::lock_guard l(me->m_lock);
            // Kept apart from the timers: each carries its own timezoneId, which this does not
            // change.
            me->m_timezones[devId] = p["timezoneId"].stringValue();
        }
        return CloudReply::ok(true);
    } });
    return self;
}

// Flattens target, category, group and timer into one list of copies, each tagged with where it
// came from. Timers that are switched off are included with their status, so the reader of the
// list must test it.
std::vector<Value> CloudTimerCalls::runnableTimers() const
{
    std::lock_guard l(m_lock);
    std::vector<Value> out;
    for (const auto& [key, categories] : m_targets) {
        // Targets kept per account are not the cloud's: nothing to command.
        if (!key.starts_with("target/"))
            continue;
        // The prefix has seven characters, so target/d1 gives d1.
        std::string bizId = key.substr(7);
        bool device = m_cloud->store().device(bizId).has_value();
        for (const auto& [category, entry] : categories.dictionaryValue()) {
            if (entry["status"].intValue() == 0)
                continue;
            for (const Value& group : entry["groups"].arrayValue())
                for (const Value& timer : group["timers"].arrayValue()) {
                    Value run = timer;
                    // noteRan finds the kept timer again by key, category and groupId; these tags
                    // exist in the copy only.
                    run.set("key", key);
                    run.set("category", category);
                    run.set("groupId", group["id"]);
                    run.set("id", group["id"]);
                    run.set("bizId", bizId);
                    run.set("type", device ? "device" : "device_group");
                    run.set("value", timer["dps"]);
                    run.set("timeZone", timer["timezoneId"]);
                    run.set("devIds", device ? Value::array({ bizId }) : Value::array());
                    out.push_back(run);
                }
        }
    }
    return out;
}

void CloudTimerCalls::deviceRemoved(const std::string& devId)
{
    {
        // The inner block ends before the linkage timers are removed, so m_lock is not held during
        // that call.
        std::lock_guard l(m_lock);
        m_targets.erase("target/" + devId);
        m_timezones.erase(devId);
    }
    m_linkage->removeTimersOf(devId, "device");
}

void CloudTimerCalls::noteRan(const Value& timer, double due)
{
    std::lock_guard l(m_lock);
    // The target can be removed between listing and running; there is then nothing to record.
    auto it = m_targets.find(timer["key"].stringValue());
    if (it == m_targets.end())
        return;
    Value& categories = it->second;
    std::string category = timer["category"].stringValue();
    Value entry = categories[category];
    Value groups = Value::array();
    for (Value group : entry["groups"].arrayValue()) {
        // A group removed in the meantime matches nothing, and the others are put back unchanged.
        if (group["id"] == timer["groupId"]) {
            Value timers = Value::array();
            for (Value kept : group["timers"].arrayValue()) {
                kept.set("lastRun", due);
                // A one-off timer has done its work.
                if (kept["loops"].stringValue() == "0000000")
                    kept.set("status", false);
                // A finished one-off timer stays in the list, switched off; the group status call
                // can switch it on again with a new date.
                timers.append(kept);
            }
            group.set("timers", timers);
        }
        groups.append(group);
    }
    entry.set("groups", groups);
    categories.set(category, entry);
}
