// Which status query an opening panel sends: the plan of the device and
// group records, for every kind of panel.
#include <gtest/gtest.h>

#include "features/panel/screens/JVPanelStatusQuery.h"
#include "features/panel/screens/JVPanelViewControllerFactory.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace {

// Builds a device record with just the fields these tests vary. One flag sets both online states,
// so a node is never online in one sense and offline in the other.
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
    // The cache test below refers to this group by the number 9, so the two must stay in step.
    group->setGroupId("9");
    group->setType(type);
    return group;
}

// A device is planned from its own record and a group from one of its members. For a mesh node the
// address is the decimal node id moved up one byte: "18" is 0x12, giving 0x1200, and "3" gives
// 0x0300.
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
        // The device id of the record the plan draws on, or "" when there is none.
        const char* source;
        std::uint32_t address;
        bool countdown;
    };
    // The offline member comes first in the mixed mesh group, so choosing "light" shows that being
    // online outweighs position. A member must also suit its group: a type 6 node in a type 3
    // group yields no query.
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
        // Address and countdown are compared for the mesh road alone; the zeros and false in other
        // rows are fillers.
        if (c.road == Road::Mesh) {
            EXPECT_EQ(plan.address, c.address);
            EXPECT_EQ(plan.countdown, c.countdown);
        }
    }
}

// The factory's online model reads the group's members from the home cache.
TEST(PanelStatusQuery, TheFactorysOnlineModelIsTheCachedGroupsFirstOnlineMember)
{
    auto cache = JVHomeCacheService::sharedInstance();
    // The cache is a shared singleton. Clearing it in a destructor also covers a failed ASSERT,
    // which returns from the test early.
    struct Reset {
        ~Reset()
        {
            JVHomeCacheService::sharedInstance()->reset();
            JVHomeCacheService::sharedInstance()->drain();
        }
    } reset;
    cache->reset();
    auto group = groupOfType(1);
    EXPECT_EQ(JVPanelViewControllerFactory::getOnlineModel(nullptr), nullptr);
    cache->addGroupModel(group, 5);
    cache->drain();
    EXPECT_EQ(JVPanelViewControllerFactory::getOnlineModel(group), nullptr) << "no members yet";

    // The offline device is listed first, so returning "awake" cannot be put down to order.
    cache->addDeviceModelList({ node("asleep", 6, "2", "0101", false), node("awake", 6, "3", "0101", true) }, 5);
    cache->updateDeviceGroupRelationWithDeviceList({ "asleep", "awake" }, 9, false);
    cache->drain();
    auto online = JVPanelViewControllerFactory::getOnlineModel(group);
    ASSERT_TRUE(online);
    EXPECT_EQ(online->devId(), "awake");

    // The new list replaces the old members. Were it merged, "awake" would still belong to the
    // group and be chosen again.
    cache->updateDeviceGroupRelationWithDeviceList({ "asleep" }, 9, false);
    cache->drain();
    online = JVPanelViewControllerFactory::getOnlineModel(group);
    ASSERT_TRUE(online);
    EXPECT_EQ(online->devId(), "asleep") << "none online: the first member";
}

} // namespace
