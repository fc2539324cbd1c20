#include "tools/cloud/CloudShareCalls.h"

#include <algorithm>

#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPublisherChanges.h"
#include "tools/cloud/CloudShareRelations.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

using Role = CloudHomeStore::Role;

CloudReply shareNotFound(const std::string& what)
{
    return CloudReply::error("NOT_EXISTS", "no such " + what);
}

std::string sharePersonName(const CloudAccount& account)
{
    return account.nickname.empty() ? account.username : account.nickname;
}

// The account a detail page shows under "mobile": the phone number, or the
// e-mail or user name of an account that has none, so it is never blank.
std::string shareAccountText(const CloudAccount& account)
{
    if (!account.mobile.empty())
        return account.mobile;
    return account.email.empty() ? account.username : account.email;
}

// The account a share goes to; a refusal when unknown or the caller itself.
std::optional<CloudAccount> shareReceiver(CloudCallContext& call, CloudReply& refusal)
{
    auto account = call.cloud.store().accountByName(call.params["countryCode"].stringValue(),
        call.params["userAccount"].stringValue());
    if (!account) {
        refusal = CloudReply::error("USER_NOT_EXISTS", "no account of that name in that country");
        return std::nullopt;
    }
    if (account->uid == cloudUidOf(call)) {
        refusal = CloudReply::error("SHARE_TO_SELF", "a device cannot be shared with its own account");
        return std::nullopt;
    }
    // Accounts of another region live in another data centre: a share
    // cannot reach them.
    auto caller = call.cloud.store().account(cloudUidOf(call));
    if (caller && caller->regionCode != account->regionCode) {
        refusal = CloudReply::error("USER_DIFFIENT_COUNTRY_URL",
            "this account belongs to another region; devices can be shared only within one region");
        return std::nullopt;
    }
    return account;
}

// Whether the caller manages the home; the refusal when not.
bool shareManages(CloudCallContext& call, CloudHomeStore& homes, std::int64_t homeId, CloudReply& refusal)
{
    Role role = homes.roleOf(homeId, cloudUidOf(call));
    if (role == Role::None) {
        refusal = shareNotFound("home");
        return false;
    }
    if (role < Role::Admin) {
        refusal = CloudReply::error("PERMISSION_DENIED", "only the home's owner or an admin shares its devices");
        return false;
    }
    return true;
}

// The relation named by "relationId" as its home's manager sees it.
std::optional<Value> sharerRelation(CloudCallContext& call, CloudHomeStore& homes, CloudReply& refusal)
{
    auto relation = CloudShareRelations(call.cloud.store()).relation(call.params["relationId"].intValue());
    if (!relation) {
        refusal = shareNotFound("share");
        return std::nullopt;
    }
    if (!shareManages(call, homes, (*relation)["homeId"].intValue(), refusal))
        return std::nullopt;
    return relation;
}

// The relation named by "relationId" as its receiver sees it.
std::optional<Value> receiverRelation(CloudCallContext& call, CloudReply& refusal)
{
    auto relation = CloudShareRelations(call.cloud.store()).relation(call.params["relationId"].intValue());
    if (!relation || (*relation)["receiverUid"].stringValue() != cloudUidOf(call)) {
        refusal = shareNotFound("share");
        return std::nullopt;
    }
    return relation;
}

// Every id of the list names a device (or group) of the home.
bool shareAllInHome(CloudCallContext& call, CloudHomeStore& homes, std::int64_t homeId, const Value& ids, bool groups)
{
    for (const auto& id : ids.arrayValue()) {
        if (groups) {
            auto group = homes.group(id.stringValue());
            if (!group || (*group)["homeId"].intValue() != homeId)
                return false;
        } else {
            auto device = call.cloud.store().device(id.stringValue());
            if (!device || device->homeId != homeId)
                return false;
        }
    }
    return true;
}

// The home's owner: who a receiver sees as the one sharing with it.
std::optional<CloudAccount> shareHomeOwner(CloudCallContext& call, std::int64_t homeId)
{
    auto home = call.cloud.store().home(homeId);
    return home ? call.cloud.store().account(home->ownerUid) : std::nullopt;
}

// A person of a relation: the receiver for the sharer's side, the home's
// owner for the receiver's side; the viewer's remark wins.
Value sharePersonEntry(const Value& relation, const std::optional<CloudAccount>& person, const std::string& remark)
{
    std::string name = !remark.empty() ? remark : person ? sharePersonName(*person) : "";
    return Value::dict({ { "id", relation["id"] }, { "memberName", name },
        { "username", person ? person->username : "" }, { "headPic", person ? person->headPic : "" } });
}

Value sharerSideEntry(CloudCallContext& call, const Value& relation)
{
    return sharePersonEntry(relation, call.cloud.store().account(relation["receiverUid"].stringValue()),
        relation["sharerRemark"].stringValue());
}

std::string shareRoomName(CloudHomeStore& homes, std::int64_t homeId, const std::string& devId)
{
    for (const auto& room : homes.roomsOf(homeId))
        for (const auto& id : room["devIds"].arrayValue())
            if (id.stringValue() == devId)
                return room["name"].stringValue();
    return "";
}

Value shareDeviceEntry(CloudCallContext& call, CloudHomeStore& homes, const CloudDevice& device, bool shared)
{
    auto home = call.cloud.store().home(device.homeId);
    return Value::dict({ { "id", device.devId }, { "name", device.name },
        { "iconUrl", homes.deviceJSON(device)["iconUrl"].stringValue() }, { "share", shared },
        { "room", shareRoomName(homes, device.homeId, device.devId) }, { "homeName", home ? home->name : "" } });
}

// Shares the listed devices and groups with the account of the call.
CloudReply shareByAccount(CloudCallContext& call, CloudHomeStore& homes, const Value& devIds, const Value& groupIds)
{
    std::int64_t homeId = call.params["groupId"].intValue();
    CloudReply refusal;
    if (!shareManages(call, homes, homeId, refusal))
        return refusal;
    auto receiver = shareReceiver(call, refusal);
    if (!receiver)
        return refusal;
    if (!shareAllInHome(call, homes, homeId, devIds, false) || !shareAllInHome(call, homes, homeId, groupIds, true))
        return cloudParamError("every shared device and group must belong to the home");
    CloudShareRelations shares(call.cloud.store());
    auto relation = shares.relationFor(homeId, cloudUidOf(call), receiver->uid, call.params["autoSharing"].boolValue());
    if (!relation)
        return cloudStoreFailed(relation.error());
    for (const auto& id : devIds.arrayValue())
        if (auto status = shares.shareDevice(*relation, id.stringValue()); !status)
            return cloudStoreFailed(status.error());
    for (const auto& id : groupIds.arrayValue())
        if (auto status = shares.shareGroup(*relation, id.stringValue()); !status)
            return cloudStoreFailed(status.error());
    CloudPublisherChanges::sharesChanged(call.cloud, receiver->uid);
    return CloudReply::ok(Value::dict({ { "relationId", (*relation)["id"] },
        { "receiverName", sharePersonName(*receiver) } }));
}

// The relations that hold the thing, as the sharer's list shows them.
Value shareHoldersList(CloudCallContext& call, std::int64_t homeId, const std::string& thing, bool group)
{
    CloudShareRelations shares(call.cloud.store());
    Value list = Value::array();
    for (const auto& relation : shares.relationsOfHome(homeId)) {
        auto held = group ? shares.groupsOf(relation["id"].intValue()) : shares.devicesOf(relation["id"].intValue());
        if (std::find(held.begin(), held.end(), thing) != held.end())
            list.append(sharerSideEntry(call, relation));
    }
    return list;
}

void registerSharerSide(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.sharing.member.add", { "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        return shareByAccount(call, homes, call.params["devIds"], call.params["devGroupIds"]);
    });

    registerHomeStoreApi(cloud, "jarvo.m.sharing.device.account.add", { "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        return shareByAccount(call, homes, call.params["devIds"], Value::array());
    });

    registerHomeStoreApi(cloud, "jarvo.m.sharing.device.group.account.add", { "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        if (call.params["devGroupId"].stringValue().empty())
            return cloudParamError("\"devGroupId\" names the shared group");
        return shareByAccount(call, homes, Value::array(), Value::array({ call.params["devGroupId"] }));
    });

    registerHomeStoreApi(cloud, "jarvo.m.sharing.device.batch.add", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto relation = sharerRelation(call, homes, refusal);
        if (!relation)
            return refusal;
        if (!shareAllInHome(call, homes, (*relation)["homeId"].intValue(), call.params["devIds"], false))
            return cloudParamError("every shared device must belong to the home");
        CloudShareRelations shares(call.cloud.store());
        for (const auto& id : call.params["devIds"].arrayValue())
            if (auto status = shares.shareDevice(*relation, id.stringValue()); !status)
                return cloudStoreFailed(status.error());
        CloudPublisherChanges::sharesChanged(call.cloud, (*relation)["receiverUid"].stringValue());
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.sharing.member.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::int64_t homeId = call.params["groupId"].intValue();
        CloudReply refusal;
        if (!shareManages(call, homes, homeId, refusal))
            return refusal;
        Value list = Value::array();
        for (const auto& relation : CloudShareRelations(call.cloud.store()).relationsOfHome(homeId))
            list.append(sharerSideEntry(call, relation));
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "jarvo.m.sharing.member.detail.get", { "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto relation = sharerRelation(call, homes, refusal);
        if (!relation)
            return refusal;
        auto held = CloudShareRelations(call.cloud.store()).devicesOf((*relation)["id"].intValue());
        Value devices = Value::array();
        for (const auto& device : call.cloud.store().devices((*relation)["homeId"].intValue()))
            devices.append(shareDeviceEntry(call, homes, device,
                std::find(held.begin(), held.end(), device.devId) != held.end()));
        auto receiver = call.cloud.store().account((*relation)["receiverUid"].stringValue());
        return CloudReply::ok(Value::dict({ { "devices", devices }, { "mobile", receiver ? shareAccountText(*receiver) : "" },
            { "nameWithoutRemark", receiver ? sharePersonName(*receiver) : "" },
            { "remarkName", (*relation)["sharerRemark"] }, { "autoSharing", (*relation)["autoSharing"].boolValue() } }));
    });

    registerHomeStoreApi(cloud, "jarvo.m.sharing.member.remove", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto relation = sharerRelation(call, homes, refusal);
        if (!relation)
            return refusal;
        if (auto status = CloudShareRelations(call.cloud.store()).removeRelation((*relation)["id"].intValue()); !status)
            return cloudStoreFailed(status.error());
        CloudPublisherChanges::sharesChanged(call.cloud, (*relation)["receiverUid"].stringValue());
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.sharing.member.name.update", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto relation = sharerRelation(call, homes, refusal);
        if (!relation)
            return refusal;
        relation->set("sharerRemark", call.params["name"].stringValue());
        if (auto status = CloudShareRelations(call.cloud.store()).putRelation(*relation); !status)
            return cloudStoreFailed(status.error());
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.sharing.device.remove", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto relation = sharerRelation(call, homes, refusal);
        if (!relation)
            return refusal;
        CloudShareRelations shares(call.cloud.store());
        auto held = shares.devicesOf((*relation)["id"].intValue());
        std::string devId = call.params["devId"].stringValue();
        if (std::find(held.begin(), held.end(), devId) == held.end())
            return shareNotFound("shared device");
        if (auto status = shares.unshareDevice(*relation, devId); !status)
            return cloudStoreFailed(status.error());
        CloudPublisherChanges::sharesChanged(call.cloud, (*relation)["receiverUid"].stringValue());
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.sharing.device.member.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto device = call.cloud.store().device(call.params["devId"].stringValue());
        CloudReply refusal;
        if (!device)
            return shareNotFound("device");
        if (!shareManages(call, homes, device->homeId, refusal))
            return refusal;
        return CloudReply::ok(shareHoldersList(call, device->homeId, device->devId, false));
    });

    registerHomeStoreApi(cloud, "jarvo.m.sharing.device.group.member.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto group = homes.group(call.params["devGroupId"].stringValue());
        CloudReply refusal;
        if (!group)
            return shareNotFound("group");
        if (!shareManages(call, homes, (*group)["homeId"].intValue(), refusal))
            return refusal;
        return CloudReply::ok(shareHoldersList(call, (*group)["homeId"].intValue(), (*group)["id"].stringValue(), true));
    });

    registerHomeStoreApi(cloud, "jarvo.m.sharing.device.group.remove", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto relation = sharerRelation(call, homes, refusal);
        if (!relation)
            return refusal;
        CloudShareRelations shares(call.cloud.store());
        auto held = shares.groupsOf((*relation)["id"].intValue());
        std::string groupId = call.params["devGroupId"].stringValue();
        if (std::find(held.begin(), held.end(), groupId) == held.end())
            return shareNotFound("shared group");
        if (auto status = shares.unshareGroup(*relation, groupId); !status)
            return cloudStoreFailed(status.error());
        CloudPublisherChanges::sharesChanged(call.cloud, (*relation)["receiverUid"].stringValue());
        return CloudReply::ok(true);
    });
}

// The relation through which the caller received the resource ("resId";
// "resType" "device_group" for a group, else a device).
std::optional<Value> receivedThrough(CloudCallContext& call, bool& group, CloudReply& refusal)
{
    group = call.params["resType"].stringValue() == "device_group";
    std::string resId = call.params["resId"].stringValue();
    CloudShareRelations shares(call.cloud.store());
    for (const auto& relation : shares.relationsTo(cloudUidOf(call))) {
        auto held = group ? shares.groupsOf(relation["id"].intValue()) : shares.devicesOf(relation["id"].intValue());
        if (std::find(held.begin(), held.end(), resId) != held.end())
            return relation;
    }
    refusal = shareNotFound(group ? "group shared with you" : "device shared with you");
    return std::nullopt;
}

void registerReceiverSide(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.sharing.sharer.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore&) {
        Value list = Value::array();
        for (const auto& relation : CloudShareRelations(call.cloud.store()).relationsTo(cloudUidOf(call)))
            list.append(sharePersonEntry(relation, shareHomeOwner(call, relation["homeId"].intValue()),
                relation["receiverRemark"].stringValue()));
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "jarvo.m.sharing.sharer.detail.get", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto relation = receiverRelation(call, refusal);
        if (!relation)
            return refusal;
        Value devices = Value::array();
        for (const auto& devId : CloudShareRelations(call.cloud.store()).devicesOf((*relation)["id"].intValue()))
            if (auto device = call.cloud.store().device(devId))
                devices.append(shareDeviceEntry(call, homes, *device, true));
        auto owner = shareHomeOwner(call, (*relation)["homeId"].intValue());
        return CloudReply::ok(Value::dict({ { "devices", devices }, { "mobile", owner ? shareAccountText(*owner) : "" },
            { "nameWithoutRemark", owner ? sharePersonName(*owner) : "" },
            { "remarkName", (*relation)["receiverRemark"] } }));
    });

    registerHomeStoreApi(cloud, "jarvo.m.sharing.sharer.remove", { "1.0" }, [](CloudCallContext& call, CloudHomeStore&) {
        CloudReply refusal;
        auto relation = receiverRelation(call, refusal);
        if (!relation)
            return refusal;
        if (auto status = CloudShareRelations(call.cloud.store()).removeRelation((*relation)["id"].intValue()); !status)
            return cloudStoreFailed(status.error());
        CloudPublisherChanges::sharesChanged(call.cloud, cloudUidOf(call));
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.sharing.sharer.name.update", { "1.0" }, [](CloudCallContext& call, CloudHomeStore&) {
        CloudReply refusal;
        auto relation = receiverRelation(call, refusal);
        if (!relation)
            return refusal;
        relation->set("receiverRemark", call.params["name"].stringValue());
        if (auto status = CloudShareRelations(call.cloud.store()).putRelation(*relation); !status)
            return cloudStoreFailed(status.error());
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.sharing.sharer.remove.res", { "1.0" }, [](CloudCallContext& call, CloudHomeStore&) {
        bool group = false;
        CloudReply refusal;
        auto relation = receivedThrough(call, group, refusal);
        if (!relation)
            return refusal;
        CloudShareRelations shares(call.cloud.store());
        std::string resId = call.params["resId"].stringValue();
        auto status = group ? shares.unshareGroup(*relation, resId) : shares.unshareDevice(*relation, resId);
        if (!status)
            return cloudStoreFailed(status.error());
        CloudPublisherChanges::sharesChanged(call.cloud, cloudUidOf(call));
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.sharing.sharer.resowner.find", { "1.0" }, [](CloudCallContext& call, CloudHomeStore&) {
        bool group = false;
        CloudReply refusal;
        auto relation = receivedThrough(call, group, refusal);
        if (!relation)
            return refusal;
        auto owner = shareHomeOwner(call, (*relation)["homeId"].intValue());
        return CloudReply::ok(Value::dict({ { "name", owner ? sharePersonName(*owner) : "" },
            { "mobile", owner ? owner->mobile : "" }, { "email", owner ? owner->email : "" } }));
    });
}

void registerInvitations(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.sharing.invite", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        if (call.params["resType"].intValue() != 1)
            return cloudParamError("only devices (\"resType\" 1) are shared by invitation");
        auto device = call.cloud.store().device(call.params["resId"].stringValue());
        if (!device || homes.roleOf(device->homeId, cloudUidOf(call)) == Role::None)
            return shareNotFound("device");
        CloudReply refusal;
        if (!shareManages(call, homes, device->homeId, refusal))
            return refusal;
        auto receiver = shareReceiver(call, refusal);
        if (!receiver)
            return refusal;
        auto id = CloudShareRelations(call.cloud.store()).invite(device->homeId, cloudUidOf(call), receiver->uid,
            device->devId);
        if (!id)
            return cloudStoreFailed(id.error());
        return CloudReply::ok(*id);
    });

    registerHomeStoreApi(cloud, "jarvo.m.sharing.accept", { "1.0" }, [](CloudCallContext& call, CloudHomeStore&) {
        CloudShareRelations shares(call.cloud.store());
        auto invitation = shares.invitation(call.params["id"].intValue());
        // Only the invited account may take it; to anyone else it does not exist.
        if (!invitation || (*invitation)["receiverUid"].stringValue() != cloudUidOf(call))
            return shareNotFound("invitation");
        auto device = call.cloud.store().device((*invitation)["devId"].stringValue());
        if (!device || device->homeId != (*invitation)["homeId"].intValue()) {
            (void)shares.removeInvitation((*invitation)["id"].intValue());
            return shareNotFound("device");
        }
        auto relation = shares.relationFor(device->homeId, (*invitation)["sharerUid"].stringValue(), cloudUidOf(call), false);
        if (!relation)
            return cloudStoreFailed(relation.error());
        if (auto status = shares.shareDevice(*relation, device->devId); !status)
            return cloudStoreFailed(status.error());
        if (auto status = shares.removeInvitation((*invitation)["id"].intValue()); !status)
            return cloudStoreFailed(status.error());
        CloudPublisherChanges::sharesChanged(call.cloud, cloudUidOf(call));
        return CloudReply::ok(true);
    });
}

} // namespace

void CloudShareCalls::registerInto(LocalCloud& cloud)
{
    registerSharerSide(cloud);
    registerReceiverSide(cloud);
    registerInvitations(cloud);
}
