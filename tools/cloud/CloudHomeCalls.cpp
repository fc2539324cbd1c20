#include "tools/cloud/CloudHomeCalls.h"

#include <algorithm>
#include <map>
#include <set>

#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPublisherChanges.h"
#include "tools/cloud/CloudMeshCalls.h"
#include "tools/cloud/CloudMeshGroupCalls.h"
#include "tools/cloud/CloudMemberRightsCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

using Role = CloudHomeStore::Role;

CloudReply noHome()
{
    return CloudReply::error("NOT_EXISTS", "no such home");
}

// The home of a call: "gid" of the parameters, else of the common ones.
std::int64_t homeOf(const CloudCallContext& call)
{
    return call.params.contains("gid") ? call.params["gid"].intValue() : call.common["gid"].intValue();
}

int dealStatusOf(CloudHomeStore& homes, std::int64_t homeId, const std::string& uid)
{
    auto member = homes.memberRecord(homeId, uid);
    return member ? int((*member)["dealStatus"].intValue()) : 2;
}

// The caller's order of its homes: ids first in its stored order.
std::vector<CloudHome> orderedHomes(CloudCallContext& call, CloudHomeStore& homes)
{
    auto list = homes.homesOf(cloudUidOf(call));
    Value order = call.cloud.store().document("home-order", cloudUidOf(call)).value_or(Value::dict())["gids"];
    auto rank = [&](std::int64_t id) {
        const auto& ids = order.arrayValue();
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (ids[i].intValue() == id)
                return std::int64_t(i);
        return std::int64_t(ids.size()) + id;
    };
    std::stable_sort(list.begin(), list.end(), [&](const CloudHome& a, const CloudHome& b) { return rank(a.homeId) < rank(b.homeId); });
    return list;
}

Value homeJSON(CloudCallContext& call, CloudHomeStore& homes, const CloudHome& home, std::int64_t displayOrder)
{
    Role role = homes.roleOf(home.homeId, cloudUidOf(call));
    // A custom member (-1) reads as such; roleOf counts it a member.
    auto record = homes.memberRecord(home.homeId, cloudUidOf(call));
    std::int64_t roleValue = record && role != Role::Owner ? (*record)["role"].intValue() : static_cast<int>(role);
    Value rooms = Value::array();
    for (const auto& room : homes.roomsOf(home.homeId))
        if (homes.seesRoom(room, cloudUidOf(call)))
            rooms.append(Value::dict({ { "id", room["id"] }, { "name", room["name"] }, { "displayOrder", room["displayOrder"] } }));
    return Value::dict({ { "gid", home.homeId }, { "name", home.name }, { "geoName", home.geoName }, { "lon", home.lon },
        { "lat", home.lat }, { "role", roleValue }, { "admin", role >= Role::Admin },
        { "dealStatus", dealStatusOf(homes, home.homeId, cloudUidOf(call)) }, { "displayOrder", displayOrder },
        { "rooms", rooms } });
}

// The room of a call when the caller manages its home.
std::optional<Value> managedRoom(CloudCallContext& call, CloudHomeStore& homes, std::int64_t roomId, CloudReply& refusal)
{
    auto room = homes.room(roomId);
    if (!room || homes.roleOf((*room)["homeId"].intValue(), cloudUidOf(call)) == Role::None) {
        refusal = CloudReply::error("NOT_EXISTS", "no such room");
        return std::nullopt;
    }
    if (homes.roleOf((*room)["homeId"].intValue(), cloudUidOf(call)) < Role::Admin) {
        refusal = cloudManagersOnly();
        return std::nullopt;
    }
    return room;
}

// Whether the thing (5 group, 6 device) belongs to the home.
bool inHome(CloudCallContext& call, CloudHomeStore& homes, std::int64_t homeId, std::int64_t type, const std::string& id)
{
    if (type == 6) {
        auto device = call.cloud.store().device(id);
        return device && device->homeId == homeId;
    }
    if (type == 5) {
        auto group = homes.group(id);
        return group && (*group)["homeId"].intValue() == homeId;
    }
    return false;
}

// Takes the thing out of every room of the home, then into `room` when set.
Status place(CloudHomeStore& homes, std::int64_t homeId, std::int64_t type, const std::string& id,
    std::optional<std::int64_t> roomId)
{
    const char* key = type == 6 ? "devIds" : "groupIds";
    for (auto room : homes.roomsOf(homeId)) {
        Value kept = Value::array();
        for (const auto& item : room[key].arrayValue())
            if (item.stringValue() != id)
                kept.append(item);
        if (roomId && room["id"].intValue() == *roomId)
            kept.append(id);
        if (kept.count() != room[key].count() || (roomId && room["id"].intValue() == *roomId)) {
            room.set(key, kept);
            JV_TRY_STATUS(homes.putRoom(room));
        }
    }
    return {};
}

// The room with only what the account sees in it.
Value seenPartOf(CloudHomeStore& homes, Value room, const std::string& uid)
{
    Value devIds = Value::array(), groupIds = Value::array();
    for (const auto& id : room["devIds"].arrayValue())
        if (homes.visibleDevice(id.stringValue(), uid))
            devIds.append(id);
    for (const auto& id : room["groupIds"].arrayValue())
        if (auto group = homes.group(id.stringValue()); group && homes.canSeeGroup(*group, uid))
            groupIds.append(id);
    room.set("devIds", devIds);
    room.set("groupIds", groupIds);
    return room;
}

Value roomEntries(const Value& room)
{
    Value list = Value::array();
    std::int64_t order = 0;
    for (const auto& id : room["devIds"].arrayValue())
        list.append(Value::dict({ { "id", id }, { "type", 6 }, { "displayOrder", order++ } }));
    for (const auto& id : room["groupIds"].arrayValue())
        list.append(Value::dict({ { "id", id }, { "type", 5 }, { "displayOrder", order++ } }));
    return list;
}

// Every device and group of the home the caller sees, with its room and orders.
Value sortList(CloudCallContext& call, CloudHomeStore& homes, std::int64_t homeId)
{
    const std::string& uid = cloudUidOf(call);
    Value stored = call.cloud.store().document("biz-order", std::to_string(homeId)).value_or(Value::dict())["list"];
    std::vector<std::pair<std::string, std::int64_t>> things;
    for (const auto& item : stored.arrayValue())
        if (inHome(call, homes, homeId, item["bizType"].intValue(), item["bizId"].stringValue()))
            things.emplace_back(item["bizId"].stringValue(), item["bizType"].intValue());
    std::erase_if(things, [&](const auto& thing) {
        if (thing.second == 6)
            return !homes.visibleDevice(thing.first, uid);
        auto group = homes.group(thing.first);
        return !group || !homes.canSeeGroup(*group, uid);
    });
    auto listed = [&](const std::string& id, std::int64_t type) {
        return std::find(things.begin(), things.end(), std::make_pair(id, type)) != things.end();
    };
    // What the saved order does not hold yet (a device just paired) comes
    // after it, each later one above the one before.
    const std::size_t saved = things.size();
    for (const auto& device : homes.devicesSeenIn(homeId, uid))
        if (!listed(device.devId, 6))
            things.emplace_back(device.devId, 6);
    for (const auto& group : homes.groupsSeenIn(homeId, uid))
        if (!listed(group["id"].stringValue(), 5))
            things.emplace_back(group["id"].stringValue(), 5);
    auto rooms = homes.roomsOf(homeId);
    Value list = Value::array();
    // The app shows the highest place first: the saved order counts down
    // from the top, so it reads as the sort page sent it; the rest count
    // up from 0 below it.
    const std::int64_t total = std::int64_t(things.size());
    for (std::size_t index = 0; index < things.size(); ++index) {
        const auto& [id, type] = things[index];
        std::int64_t homeOrder = index < saved ? total - 1 - std::int64_t(index) : std::int64_t(index - saved);
        std::int64_t roomId = 0, order = 0;
        for (const auto& room : rooms) {
            const auto& members = room[type == 6 ? "devIds" : "groupIds"].arrayValue();
            for (std::size_t i = 0; i < members.size(); ++i)
                if (members[i].stringValue() == id)
                    roomId = room["id"].intValue(), order = std::int64_t(i);
        }
        list.append(Value::dict({ { "bizId", id }, { "bizType", type }, { "roomId", roomId }, { "displayOrder", order },
            { "homeDisplayOrder", homeOrder } }));
    }
    return list;
}

void registerHomes(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.location.list", { "3.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        Value list = Value::array();
        std::int64_t order = 0;
        for (const auto& home : orderedHomes(call, homes))
            list.append(homeJSON(call, homes, home, order++));
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "jarvo.m.location.get", { "3.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto home = call.cloud.store().home(homeOf(call));
        if (!home || homes.roleOf(home->homeId, cloudUidOf(call)) == Role::None)
            return noHome();
        // The home's place in the caller's list: the app sorts its cached
        // homes by it, and a detail must not move a home there.
        std::int64_t order = 0;
        for (const auto& listed : orderedHomes(call, homes)) {
            if (listed.homeId == home->homeId)
                break;
            ++order;
        }
        return CloudReply::ok(homeJSON(call, homes, *home, order));
    });

    registerHomeStoreApi(cloud, "jarvo.m.location.add", { "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        const Value& p = call.params;
        std::string name = cloudTypedName(p["name"]);
        if (auto refusal = cloudNameRefusal(name))
            return *refusal;
        for (const auto& room : p["rooms"].arrayValue())
            if (auto refusal = cloudNameRefusal(cloudTypedName(room)); refusal && refusal->errorCode == "NAME_TOO_LONG")
                return *refusal;
        CloudHome home;
        home.ownerUid = cloudUidOf(call);
        home.name = name;
        home.geoName = p["geoName"].stringValue();
        home.lat = p["lat"].doubleValue();
        home.lon = p["lon"].doubleValue();
        auto id = call.cloud.store().createHome(home);
        if (!id)
            return cloudStoreFailed(id.error());
        for (const auto& room : p["rooms"].arrayValue())
            if (std::string roomName = cloudTypedName(room); !roomName.empty())
                if (auto made = homes.createRoom(*id, roomName); !made)
                    return cloudStoreFailed(made.error());
        CloudPublisherChanges::homeJoined(call.cloud, *id, cloudUidOf(call));
        return CloudReply::ok(Value::dict({ { "gid", *id }, { "displayOrder", std::int64_t(homes.homesOf(cloudUidOf(call)).size()) - 1 } }));
    });

    registerHomeStoreApi(cloud, "jarvo.m.location.update", { "2.0", "3.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        const Value& p = call.params;
        auto home = call.cloud.store().home(homeOf(call));
        if (!home || homes.roleOf(home->homeId, cloudUidOf(call)) == Role::None)
            return noHome();
        if (homes.roleOf(home->homeId, cloudUidOf(call)) < Role::Admin)
            return cloudManagersOnly();
        std::string name = cloudTypedName(p["name"]);
        if (auto refusal = cloudNameRefusal(name))
            return *refusal;
        for (const auto& room : p["rooms"].arrayValue())
            if (auto refusal = cloudNameRefusal(cloudTypedName(room)))
                return *refusal;
        home->name = name;
        home->geoName = p["geoName"].stringValue();
        if (p.contains("lat") && p.contains("lon"))
            home->lat = p["lat"].doubleValue(), home->lon = p["lon"].doubleValue();
        if (auto status = call.cloud.store().updateHome(*home); !status)
            return cloudStoreFailed(status.error());
        CloudPublisherChanges::homeRenamed(call.cloud, *home);
        if (call.version == "3.0" && p["rooms"].isArray()) {
            auto options = Value::fromJSON(p["options"].stringValue());
            if (options && (*options)["overWriteRoom"].boolValue())
                for (const auto& room : homes.roomsOf(home->homeId))
                    if (auto status = homes.removeRoom(room["id"].intValue()); !status)
                        return cloudStoreFailed(status.error());
            for (const auto& room : p["rooms"].arrayValue())
                if (auto made = homes.createRoom(home->homeId, cloudTypedName(room)); !made)
                    return cloudStoreFailed(made.error());
            CloudPublisherChanges::homeChanged(call.cloud, home->homeId, cloudUidOf(call));
        }
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.location.dismiss", { "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::int64_t homeId = homeOf(call);
        Role role = homes.roleOf(homeId, cloudUidOf(call));
        if (role == Role::None)
            return noHome();
        if (role != Role::Owner)
            return CloudReply::error("PERMISSION_DENIED", "only the home's owner may dismiss it");
        auto joined = CloudPublisherChanges::accountsOfHome(call.cloud, homeId);
        if (auto status = homes.removeHome(homeId); !status)
            return cloudStoreFailed(status.error());
        CloudPublisherChanges::homeLeft(call.cloud, homeId, joined);
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.location.sort", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        if (!call.params["gids"].isArray())
            return cloudParamError("\"gids\" must be an array");
        Value gids = Value::array();
        for (const auto& id : call.params["gids"].arrayValue())
            if (homes.roleOf(id.intValue(), cloudUidOf(call)) != Role::None)
                gids.append(id.intValue());
        if (auto status = call.cloud.store().putDocument("home-order", cloudUidOf(call), Value::dict({ { "gids", gids } })); !status)
            return cloudStoreFailed(status.error());
        Value answer = Value::array();
        std::int64_t order = 0;
        for (const auto& id : gids.arrayValue())
            answer.append(Value::dict({ { "id", id }, { "displayOrder", order++ } }));
        return CloudReply::ok(answer);
    });

    registerHomeStoreApi(cloud, "jarvo.m.group.member.process", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::int64_t homeId = homeOf(call);
        auto member = homes.memberRecord(homeId, cloudUidOf(call));
        if (!member || (*member)["dealStatus"].intValue() != 1)
            return CloudReply::error("NOT_EXISTS", "no invitation to this home");
        Status status = call.params["action"].boolValue()
            // The role offered, a custom member's too.
            ? homes.putMember(homeId, cloudUidOf(call), static_cast<Role>(std::clamp(int((*member)["role"].intValue()), -1, 1)), 2)
            : homes.removeMember(homeId, cloudUidOf(call));
        if (!status)
            return cloudStoreFailed(status.error());
        if (call.params["action"].boolValue())
            CloudPublisherChanges::homeJoined(call.cloud, homeId, cloudUidOf(call));
        return CloudReply::ok(true);
    });
}

void registerRooms(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.room.add", { "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::int64_t homeId = homeOf(call);
        Role role = homes.roleOf(homeId, cloudUidOf(call));
        if (role == Role::None)
            return noHome();
        if (role < Role::Admin)
            return cloudManagersOnly();
        std::string name = cloudTypedName(call.params["name"]);
        if (auto refusal = cloudNameRefusal(name))
            return *refusal;
        auto id = homes.createRoom(homeId, name);
        if (!id)
            return cloudStoreFailed(id.error());
        CloudPublisherChanges::homeChanged(call.cloud, homeId, cloudUidOf(call));
        return CloudReply::ok(Value::dict({ { "id", *id }, { "displayOrder", (*homes.room(*id))["displayOrder"] } }));
    });

    registerHomeStoreApi(cloud, "jarvo.m.room.update", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto room = managedRoom(call, homes, call.params["roomId"].intValue(), refusal);
        if (!room)
            return refusal;
        std::string name = cloudTypedName(call.params["name"]);
        if (auto refusal = cloudNameRefusal(name))
            return *refusal;
        room->set("name", name);
        if (auto status = homes.putRoom(*room); !status)
            return cloudStoreFailed(status.error());
        CloudPublisherChanges::homeChanged(call.cloud, (*room)["homeId"].intValue(), cloudUidOf(call));
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.room.dismiss", { "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto room = managedRoom(call, homes, call.params["roomId"].intValue(), refusal);
        if (!room)
            return refusal;
        if (auto status = homes.removeRoom((*room)["id"].intValue()); !status)
            return cloudStoreFailed(status.error());
        CloudPublisherChanges::homeChanged(call.cloud, (*room)["homeId"].intValue(), cloudUidOf(call));
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.room.sort", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        if (!call.params["ids"].isArray())
            return cloudParamError("\"ids\" must be an array");
        std::vector<Value> rooms;
        for (const auto& id : call.params["ids"].arrayValue()) {
            CloudReply refusal;
            auto room = managedRoom(call, homes, id.intValue(), refusal);
            if (!room)
                return refusal;
            if (!rooms.empty() && (*room)["homeId"].intValue() != rooms.front()["homeId"].intValue())
                return cloudParamError("the rooms must be of one home");
            rooms.push_back(*room);
        }
        Value answer = Value::array();
        std::int64_t order = 0;
        for (auto& room : rooms) {
            room.set("displayOrder", order);
            if (auto status = homes.putRoom(room); !status)
                return cloudStoreFailed(status.error());
            answer.append(Value::dict({ { "id", room["id"] }, { "displayOrder", order++ } }));
        }
        if (!rooms.empty())
            CloudPublisherChanges::homeChanged(call.cloud, rooms.front()["homeId"].intValue(), cloudUidOf(call));
        return CloudReply::ok(answer);
    });

    for (const char* name : { "jarvo.m.device.relation.save", "jarvo.m.device.relation.delete" })
        registerHomeStoreApi(cloud, name, { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
            const Value& p = call.params;
            if (p["parentType"].intValue() == 5 && call.apiName == "jarvo.m.device.relation.delete")
                return CloudMeshGroupCalls::removeMember(call, homes);
            if (p["parentType"].intValue() != 4)
                return cloudParamError("only rooms hold devices and groups (parentType 4)");
            CloudReply refusal;
            auto room = managedRoom(call, homes, p["parentId"].intValue(), refusal);
            if (!room)
                return refusal;
            std::int64_t homeId = (*room)["homeId"].intValue();
            std::int64_t type = p["bizType"].intValue();
            std::string id = p["bizId"].stringValue();
            if (!inHome(call, homes, homeId, type, id))
                return cloudParamError("the device or group is not of the room's home");
            std::optional<std::int64_t> into;
            if (call.apiName == "jarvo.m.device.relation.save")
                into = (*room)["id"].intValue();
            if (auto status = place(homes, homeId, type, id, into); !status)
                return cloudStoreFailed(status.error());
            return CloudReply::ok(true);
        });

    registerHomeStoreApi(cloud, "jarvo.m.device.relations.selected.save", { "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        const Value& p = call.params;
        CloudReply refusal;
        auto room = managedRoom(call, homes, p["parentId"].intValue(), refusal);
        if (!room)
            return refusal;
        auto bizs = Value::fromJSON(p["bizs"].stringValue());
        if (!bizs || !bizs->isArray())
            return cloudParamError("\"bizs\" must be the JSON text of an array");
        std::int64_t homeId = (*room)["homeId"].intValue();
        for (const auto& item : bizs->arrayValue())
            if (!inHome(call, homes, homeId, item["type"].intValue(), item["id"].stringValue()))
                return cloudParamError("every entry must be a device or group of the room's home");
        Value devIds = Value::array(), groupIds = Value::array();
        for (const auto& item : bizs->arrayValue()) {
            std::int64_t type = item["type"].intValue();
            if (auto status = place(homes, homeId, type, item["id"].stringValue(), std::nullopt); !status)
                return cloudStoreFailed(status.error());
            (type == 6 ? devIds : groupIds).append(item["id"].stringValue());
        }
        Value fresh = *homes.room((*room)["id"].intValue());
        fresh.set("devIds", devIds);
        fresh.set("groupIds", groupIds);
        if (auto status = homes.putRoom(fresh); !status)
            return cloudStoreFailed(status.error());
        CloudPublisherChanges::homeChanged(call.cloud, homeId, cloudUidOf(call));
        return CloudReply::ok(roomEntries(fresh));
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.relation.entity.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        if (call.params["parentType"].intValue() == 5)
            return CloudMeshGroupCalls::members(call, homes);
        auto room = homes.room(call.params["parentId"].intValue());
        if (!room || !homes.seesRoom(*room, cloudUidOf(call)))
            return CloudReply::error("NOT_EXISTS", "no such room");
        return CloudReply::ok(roomEntries(seenPartOf(homes, *room, cloudUidOf(call))));
    });
}

void registerDetail(LocalCloud& cloud)
{
    // Each needs the home ("gid", common or own) and its membership.
    auto member = [](CloudCallContext& call, CloudHomeStore& homes) {
        return homes.roleOf(homeOf(call), cloudUidOf(call)) != Role::None;
    };

    registerHomeStoreApi(cloud, "jarvo.m.my.group.mesh.list", { "2.0" }, [member](CloudCallContext& call, CloudHomeStore& homes) {
        if (!member(call, homes))
            return noHome();
        Value lists = Value::dict();
        for (const char* kind : { "mesh", "sigmesh" }) {
            Value list = Value::array();
            for (auto& mesh : CloudMeshCalls::meshesOf(call.cloud.store(), homeOf(call), kind))
                if (CloudMeshCalls::seesMesh(homes, mesh, cloudUidOf(call)))
                    list.append(std::move(mesh));
            lists.set(kind, list);
        }
        return CloudReply::ok(lists);
    });

    registerHomeStoreApi(cloud, "jarvo.m.my.group.device.group.list", { "3.0" }, [member](CloudCallContext& call, CloudHomeStore& homes) {
        if (!member(call, homes))
            return noHome();
        Value list = Value::array();
        for (const auto& group : homes.groupsSeenIn(homeOf(call), cloudUidOf(call)))
            list.append(group);
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "jarvo.m.my.group.device.list", { "1.0" }, [member](CloudCallContext& call, CloudHomeStore& homes) {
        if (!member(call, homes))
            return noHome();
        Value list = Value::array();
        for (const auto& device : homes.devicesSeenIn(homeOf(call), cloudUidOf(call)))
            list.append(homes.deviceJSONFor(device, cloudUidOf(call)));
        return CloudReply::ok(list);
    });

    // A custom member's rule devices: those of the rooms granted to it.
    registerHomeStoreApi(cloud, "jarvo.m.my.rule.device.list", { "1.0" }, [member](CloudCallContext& call, CloudHomeStore& homes) {
        if (!member(call, homes))
            return noHome();
        std::int64_t homeId = homeOf(call);
        Value list = Value::array();
        for (auto roomId : CloudMemberRightsCalls::roomsGranted(call.cloud.store(), homeId, cloudUidOf(call)))
            if (auto room = homes.room(roomId); room && (*room)["homeId"].intValue() == homeId)
                for (const auto& devId : (*room)["devIds"].arrayValue())
                    if (auto device = call.cloud.store().device(devId.stringValue()))
                        list.append(homes.deviceJSONFor(*device, cloudUidOf(call)));
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.ref.info.my.list", { "5.0" }, [member](CloudCallContext& call, CloudHomeStore& homes) {
        if (!member(call, homes))
            return noHome();
        std::vector<std::string> ids;
        auto want = [&ids](const std::string& id) {
            if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        };
        for (const auto& device : homes.devicesSeenIn(homeOf(call), cloudUidOf(call)))
            want(device.productId);
        for (const auto& device : homes.devicesSharedTo(cloudUidOf(call)))
            want(device.productId);
        for (const auto& group : homes.groupsSeenIn(homeOf(call), cloudUidOf(call)))
            want(group["productId"].stringValue());
        for (const auto& group : homes.groupsSharedTo(cloudUidOf(call)))
            want(group["productId"].stringValue());
        Value list = Value::array();
        for (const auto& id : ids)
            if (auto product = homes.productForApp(id))
                list.append(*product);
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "jarvo.m.my.group.device.relation.list", { "2.0" }, [member](CloudCallContext& call, CloudHomeStore& homes) {
        if (!member(call, homes))
            return noHome();
        std::int64_t homeId = homeOf(call);
        Value rooms = Value::array();
        for (const auto& room : homes.roomsOf(homeId))
            if (homes.seesRoom(room, cloudUidOf(call)))
                rooms.append(Value::dict({ { "id", room["id"] } }));
        Value groups = Value::array();
        for (const auto& group : homes.groupsSeenIn(homeId, cloudUidOf(call))) {
            Value devices = Value::array();
            for (const auto& id : group["devIds"].arrayValue())
                devices.append(Value::dict({ { "id", id } }));
            groups.append(Value::dict({ { "id", group["id"] }, { "children", Value::dict({ { "6", devices } }) } }));
        }
        // Mesh groups under their meshes, with the hex address as stored: the
        // app turns it into the record's decimal address from here.
        std::vector<std::string> meshOrder;
        std::map<std::string, Value> meshGroups;
        for (const auto& group : homes.groupsSeenIn(homeId, cloudUidOf(call))) {
            std::int64_t type = group["type"].intValue();
            std::string meshId = group["meshId"].stringValue();
            if ((type != 1 && type != 3) || meshId.empty() || group["localId"].stringValue().empty())
                continue;
            auto [slot, fresh] = meshGroups.try_emplace(meshId, Value::array());
            if (fresh)
                meshOrder.push_back(meshId);
            slot->second.append(Value::dict({ { "id", group["id"] }, { "localId", group["localId"] }, { "meshId", meshId } }));
        }
        Value meshes = Value::array();
        for (const auto& meshId : meshOrder)
            meshes.append(Value::dict({ { "id", meshId }, { "children", Value::dict({ { "5", meshGroups[meshId] } }) } }));
        Value relations = Value::dict({
            { "2", Value::array({ Value::dict({ { "id", homeId }, { "children", Value::dict({ { "4", rooms } }) } }) }) },
            { "5", groups } });
        if (!meshOrder.empty())
            relations.set("3", meshes);
        return CloudReply::ok(relations);
    });

    registerHomeStoreApi(cloud, "jarvo.m.my.group.device.sort.list", { "1.0" }, [member](CloudCallContext& call, CloudHomeStore& homes) {
        if (!member(call, homes))
            return noHome();
        return CloudReply::ok(sortList(call, homes, homeOf(call)));
    });

    registerHomeStoreApi(cloud, "jarvo.m.my.group.device.sort.list.update", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::int64_t homeId = homeOf(call);
        Role role = homes.roleOf(homeId, cloudUidOf(call));
        if (role == Role::None)
            return noHome();
        if (role < Role::Admin)
            return cloudManagersOnly();
        auto order = Value::fromJSON(call.params["displayContent"].stringValue());
        if (!order || !order->isArray())
            return cloudParamError("\"displayContent\" must be the JSON text of an array");
        // An order names only this home's own devices and groups.
        std::set<std::string> groups;
        for (const auto& group : homes.groupsOf(homeId))
            groups.insert(group["id"].stringValue());
        for (const auto& entry : order->arrayValue()) {
            std::string id = entry["bizId"].stringValue(), type = entry["bizType"].stringValue();
            auto device = type == "6" ? call.cloud.store().device(id) : std::nullopt;
            bool ours = type == "6" ? device && device->homeId == homeId : type == "5" && groups.contains(id);
            if (!ours)
                return cloudParamError("\"" + id + "\" is not a device or group of this home");
        }
        if (auto status = call.cloud.store().putDocument("biz-order", std::to_string(homeId), Value::dict({ { "list", *order } })); !status)
            return cloudStoreFailed(status.error());
        return CloudReply::ok(sortList(call, homes, homeId));
    });
}

} // namespace

void CloudHomeCalls::registerInto(LocalCloud& cloud)
{
    registerHomes(cloud);
    registerRooms(cloud);
    registerDetail(cloud);
    // The detail batch asks the shared groups under 2.0 as well.
    registerHomeStoreApi(cloud, "jarvo.m.my.shared.device.group.list", { "1.0", "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        // Inside a home's detail batch it answers, as every entry, only a member.
        if (call.common.contains("gid") && homes.roleOf(homeOf(call), cloudUidOf(call)) == Role::None)
            return noHome();
        Value list = Value::array();
        for (const auto& group : homes.groupsSharedTo(cloudUidOf(call)))
            list.append(group);
        return CloudReply::ok(list);
    });
}

Value CloudHomeCalls::placeOfDevice(CloudCallContext& call, CloudHomeStore& homes, const std::string& devId,
    std::int64_t homeId)
{
    if (homes.roleOf(homeId, cloudUidOf(call)) == Role::None)
        return Value();
    Value list = sortList(call, homes, homeId);
    for (const auto& entry : list.arrayValue())
        if (entry["bizType"].intValue() == 6 && entry["bizId"].stringValue() == devId)
            return Value::dict({ { "roomId", entry["roomId"] }, { "displayOrder", entry["displayOrder"] },
                { "homeDisplayOrder", entry["homeDisplayOrder"] } });
    return Value();
}
