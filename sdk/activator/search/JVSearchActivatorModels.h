#pragma once
// The records of nearby search pairing: the technology bits, the search
// configuration, the found-device entry that travels from a technology
// service through the engine to the pages and back, the titled groups of
// entries and the folding of mesh nodes into one group entry.
//
//   auto entry = std::make_shared<JVActivatorDeviceModel>();
//   entry->deviceModelType = JVActivatorKindBleWifi6;
//   entry->activatorType = JVASActivatorBle;
//   NSStringFromJVASActivator(JVASActivatorBle) == "JVASActivatorBle";
//
// Thread rule: entries are plain records, built by one service and handed
// on; the pages and the engine touch them on the main queue only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "modulekit/JVHomekitDevice.h"
#include "platform/foundation/Value.h"
#include "sdk/activator/JVAddDeviceService.h"
#include "sdk/ble/codec/JVBLEAdvModel.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/mesh/blemesh/JVBleMeshDeviceModel.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshDiscoverDeviceInfo.h"

// One bit per technology; the service class is the bit's name + "Service".
enum JVASActivator : std::int64_t {
    JVASActivatorDefault = 0,
    JVASActivatorWired = 1,
    JVASActivatorBle = 2,
    JVASActivatorBleMesh = 4,
    JVASActivatorSigMesh = 8,
    JVASActivatorSubDevice = 16,
    JVASActivatorEZ = 32,
    JVASActivatorAuto = 64,
    JVASActivatorHomeKit = 128,
    JVASActivatorRouter = 256,
    JVASActivatorEnd = 512,
};

// Exactly one known value has a name; a combination or unknown bit is "".
std::string NSStringFromJVASActivator(std::int64_t value);
// 0 for any other text.
std::int64_t JVASActivatorFromNSString(const std::string& name);
// The bits 1 ... 256 in order.
std::vector<std::int64_t> JVASActivatorTechnologies();

// What an entry is, and so which source record it carries.
enum JVActivatorDeviceKind : std::uint64_t {
    JVActivatorKindWifi = 0,
    JVActivatorKindWiredGateway = 1,
    JVActivatorKindBleMesh = 2,
    JVActivatorKindBleMeshWifi = 3,
    JVActivatorKindBle = 4,
    JVActivatorKindBleWifi4 = 5,
    JVActivatorKindBleWifi6 = 6,
    JVActivatorKindHomeKit = 7,
    JVActivatorKindSigMesh = 8,
    JVActivatorKindSubDevice = 9,
};

enum JVActivatorDeviceStatus : std::uint64_t {
    JVActivatorStatusFound = 0,
    JVActivatorStatusAdded = 1,
    JVActivatorStatusRetry = 2,
    JVActivatorStatusFailed = 3,
};

struct JVSearchActivatorConfig {
    std::string ssid;
    std::string password;
    std::string gwDevId;
    // The pairing kit's register string (region, token, secret).
    std::string token;
};

// One found or activated device. deviceView is the radar's badge, never
// owned by the entry.
class JVActivatorDeviceModel : public std::enable_shared_from_this<JVActivatorDeviceModel> {
public:
    std::uint64_t deviceModelType { JVActivatorKindWifi };
    std::uint64_t deviceStatus { JVActivatorStatusFound };
    std::int64_t activatorType { JVASActivatorDefault };
    std::string name;
    std::string iconUrl;
    std::weak_ptr<NSObject> deviceView;
    std::string ssid;
    std::string password;
    std::string token;
    std::string prokey_mac;
    std::shared_ptr<JarvoSmartDeviceModel> deviceModel;
    std::optional<JVBLEAdvModel> bleAdvModel;
    std::shared_ptr<JVHomekitDevice> homekitDevice;
    // Members of a group entry other than the head itself (a head is
    // not kept in its own list, which would keep it alive for ever).
    std::vector<std::shared_ptr<JVActivatorDeviceModel>> deviceLists;
    bool isGroupHead { false };
    std::optional<NSError> error;
    bool selected { false };
    std::optional<JVDeviceConfigInfo> zigbeeGatewayDeviceModel;
    // The mesh kits' scan records of a mesh node (kinds 2, 3 and 8).
    std::shared_ptr<JVBleMeshDeviceModel> bleMeshDeviceModel;
    std::optional<JarvoSmartSIGMeshDiscoverDeviceInfo> sigMeshDeviceModel;

    bool isSelected() const { return selected; }
    // The identifier of the Bluetooth peripheral of a mesh node: two
    // records are one node when it is equal. "" for other entries.
    std::string meshPeripheralId() const;
    // The device's hardware id as the engine merges by it.
    std::string uuid() const { return deviceModel ? deviceModel->uuid() : std::string(); }
    std::string devId() const { return deviceModel ? deviceModel->devId() : std::string(); }
    // The cloud refused the device for this account: bound elsewhere or a
    // product the app does not take. Shown as a refusal, never as added.
    bool isRefused() const;
    // A group head first, then its members; a plain entry alone.
    std::vector<std::shared_ptr<JVActivatorDeviceModel>> members();
};

using JVActivatorDeviceModelPtr = std::shared_ptr<JVActivatorDeviceModel>;
using JVActivatorDeviceModels = std::vector<JVActivatorDeviceModelPtr>;

// The two cloud refusals the search tells apart from failures.
bool JVActivatorIsRefusal(const std::optional<NSError>& error);

struct JVSearchActivatorDeviceListModel {
    std::uint64_t type { 0 };
    std::string title;
    JVActivatorDeviceModels deviceModels;
    bool canAdd { false };
};

// Folds mesh nodes into group entries; a group head lists itself first.
class JVSearchMeshDeviceManager {
public:
    // YES starts a new group with the entry as head; NO joins the last
    // group (nothing without one).
    JVActivatorDeviceModelPtr handleMeshSubDevice(const JVActivatorDeviceModelPtr& entry, bool isNeedNewGroup);
    // One group only: the first entry is its head.
    JVActivatorDeviceModelPtr handleMeshSubDevice(const JVActivatorDeviceModelPtr& entry);
    void cleanGruop() { meshGroupArray.clear(); }

    JVActivatorDeviceModels meshGroupArray;
    JVActivatorDeviceModelPtr deviceModel;
};

// The poll's list token: characters 2 to 9 of the register string; an
// error for a text of fewer than 10 characters.
Result<std::string> JVSearchListToken(const std::string& registerString);
