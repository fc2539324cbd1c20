#pragma once
// The page that creates a SIG mesh group or changes its members
// (JVMeshAddGroupPage): the home's SIG mesh nodes of the group's category,
// addresses 0x4000 above the cloud's slot, each node told over the SIG
// mesh or through its gateway (JVSIGMeshGroupRoad).
//
//   auto page = JVSIGMeshAddGroupDeviceViewController::initWithQuery(
//       Value::dict({ { "groupId", "" }, { "pcc", "1101" }, { "groupName", "" } }));
//
// Thread-safety: main thread.

#include "features/group/mesh/JVMeshAddGroupPage.h"

class JVSIGMeshAddGroupDeviceViewController : public JVMeshAddGroupPage {
    JV_CLASS(JVSIGMeshAddGroupDeviceViewController, JVMeshAddGroupPage)
public:
    static constexpr std::uint64_t kSigMeshNode = 12;

    static std::shared_ptr<JVSIGMeshAddGroupDeviceViewController> initWithQuery(const Value& query);

    // The home's nodes that may be in a group of category `pcc`: SIG mesh
    // nodes of that category; a new group takes no virtual node.
    static std::vector<std::string> candidates(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices,
        const std::string& pcc, bool creating);

protected:
    bool sigMesh() const override { return true; }
    std::vector<std::string> candidateIds(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices,
        const std::string& pcc, bool creating) const override
    {
        return candidates(devices, pcc, creating);
    }
    std::uint32_t nodeAddress(const std::string& nodeId) const override;
    std::shared_ptr<JVMeshGroupEditorRoad> makeRoad(std::int64_t groupId) override;
    double stepSeconds() const override;
};
