#pragma once
// JarvoSmartBleMeshGroup: one group of mesh nodes (SIG mesh type 3, the
// proprietary mesh type 1), read from the home cache on every use. It tells
// SIG mesh gateways which nodes join or leave the group address (MQTT 202,
// answers 203 to the delegate) and publishes data points to the group: on
// the local mesh when a member is reachable over Bluetooth, and through
// each SIG mesh gateway that hosts a member (LAN type 13, else MQTT 5, else
// the cloud's group publish).
//
// Mended from the design: each node goes to its own gateway (one 202 per
// gateway), not all to the last parent found; a publish ends in exactly one
// success or failure whatever the number of roads (success when every road
// succeeded, else the first road's error once all have answered; no road
// at all is an error); a ninth local address of a mesh is an error.
//
//   auto group = JarvoSmartBleMeshGroup::meshGroupWithGroupId(id);
//   group->publishDps(Value::dict({{"1", true}}), onDone, onError);
//
// Thread-safety: main queue only; every block on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/mesh/group/JVMeshGroupRoads.h"
#include "sdk/mesh/group/JVMeshGroupTransport.h"

class JarvoSmartBleMeshGroup;

class JarvoSmartBleMeshGroupDelegate {
public:
    virtual ~JarvoSmartBleMeshGroupDelegate() = default;
    virtual bool respondsTo_meshGroup_addResponseCode() const { return false; }
    virtual bool respondsTo_meshGroup_removeResponseCode() const { return false; }
    virtual void meshGroup_addResponseCode(JarvoSmartBleMeshGroup&, const Value& /*rets*/) { }
    virtual void meshGroup_removeResponseCode(JarvoSmartBleMeshGroup&, const Value& /*rets*/) { }
};

class JarvoSmartBleMeshGroup : public std::enable_shared_from_this<JarvoSmartBleMeshGroup> {
public:
    static constexpr const char* kErrorDomain = "com.kalvorsmart.meshgroup";
    enum Error : long { NoGateway = -1, NoRoad = -3, AddressesFull = -4 };
    static constexpr int kLanGatewayType = 13;

    using Success = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;

    static std::shared_ptr<JarvoSmartBleMeshGroup> meshGroupWithGroupId(std::int64_t groupId,
        std::shared_ptr<JVMeshGroupTransport> transport = nullptr);
    JarvoSmartBleMeshGroup(std::int64_t groupId, std::shared_ptr<JVMeshGroupTransport> transport);

    // A free local address of the mesh from the home cache; an error once
    // its eight addresses are all recorded (nothing more is recorded then).
    static Result<std::int64_t> getBleMeshGroupAddress(const std::string& meshId);

    std::int64_t meshGroupId() const { return m_groupId; }
    std::shared_ptr<JarvoSmartGroupModel> meshGroupModel() const;

    void setDelegate(std::weak_ptr<JarvoSmartBleMeshGroupDelegate> delegate) { m_delegate = std::move(delegate); }
    // A gateway's protocol 203 body.
    void sigMeshGroupUpdate(const Value& body);

    void addSubDeviceWithSubList(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices, Success success,
        Failure failure);
    void removeSubDeviceWithSubList(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices,
        Success success, Failure failure);
    void publishDps(const Value& dps, Success success, Failure failure);
    void updateDpsWithNodeId(const std::string& nodeId, const std::string& gwId, const Value& dps, Success success,
        Failure failure);
    // Dismisses the group in the cloud, then drops it from the home cache.
    void removeMeshGroup(Success success, Failure failure);

    // The members as the road decisions read them (cache records).
    static std::vector<JVMeshGroupMember> membersOf(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices);

private:
    void membership(int action, const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices, Success success,
        Failure failure);

    std::int64_t m_groupId;
    std::shared_ptr<JVMeshGroupTransport> m_transport;
    std::weak_ptr<JarvoSmartBleMeshGroupDelegate> m_delegate;
};
