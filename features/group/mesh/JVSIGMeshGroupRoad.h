#pragma once
// JVSIGMeshGroupRoad: how a run of a SIG mesh cloud group reaches its
// nodes and records them. A node online over Bluetooth mesh is told by the
// SIG mesh manager (removing also needs the manager logged in); any other
// goes through its gateway (MQTT 202, the gateway's 203 answers for the
// group's address); a node of gateway type "v" never joins and gets
// nothing, so its step ends by the time-out. Each node that took the change
// is recorded in the cloud group.
//
// While open it is the delegate of the SIG mesh manager and of its group,
// and hands the gateways' answers to the group; `close` gives both roles
// back (the manager's to whoever held it before), so a closed editor hears
// nothing more.
//
//   auto road = std::make_shared<JVSIGMeshGroupRoad>(groupId);
//   road->open();
//   auto run = std::make_shared<JVMeshGroupRun>(road, JVSIGMeshGroupRoad::kStepSeconds, true);
//   road->setRun(run);
//
// Thread-safety: main thread.

#include <cstdint>
#include <memory>

#include "features/group/mesh/JVMeshGroupRun.h"
#include "sdk/mesh/group/JVMeshGroupCloud.h"
#include "sdk/mesh/group/JarvoSmartBleMeshGroup.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"

class JVSIGMeshGroupRoad : public JVMeshGroupEditorRoad,
                           public JarvoSmartBleMeshGroupDelegate,
                           public JarvoSmartSIGMeshManagerDelegate,
                           public std::enable_shared_from_this<JVSIGMeshGroupRoad> {
public:
    static constexpr double kStepSeconds = 15.0;

    explicit JVSIGMeshGroupRoad(std::int64_t groupId, std::shared_ptr<JVMeshGroupCloud> cloud = nullptr,
        std::shared_ptr<JVMeshGroupTransport> transport = nullptr);
    ~JVSIGMeshGroupRoad() override;

    void open() override;
    void close() override;
    void setRun(std::weak_ptr<JVMeshGroupRun> run) override { m_run = std::move(run); }
    // The node address a node's answers name: its node id read as hex.
    static std::uint32_t nodeAddress(const std::string& nodeId);
    JarvoSmartBleMeshGroup& group() { return *m_group; }

    // JVMeshGroupRun::Road.
    void send(const JVMeshGroupNode& node, bool add, std::function<void(const NSError&)> refused) override;
    void record(const JVMeshGroupNode& node, bool add, std::function<void()> done,
        std::function<void(const NSError&)> failed) override;

    // JarvoSmartBleMeshGroupDelegate.
    bool respondsTo_meshGroup_addResponseCode() const override { return true; }
    bool respondsTo_meshGroup_removeResponseCode() const override { return true; }
    void meshGroup_addResponseCode(JarvoSmartBleMeshGroup&, const Value& rets) override { gatewayAnswered(rets); }
    void meshGroup_removeResponseCode(JarvoSmartBleMeshGroup&, const Value& rets) override { gatewayAnswered(rets); }

    // JarvoSmartSIGMeshManagerDelegate.
    void sigMeshManager_didHandleGroup(JarvoSmartSIGMeshManager&, const std::string& groupAddress,
        const std::string& nodeId, const std::optional<NSError>& error) override;

private:
    void gatewayAnswered(const Value& rets);
    std::uint32_t groupAddress() const;

    std::int64_t m_groupId;
    std::shared_ptr<JVMeshGroupCloud> m_cloud;
    std::shared_ptr<JarvoSmartBleMeshGroup> m_group;
    std::weak_ptr<JVMeshGroupRun> m_run;
    std::weak_ptr<JarvoSmartSIGMeshManagerDelegate> m_managerBefore;
    std::shared_ptr<int> m_observerOwner = std::make_shared<int>(0);
    bool m_open { false };
};
