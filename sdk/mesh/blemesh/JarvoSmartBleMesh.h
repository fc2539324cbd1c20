#pragma once
// JarvoSmartBleMesh: one mesh network of a home (a mesh id) as an object, for
// both meshes. It creates networks, allocates addresses and registers nodes
// in the cloud, renames and removes nodes, and, for the proprietary mesh,
// publishes data points to a node, a group or every node by the best road:
//
//   local    the phone is logged in to a node (and, for one node, the
//            target is reachable over the mesh): one command over the link
//   raw      a light scene (111-118): the command's bytes to the gateway,
//            MQTT protocol 28
//   gateway  MQTT protocol 5 to the mesh's gateway, or the cloud call when
//            MQTT is down (JVMeshMQTTRoad)
//
// It turns the gateway's reports for this mesh into delegate calls.
//
//   auto mesh = JarvoSmartBleMesh::bleMeshWithMeshId(meshId, homeId);
//   mesh->publishNodeId(JVBLEMeshNodeId::addressText(5), "0001", dps, done, failed);
//
// Node ids are the node's address in decimal ("1280" for node 5), groups
// their local id ("32769"). Every operation ends in exactly one of its
// blocks, on the main queue; points no codec takes fail with 1507 instead
// of reporting a send that never happened.
//
// Thread-safety: calls from any thread; the delegate is held weakly and
// called on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/mesh/blemesh/JVBlueMeshService.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"

class JarvoSmartBleMeshDelegate {
public:
    virtual ~JarvoSmartBleMeshDelegate() = default;
    // `cid` as the gateway names the node.
    virtual void subDeviceUpdateWithAddress(const std::string& /*cid*/, const Value& /*dps*/) { }
    virtual void bleMeshReceiveRawData(const std::string& /*hex*/) { }
    virtual void bleMeshReceiveBatchDeviceDpsInfo() { }
};

class JarvoSmartBleMesh : public NSObject, public JVBleMeshRawRoad {
    JV_CLASS(JarvoSmartBleMesh, NSObject)
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;
    using MeshSuccess = std::function<void(const std::shared_ptr<JarvoSmartBleMeshModel>& mesh)>;
    using NodeSuccess = std::function<void(const std::string& devId, const std::string& name)>;
    using IntSuccess = std::function<void(std::int64_t value)>;
    using ValueSuccess = std::function<void(const Value& result)>;
    using DevicesSuccess = JVBlueMeshService::DevicesSuccess;
    using DeviceSuccess = std::function<void(const std::shared_ptr<JarvoSmartDeviceModel>& device)>;

    static std::shared_ptr<JarvoSmartBleMesh> bleMeshWithMeshId(const std::string& meshId, std::int64_t homeId);
    ~JarvoSmartBleMesh() override;

    // The current home's mesh object (the app sets it with the record).
    static std::shared_ptr<JarvoSmartBleMesh> current();
    static void setCurrent(std::shared_ptr<JarvoSmartBleMesh> mesh);

    const std::string& meshId() const { return m_meshId; }
    std::int64_t homeId() const { return m_homeId; }
    std::shared_ptr<JarvoSmartBleMeshModel> bleMeshModel() const;
    void setDelegate(std::weak_ptr<JarvoSmartBleMeshDelegate> delegate);
    // Who holds the role now, so a screen that borrowed it can give it back.
    std::weak_ptr<JarvoSmartBleMeshDelegate> delegate() const;
    std::shared_ptr<JVBlueMeshService> meshService();

    // Cloud.
    static void createSIGMeshWithHomeId(std::int64_t homeId, MeshSuccess success, Failure failure);
    static void createBleMeshWithMeshName(const std::string& name, std::int64_t homeId, MeshSuccess success,
        Failure failure);
    void addSIGMeshSubDevice(const std::string& uuid, const std::string& devKey, const std::string& nodeId,
        const std::string& productId, const std::string& ver, const std::string& mac, bool isFK,
        const std::string& companyId, const std::string& venderId, NodeSuccess success, Failure failure);
    // `node`: the node number; registered in the cloud's form.
    void addSubDevice(const std::string& uuid, std::int64_t homeId, const std::string& authKey, unsigned node,
        const std::string& productKey, const std::string& ver, NodeSuccess success, Failure failure);
    void getMultiNodeAddressFromServerWithNumber(std::int64_t number, ValueSuccess success, Failure failure);
    void getSIGMeshNodeAddressFromServer(IntSuccess success, Failure failure);
    void getSIGMeshSourceAddressFromServer(IntSuccess success, Failure failure);
    void getSubDeviceListFromCloud(DevicesSuccess success, Failure failure);
    void getSubDeviceFromCloudWithDeviceId(const std::string& devId, DeviceSuccess success, Failure failure);
    void updateMeshName(const std::string& name, Success success, Failure failure);
    void removeMesh(Success success, Failure failure);
    void renameMeshSubDevice(const std::string& devId, const std::string& name, Success success, Failure failure);
    void removeMeshSubDevice(const std::string& devId, Success success, Failure failure);
    void removeMeshSubDeviceWithGatewayId(const std::string& gatewayId, const std::string& subDeviceId,
        Success success, Failure failure);

    // Publishing (proprietary mesh).
    void publishNodeId(const std::string& nodeId, const std::string& pcc, const Value& dps, Success success,
        Failure failure);
    void multiPublishWithLocalId(const std::string& localId, const std::string& pcc, const Value& dps,
        Success success, Failure failure);
    void broadcastDps(const Value& dps, const std::string& pcc, Success success, Failure failure);
    void getSubDeviceDps(const std::string& nodeId, const std::string& pcc, const Value& dpIdList, Success success,
        Failure failure);
    void publishRawDataWithRaw(const std::string& raw, const std::string& pcc, std::function<void()> success,
        std::function<void(const NSError&)> failure) override;

    // Helpers of the roads.
    static Value exclusionDps(const Value& dps);
    static bool supportPublishRaw(const Value& dps);
    static Value createNewDpsWithDps(const Value& dps);
    std::string getMeshPublishGatewayPv() const;
    // Whether the link reaches every member of this mesh's group at
    // `localId` (decimal): the logged-in node's radio carries a group
    // command only to the nodes near it. A group the cache does not hold
    // names no member out of reach.
    bool linkReachesGroup(const std::string& localId) const;

    // The report observers; called by init.
    void observeReports();

private:
    std::string m_meshId;
    std::int64_t m_homeId { 0 };
    mutable std::mutex m_lock;
    std::weak_ptr<JarvoSmartBleMeshDelegate> m_delegate;
    std::shared_ptr<JVBlueMeshService> m_meshService;
};
