#pragma once
// JVSIGMeshLocalGroupRoad: how a run on a SIG mesh's local group address
// reaches its nodes: only over the SIG mesh, to a node reachable over
// Bluetooth while the phone is logged in; any other node gets nothing and
// its step ends by the time-out. Nothing is recorded in the cloud.
//
// The manager names the group of an answer as "%04x"; it is compared with
// the editor's address by value, so an address given in upper case
// ("C001") still matches. A change's answer counts only for the node it
// names; membership answers go to `onMember`.
//
// While open it holds the SIG mesh manager's delegate role; `close` gives
// it back to whoever held it before, unless someone took it meanwhile.
//
//   auto road = std::make_shared<JVSIGMeshLocalGroupRoad>(0xC001);
//   road->open();
//   road->askMembers();
//
// Thread-safety: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "features/group/mesh/JVMeshGroupRun.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"

class JVSIGMeshLocalGroupRoad : public JVMeshGroupEditorRoad,
                                public JarvoSmartSIGMeshManagerDelegate,
                                public std::enable_shared_from_this<JVSIGMeshLocalGroupRoad> {
public:
    explicit JVSIGMeshLocalGroupRoad(std::uint32_t groupAddress);

    void open() override;
    void close() override;
    void setRun(std::weak_ptr<JVMeshGroupRun> run) override { m_run = std::move(run); }
    void send(const JVMeshGroupNode& node, bool add, std::function<void(const NSError&)> refused) override;
    void record(const JVMeshGroupNode&, bool, std::function<void()> done, std::function<void(const NSError&)>) override
    {
        done();
    }

    void askMembers();
    void setOnMember(std::function<void(const std::string& devId)> onMember) { m_onMember = std::move(onMember); }

    void sigMeshManager_didHandleGroup(JarvoSmartSIGMeshManager&, const std::string& groupAddress,
        const std::string& nodeId, const std::optional<NSError>& error) override;
    void sigMeshManager_queryDeviceModel(JarvoSmartSIGMeshManager&, const std::shared_ptr<JarvoSmartDeviceModel>& device,
        std::uint32_t groupAddress) override;

private:
    std::uint32_t m_group;
    std::weak_ptr<JVMeshGroupRun> m_run;
    std::function<void(const std::string&)> m_onMember;
    std::weak_ptr<JarvoSmartSIGMeshManagerDelegate> m_before;
    bool m_open { false };
};
