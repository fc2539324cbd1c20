// Which status query an opening panel sends: the plan of the device and
// group records, for every kind of panel.
#include <gtest/gtest.h>

#include "features/panel/screens/JVPanelStatusQuery.h"

namespace {

std::shared_ptr<JarvoSmartDeviceModel> node(const char* devId, std::uint64_t type, const char* nodeId, const char* pcc,
    bool online)
{
    auto model = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", devId } }));
    model->setDeviceType(type);
    model->setNodeId(nodeId);
    model->setPcc(pcc);
    model->setIsOnline(online);
    // A mesh node's online state is its mesh link's.
    model->setIsMeshBleOnline(online);
    return model;
}

std::shared_ptr<JarvoSmartGroupModel> groupOfType(std::uint64_t type)
{
    auto group = std::make_shared<JarvoSmartGroupModel>();
    group->setGroupId("9");
    group->setType(type);
    return group;
}

TEST(PanelStatusQuery, ThePlanFollowsTheDeviceOrTheGroupsOnlineMember)
{
    using Road = JVPanelStatusPlan::Road;
    auto meshLight = node("light", 6, "3", "0101", true);
    auto meshTimer = node("switch", 6, "18", "0402", true);
    auto sigLight = node("sig", 12, "0005", "", true);
    auto offlineMesh = node("asleep", 6, "4", "0101", false);
    struct Case {
        const char* what;
        std::shared_ptr<JarvoSmartDeviceModel> device;
        std::shared_ptr<JarvoSmartGroupModel> group;
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> members;
        Road road;
        const char* source;
        std::uint32_t address;
        bool countdown;
    };
    const std::vector<Case> cases {
        { "a mesh light", meshLight, nullptr, {}, Road::Mesh, "light", 0x0300, false },
        { "a mesh switch with a countdown", meshTimer, nullptr, {}, Road::Mesh, "switch", 0x1200, true },
        { "a SIG node", sigLight, nullptr, {}, Road::SigMesh, "sig", 0, false },
        { "a Wi-Fi device", node("plug", 0, "", "", true), nullptr, {}, Road::None, "", 0, false },
        { "a mesh group asks its online member", nullptr, groupOfType(1), { offlineMesh, meshLight }, Road::Mesh, "light",
            0x0300, false },
        { "a mesh group with every member offline asks its first", nullptr, groupOfType(1), { offlineMesh }, Road::Mesh,
            "asleep", 0x0400, false },
        { "an empty mesh group", nullptr, groupOfType(1), {}, Road::None, "", 0, false },
        { "a SIG group", nullptr, groupOfType(3), { sigLight }, Road::SigMesh, "sig", 0, false },
        { "a proprietary node in a SIG group", nullptr, groupOfType(3), { meshLight }, Road::None, "", 0, false },
        { "a Wi-Fi group", nullptr, groupOfType(0), { node("plug", 0, "", "", true) }, Road::None, "", 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto plan = JVPanelStatusQuery::plan(c.device, c.group, c.members);
        EXPECT_EQ(plan.road, c.road);
        EXPECT_EQ(plan.source ? plan.source->devId() : std::string(), c.source);
        if (c.road == Road::Mesh) {
            EXPECT_EQ(plan.address, c.address);
            EXPECT_EQ(plan.countdown, c.countdown);
        }
    }
}

} // namespace
