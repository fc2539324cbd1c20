#pragma once
// The page that creates a proprietary mesh group or changes its members
// (JVMeshAddGroupPage): the home's mesh nodes of the group's category,
// addresses from 0x8001 as the cloud hands them out, each node told over
// the phone's mesh link or through the mesh's gateway (JVBleMeshGroupRoad),
// 5 s for each node's answer.
//
//   auto page = JVBleMeshAddGroupDeviceViewController::initWithQuery(
//       Value::dict({ { "groupId", "" }, { "pcc", "1001" }, { "groupName", "" } }));
//
// Thread-safety: main thread.

#include "features/group/mesh/JVMeshAddGroupPage.h"

class JVBleMeshAddGroupDeviceViewController : public JVMeshAddGroupPage {
    JV_CLASS(JVBleMeshAddGroupDeviceViewController, JVMeshAddGroupPage)
public:
    static std::shared_ptr<JVBleMeshAddGroupDeviceViewController> initWithQuery(const Value& query);

    // The home's devices that may be in a group of category `pcc`: those
    // without a Wi-Fi module of that category, SIG mesh nodes left out
    // (they cannot hear this mesh).
    static std::vector<std::string> candidates(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices,
        const std::string& pcc);

protected:
    bool sigMesh() const override { return false; }
    std::vector<std::string> candidateIds(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices,
        const std::string& pcc, bool) const override
    {
        return candidates(devices, pcc);
    }
    std::uint32_t nodeAddress(const std::string& nodeId) const override;
    std::shared_ptr<JVMeshGroupEditorRoad> makeRoad(std::int64_t groupId) override;
    double stepSeconds() const override;
    void forgetGroupInNodes(std::int64_t groupId) override;
};
