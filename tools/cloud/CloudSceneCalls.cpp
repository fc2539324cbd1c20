#include "tools/cloud/CloudSceneCalls.h"

#include "tools/cloud/CloudPanelCalls.h"

#include <algorithm>

#include "tools/cloud/CloudGatewaySceneIds.h"
#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPictures.h"
#include "tools/cloud/CloudSceneEngine.h"
#include "tools/cloud/CloudSceneNotices.h"
#include "tools/cloud/CloudSceneRules.h"
#include "tools/cloud/conditions/CloudRuleTexts.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"
#include "tools/cloud/conditions/CloudConditionCalls.h"

namespace {

using Role = CloudHomeStore::Role;

CloudReply ruleNotExists()
{
    return CloudReply::error("NOT_EXISTS", "no such rule");
}

// What the caller may do in a home.
struct Access {
    std::int64_t homeId { 0 };
    Role role { Role::None };
    bool custom { false };
    std::vector<std::string> granted;

    bool manages() const { return role >= Role::Admin; }
    bool reaches(const std::string& ruleId) const
    {
        return role != Role::None && (!custom || std::find(granted.begin(), granted.end(), ruleId) != granted.end());
    }
};

Access accessOf(CloudCallContext& call, CloudHomeStore& homes, std::int64_t homeId)
{
    Access access;
    access.homeId = homeId;
    access.role = homes.roleOf(homeId, cloudUidOf(call));
    access.custom = access.role != Role::None && homes.isCustomMember(homeId, cloudUidOf(call));
    if (access.custom) {
        auto rights = call.cloud.store().document(CloudHomeStore::kRightsKind,
            CloudHomeStore::rightsKey(homeId, cloudUidOf(call)));
        if (rights)
            for (const auto& id : (*rights)["ruleIds"].arrayValue())
                access.granted.push_back(id.stringValue());
    }
    return access;
}

std::int64_t homeOfCall(const CloudCallContext& call)
{
    return call.params.contains("gid") ? call.params["gid"].intValue() : call.common["gid"].intValue();
}

// A rule as the app reads it. A device action names the panel that
// composes its scene actions, when the device's product has one, so the
// editor opens that panel for it.
Value published(const Value& rule, CloudCallContext& call)
{
    LocalCloud& cloud = call.cloud;
    Value out = CloudRuleTexts::named(rule, cloud, call.common["lang"].stringValue());
    if (out["actions"].isArray()) {
        Value actions = Value::array();
        for (Value action : out["actions"].arrayValue()) {
            const std::string executor = action["actionExecutor"].stringValue();
            if (executor == "dpIssue" || executor == "irIssue" || executor == "irIssueVii") {
                auto device = cloud.store().device(action["entityId"].stringValue());
                std::string panel = device ? CloudPanelCalls::sceneActionPanel(cloud, device->productId) : std::string();
                if (!panel.empty())
                    action.set("uiid", Value::dict({ { "id", panel } }).toJSON());
            }
            actions.append(action);
        }
        out.set("actions", actions);
    }
    out.set("homeId", Value());
    out.set("order", Value());
    out.set("savedBy", Value());
    for (const char* flag : CloudSceneRules::kKeptFlags)
        out.set(flag, rule[flag].boolValue());
    return out;
}

// The rule the call names and the caller's access to its home; a refusal
// unless the caller reaches it (and, with `manage`, may change it).
std::optional<std::pair<Value, Access>> namedRule(CloudCallContext& call, CloudHomeStore& homes, bool manage,
    CloudReply& refusal)
{
    auto rule = CloudSceneRules::rule(call.cloud.store(), call.params["ruleId"].stringValue());
    if (!rule) {
        refusal = ruleNotExists();
        return std::nullopt;
    }
    Access access = accessOf(call, homes, (*rule)["homeId"].intValue());
    if (!access.reaches((*rule)["id"].stringValue())) {
        refusal = ruleNotExists();
        return std::nullopt;
    }
    if (manage && !access.manages()) {
        refusal = cloudManagersOnly();
        return std::nullopt;
    }
    return std::pair { *rule, access };
}

// The fixed template library, made for the home's devices: everything
// off, everything on (tap-to-run), and an automation that lights the
// home's lamps when a plug the user is still to choose turns on. Each has
// its colour, cover icon and picture from the cloud's pictures.
std::vector<Value> templatesOf(LocalCloud& cloud, std::int64_t homeId)
{
    std::vector<Value> templates;
    CloudStore& store = cloud.store();
    struct Kind {
        std::int64_t id;
        const char* name;
        const char* color;
        const char* icon;
        const char* picture;
    } kinds[] = { { 1, "All off", "3D7BE0", "scene_icon_moon.png", "scene_cover_night.png" },
        { 2, "All on", "FF8A1F", "scene_icon_sun.png", "scene_cover_dawn.png" },
        { 3, "Plug lights the lamps", "2EB872", "scene_icon_home.png", "scene_cover_dusk.png" } };
    for (const auto& kind : kinds) {
        bool automation = kind.id == 3;
        Value actions = Value::array();
        std::string plugProduct;
        for (const auto& device : store.devices(homeId)) {
            if (!device.dps.contains("1") || !device.dps["1"].isBool())
                continue;
            bool plug = device.productId.find("plug") != std::string::npos;
            if (automation && plug) {
                plugProduct = device.productId;
                continue;
            }
            actions.append(Value::dict({ { "actionExecutor", "dpIssue" }, { "entityId", device.devId },
                { "entityName", device.name }, { "executorProperty", Value::dict({ { "1", kind.id != 1 } }) } }));
        }
        // Which plug is the user's to choose: the template names its product only.
        Value conditions = Value::array();
        if (automation && plugProduct.empty())
            continue;
        if (automation)
            conditions.append(Value::dict({ { "entityType", 1 }, { "entityId", "" }, { "entityName", "Plug" },
                { "entitySubIds", "1" }, { "productId", plugProduct }, { "productPic", CloudPictures::url(cloud, "device_plug.png") },
                { "expr", Value::array({ Value::array({ "$dp1", "==", true }) }) }, { "exprDisplay", "Switch : On" } }));
        const char* description = kind.id == 1 ? "Switches every device off"
            : kind.id == 2                     ? "Switches every device on"
                                               : "Turns the lamps on when the plug is switched on";
        double coefficient = kind.id == 1 ? 92.0 : kind.id == 2 ? 75.0 : 81.0;
        templates.push_back(Value::dict({ { "id", std::to_string(kind.id) }, { "name", kind.name }, { "enabled", true },
            { "homeId", homeId }, { "matchType", 1 }, { "preConditions", Value::array() }, { "conditions", conditions },
            { "actions", actions }, { "recomDescription", description }, { "recomCoefficient", coefficient },
            { "displayColor", kind.color }, { "coverIcon", CloudPictures::url(cloud, kind.icon) },
            { "background", CloudPictures::url(cloud, kind.picture) } }));
    }
    return templates;
}

std::string hiddenKey(std::int64_t homeId)
{
    return std::to_string(homeId);
}

// Per home, the template ids it removed and those it collected.
constexpr const char* kHiddenKind = "scene-recom-hidden";
constexpr const char* kCollectedKind = "scene-recom-collected";
constexpr const char* kRecomMatchKind = CloudSceneCalls::kRecomMatchKind;

Value templateIds(CloudStore& store, const char* kind, std::int64_t homeId)
{
    return store.document(kind, hiddenKey(homeId)).value_or(Value::array());
}

bool holds(const Value& ids, const Value& id)
{
    return std::any_of(ids.arrayValue().begin(), ids.arrayValue().end(),
        [&](const Value& held) { return held.stringValue() == id.stringValue(); });
}

Value without(const Value& ids, const std::string& id)
{
    Value out = Value::array();
    for (const auto& held : ids.arrayValue())
        if (held.stringValue() != id)
            out.append(held);
    return out;
}

} // namespace

std::shared_ptr<CloudSceneEngine> CloudSceneCalls::registerInto(LocalCloud& cloud)
{
    auto engine = std::make_shared<CloudSceneEngine>(cloud);
    std::weak_ptr<CloudSceneEngine> weak = engine;

    registerHomeStoreApi(cloud, "jarvo.m.linkage.rule.query", { "5.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        Access access = accessOf(call, homes, homeOfCall(call));
        if (access.role == Role::None)
            return CloudReply::error("NOT_EXISTS", "no such home");
        Value list = Value::array();
        for (const auto& rule : CloudSceneRules::rulesOf(call.cloud.store(), access.homeId))
            if (access.reaches(rule["id"].stringValue()))
                list.append(published(rule, call));
        return CloudReply::ok(list);
    });

    // A member with rights of their own (a negative role) is answered the
    // rules those rights grant; anyone else has none of this kind.
    registerHomeStoreApi(cloud, "jarvo.m.linkage.auth.child.rule", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        Access access = accessOf(call, homes, homeOfCall(call));
        if (access.role == Role::None)
            return CloudReply::error("NOT_EXISTS", "no such home");
        Value list = Value::array();
        if (access.custom)
            for (const auto& rule : CloudSceneRules::rulesOf(call.cloud.store(), access.homeId))
                if (access.reaches(rule["id"].stringValue()))
                    list.append(published(rule, call));
        return CloudReply::ok(list);
    });

    // Asks for the recommendations to be matched again; the library here is
    // fixed, so the request is only counted per home.
    registerHomeStoreApi(cloud, "jarvo.m.linkage.recom.library.match", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        Access access = accessOf(call, homes, homeOfCall(call));
        if (access.role == Role::None)
            return CloudReply::error("NOT_EXISTS", "no such home");
        std::string key = std::to_string(access.homeId);
        auto before = call.cloud.store().document(kRecomMatchKind, key);
        std::int64_t count = before ? (*before)["count"].intValue() : 0;
        if (auto status = call.cloud.store().putDocument(kRecomMatchKind, key, Value::dict({ { "count", count + 1 } })); !status)
            return cloudStoreFailed(status.error());
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.linkage.rule.save", { "1.0" }, [weak](CloudCallContext& call, CloudHomeStore& homes) {
        Value expr = call.params["ruleExpr"];
        if (expr.isString())
            expr = Value::fromJSON(expr.stringValue()).value_or(Value());
        std::string ruleId = expr["id"].stringValue();
        std::int64_t homeId = homeOfCall(call);
        if (!ruleId.empty()) {
            auto existing = CloudSceneRules::rule(call.cloud.store(), ruleId);
            if (!existing)
                return ruleNotExists();
            homeId = (*existing)["homeId"].intValue();
        } else {
            ruleId = CloudSceneRules::newId("rule-");
        }
        Access access = accessOf(call, homes, homeId);
        if (access.role == Role::None)
            return CloudReply::error("NOT_EXISTS", "no such home");
        if (!access.manages())
            return cloudManagersOnly();
        CloudReply refusal;
        auto rule = CloudSceneRules::accept(expr, homeId, ruleId, call.cloud.store(), refusal);
        if (!rule)
            return refusal;
        // Calls and SMS spend the owner's package: only the owner's rules may send them.
        if (CloudSceneNotices::hasPaidNotice(*rule) && access.role != Role::Owner)
            return CloudReply::error("SCENE_NOTICE_OWNER_ONLY", "only the home's owner sends calls and SMS from a rule");
        rule->set("savedBy", cloudUidOf(call));
        if (auto status = call.cloud.store().putDocument(CloudSceneRules::kRuleKind, ruleId, *rule); !status)
            return cloudStoreFailed(status.error());
        CloudGatewaySceneIds::settle(call.cloud.store(), *rule);
        if (auto engine = weak.lock())
            engine->ruleSaved(*rule);
        CloudSceneEngine::announce(call.cloud, homeId, "update", ruleId);
        return CloudReply::ok(published(*rule, call));
    });

    // "rule.remove" takes any rule; "rule.predefined.remove" only one the
    // cloud put in the home itself ("predefined").
    for (bool predefined : { false, true }) {
        registerHomeStoreApi(cloud, predefined ? "jarvo.m.linkage.rule.predefined.remove" : "jarvo.m.linkage.rule.remove",
            { "1.0" }, [weak, predefined](CloudCallContext& call, CloudHomeStore& homes) {
                CloudReply refusal;
                auto named = namedRule(call, homes, true, refusal);
                if (!named)
                    return refusal;
                if (predefined && !named->first["predefined"].boolValue())
                    return cloudParamError("the rule was made by a user, not put in the home by the cloud");
                std::string ruleId = named->first["id"].stringValue();
                if (auto status = call.cloud.store().removeDocument(CloudSceneRules::kRuleKind, ruleId); !status)
                    return cloudStoreFailed(status.error());
                if (auto engine = weak.lock())
                    engine->ruleRemoved(ruleId);
                CloudSceneEngine::announce(call.cloud, named->second.homeId, "update", ruleId);
                return CloudReply::ok(true);
            });
    }

    registerHomeStoreApi(cloud, "jarvo.m.linkage.rule.trigger", { "1.0" }, [weak](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto named = namedRule(call, homes, false, refusal);
        if (!named)
            return refusal;
        auto engine = weak.lock();
        if (!engine || engine->run(named->first, "manual", cloudUidOf(call)).empty())
            return CloudReply::error("JARVO_COMMON_ERROR", "the cloud is stopping or has too many runs waiting");
        return CloudReply::ok(true);
    });

    for (bool enable : { true, false }) {
        registerHomeStoreApi(cloud, enable ? "jarvo.m.linkage.rule.enable" : "jarvo.m.linkage.rule.disable", { "1.0" },
            [weak, enable](CloudCallContext& call, CloudHomeStore& homes) {
                CloudReply refusal;
                auto named = namedRule(call, homes, true, refusal);
                if (!named)
                    return refusal;
                Value rule = named->first;
                if (CloudSceneRules::isTapToRun(rule))
                    return cloudParamError("a tap-to-run scene is always enabled");
                rule.set("enabled", enable);
                if (auto status = call.cloud.store().putDocument(CloudSceneRules::kRuleKind, rule["id"].stringValue(), rule); !status)
                    return cloudStoreFailed(status.error());
                if (auto engine = weak.lock())
                    engine->ruleSaved(rule);
                CloudSceneEngine::announce(call.cloud, named->second.homeId, enable ? "enable" : "disable",
                    rule["id"].stringValue());
                return CloudReply::ok(true);
            });
    }

    registerHomeStoreApi(cloud, "jarvo.m.linkage.rule.sort", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        Access access = accessOf(call, homes, homeOfCall(call));
        if (access.role == Role::None)
            return CloudReply::error("NOT_EXISTS", "no such home");
        if (!access.manages())
            return cloudManagersOnly();
        auto ids = Value::fromJSON(call.params["sortedRuleIds"].stringValue());
        if (!ids || !ids->isArray())
            return cloudParamError("\"sortedRuleIds\" must be the JSON text of an array of rule ids");
        auto rules = CloudSceneRules::rulesOf(call.cloud.store(), access.homeId);
        std::vector<Value> ordered;
        for (const auto& id : ids->arrayValue()) {
            auto it = std::find_if(rules.begin(), rules.end(), [&](const Value& r) { return r["id"].stringValue() == id.stringValue(); });
            if (it == rules.end())
                return cloudParamError("every id must name a rule of the home, once");
            ordered.push_back(*it);
            rules.erase(it);
        }
        // Rules the list leaves out keep their order after the named ones.
        ordered.insert(ordered.end(), rules.begin(), rules.end());
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            ordered[i].set("order", std::int64_t(i));
            if (auto status = call.cloud.store().putDocument(CloudSceneRules::kRuleKind, ordered[i]["id"].stringValue(), ordered[i]); !status)
                return cloudStoreFailed(status.error());
        }
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.linkage.log.info.query", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        Access access = accessOf(call, homes, homeOfCall(call));
        if (access.role == Role::None)
            return CloudReply::error("NOT_EXISTS", "no such home");
        const Value& p = call.params;
        std::int64_t start = p["startTime"].intValue(), end = p["endTime"].intValue();
        std::int64_t size = std::clamp<std::int64_t>(p["size"].intValue() <= 0 ? 20 : p["size"].intValue(), 1, 100);
        std::vector<Value> logs;
        for (auto& [id, log] : call.cloud.store().documentsWithPrefix(CloudSceneEngine::kLogKind,
                 CloudSceneEngine::logPrefix(access.homeId))) {
            std::int64_t at = log["execTime"].intValue();
            if (log["homeId"].intValue() == access.homeId && access.reaches(log["ruleId"].stringValue())
                && (start <= 0 || at >= start) && (end <= 0 || at <= end))
                logs.push_back(log);
        }
        // Newest first; the event id breaks ties so pages never overlap.
        std::sort(logs.begin(), logs.end(), [](const Value& a, const Value& b) {
            if (a["execTime"].intValue() != b["execTime"].intValue())
                return a["execTime"].intValue() > b["execTime"].intValue();
            return a["eventId"].stringValue() > b["eventId"].stringValue();
        });
        std::size_t from = 0;
        if (p.contains("lastId")) {
            for (std::size_t i = 0; i < logs.size(); ++i)
                if (logs[i]["eventId"].stringValue() == p["lastId"].stringValue())
                    from = i + 1;
        }
        Value datas = Value::array();
        for (std::size_t i = from; i < logs.size() && std::int64_t(datas.arrayValue().size()) < size; ++i) {
            Value entry = logs[i];
            entry.set("execTime", std::to_string(logs[i]["execTime"].intValue()));
            entry.set("details", Value());
            entry.set("homeId", Value());
            entry.set("ownerId", std::to_string(access.homeId));
            datas.append(entry);
        }
        return CloudReply::ok(Value::dict({ { "datas", datas }, { "totalCount", std::int64_t(logs.size()) } }));
    });

    registerHomeStoreApi(cloud, "jarvo.m.linkage.log.detail.query", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto log = call.cloud.store().document(CloudSceneEngine::kLogKind, call.params["eventId"].stringValue());
        if (!log)
            return CloudReply::error("NOT_EXISTS", "no such run");
        Access access = accessOf(call, homes, (*log)["homeId"].intValue());
        if (!access.reaches((*log)["ruleId"].stringValue()))
            return CloudReply::error("NOT_EXISTS", "no such run");
        return CloudReply::ok((*log)["details"]);
    });

    // Recommendations: the library less what the home removed or collected.
    registerHomeStoreApi(cloud, "jarvo.m.linkage.recom.rule.list", { "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        Access access = accessOf(call, homes, homeOfCall(call));
        if (access.role == Role::None)
            return CloudReply::error("NOT_EXISTS", "no such home");
        Value hidden = templateIds(call.cloud.store(), kHiddenKind, access.homeId);
        Value collected = templateIds(call.cloud.store(), kCollectedKind, access.homeId);
        Value list = Value::array();
        for (const auto& t : templatesOf(call.cloud, access.homeId))
            if (!holds(hidden, t["id"]) && !holds(collected, t["id"]) && !t["actions"].arrayValue().empty())
                list.append(published(t, call));
        return CloudReply::ok(list);
    });

    // The templates the home collected, in the order it collected them.
    registerHomeStoreApi(cloud, "jarvo.m.linkage.recom.query.collection", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        Access access = accessOf(call, homes, homeOfCall(call));
        if (access.role == Role::None)
            return CloudReply::error("NOT_EXISTS", "no such home");
        auto templates = templatesOf(call.cloud, access.homeId);
        Value list = Value::array();
        Value collected = templateIds(call.cloud.store(), kCollectedKind, access.homeId);
        for (const auto& id : collected.arrayValue())
            for (const auto& t : templates)
                if (t["id"] == id && !t["actions"].arrayValue().empty())
                    list.append(published(t, call));
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "jarvo.m.linkage.recom.rule.handle", { "1.0" }, [weak](CloudCallContext& call, CloudHomeStore& homes) {
        Access access = accessOf(call, homes, homeOfCall(call));
        if (access.role == Role::None)
            return CloudReply::error("NOT_EXISTS", "no such home");
        std::string id = std::to_string(call.params["recomRuleId"].intValue());
        auto templates = templatesOf(call.cloud, access.homeId);
        auto it = std::find_if(templates.begin(), templates.end(), [&](const Value& t) { return t["id"].stringValue() == id; });
        if (it == templates.end())
            return CloudReply::error("NOT_EXISTS", "no such recommendation");
        std::string action = call.params["action"].stringValue();
        if (action == "trigger") {
            auto engine = weak.lock();
            Value run = *it;
            run.set("id", "recom-" + id);
            if (!engine || engine->run(run, "manual", cloudUidOf(call)).empty())
                return CloudReply::error("JARVO_COMMON_ERROR", "the cloud is stopping");
            return CloudReply::ok(true);
        }
        if (!access.manages())
            return cloudManagersOnly();
        if (action == "remove" || action == "collect") {
            // Removing drops a template from the collection too.
            Value hidden = templateIds(call.cloud.store(), kHiddenKind, access.homeId);
            Value collected = templateIds(call.cloud.store(), kCollectedKind, access.homeId);
            collected = without(collected, id);
            if (action == "remove")
                hidden.append(id);
            else
                collected.append(id);
            for (auto [kind, ids] : { std::pair { kHiddenKind, &hidden }, std::pair { kCollectedKind, &collected } })
                if (auto status = call.cloud.store().putDocument(kind, hiddenKey(access.homeId), *ids); !status)
                    return cloudStoreFailed(status.error());
            return CloudReply::ok(true);
        }
        if (action != "save")
            return cloudParamError("\"action\" is trigger, remove, collect or save");
        auto expr = Value::fromJSON(call.params["ruleExpr"].stringValue());
        if (!expr)
            return cloudParamError("\"ruleExpr\" must be the JSON text of a rule expression");
        Value fresh = *expr;
        fresh.set("id", Value());
        std::string ruleId = CloudSceneRules::newId("rule-");
        CloudReply refusal;
        auto rule = CloudSceneRules::accept(fresh, access.homeId, ruleId, call.cloud.store(), refusal);
        if (!rule)
            return refusal;
        if (auto status = call.cloud.store().putDocument(CloudSceneRules::kRuleKind, ruleId, *rule); !status)
            return cloudStoreFailed(status.error());
        if (auto engine = weak.lock())
            engine->ruleSaved(*rule);
        CloudSceneEngine::announce(call.cloud, access.homeId, "update", ruleId);
        return CloudReply::ok(published(*rule, call));
    });

    // A gateway's local scenes are numbered 1..255 (its Zigbee scene and
    // group ids); each call hands every named gateway its lowest free one,
    // free once no rule holds it and no fresh lease does.
    registerHomeStoreApi(cloud, "jarvo.m.device.scene", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        const Value& gwIds = call.params["gwIds"];
        if (!gwIds.isArray() || gwIds.arrayValue().empty())
            return cloudParamError("\"gwIds\" must be a non-empty array of gateway ids");
        Value answer = Value::array();
        for (const auto& idValue : gwIds.arrayValue()) {
            std::string gwId = idValue.stringValue();
            auto gateway = homes.visibleDevice(gwId, cloudUidOf(call));
            if (!gateway)
                return CloudReply::error("NOT_EXISTS", "no such gateway");
            if (homes.roleOf(gateway->homeId, cloudUidOf(call)) < Role::Admin)
                return cloudManagersOnly();
            auto allocation = CloudGatewaySceneIds::allocate(call.cloud.store(), gwId, gateway->homeId);
            if (allocation.storeError)
                return CloudReply::error("JARVO_COMMON_ERROR", *allocation.storeError);
            if (allocation.sid == 0)
                return CloudReply::error("SCENE_LIMIT_EXCEEDED", "the gateway holds 255 local scenes");
            std::string free = std::to_string(allocation.sid);
            answer.append(Value::dict({ { "gwId", gwId }, { "sid", free }, { "gid", free } }));
        }
        return CloudReply::ok(answer);
    });

    CloudConditionCalls::registerInto(cloud, weak);
    return engine;
}
