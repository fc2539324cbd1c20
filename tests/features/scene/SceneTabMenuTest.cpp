// The Smart tab's option menu as drawn over the tab: under its button, as
// wide as its longest title needs, two rows of the scene skin's icons and
// titles, the bubble's outline and shadow, and the backdrop that closes it.
#include <gtest/gtest.h>

#include "features/home/skin/JVPopOptionTableViewCell.h"
#include "features/home/skin/JVPopOptionView.h"
#include "features/scene/tab/JVSceneIndexViewController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "tests/features/scene/SceneTabFixture.h"

namespace {

class SceneTabMenu : public SceneTabFixture {
protected:
    std::shared_ptr<JVPopOptionView> openMenu()
    {
        if (!UITestDriver::tapViewWithAccessibilityIdentifier("scenepage_menu"))
            return nullptr;
        settle();
        for (const auto& view : window->subviews())
            if (auto menu = std::dynamic_pointer_cast<JVPopOptionView>(view))
                return menu;
        return nullptr;
    }
};

bool sameColour(const UIColorPtr& a, std::uint32_t hex)
{
    auto b = UIColor::colorWithHex(hex);
    return a && std::abs(a->red() - b->red()) < 1e-6 && std::abs(a->green() - b->green()) < 1e-6
        && std::abs(a->blue() - b->blue()) < 1e-6;
}

TEST_F(SceneTabMenu, TheMenuHangsUnderItsButtonWithTheSkinsIconsAndClosesFromOutside)
{
    scene("Lights on");
    auto page = std::make_shared<JVSceneIndexViewController>();
    nav->setViewControllers({ page }, false);
    settle();
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Lights on") != nullptr; }));
    auto button = UITestDriver::findViewWithAccessibilityIdentifier("scenepage_menu");
    ASSERT_TRUE(button);
    auto menu = openMenu();
    ASSERT_TRUE(menu) << UITestDriver::viewDump();

    CGRect b = button->convertRect_toView(button->bounds(), nullptr);
    CGPoint anchor { b.midX() - 2.5, b.maxY() - 2 };
    CGFloat width = std::max(JVPopOptionAppearance::widthToFitWithTitle("Manage"), JVPopOptionAppearance::widthToFitWithTitle("Log"));
    CGRect frame = menu->frame();
    EXPECT_DOUBLE_EQ(frame.size.width, width) << "the longest title and 80";
    EXPECT_DOUBLE_EQ(frame.size.height, 2 * 49 + 14);
    EXPECT_DOUBLE_EQ(frame.origin.y, anchor.y) << "opens downwards from the anchor";
    EXPECT_DOUBLE_EQ(frame.maxX(), 375 - 10) << "kept 10 points inside the screen";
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
        auto cell = std::dynamic_pointer_cast<JVPopOptionTableViewCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->accessibilityIdentifier(), ids[row]);
        EXPECT_EQ(cell->label()->text(), titles[row]);
        EXPECT_EQ(cell->label()->font()->pointSize(), 16);
        EXPECT_TRUE(sameColour(cell->label()->textColor(), 0x22242C));
        EXPECT_TRUE(cell->imaView()->image()) << "the scene skin's icon";
        EXPECT_EQ(cell->imaView()->frame(), CGRect::make(18, (49 - 24) / 2.0, 24, 24));
        EXPECT_EQ(cell->label()->frame().origin.x, 60);
        EXPECT_DOUBLE_EQ(cell->label()->frame().size.width, width - 80);
    }
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "scene_menu"));

    // A touch beside it closes it, and nothing is opened.
    ASSERT_TRUE(UITestDriver::tapAtPoint(CGPoint { 40, 400 }));
    settle();
    EXPECT_FALSE(menu->superview());
    EXPECT_FALSE(menu->backView()->superview());
    EXPECT_EQ(nav->topViewController(), page);
}

} // namespace
