// The multi-control status page against the local cloud: it shows the
// switch's group state, a flip reaches the cloud, and a refused flip goes
// back and says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "features/group/linkage/JVDeviceSyncControlModuleImpl.h"
#include "features/group/linkage/status/JVDeviceSyncControlController.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UISwitch.h"
#include "tests/features/group/linkage/LinkageSwitches.h"
#include "tests/features/home/HomeScreenCloudFixture.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudLinkageStore.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// The page under test becomes the root of the window's own navigation stack here, so a test needs
// no route or presenting screen. The two helpers supply that page and the group it reports on.
class SyncControlStatusTest : public HomeScreenCloudTest {
protected:
    void SetUp() override
    {
        HomeScreenCloudTest::SetUp();
        ASSERT_TRUE(CloudDemo::seed(*cloud));
        ASSERT_TRUE(CloudDemo::seedSwitches(*cloud));
        homeId = signInDemo();
        // With the demo's own groups gone, what the page shows can come only from the group a test
        // saves.
        for (const auto& [id, doc] : cloud->store().documents(CloudLinkageStore::kGroupKind))
            (void)cloud->store().removeDocument(CloudLinkageStore::kGroupKind, id);
    }
    void TearDown() override
    {
        // Taking the root off the window and settling lets the page and its pending work end while
        // the cloud of the base is still there.
        window->setRootViewController(nullptr);
        settle();
        HomeScreenCloudTest::TearDown();
    }

    std::shared_ptr<JVDeviceSyncControlController> show(const std::string& devId)
    {
        auto page = std::make_shared<JVDeviceSyncControlController>();
        // The device is set before the page goes on the window, so that the first read already
        // knows which one to ask for.
        page->setDevId(devId);
        window->setRootViewController(JVNavigationController::initWithRootViewController(page));
        settle();
        // A timeout marks the test as failed but still returns the page with an empty info(), so
        // it is not a guarantee for the caller. The second settle lets the rows follow the data.
        EXPECT_TRUE(until([&] { return page->info().has_value(); }));
        settle();
        return page;
    }

    // The hall's switch 1 and the stairs' switch 2 in one multi-control group, as the demo's owner saved it.
    std::optional<Value> hallAndStairs(CloudLinkageStore& links)
    {
        std::string uid = cloud->store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail)->uid;
        auto group = links.saveGroup(homeId, Value::dict({ { "id", "" }, { "groupName", "Hall and stairs" },
            { "groupDetail", Value::array({ Value::dict({ { "devId", linkageapp::kHall }, { "dpId", 1 } }),
                                 Value::dict({ { "devId", linkageapp::kStairs }, { "dpId", 2 } }) }) } }), uid);
        // A failed save becomes an empty optional, which the tests catch with an ASSERT before
        // they read the id.
        return group ? std::optional<Value>(*group) : std::nullopt;
    }

    std::int64_t homeId { 0 };
};

} // namespace

TEST_F(SyncControlStatusTest, TheSwitchShowsTheGroupAndAFlipReachesTheCloudOrGoesBack)
{
    // Works on the same store as the local cloud, so what a request changes can be read here
    // directly.
    CloudLinkageStore links(cloud->store());
    auto group = hallAndStairs(links);
    ASSERT_TRUE(group);
    std::int64_t id = (*group)["id"].intValue();
    auto page = show(linkageapp::kStairs);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->info()->enable);
    // The page keeps the id as text while the store gives a number, hence the conversion.
    EXPECT_EQ(page->info()->multiControlId, std::to_string(id));
    EXPECT_TRUE(UITestDriver::findViewWithText("Devices of the group"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), "tests/features/group/linkage/reference", "sync_control_status"));

    auto toggle = std::dynamic_pointer_cast<UISwitch>(UITestDriver::findViewWithAccessibilityIdentifier("sync_control_enable"));
    ASSERT_TRUE(toggle);
    ASSERT_TRUE(UITestDriver::tapView(*toggle));
    // The wait is on the stored value and not on the switch, as it is the store that proves the
    // write arrived. The group is read without a check, so it must still exist.
    ASSERT_TRUE(until([&] { return !links.group(id)->operator[]("enabled").boolValue(); }));
    settle();
    EXPECT_FALSE(toggle->isOn());

    // The group is off now, so the next tap asks for on. The refusal has to bring the switch back
    // to off and leave the store untouched.
    cloud->injectFault(CloudFault::serverError("jarvo.m.linkage.multi.control.enable.status", "NOT_EXISTS", "no such multi-control group"));
    ASSERT_TRUE(UITestDriver::tapView(*toggle));
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "no such multi-control group"; }));
    settle();
    EXPECT_FALSE(toggle->isOn()) << "back to its state before the refused flip";
    EXPECT_FALSE(links.group(id)->operator[]("enabled").boolValue());
}

// Off, on and off again quickly while the first write is held, then refused:
// the switch and the page's record follow the last flip, not the first one's undo.
TEST_F(SyncControlStatusTest, AnEarlierFlipRefusedLateDoesNotUndoTheLatest)
{
    CloudLinkageStore links(cloud->store());
    auto group = hallAndStairs(links);
    ASSERT_TRUE(group);
    auto page = show(linkageapp::kStairs);
    ASSERT_TRUE(page && page->info());
    auto toggle = std::dynamic_pointer_cast<UISwitch>(UITestDriver::findViewWithAccessibilityIdentifier("sync_control_enable"));
    ASSERT_TRUE(toggle && toggle->isOn());
    const char* write = "jarvo.m.linkage.multi.control.enable.status";
    // The count so far is kept, so that the three flips can be told apart from earlier writes.
    std::size_t writes = cloud->receivedCount(write);
    cloud->injectFault(CloudFault::make(write, CloudFault::Kind::Hold));
    ASSERT_TRUE(UITestDriver::tapView(*toggle));
    // The first write must be held before the next tap, otherwise another flip could be the one
    // that is caught.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 30));
    // The switch starts on, so the three taps give off, on and off. Undoing the first flip would
    // restore on, which is how the checks below would reveal a late undo.
    ASSERT_TRUE(UITestDriver::tapView(*toggle));
    ASSERT_TRUE(UITestDriver::tapView(*toggle));
    NSRunLoop::runUntilIdle();
    // The refusal is set before the held write is released. Set afterwards, the write could
    // already have gone through.
    cloud->injectFault(CloudFault::serverError(write, "SYSTEM_ERROR", "busy"));
    cloud->releaseHeld();
    // The two later writes may reach the cloud in either order; the switch shows the last flip.
    ASSERT_TRUE(until([&] { return cloud->receivedCount(write) == writes + 3; }));
    settle();
    EXPECT_FALSE(toggle->isOn()) << "the last flip, off";
    EXPECT_FALSE(page->info()->enable);
    // Reloading builds the rows again from the page's record, so a record that had gone back to on
    // would show here even if the old switch looked right.
    page->tableView()->reloadData();
    settle();
    // The switch is looked up again because the reload may have put another view in its place.
    toggle = std::dynamic_pointer_cast<UISwitch>(UITestDriver::findViewWithAccessibilityIdentifier("sync_control_enable"));
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isOn()) << "a reload shows the switch as the user left it";
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
}

TEST_F(SyncControlStatusTest, AFailedReadLeavesNoRows)
{
    // The fault must be in place before the page is shown, as the page reads its device while
    // loading. The helper show() does not fit, since it waits for data that never comes.
    cloud->injectFault(CloudFault::serverError("jarvo.m.linkage.multi.control.dev.info", "NOT_EXISTS", "no such device"));
    auto page = std::make_shared<JVDeviceSyncControlController>();
    page->setDevId(linkageapp::kHall);
    window->setRootViewController(JVNavigationController::initWithRootViewController(page));
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "no such device"; }));
    EXPECT_FALSE(page->info());
    // The error alone is not enough: without data the table must also stay empty, so there is no
    // switch to flip.
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
}

// The route opens the page on the top screen's own stack, or in a new stack
// over a screen that has none; every route answers handled.
TEST_F(SyncControlStatusTest, TheStatusRouteOpensThePageForTheDevice)
{
    // A plain screen on a stack stands for the caller, so two controllers after the route mean
    // that the page was pushed above it.
    auto base = std::make_shared<UIViewController>();
    auto nav = JVNavigationController::initWithRootViewController(base);
    window->setRootViewController(nav);
    settle();
    JVDeviceSyncControlModuleImpl module;
    auto routes = module.registModuleRoutes();
    ASSERT_TRUE(routes);
    // The route has to be in the announced list as well as handled, or a route manager would not
    // know to send it here.
    EXPECT_NE(std::find(routes->begin(), routes->end(), "sync_control_status"), routes->end());
    EXPECT_EQ(module.handleRouteWithScheme(std::nullopt, "sync_control_status", "", Value::dict({ { "devId", linkageapp::kHall } })),
        true);
    settle();
    ASSERT_EQ(nav->viewControllers().size(), 2u) << "pushed on the caller's stack";
    auto page = std::dynamic_pointer_cast<JVDeviceSyncControlController>(nav->viewControllers().back());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->devId(), linkageapp::kHall);
    ASSERT_TRUE(until([&] { return page->info().has_value(); }));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Devices of the group"));

    // Over a screen without a stack: a stack of its own.
    auto bare = std::make_shared<UIViewController>();
    window->setRootViewController(bare);
    settle();
    module.handleRouteWithScheme(std::nullopt, "sync_control_status", "", Value::dict({ { "devId", linkageapp::kStairs } }));
    settle();
    // This screen belongs to no navigation stack, so the page comes in a new one presented over
    // it, as its first controller.
    auto presented = std::dynamic_pointer_cast<UINavigationController>(bare->presentedViewController());
    ASSERT_TRUE(presented);
    auto second = std::dynamic_pointer_cast<JVDeviceSyncControlController>(presented->viewControllers().front());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->devId(), linkageapp::kStairs);
    // Waiting for the data lets the read finish while the page is still shown, before the
    // dismissal takes it away.
    ASSERT_TRUE(until([&] { return second->info().has_value(); }));
    bare->dismissViewControllerAnimated(false);
    settle();
}
