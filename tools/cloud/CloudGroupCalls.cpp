/*
 * Answers the app's group calls from the home store. Calls on an existing group resolve it through
 * groupFor(), which settles existence and rights before the handler goes on, while the three calls
 * that add a group prepare its fields and end in create(). A change is stored first and announced
 * to clients after, so a failed write is answered with an error and no announcement. Switching
 * points is the longest path: the members are commanded and waited for, then the group's own
 * points are stored and reported, with a CloudGroupState::Switching alive throughout.
 */
#include "tools/cloud/CloudGroupCalls.h"
#include "tools/cloud/CloudGroupState.h"

#include <algorithm>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudMeshNodeCalls.h"
#include "tools/cloud/CloudPublisher.h"
#include "tools/cloud/CloudPublisherChanges.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

using Role = CloudHomeStore::Role;

// Shared by the missing group and the one hidden from the caller, so the two answers cannot be
// told apart.
CloudReply groupNotExists()
{
    return CloudReply::error("NOT_EXISTS", "no such group");
}

// The home of a call: "gid" among the common parameters.
std::int64_t groupHomeOf(const CloudCallContext& call)
{
    return call.common["gid"].intValue();
}

// A group the caller may see; with `manage`, one it may change.
std::optional<Value> groupFor(CloudCallContext& call, CloudHomeStore& homes, bool manage, CloudReply& refusal)
{
    // "groupId" wins when both are present; "id" is read only when "groupId" is nil.
    auto group = homes.group(call.params["groupId"].isNil() ? call.params["id"].stringValue()
                                                            : call.params["groupId"].stringValue());
    // Visibility comes before the rights check, so a caller who may not see the group gets
    // NOT_EXISTS and never the managers-only refusal, which would reveal that it exists.
    if (!group || !homes.canSeeGroup(*group, call.session->uid)) {
        refusal = groupNotExists();
        return std::nullopt;
    }
    // The comparison relies on Role being ordered by rights, with Admin and whatever ranks above
    // it passing. The role is looked up in the group's own home, not in the "gid" the call names.
    if (manage && homes.roleOf((*group)["homeId"].intValue(), call.session->uid) < Role::Admin) {
        refusal = cloudManagersOnly();
        return std::nullopt;
    }
    // The result is a copy: changes made to it reach the store only through putGroup(). `refusal`
    // is filled only when nullopt is returned.
    return group;
}

// The device ids when each is a device of the home (of the product, when
// one is named); nullopt otherwise.
std::optional<Value> membersOf(CloudCallContext& call, const Value& ids, std::int64_t homeId,
    const std::string& productId)
{
    // A missing or mistyped list is refused, but an empty array passes and yields an empty member
    // list. A new Zigbee group depends on that, as it starts without members.
    if (!ids.isArray())
        return std::nullopt;
    Value out = Value::array();
    for (const auto& id : ids.arrayValue()) {
        auto device = call.cloud.store().device(id.stringValue());
        // One unfit id rejects the whole list, so a group is never saved with part of what was
        // asked. An empty productId lifts the product match, which is how standard groups mix
        // products.
        if (!device || device->homeId != homeId || (!productId.empty() && device->productId != productId))
            return std::nullopt;
        out.append(device->devId);
    }
    return out;
}

// A gateway's own group holds only that gateway's sub-devices.
bool underGatewayOf(CloudHomeStore& homes, const Value& group, const Value& members)
{
    // Other kinds of group have no gateway to match, so they pass unchecked.
    if (group["type"].intValue() != 2)
        return true;
    std::string gateway = group["meshId"].stringValue();
    // A group without a "meshId" refuses any member, because a device without a parent would
    // otherwise match it, empty text against empty text. An empty member list passes.
    for (const auto& member : members.arrayValue())
        if (gateway.empty() || homes.deviceExtras(member.stringValue())["parentId"].stringValue() != gateway)
            return false;
    return true;
}

// Sends the points to every online member as the device's own command
// would go (a sub-device's through its gateway, naming its node). No
// answer is awaited: each member's report keeps its stored points.
// Commands every online member as a device's own publish does and waits
// for each one's report; the names of the members that did not take the
// points. The commands go out at once, so a silent member costs one
// time-out, not one each.
struct MembersNotSwitched {
    // The device's id stands in where it has no name, so the error text can still point at it.
    std::vector<std::string> names;
    // None of them was reached: the broker took none of their commands.
    bool unreached { true };
};

// Starts one task per device and then collects the answers in order. Three silent members with a
// time-out of T cost about T together, since the waits overlap. `members` must hold just the
// devices to command: the online filter is the caller's.
MembersNotSwitched commandMembers(CloudHomeStore& homes, CloudPublisher& publisher,
    const std::vector<CloudDevice>& members, const Value& dps)
{
    std::vector<std::future<std::expected<Value, CloudCommandError>>> answers;
    for (const auto& device : members) {
        std::string pv = homes.deviceJSON(device)["moduleMap"]["wifi"]["pv"].stringValue();
        // Device and points are copied into the task, while the publisher is taken by reference
        // and must outlive it. It does, because every answer is collected below before this
        // function returns. A device whose module map names no protocol version is commanded as
        // "2.2".
        answers.push_back(std::async(std::launch::async, [&publisher, device, dps, pv = pv.empty() ? "2.2" : pv] {
            return publisher.sendCommand(device, dps, pv);
        }));
    }
    MembersNotSwitched failed;
    // answers[i] belongs to members[i], as both were filled in the same order; that pairing is
    // what gives a failure its name.
    for (std::size_t i = 0; i < answers.size(); ++i) {
        auto answer = answers[i].get();
        if (answer)
            continue;
        failed.names.push_back(members[i].name.empty() ? members[i].devId : members[i].name);
        // Stays true only while each failure so far was an unreached one; a single member that
        // failed otherwise turns it false. With no failure it is still true, so callers must look
        // at `names` first.
        failed.unreached = failed.unreached && answer.error().unreached;
    }
    return failed;
}

// Joins names for a sentence: one gives "A", two give "A and B", three give "A, B and C". An empty
// list gives an empty text.
std::string joinedNames(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

// Lists the devices the caller may see in the home that could join a group of the product, ticking
// those in `members`. With a gatewayId only that gateway's sub-devices are listed; an empty one
// lifts the filter. Home rights are the caller's to check first.
Value candidates(CloudCallContext& call, CloudHomeStore& homes, std::int64_t homeId, const std::string& productId,
    const std::string& gatewayId, const Value& members)
{
    Value list = Value::array();
    for (const auto& device : homes.devicesSeenIn(homeId, call.session->uid)) {
        if (device.productId != productId)
            continue;
        Value extras = homes.deviceExtras(device.devId);
        std::string parent = extras["parentId"].stringValue();
        if (!gatewayId.empty() && parent != gatewayId)
            continue;
        bool checked = false;
        for (const auto& m : members.arrayValue())
            checked = checked || m.stringValue() == device.devId;
        // A device without a parent acts as its own gateway, so "gwOnline" then repeats its own
        // state. A parent the store does not hold counts as offline.
        auto gateway = parent.empty() ? std::optional<CloudDevice>(device) : call.cloud.store().device(parent);
        list.append(Value::dict({ { "devId", device.devId }, { "gwId", parent.empty() ? device.devId : parent },
            { "gwName", device.name }, { "productId", device.productId }, { "iconUrl", homes.deviceJSON(device)["iconUrl"] },
            { "nodeId", extras["nodeId"] }, { "devOnline", device.online },
            { "gwOnline", gateway && gateway->online }, { "checked", checked } }));
    }
    return list;
}

// The common end of the calls that add a group. `group` brings the fields of its kind ("type",
// "standard", "productId" and the like); home, members, empty points and protocol version are
// filled in here. Checks run from home to rights to name to members, and nothing is written until
// all have passed.
CloudReply create(CloudCallContext& call, CloudHomeStore& homes, Value group, const Value& devIds)
{
    std::int64_t homeId = groupHomeOf(call);
    if (!call.cloud.store().home(homeId))
        return CloudReply::error("NOT_EXISTS", "no such home");
    if (homes.roleOf(homeId, call.session->uid) < Role::Admin)
        return cloudManagersOnly();
    // The name is put in its typed form before it is judged, so the text that is checked is the
    // text that is stored.
    group.set("name", cloudTypedName(group["name"]));
    if (auto refusal = cloudNameRefusal(group["name"].stringValue()))
        return *refusal;
    // A standard group is bound by category rather than product, so its members are checked for
    // the home alone.
    auto members = membersOf(call, devIds, homeId, group["standard"].boolValue() ? "" : group["productId"].stringValue());
    if (!members)
        return cloudParamError("every member must be a device of the home and the group's product");
    group.set("homeId", homeId);
    group.set("devIds", *members);
    group.set("dps", Value::dict());
    group.set("pv", 2.2);
    auto id = homes.createGroup(group);
    if (!id)
        return cloudStoreFailed(id.error());
    // The group is read back from the store, so that the announcement and the answer describe the
    // stored record and not the draft above.
    CloudPublisherChanges::groupChanged(call.cloud, "add", *homes.group(*id));
    return CloudReply::ok(*homes.group(*id));
}

} // namespace

void CloudGroupCalls::registerInto(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "s.m.dev.group.add.dev.list", { "2.0", "3.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        const Value& p = call.params;
        Value members = Value::array();
        std::int64_t homeId = groupHomeOf(call);
        // For an existing group the home comes from the group itself, replacing the call's "gid",
        // and its members come back ticked. Without a group, anyone with a role in the home may
        // ask.
        if (p.contains("groupId")) {
            CloudReply refusal;
            auto group = groupFor(call, homes, false, refusal);
            if (!group)
                return refusal;
            members = (*group)["devIds"];
            homeId = (*group)["homeId"].intValue();
        } else if (homes.roleOf(homeId, call.session->uid) == Role::None) {
            return CloudReply::error("NOT_EXISTS", "no such home");
        }
        // Only version 3.0 narrows the list to one gateway; under 2.0 a "meshId" parameter is
        // ignored.
        return CloudReply::ok(candidates(call, homes, homeId, p["productId"].stringValue(),
            call.version == "3.0" ? p["meshId"].stringValue() : std::string(), members));
    });

    registerHomeStoreApi(cloud, "s.m.dev.group.add", { "2.1" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        const Value& p = call.params;
        // The product is checked here because create() only compares it with the members'
        // products, and an empty member list would let an unknown one through.
        if (!homes.product(p["productId"].stringValue()))
            return cloudParamError("no such product");
        return create(call, homes,
            Value::dict({ { "name", p["name"] }, { "productId", p["productId"] }, { "type", 0 } }), p["devIds"]);
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.group.add.zigbee", { "1.1" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        const Value& p = call.params;
        auto gateway = call.cloud.store().device(p["parentId"].stringValue());
        if (!gateway || gateway->homeId != groupHomeOf(call))
            return cloudParamError("the gateway must be a device of the home");
        // The gateway numbers its own groups.
        int localId = 1;
        // The new number is one above the highest this gateway's groups use, and 1 when it has
        // none. With 1 and 3 in use the next is 4: gaps are not filled, though removing group 3
        // would make the next one 2.
        for (const auto& other : homes.groupsOf(gateway->homeId))
            if (other["meshId"].stringValue() == gateway->devId)
                localId = std::max(localId, int(other["localId"].intValue()) + 1);
        // The group starts empty and gets its members through the relations call later. Type 2
        // with a "meshId" is what makes underGatewayOf() hold those members to this gateway.
        return create(call, homes,
            Value::dict({ { "name", p["name"] }, { "productId", p["productId"] }, { "type", 2 }, { "groupType", 2 },
                { "meshId", gateway->devId }, { "localId", std::to_string(localId) } }),
            Value::array());
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.group.standard.add", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        const Value& p = call.params;
        if (p["categoryCode"].stringValue().empty())
            return cloudParamError("a category code is needed");
        // The "standard" mark decides much later on: members of any product are accepted, the
        // standard variants of the save and publish calls apply, and points are kept under
        // "dpCodes" instead of "dps".
        return create(call, homes,
            Value::dict({ { "name", p["name"] }, { "categoryCode", p["categoryCode"] }, { "standard", true },
                { "type", 0 } }),
            p["devIds"]);
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.group.standard.dev.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        Value list = Value::array();
        std::int64_t homeId = groupHomeOf(call);
        Value members = Value::array();
        if (call.params.contains("groupId")) {
            CloudReply refusal;
            auto group = groupFor(call, homes, false, refusal);
            if (!group)
                return refusal;
            homeId = (*group)["homeId"].intValue();
            members = (*group)["devIds"];
        } else if (homes.roleOf(homeId, call.session->uid) == Role::None) {
            return CloudReply::error("NOT_EXISTS", "no such home");
        }
        // Neither product nor category narrows this list. Each device is given as its own gateway,
        // so sub-devices are not traced to their parents here as candidates() does.
        for (const auto& device : homes.devicesSeenIn(homeId, call.session->uid)) {
            bool checked = false;
            for (const auto& m : members.arrayValue())
                checked = checked || m.stringValue() == device.devId;
            list.append(Value::dict({ { "devId", device.devId }, { "gwId", device.devId }, { "gwName", device.name },
                { "productId", device.productId }, { "devOnline", device.online }, { "gwOnline", device.online },
                { "checked", checked } }));
        }
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "s.m.dev.group.update", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto group = groupFor(call, homes, true, refusal);
        if (!group)
            return refusal;
        std::string name = cloudTypedName(call.params["name"]);
        // This `refusal` is a new optional that hides the CloudReply above; it is set only when
        // the name is turned down.
        if (auto refusal = cloudNameRefusal(name))
            return *refusal;
        group->set("name", name);
        if (auto status = homes.putGroup(*group); !status)
            return cloudStoreFailed(status.error());
        CloudPublisherChanges::groupChanged(call.cloud, "update", *group);
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "s.m.dev.group.dismiss", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto group = groupFor(call, homes, true, refusal);
        if (!group)
            return refusal;
        if (auto status = homes.removeGroup((*group)["id"].stringValue()); !status)
            return cloudStoreFailed(status.error());
        // The local copy outlives the removal, so clients can still be told which group went.
        CloudPublisherChanges::groupChanged(call.cloud, "del", *group);
        return CloudReply::ok(true);
    });

    for (const char* name : { "s.m.dev.group.relations.save", "jarvo.m.device.group.standard.relation.save" })
        registerHomeStoreApi(cloud, name, { "1.0", "2.0", "3.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
            CloudReply refusal;
            auto group = groupFor(call, homes, true, refusal);
            if (!group)
                return refusal;
            bool standard = (*group)["standard"].boolValue();
            // The call must match the group's kind: the standard call for standard groups, the
            // other for the rest. Version 1.0 is accepted for standard groups only, so a product
            // group saved with 1.0 is refused while 2.0 and 3.0 go on.
            if ((call.apiName == "jarvo.m.device.group.standard.relation.save") != standard
                || (!standard && call.version == "1.0"))
                return cloudParamError("this call does not fit the group's kind");
            auto members = membersOf(call, call.params["devIds"], (*group)["homeId"].intValue(),
                standard ? "" : (*group)["productId"].stringValue());
            if (!members)
                return cloudParamError("every member must be a device of the home and the group's product");
            if (!underGatewayOf(homes, *group, *members))
                return cloudParamError("every member must be a sub-device of the group's gateway");
            // The new list replaces the old one whole, so a member left out of the call leaves the
            // group.
            group->set("devIds", *members);
            if (auto status = homes.putGroup(*group); !status)
                return cloudStoreFailed(status.error());
            CloudPublisherChanges::groupChanged(call.cloud, "update", *group);
            return CloudReply::ok(true);
        });

    for (const char* name : { "s.m.dev.group.dp.publish", "jarvo.m.device.group.standard.dp.publish" })
        registerHomeStoreApi(cloud, name, { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
            CloudReply refusal;
            // Switching asks only that the caller can see the group; no admin role is needed.
            auto group = groupFor(call, homes, false, refusal);
            if (!group)
                return refusal;
            // The points arrive as JSON text inside the parameters, such as {"1":true}, and not as
            // a nested dictionary.
            auto dps = Value::fromJSON(call.params["dps"].stringValue());
            if (!dps || !dps->isDictionary() || dps->isEmpty())
                return cloudParamError("\"dps\" must be the JSON text of a non-empty dictionary");
            bool standard = call.apiName == "jarvo.m.device.group.standard.dp.publish";
            // From here until the handler returns, on error paths too, member reports do not move
            // this group's points. Without it followMember() could store and announce points one
            // by one while the members are still answering.
            CloudGroupState::Switching switching((*group)["id"].stringValue());
            // A proprietary mesh group is one command to the mesh's gateway;
            // its members' points change as they report.
            std::optional<CloudReply> meshed;
            if (!standard) {
                // An empty result means the group is not of that kind and its members are
                // commanded one by one below. A failure ends the call before anything is stored; a
                // success skips the member loop.
                meshed = CloudMeshNodeCalls::publishToGroup(call, homes, *group, *dps);
                if (meshed && !meshed->success)
                    return *meshed;
            }
            auto* publisher = call.cloud.publisher();
            if (!standard && !meshed) {
                std::vector<CloudDevice> online;
                bool anyMember = false;
                // Members the store no longer knows are passed over. `anyMember` keeps apart a
                // group whose members are all offline, which is refused when there is a broker,
                // and one without any known member, which simply stores its points.
                for (const auto& member : (*group)["devIds"].arrayValue())
                    if (auto device = call.cloud.store().device(member.stringValue())) {
                        anyMember = true;
                        if (device->online)
                            online.push_back(*device);
                    }
                if (publisher) {
                    // The group holds the points only once its members do:
                    // nothing is kept for a command no member took.
                    if (anyMember && online.empty())
                        return CloudReply::error("GW_OFFLINE", "no device of the group is online");
                    // Blocks until every online member has answered or failed. Offline members get
                    // no command and do not hold the group back as long as one member is online.
                    auto failed = commandMembers(homes, *publisher, online, *dps);
                    const auto& silent = failed.names;
                    // A broker that took none of the commands is the cause,
                    // not the members (which may answer on the LAN all along).
                    if (!silent.empty() && failed.unreached)
                        return CloudReply::error("DEVICE_NO_RESPONSE", joinedNames(silent) + " could not be reached: "
                                + "the cloud's message broker did not take the command in time, and the group was "
                                + "not switched");
                    if (!silent.empty())
                        return CloudReply::error("DEVICE_NO_RESPONSE", joinedNames(silent) + " did not answer in time: "
                                + (silent.size() == 1 ? "it may be" : "they may be")
                                + " switched off or out of Wi-Fi range, and the group was not switched");
                } else {
                    // Without a broker there is no road to the members: the
                    // cloud stands in for them.
                    for (auto& device : online) {
                        for (const auto& [id, value] : dps->dictionaryValue())
                            device.dps.set(id, value);
                        if (auto status = call.cloud.store().updateDevice(device); !status)
                            return cloudStoreFailed(status.error());
                    }
                }
            }
            // The new points are laid over the stored ones: {"1":false,"2":500} switched with
            // {"1":true} is kept as {"1":true,"2":500}. The report further down carries just the
            // points of this call.
            Value values = (*group)[standard ? "dpCodes" : "dps"];
            for (const auto& [id, value] : dps->dictionaryValue())
                values.set(id, value);
            group->set(standard ? "dpCodes" : "dps", values);
            if (auto status = homes.putGroup(*group); !status)
                return cloudStoreFailed(status.error());
            // The group's own report, so its tile shows what it was set to.
            if (publisher)
                publisher->publishToGroup((*group)["id"].stringValue(), 47,
                    Value::dict({ { standard ? "dpCodes" : "dps", *dps } }));
            return CloudReply::ok(true);
        });

    // How many data points of the group's members carry a standard code
    // that contains the asked one (the members' product schemas).
    registerHomeStoreApi(cloud, "jarvo.m.device.group.standard.dp.count", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto group = groupFor(call, homes, false, refusal);
        if (!group)
            return refusal;
        std::string code = call.params["dpCode"].stringValue();
        if (code.empty())
            return cloudParamError("a data-point code is needed");
        std::int64_t count = 0;
        // Counts per member, not per product: two lamps of one product with a matching point each
        // add 2. Members whose device, product or readable schema is missing add nothing.
        for (const auto& member : (*group)["devIds"].arrayValue()) {
            auto device = call.cloud.store().device(member.stringValue());
            auto product = device ? homes.product(device->productId) : std::nullopt;
            if (!product)
                continue;
            auto schema = Value::fromJSON((*product)["schemaInfo"]["schema"].stringValue());
            if (!schema)
                continue;
            for (const auto& entry : schema->arrayValue())
                count += entry["code"].stringValue().find(code) != std::string::npos ? 1 : 0;
        }
        return CloudReply::ok(Value(count));
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.group.get", { "1.1" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto group = groupFor(call, homes, false, refusal);
        if (!group)
            return refusal;
        return CloudReply::ok(*group);
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.group.icon.update", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto group = groupFor(call, homes, true, refusal);
        if (!group)
            return refusal;
        std::string key = call.params["icon"].stringValue();
        // The key goes into the URL path as it is, so one with ".." is turned down before the
        // lookup, and it must name an object that has already been uploaded.
        if (key.empty() || key.find("..") != std::string::npos || !call.cloud.storedObject(key))
            return cloudParamError("no uploaded icon of that key");
        std::string url = call.cloud.url("/storage/" + key);
        group->set("iconUrl", url);
        if (auto status = homes.putGroup(*group); !status)
            return cloudStoreFailed(status.error());
        CloudPublisherChanges::groupChanged(call.cloud, "update", *group);
        return CloudReply::ok(url);
    });
}
