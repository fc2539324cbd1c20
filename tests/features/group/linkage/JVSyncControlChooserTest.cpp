// The sync-group chooser: its selection rules as a table, and the page the
// "sync_control" route presents, against the local cloud's demo home: what
// it lists, that a tick and save moves the switch in the cloud and closes
// the page, and that a refused save keeps the page and the tick.
#include <gtest/gtest.h>

#include "features/group/linkage/JVDeviceSyncControlModuleImpl.h"
#include "features/group/linkage/chooser/JVDeviceSyncControlListController.h"
#include "features/group/linkage/chooser/JVSyncControlCells.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "features/group/linkage/status/JVDeviceSyncControlController.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/JVModuleServiceManager.h"
#include "tests/features/group/linkage/LinkageSwitches.h"
#include "tests/features/home/HomeScreenCloudFixture.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudLinkageStore.h"
#include "uikit/widgets/JVCheckbox.h"

namespace {

using linkageapp::kBedroom;
using linkageapp::kHall;
using linkageapp::kStairs;

// The id doubles as the stored name, since the state is checked by ids alone.
JVDeviceSyncControlItemModel device(const std::string& id)
{
    JVDeviceSyncControlItemModel d;
    d.devId = id;
    d.storedDevName = id;
    return d;
}

// The flag marks the group as the device's own before the state is built. One placeholder member
// is filled in unless a test passes its own list.
JVDeviceSyncControlItemModel group(std::int64_t id, bool current, std::vector<std::string> members = { "x" })
{
    JVDeviceSyncControlItemModel g;
    g.multiControlId = id;
    g.currentGroup = current;
    for (const auto& m : members)
        g.groupDetail.push_back(device(m));
    return g;
}

} // namespace

TEST(JVSyncControlChooserStateTest, EntriesTicksAndTheChangeTheyMake)
{
    using Change = JVSyncControlChooserState::Change;
    // Two groups claim to be current, 12 and 14. The entries become 14, 11, 13 and then the free
    // device, so indices 0 to 3 in the taps below refer to that order and not to the order of the
    // answer.
    JVDeviceSyncControlModel answer;
    answer.mcGroups = { group(11, false), group(12, true), group(13, false), group(14, true) };
    answer.deviceList = { device("free-1") };
    JVSyncControlChooserState state("me", answer);
    // The last group flagged current comes first; the earlier one is gone.
    ASSERT_EQ(state.entries().size(), 4u);
    EXPECT_EQ(state.entries()[0].multiControlId, 14);
    // The own group starts out ticked and is remembered as the starting point. Save stays disabled
    // until the selection differs from it.
    EXPECT_TRUE(state.entries()[0].isInitialSelect);
    EXPECT_EQ(state.entries()[3].groupDetail[0].devId, "free-1");
    EXPECT_FALSE(state.saveEnabled());

    // The steps run on one state and build on each other, so their order matters: "unticked" works
    // only because the step before it ticked entry 3.
    struct Step {
        const char* what;
        std::function<void(JVSyncControlChooserState&)> act;
        bool saveEnabled;
        // A change reads as the group left, the group joined and the devices concerned. A ticked
        // group supplies its id as the target. A free device has no group to supply, so the target
        // is 0 and its id is added to the list: { 14, 0, "me,free-1" }. With nothing ticked it is
        // { 14, 0, "me" }, which takes the device out of its group.
        Change change;
    } steps[] = {
        { "another group", [](auto& s) { s.tap(1); }, true, { 14, 11, "me" } },
        { "the own group again", [](auto& s) { s.tap(0); }, false, { 14, 14, "me" } },
        { "cleared", [](auto& s) { s.clear(); }, true, { 14, 0, "me" } },
        { "a free device", [](auto& s) { s.tap(3); }, true, { 14, 0, "me,free-1" } },
        { "unticked", [](auto& s) { s.tap(3); }, true, { 14, 0, "me" } },
        { "out of range", [](auto& s) { s.tap(9); }, true, { 14, 0, "me" } },
    };
    // Going back to the own group gives { 14, 14, "me" } and disables save again, as nothing would
    // move. A tap on a ticked entry removes the tick, and a tap past the end leaves everything as
    // it was.
    for (const auto& step : steps) {
        step.act(state);
        EXPECT_EQ(state.saveEnabled(), step.saveEnabled) << step.what;
        EXPECT_EQ(state.change(), step.change) << step.what;
        // currentGroup serves as the tick here, so adding it up counts the ticked entries. It must
        // never exceed one, because a change has room for just one target.
        long ticked = 0;
        for (const auto& e : state.entries())
            ticked += e.currentGroup;
        EXPECT_LE(ticked, 1) << step.what;
    }

    // No own group: nothing ticked, ticking anything enables save from 0.
    JVDeviceSyncControlModel none;
    none.mcGroups = { group(21, false) };
    JVSyncControlChooserState fresh("me", none);
    // The selection is an optional, which keeps "nothing ticked" apart from index 0.
    EXPECT_FALSE(fresh.selectedIndex());
    fresh.tap(0);
    EXPECT_EQ(fresh.change(), (Change { 0, 21, "me" }));
    // An answer without groups and devices gives no entries.
    EXPECT_TRUE(JVSyncControlChooserState("me", {}).entries().empty());
}

namespace {

// Gives the tests a signed-in demo home without any groups and a plain root controller, over which
// the route presents the chooser. That the page has closed is read from the root no longer
// presenting anything.
class SyncControlChooserTest : public HomeScreenCloudTest {
protected:
    void SetUp() override
    {
        // The base comes first because the cloud and the window are inherited from it, and the
        // demo has to be seeded before the sign-in that needs its account.
        HomeScreenCloudTest::SetUp();
        ASSERT_TRUE(CloudDemo::seed(*cloud));
        ASSERT_TRUE(CloudDemo::seedSwitches(*cloud));
        homeId = signInDemo();
        // Groups that come with the demo are removed, so the switches start out free and a test
        // sees just the groups it saves itself.
        for (const auto& [id, doc] : cloud->store().documents(CloudLinkageStore::kGroupKind))
            (void)cloud->store().removeDocument(CloudLinkageStore::kGroupKind, id);
        root = std::make_shared<UIViewController>();
        window->setRootViewController(root);
        settle();
    }
    void TearDown() override
    {
        // Held requests are let go first and the page is dismissed next, so that settle() can
        // finish what both set off before the base takes the fixture down.
        cloud->releaseHeld();
        if (root->presentedViewController())
            root->dismissViewControllerAnimated(false);
        settle();
        HomeScreenCloudTest::TearDown();
    }

    // The route as the settings row opens it; the page once loaded.
    std::shared_ptr<JVDeviceSyncControlListController> open(const std::string& devId)
    {
        // The module lives only for this call. The page does not depend on it afterwards, as the
        // root holds the presented stack and the stack holds the page.
        JVDeviceSyncControlModuleImpl module;
        EXPECT_EQ(module.handleRouteWithScheme(std::nullopt, "sync_control", "", Value::dict({ { "devId", devId } })), true);
        settle();
        // The page arrives wrapped in a navigation controller, so it is the first one on that
        // stack. If nothing was presented the result is null, which callers must check first.
        auto nav = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
        if (!nav || nav->viewControllers().empty())
            return nullptr;
        auto page = std::dynamic_pointer_cast<JVDeviceSyncControlListController>(nav->viewControllers().front());
        if (page) {
            // The list is fetched asynchronously, so entries are worth reading only once loaded()
            // is true. A timeout marks the test as failed but still returns the page.
            EXPECT_TRUE(until([&] { return page->loaded(); }));
        }
        settle();
        return page;
    }

    // Writes the group straight into the store, without a request, so it leaves no trace in the
    // received counts. It joins the hall's key 1 with the stairs' key 2 and returns the new id, or
    // 0 when saving failed.
    std::int64_t hallAndStairs()
    {
        auto saved = CloudLinkageStore(cloud->store()).saveGroup(homeId,
            Value::dict({ { "id", "" }, { "groupName", "Hall and stairs" },
                { "groupDetail", Value::array({ Value::dict({ { "devId", kHall }, { "dpId", 1 } }), Value::dict({ { "devId", kStairs }, { "dpId", 2 } }) }) } }),
            cloud->store().homes(demoUid())[0].ownerUid);
        EXPECT_TRUE(saved);
        return saved ? (*saved)["id"].intValue() : 0;
    }
    // Reads through the account without a check, which relies on SetUp having seeded the demo.
    std::string demoUid() { return cloud->store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail)->uid; }

    std::shared_ptr<UIViewController> root;
    std::int64_t homeId { 0 };
};

} // namespace

TEST_F(SyncControlChooserTest, TickingAFreeSwitchAndSavingMovesTheSwitchInTheCloudAndClosesThePage)
{
    // The group must exist before the page opens, because the page reads its list while loading.
    std::int64_t id = hallAndStairs();
    auto page = open(kHall);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->state().entries().size(), 4u) << "the own group, then lamp, plug and the bedroom switch";
    EXPECT_EQ(page->state().entries()[0].multiControlId, id);
    // Nothing has changed yet. The status is 2 now and turns to 0 once the tick below makes a
    // change to save.
    EXPECT_EQ(page->saveItem()->status(), 2u);
    EXPECT_TRUE(UITestDriver::findViewWithText("Hall switch"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Bedroom switch"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), "tests/features/group/linkage/reference", "sync_group_chooser"));

    // Table rows are not entry indices. The bedroom switch is the last of four entries, index 3,
    // but sits in row 6. The cast and the label check below make sure that this is the right cell.
    auto bedroom = std::dynamic_pointer_cast<JVSyncControlListItemCell>(
        page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(6, 0)));
    ASSERT_TRUE(bedroom);
    ASSERT_EQ(bedroom->nameLabels().size(), 1u);
    EXPECT_EQ(bedroom->nameLabels()[0]->text(), "Bedroom switch");
    ASSERT_TRUE(UITestDriver::tapView(*bedroom->checkbox()));
    settle();
    EXPECT_EQ(page->saveItem()->status(), 0u);

    // Clearing here makes the count of one and received().back() below speak of the save alone,
    // not of the requests that loaded the list.
    cloud->clearReceived();
    auto tapped = UITestDriver::tapViewWithAccessibilityIdentifier("sync_control_save");
    ASSERT_TRUE(tapped) << tapped.error().description();
    ASSERT_TRUE(until([&] { return !root->presentedViewController(); })) << "a saved change closes the page " << cloud->receivedCount("jarvo.m.linkage.mc.group.change");
    ASSERT_EQ(cloud->receivedCount("jarvo.m.linkage.mc.group.change"), 1u);
    Value params = cloud->received().back().params;
    // The free switch has no group to join, so the request names both devices and the target 0,
    // and the cloud puts the two together in a group.
    EXPECT_EQ(params["devIds"].stringValue(), std::string(kHall) + "," + kBedroom);
    EXPECT_EQ(params["fromMcId"].intValue(), id);
    EXPECT_EQ(params["toMcId"].intValue(), 0);
    CloudLinkageStore links(cloud->store());
    EXPECT_FALSE(links.group(id)) << "the stairs switch alone ends the old group";
    auto joined = links.groupWithKey(kBedroom, "1");
    ASSERT_TRUE(joined);
    // The old group is gone by now, so a group found for the hall's key must be one that the save
    // created.
    EXPECT_TRUE(links.groupWithKey(kHall, "1"));
}

// A device in a group reaches the group's multi-control status from under
// the list, on the chooser's own stack; a free device has no such row.
TEST_F(SyncControlChooserTest, ADeviceInAGroupOpensItsStatusPageFromUnderTheList)
{
    // The row under the list opens its page through the route manager, which therefore has to be
    // registered as a service before the module can add its routes.
    auto modules = JVModuleManager::sharedInstance();
    modules->registService(JVModuleRouteManager::kClassName, JVModuleRouteBlueprint::kProtocolName);
    // The route table holds its modules weakly, as the app's module list keeps them.
    auto module = std::make_shared<JVDeviceSyncControlModuleImpl>();
    modules->registRouteForImpl(module);
    // A failed ASSERT leaves the test early, and the destructor still takes the service out of the
    // shared manager. Declared after the module, it also runs before the module is released.
    struct Unregister {
        ~Unregister() { JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVModuleRouteBlueprint::kProtocolName); }
    } unregister;
    hallAndStairs();

    // The bedroom switch is still free, so the list offers the group but shows no status row.
    ASSERT_TRUE(open(kBedroom));
    EXPECT_TRUE(UITestDriver::findViewWithText("Hall switch")) << "the group the free switch may join";
    EXPECT_FALSE(UITestDriver::findViewWithText("Multi-control status"));
    // The first page has to go before the next one opens, since both are presented over the same
    // root.
    root->dismissViewControllerAnimated(false);
    settle();

    auto page = open(kHall);
    ASSERT_TRUE(page);
    auto tapped = UITestDriver::tapViewWithText("Multi-control status");
    ASSERT_TRUE(tapped) << tapped.error().description();
    settle();
    auto nav = page->navigationController();
    ASSERT_TRUE(nav);
    // The chooser stays at the bottom and the status page is pushed above it, so going back leads
    // to the list.
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto status = std::dynamic_pointer_cast<JVDeviceSyncControlController>(nav->viewControllers().back());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->devId(), kHall);
    // The page exists before its data does. The text looked up below can be expected only after
    // info() is filled.
    ASSERT_TRUE(until([&] { return status->info().has_value(); }));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Multi-control on"));
}

TEST_F(SyncControlChooserTest, ARefusedSaveKeepsThePageAndTheTickAndOffersTheSaveAgain)
{
    auto page = open(kHall);
    ASSERT_TRUE(page);
    // The hall is in no group in this test, so the page starts without a tick and the entries are
    // free devices.
    EXPECT_FALSE(page->state().selectedIndex());
    // Only the checkbox ticks; a tap elsewhere on the row does nothing.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_control_entry_2"));
    settle();
    EXPECT_FALSE(page->state().selectedIndex());
    // The number in the identifier is the entry index, which is why it matches the selected index
    // and not a table row.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_control_check_2"));
    settle();
    ASSERT_EQ(page->state().selectedIndex(), std::optional<std::size_t>(2));

    cloud->injectFault(CloudFault::serverError("jarvo.m.linkage.mc.group.change", "MULTI_CONTROL_NO_FREE_KEY", "no free key"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_control_save"));
    // The refused save never closes the page, so the wait is for the saving state to end.
    ASSERT_TRUE(until([&] { return !page->isSaving(); }));
    settle();
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "no free key");
    EXPECT_TRUE(root->presentedViewController()) << "the page stays";
    EXPECT_EQ(page->state().selectedIndex(), std::optional<std::size_t>(2));
    EXPECT_EQ(page->saveItem()->status(), 0u) << "save is offered again";
    // The refusal must leave no half-made group behind in the store.
    EXPECT_TRUE(CloudLinkageStore(cloud->store()).groupsOf(homeId).empty());

    // Back with the change asks; "cancel" leaves without saving.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    // The failed save has been counted already. Starting from zero lets the last check prove that
    // leaving sends nothing.
    cloud->clearReceived();
    page->jv_naviBackItemAction(nullptr);
    settle();
    ASSERT_TRUE(UITestDriver::findViewWithText("Save your change before leaving?"));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
    ASSERT_TRUE(until([&] { return !root->presentedViewController(); }));
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.mc.group.change"), 0u);
}

// The helper open() cannot be used here: it waits for the page to load, which does not happen
// without a home.
TEST_F(SyncControlChooserTest, WithoutACurrentHomeThePageStaysBlankAndSendsNothing)
{
    JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
    // Drops what the sign-in and the setup have sent, so that the zero at the end concerns this
    // page alone.
    cloud->clearReceived();
    JVDeviceSyncControlModuleImpl module;
    module.handleRouteWithScheme(std::nullopt, "sync_control", "", Value::dict({ { "devId", kHall } }));
    settle();
    auto nav = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
    ASSERT_TRUE(nav);
    auto page = std::dynamic_pointer_cast<JVDeviceSyncControlListController>(nav->viewControllers().front());
    ASSERT_TRUE(page);
    // The page is still presented, but it stays unloaded, cannot save and shows the reason as an
    // error.
    EXPECT_FALSE(page->loaded());
    EXPECT_EQ(page->saveItem()->status(), 2u);
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "Choose a home first");
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.multi.control.list"), 0u);
}
