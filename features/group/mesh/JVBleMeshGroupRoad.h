#pragma once
// JVBleMeshGroupRoad: how a run on the proprietary mesh reaches its nodes.
// Logged in to the mesh, the phone tells the node over the link (a join or
// a leave may also ask that the node itself be reachable over Bluetooth);
// else the command goes as raw data through the mesh's gateway, whose
// publish result is not waited for: only the node's answer or the step's
// time-out decides. Should the gateway's road be gone (no MQTT, no mesh
// object) while the phone is logged in, the link gets the command after
// all. A cloud group records each node that took the change.
//
// Node answers come from the mesh manager (already parsed) or as the
// gateway's raw frames (d4 for a change, e1 for a membership answer); the
// run takes a change's answer only for the node it names.
//
// While open it holds the delegate roles of the mesh manager and of the
// current mesh object; `close` gives each back to whoever held it before,
// unless someone else took it meanwhile.
//
//   auto road = std::make_shared<JVBleMeshGroupRoad>(0x8001, "ffff");
//   road->open();
//   road->askMembers();                           // answers to onMember
//   auto run = std::make_shared<JVMeshGroupRun>(road, 5.0, false);
//   road->setRun(run);
//
// Thread-safety: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "features/group/mesh/JVMeshGroupRun.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"
#include "sdk/mesh/group/JVMeshGroupCloud.h"

struct JVBleMeshGroupRoadOptions {
    // The cloud group to record in; 0 for a group that lives in the nodes only.
    std::int64_t groupId { 0 };
    std::shared_ptr<JVMeshGroupCloud> cloud;
    // Logged in, the link still carries a join (a leave) only to a node it
    // reaches, one online over Bluetooth; the gateway carries the others.
    bool joinNeedsBleOnline { false };
    bool leaveNeedsBleOnline { false };
};

class JVBleMeshGroupRoad : public JVMeshGroupEditorRoad,
                           public JVBLEMeshManagerDelegate,
                           public JarvoSmartBleMeshDelegate,
                           public std::enable_shared_from_this<JVBleMeshGroupRoad> {
public:
    static constexpr double kStepSeconds = 5.0;
    // The category the gateway's raw group commands carry.
    static constexpr const char* kAnyCategory = "ffff";

    using Options = JVBleMeshGroupRoadOptions;
    JVBleMeshGroupRoad(std::uint32_t groupAddress, std::string pcc, Options options = {});
    ~JVBleMeshGroupRoad() override;

    // JVMeshGroupEditorRoad.
    void open() override;
    void close() override;
    void setRun(std::weak_ptr<JVMeshGroupRun> run) override { m_run = std::move(run); }
    void send(const JVMeshGroupNode& node, bool add, std::function<void(const NSError&)> refused) override;
    void record(const JVMeshGroupNode& node, bool add, std::function<void()> done,
        std::function<void(const NSError&)> failed) override;

    // Asks every node of the mesh whether it holds the group; each that
    // does answers (node address n × 256) through `onMember`.
    void askMembers();
    void setOnMember(std::function<void(std::uint32_t group, std::uint32_t nodeAddress)> onMember)
    {
        m_onMember = std::move(onMember);
    }
    // Tells every node to forget the group: over the link when logged in,
    // and through the gateway too when leaves need a reachable node.
    void forgetGroup();

    // The number a node's change answers name: the record's node number.
    static std::uint32_t nodeAddress(const std::string& nodeId);
    // The gateway's raw text of a command (hex, no spaces).
    static std::string rawText(const JVBLEMeshCommand& command);

    // JVBLEMeshManagerDelegate.
    void deviceAddGroupAddress(std::uint32_t node, const std::optional<NSError>& error) override;
    void queryGroupAddress(std::uint32_t group, std::uint32_t node) override;
    // JarvoSmartBleMeshDelegate.
    void bleMeshReceiveRawData(const std::string& hex) override;

private:
    // `orLink` runs instead when the gateway's road cannot take the command.
    void publishRaw(const JVBLEMeshCommand& command, std::function<void(const NSError&)> refused,
        std::function<void()> orLink = nullptr);

    std::uint32_t m_group;
    std::string m_pcc;
    Options m_options;
    std::weak_ptr<JVMeshGroupRun> m_run;
    std::function<void(std::uint32_t, std::uint32_t)> m_onMember;
    bool m_open { false };
    std::shared_ptr<JarvoSmartBleMesh> m_mesh;
    std::weak_ptr<JVBLEMeshManagerDelegate> m_managerBefore;
    std::weak_ptr<JarvoSmartBleMeshDelegate> m_meshBefore;
};
