// Taps on group tiles: an ordinary group opens its product's panel with the
// group's points, a mesh group a member (online first), an empty group the
// dialog whose dismissal goes down the road of that group's own kind.
#include <gtest/gtest.h>

#include "features/home/actions/JVHomeDeviceSelectUtil.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"
#include "tests/features/home/actions/HomeActionsFixture.h"

namespace home_actions_test {
namespace {

struct SelectUtilTest : HomeActionsTest {
    void SetUp() override
    {
        HomeActionsTest::SetUp();
        cache->updateGroupProductList(Value::array({ Value::dict({ { "id", "group.p" }, { "name", "Lamps" },
            { "schemaInfo", Value::dict({ { "schema", lampSchema().toJSON() } }) } }) }));
        cache->updateGroupList({ group("11", 0, 2), group("12", 0, 0), group("13", 1, 0), group("14", 3, 0) }, kHome);
        cache->updateDeviceGroupRelationWithDeviceList({ "gone1", "lamp1" }, 14);
        cache->drain();
        NSRunLoop::runUntilIdle();
    }
    static std::shared_ptr<JarvoSmartGroupModel> group(const char* id, int type, int deviceNum)
    {
        return JarvoSmartGroupModel::fromJSON(Value::dict({ { "groupId", id }, { "name", std::string("Group ") + id },
            { "productId", "group.p" }, { "type", type }, { "deviceNum", deviceNum }, { "homeId", kHome },
            { "dps", Value::dict({ { "1", true } }) } }));
    }
    std::shared_ptr<JarvoSmartGroupModel> cached(std::int64_t id) { return cache->getGroupInfoWithGroupId(id); }
    void setRole(int role)
    {
        cache->updateHomeInfo(JarvoSmartHomeModel::fromJSON(
            Value::dict({ { "gid", kHome }, { "name", "Home" }, { "role", role }, { "admin", role >= 1 } })));
        cache->drain();
    }
    bool textShown(const std::string& key) { return UITestDriver::findViewWithText(jv_localized(key)) != nullptr; }

    std::shared_ptr<JVHomeDeviceSelectUtil> select = JVHomeDeviceSelectUtil::sharedInstance();
};

TEST_F(SelectUtilTest, GroupsOpenThePanelThroughTheirKind)
{
    select->didSelectRowWithModel(nullptr, cached(11));
    ASSERT_EQ(panels->opened.size(), 1u);
    EXPECT_EQ(panels->opened[0].group->groupId(), "11");
    EXPECT_EQ(panels->opened[0].device->dps()["1"], Value(true)) << "the product model carries the group's points";
    EXPECT_FALSE(select->isMesh());

    // A SIG mesh group opens with its online member.
    select->didSelectRowWithModel(nullptr, cached(14));
    ASSERT_EQ(panels->opened.size(), 2u);
    EXPECT_EQ(panels->opened[1].device->devId(), "lamp1");
    EXPECT_TRUE(select->isMesh());
    EXPECT_EQ(events->ids, (std::vector<std::string>(2, "4f3nbUVR1c9H3ofCcpRen")));
}

TEST_F(SelectUtilTest, AMemberTappingAnEmptyGroupIsOnlyTold)
{
    setRole(0);
    select->didSelectRowWithModel(nullptr, cached(12));
    settle();
    EXPECT_TRUE(panels->opened.empty());
    EXPECT_TRUE(textShown("group_no_device"));
    EXPECT_FALSE(textShown("group_no_device_dismiss"));
    EXPECT_EQ(events->ids, std::vector<std::string> { "4f3nbUVR1c9H3ofCcpRen" });
}

TEST_F(SelectUtilTest, AnAdministratorsManageOpensTheEditorOfThatGroup)
{
    select->didSelectRowWithModel(nullptr, cached(12));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("group_no_device_manage")));
    settle();
    ASSERT_EQ(panels->managed.size(), 1u);
    EXPECT_EQ(panels->managed[0]->groupId(), "12");
    EXPECT_TRUE(panels->opened.empty()) << "no panel opens for an empty group";
}

TEST_F(SelectUtilTest, AnAdministratorDismissesAnEmptyGroupInTheCloud)
{
    select->didSelectRowWithModel(nullptr, cached(12));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("group_no_device_dismiss")));
    settle();
    ASSERT_TRUE(textShown("group_dismiss_dialog_title"));
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("Confirm")));
    // No cloud answers this app: the failure is shown and the group stays.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !JXProgressUtils::shownErrorText().empty(); }, kEventuallySeconds));
    EXPECT_TRUE(cached(12));
}

// Records what goes to the proprietary mesh's gateway.
class GatewayRecorder : public JVBleMeshRawRoad {
public:
    void publishRawDataWithRaw(const std::string& raw, const std::string& pcc, std::function<void()>,
        std::function<void(const NSError&)>) override
    {
        sent.push_back({ raw, pcc });
    }
    std::vector<std::pair<std::string, std::string>> sent;
};

TEST_F(SelectUtilTest, TheEmptyGroupDialogKeepsItsGroupsKind)
{
    auto gateway = std::make_shared<GatewayRecorder>();
    JVCurrentMesh::setRawRoad(gateway);
    auto mesh = cached(13);
    mesh->setLocalId("32769");
    mesh->setPcc("1102");
    select->didSelectRowWithModel(nullptr, mesh);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("group_no_device_dismiss")));
    settle();
    // Another tile is tapped before the user confirms.
    select->didSelectRowWithModel(lampModel(), nullptr);
    EXPECT_FALSE(select->isMesh());
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("Confirm")));
    // The mesh group's own road: its dismissal in the cloud (none answers
    // here, so the failure shows and the group stays), and the mesh's nodes
    // told through the gateway, not logged in over Bluetooth, to forget 0x8001.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !JXProgressUtils::shownErrorText().empty(); }, kEventuallySeconds));
    EXPECT_TRUE(cached(13));
    ASSERT_EQ(gateway->sent.size(), 1u);
    EXPECT_EQ(gateway->sent[0].second, "1102");
    // Every node (ffff), the group command, "00" to delete, the address low byte first.
    EXPECT_EQ(gateway->sent[0].first, "ff ff d7 1102 00 01 80");
    JVCurrentMesh::setRawRoad(nullptr);

    // A SIG mesh group's nodes are not told here.
    select->didSelectRowWithModel(nullptr, cached(14));
    EXPECT_TRUE(select->isMesh());
    select->emptyGroup(cached(14));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("group_no_device_dismiss")));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("Confirm")));
    // Its dismissal ends here, in a failure that is shown and keeps the
    // group, rather than in whichever test runs next.
    ASSERT_TRUE(NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, kEventuallySeconds));
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(JXProgressUtils::shownErrorText().empty());
    EXPECT_TRUE(cached(14));
    EXPECT_EQ(gateway->sent.size(), 1u);
}

} // namespace
} // namespace home_actions_test
