// The pop-up option menu: where it goes for an anchor (a table of frames
// and arrow positions), its outline, and what choosing a row or touching
// the backdrop does, through taps on a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "features/home/skin/JVPopOptionTableViewCell.h"
#include "features/home/skin/JVPopOptionView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/home/skin/SkinViewFixture.h"

namespace {

// One row of the placement table. The arrow position is measured from the menu's left edge, not
// the screen's, and `below` is true when the arrow sits at the menu's bottom, which means the menu
// opens above the anchor.
struct PopPlacementCase {
    const char* name;
    CGPoint anchor;
    std::size_t items;
    CGFloat width;
    CGRect frame;
    CGFloat arrowX;
    bool below;
};

TEST(JVPopOptionPlacement, FramesAndArrowsFollowTheAnchorAndTheScreen)
{
    const CGSize screen { 375, 667 };
    // A menu is 49 points per row plus 14: 2 rows give 112, 3 give 161. It is centred on the
    // anchor but keeps 10 points from the sides: for anchor 300 and width 147 the left edge is 375
    // - 10 - 147 = 218 and the arrow 300 - 218 = 82. From 600, three rows would end at 761, past
    // 667, so the menu turns upwards to 600 - 161 = 439. Twenty rows need 994 and are cut to the
    // larger side: 567 below an anchor at 100, 500 above one at 500.
    const PopPlacementCase cases[] = {
        { "two rows in the upper right", { 300, 100 }, 2, 147, CGRectMake(218, 100, 147, 112), 82, false },
        { "anchor in the middle", { 187.5, 100 }, 2, 147, CGRectMake(114, 100, 147, 112), 73.5, false },
        { "near the left edge", { 10, 100 }, 2, 147, CGRectMake(10, 100, 147, 112), 15, false },
        { "just inside the left test", { 20, 100 }, 2, 147, CGRectMake(10, 100, 147, 112), 10, false },
        { "near the right edge", { 370, 100 }, 2, 147, CGRectMake(218, 100, 147, 112), 132, false },
        { "runs past the bottom: opens above", { 200, 600 }, 3, 147, CGRectMake(126.5, 439, 147, 161), 73.5, true },
        { "ends exactly at the bottom", { 200, 555 }, 2, 147, CGRectMake(126.5, 555, 147, 112), 73.5, false },
        { "a long list is cut to the room below", { 200, 100 }, 20, 147, CGRectMake(126.5, 100, 147, 567), 73.5, false },
        { "a long list low down is cut to the room above", { 200, 500 }, 20, 147, CGRectMake(126.5, 0, 147, 500), 73.5, true },
        { "a wider menu", { 300, 100 }, 3, 200, CGRectMake(165, 100, 200, 161), 135, false },
    };
    for (const auto& c : cases) {
        JVPopOptionAppearance look;
        look.width = c.width;
        // The placement depends on these arguments alone, so the table needs no window.
        auto placed = JVPopOptionView::placementFor(c.anchor, c.items, look, screen);
        EXPECT_EQ(placed.frame, c.frame) << c.name;
        EXPECT_DOUBLE_EQ(placed.arrowPointX, c.arrowX) << c.name;
        EXPECT_EQ(placed.below, c.below) << c.name;
    }
}

TEST(JVPopOptionPlacement, TheArrowTipTouchesTheAnchorEdgeAndFlipsWithTheMenu)
{
    auto up = JVPopOptionView::outlinePath(147, 112, 82, false);
    auto down = JVPopOptionView::outlinePath(147, 112, 82, true);
    // Finds the arrow's tip as the end of a line at x = 82, the arrow position given above. (-1,
    // -1) means there was none and cannot be mistaken for a point of the outline.
    auto tip = [](const UIBezierPath& path) {
        CGPoint found { -1, -1 };
        for (const auto& e : path.elements())
            if (e.kind == UIBezierPath::Element::Kind::Line && e.p1.x == 82)
                found = e.p1;
        return found;
    };
    EXPECT_EQ(tip(*up), (CGPoint { 82, 0 }));
    // The tip lies at the full height of 112, on the edge that faces the anchor when the menu
    // opens upwards.
    EXPECT_EQ(tip(*down), (CGPoint { 82, 112 }));
    // The arrow adds its 7 points on the side it points to.
    auto near = [](CGRect a, CGRect b) {
        // The outline's bounds are computed, so they are compared within a tiny tolerance and not
        // for equality.
        return std::abs(a.origin.x - b.origin.x) < 1e-9 && std::abs(a.origin.y - b.origin.y) < 1e-9
            && std::abs(a.size.width - b.size.width) < 1e-9 && std::abs(a.size.height - b.size.height) < 1e-9;
    };
    // The outline fills 105 of the 112 points. The other 7 stay free on the side away from the
    // arrow: at the bottom here, at the top for the flipped menu.
    EXPECT_TRUE(near(up->bounds(), CGRectMake(0, 0, 147, 105)));
    EXPECT_TRUE(near(down->bounds(), CGRectMake(0, 7, 147, 105)));
    EXPECT_TRUE(up->containsPoint({ 73, 56 }));
    EXPECT_FALSE(up->containsPoint({ 20, 3 })) << "beside the arrow, above the outline's top edge";
    // Between 105 and 112 only the arrow is filled: the point at x = 82 is inside, the one at x =
    // 20 beside it is not.
    EXPECT_TRUE(down->containsPoint({ 82, 108 }));
    EXPECT_FALSE(down->containsPoint({ 20, 109 }));
}

struct PopOptionMenuTest : SkinViewFixture {
    // Each row is an icon name, a title and an identifier for the taps. The last one, row_c, has
    // index 2.
    std::vector<JVPopOptionItemModel> rows()
    {
        return { { "jv_home_device_list_icon", "List view", "row_a" },
            { "DURezadIviverirArovudeVir.bundle/jv_home_device_sort_icon", "Device order", "row_b" },
            { "DURezadIviverirArovudeVir.bundle/jv_home_home_manage_icon", "Room management", "row_c" } };
    }
    bool shown(const std::shared_ptr<JVPopOptionView>& menu) const { return menu->superview() == window; }
};

TEST_F(PopOptionMenuTest, AnAppearanceWiderThanTheScreenIsNarrowedForItsOwner)
{
    auto look = std::make_shared<JVPopOptionAppearance>();
    look->width = 500;
    auto menu = std::make_shared<JVPopOptionView>(rows(), CGPoint { 300, 100 }, look, nullptr);
    // The caller's own object is changed, so its owner can read the width really used: 355, which
    // is 375 less 10 on each side.
    EXPECT_EQ(look->width, 355);
    auto plain = std::make_shared<JVPopOptionView>(rows(), CGPoint { 300, 100 }, nullptr, nullptr);
    // Without an appearance the menu makes its own, with the standard width and row height.
    EXPECT_EQ(plain->appearance()->width, 147);
    EXPECT_EQ(plain->appearance()->cellHeight, 49);
}

TEST_F(PopOptionMenuTest, ChoosingARowRunsTheActionOnceThenClosesAtOnceAndTellsTheOwner)
{
    std::vector<std::string> log;
    // Actions and dismissals go into one log, so their order can be checked as well as their
    // number.
    auto menu = JVPopOptionView::showWithItems(rows(), { 300, 100 }, nullptr, [&](std::size_t row) {
        log.push_back("action " + std::to_string(row));
    });
    menu->setDismissCallback([&] { log.push_back("dismissed"); });
    settle();
    ASSERT_TRUE(shown(menu));
    EXPECT_EQ(menu->frame(), CGRectMake(218, 100, 147, 161));
    EXPECT_EQ(menu->arrowPointX(), 82);
    EXPECT_NEAR(menu->backView()->alpha(), 0.3, 1e-6) << "the backdrop darkens a little once open";
    // The rows start below the 7 points of the arrow and take 3 * 49 = 147.
    EXPECT_EQ(menu->tableView()->frame(), CGRectMake(0, 7, 147, 147));

    auto row = UITestDriver::findViewWithAccessibilityIdentifier("row_c");
    ASSERT_TRUE(row);
    ASSERT_TRUE(UITestDriver::tapView(*row));
    // Checked right after the tap, without settling: the action runs first, then the owner hears
    // of the close. Rows are counted from 0, so the third is 2.
    EXPECT_EQ(log, (std::vector<std::string> { "action 2", "dismissed" }));
    EXPECT_FALSE(menu->superview()) << "closed without animation";
    EXPECT_FALSE(menu->backView()->superview());
    settle();
    EXPECT_EQ(log.size(), 2u) << "nothing more after the close";
}

TEST_F(PopOptionMenuTest, TheBackdropClosesAnimatedWithoutTheAction)
{
    std::vector<std::string> log;
    // Watches the menu without keeping it alive. The block below ends the test's own hold, so
    // afterwards only the window can keep it.
    std::weak_ptr<JVPopOptionView> weak;
    {
        auto menu = JVPopOptionView::showWithItems(rows(), { 300, 100 }, nullptr, [&](std::size_t row) {
            log.push_back("action " + std::to_string(row));
        });
        menu->setDismissCallback([&] { log.push_back("dismissed"); });
        weak = menu;
    }
    settle();
    ASSERT_TRUE(weak.lock()) << "the window keeps the open menu";
    // Well outside the menu, which covers 218 to 365 across and 100 to 261 down, so the touch
    // lands on the backdrop.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 40, 500 }));
    // Unlike after a chosen row, the menu is still on the window until its animation ends.
    EXPECT_TRUE(weak.lock() && weak.lock()->superview()) << "still shrinking";
    settle();
    // The owner is told once, and no row's action was run.
    EXPECT_EQ(log, (std::vector<std::string> { "dismissed" }));
    EXPECT_FALSE(weak.lock()) << "a closed menu is released";
}

TEST_F(PopOptionMenuTest, ALowAnchorOpensAboveAndGrowsFromItsBottom)
{
    auto menu = JVPopOptionView::showWithItems(rows(), { 200, 600 }, nullptr, nullptr);
    settle();
    EXPECT_TRUE(menu->opensAbove());
    EXPECT_EQ(menu->frame(), CGRectMake(126.5, 439, 147, 161));
    // The layer's fixed point is the arrow tip: 73.5 of 147 is the middle, and 1 is the bottom
    // edge. The menu therefore grows upwards out of the anchor.
    EXPECT_EQ(menu->layer()->anchorPoint(), (CGPoint { 73.5 / 147, 1 }));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("row_a"));
    EXPECT_TRUE(menu->superview()) << "without an action a row does nothing";
    // The row did not close it, so the test does, without animation and with nothing to call
    // afterwards.
    menu->dismissOptionViewAnimated(false, nullptr);
}

TEST_F(PopOptionMenuTest, RowsShowTheirTitlesAndPreferTheSkinsIcons)
{
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.path() / "JVSmartHouseUISkin.bundle");
    // Takes real pictures from the app's bundle and gives them new names in the temporary folder,
    // so the test decides which name exists where.
    auto copy = [&](const char* from, const std::filesystem::path& to) {
        std::filesystem::copy_file(testsupport::sourceDir() / "app" / "bundle" / from, dir.path() / to);
    };
    // jv_both exists in the skin and in the app with different pictures. The grid icon is 24
    // points and the sun 72, so the size tells which one was taken.
    copy("JVSmartHouseUISkin.bundle/jv_home_device_grid_icon@2x.png", "JVSmartHouseUISkin.bundle/jv_both@2x.png");
    copy("DURezadIviverirArovudeVir.bundle/jv_house_sun@2x.png", "jv_both@2x.png");
    copy("DURezadIviverirArovudeVir.bundle/jv_house_sun@2x.png", "jv_only_app@2x.png");
    // From here images are looked up in the temporary folder, so this must come after the copies
    // and before the first setImageName.
    UIImage::setResourcePaths({ dir.path() });

    auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 147, 200));
    auto cell = JVPopOptionTableViewCell::cellWithTableView(*table);
    EXPECT_EQ(cell->reuseIdentifier(), "JVPopOptionTableViewCell");
    cell->setImageName("jv_both");
    ASSERT_TRUE(cell->imaView()->image());
    EXPECT_EQ(cell->imaView()->image()->size(), (CGSize { 24, 24 })) << "the skin's grid icon, not the app's sun";
    // The skin has no such icon, so the app's own is used.
    cell->setImageName("jv_only_app");
    ASSERT_TRUE(cell->imaView()->image());
    EXPECT_EQ(cell->imaView()->image()->size(), (CGSize { 72, 72 }));
    cell->setImageName("jv_nowhere");
    // An unknown name clears the picture; the sun set before must not stay on a reused cell.
    EXPECT_FALSE(cell->imaView()->image());
    cell->setTitle("Room management");
    cell->setFrame(CGRectMake(0, 0, 147, 49));
    // The frames below exist only after a layout pass with the new size.
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->label()->text(), "Room management");
    // Centred in the row: (49 - 24) / 2 = 12.5. The title starts 18 points after the icon, at 18 +
    // 24 + 18 = 60, and its 67 points leave 20 free at the right of 147.
    EXPECT_EQ(cell->imaView()->frame(), CGRectMake(18, 12.5, 24, 24));
    EXPECT_EQ(cell->label()->frame().origin.x, 60);
    EXPECT_EQ(cell->label()->frame().size.width, 67);
}

TEST(JVPopOptionAppearance, WidthFitsTheTitleAndTheMargins)
{
    CGFloat shortTitle = JVPopOptionAppearance::widthToFitWithTitle("List");
    CGFloat longTitle = JVPopOptionAppearance::widthToFitWithTitle("Room management and more");
    EXPECT_GT(shortTitle, 80);
    EXPECT_GT(longTitle, shortTitle + 50);
    // An empty title leaves the margins alone, 80 points. Any text is added to that, which is why
    // even "List" must come out wider.
    EXPECT_EQ(JVPopOptionAppearance::widthToFitWithTitle(""), 80);
}

} // namespace
