/*
 * Keeps each account's do-not-disturb switch and periods in memory and decides from them whether a
 * device's alarm is held back. Handlers that touch these tables share one object, which
 * registerInto also returns so that quiet() can be asked on the same data. Add and update check
 * their input with readPeriod before they take the lock. quiet() turns the time into a minute of
 * the local week and lets covers() judge the periods that name the device. The tables are not
 * written to the store, so a new object starts empty.
 */
#include "tools/cloud/CloudDndCalls.h"

#include <algorithm>
#include <cmath>

#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudSceneRules.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kMinutesPerWeek = 7 * kMinutesPerDay;

// One flag per day: "1000001" is Sunday and Saturday. All zeros is refused, since such a period
// would never cover anything.
bool validLoops(const std::string& loops)
{
    return loops.size() == 7 && loops.find_first_not_of("01") == std::string::npos && loops.find('1') != std::string::npos;
}

// A period has no time zone of its own; quiet() gets the offset from its caller.
Value periodJSON(const CloudDndCalls::Period& p)
{
    Value devIds = Value::array();
    for (const auto& id : p.devIds)
        devIds.append(id);
    // The list sends the devices as JSON text, as the app expects.
    return Value::dict({ { "id", p.id }, { "startTime", p.startTime }, { "endTime", p.endTime },
        { "devIds", devIds.toJSON() }, { "loops", p.loops }, { "timezoneId", "" }, { "timezone", "" } });
}

// The period of an add or update call, or the reason it is refused.
std::optional<std::string> readPeriod(const Value& p, CloudHomeStore& homes, const std::string& uid,
    CloudDndCalls::Period& out)
{
    out.startTime = p["startTime"].stringValue();
    out.endTime = p["endTime"].stringValue();
    out.loops = p["loops"].stringValue();
    // The times are checked here but kept as text; covers() parses them again on each use.
    if (!CloudDndCalls::minutesOf(out.startTime) || !CloudDndCalls::minutesOf(out.endTime))
        return "startTime and endTime are HH:mm";
    if (!validLoops(out.loops))
        return "loops is 7 of 0 and 1, at least one 1";
    // An empty list passes: the period is kept but holds back no alarm.
    if (!p["devIds"].isArray())
        return "devIds is a list of device ids";
    out.devIds.clear();
    for (const auto& id : p["devIds"].arrayValue()) {
        // One bad id refuses the whole call. By then `out` is partly filled, so callers must drop
        // it when a reason comes back.
        if (!id.isString() || !homes.visibleDevice(id.stringValue(), uid))
            return "devIds holds a device the account does not have";
        out.devIds.push_back(id.stringValue());
    }
    return std::nullopt;
}

} // namespace

std::optional<int> CloudDndCalls::minutesOf(const std::string& time)
{
    // The length is checked first, so the fixed indexes below stay inside the text; "7:30" fails
    // here.
    if (time.size() != 5 || time[2] != ':')
        return std::nullopt;
    for (int i : { 0, 1, 3, 4 })
        if (time[std::size_t(i)] < '0' || time[std::size_t(i)] > '9')
            return std::nullopt;
    int hour = (time[0] - '0') * 10 + (time[1] - '0');
    int minute = (time[3] - '0') * 10 + (time[4] - '0');
    // "23:59" gives 1439, the highest result; "24:00" is refused.
    if (hour > 23 || minute > 59)
        return std::nullopt;
    return hour * 60 + minute;
}

bool CloudDndCalls::covers(const Period& period, int minuteOfWeek)
{
    auto start = minutesOf(period.startTime);
    auto end = minutesOf(period.endTime);
    if (!start || !end || period.loops.size() != 7)
        return false;
    // From 22:00 to 07:00 is 1440 - 1320 + 420 = 540 minutes; equal times give the full 1440.
    int length = *end > *start ? *end - *start : *end < *start ? kMinutesPerDay - *start + *end : kMinutesPerDay;
    // A flag stands for the day a period starts on, so the hours after midnight belong to the day
    // before.
    for (int day = 0; day < 7; ++day) {
        if (period.loops[std::size_t(day)] != '1')
            continue;
        // Saturday 22:00 starts at 6 * 1440 + 1320 = 9960. For Sunday 01:00, minute 60, the
        // difference of -9900 wraps to 180, which is below 540 and so covered.
        int from = day * kMinutesPerDay + *start;
        // Minutes since the period's start, across the week's end.
        int since = ((minuteOfWeek - from) % kMinutesPerWeek + kMinutesPerWeek) % kMinutesPerWeek;
        // The end is exclusive: at 07:00 `since` is 540 and the period is over.
        if (since < length)
            return true;
    }
    return false;
}

bool CloudDndCalls::quiet(const std::string& uid, const std::string& devId, double now, int utcOffsetSeconds) const
{
    // Held for the whole check. The mutex is not recursive, so calling periodsOf() or setOpen()
    // from here would deadlock; covers() takes no lock.
    std::lock_guard guard(m_lock);
    auto open = m_open.find(uid);
    if (open == m_open.end() || !open->second)
        return false;
    auto periods = m_periods.find(uid);
    if (periods == m_periods.end())
        return false;
    // floor, not a plain cast, keeps times before 1970 in the right minute. With `now` 0 and an
    // offset of -3600 this is -60; adding four days gives 5700, which is Wednesday 23:00.
    auto localMinutes = static_cast<long long>(std::floor((now + utcOffsetSeconds) / 60.0));
    // 1970-01-01 was a Thursday: day 4 counting from Sunday.
    int minuteOfWeek = int(((localMinutes + 4LL * kMinutesPerDay) % kMinutesPerWeek + kMinutesPerWeek) % kMinutesPerWeek);
    for (const auto& p : periods->second) {
        if (std::find(p.devIds.begin(), p.devIds.end(), devId) != p.devIds.end() && covers(p, minuteOfWeek))
            return true;
    }
    return false;
}

// Periods are left alone, so they apply again once the switch is back on.
void CloudDndCalls::setOpen(const std::string& uid, bool open)
{
    std::lock_guard guard(m_lock);
    m_open[uid] = open;
}

// Returns a copy, so the caller can walk it without the lock while other threads change the table.
std::vector<CloudDndCalls::Period> CloudDndCalls::periodsOf(const std::string& uid) const
{
    std::lock_guard guard(m_lock);
    auto it = m_periods.find(uid);
    return it == m_periods.end() ? std::vector<Period> {} : it->second;
}

std::shared_ptr<CloudDndCalls> CloudDndCalls::registerInto(LocalCloud& cloud)
{
    auto self = std::make_shared<CloudDndCalls>();
    // Handlers capture this pointer by value, so the tables live as long as any such handler, even
    // if the caller drops the result.
    auto tables = self;

    cloud.registerApi("jarvo.m.device.alarm.nodisturb.setting", CloudApiEntry { { "1.0" }, true, [tables](CloudCallContext& call) {
        const Value& open = call.params["open"];
        if (!open.isBool() && !open.isInteger())
            return cloudParamError("open is a boolean");
        tables->setOpen(cloudUidOf(call), open.boolValue());
        return CloudReply::ok(true);
    } });

    cloud.registerApi("jarvo.m.device.alarm.nodisturb.status", CloudApiEntry { { "1.0" }, true, [tables](CloudCallContext& call) {
        // find, unlike operator[], adds no entry for an account that never set the switch.
        std::lock_guard guard(tables->m_lock);
        auto it = tables->m_open.find(cloudUidOf(call));
        return CloudReply::ok(it != tables->m_open.end() && it->second);
    } });

    cloud.registerApi("jarvo.m.device.alarm.nodisturb.list", CloudApiEntry { { "1.0" }, true, [tables](CloudCallContext& call) {
        Value out = Value::array();
        for (const auto& p : tables->periodsOf(cloudUidOf(call)))
            out.append(periodJSON(p));
        return CloudReply::ok(out);
    } });

    registerHomeStoreApi(cloud, "jarvo.m.device.alarm.nodisturb.devices", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        Value out = Value::array();
        // The home's id goes out as "ownerId", here and in the two lookups below.
        for (const auto& home : homes.homesOf(cloudUidOf(call))) {
            Value devices = Value::array();
            for (const auto& d : homes.devicesSeenIn(home.homeId, cloudUidOf(call)))
                devices.append(Value::dict({ { "devId", d.devId }, { "deviceName", d.name } }));
            // Invitations and homes without a device the account sees offer nothing to choose.
            if (devices.count() == 0)
                continue;
            out.append(Value::dict({ { "locationName", home.name }, { "ownerId", home.homeId }, { "devices", devices } }));
        }
        return CloudReply::ok(out);
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.alarm.nodisturb.add", { "1.0" }, [tables](CloudCallContext& call, CloudHomeStore& homes) {
        Period period;
        if (auto refused = readPeriod(call.params, homes, cloudUidOf(call), period))
            return cloudParamError(*refused);
        // Taken only after readPeriod, so the home lookups do not run under this lock.
        std::lock_guard guard(tables->m_lock);
        // One counter serves all accounts and advances under the lock, so no two periods of this
        // object share an id.
        period.id = tables->m_nextId++;
        tables->m_periods[cloudUidOf(call)].push_back(period);
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.alarm.nodisturb.update", { "1.0" }, [tables](CloudCallContext& call, CloudHomeStore& homes) {
        Period period;
        if (auto refused = readPeriod(call.params, homes, cloudUidOf(call), period))
            return cloudParamError(*refused);
        // The stored period is replaced as a whole, so an update must send all four fields, not
        // just the changed one.
        period.id = call.params["id"].intValue();
        std::lock_guard guard(tables->m_lock);
        auto& list = tables->m_periods[cloudUidOf(call)];
        // Only the caller's own list is searched; another account's period id is answered as not
        // existing.
        auto it = std::find_if(list.begin(), list.end(), [&](const Period& p) { return p.id == period.id; });
        if (it == list.end())
            return CloudReply::error("DND_NOT_EXIST", "no such period");
        *it = period;
        return CloudReply::ok(true);
    });

    cloud.registerApi("jarvo.m.device.alarm.nodisturb.remove", CloudApiEntry { { "1.0" }, true, [tables](CloudCallContext& call) {
        std::int64_t id = call.params["id"].intValue();
        std::lock_guard guard(tables->m_lock);
        auto& list = tables->m_periods[cloudUidOf(call)];
        // Zero erased means the id is not in this account's list.
        if (std::erase_if(list, [&](const Period& p) { return p.id == id; }) == 0)
            return CloudReply::error("DND_NOT_EXIST", "no such period");
        return CloudReply::ok(true);
    } });

    registerHomeStoreApi(cloud, "jarvo.m.device.family.get", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string devId = call.params["devId"].stringValue();
        auto device = homes.visibleDevice(devId, cloudUidOf(call));
        if (!device)
            return CloudReply::error("DEVICE_NOT_EXIST", "the account has no such device");
        auto home = call.cloud.store().home(device->homeId);
        // Belonging to the home comes first: an account that is a member and also has the device
        // shared to it gets "isSharing" false.
        bool member = homes.roleOf(device->homeId, cloudUidOf(call)) != CloudHomeStore::Role::None
            || homes.isCustomMember(device->homeId, cloudUidOf(call));
        return CloudReply::ok(Value::dict({ { "ownerId", device->homeId }, { "name", home ? home->name : std::string() },
            { "isSharing", !member && homes.isDeviceSharedTo(devId, cloudUidOf(call)) } }));
    });

    // Only a rule of a home the account belongs to is named.
    registerHomeStoreApi(cloud, "jarvo.m.linkage.rule.queryFamilyName", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto rule = CloudSceneRules::rule(call.cloud.store(), call.params["ruleId"].stringValue());
        std::int64_t homeId = rule ? (*rule)["homeId"].intValue() : 0;
        // The role is looked up only when the rule was found, so the placeholder home id 0 is
        // never used. An unknown rule and one of a foreign home get the same answer.
        bool member = rule
            && (homes.roleOf(homeId, cloudUidOf(call)) != CloudHomeStore::Role::None || homes.isCustomMember(homeId, cloudUidOf(call)));
        if (!member)
            return CloudReply::error("RULE_NOT_EXIST", "the account has no such automation");
        auto home = call.cloud.store().home(homeId);
        return CloudReply::ok(Value::dict({ { "ownerId", homeId }, { "name", home ? home->name : std::string() } }));
    });
    return self;
}
