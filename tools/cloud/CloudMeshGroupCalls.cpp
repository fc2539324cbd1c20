/*
 * Hands out free group addresses, creates and removes the groups that live inside a mesh, and adds
 * and removes their members. Handlers look the mesh or group up as the caller sees it, and those
 * that change something also ask for at least the Admin role in its home. A change is published
 * once the store has accepted it. No state is kept here between calls: the addresses in use are
 * worked out afresh from the home's groups and devices, and are compared as slots, so that 8001
 * and c001 count as one.
 */
#include "tools/cloud/CloudMeshGroupCalls.h"

#include <cstdio>
#include <set>

#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudMeshCalls.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudPublisherChanges.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

using Role = CloudHomeStore::Role;
// The store kind the mesh documents are read under. CloudMeshNodeCalls.cpp has a constant of its
// own with the same text; the two must stay equal, or groups and nodes would look for their mesh
// in different places.
constexpr const char* kMeshGroupMeshKind = "mesh-network";

// A mesh that does not exist and one the caller may not see both give nullopt, so the callers'
// NOT_EXISTS does not tell which it was.
std::optional<Value> meshGroupMesh(CloudCallContext& call, CloudHomeStore& homes, const std::string& meshId)
{
    auto mesh = call.cloud.store().document(kMeshGroupMeshKind, meshId);
    if (!mesh || !CloudMeshCalls::seesMesh(homes, *mesh, cloudUidOf(call)))
        return std::nullopt;
    return mesh;
}

// A local address as the app writes it: 1 to 4 hex digits.
std::optional<int> meshGroupAddress(const std::string& text)
{
    // Empty text is refused rather than read as 0, and four digits at most keep the value within
    // 0xFFFF, so the sum below cannot overflow.
    if (text.empty() || text.size() > 4)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        int d = hexDigitValue(c);
        if (d < 0)
            return std::nullopt;
        // Worked through for "8003": 8, then 128, then 2048, then 32768 + 3 = 32771, which is
        // 0x8003.
        value = value * 16 + d;
    }
    return value;
}

// A SIG mesh group's address lies 0x4000 above the slot it was allocated
// (SIG group addresses start at 0xC000); slots are counted from 0x8001.
constexpr int kSigMeshOffset = 0x4000;

// Brings both ways of writing an address to one slot number: 0xC003 is not below 0x8001 + 0x4000 =
// 0xC001, so it becomes 0x8003, while 0x8003 stays as it is. There is no upper bound here: 0xC009
// gives 0x8009, which the range check of group.add then refuses.
int meshGroupSlot(int address)
{
    return address >= CloudMeshGroupCalls::kFirstAddress + kSigMeshOffset ? address - kSigMeshOffset : address;
}

// The slots of the mesh's groups and of its nodes' own local groups (a
// SIG node's "local_group_id" property, saved when it joined).
std::set<int> meshGroupAddressesUsed(LocalCloud& cloud, CloudHomeStore& homes, std::int64_t homeId,
    const std::string& meshId)
{
    std::set<int> used;
    for (const auto& group : homes.groupsOf(homeId)) {
        int type = int(group["type"].intValue());
        // Types 1 and 3 are the mesh groups; the home's other groups take no slot. A "localId"
        // that is not a hex address is passed over.
        if ((type == 1 || type == 3) && group["meshId"].stringValue() == meshId)
            if (auto a = meshGroupAddress(group["localId"].stringValue()))
                used.insert(meshGroupSlot(*a));
    }
    // A node's own group counts even when no group record names its address, so that a new group
    // is not given an address a node already listens to.
    for (const auto& device : cloud.store().devices(homeId)) {
        if (homes.deviceExtras(device.devId)["meshId"].stringValue() != meshId)
            continue;
        // The property may be missing or not be text; the node then takes no slot.
        Value local = CloudPanelCalls::deviceProperty(cloud, device.devId, "local_group_id");
        if (auto a = local.isString() ? meshGroupAddress(local.stringValue()) : std::nullopt)
            used.insert(meshGroupSlot(*a));
    }
    return used;
}

// Four lower-case digits, so 0x8001 becomes "8001", the form meshGroupAddress reads back.
std::string meshGroupHex(int address)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", address);
    return text;
}

// The mesh group named by "parentId" (parentType 5) that the caller manages.
std::optional<Value> managedMeshGroup(CloudCallContext& call, CloudHomeStore& homes, CloudReply& refusal)
{
    // On nullopt `refusal` holds the reply that the caller must return as it is; on success it is
    // left untouched.
    const Value& p = call.params;
    if (p["parentType"].intValue() != 5 || p["bizType"].intValue() != 6) {
        refusal = cloudParamError("a group parent (parentType 5) and a device (bizType 6) are needed");
        return std::nullopt;
    }
    auto group = homes.group(p["parentId"].stringValue());
    // Type 0 stands for "no group", so one test of the type covers both cases.
    int type = group ? int((*group)["type"].intValue()) : 0;
    if (!group || (type != 1 && type != 3) || !homes.canSeeGroup(*group, cloudUidOf(call))) {
        refusal = CloudReply::error("NOT_EXISTS", "no such mesh group");
        return std::nullopt;
    }
    // The role is asked after visibility: a caller who cannot see the group hears NOT_EXISTS, and
    // only one who sees it is told that rights are lacking. The comparison relies on the order of
    // Role's values, where lesser roles come before Admin.
    if (homes.roleOf((*group)["homeId"].intValue(), cloudUidOf(call)) < Role::Admin) {
        refusal = cloudManagersOnly();
        return std::nullopt;
    }
    return group;
}

} // namespace

// Reading needs no Admin role, only sight of the group. Members that visibleDevice does not return
// for this caller are left out without an error, so the answer can be shorter than the group's
// "devIds"; a group without members gives an empty list.
CloudReply CloudMeshGroupCalls::members(CloudCallContext& call, CloudHomeStore& homes)
{
    auto group = homes.group(call.params["parentId"].stringValue());
    int type = group ? int((*group)["type"].intValue()) : 0;
    if (!group || (type != 1 && type != 3) || !homes.canSeeGroup(*group, cloudUidOf(call)))
        return CloudReply::error("NOT_EXISTS", "no such mesh group");
    Value list = Value::array();
    for (const auto& id : (*group)["devIds"].arrayValue())
        if (auto device = homes.visibleDevice(id.stringValue(), cloudUidOf(call)))
            list.append(Value::dict({ { "devId", device->devId }, { "name", device->name },
                { "productId", device->productId } }));
    return CloudReply::ok(list);
}

// Builds a new "devIds" list without the named device, keeping the order of the others. A group
// that loses its last member stays, with an empty list.
CloudReply CloudMeshGroupCalls::removeMember(CloudCallContext& call, CloudHomeStore& homes)
{
    CloudReply refusal;
    auto group = managedMeshGroup(call, homes, refusal);
    if (!group)
        return refusal;
    std::string devId = call.params["bizId"].stringValue();
    Value members = Value::array();
    bool found = false;
    for (const auto& m : (*group)["devIds"].arrayValue()) {
        if (m.stringValue() == devId)
            found = true;
        else
            members.append(m);
    }
    // Leaving twice is done too: a node may have left before the cloud heard it.
    if (!found)
        return CloudReply::ok(Value(true));
    // The store comes before the publisher: when the write fails the caller gets the error and no
    // event tells of a change that did not happen.
    group->set("devIds", members);
    if (auto status = homes.putGroup(*group); !status)
        return cloudStoreFailed(status.error());
    CloudPublisherChanges::groupChanged(call.cloud, "update", *group);
    return CloudReply::ok(Value(true));
}

void CloudMeshGroupCalls::registerInto(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.device.ble.mesh.local.id.alloc", { "2.0" },
        [](CloudCallContext& call, CloudHomeStore& homes) {
            auto mesh = meshGroupMesh(call, homes, call.params["meshId"].stringValue());
            if (!mesh)
                return CloudReply::error("NOT_EXISTS", "no such mesh");
            bool sig = (*mesh)["kind"].stringValue() == "sigmesh";
            if (call.params["type"].stringValue() != (sig ? "1" : "0"))
                return cloudParamError("type is \"1\" for a SIG mesh, \"0\" for a mesh");
            // The lowest free slot wins: with 8001 and 8003 in use the answer is 8002. Nothing is
            // reserved, so two calls in a row can get the same address; group.add looks at the
            // used slots again before it stores a group. A SIG mesh is answered in the 8001 form
            // too.
            auto used = meshGroupAddressesUsed(call.cloud, homes, (*mesh)["ownerId"].intValue(), (*mesh)["meshId"].stringValue());
            for (int a = kFirstAddress; a < kFirstAddress + kAddresses; ++a)
                if (!used.contains(a))
                    return CloudReply::ok(Value(meshGroupHex(a)));
            return CloudReply::error("MESH_GROUP_FULL", "the mesh has no free group address");
        });

    registerHomeStoreApi(cloud, "jarvo.m.device.group.add", { "3.1" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        const Value& p = call.params;
        if (p["parentType"].intValue() != 3)
            return cloudParamError("a mesh group's parent is a mesh (parentType 3)");
        auto mesh = meshGroupMesh(call, homes, p["parentId"].stringValue());
        if (!mesh)
            return CloudReply::error("NOT_EXISTS", "no such mesh");
        // A mesh's "ownerId" is the home it belongs to, not a user, so it is the home in which the
        // caller's role is asked.
        std::int64_t homeId = (*mesh)["ownerId"].intValue();
        if (homes.roleOf(homeId, cloudUidOf(call)) < Role::Admin)
            return cloudManagersOnly();
        std::string name = p["name"].stringValue();
        if (name.empty())
            return cloudParamError("a name is needed");
        int groupType = int(p["groupType"].intValue());
        bool sig = (*mesh)["kind"].stringValue() == "sigmesh";
        if (groupType != (sig ? 3 : 1))
            return cloudParamError("groupType is 3 in a SIG mesh, 1 in a mesh");
        auto address = meshGroupAddress(p["localId"].stringValue());
        // A SIG mesh group may name its slot's SIG address (c001 for 8001).
        std::optional<int> slot;
        // Only a SIG mesh has its address folded: "c002" becomes slot 0x8002 there, but stays
        // 0xC002 in a proprietary mesh and falls outside the range below. Text that is no address
        // leaves `slot` empty, which must be tested before it is read.
        if (address)
            slot = sig ? meshGroupSlot(*address) : *address;
        if (!slot || *slot < kFirstAddress || *slot >= kFirstAddress + kAddresses)
            return cloudParamError(sig ? "localId is a hex address from 8001 to 8008 or c001 to c008"
                                       : "localId is a hex address from 8001 to 8008");
        std::string meshId = (*mesh)["meshId"].stringValue();
        // Compared by slot, so "c001" is refused when a group or a node already holds "8001".
        if (meshGroupAddressesUsed(call.cloud, homes, homeId, meshId).contains(*slot))
            return cloudParamError("the mesh already has a group at this address");
        // "localId" is kept as the caller wrote it, "8001" or "c001"; code that compares addresses
        // must go through meshGroupSlot. The group starts without members and without a
        // "productId", which relation.add fills in when a member joins.
        Value group = Value::dict({ { "name", name }, { "homeId", homeId }, { "type", groupType },
            { "groupType", groupType }, { "meshId", meshId }, { "localId", p["localId"].stringValue() },
            { "pcc", p["category"].stringValue() }, { "category", p["category"].stringValue() },
            { "devIds", Value::array() }, { "dps", Value::dict() }, { "pv", 2.2 } });
        auto id = homes.createGroup(group);
        if (!id)
            return cloudStoreFailed(id.error());
        // Read back so that the event and the reply carry the record as stored, with its "id".
        // "groupId" is added after publishing and so appears in the reply alone.
        Value stored = *homes.group(*id);
        CloudPublisherChanges::groupChanged(call.cloud, "add", stored);
        stored.set("groupId", stored["id"]);
        return CloudReply::ok(stored);
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.relation.add", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto group = managedMeshGroup(call, homes, refusal);
        if (!group)
            return refusal;
        std::string devId = call.params["bizId"].stringValue();
        auto device = call.cloud.store().device(devId);
        // The extras are asked for before the device is known to exist. The test below must keep
        // `!device` first, since the home check after it reads through `device`.
        Value extras = homes.deviceExtras(devId);
        bool sig = (*group)["type"].intValue() == 3;
        std::string meshId = (*group)["meshId"].stringValue();
        // In a SIG mesh group the device must also have deviceType 12; in a proprietary one the
        // matching mesh id is enough.
        bool node = sig ? extras["deviceType"].intValue() == 12 && extras["meshId"].stringValue() == meshId
                        : extras["meshId"].stringValue() == meshId;
        if (!device || device->homeId != (*group)["homeId"].intValue() || !node)
            return cloudParamError("only a node of the group's own mesh can join it");
        Value members = (*group)["devIds"];
        // Joining twice answers true without a write or an event, so a repeated call changes
        // nothing and no id is listed twice.
        for (const auto& m : members.arrayValue())
            if (m.stringValue() == devId)
                return CloudReply::ok(Value(true));
        members.append(devId);
        group->set("devIds", members);
        // Its nodes are of one category: the group takes its first member's
        // product, so that its tile and panel know their points.
        if ((*group)["productId"].stringValue().empty())
            group->set("productId", device->productId);
        if (auto status = homes.putGroup(*group); !status)
            return cloudStoreFailed(status.error());
        CloudPublisherChanges::groupChanged(call.cloud, "update", *group);
        return CloudReply::ok(Value(true));
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.group.dismiss", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto group = homes.group(call.params["groupId"].stringValue());
        int type = group ? int((*group)["type"].intValue()) : 0;
        if (!group || (type != 1 && type != 3) || !homes.canSeeGroup(*group, cloudUidOf(call)))
            return CloudReply::error("NOT_EXISTS", "no such mesh group");
        if (homes.roleOf((*group)["homeId"].intValue(), cloudUidOf(call)) < Role::Admin)
            return cloudManagersOnly();
        if (auto status = homes.removeGroup((*group)["id"].stringValue()); !status)
            return cloudStoreFailed(status.error());
        // `group` was read before the removal, so the event can still describe the group that is
        // gone.
        CloudPublisherChanges::groupChanged(call.cloud, "del", *group);
        return CloudReply::ok(Value(true));
    });
}
