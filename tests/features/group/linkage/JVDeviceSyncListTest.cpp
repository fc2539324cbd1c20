// The data-point sync list and its chooser against the local cloud: the
// settings page's "Link devices" row opens the list, "add" offers the
// devices the cloud allows within the room left, a save links them, a
// refused save keeps the chooser and its picks, and a swipe unlinks.
#include <gtest/gtest.h>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/controls/UIImageView.h"
#include "features/devicedetail/model/JVDeviceDetailRowActions.h"
#include "features/group/linkage/JVDeviceSyncModuleImpl.h"
#include "features/group/linkage/sync/JVDeviceSyncDetailCell.h"
#include "features/group/linkage/sync/JVDeviceSyncDetailSelectView.h"
#include "features/group/linkage/sync/JVDeviceSyncDetailSwitch.h"
#include "features/group/linkage/sync/JVDeviceSyncDetailSwitchCell.h"
#include "features/group/linkage/sync/JVDeviceSyncDetailSwitchView.h"
#include "features/group/linkage/sync/JVDeviceSyncDetailViewController.h"
#include "features/group/linkage/sync/JVDeviceSyncListCells.h"
#include "features/group/linkage/sync/JVDeviceSyncListViewController.h"
#include "tools/cloud/CloudLinkageRunner.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/core/JVProgressHUD.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "tests/features/group/linkage/LinkageSwitches.h"
#include "tests/features/home/HomeScreenCloudFixture.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudLinkageStore.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/UIScreenJVNotch.h"

namespace {

// Drives the sync list, its chooser and the pair page against a seeded local cloud, then checks
// the menu and switch strips on their own. The list is pushed on a bare root page through the
// settings row's action, while the chooser is presented over it in a navigation controller of its
// own. Tests wait for a page's loaded flag, act through taps or delegate calls, and compare the
// page with the cloud's store. Faults injected into the cloud refuse or hold a single call, which
// shows what a page does by itself before an answer arrives. The tests after the fixture's need no
// cloud and set frames, points and clock by hand.
class DeviceSyncListTest : public HomeScreenCloudTest {
protected:
    void SetUp() override
    {
        HomeScreenCloudTest::SetUp();
        ASSERT_TRUE(CloudDemo::seed(*cloud));
        ASSERT_TRUE(CloudDemo::seedSwitches(*cloud));
        signInDemo();
        // Each test decides for itself which links exist; one left in the store would change both
        // the list and how many more devices may be picked.
        for (const auto& [id, doc] : cloud->store().documents(CloudLinkageStore::kSyncKind))
            (void)cloud->store().removeDocument(CloudLinkageStore::kSyncKind, id);
        // The registry is static, so actions left by an earlier test are cleared before this
        // module registers its own.
        JVDeviceDetailRowActions::reset();
        JVDeviceSyncModuleImpl::registerRowActions();
        settingsPage = std::make_shared<UIViewController>();
        nav = JVNavigationController::initWithRootViewController(settingsPage);
        window->setRootViewController(nav);
        settle();
    }
    void TearDown() override
    {
        // A test that stops halfway may leave a query held, so held calls are released before the
        // pages and the cloud go down.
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
        // Null when the action opened some other page. The callers assert the result, because this
        // function can only note a failure and go on.
        auto list = std::dynamic_pointer_cast<JVDeviceSyncListViewController>(nav->topViewController());
        if (list) {
            EXPECT_TRUE(until([&] { return list->loaded(); }));
        }
        settle();
        return list;
    }

    // Looks for the chooser as the first page of a presented navigation controller, and gives null
    // if nothing is presented. Asking again later also shows whether the same chooser is still up,
    // as the test of the refused save does.
    std::shared_ptr<JVDeviceSyncSelectListViewController> chooser()
    {
        auto presented = std::dynamic_pointer_cast<UINavigationController>(nav->presentedViewController());
        if (!presented || presented->viewControllers().empty())
            return nullptr;
        auto page = std::dynamic_pointer_cast<JVDeviceSyncSelectListViewController>(presented->viewControllers().front());
        if (page) {
            EXPECT_TRUE(until([&] { return page->loaded(); }));
        }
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
    // The empty list shows its picture above the tip.
    auto tip = UITestDriver::findViewWithText("No linked device yet. Linked devices keep their data points in step with this one.");
    ASSERT_TRUE(tip);
    std::shared_ptr<UIImageView> emptyPicture;
    // The picture is found as a neighbour of the tip: an image view under the same parent that
    // really holds an image, so an empty image view does not count.
    for (const auto& sibling : tip->superview()->subviews())
        if (auto picture = std::dynamic_pointer_cast<UIImageView>(sibling); picture && picture->image())
            emptyPicture = picture;
    ASSERT_TRUE(emptyPicture);
    EXPECT_LT(emptyPicture->frame().maxY() + 29, tip->frame().minY());

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_add_link"));
    auto choose = chooser();
    ASSERT_TRUE(choose);
    std::vector<std::string> offered;
    for (const auto& item : choose->items())
        offered.push_back(item.deviceName);
    // The order matters below, as the row numbers in the identifiers follow it: 0 lamp, 1 plug, 2
    // stairs, 3 bedroom. The hall switch itself is not offered.
    EXPECT_EQ(offered, (std::vector<std::string> { "Living room lamp", "Kitchen plug", "Stairs switch", "Bedroom switch" }));
    // Tapping 3, 2, 3, 0 picks the bedroom, picks the stairs, drops the bedroom again and picks
    // the lamp. The stairs and then the lamp remain, in the order of the taps and not of the rows.
    for (int row : { 3, 2, 3, 0 })
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_choose_" + std::to_string(row)));
    settle();
    // Picked rows and free rows carry different marks.
    auto mark = [](int row) -> UIImagePtr {
        // Gives null if the row is not on screen or carries no image. The three marks are
        // therefore asserted before they are compared, since two nulls would count as equal.
        auto cell = std::dynamic_pointer_cast<UITableViewCell>(
            UITestDriver::findViewWithAccessibilityIdentifier("sync_choose_" + std::to_string(row)));
        auto view = cell ? std::dynamic_pointer_cast<UIImageView>(cell->accessoryView()) : nullptr;
        return view ? view->image() : nullptr;
    };
    ASSERT_TRUE(mark(0) && mark(1) && mark(2));
    EXPECT_EQ(mark(0), mark(2)) << "both picked";
    EXPECT_NE(mark(0), mark(1)) << "picked and free";
    EXPECT_EQ(choose->picked(), (std::vector<std::string> { linkageapp::kStairs, "demo-lamp-0001" })) << "picked, unpicked, picked, in order";
    // A candidate row is laid out as the list's own: the icon, its name and
    // its room beside it, or the name level with the icon without a room.
    for (int row : { 0, 1 }) {
        auto cell = std::dynamic_pointer_cast<JVDeviceSyncSelectListCell>(
            UITestDriver::findViewWithAccessibilityIdentifier("sync_choose_" + std::to_string(row)));
        ASSERT_TRUE(cell) << "a candidate row is the chooser's own cell";
        cell->layoutIfNeeded();
        // The icon spans 16 to 64 across and 12 to 60 down, so the name starts at 76 and a name
        // without a room is centred at 36, level with the icon's middle.
        EXPECT_EQ(cell->iconView()->frame(), CGRect::make(16, 12, 48, 48));
        EXPECT_EQ(cell->nameLabel()->frame().origin.x, 16 + 48 + 12);
        if (cell->roomLabel()->isHidden()) {
            EXPECT_NEAR(cell->nameLabel()->frame().midY(), 12 + 24, 1e-6);
        } else {
            EXPECT_EQ(cell->nameLabel()->frame().origin.y, 16);
            EXPECT_NEAR(cell->roomLabel()->frame().origin.y, cell->nameLabel()->frame().maxY() + 4, 1e-6);
        }
        EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyle::None);
        // Only whether the label has a background is compared before and during the highlight, not
        // which colour it is.
        const auto before = cell->nameLabel()->backgroundColor();
        cell->setHighlighted_animated(true, false);
        EXPECT_EQ(cell->nameLabel()->backgroundColor() == nullptr, before == nullptr) << "colours kept";
        cell->setHighlighted_animated(false, false);
    }

    // A refused save keeps the chooser and the picks.
    cloud->injectFault(CloudFault::serverError("jarvo.m.linkage.dev.sync.save", "SYNC_LIMIT", "a main device links at most 3 devices"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_choose_save"));
    // The text shown is the cloud's own message. The fault answers one save only, so the second
    // tap on the same button goes through.
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "a main device links at most 3 devices"; }));
    settle();
    // The same chooser object is still presented, so its picks are the old ones and not a fresh
    // page that happens to match.
    EXPECT_EQ(chooser(), choose);
    EXPECT_EQ(choose->picked().size(), 2u);

    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    // Clearing the log makes the save the first call in it, even though the list's reload may
    // follow before the check.
    cloud->clearReceived();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_choose_save"));
    ASSERT_TRUE(until([&] { return !nav->presentedViewController(); }));
    // The ids are sent joined by a comma in the order they were picked: the stairs switch, then
    // the lamp.
    EXPECT_EQ(cloud->received().front().params["entityIds"].stringValue(), std::string(linkageapp::kStairs) + ",demo-lamp-0001");
    ASSERT_TRUE(until([&] { return list->linked().size() == 2; })) << "the list reloads when it shows again";
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Linked devices"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), "tests/features/group/linkage/reference", "sync_list"));

    // One place left: a second pick is refused by the limit alert.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_add_link"));
    choose = chooser();
    ASSERT_TRUE(choose);
    // A linked device stays among the candidates and keeps its row, only flagged, so the row
    // numbers are still those of the first visit.
    EXPECT_TRUE(choose->items()[2].isRelate) << "the stairs switch is linked already";
    settle();
    ASSERT_TRUE(mark(2) && mark(1));
    EXPECT_NE(mark(2), mark(1)) << "linked already and free";
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_choose_1"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_choose_3"));
    settle();
    // Two links are stored and three are allowed, so one pick fits. The plug in row 1 takes the
    // place and the bedroom switch in row 3 is turned away without replacing it.
    EXPECT_EQ(choose->picked().size(), 1u);
    EXPECT_TRUE(UITestDriver::findViewWithText("A device links at most three devices"));
}

// A first load the cloud refuses says why and leaves the empty state, not
// a blank table; the page asks again each time it shows, and the loading
// cover is the first load's only.
TEST_F(DeviceSyncListTest, AFailedFirstLoadShowsTheEmptyStateAndTheNextShowingLoadsTheLinks)
{
    CloudLinkageStore links(cloud->store());
    // The link is in the store before the page opens, so the empty list below can only come from
    // the refused query.
    ASSERT_TRUE(links.putLink(Value::dict({ { "devId", linkageapp::kStairs }, { "parentId", linkageapp::kHall }, { "dpIdMap", Value::dict() } })));
    cloud->injectFault(CloudFault::serverError("jarvo.m.linkage.dev.sync.query", "SYSTEM_ERROR", "storage is down"));
    auto list = openList(linkageapp::kHall);
    ASSERT_TRUE(list);
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "storage is down"; }));
    EXPECT_TRUE(list->linked().empty());
    auto table = list->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    auto empty = std::dynamic_pointer_cast<JVDeviceSyncListEmptyCell>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    ASSERT_TRUE(empty) << "the empty state, not a blank table";
    EXPECT_EQ(empty->tipLabel()->attributedText().string(), "No linked device yet. Linked devices keep their data points in step with this one.");
    // The empty cell is as high as the table and scrolling is off, so the state fills the page and
    // there is nothing to scroll.
    EXPECT_DOUBLE_EQ(empty->bounds().size.height, table->bounds().size.height);
    EXPECT_FALSE(table->isScrollEnabled());
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("dev_main"))) << "no headers while empty";
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    // Shown again: the links come, under no loading cover.
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    // Covering the list with a bare page and popping it makes the list show again, which is what
    // starts another load.
    settle();
    nav->popViewControllerAnimated(false);
    // Checked right after the pop, with no settling in between, because a cover would only be
    // visible while the new query is under way.
    EXPECT_TRUE(JVProgressHUD::allHUDForView(window).empty()) << "only the first load covers the page";
    ASSERT_TRUE(until([&] { return list->linked().size() == 1; }));
    settle();
    EXPECT_TRUE(table->isScrollEnabled());
    // Section 0 holds the main device and section 1 its linked devices, so the first link is row 0
    // of section 1.
    auto row = std::dynamic_pointer_cast<JVDeviceSyncListCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 1)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nameLabel()->text(), "Stairs switch");
    // A linked row leads on to its pairs and shows the arrow; the main device's row opens nothing,
    // so it has neither arrow nor selection.
    EXPECT_EQ(row->accessoryType(), UITableViewCellAccessoryType::DisclosureIndicator);
    auto main = std::dynamic_pointer_cast<JVDeviceSyncListCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    ASSERT_TRUE(main);
    EXPECT_EQ(main->nameLabel()->text(), "Hall switch");
    EXPECT_EQ(main->accessoryType(), UITableViewCellAccessoryType::None);
    EXPECT_EQ(main->selectionStyle(), UITableViewCellSelectionStyle::None);
    auto header = std::dynamic_pointer_cast<JVDeviceSyncListHeaderView>(table->headerViewForSection(1));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->headerTitle(), "Linked devices");

    // A failed later load keeps the links it showed.
    cloud->injectFault(CloudFault::serverError("jarvo.m.linkage.dev.sync.query", "SYSTEM_ERROR", "storage is down"));
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "storage is down"; }));
    // Unlike the first load, a failure here does not bring up the empty state: the one link and
    // both sections stay.
    EXPECT_EQ(list->linked().size(), 1u);
    EXPECT_EQ(table->numberOfSections(), 2);
}

TEST_F(DeviceSyncListTest, ASwipeUnlinksAndAFullListOnlySaysSo)
{
    CloudLinkageStore links(cloud->store());
    // Three links under the hall switch fill the list to its limit, which the add button meets
    // before anything is presented.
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

    // The row goes as soon as the cloud took the removal, before the list
    // is read again.
    const char* query = "jarvo.m.linkage.dev.sync.query";
    auto table = list->tableView();
    // Holding the next query freezes the list between the removal and the reload, so the two rows
    // counted below can only come from the page's own change.
    cloud->injectFault(CloudFault::make(query, CloudFault::Kind::Hold));
    // Calls the delegate method that a swipe's delete button ends in, for the first row of the
    // linked section.
    list->tableView_commitEditingStyle_forRowAtIndexPath(*table, UITableViewCellEditingStyle::Delete,
        NSIndexPath::indexPathForRow_inSection(0, 1));
    // One held call proves that the removal was answered and the list has already asked for the
    // links again.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 30)) << "read again after the removal";
    EXPECT_EQ(list->linked().size(), 2u);
    EXPECT_EQ(table->numberOfRowsInSection(1), 2) << "the row went on the spot";
    cloud->releaseHeld();
    // Once released, the held query must be answered before the next round injects its own, or two
    // queries could be in flight.
    ASSERT_TRUE(callsAnswered());
    EXPECT_EQ(links.linksOfMain(linkageapp::kHall).size(), 2u);

    // The last links gone: the empty state before the list is read again.
    for (int left = 2; left > 0; --left) {
        // Each round removes the first linked row: with two left one stays, with one left the
        // count reaches zero and the empty state has to appear while the query is still held.
        cloud->injectFault(CloudFault::make(query, CloudFault::Kind::Hold));
        list->tableView_commitEditingStyle_forRowAtIndexPath(*table, UITableViewCellEditingStyle::Delete,
            NSIndexPath::indexPathForRow_inSection(0, 1));
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 30));
        EXPECT_EQ(list->linked().size(), std::size_t(left - 1));
        if (left == 1) {
            EXPECT_EQ(table->numberOfRowsInSection(0), 1);
            // A layout pass is forced because the empty cell is in the view tree only once the
            // table has laid out its rows.
            window->layoutIfNeeded();
            EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("sync_empty")) << "the empty state at once";
        }
        cloud->releaseHeld();
        ASSERT_TRUE(callsAnswered());
    }
    EXPECT_TRUE(links.linksOfMain(linkageapp::kHall).empty());
}

TEST_F(DeviceSyncListTest, ALinkedRowOpensItsPairsAndASavedPairIsWhatTheCloudCarriesOut)
{
    CloudLinkageStore links(cloud->store());
    // The devices are linked but the map of pairs is empty, so both cards start without a partner
    // and the save button has nothing to send.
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
    // The page refuses by itself: the cloud has received no save call, so the message is not an
    // answer from it.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.dev.sync.dp.save"), 0u);
    EXPECT_EQ(nav->topViewController(), detail);
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    // The first card's button opens the menu of the hall's free points under it.
    auto menu = detail->selectSyncView();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_button_0"));
    settle();
    ASSERT_TRUE(menu->isOpen());
    EXPECT_EQ(menu->contentView()->frame().size.width, JVDeviceSyncDetailSelectView::kWidth);
    // The menu grows by 43 points for each entry, so the height is checked against however many
    // points the hall offers.
    EXPECT_EQ(menu->contentHeight(), 43.0 * double(menu->dataSource().size()));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), "tests/features/group/linkage/reference", "sync_detail_menu"));
    // The same button again closes it; once more opens it.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_button_0"));
    settle();
    EXPECT_FALSE(menu->isOpen());
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_button_0"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Key 2"));
    settle();
    EXPECT_FALSE(menu->isOpen());
    // A pair reads linked device's point first and main device's point second: the bedroom's 16
    // follows the hall's 2.
    EXPECT_EQ(detail->viewModel()->dpIdMapping(), (JVDeviceSyncDetailRows::Pairs { { "16", "2" } }));
    // The card names its partner, shows the link sign and lights the partner on the hall's strip.
    EXPECT_TRUE(UITestDriver::findViewWithText("Key 2"));
    auto card = std::dynamic_pointer_cast<JVDeviceSyncDetailCell>(UITestDriver::findViewWithAccessibilityIdentifier("sync_pair_0"));
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->wifiImageView()->isHidden());
    // An index of -1 means nothing is lit, so zero or more on both strips shows that each side
    // marks its own point of the pair.
    EXPECT_GE(card->rightSwitchView()->currentIndex(), 0);
    EXPECT_GE(card->leftSwitchView()->currentIndex(), 0);
    // A partnered card's menu ends with unlinking.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_button_0"));
    settle();
    ASSERT_FALSE(menu->dataSource().empty());
    EXPECT_EQ(menu->dataSource().back().name, "Unlink");
    // This tap closes the menu without choosing, so the pair is still there for the saves that
    // follow.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_button_0"));
    settle();

    // A refused save keeps the page and the choice.
    cloud->injectFault(CloudFault::serverError("jarvo.m.linkage.dev.sync.dp.save", "SYNC_DP_INVALID", "not offered"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_pairs_save"));
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "not offered"; }));
    settle();
    EXPECT_EQ(nav->topViewController(), detail);
    // The pair outlives the refusal, so the next tap on save sends it again without another
    // choice.
    EXPECT_EQ(detail->viewModel()->dpIdMapping().size(), 1u);
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("sync_pairs_save"));
    ASSERT_TRUE(until([&] { return nav->topViewController() == list; })) << "a saved page goes back";
    // The store keeps the pair in the page's own order, linked point to main point. The cloud then
    // reads it the other way round: when the hall reports 2, the bedroom's 16 is to be set to the
    // same value.
    EXPECT_EQ((*links.linkOf(linkageapp::kBedroom))["dpIdMap"], Value::dict({ { "16", "2" } }));
    // The hall's second key now moves the bedroom's backlight.
    EXPECT_EQ(cloud->linkage().plannedFor(linkageapp::kHall, Value::dict({ { "2", true } })).toJSON(),
        Value::dict({ { linkageapp::kBedroom, Value::dict({ { "16", true } }) } }).toJSON());
}

// Where the card's menu opens: under the button unless it would run past
// the bottom (34 points higher on a notch screen), then above it; centred
// on the button, 91 wide, 43 a row, an unlink row for a partnered card.
TEST(DeviceSyncDetailMenuTest, TheMenuOpensUnderOrAboveTheButtonWithinTheScreensBottom)
{
    // With a hand-driven clock the menu's opening ends as soon as the time is advanced by 0.3,
    // with no real waiting.
    auto clock = ManualClock::install();
    const std::string version = UIDevice::currentDevice()->systemVersion();
    const UIEdgeInsets insets = UIScreen::mainScreen()->safeAreaInsets();
    // System version and insets belong to shared objects that later tests read too. A destructor
    // puts them back even when an ASSERT leaves the test early, and it also drops the remembered
    // notch answer, which was worked out from the changed insets.
    struct Restore {
        std::string version;
        UIEdgeInsets insets;
        ~Restore()
        {
            UIDevice::currentDevice()->setSystemVersion(version);
            UIScreen::mainScreen()->setSafeAreaInsets(insets);
            jv_forgetNotchScreen();
        }
    } restore { version, insets };
    // Makes n points with ids "1" to "n" and names "Key 1" to "Key n", so a row's expected text
    // follows from its number.
    auto points = [](std::size_t n) {
        std::vector<JarvoSmartSchemaModel> out(n);
        for (std::size_t i = 0; i < n; ++i) {
            out[i].dpId = std::to_string(i + 1);
            out[i].name = "Key " + std::to_string(i + 1);
        }
        return out;
    };
    struct Case {
        const char* name;
        bool notch;
        double viewHeight, y;
        std::size_t free;
        bool partnered;
        bool open;
        double top, height;
    };
    // The menu starts 23 below the button's y: 500 gives 523, and three rows of 43 end at 652,
    // inside 667. From 520 it would end at 672, so it goes above instead: 520 - 23 - 129 = 368. On
    // the notch screen the bottom is 812 - 34 = 778; from 630 the end would be 782, so the top
    // becomes 478, while 620 ends at 772 and stays under.
    const Case cases[] = {
        { "fits under", false, 667, 500, 3, false, true, 523, 129 },
        { "past the bottom: above", false, 667, 520, 3, false, true, 368, 129 },
        { "the notch's 34 points push it above", true, 812, 630, 3, false, true, 478, 129 },
        { "clear of the notch: under", true, 812, 620, 3, false, true, 643, 129 },
        { "a partnered card adds the unlink row", false, 667, 100, 2, true, true, 123, 129 },
        { "nothing to offer stays shut", false, 667, 100, 0, false, false, 0, 0 },
        { "only the unlink row", false, 667, 100, 0, true, true, 123, 43 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The notch answer is remembered once it is worked out, so it has to be forgotten before
        // each case or the first case's insets would decide for them all.
        jv_forgetNotchScreen();
        UIDevice::currentDevice()->setSystemVersion("16.0");
        UIScreen::mainScreen()->setSafeAreaInsets(c.notch ? UIEdgeInsets { 44, 0, 34, 0 } : UIEdgeInsets { 20, 0, 0, 0 });
        // Each case gets a new menu, because an open one, or one that remembers its last button,
        // would treat the same point as a second tap.
        auto menu = std::make_shared<JVDeviceSyncDetailSelectView>();
        menu->setFrame(CGRect::make(0, 0, 375, c.viewHeight));
        menu->showSelectDataWithPoint({ 300, c.y }, 0, c.partnered, points(c.free));
        clock->advance(0.3);
        // A menu that should stay shut is done at this point, since it has no frame or entries
        // worth comparing.
        ASSERT_EQ(menu->isOpen(), c.open);
        if (!c.open)
            continue;
        CGRect f = menu->contentView()->frame();
        EXPECT_EQ(f.origin.y, c.top);
        EXPECT_EQ(f.size.height, c.height);
        EXPECT_EQ(f.size.width, JVDeviceSyncDetailSelectView::kWidth);
        EXPECT_EQ(f.origin.x + f.size.width / 2, 300.0) << "centred on the button";
        if (c.partnered) {
            EXPECT_EQ(menu->dataSource().back().name, jv_localized("link_cancel"));
        }
    }

    // Each point is a row of the menu's table, a hairline under every row but the last.
    {
        auto menu = std::make_shared<JVDeviceSyncDetailSelectView>();
        menu->setFrame(CGRect::make(0, 0, 375, 667));
        menu->showSelectDataWithPoint({ 300, 100 }, 0, true, points(2));
        clock->advance(0.3);
        auto table = menu->tableView();
        ASSERT_TRUE(table);
        // Two points and the unlink entry of a partnered card make three rows, the unlink entry
        // last.
        ASSERT_EQ(table->numberOfRowsInSection(0), 3);
        for (long row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            auto cell = std::dynamic_pointer_cast<JVDeviceSyncDetailSelectCell>(
                table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, 0)));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->nameLabel()->text(), row < 2 ? "Key " + std::to_string(row + 1) : jv_localized("link_cancel"));
            EXPECT_EQ(cell->lineView()->isHidden(), row == 2);
        }
    }

    // A touch elsewhere shuts it at once and keeps the button's point, so the
    // next tap on that button only forgets the point; the one after opens.
    auto menu = std::make_shared<JVDeviceSyncDetailSelectView>();
    menu->setFrame(CGRect::make(0, 0, 375, 667));
    menu->showSelectDataWithPoint({ 300, 200 }, 1, false, points(2));
    clock->advance(0.3);
    ASSERT_TRUE(menu->isOpen());
    // The point lies outside the menu's content, so the hit test gives no view and closes the menu
    // as a side effect. The showPoint it leaves behind is what the next call compares with.
    EXPECT_FALSE(menu->hitTest({ 20, 600 }, nullptr)) << "the touch goes on below";
    EXPECT_FALSE(menu->isOpen());
    menu->showSelectDataWithPoint({ 300, 200 }, 1, false, points(2));
    clock->advance(0.3);
    EXPECT_FALSE(menu->isOpen());
    // The second call matches the remembered point and counts as a tap to close: it stays shut and
    // sets the point back to zero, so the third call is taken as a new button.
    EXPECT_EQ(menu->showPoint().y, 0.0);
    menu->showSelectDataWithPoint({ 300, 200 }, 1, false, points(2));
    clock->advance(0.3);
    EXPECT_TRUE(menu->isOpen());
    EXPECT_EQ(menu->currentRow(), 1);
}

TEST(DeviceSyncDetailSwitchViewTest, SegmentsBarsAndTheLitSegmentsCorners)
{
    using Corners = JVDeviceSyncDetailSwitchView::Corners;
    // Corners one and three are rounded on the first segment and two and four on the last, which
    // leaves only the strip's outer corners round. A single segment is first and last at once and
    // gets all four; a middle one gets none.
    struct Case {
        long index, count;
        Corners corners;
    };
    for (const auto& c : { Case { 0, 1, { 4, 4, 4, 4 } }, Case { 0, 3, { 4, 0, 4, 0 } }, Case { 2, 3, { 0, 4, 0, 4 } },
             Case { 1, 3, { 0, 0, 0, 0 } } }) {
        SCOPED_TRACE(std::to_string(c.index) + " of " + std::to_string(c.count));
        EXPECT_EQ(JVDeviceSyncDetailSwitchView::litCorners(c.index, c.count, 4), c.corners);
    }
    // Two radii of 10 side by side need 20 but the segment is 12 wide, so both are scaled by 12/20
    // to 6.
    EXPECT_EQ(JVDeviceSyncDetailSwitchView::fitted(12, 40, { 10, 10, 0, 0 }), (Corners { 6, 6, 0, 0 }));

    std::vector<JarvoSmartSchemaModel> points(4);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i].dpId = std::to_string(i + 1);
    auto model = JVDeviceSyncDetailSwitchModel::withPoints(points);
    auto strip = std::make_shared<JVDeviceSyncDetailSwitchView>();
    // At 76 wide, four points get 19 each. A bar 8 wide is centred in its segment, so the bars
    // start at 5.5, 24.5, 43.5 and 62.5.
    strip->setFrame({ 0, 0, 76, 76 });
    strip->setSwitchModel(model);
    ASSERT_EQ(strip->lineLayers().size(), 4u);
    EXPECT_EQ(strip->currentIndex(), -1) << "no point named: nothing lit";
    EXPECT_TRUE(strip->gradientLayer()->isHidden());
    for (std::size_t i = 0; i < 4; ++i) {
        CGRect bar = strip->lineLayers()[i]->frame();
        EXPECT_DOUBLE_EQ(bar.origin.x, 19.0 * double(i) + 9.5 - 4);
        EXPECT_DOUBLE_EQ(bar.origin.y, 76 - 15);
        EXPECT_DOUBLE_EQ(bar.size.width, 8);
    }
    model.dp = "4";
    strip->setSwitchModel(model);
    EXPECT_EQ(strip->currentIndex(), 3);
    EXPECT_FALSE(strip->gradientLayer()->isHidden());
    // Point "4" is index 3, so the lit segment starts at 3 × 19 = 57.
    EXPECT_DOUBLE_EQ(strip->gradientLayer()->frame().origin.x, 57);
    EXPECT_EQ(strip->lineLayers().size(), 4u) << "the bars are kept";
    // A side offering nothing: no bars, nothing lit.
    strip->setSwitchModel(JVDeviceSyncDetailSwitchModel::withPoints({}));
    // Going from four points to none removes the bars of the earlier model as well, so a reused
    // strip shows nothing of the card it served before.
    EXPECT_TRUE(strip->lineLayers().empty());
    EXPECT_TRUE(strip->selectedShaperLayer()->isHidden());
}

TEST(DeviceSyncDetailSwitchTest, TheCollectionFormHasOneSegmentCellPerPointAndLightsTheModelsPoint)
{
    std::vector<JarvoSmartSchemaModel> points(4);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i].dpId = std::to_string(i + 1);
    auto model = JVDeviceSyncDetailSwitchModel::withPoints(points);
    model.dp = "2";
    auto strip = JVDeviceSyncDetailSwitch::make({ 0, 0, 76, 76 });
    EXPECT_FALSE(strip->isUserInteractionEnabled()) << "a picture, not a control";
    // The gap between cells equals the line width, so a divider fits exactly between two segments
    // and covers neither.
    EXPECT_DOUBLE_EQ(strip->layout()->minimumInteritemSpacing(), strip->layout()->lineWidth());
    EXPECT_DOUBLE_EQ(strip->layout()->minimumLineSpacing(), 0);
    strip->setSwitchModel(model);
    // Cells exist only after a layout pass, so each change of model is followed by one before
    // cells are looked at.
    strip->layoutIfNeeded();
    EXPECT_EQ(strip->count(), 4);
    EXPECT_EQ(strip->currentIndex(), 1);
    ASSERT_TRUE(strip->shapeLayer()->path()) << "the outline and its dividers";

    // (76 - 2 - 3) / 4 wide, 76 - 2 high: all four in one line inside the inset.
    const CGSize item = JVDeviceSyncDetailSwitch::itemSize({ 76, 76 }, 4, 1);
    EXPECT_DOUBLE_EQ(item.width, 17.75);
    EXPECT_DOUBLE_EQ(item.height, 74);
    for (long i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto attributes = strip->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(i, 0));
        ASSERT_TRUE(attributes);
        // The segments start at 1, 19.75, 38.5 and 57.25, and the last ends at 75, one point
        // inside the right edge like the first on the left.
        EXPECT_NEAR(attributes->frame.origin.x, 1 + (17.75 + 1) * double(i), 1e-6);
        EXPECT_DOUBLE_EQ(attributes->frame.origin.y, 1);
        auto cell = std::dynamic_pointer_cast<JVDeviceSyncDetailSwitchCell>(
            strip->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(i, 0)));
        ASSERT_TRUE(cell);
        // The model names point "2", which is index 1, so exactly the second cell is lit and the
        // others hide their gradient.
        EXPECT_EQ(cell->isSync(), i == 1);
        EXPECT_EQ(cell->gradientLayer()->isHidden(), i != 1);
        CGRect bar = cell->lineLayer()->frame();
        // The bar is centred in its own cell: (17.75 - 8) / 2 = 4.875 from the left, with its top
        // 15 above the cell's bottom.
        EXPECT_DOUBLE_EQ(bar.origin.x, (17.75 - 8) / 2);
        EXPECT_DOUBLE_EQ(bar.origin.y, 74 - 15);
    }

    // An unlinked side lights nothing; a side offering nothing has no segments and no outline.
    model.dp.reset();
    strip->setSwitchModel(model);
    strip->layoutIfNeeded();
    EXPECT_EQ(strip->currentIndex(), -1);
    // The model still has its four points here; only the chosen one is gone, so the cells stay and
    // each of them has to be unlit.
    for (const auto& cell : strip->visibleCells())
        EXPECT_FALSE(std::dynamic_pointer_cast<JVDeviceSyncDetailSwitchCell>(cell)->isSync());
    strip->setSwitchModel(JVDeviceSyncDetailSwitchModel::withPoints({}));
    strip->layoutIfNeeded();
    EXPECT_TRUE(strip->visibleCells().empty());
    // The outline goes with the segments: without a path, no empty frame is drawn for a side that
    // has no points.
    EXPECT_FALSE(strip->shapeLayer()->path());
}
