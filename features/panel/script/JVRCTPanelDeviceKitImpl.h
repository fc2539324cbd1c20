#pragma once
// JVRCTPanelDeviceKitImpl: the panel module's device kit over the real
// device objects: records from the home cache, the current home from the
// current-home store, commands through JarvoSmartDevice and JarvoSmartGroup
// (which choose the LAN or MQTT road themselves), management through the
// device, room and firmware objects, cloud calls through one request
// object, native screens through the module framework.
//
//   JVRCTPanelDeviceKit::setShared(std::make_shared<JVRCTPanelDeviceKitImpl>());
//
// Sub-device pairing goes through the pairing kit (JarvoSmartActivator).
// A mesh road without its mesh (no proprietary mesh, no SIG proxy logged
// in) answers notAvailable(); the panel's command sound stays silent because the app
// has no sound switch and no audio output.
//
// Every asynchronous call ends in exactly one of its callbacks, on the
// main queue; the device or group object lives until it has answered.
//
// Thread rule: main queue.
#include "features/panel/script/JVRCTPanelDeviceKit.h"

class JarvoSmartRequest;

class JVRCTPanelDeviceKitImpl : public JVRCTPanelDeviceKit {
public:
    std::shared_ptr<JarvoSmartDeviceModel> deviceWithId(const std::string& devId) override;
    std::shared_ptr<JarvoSmartGroupModel> groupWithId(std::int64_t groupId) override;
    std::shared_ptr<JarvoSmartGroupModel> meshGroupWithId(std::int64_t groupId) override;
    std::shared_ptr<JarvoSmartHomeModel> currentHome() override;
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> devicesOfHome(std::int64_t homeId) override;
    std::vector<std::shared_ptr<JarvoSmartRoomModel>> roomsOfHome(std::int64_t homeId) override;

    std::string userId() override;
    std::string appKey() override;
    std::int64_t appId() override;
    std::string meshId() override;
    std::string sigMeshId() override;
    bool isAdminOfCurrentHome() override;
    Value groupProductInfo(const std::shared_ptr<JarvoSmartGroupModel>& group) override;
    std::int64_t kvInt(const std::string& key) override;
    bool soundEnabled() override;
    void playCommandSound() override;

    void publishDps(const std::string& devId, const Value& dps, Mode mode, Success success, Failure failure) override;
    void publishGroupDps(std::int64_t groupId, const Value& dps, Success success, Failure failure) override;
    void publishSigMeshDps(const std::string& nodeId, const std::vector<JarvoSmartSchemaModel>& schema,
        const std::string& pcc, const Value& dps, Success success, Failure failure) override;
    void publishBleMeshGroupDps(std::int64_t groupId, const Value& dps, Success success, Failure failure) override;
    void publishMeshNodeDps(const std::string& address, const std::string& pcc, const Value& dps, Success success,
        Failure failure) override;
    void publishMeshGroupDps(const std::string& localId, const std::string& pcc, const Value& dps, Success success,
        Failure failure) override;
    void queryDps(const std::string& devId, const Value& dpIds, Success success, Failure failure) override;
    void publishCustomMessage(const std::string& devId, const Value& data, int protocol, Success success,
        Failure failure) override;

    void renameDevice(const std::string& devId, const std::string& name, Success success, Failure failure) override;
    void removeDevice(const std::string& devId, Success success, Failure failure) override;
    void firmwareUpgradeInfo(const std::string& devId, Success success, Failure failure) override;
    void subDevices(const std::string& devId, Success success, Failure failure) override;
    void addDeviceToRoom(std::int64_t roomId, std::int64_t homeId, const std::string& devId, Success success,
        Failure failure) override;

    void request(const std::string& apiName, const Value& postData, const Value& getData, const std::string& version,
        Success success, Failure failure) override;

    bool openScreen(const std::string& screen, const Value& params) override;
    void bleRssi(const std::string& uuid, std::function<void(int rssi)> done, Failure failure) override;
    void querySigMeshDps(const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::vector<std::string>& dpIds) override;
    void querySigMeshStatus(const std::shared_ptr<JarvoSmartDeviceModel>& device) override;
    bool meshLoggedIn() override;
    void removeMeshNode(const std::string& devId, Success success, Failure failure) override;
    void queryMeshSensor(std::uint32_t address, const std::vector<int>& dpIds, const std::string& pcc) override;
    void publishMeshRaw(const std::string& raw, const std::string& pcc) override;
    bool bluetoothPoweredOn() override;
    void startBleListening() override;
    BleChannelSend bleChannelCommand(const std::string& uuid, const std::string& command,
        std::function<void(const std::string& reply)> reply) override;

    void startSubDevicePairing(const std::string& gwId, double timeout, PairingReport report) override;
    void stopSubDevicePairing(const std::string& gwId) override;

private:
    class PairingListener;
    std::shared_ptr<JarvoSmartRequest> m_request;
    // The pairing kit keeps its delegate weakly: the running run's listener lives here.
    std::shared_ptr<PairingListener> m_pairing;
};
