// The gateway's sub-device categories: the title of each use, a row under
// a gateway opening its category's flow through that gateway, a row
// without one the category's own pairing, and help mode the category's
// sub-device guide for that gateway.
#include "tests/features/pairing/PairingScreenFixture.h"

#include "features/pairing/flow/JVIndicatorLightViewController.h"
#include "features/pairing/gateway/JVCategoryCell.h"
#include "features/pairing/gateway/JVZigbeeCategoryViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/refresh/JVRefreshHeader.h"

namespace {

// Puts a category page holding three fixed products on the fixture's navigation stack and checks
// what it draws and where its rows lead. Each product has a different link mode but the same pair
// of help addresses, so any difference between rows comes from the mode. The gateway id and the
// help flag given to open() select the page's use, an empty id meaning no gateway. Views are then
// found by accessibility identifier. Loops over several cases pop back to the root page and settle
// before the next one, so that a lookup cannot meet the previous page.
class PairingGatewayCategoryTest : public PairingScreenFixture {
protected:
    // Both help addresses are set whatever the mode is. An empty help address for a category
    // therefore shows that its mode was looked at, not that the address was missing.
    static JVDeviceCategoryModel category(const char* pid, const char* name, int mode)
    {
        Value json = product(pid, name, {});
        json.set("linkModes", Value::array({ Value::dict({ { "linkMode", mode }, { "title", "Sub-device" } }) }));
        json.set("display", Value::dict({ { "zigsubHelpUrl", "https://localhost/pages/zigbee-help" },
            { "sub433HelpUrl", "https://localhost/pages/433-help" } }));
        return JVDeviceCategoryModel::fromJSON(json);
    }

    // The page class is a parameter so that the Wi-Fi gateway's page can be opened with the very
    // same set-up. The returned pointer keeps the page alive after it is popped, which the help
    // test relies on.
    template<class Page = JVZigbeeCategoryViewController>
    std::shared_ptr<Page> open(const std::string& gwId, bool help)
    {
        auto page = std::make_shared<Page>();
        page->setDevId(gwId);
        page->setIsGotoHelp(help);
        // The order matters: row 0 is zig.sensor, row 1 rf.remote and row 2 wifi.bulb, and the
        // tests below address rows by these numbers.
        page->setSubDeviceList({ category("zig.sensor", "Zigbee sensor", JVLinkModeZIGSUB),
            category("rf.remote", "433 remote", JVLinkMode433SUB), category("wifi.bulb", "Wi-Fi bulb", JVLinkModeEZ) });
        nav->pushViewController(page, false);
        settle();
        return page;
    }
};

} // namespace

TEST_F(PairingGatewayCategoryTest, EachUseHasItsTitleAndListsTheGatewaysCategories)
{
    struct Case {
        const char* gwId;
        bool help;
        const char* title;
    } cases[] = {
        { "", false, "zigbee_dev" },
        { "gw-hub", false, "add_child_dev" },
        { "gw-hub", true, "config_sub_device_help" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto page = open(c.gwId, c.help);
        EXPECT_EQ(page->titleKey(), c.title);
        // The key alone would not show that the title reached the screen, so its localized text is
        // looked for as well.
        EXPECT_TRUE(shows(jv_localized(c.title)));
        // A brand without a page colour gets the app's own #F4F5F7, under the list too.
        EXPECT_EQ(page->view()->backgroundColor()->argb(), 0xFFF4F5F7u);
        auto list = UITestDriver::findViewWithAccessibilityIdentifier("gateway_category_list");
        // The assertion stops the test before the next line reads through a null list or a null
        // colour.
        ASSERT_TRUE(list && list->backgroundColor());
        EXPECT_EQ(list->backgroundColor()->argb(), 0xFFF4F5F7u);
        for (const char* name : { "Zigbee sensor", "433 remote", "Wi-Fi bulb" })
            EXPECT_TRUE(shows(name)) << name;
        auto first = UITestDriver::findViewWithAccessibilityIdentifier("gateway_category_zig.sensor");
        // The expression *c.gwId reads the first character, which is the terminating zero for an
        // empty id. "gw-hub" thus expects 0 + 20 = 20, and "" expects 50 + 20 = 70.
        ASSERT_TRUE(first);
        // Without a gateway the list keeps its first section's 50 points.
        EXPECT_EQ(first->frame().origin.y, *c.gwId ? 20 : 70);
        // A 60-point row: the picture at the left, the name beside it, the arrow.
        auto cell = std::dynamic_pointer_cast<JVCategoryCell>(first);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->frame().size.height, JVCategoryCell::kRowHeight);
        // 7 + 46 + 7 = 60 centres the picture in the row's height. It ends at 17 + 46 = 63, which
        // leaves 17 points before the name at 80.
        EXPECT_EQ(cell->iconImageView()->frame(), CGRect::make(17, 7, 46, 46));
        // The name leaves 20 points free at the right edge: on a screen 375 points wide it is 275
        // wide and ends at 355.
        EXPECT_EQ(cell->titleLable()->frame(), CGRect::make(80, 0, JV_ScreenWidth() - 100, 60));
        EXPECT_EQ(cell->titleLable()->text(), "Zigbee sensor");
        // One of the three cases meets this condition, the gateway's list without help, so the
        // reference picture is compared once.
        if (*c.gwId && !c.help) {
            // The products' pictures come from the cloud: under load they
            // can still be on their way when the list shows.
            auto looks = [&] {
                // Each try first lets the run loop work for a moment, so that a picture which has
                // arrived is drawn before the snapshot is taken.
                settle(0.1);
                return testsupport::looksLikeReference(snapshot(), kReferences, "gateway_categories");
            };
            // The result of the wait is not used. If ten seconds pass without a match, the
            // expectation below takes a fresh snapshot and reports the difference.
            NSRunLoop::runUntil(looks, 10.0);
            EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "gateway_categories"));
        }
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
    // The template argument swaps in the Wi-Fi gateway's page class; the gateway id, help flag and
    // rows go through the same open().
    auto wifi = open<JVWifiGatewayCategoryViewController>("gw-wifi", false);
    EXPECT_TRUE(shows("Add a sub-device")) << "the Wi-Fi gateway's page is the same page";
}

// The list is a grouped table: an empty first section whose header keeps
// 50 points only without a gateway, then the categories under 20 points,
// each a reused category row; a tapped row does not stay selected.
TEST_F(PairingGatewayCategoryTest, TheCategoriesAreRowsOfAGroupedTableInTheirOwnSection)
{
    for (const char* gwId : { "", "gw-hub" }) {
        SCOPED_TRACE(*gwId ? "under a gateway" : "without a gateway");
        auto page = open(gwId, false);
        // The cast gives null both when no view has the identifier and when the view is not a
        // table, so one assertion covers the two.
        auto table = std::dynamic_pointer_cast<UITableView>(UITestDriver::findViewWithAccessibilityIdentifier("gateway_category_list"));
        ASSERT_TRUE(table) << "a table, not a column of buttons";
        EXPECT_EQ(table->style(), UITableViewStyle::Grouped);
        EXPECT_EQ(table->separatorStyle(), UITableViewCellSeparatorStyle::None);
        ASSERT_TRUE(table->separatorColor());
        EXPECT_EQ(table->separatorColor()->argb(), 0xFFE5E5E5u) << "the brand's list line colour";
        EXPECT_FALSE(jv_refreshHeader(*table)) << "nothing to pull";
        ASSERT_EQ(table->numberOfSections(), 2);
        EXPECT_EQ(table->numberOfRowsInSection(0), 0);
        EXPECT_EQ(table->numberOfRowsInSection(1), 3);
        // A height of 0 under a gateway is what moves the first category up from 70 to 20 points
        // in the test above.
        EXPECT_EQ(table->rectForHeaderInSection(0).size.height, *gwId ? 0 : 50);
        EXPECT_EQ(table->rectForHeaderInSection(1).size.height, 20);
        // Row 1 of section 1 is the second category handed over by open(), the 433 remote. Section
        // 0 has no rows to ask for.
        auto cell = std::dynamic_pointer_cast<UITableViewCell>(
            table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 1)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), "kJVCategoryCellReuseIdentifier");
        EXPECT_EQ(cell->accessibilityIdentifier(), "gateway_category_rf.remote");
        // The tap is tried with a gateway only, as the flow it is expected to open runs through
        // one.
        if (*gwId) {
            ASSERT_TRUE(UITestDriver::tapView(*cell));
            settle();
            EXPECT_FALSE(table->indexPathForSelectedRow()) << "the row is let go of";
            ASSERT_TRUE(flowPage());
            EXPECT_EQ(flowPage()->category().pid, "rf.remote");
        }
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// A re-themed brand's page colour shows on the page and under its list.
TEST_F(PairingGatewayCategoryTest, ThePageTakesTheBrandsPageColour)
{
    // The file has to be in place before the shared theme is reset, and the reset has to come
    // before the page is opened, so that the page is built with the new colour.
    testsupport::writeFile(brandDir.path() / "customColor.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>app_bg_color</key><string>#E0EAF0</string></dict></plist>");
    JVTheme::resetSharedTheme();
    auto page = open("gw-hub", false);
    // The six digits of #E0EAF0 gain a full alpha byte in front, which gives 0xFFE0EAF0.
    EXPECT_EQ(page->view()->backgroundColor()->argb(), 0xFFE0EAF0u);
    auto list = UITestDriver::findViewWithAccessibilityIdentifier("gateway_category_list");
    ASSERT_TRUE(list && list->backgroundColor());
    EXPECT_EQ(list->backgroundColor()->argb(), 0xFFE0EAF0u);
    // The theme is shared by the whole process, so the file is removed and the theme reset again
    // to keep this colour out of later tests.
    std::filesystem::remove(brandDir.path() / "customColor.plist");
    JVTheme::resetSharedTheme();
}

TEST_F(PairingGatewayCategoryTest, UnderAGatewayARowStartsItsFlowThroughThatGateway)
{
    open("gw-hub", false);
    ASSERT_TRUE(tapId("gateway_category_zig.sensor"));
    auto flow = flowPage();
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->category().pid, "zig.sensor");
    ASSERT_TRUE(flow->flow());
    EXPECT_EQ(flow->flow()->config().gwId, "gw-hub");
}

TEST_F(PairingGatewayCategoryTest, HelpModeOpensTheCategorysGuideForTheGatewayAndOnlyItsOwnHelp)
{
    struct Case {
        const char* row;
        const char* url;
    } cases[] = {
        { "gateway_category_zig.sensor", "https://localhost/pages/zigbee-help" },
        { "gateway_category_rf.remote", "https://localhost/pages/433-help" },
        { "gateway_category_wifi.bulb", "" },
    };
    // This category carries both help addresses, yet its EZ mode belongs to neither kind of
    // sub-device, so the answer is empty.
    EXPECT_EQ(JVZigbeeCategoryViewController::helpUrl(category("x", "x", JVLinkModeEZ)), "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto page = open("gw-hub", true);
        // A second navigation stack that is not on screen receives the guide.
        auto offscreen = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        // The guide would load a web page; the row's choice is what counts.
        std::size_t row = std::string(c.row) == "gateway_category_zig.sensor" ? 0
            : std::string(c.row) == "gateway_category_rf.remote"              ? 1
                                                                               : 2;
        EXPECT_EQ(JVZigbeeCategoryViewController::helpUrl(page->subDeviceList()[row]), c.url);
        // The page leaves the visible stack before it is pushed on the other one, since a view
        // controller belongs to one navigation stack at a time.
        nav->popToRootViewControllerAnimated(false);
        settle();
        offscreen->pushViewController(page, false);
        // The row is chosen by a direct call because the page is no longer on screen to be tapped.
        page->didSelectRow(row);
        auto guide = std::dynamic_pointer_cast<JVIndicatorLightViewController>(offscreen->topViewController());
        ASSERT_TRUE(guide);
        // A guide without an address and one with an empty address count as the same here, which
        // is what the Wi-Fi bulb's row expects.
        EXPECT_EQ(guide->url().value_or(""), c.url);
        EXPECT_FALSE(flowPage()) << "help starts no pairing";
    }
}
