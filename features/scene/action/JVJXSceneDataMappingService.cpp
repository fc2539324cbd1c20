/*
 * Builds picker rows from device and group records. The two list functions walk their input and
 * hand each record to the matching single-row function, which fills in the name, icon and room.
 * Both kinds of row share roomNameOf, while uiidOf serves devices only.
 */
#include "features/scene/action/JVJXSceneDataMappingService.h"

#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace {

// The name of the room passed in wins. The cache is asked only when that name is missing or empty
// and roomId is not 0, and a room the cache lacks gives an empty name.
std::string roomNameOf(std::int64_t roomId, std::int64_t homeId, const std::shared_ptr<JarvoSmartRoomModel>& room)
{
    std::string name = room ? room->name() : std::string();
    if (!name.empty() || roomId == 0)
        return name;
    auto cached = JarvoSmartRoom::roomWithRoomId(roomId, homeId);
    auto model = cached ? cached->roomModel() : nullptr;
    return model ? model->name() : std::string();
}

} // namespace

namespace JVJXSceneDataMappingService {

std::string uiidOf(const Value& extendsDict, const std::string& devId)
{
    const Value& text = extendsDict[devId]["uiid"];
    if (!text.asString())
        return {};
    // The uiid entry is JSON kept as text, so it needs a second decoding: a text holding an object
    // whose id is p1 yields p1. Text that does not parse, or parses to something other than an
    // object, yields nothing.
    auto decoded = Value::fromJSON(*text.asString());
    if (!decoded || !decoded->isDictionary())
        return {};
    return (*decoded)["id"].stringValue();
}

JVSceneMappingRow mappingHomeSceneMappingData(const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::string& uiid,
    std::int64_t homeId, const std::shared_ptr<JarvoSmartRoomModel>& room)
{
    auto row = std::make_shared<JVJXHomeSceneMappingDataEntity>();
    row->type = 0;
    row->model = device;
    // A null device still gives a row, with only its type set. The list function skips nulls
    // beforehand, so this matters to direct callers.
    if (!device)
        return row;
    row->name = device->name();
    row->iconUrl = device->iconUrl();
    row->uiid = uiid;
    row->room = roomNameOf(device->roomId(), homeId, room);
    return row;
}

std::vector<JVSceneMappingRow> sceneDataMappingWithDevices(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices,
    const Value& extendsDict, std::int64_t homeId, const std::shared_ptr<JarvoSmartRoomModel>& room)
{
    std::vector<JVSceneMappingRow> rows;
    rows.reserve(devices.size());
    // Null records are dropped, so a row's index need not match the index of its device.
    for (const auto& device : devices)
        if (device)
            rows.push_back(mappingHomeSceneMappingData(device, uiidOf(extendsDict, device->devId()), homeId, room));
    return rows;
}

JVSceneMappingRow mappingHomeSceneGroupMappingData(const std::shared_ptr<JarvoSmartGroupModel>& group, std::int64_t homeId,
    const std::shared_ptr<JarvoSmartRoomModel>& room)
{
    auto row = std::make_shared<JVJXHomeSceneMappingDataEntity>();
    row->type = 1;
    if (!group)
        return row;
    row->groupId = group->groupId();
    row->name = group->name();
    // The first cached member stands for the whole group; a group without members leaves the model
    // null.
    auto members = JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(group->groupIdValue());
    row->model = members.empty() ? nullptr : members.front();
    row->iconUrl = group->iconUrl();
    // The icon falls back in order: the group's own, then the first member's. The local
    // placeholder is set only when there is no member at all.
    if (row->iconUrl.empty()) {
        if (row->model)
            row->iconUrl = row->model->iconUrl();
        else
            row->localIcon = kEmptyDeviceIcon;
    }
    row->room = roomNameOf(group->roomId(), homeId, room);
    return row;
}

std::vector<JVSceneMappingRow> sceneDataMappingWithGroups(const std::vector<std::shared_ptr<JarvoSmartGroupModel>>& groups,
    std::int64_t homeId, const std::shared_ptr<JarvoSmartRoomModel>& room)
{
    std::vector<JVSceneMappingRow> rows;
    // Order is kept and null groups are skipped, as with devices.
    for (const auto& group : groups)
        if (group)
            rows.push_back(mappingHomeSceneGroupMappingData(group, homeId, room));
    return rows;
}

} // namespace JVJXSceneDataMappingService
