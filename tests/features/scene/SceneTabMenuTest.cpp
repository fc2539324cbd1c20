// The Smart tab's option menu as drawn over the tab: under its button, as
// wide as its longest title needs, two rows of the scene skin's icons and
// titles, the bubble's outline and shadow, and the backdrop that closes it.
#include <gtest/gtest.h>

#include "features/scene/list/UIImageJVSceneDefaultSkin.h"
#include "features/scene/tab/JVSmartSceneIndexViewController.h"
#include "features/scene/tab/JVScenePopOptionView.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "tests/features/scene/SceneTabFixture.h"

namespace {

// Drives the tab's option menu in two ways. The first test opens it through the page's own button,
// measures its frame, table, outline and cells, compares the screen with a stored picture, then
// closes it with a touch outside. The second builds a menu straight from a list of items and asks
// it for cells, to see where each icon comes from. Both run on the fixture's window and hand-moved
// clock, so settle() has to follow an animated step before anything is measured.
class SceneTabMenu : public SceneTabFixture {
protected:
    std::shared_ptr<JVScenePopOptionView> openMenu()
    {
        // Null means either that the button took no tap or that no menu stood directly on the
        // window afterwards, so callers assert the result before using it.
        if (!UITestDriver::tapViewWithAccessibilityIdentifier("scenepage_menu"))
            return nullptr;
        settle();
        for (const auto& view : window->subviews())
            if (auto menu = std::dynamic_pointer_cast<JVScenePopOptionView>(view))
                return menu;
        return nullptr;
    }
};

// Compares red, green and blue only: alpha is ignored, and a null colour never matches.
bool sameColour(const UIColorPtr& a, std::uint32_t hex)
{
    auto b = UIColor::colorWithHex(hex);
    return a && std::abs(a->red() - b->red()) < 1e-6 && std::abs(a->green() - b->green()) < 1e-6
        && std::abs(a->blue() - b->blue()) < 1e-6;
}

TEST_F(SceneTabMenu, TheMenuHangsUnderItsButtonWithTheSkinsIconsAndClosesFromOutside)
{
    // Saved before the page exists, so that its name on screen shows the list has loaded.
    scene("Lights on");
    auto page = std::make_shared<JVSmartSceneIndexViewController>();
    nav->setViewControllers({ page }, false);
    settle();
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Lights on") != nullptr; }));
    ASSERT_TRUE(firstPullClosed(page));
    auto button = UITestDriver::findViewWithAccessibilityIdentifier("scenepage_menu");
    ASSERT_TRUE(button);
    auto menu = openMenu();
    ASSERT_TRUE(menu) << UITestDriver::viewDump();

    // Converted to window coordinates, because the menu is a subview of the window and its frame
    // is measured there.
    CGRect b = button->convertRect_toView(button->bounds(), nullptr);
    CGPoint anchor { b.midX() - 2.5, b.maxY() - 2 };
    CGFloat width = std::max(JVPopOptionAppearance::widthToFitWithTitle("Manage"), JVPopOptionAppearance::widthToFitWithTitle("Log"));
    CGRect frame = menu->frame();
    EXPECT_DOUBLE_EQ(frame.size.width, width) << "the longest title and 80";
    // Two rows of 49 make 98, and the table starts 7 down, which leaves 7 above and 7 below: 112
    // in all.
    EXPECT_DOUBLE_EQ(frame.size.height, 2 * 49 + 14);
    EXPECT_DOUBLE_EQ(frame.origin.y, anchor.y) << "opens downwards from the anchor";
    EXPECT_DOUBLE_EQ(frame.maxX(), 375 - 10) << "kept 10 points inside the screen";
    // The arrow is measured from the menu's own left edge. With an anchor at x 340 and a menu 130
    // wide, the right edge at 365 puts the left one at 235 and the arrow at 105.
    EXPECT_DOUBLE_EQ(menu->arrowPointX(), anchor.x - frame.origin.x) << "the arrow points at the button";
    EXPECT_FALSE(menu->opensAbove());
    auto table = menu->tableView();
    EXPECT_EQ(table->frame(), CGRect::make(0, 7, width, 98));
    EXPECT_EQ(table->rowHeight(), 49);
    EXPECT_TRUE(sameColour(table->separatorColor(), 0xF4F4F4));
    EXPECT_FALSE(table->bounces());
    auto shape = menu->shapeLayer();
    EXPECT_TRUE(shape->path()) << "the bubble's outline";
    EXPECT_FLOAT_EQ(shape->shadowOpacity(), 0.2f);
    EXPECT_DOUBLE_EQ(shape->shadowRadius(), 5);
    EXPECT_EQ(shape->shadowOffset(), (CGSize { 0, 0 }));
    EXPECT_NEAR(menu->backView()->alpha(), 0.3, 1e-6);

    const char* titles[] = { "Manage", "Log" };
    const char* ids[] = { "scenepage_scenemanage", "scenepage_scenelog" };
    for (long row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        // The table hands back cells for rows in view only, so a null here also means the row was
        // not laid out.
        auto cell = std::dynamic_pointer_cast<JVScenePopOptionTableViewCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->accessibilityIdentifier(), ids[row]);
        EXPECT_EQ(cell->label()->text(), titles[row]);
        EXPECT_EQ(cell->label()->font()->pointSize(), 16);
        EXPECT_TRUE(sameColour(cell->label()->textColor(), 0x22242C));
        EXPECT_TRUE(cell->imaView()->image()) << "the scene skin's icon";
        EXPECT_EQ(cell->reuseIdentifier(), "JVScenePopOptionTableViewCell");
        // Centred in the row at 12.5; whole-number division would give 12.
        EXPECT_EQ(cell->imaView()->frame(), CGRect::make(18, (49 - 24) / 2.0, 24, 24));
        EXPECT_EQ(cell->label()->frame().origin.x, 60);
        // The label starts at 60 and ends 20 short of the right edge, which together are the 80
        // added to the title's width.
        EXPECT_DOUBLE_EQ(cell->label()->frame().size.width, width - 80);
    }
    // Has to come before the touch below, while the menu is still up.
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "scene_menu"));

    // A touch beside it closes it, and nothing is opened.
    ASSERT_TRUE(UITestDriver::tapAtPoint(CGPoint { 40, 400 }));
    settle();
    // The menu and its backdrop are separate views, so each must have left its parent.
    EXPECT_FALSE(menu->superview());
    EXPECT_FALSE(menu->backView()->superview());
    EXPECT_EQ(nav->topViewController(), page);
}

// A row's icon is the scene skin's picture of its name, else the app's,
// else none; a row past the items has no cell.
TEST_F(SceneTabMenu, ARowsIconIsTheSceneSkinsElseTheAppsElseNone)
{
    const char* inApp = "DURezadIviverirArovudeVir.bundle/jv_home_hover_setting";
    // These three checks keep the cases apart: were the second name in the skin too, its row would
    // no longer prove the fallback to the app's pictures.
    ASSERT_TRUE(jv_scene_default_skin_imageNamed("jv_scene_log"));
    ASSERT_FALSE(jv_scene_default_skin_imageNamed(inApp));
    ASSERT_TRUE(UIImage::imageNamed(inApp));
    struct Case {
        const char* name;
        UIImagePtr icon;
    } cases[] = { { "jv_scene_log", jv_scene_default_skin_imageNamed("jv_scene_log") }, { inApp, UIImage::imageNamed(inApp) },
        { "jv_no_such_picture", nullptr } };
    std::vector<JVScenePopOptionItemModel> items;
    for (const auto& c : cases)
        items.push_back({ c.name, c.name, std::string("row_") + c.name, nullptr });
    auto menu = JVScenePopOptionView::showWithItems(items, CGPoint { 200, 100 }, nullptr, nullptr);
    settle();
    auto table = menu->tableView();
    for (long row = 0; row < long(std::size(cases)); ++row) {
        SCOPED_TRACE(cases[row].name);
        // Asks the menu itself, not the table, so the answer does not depend on which rows are in
        // view.
        auto cell = std::dynamic_pointer_cast<JVScenePopOptionTableViewCell>(
            menu->tableView_cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow_inSection(row, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->imaView()->image(), cases[row].icon);
        // The name is kept even when no picture was found for it, as in the last case.
        EXPECT_EQ(cell->imageName(), cases[row].name);
    }
    // Three items fill rows 0 to 2, so 3 is the first row past the end.
    EXPECT_FALSE(menu->tableView_cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow_inSection(3, 0)));
    // Closed without animation, so the menu is gone at once and no settle() is needed before the
    // check.
    menu->dismissOptionViewAnimated(false, nullptr);
    EXPECT_FALSE(menu->superview());
}

} // namespace
