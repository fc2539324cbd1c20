#include "tools/cloud/CloudMultiControlCalls.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudLinkageStore.h"
#include "tools/cloud/CloudSceneRules.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

CloudReply mcNotExists(const std::string& what = "no such device") { return CloudReply::error("NOT_EXISTS", what); }
CloudReply mcParam(const std::string& what) { return CloudReply::error("PARAM_ERROR", what); }

// Serialises the read-change-write of groups across the server's threads.
std::mutex& mcLock()
{
    static std::mutex lock;
    return lock;
}

// A number, or a text of digits; 0 for anything else.
std::optional<std::int64_t> mcId(const Value& v)
{
    if (v.isInteger())
        return v.intValue();
    std::string text = v.stringValue();
    if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoll(text);
}

// The home a call names by "gid", when the caller is a member of it.
std::optional<std::int64_t> mcHomeOf(const CloudCallContext& call, CloudHomeStore& homes)
{
    std::int64_t homeId = call.common["gid"].intValue();
    if (homeId == 0)
        homeId = call.params["gid"].intValue();
    if (homeId <= 0 || homes.roleOf(homeId, call.session->uid) == CloudHomeStore::Role::None)
        return std::nullopt;
    return homeId;
}

CloudReply mcNoHome() { return mcParam("a home the caller belongs to (\"gid\") is needed"); }

// What the app shows of a device in a group or list.
Value mcDeviceEntry(CloudHomeStore& homes, const CloudDevice& device)
{
    return Value::dict({ { "devId", device.devId }, { "devName", device.name }, { "name", "" },
        { "iconUrl", homes.deviceJSON(device)["iconUrl"] } });
}

// A group as the key-binding calls answer it.
Value mcGroupAnswer(const Value& group)
{
    Value detail = Value::array();
    for (const Value& m : group["groupDetail"].arrayValue())
        detail.append(Value::dict({ { "id", m["id"] }, { "devId", m["devId"] }, { "dpId", m["dpId"] },
            { "dpName", m["dpName"] }, { "multiControlId", group["id"] } }));
    return Value::dict({ { "id", group["id"] }, { "groupName", group["groupName"] }, { "groupType", 1 },
        { "enabled", group["enabled"] }, { "groupDetail", detail } });
}

// The home's automations that read or set the key.
Value mcRulesUsing(CloudStore& store, std::int64_t homeId, const std::string& devId, const std::optional<std::string>& dpId,
    const std::string& dpName)
{
    Value rules = Value::array();
    for (const Value& rule : CloudSceneRules::rulesOf(store, homeId)) {
        if (CloudSceneRules::isTapToRun(rule))
            continue;
        std::set<std::string> used;
        for (const Value& c : rule["conditions"].arrayValue())
            if (c["entityId"].stringValue() == devId && !c["entitySubIds"].stringValue().empty())
                used.insert(c["entitySubIds"].stringValue());
        for (const Value& a : rule["actions"].arrayValue())
            if (a["entityId"].stringValue() == devId)
                for (const auto& [dp, value] : a["executorProperty"].dictionaryValue())
                    used.insert(dp);
        if (dpId ? used.count(*dpId) == 0 : used.empty())
            continue;
        Value dpList = Value::array();
        for (const std::string& dp : used)
            if (!dpId || dp == *dpId)
                dpList.append(Value::dict({ { "dpId", dp }, { "dpName", dpName.empty() ? dp : dpName } }));
        rules.append(Value::dict({ { "id", rule["id"] }, { "name", rule["name"] }, { "dpList", dpList } }));
    }
    return rules;
}

// The first key of the device that serves no group.
std::optional<std::string> mcFreeKey(CloudLinkageStore& links, const CloudDevice& device)
{
    for (const Value& key : links.switchKeysOf(device))
        if (!links.groupWithKey(device.devId, key["id"].stringValue()))
            return key["id"].stringValue();
    return std::nullopt;
}

std::vector<std::string> mcSplitIds(const std::string& text)
{
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string id = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!id.empty())
            ids.push_back(id);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return ids;
}

using Handler = std::function<CloudReply(CloudCallContext&, CloudHomeStore&, CloudLinkageStore&)>;

void mcRegister(LocalCloud& cloud, const char* name, std::vector<std::string> versions, Handler handler)
{
    cloud.registerApi(name, CloudApiEntry { std::move(versions), true, [handler](CloudCallContext& call) {
        CloudHomeStore homes(call.cloud.store());
        CloudLinkageStore links(call.cloud.store());
        return handler(call, homes, links);
    } });
}

// The keys the group will hold: a group's members with the devices' keys
// taken out, then the added ones.
Value mcWithout(const Value& group, const std::vector<std::string>& devIds)
{
    Value kept = Value::array();
    for (const Value& m : group["groupDetail"].arrayValue())
        if (std::find(devIds.begin(), devIds.end(), m["devId"].stringValue()) == devIds.end())
            kept.append(Value::dict({ { "devId", m["devId"] }, { "dpId", m["dpId"] }, { "id", m["id"] } }));
    return kept;
}

CloudReply mcSaveRefusalOrOk(const std::expected<Value, CloudReply>& saved)
{
    return saved ? CloudReply::ok(true) : saved.error();
}

} // namespace

void CloudMultiControlCalls::registerInto(LocalCloud& cloud)
{
    mcRegister(cloud, "jarvo.m.linkage.multi.control.list", { "1.0", "2.0" },
        [](CloudCallContext& call, CloudHomeStore& homes, CloudLinkageStore& links) {
            auto homeId = mcHomeOf(call, homes);
            if (!homeId)
                return mcNoHome();
            std::string devId = call.params["devId"].stringValue();
            auto device = homes.visibleDevice(devId, call.session->uid);
            if (!device || device->homeId != *homeId)
                return mcNotExists();
            if (call.version == "1.0") {
                auto dp = mcId(call.params["dpId"]);
                if (!dp)
                    return mcParam("a \"dpId\" is needed");
                std::string dpId = std::to_string(*dp);
                Value answer = Value::dict();
                if (auto group = links.groupWithKey(devId, dpId))
                    answer.set("multiGroup", mcGroupAnswer(*group));
                answer.set("parentRules", mcRulesUsing(call.cloud.store(), *homeId, devId, dpId, ""));
                return CloudReply::ok(answer);
            }
            // The sync-group chooser: the home's groups and the devices in none.
            Value groups = Value::array();
            std::set<std::string> grouped;
            for (const Value& group : links.groupsOf(*homeId)) {
                Value members = Value::array();
                std::set<std::string> listed;
                bool current = false;
                for (const Value& m : group["groupDetail"].arrayValue()) {
                    std::string member = m["devId"].stringValue();
                    grouped.insert(member);
                    current = current || member == devId;
                    if (!listed.insert(member).second)
                        continue;
                    if (auto d = call.cloud.store().device(member))
                        members.append(mcDeviceEntry(homes, *d));
                }
                groups.append(Value::dict({ { "multiControlId", group["id"] }, { "name", group["groupName"] },
                    { "currentGroup", current }, { "allOthersFamily", false }, { "groupDetail", members } }));
            }
            Value free = Value::array();
            for (const CloudDevice& d : homes.devicesSeenIn(*homeId, call.session->uid))
                if (d.devId != devId && !grouped.count(d.devId) && !links.switchKeysOf(d).empty())
                    free.append(mcDeviceEntry(homes, d));
            return CloudReply::ok(Value::dict({ { "mcGroups", groups }, { "deviceList", free } }));
        });

    mcRegister(cloud, "jarvo.m.linkage.mc.group.change", { "1.0" },
        [](CloudCallContext& call, CloudHomeStore& homes, CloudLinkageStore& links) {
            auto homeId = mcHomeOf(call, homes);
            if (!homeId)
                return mcNoHome();
            auto devIds = mcSplitIds(call.params["devIds"].stringValue());
            auto from = mcId(call.params["fromMcId"]), to = mcId(call.params["toMcId"]);
            if (devIds.empty() || devIds.size() > 2)
                return mcParam("\"devIds\" names one or two devices");
            if (!from || !to)
                return mcParam("\"fromMcId\" and \"toMcId\" must be group ids or 0");
            std::vector<CloudDevice> devices;
            for (const std::string& id : devIds) {
                auto d = homes.visibleDevice(id, call.session->uid);
                if (!d || d->homeId != *homeId)
                    return mcNotExists();
                devices.push_back(*d);
            }
            std::lock_guard guard(mcLock());
            std::optional<Value> source, target;
            if (*from != 0) {
                source = links.group(*from);
                if (!source || (*source)["homeId"].intValue() != *homeId)
                    return mcNotExists("no such multi-control group");
            }
            if (*to != 0) {
                target = links.group(*to);
                if (!target || (*target)["homeId"].intValue() != *homeId)
                    return mcNotExists("no such multi-control group");
            }
            if (*from == *to && *from != 0)
                return CloudReply::ok(true);
            // Leave the old group first: a group left with one key ends.
            if (source) {
                Value rest = mcWithout(*source, devIds);
                if (rest.arrayValue().size() < 2)
                    rest = Value::array();
                Value expr = Value::dict({ { "id", *from }, { "groupName", (*source)["groupName"] }, { "groupDetail", rest } });
                auto left = links.saveGroup(*homeId, expr, call.session->uid);
                if (!left)
                    return left.error();
                if (!rest.arrayValue().empty()) {
                    // Leaving keeps the group's on/off state.
                    auto kept = links.group(*from);
                    if (kept) {
                        kept->set("enabled", (*source)["enabled"]);
                        (void)links.putGroup(*kept);
                    }
                }
            }
            if (target) {
                Value members = mcWithout(*target, devIds);
                auto key = mcFreeKey(links, devices[0]);
                if (!key)
                    return CloudReply::error("MULTI_CONTROL_NO_FREE_KEY", "the device has no key free for a group");
                members.append(Value::dict({ { "devId", devices[0].devId }, { "dpId", *key }, { "id", "" } }));
                auto joined = links.saveGroup(*homeId,
                    Value::dict({ { "id", *to }, { "groupName", (*target)["groupName"] }, { "groupDetail", members } }), call.session->uid);
                if (joined) {
                    joined->set("enabled", (*target)["enabled"]);
                    (void)links.putGroup(*joined);
                }
                return mcSaveRefusalOrOk(joined);
            }
            if (devices.size() == 2) {
                Value members = Value::array();
                for (const CloudDevice& d : devices) {
                    auto key = mcFreeKey(links, d);
                    if (!key)
                        return CloudReply::error("MULTI_CONTROL_NO_FREE_KEY", "the device has no key free for a group");
                    members.append(Value::dict({ { "devId", d.devId }, { "dpId", *key }, { "id", "" } }));
                }
                return mcSaveRefusalOrOk(links.saveGroup(*homeId,
                    Value::dict({ { "id", "" }, { "groupName", devices[0].name + " & " + devices[1].name }, { "groupDetail", members } }),
                    call.session->uid));
            }
            return CloudReply::ok(true);
        });

    mcRegister(cloud, "jarvo.m.linkage.multi.control.dev.info", { "1.0" },
        [](CloudCallContext& call, CloudHomeStore& homes, CloudLinkageStore& links) {
            std::string devId = call.params["devId"].stringValue();
            auto device = homes.visibleDevice(devId, call.session->uid);
            if (!device)
                return mcNotExists();
            auto groups = links.groupsWithDevice(devId);
            // A sharee hears of no group of the owner's home.
            if (homes.roleOf(device->homeId, call.session->uid) == CloudHomeStore::Role::None)
                groups.clear();
            if (groups.empty())
                return CloudReply::ok(Value::dict({ { "enable", false }, { "multiControlId", "" } }));
            return CloudReply::ok(Value::dict({ { "enable", groups[0]["enabled"] },
                { "multiControlId", std::to_string(groups[0]["id"].intValue()) } }));
        });

    // On/off of a group the caller's home holds.
    auto setEnabled = [](CloudCallContext& call, CloudHomeStore& homes, CloudLinkageStore& links, bool enable) {
        auto id = mcId(call.params["multiControlId"]);
        if (!id || *id == 0)
            return mcParam("\"multiControlId\" must be a group id");
        std::lock_guard guard(mcLock());
        auto group = links.group(*id);
        if (!group || homes.roleOf((*group)["homeId"].intValue(), call.session->uid) == CloudHomeStore::Role::None)
            return mcNotExists("no such multi-control group");
        group->set("enabled", enable);
        if (auto stored = links.putGroup(*group); !stored)
            return CloudReply::error("JARVO_COMMON_ERROR", stored.error().message());
        return CloudReply::ok(true);
    };
    mcRegister(cloud, "jarvo.m.linkage.multi.control.enable.status", { "1.0" },
        [setEnabled](CloudCallContext& call, CloudHomeStore& homes, CloudLinkageStore& links) {
            const Value& enable = call.params["enable"];
            if (!enable.isBool() && !enable.isInteger())
                return mcParam("\"enable\" must be a boolean");
            return setEnabled(call, homes, links, enable.boolValue());
        });
    mcRegister(cloud, "jarvo.m.linkage.multi.control.enable", { "1.0" },
        [setEnabled](CloudCallContext& call, CloudHomeStore& homes, CloudLinkageStore& links) {
            return setEnabled(call, homes, links, true);
        });
    mcRegister(cloud, "jarvo.m.linkage.multi.control.disable", { "1.0" },
        [setEnabled](CloudCallContext& call, CloudHomeStore& homes, CloudLinkageStore& links) {
            return setEnabled(call, homes, links, false);
        });

    mcRegister(cloud, "jarvo.m.linkage.multi.control.save", { "1.0" },
        [](CloudCallContext& call, CloudHomeStore& homes, CloudLinkageStore& links) {
            auto homeId = mcHomeOf(call, homes);
            if (!homeId)
                return mcNoHome();
            Value expr = call.params["groupExpr"];
            if (expr.isString())
                expr = Value::fromJSON(expr.stringValue()).value_or(Value());
            std::lock_guard guard(mcLock());
            auto saved = links.saveGroup(*homeId, expr, call.session->uid);
            if (!saved)
                return saved.error();
            if ((*saved)["id"].isString())
                return CloudReply::ok(*saved);
            return CloudReply::ok(mcGroupAnswer(*saved));
        });

    mcRegister(cloud, "jarvo.m.linkage.dev.list", { "3.0" },
        [](CloudCallContext& call, CloudHomeStore& homes, CloudLinkageStore& links) {
            auto homeId = mcHomeOf(call, homes);
            if (!homeId)
                return mcNoHome();
            if (call.params["sourceType"].stringValue() != "multiControlGroup")
                return mcParam("\"sourceType\" must be \"multiControlGroup\"");
            Value list = Value::array();
            for (const CloudDevice& d : homes.devicesSeenIn(*homeId, call.session->uid))
                if (!links.switchKeysOf(d).empty()) {
                    Value entry = mcDeviceEntry(homes, d);
                    entry.set("name", d.name);
                    list.append(entry);
                }
            return CloudReply::ok(list);
        });

    mcRegister(cloud, "jarvo.m.linkage.device.multi.datapoint", { "1.0" },
        [](CloudCallContext& call, CloudHomeStore& homes, CloudLinkageStore& links) {
            std::string devId = call.params["devId"].stringValue();
            auto device = homes.visibleDevice(devId, call.session->uid);
            if (!device)
                return mcNotExists();
            Value points = Value::array();
            for (const Value& p : links.dataPointsOf(*device))
                points.append(Value::dict({ { "dpId", p["id"].stringValue() }, { "code", p["code"] },
                    { "name", p["name"].isString() ? p["name"] : p["code"] } }));
            // A device shared with the caller: its points only, not the
            // owner's groups and rules around it.
            if (homes.roleOf(device->homeId, call.session->uid) == CloudHomeStore::Role::None)
                return CloudReply::ok(Value::dict({ { "datapoints", points }, { "mcGroups", Value::array() },
                    { "parentRules", Value::array() } }));
            Value groups = Value::array();
            for (const Value& group : links.groupsWithDevice(devId))
                groups.append(mcGroupAnswer(group));
            return CloudReply::ok(Value::dict({ { "datapoints", points }, { "mcGroups", groups },
                { "parentRules", mcRulesUsing(call.cloud.store(), device->homeId, devId, std::nullopt, "") } }));
        });
}
