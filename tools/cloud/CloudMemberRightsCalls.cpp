#include "tools/cloud/CloudMemberRightsCalls.h"

#include <algorithm>

#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudMemberCalls.h"
#include "tools/cloud/CloudSceneRules.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

using Role = CloudHomeStore::Role;
constexpr const char* kRightsKind = CloudHomeStore::kRightsKind;

// The member record of the home by its number.
std::optional<Value> rightsMember(CloudStore& store, std::int64_t homeId, std::int64_t memberId)
{
    if (memberId <= 0)
        return std::nullopt;
    for (const auto& [id, member] : store.documents("member"))
        if (member["homeId"].intValue() == homeId && member["id"].intValue() == memberId)
            return member;
    return std::nullopt;
}

Value noRights() { return Value::dict({ { "rooms", Value::array() }, { "ruleIds", Value::array() } }); }

Value rightsOf(CloudStore& store, std::int64_t homeId, const std::string& uid)
{
    return store.document(kRightsKind, CloudHomeStore::rightsKey(homeId, uid)).value_or(noRights());
}

// The rooms and the rules are saved by calls of their own, which may run
// side by side: each changes only its part of the one document.
Status setRights(CloudStore& store, std::int64_t homeId, const std::string& uid, const char* part, const Value& list)
{
    return store.updateDocument(kRightsKind, CloudHomeStore::rightsKey(homeId, uid), [&](std::optional<Value> rights) {
        Value changed = rights.value_or(noRights());
        changed.set(part, list);
        return changed;
    });
}

// The member the call names, when the caller may read (or, with `save`,
// change) its rights; else the refusal. Member 0 reads as the offer to a
// member not yet added: every room and rule, none granted, for whoever may
// add members; it has nothing to save.
std::optional<Value> rightsTarget(CloudCallContext& call, CloudHomeStore& homes, bool save, CloudReply& refusal)
{
    std::int64_t homeId = call.params["ownerId"].intValue();
    Role role = homes.roleOf(homeId, cloudUidOf(call));
    if (!save && role != Role::None && call.params["memberId"].intValue() == 0 && call.params.contains("memberId")) {
        if (role < Role::Admin) {
            refusal = cloudManagersOnly();
            return std::nullopt;
        }
        return Value::dict({ { "uid", "" }, { "id", 0 } });
    }
    auto member = rightsMember(call.cloud.store(), homeId, call.params["memberId"].intValue());
    if (role == Role::None || !member) {
        refusal = CloudReply::error("NOT_EXISTS", "no such member");
        return std::nullopt;
    }
    bool self = (*member)["uid"].stringValue() == cloudUidOf(call);
    bool allowed = save ? CloudMemberCalls::mayManage(role, (*member)["role"].intValue()) : (self || role >= Role::Admin);
    if (!allowed) {
        refusal = save && role >= Role::Admin
            ? CloudReply::error("PERMISSION_DENIED", "an admin sets the rights of ordinary and custom members only")
            : cloudManagersOnly();
        return std::nullopt;
    }
    return member;
}

// The JSON text of an array (as the app writes it); nullopt when it is not.
std::optional<Value> rightsList(const Value& text)
{
    auto list = Value::fromJSON(text.stringValue());
    if (!list || !list->isArray())
        return std::nullopt;
    return *list;
}

} // namespace

std::vector<std::int64_t> CloudMemberRightsCalls::roomsGranted(CloudStore& store, std::int64_t homeId,
    const std::string& uid)
{
    return CloudHomeStore(store).roomsGranted(homeId, uid);
}

void CloudMemberRightsCalls::registerInto(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.auth.room.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto member = rightsTarget(call, homes, false, refusal);
        if (!member)
            return refusal;
        std::int64_t homeId = call.params["ownerId"].intValue();
        std::string uid = (*member)["uid"].stringValue();
        auto granted = uid.empty() ? std::vector<std::int64_t> {} : roomsGranted(call.cloud.store(), homeId, uid);
        Value list = Value::array();
        // Type 1: a room (the app shows no other kind).
        for (const auto& room : homes.roomsOf(homeId))
            list.append(Value::dict({ { "roomId", room["id"] }, { "name", room["name"] }, { "type", 1 },
                { "auth", std::find(granted.begin(), granted.end(), room["id"].intValue()) != granted.end() } }));
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "jarvo.m.auth.rule.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto member = rightsTarget(call, homes, false, refusal);
        if (!member)
            return refusal;
        std::int64_t homeId = call.params["ownerId"].intValue();
        std::string uid = (*member)["uid"].stringValue();
        Value rights = uid.empty() ? Value::dict() : rightsOf(call.cloud.store(), homeId, uid);
        const auto& granted = rights["ruleIds"].arrayValue();
        Value list = Value::array();
        // Every rule of the home in its order: 1 a tap-to-run scene, 2 an automation.
        for (const auto& rule : CloudSceneRules::rulesOf(call.cloud.store(), homeId)) {
            std::string id = rule["id"].stringValue();
            bool auth = std::any_of(granted.begin(), granted.end(), [&](const Value& g) { return g.stringValue() == id; });
            list.append(Value::dict({ { "ruleId", id }, { "name", rule["name"].stringValue() },
                { "ruleGenre", CloudSceneRules::isTapToRun(rule) ? 1 : 2 }, { "background", rule["background"].stringValue() },
                { "displayColor", rule["displayColor"].stringValue() }, { "auth", auth } }));
        }
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "jarvo.m.auth.room.save", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto member = rightsTarget(call, homes, true, refusal);
        if (!member)
            return refusal;
        std::int64_t homeId = call.params["ownerId"].intValue();
        auto rooms = rightsList(call.params["rooms"]);
        if (!rooms)
            return cloudParamError("\"rooms\" must be the JSON text of an array of room ids");
        Value kept = Value::array();
        for (const auto& id : rooms->arrayValue()) {
            auto room = homes.room(id.intValue());
            if (!room || (*room)["homeId"].intValue() != homeId)
                return cloudParamError("every room must be one of the home's");
            kept.append(id.intValue());
        }
        std::string uid = (*member)["uid"].stringValue();
        if (auto status = setRights(call.cloud.store(), homeId, uid, "rooms", kept); !status)
            return cloudStoreFailed(status.error());
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.auth.rule.save", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto member = rightsTarget(call, homes, true, refusal);
        if (!member)
            return refusal;
        std::int64_t homeId = call.params["ownerId"].intValue();
        auto rules = rightsList(call.params["ruleIds"]);
        if (!rules)
            return cloudParamError("\"ruleIds\" must be the JSON text of an array of rule ids");
        Value kept = Value::array();
        for (const auto& id : rules->arrayValue()) {
            auto rule = CloudSceneRules::rule(call.cloud.store(), id.stringValue());
            if (!rule || (*rule)["homeId"].intValue() != homeId)
                return cloudParamError("every rule must be one of the home's");
            kept.append(id.stringValue());
        }
        std::string uid = (*member)["uid"].stringValue();
        if (auto status = setRights(call.cloud.store(), homeId, uid, "ruleIds", kept); !status)
            return cloudStoreFailed(status.error());
        return CloudReply::ok(true);
    });
}
