// The settings page against the local cloud: reached from a panel's "more"
// item, its rows for owner, member and receiver, and each removal: a device
// removed or reset, a group dismissed, a received share given back. A
// removal that succeeds posts exactly its keys and closes the open panel;
// one the cloud refuses shows the error, posts nothing and leaves the
// device where it was.
#include "tests/features/devicedetail/DeviceDetailScreenFixture.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "tools/cloud/CloudFault.h"
#include "uikit/core/JXProgressUtils.h"

namespace {

class DeviceDetailRemovalCloudTest : public DeviceDetailScreenFixture {
protected:
    // Confirms the open alert's "Confirm" button and waits for `api`.
    bool confirmSending(const std::string& api) { return tapSending(jv_localized("Confirm"), api, true); }
    bool answered() { return until([&] { return !page() || !page()->removalInFlight(); }); }
};

} // namespace

TEST_F(DeviceDetailRemovalCloudTest, ThePanelsMoreItemOpensTheSettingsOfItsDevice)
{
    auto panel = pushPanel(kLamp);
    ASSERT_TRUE(tapId("panel_more"));
    auto settings = page();
    ASSERT_TRUE(settings);
    ASSERT_TRUE(settings->device());
    EXPECT_EQ(settings->device()->devId(), kLamp);
    EXPECT_TRUE(shows("Device information"));
    EXPECT_TRUE(shows("Share device"));
    EXPECT_EQ(settings->footerTitleKey(), "cancel_connect");

    // A script's device menu names its device; another device's is ignored.
    nav->popViewControllerAnimated(false);
    settle();
    NSNotificationCenter::defaultCenter().post("kNotificationTopBarViewRightMenu", JVNotificationPayload::make(Value(kPlug)));
    settle();
    EXPECT_EQ(nav->topViewController(), panel);
    NSNotificationCenter::defaultCenter().post("kNotificationTopBarViewRightMenu", JVNotificationPayload::make(Value(kLamp)));
    settle();
    EXPECT_TRUE(page());
}

TEST_F(DeviceDetailRemovalCloudTest, TheOwnerRemovesTheLampAndItsPanelCloses)
{
    pushPanel(kLamp);
    ASSERT_TRUE(tapId("panel_more"));
    ASSERT_TRUE(page());
    ASSERT_TRUE(tapRemoval());
    // The owner is offered the reset beside the plain removal.
    EXPECT_TRUE(showsId("select_from_camera"));
    ASSERT_TRUE(tapId("remove"));
    ASSERT_TRUE(confirmSending("s.m.gw.reset"));
    ASSERT_TRUE(answered());
    settle();
    ASSERT_EQ(removals->size(), 1u);
    EXPECT_EQ(removals->front(), Value::dict({ { "devId", kLamp } }));
    EXPECT_FALSE(cloud->store().device(kLamp).has_value());
    // The panel, and the settings above it, left to the root.
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(DeviceDetailRemovalCloudTest, AFactoryResetRemovesTheDeviceWithItsData)
{
    ASSERT_TRUE(open(Value::dict({ { "devId", kPlug } })));
    ASSERT_TRUE(page());
    ASSERT_TRUE(tapRemoval());
    ASSERT_TRUE(tapId("select_from_camera"));
    ASSERT_TRUE(confirmSending("s.m.gw.factory.reset"));
    ASSERT_TRUE(answered());
    ASSERT_EQ(removals->size(), 1u);
    EXPECT_EQ(removals->front(), Value::dict({ { "devId", kPlug } }));
    EXPECT_FALSE(cloud->store().device(kPlug).has_value());
}

TEST_F(DeviceDetailRemovalCloudTest, ARefusedRemovalShowsTheErrorAndKeepsTheDevice)
{
    cloud->injectFault(CloudFault::serverError("s.m.gw.reset", "SYSTEM_ERROR", "storage is down"));
    ASSERT_TRUE(open(Value::dict({ { "devId", kLamp } })));
    ASSERT_TRUE(page());
    ASSERT_EQ(page()->footerTitleKey(), "cancel_connect");
    ASSERT_TRUE(tapRemoval());
    ASSERT_TRUE(tapId("remove"));
    ASSERT_TRUE(confirmSending("s.m.gw.reset"));
    ASSERT_TRUE(answered());
    settle();
    EXPECT_TRUE(removals->empty());
    EXPECT_TRUE(cloud->store().device(kLamp).has_value());
    EXPECT_NE(JXProgressUtils::shownErrorText().find("storage is down"), std::string::npos) << JXProgressUtils::shownErrorText();
    // The page stays, ready for another try.
    ASSERT_TRUE(page());
    EXPECT_FALSE(page()->removalInFlight());
}

TEST_F(DeviceDetailRemovalCloudTest, TheOwnerDismissesAGroupAndItsPanelCloses)
{
    std::string groupId = makeGroup("Lights");
    loadAs(owner, "owner-uid");
    pushPanel("", groupId);
    ASSERT_TRUE(tapId("panel_more"));
    ASSERT_TRUE(page());
    EXPECT_TRUE(shows("Devices in the group"));
    EXPECT_TRUE(shows("2"));
    ASSERT_TRUE(tapRemoval());
    ASSERT_TRUE(tapSending("remove_group_confirm", "s.m.dev.group.dismiss"));
    ASSERT_TRUE(answered());
    settle();
    ASSERT_EQ(removals->size(), 1u);
    EXPECT_EQ(removals->front(), Value::dict({ { "isGroup", 1 }, { "groupId", groupId } }));
    EXPECT_FALSE(CloudHomeStore(cloud->store()).group(groupId).has_value());
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(DeviceDetailRemovalCloudTest, AnOrdinaryMemberSeesNoRemovalAndNoManagerRows)
{
    loadAs(member, "member-uid");
    ASSERT_TRUE(open(Value::dict({ { "devId", kLamp } })));
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->footerTitleKey(), "");
    EXPECT_FALSE(showsId("remove_dev"));
    EXPECT_FALSE(shows(jv_localized("menu_title_share")));
    EXPECT_FALSE(shows(jv_localized("check_firmware_update")));
    EXPECT_TRUE(shows("Help and feedback"));
}

TEST_F(DeviceDetailRemovalCloudTest, AReceiverSeesTheSharerAndGivesTheDeviceBack)
{
    addGuest();
    shareWithGuest(kLamp);
    loadAs(guest, "guest-uid");
    ASSERT_TRUE(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(kLamp));
    auto panel = pushPanel(kLamp);
    ASSERT_TRUE(tapId("panel_more"));
    ASSERT_TRUE(page());
    ASSERT_TRUE(arrived([&] { return !page()->serviceModel()->sharedBy().empty(); }));
    settle();
    // Only the sharer, help, and the button that gives the share back.
    EXPECT_FALSE(shows(jv_localized("jv_equipment_information")));
    EXPECT_TRUE(shows("Shared by"));
    EXPECT_EQ(page()->footerTitleKey(), "jv_share_delete");
    ASSERT_TRUE(tapRemoval());
    ASSERT_TRUE(confirmSending("jarvo.m.sharing.sharer.remove.res"));
    ASSERT_TRUE(answered());
    settle();
    ASSERT_EQ(removals->size(), 1u);
    EXPECT_EQ(removals->front(), Value::dict({ { "isShare", 1 }, { "devId", kLamp } }));
    CloudShareRelations shares(cloud->store());
    auto relations = shares.relationsTo("guest-uid");
    ASSERT_EQ(relations.size(), 1u);
    EXPECT_TRUE(shares.devicesOf(relations.front()["id"].intValue()).empty());
    // The owner still has the lamp.
    EXPECT_TRUE(cloud->store().device(kLamp).has_value());
}

// A group shared with the receiver is given back from its settings: asked
// with the group's own question, then the share alone goes and the exit
// names the shared group.
TEST_F(DeviceDetailRemovalCloudTest, AReceiverGivesASharedGroupBack)
{
    std::string groupId = makeGroup("Lights");
    addGuest();
    shareWithGuest("", groupId);
    loadAs(guest, "guest-uid");
    ASSERT_TRUE(JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(std::stoll(groupId)));
    pushPanel("", groupId);
    ASSERT_TRUE(tapId("panel_more"));
    ASSERT_TRUE(page());
    settle();
    EXPECT_EQ(page()->footerTitleKey(), "jv_share_delete");
    ASSERT_TRUE(tapRemoval());
    EXPECT_TRUE(shows(jv_localized("jv_panel_group_confirm_remove")));
    ASSERT_TRUE(tap(jv_localized("cancel")));
    EXPECT_TRUE(removals->empty()) << "cancelled: nothing leaves";
    ASSERT_TRUE(tapRemoval());
    ASSERT_TRUE(confirmSending("jarvo.m.sharing.sharer.remove.res"));
    ASSERT_TRUE(answered());
    settle();
    ASSERT_EQ(removals->size(), 1u);
    EXPECT_EQ(removals->front(), Value::dict({ { "isShare", 1 }, { "isGroup", 1 }, { "groupId", groupId } }));
    CloudShareRelations shares(cloud->store());
    auto relations = shares.relationsTo("guest-uid");
    ASSERT_EQ(relations.size(), 1u);
    EXPECT_TRUE(shares.groupsOf(relations.front()["id"].intValue()).empty());
    EXPECT_TRUE(CloudHomeStore(cloud->store()).group(groupId).has_value()) << "the owner keeps the group";
}

// The removal sheet offers the reset beside the plain removal only to an
// owner or administrator, and never for a mesh node.
TEST_F(DeviceDetailRemovalCloudTest, TheResetIsOfferedByKindOfDevice)
{
    ASSERT_TRUE(open(Value::dict({ { "devId", kPlug } })));
    ASSERT_TRUE(page());
    const std::uint64_t deviceType = page()->device()->deviceType();
    struct Case {
        std::uint64_t type;
        bool reset;
    };
    for (const auto& c : { Case { 0, true }, Case { 5, true }, Case { 6, false }, Case { 12, false } }) {
        SCOPED_TRACE(c.type);
        page()->device()->setDeviceType(c.type);
        EXPECT_EQ(page()->needShowReset(), c.reset);
        page()->unbindAction();
        settle();
        EXPECT_TRUE(showsId("remove"));
        EXPECT_EQ(showsId("select_from_camera"), c.reset);
        ASSERT_TRUE(tapId("cancel"));
        EXPECT_FALSE(showsId("remove"));
    }
    page()->device()->setDeviceType(deviceType);
}
