// The data-point sync list and its chooser against the local cloud: the
// settings page's "Link devices" row opens the list, "add" offers the
// devices the cloud allows within the room left, a save links them, a
// refused save keeps the chooser and its picks, and a swipe unlinks.
#include <gtest/gtest.h>

#include "features/devicedetail/model/JVDeviceDetailRowActions.h"
#include "features/group/linkage/JVDeviceSyncModuleImpl.h"
#include "features/group/linkage/sync/JVDeviceSyncDetailViewController.h"
#include "features/group/linkage/sync/JVDeviceSyncListViewController.h"
#include "tools/cloud/CloudLinkageRunner.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "tests/features/group/linkage/LinkageSwitches.h"
#include "tests/features/home/HomeScreenCloudFixture.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudLinkageStore.h"

namespace {

class DeviceSyncListTest : public HomeScreenCloudTest {
protected:
    void SetUp() override
    {
        HomeScreenCloudTest::SetUp();
        ASSERT_TRUE(CloudDemo::seed(*cloud));
        ASSERT_TRUE(CloudDemo::seedSwitches(*cloud));
        signInDemo();
        for (const auto& [id, doc] : cloud->store().documents(CloudLinkageStore::kSyncKind))
            (void)cloud->store().removeDocument(CloudLinkageStore::kSyncKind, id);
        JVDeviceDetailRowActions::reset();
        JVDeviceSyncModuleImpl::registerRowActions();
        settingsPage = std::make_shared<UIViewController>();
        nav = JVNavigationController::initWithRootViewController(settingsPage);
        window->setRootViewController(nav);
        settle();
    }
    void TearDown() override
    {
        cloud->releaseHeld();
        JVDeviceDetailRowActions::reset();
        window->setRootViewController(nullptr);
        settle();
        HomeScreenCloudTest::TearDown();
    }

    // The settings row's action, as the settings page runs it.
    std::shared_ptr<JVDeviceSyncListViewController> openList(const std::string& devId)
    {
        auto action = JVDeviceDetailRowActions::find(JVDeviceDetailItemId::kLink);
        EXPECT_TRUE(action);
        JVDeviceDetailRowContext context;
        context.devId = devId;
        context.page = settingsPage;
        EXPECT_TRUE(action && action(context));
        settle();
        auto list = std::dynamic_pointer_cast<JVDeviceSyncListViewController>(nav->topViewController());
        if (list)
            EXPECT_TRUE(until([&] { return list->loaded(); }));
        settle();
        return list;
    }

    std::shared_ptr<JVDeviceSyncSelectListViewController> chooser()
    {
        auto presented = std::dynamic_pointer_cast<UINavigationController>(nav->presentedViewController());
        if (!presented || presented->viewControllers().empty())
            return nullptr;
        auto page = std::dynamic_pointer_cast<JVDeviceSyncSelectListViewController>(presented->viewControllers().front());
        if (page)
            EXPECT_TRUE(until([&] { return page->loaded(); }));
        settle();
        return page;
    }

    std::shared_ptr<UIViewController> settingsPage;
    std::shared_ptr<UINavigationController> nav;
};

} // namespace

TEST_F(DeviceSyncListTest, TheLinkRowOpensTheListAndTheChooserLinksPickedDevices)
{
    auto list = openList(linkageapp::kHall);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->linked().empty());
    EXPECT_EQ(list->mainDevId(), linkageapp::kHall);

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_add_link"));
    auto choose = chooser();
    ASSERT_TRUE(choose);
    std::vector<std::string> offered;
    for (const auto& item : choose->items())
        offered.push_back(item.deviceName);
    EXPECT_EQ(offered, (std::vector<std::string> { "Living room lamp", "Kitchen plug", "Stairs switch", "Bedroom switch" }));
    for (int row : { 3, 2, 3, 0 })
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_choose_" + std::to_string(row)));
    settle();
    EXPECT_EQ(choose->picked(), (std::vector<std::string> { linkageapp::kStairs, "demo-lamp-0001" })) << "picked, unpicked, picked, in order";

    // A refused save keeps the chooser and the picks.
    cloud->injectFault(CloudFault::serverError("jarvo.m.linkage.dev.sync.save", "SYNC_LIMIT", "a main device links at most 3 devices"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_choose_save"));
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "a main device links at most 3 devices"; }));
    settle();
    EXPECT_EQ(chooser(), choose);
    EXPECT_EQ(choose->picked().size(), 2u);

    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    cloud->clearReceived();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_choose_save"));
    ASSERT_TRUE(until([&] { return !nav->presentedViewController(); }));
    EXPECT_EQ(cloud->received().front().params["entityIds"].stringValue(), std::string(linkageapp::kStairs) + ",demo-lamp-0001");
    ASSERT_TRUE(until([&] { return list->linked().size() == 2; })) << "the list reloads when it shows again";
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Linked devices"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), "tests/features/group/linkage/reference", "sync_list"));

    // One place left: a second pick is refused by the limit alert.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_add_link"));
    choose = chooser();
    ASSERT_TRUE(choose);
    EXPECT_TRUE(choose->items()[2].isRelate) << "the stairs switch is linked already";
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_choose_1"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_choose_3"));
    settle();
    EXPECT_EQ(choose->picked().size(), 1u);
    EXPECT_TRUE(UITestDriver::findViewWithText("A device links at most three devices"));
}

TEST_F(DeviceSyncListTest, ASwipeUnlinksAndAFullListOnlySaysSo)
{
    CloudLinkageStore links(cloud->store());
    for (const char* id : { linkageapp::kStairs, linkageapp::kBedroom, "demo-lamp-0001" })
        ASSERT_TRUE(links.putLink(Value::dict({ { "devId", id }, { "parentId", linkageapp::kHall }, { "dpIdMap", Value::dict() } })));
    // Opened for a linked device, the list shows its main device's links.
    auto list = openList(linkageapp::kBedroom);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->mainDevId(), linkageapp::kHall);
    ASSERT_EQ(list->linked().size(), 3u);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_add_link"));
    settle();
    EXPECT_FALSE(nav->presentedViewController()) << "three linked: nothing opens";
    EXPECT_TRUE(UITestDriver::findViewWithText("A device links at most three devices"));
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    list->tableView_commitEditingStyle_forRowAtIndexPath(*list->tableView(), UITableViewCellEditingStyle::Delete,
        NSIndexPath::indexPathForRow_inSection(0, 1));
    ASSERT_TRUE(until([&] { return list->linked().size() == 2; }));
    EXPECT_EQ(links.linksOfMain(linkageapp::kHall).size(), 2u);
}

TEST_F(DeviceSyncListTest, ALinkedRowOpensItsPairsAndASavedPairIsWhatTheCloudCarriesOut)
{
    CloudLinkageStore links(cloud->store());
    ASSERT_TRUE(links.putLink(Value::dict({ { "devId", linkageapp::kBedroom }, { "parentId", linkageapp::kHall }, { "dpIdMap", Value::dict() } })));
    auto list = openList(linkageapp::kHall);
    ASSERT_TRUE(list);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_linked_0"));
    settle();
    auto detail = std::dynamic_pointer_cast<JVDeviceSyncDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(until([&] { return detail->loaded(); }));
    settle();
    ASSERT_EQ(detail->viewModel()->detailList().size(), 2u) << "the bedroom switch's backlight and key";
    EXPECT_TRUE(UITestDriver::findViewWithText("Not linked"));
    // No pair yet: a save is refused and sends nothing.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_pairs_save"));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Link at least one point before saving"));
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.dev.sync.dp.save"), 0u);
    EXPECT_EQ(nav->topViewController(), detail);
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_pair_0"));
    settle();
    ASSERT_TRUE(UITestDriver::findViewWithText("Keep in step with"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), "tests/features/group/linkage/reference", "sync_detail_menu"));
    ASSERT_TRUE(UITestDriver::tapViewWithText("switch_2"));
    settle();
    EXPECT_EQ(detail->viewModel()->dpIdMapping(), (JVDeviceSyncDetailRows::Pairs { { "16", "2" } }));

    // A refused save keeps the page and the choice.
    cloud->injectFault(CloudFault::serverError("jarvo.m.linkage.dev.sync.dp.save", "SYNC_DP_INVALID", "not offered"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_pairs_save"));
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "not offered"; }));
    settle();
    EXPECT_EQ(nav->topViewController(), detail);
    EXPECT_EQ(detail->viewModel()->dpIdMapping().size(), 1u);
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_pairs_save"));
    ASSERT_TRUE(until([&] { return nav->topViewController() == list; })) << "a saved page goes back";
    EXPECT_EQ((*links.linkOf(linkageapp::kBedroom))["dpIdMap"], Value::dict({ { "16", "2" } }));
    // The hall's second key now moves the bedroom's backlight.
    EXPECT_EQ(cloud->linkage().plannedFor(linkageapp::kHall, Value::dict({ { "2", true } })).toJSON(),
        Value::dict({ { linkageapp::kBedroom, Value::dict({ { "16", true } }) } }).toJSON());
}
