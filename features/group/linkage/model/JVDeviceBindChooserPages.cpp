#include "features/group/linkage/model/JVDeviceBindChooserPages.h"

#include <unordered_map>

#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"

namespace JVDeviceBindChooserPages {

const std::vector<JVDeviceBindDataMappingModel>& Pages::rows(std::size_t index) const
{
    static const std::vector<JVDeviceBindDataMappingModel> none;
    if (index >= keys.size())
        return none;
    auto it = rowsByKey.find(keys[index]);
    return it == rowsByKey.end() ? none : it->second;
}

Input factsOf(const JarvoSmartHome& home)
{
    Input input;
    input.allTitle = jv_localized("all_dev");
    for (const auto& device : home.deviceList())
        if (device)
            input.devices.push_back({ device->devId(), device->name(), device->iconUrl(), device->roomId() });
    auto model = home.homeModel();
    std::int64_t homeId = model ? model->homeId() : 0;
    for (const auto& room : home.roomList()) {
        if (!room)
            continue;
        RoomFacts facts { room->roomId(), room->name(), {} };
        if (auto object = JarvoSmartRoom::roomWithRoomId(room->roomId(), homeId))
            for (const auto& device : object->deviceList())
                if (device)
                    facts.devIds.push_back(device->devId());
        input.rooms.push_back(std::move(facts));
    }
    return input;
}

Pages build(const Input& input)
{
    Pages pages;
    std::unordered_map<std::string, const DeviceFacts*> byId;
    std::unordered_map<std::int64_t, const std::string*> roomNames;
    for (const auto& device : input.devices)
        byId.emplace(device.devId, &device);
    for (const auto& room : input.rooms)
        roomNames.emplace(room.roomId, &room.name);
    std::set<std::string> members;
    std::string mainId;
    for (const auto& s : input.selected) {
        members.insert(s.devId);
        if (s.isMainDev)
            mainId = s.devId;
    }
    auto row = [&](const DeviceFacts& device, const std::string* roomName) {
        JVDeviceBindDataMappingModel model;
        model.devId = device.devId;
        model.name = device.name;
        model.iconUrl = device.iconUrl;
        if (roomName && !roomName->empty()) {
            model.room = *roomName;
        } else if (auto it = roomNames.find(device.roomId); it != roomNames.end()) {
            model.room = *it->second;
        }
        model.disable = members.count(device.devId) > 0;
        return model;
    };
    auto offered = [&](const std::string& devId) { return input.allowed.count(devId) && devId != mainId; };

    pages.titles.push_back(input.allTitle);
    pages.keys.push_back(kAllDevicesKey);
    auto& all = pages.rowsByKey[kAllDevicesKey];
    for (const auto& device : input.devices)
        if (offered(device.devId))
            all.push_back(row(device, nullptr));
    for (const auto& room : input.rooms) {
        pages.titles.push_back(room.name);
        pages.keys.push_back(room.roomId);
        auto& rows = pages.rowsByKey[room.roomId];
        for (const auto& devId : room.devIds)
            if (auto it = byId.find(devId); it != byId.end() && offered(devId))
                rows.push_back(row(*it->second, &room.name));
    }
    return pages;
}

} // namespace JVDeviceBindChooserPages
