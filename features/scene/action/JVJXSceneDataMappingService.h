#pragma once
// JVJXSceneDataMappingService: turns the device and group records of a home
// into the uniform rows of the scene device pickers: name, icon, room name,
// and for a device its record and the panel id of a device that picks its
// scene actions on its own panel; for a group its id and first device.
//
//   auto rows = JVJXSceneDataMappingService::sceneDataMappingWithDevices(devices, exts, homeId, nullptr);
//
// Stateless; reads the home cache for room names and group members.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class JarvoSmartDeviceModel;
class JarvoSmartGroupModel;
class JarvoSmartRoomModel;

struct JVJXHomeSceneMappingDataEntity {
    std::shared_ptr<JarvoSmartDeviceModel> model;
    // 0 device, 1 group.
    int type { 0 };
    std::string groupId;
    std::string name;
    std::string room;
    std::string home;
    std::string iconUrl;
    std::string localIcon;
    std::string uiid;
};

using JVSceneMappingRow = std::shared_ptr<JVJXHomeSceneMappingDataEntity>;

namespace JVJXSceneDataMappingService {

inline constexpr const char* kEmptyDeviceIcon = "DURezadIviverirArovudeVir.bundle/jv_device_empty";

std::vector<JVSceneMappingRow> sceneDataMappingWithDevices(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices,
    const Value& extendsDict, std::int64_t homeId, const std::shared_ptr<JarvoSmartRoomModel>& room);
JVSceneMappingRow mappingHomeSceneMappingData(const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::string& uiid,
    std::int64_t homeId, const std::shared_ptr<JarvoSmartRoomModel>& room);
std::vector<JVSceneMappingRow> sceneDataMappingWithGroups(const std::vector<std::shared_ptr<JarvoSmartGroupModel>>& groups,
    std::int64_t homeId, const std::shared_ptr<JarvoSmartRoomModel>& room);
JVSceneMappingRow mappingHomeSceneGroupMappingData(const std::shared_ptr<JarvoSmartGroupModel>& group, std::int64_t homeId,
    const std::shared_ptr<JarvoSmartRoomModel>& room);

// The panel id the extension dictionary holds for a device: the "id" of
// the JSON object kept as text under "uiid"; "" otherwise.
std::string uiidOf(const Value& extendsDict, const std::string& devId);

} // namespace JVJXSceneDataMappingService
