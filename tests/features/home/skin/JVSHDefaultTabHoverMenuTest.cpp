// The room tab bar's settings menu: its rows for each stored layout and
// the custom-user flag, and the order of the events a choice or a touch
// on the backdrop sends.
#include <gtest/gtest.h>

#include "features/home/model/JVHITabHoverDataProvider.h"
#include "features/home/model/JVHomeListHandler.h"
#include "features/home/skin/JVPopOptionView.h"
#include "features/home/skin/JVSHDefaultTabHoverView.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/home/skin/SkinViewFixture.h"

namespace {

// One set of inputs with the rows expected from it; titles and icons run in parallel, one entry
// for each row from top to bottom.
struct RoomMenuCase {
    const char* name;
    std::int64_t sortType;
    bool customUser;
    bool isSimpleCell;
    std::vector<std::string> titles;
    std::vector<std::string> icons;
};

TEST(JVSHRoomMenuRows, FollowTheStoredLayoutAndTheCustomUserFlag)
{
    // Titles are looked up in the localised bundle, so the one from the source tree is registered
    // to get the English texts the cases compare.
    auto bundle = NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string());
    JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(bundle, "en");
    const std::string order = "DURezadIviverirArovudeVir.bundle/jv_home_device_sort_icon";
    const std::string rooms = "DURezadIviverirArovudeVir.bundle/jv_home_home_manage_icon";
    // Layout 2 gives the grid row and 1 the list row, whatever isSimpleCell says. For 0 the flag
    // decides: true gives grid, false gives list. Layout 5 matches none and drops the row. A
    // custom user loses "Device order" but keeps the other rows.
    const RoomMenuCase cases[] = {
        { "grid stored", 2, false, false, { "Grid view", "Device order", "Room management" },
            { "jv_home_device_grid_icon", order, rooms } },
        { "list stored", 1, false, true, { "List view", "Device order", "Room management" },
            { "jv_home_device_list_icon", order, rooms } },
        { "automatic with grid tiles", 0, false, true, { "Grid view", "Device order", "Room management" },
            { "jv_home_device_grid_icon", order, rooms } },
        { "automatic with list tiles", 0, false, false, { "List view", "Device order", "Room management" },
            { "jv_home_device_list_icon", order, rooms } },
        { "an unknown layout: no layout row", 5, false, true, { "Device order", "Room management" }, { order, rooms } },
        { "a custom user orders nothing", 1, true, false, { "List view", "Room management" },
            { "jv_home_device_list_icon", rooms } },
    };
    // The checks in this loop do not end the test when they fail, so the bundle registered above
    // is still replaced afterwards.
    for (const auto& c : cases) {
        auto rows = JVSHDefaultTabHoverView::settingItems(c.sortType, c.customUser, c.isSimpleCell);
        std::vector<std::string> titles, icons;
        for (const auto& row : rows) {
            titles.push_back(row.title);
            icons.push_back(row.imageName);
        }
        EXPECT_EQ(titles, c.titles) << c.name;
        EXPECT_EQ(icons, c.icons) << c.name;
        // Room management closes the menu in every case, however many rows come before it.
        EXPECT_EQ(rows.back().accessibilityID, "homepage_roommanage") << c.name;
    }
    // The loader is shared by the whole process, so later tests would otherwise keep looking up
    // texts in the source tree's bundle.
    JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(NSBundle::mainBundle(), "en");
}

// Puts a bar with two rooms at y 200 and points the data root at a temporary directory. The stored
// layout and custom-user flag are read when the menu opens, so a test sets them first and opens
// the menu afterwards.
struct RoomMenuTest : SkinViewFixture {
    void SetUp() override
    {
        SkinViewFixture::SetUp();
        previousRoot = ProcessInfo::processInfo()->dataRoot();
        // Must come before the key-value store is created; the other way round the store would be
        // created with the earlier root still in force.
        ProcessInfo::processInfo()->setDataRoot((dir / "root").string());
        JVSLKVOperator::createKVInstance();
        bar = std::static_pointer_cast<JVSHDefaultTabHoverView>(JVSHDefaultTabHoverView::getComponentView());
        bar->setFrame(CGRectMake(0, 200, 375, 52));
        bar->setEventDelegate(events);
        rooms = std::make_shared<JVHITabHoverDataProvider>();
        rooms->roomList = { "All", "Kitchen" };
        bar->setData(rooms);
        bar->refreshWithData(rooms);
        window->addSubview(bar);
        settle();
    }
    void TearDown() override
    {
        // Removes the two values tests write, while the temporary root is still in place, so that
        // no choice is carried into the next test.
        JVSLKVOperator::removeValueForKey(JVHomeListHandler::kSortTypeKey);
        JVSLKVOperator::removeValueForKey(JVHomeListHandler::kCustomUserKey);
        bar.reset();
        SkinViewFixture::TearDown();
        // Comes last, so the rest of the teardown still runs with the root the test used.
        ProcessInfo::processInfo()->setDataRoot(previousRoot);
    }
    // Looks through the window's direct subviews only, because the menu is added there and not
    // inside the bar. Null means that no menu is open.
    std::shared_ptr<JVPopOptionView> openMenu() const
    {
        for (const auto& view : window->subviews())
            if (auto menu = std::dynamic_pointer_cast<JVPopOptionView>(view))
                return menu;
        return nullptr;
    }

    testsupport::TempDir dir;
    std::string previousRoot;
    std::shared_ptr<JVSHDefaultTabHoverView> bar;
    std::shared_ptr<JVHITabHoverDataProvider> rooms;
};

TEST_F(RoomMenuTest, AChoiceSendsTheOpeningTheRowsEventAndTheClosingInOrder)
{
    // Layout 2 without the custom-user flag gives the full menu of three rows.
    JVSLKVOperator::setNumberValue(Value(2), JVHomeListHandler::kSortTypeKey);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("homepage_roomedit"));
    settle();
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->dataArr().size(), 3u);
    // The menu is as wide as its longest title needs, which is this one.
    CGFloat widest = JVPopOptionAppearance::widthToFitWithTitle("Room management");
    EXPECT_EQ(menu->frame().size.width, widest);
    EXPECT_EQ(menu->frame().origin.y, 200 + 52 - 17) << "anchored 17 points above the button's bottom";
    EXPECT_EQ(menu->frame().origin.x, 375 - 10 - widest) << "pushed inside the screen's margin";
    // The arrow's position is relative to the menu, so the menu's origin is added to get the
    // screen position, 347.5. It has to stay there although the menu itself was moved to keep the
    // margin.
    EXPECT_EQ(menu->frame().origin.x + menu->arrowPointX(), 375 - 24 - 3.5) << "the arrow points at the button";
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("homepage_devicesort"));
    // Read without settling after the tap: the three events are sent while the tap is handled, and
    // the row's own event comes before the closing.
    EXPECT_EQ(events->seen, (std::vector<std::string> { "show", "order", "dismiss" }));
    for (const UIView* sender : events->senders)
        EXPECT_EQ(sender, bar.get());
    EXPECT_FALSE(openMenu());
}

TEST_F(RoomMenuTest, EachRowSendsItsOwnEventAndTheBackdropOnlyOpensAndCloses)
{
    struct Choice {
        std::int64_t sortType;
        bool customUser;
        std::size_t row;
        const char* event;
    };
    // The row is a position in the menu as shown, so its meaning shifts with the settings. Row 0
    // is the layout for 1, the order for 5, and the rooms for 5 with a custom user, where both
    // rows above are gone.
    const Choice choices[] = { { 1, false, 0, "layout" }, { 1, false, 2, "rooms" }, { 5, false, 0, "order" },
        { 5, true, 0, "rooms" }, { 0, true, 0, "layout" } };
    for (const auto& c : choices) {
        events->seen.clear();
        // Stored before settingAction, which builds the rows from these values.
        JVSLKVOperator::setNumberValue(Value(c.sortType), JVHomeListHandler::kSortTypeKey);
        JVSLKVOperator::setNumberValue(Value(c.customUser ? 1 : 0), JVHomeListHandler::kCustomUserKey);
        bar->settingAction();
        settle();
        auto menu = openMenu();
        ASSERT_TRUE(menu);
        auto table = menu->tableView();
        // Calls the table's selection handler directly, so the row is chosen by index and needs no
        // identifier or point on the screen.
        menu->tableView_didSelectRowAtIndexPath(*table, NSIndexPath(0, long(c.row)));
        EXPECT_EQ(events->seen, (std::vector<std::string> { "show", c.event, "dismiss" })) << c.sortType << " row " << c.row;
    }

    events->seen.clear();
    bar->settingAction();
    settle();
    // A point well below the bar, which ends at y 252. The backdrop takes the touch, so no row
    // event stands between opening and closing.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 40, 500 }));
    settle();
    EXPECT_EQ(events->seen, (std::vector<std::string> { "show", "dismiss" }));
    EXPECT_FALSE(openMenu());
}

TEST_F(RoomMenuTest, ATappedRoomTellsTheDelegateThenTheCallback)
{
    // Writes into the same list as the delegate's events, which makes the order of the two
    // notifications visible.
    bar->setTabDidChangeCallback([this](std::size_t index) { events->seen.push_back("callback " + std::to_string(index)); });
    ASSERT_TRUE(UITestDriver::tapViewWithText("Kitchen"));
    settle();
    EXPECT_EQ(events->seen, (std::vector<std::string> { "tab 1", "callback 1" }));
    ASSERT_FALSE(events->senders.empty());
    EXPECT_EQ(events->senders[0], bar.get());
    EXPECT_EQ(bar->segmentControl()->selectedIndex(), 1);
}

TEST_F(RoomMenuTest, AnIndexOutsideTheRoomsKeepsTheSelectionAndNoRoomsLeaveOneBlankTab)
{
    bar->updateCurrentTabIndex(1);
    settle();
    ASSERT_EQ(bar->segmentControl()->selectedIndex(), 1);
    // With two rooms the valid indexes are 0 and 1, so 2 is the first one outside.
    rooms->currentRoomIndex = 2;
    bar->refreshWithData(rooms);
    settle();
    EXPECT_EQ(bar->segmentControl()->selectedIndex(), 1) << "beyond the two rooms";

    rooms->roomList = {};
    rooms->currentRoomIndex = 0;
    bar->refreshWithData(rooms);
    settle();
    // Without rooms the control still gets one tab, titled with a single space, so index 0 remains
    // valid.
    EXPECT_EQ(bar->segmentControl()->titles(), std::vector<std::string> { " " });
    bar->updateCurrentTabIndex(1);
    settle();
    EXPECT_EQ(bar->segmentControl()->selectedIndex(), 0) << "one tab only";
    EXPECT_TRUE(events->seen.empty()) << "choosing in code tells no one";
}

TEST_F(RoomMenuTest, NothingOpensWhileTheListRefreshes)
{
    bar->contentViewBeginRefreshing();
    // The tap itself succeeds; it is the bar that ignores it, sending not even the opening event.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("homepage_roomedit"));
    settle();
    EXPECT_FALSE(openMenu());
    EXPECT_TRUE(events->seen.empty());
    bar->contentViewEndRefreshing();
    // The same bar opens its menu again, so the block lasts no longer than the refresh.
    bar->settingAction();
    EXPECT_TRUE(openMenu());
}

} // namespace

// As the header scrolls away the hairline appears only past 98 % (in single
// precision) and the fade before the settings button darkens towards the
// bar's white while its far end becomes transparent.
TEST_F(RoomMenuTest, TheScrollFitMovesTheHairlineAndTheFade)
{
    // level is the grey value expected at both ends of the fade, (7 * percent + 248) / 255: 248 at
    // the start, 251.5 halfway and 255, white, at the end. farAlpha is 1 - percent.
    struct Case {
        double percent;
        bool lineHidden;
        double level;
        double farAlpha;
    };
    // The line is expected visible up to and including 0.98 and hidden from 0.981. As a float 0.98
    // is slightly above the double 0.98, so comparing a float with a double limit would hide the
    // line one step early.
    for (const Case c : { Case { 0, false, 248 / 255.0, 1 }, Case { 0.5, false, 251.5 / 255, 0.5 },
             Case { 0.98, false, (7 * 0.98 + 248) / 255, 1 - 0.98 }, Case { 0.981, true, (7 * 0.981 + 248) / 255, 1 - 0.981 },
             Case { 1, true, 1, 0 } }) {
        SCOPED_TRACE(c.percent);
        bar->fitWithOffsetPercent(c.percent);
        EXPECT_EQ(bar->topLine()->isHidden(), c.lineHidden);
        auto colors = bar->gradeLayer()->colors();
        ASSERT_EQ(colors.size(), 2u);
        EXPECT_NEAR(colors[0]->red(), c.level, 1e-9);
        // The near end stays fully transparent at every percentage; its colour changes but its
        // alpha does not.
        EXPECT_EQ(colors[0]->alpha(), 0);
        EXPECT_NEAR(colors[1]->green(), c.level, 1e-9);
        EXPECT_NEAR(colors[1]->alpha(), c.farAlpha, 1e-9);
    }
    // Covers x 265 to 329, so it ends 46 points before the right edge.
    EXPECT_EQ(bar->gradeLayer()->frame(), CGRectMake(375 - 110, 1, 64, 48));
    EXPECT_EQ(bar->topLine()->frame().origin.x, 20);
}
