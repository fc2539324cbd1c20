#pragma once
// JVRCTPanelDeviceKit: everything the main native module asks of the device
// kit, the account and the cloud, behind one small interface so the module
// does not depend on how the device objects are built. The app installs the
// kit that speaks to the real device objects (JVRCTPanelDeviceKit::setShared);
// tests install their own.
//
// Every asynchronous call ends in exactly one of its two callbacks, on the
// main queue. Mesh sends and everything Bluetooth answer "not available"
// in a kit that has no mesh or radio (JVRCTPanelDeviceKit::notAvailable()).
//
// Thread rule: main queue.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"

class JVRCTPanelDeviceKit {
public:
    using Success = std::function<void(const Value& result)>;
    using Failure = std::function<void(const NSError& error)>;
    // How a device command travels.
    enum class Mode { Local = 0, Cloud = 1, Automatic = 2 };

    virtual ~JVRCTPanelDeviceKit() = default;

    static std::shared_ptr<JVRCTPanelDeviceKit> shared();
    static void setShared(std::shared_ptr<JVRCTPanelDeviceKit> kit);
    // The error of a road this kit cannot take (code 1501, "not available").
    static NSError notAvailable();

    // Records of the home cache; nullptr when not cached.
    virtual std::shared_ptr<JarvoSmartDeviceModel> deviceWithId(const std::string& devId) = 0;
    virtual std::shared_ptr<JarvoSmartGroupModel> groupWithId(std::int64_t groupId) = 0;
    // The mesh group's record (local id, pcc) as the mesh kit reads it.
    virtual std::shared_ptr<JarvoSmartGroupModel> meshGroupWithId(std::int64_t groupId) = 0;
    virtual std::shared_ptr<JarvoSmartHomeModel> currentHome() = 0;
    virtual std::vector<std::shared_ptr<JarvoSmartDeviceModel>> devicesOfHome(std::int64_t homeId) = 0;
    virtual std::vector<std::shared_ptr<JarvoSmartRoomModel>> roomsOfHome(std::int64_t homeId) = 0;

    // The signed-in account and the brand.
    virtual std::string userId() = 0;
    virtual std::string appKey() = 0;
    virtual std::int64_t appId() = 0;
    // The user's current proprietary mesh id; empty without one.
    virtual std::string meshId() = 0;
    // The current home's SIG mesh id; empty without one.
    virtual std::string sigMeshId() = 0;
    // Whether the user administers the current home.
    virtual bool isAdminOfCurrentHome() = 0;
    // The cloud's device JSON of a group's product (its "productInfo").
    virtual Value groupProductInfo(const std::shared_ptr<JarvoSmartGroupModel>& group) = 0;
    // An integer of the app's key-value store; 0 when absent.
    virtual std::int64_t kvInt(const std::string& key) = 0;
    // Whether the app's command sound is on.
    virtual bool soundEnabled() = 0;
    virtual void playCommandSound() = 0;

    // Device commands.
    virtual void publishDps(const std::string& devId, const Value& dps, Mode mode, Success success, Failure failure) = 0;
    virtual void publishGroupDps(std::int64_t groupId, const Value& dps, Success success, Failure failure) = 0;
    // Mesh roads: a SIG mesh address (four hex digits) with the schema that
    // says how each point travels, unacknowledged; a proprietary mesh node
    // address or group local id, by pcc; a mesh group by its own roads.
    virtual void publishSigMeshDps(const std::string& nodeId, const std::vector<JarvoSmartSchemaModel>& schema,
        const std::string& pcc, const Value& dps, Success success, Failure failure) = 0;
    virtual void publishBleMeshGroupDps(std::int64_t groupId, const Value& dps, Success success, Failure failure) = 0;
    virtual void publishMeshNodeDps(const std::string& address, const std::string& pcc, const Value& dps,
        Success success, Failure failure) = 0;
    virtual void publishMeshGroupDps(const std::string& localId, const std::string& pcc, const Value& dps,
        Success success, Failure failure) = 0;
    virtual void queryDps(const std::string& devId, const Value& dpIds, Success success, Failure failure) = 0;
    // Mesh queries; their values come back as the node's reports. A kit
    // without the mesh sends nothing.
    virtual void querySigMeshDps(const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::vector<std::string>& dpIds)
    {
        (void)device, (void)dpIds;
    }
    // Asks a SIG mesh node for its whole state (the answer comes as reports).
    virtual void querySigMeshStatus(const std::shared_ptr<JarvoSmartDeviceModel>& device) { (void)device; }
    // Whether the phone is logged in to the proprietary mesh.
    virtual bool meshLoggedIn() { return false; }
    // A mesh sensor's points (by node address), over the phone's mesh link.
    virtual void queryMeshSensor(std::uint32_t address, const std::vector<int>& dpIds, const std::string& pcc)
    {
        (void)address, (void)dpIds, (void)pcc;
    }
    // A raw mesh command (hex text) through the current mesh's gateway; results ignored.
    virtual void publishMeshRaw(const std::string& raw, const std::string& pcc) { (void)raw, (void)pcc; }
    virtual void publishCustomMessage(const std::string& devId, const Value& data, int protocol, Success success,
        Failure failure) = 0;

    // Device management.
    virtual void renameDevice(const std::string& devId, const std::string& name, Success success, Failure failure) = 0;
    virtual void removeDevice(const std::string& devId, Success success, Failure failure) = 0;
    // A mesh node leaves its mesh: the cloud's removal decides, and a
    // proprietary mesh node is also told to leave (over the phone's mesh
    // link or the gateway), whether or not the cloud agrees.
    virtual void removeMeshNode(const std::string& devId, Success success, Failure failure)
    {
        removeDevice(devId, std::move(success), std::move(failure));
    }
    virtual void firmwareUpgradeInfo(const std::string& devId, Success success, Failure failure) = 0;
    // Success: a list of the sub-devices' cloud JSON.
    virtual void subDevices(const std::string& devId, Success success, Failure failure) = 0;
    virtual void addDeviceToRoom(std::int64_t roomId, std::int64_t homeId, const std::string& devId, Success success,
        Failure failure) = 0;

    // A cloud API call.
    virtual void request(const std::string& apiName, const Value& postData, const Value& getData,
        const std::string& version, Success success, Failure failure) = 0;

    // Native screens a panel opens ("timerList", "dpTimer", "networkCheck",
    // "panel", "bluetoothSettings"); false when nothing could open it.
    virtual bool openScreen(const std::string& screen, const Value& params) = 0;

    // Lets new sub-devices join a gateway for `timeout` seconds through the
    // pairing kit. `report` hears each new sub-device, and any failure (an
    // error with no device, 1512 at a time-out with none), for as long as
    // this run is the kit's; a later start or stop ends an earlier one.
    using PairingReport = std::function<void(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::optional<NSError>& error)>;
    virtual void startSubDevicePairing(const std::string& gwId, double timeout, PairingReport report)
    {
        (void)gwId, (void)timeout;
        DispatchQueue::main()->async([report] { report(nullptr, notAvailable()); });
    }
    virtual void stopSubDevicePairing(const std::string& gwId) { (void)gwId; }

    // Whether the phone's Bluetooth is powered on; a kit without a radio says no.
    virtual bool bluetoothPoweredOn() { return false; }
    // Bluetooth LE of single devices, by the device's uuid; a kit without a
    // radio has none of it.
    virtual void bleRssi(const std::string& uuid, std::function<void(int rssi)> done, Failure failure)
    {
        (void)uuid, (void)done;
        failure(notAvailable());
    }
    virtual void startBleListening() {}
    // Sends a beacon-channel request ("start" launch, "stop" mandatory
    // transfer); `reply` hears the device's reply text once. Nothing is sent
    // when the channel is not up or the command is neither.
    enum class BleChannelSend { Sent, NotConnected, UnknownCommand };
    virtual BleChannelSend bleChannelCommand(const std::string& uuid, const std::string& command,
        std::function<void(const std::string& reply)> reply)
    {
        (void)uuid, (void)command, (void)reply;
        return BleChannelSend::NotConnected;
    }
};
