#pragma once
// JVBlueMeshService: every cloud call about mesh networks, for both meshes:
// create and dismiss a network, allocate node and source addresses,
// register a paired node, rename and remove nodes, list a network's
// sub-devices, and look up product names and a network's relations.
// Nothing is kept between calls; cancel() cancels the calls in flight.
//
//   auto service = std::make_shared<JVBlueMeshService>();
//   service->getMeshAddressFromServerByMeshId(meshId,
//       [](std::int64_t node) { ... }, [](const NSError& e) { ... });
//
// Every call ends in exactly one of its blocks, on the main queue (the
// request facade's rule). A node registration then sends the phone's
// position for the new device, only when the phone has a position fix.
//
// Thread-safety: calls from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JVBlueMeshService : public JarvoSmartRequest {
    JV_CLASS(JVBlueMeshService, JarvoSmartRequest)
public:
    using ValueSuccess = std::function<void(const Value& result)>;
    using IntSuccess = std::function<void(std::int64_t value)>;
    using VoidSuccess = std::function<void()>;
    using DevicesSuccess = std::function<void(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices)>;

    void createSIGMeshWithHomeId(std::int64_t homeId, ValueSuccess success, Failure failure);
    void createBlueMeshWithMeshName(const std::string& meshName, std::int64_t homeId, ValueSuccess success,
        Failure failure);
    void updateMeshNameWithMeshId(const std::string& meshId, const std::string& meshName, VoidSuccess success,
        Failure failure);
    void removeMeshWithMeshId(const std::string& meshId, VoidSuccess success, Failure failure);

    // SIG mesh node registration ("jarvo.m.device.ble.mesh.join" 3.0).
    void addSIGMeshSubDevice(const std::string& meshId, std::int64_t homeId, const std::string& uuid,
        const std::string& devKey, const std::string& nodeId, const std::string& productKey, const std::string& ver,
        const std::string& mac, const std::string& companyId, const std::string& venderId, bool isFK,
        ValueSuccess success, Failure failure);
    // Proprietary node registration ("jarvo.m.device.ble.mesh.join" 2.0);
    // `nodeId` in the cloud's form (two hex digits).
    void addSubDevice(const std::string& meshId, std::int64_t homeId, const std::string& uuid,
        const std::string& authKey, const std::string& nodeId, const std::string& productKey, const std::string& ver,
        ValueSuccess success, Failure failure);

    void getSIGMeshAddressFromServerByMeshId(const std::string& meshId, IntSuccess success, Failure failure);
    // The cloud's array; any other answer fails (1501).
    void getSIGMeshAddressIdNumber(std::int64_t num, const std::string& meshId, ValueSuccess success,
        Failure failure);
    void getSIGMeshSourceAddressFromServerByMeshId(const std::string& meshId, IntSuccess success, Failure failure);
    // A proprietary node number; a full mesh fails with 1513.
    void getMeshAddressFromServerByMeshId(const std::string& meshId, IntSuccess success, Failure failure);

    void getMeshSubDeviceListFromCloudWithMeshId(const std::string& meshId, DevicesSuccess success, Failure failure);
    void renameMeshSubDeviceWithMeshId(const std::string& meshId, const std::string& devId, const std::string& name,
        VoidSuccess success, Failure failure);
    void removeMeshSubDeviceWithMeshId(const std::string& meshId, const std::string& devId, VoidSuccess success,
        Failure failure);
    void removeMeshSubDeviceWithGatewayId(const std::string& gatewayId, const std::string& devId,
        VoidSuccess success, Failure failure);
    void getMeshGroupRoomWithMeshId(const std::string& meshId, ValueSuccess success, Failure failure);
    void getProductNameByProductId(const std::string& productId, ValueSuccess success, Failure failure);

    // Sends the phone's position for a device; nothing without a fix.
    // No blocks: its outcome is not waited for.
    void updateLocationWithDevId(const std::string& devId);

    // The merged device dictionaries of the sub-device list: each device
    // over each product dictionary whose id is its productId.
    static std::vector<Value> mergeDevices(const Value& devices, const Value& products);

private:
    void join(const std::string& version, Value params, std::int64_t homeId, ValueSuccess success, Failure failure);
    void intCall(const std::string& api, const std::string& version, Value params, IntSuccess success,
        Failure failure);
};
