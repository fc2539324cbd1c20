// The link-mode switcher's menu on its own: how wide it opens for the modes
// it offers, and how a row fits a long title beside its tag in the widest
// menu; where the mark goes when the host names a mode; how the menu
// opens, closes and tells a choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/pairing/flow/JVALinkModeView.h"
#include "foundation/helpers/NSStringJVMeasure.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVHitTestView.h"
#include "tests/support/AppResources.h"

namespace {

// Builds one offered mode from its number, title and tag. Left out, the tag stays empty, which is
// how the cases make a mode without one.
JVALinkModeModel mode(int linkMode, std::string title, std::string desText = {})
{
    JVALinkModeModel m;
    m.linkMode = linkMode;
    m.title = std::move(title);
    m.desText = std::move(desText);
    return m;
}

// Measures with the same helper and font size the expected widths are stated in, so the cases
// follow the font instead of fixing a number for it.
double regular15(const std::string& text) { return jv_boundingWidthWithFont(text, UIFont::systemFontOfSize(15)); }

// Has to measure more than 263 points at size 15 even without a tag: only then does the text plus
// 77 pass the 340 limit, and only then does the title have to give way in the row test below.
const std::string kLongTitle = "Pair over the home network with the phone close to the router, slowly";

} // namespace

TEST(LinkModeSwitcherTest, TheMenuIsAsWideAsItsWidestModeWithinLimits)
{
    // The 77 is what the menu needs around its text, so no text at all gives 0 + 77. Title and tag
    // are measured joined, both at size 15, although the row draws its tag smaller.
    struct Case {
        const char* what;
        std::vector<JVALinkModeModel> modes;
        double width;
    } cases[] = {
        { "no modes", {}, 77 },
        { "title and tag measured as one", { mode(1, "EZ mode", "Recommended"), mode(2, "AP mode") },
            regular15("EZ modeRecommended") + 77 },
        { "a tag without a title counts nothing", { mode(1, "", "Recommended") }, 77 },
        { "never wider than 340", { mode(1, kLongTitle, "Recommended") }, 340 },
    };
    for (const auto& c : cases) {
        // A new view for each case, so that no width or mode carries over from the case before.
        auto view = JVALinkModeView::make();
        view->setDataArray(c.modes);
        EXPECT_NEAR(view->maxWidthForMenuList(), c.width, 0.01) << c.what;
    }
}

TEST(LinkModeSwitcherTest, AWidestRowHoldsALongTitleShortOfItsTagOrTheEdge)
{
    // The first three rows are as wide as the menu's limit; the last takes the width the menu
    // would choose for that very text, where there is least room to spare.
    struct Case {
        const char* what;
        double cellWidth;
        std::string title;
        std::string tag;
    } cases[] = {
        { "long title with a tag", 340, kLongTitle, "Recommended" },
        { "long title, no tag", 340, kLongTitle, "" },
        { "short title with a tag", 340, "EZ mode", "Recommended" },
        { "a menu as wide as its row: the title as it is", regular15("EZ modeRecommended") + 77, "EZ mode", "Recommended" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JVALinkModeCell cell;
        // The frame comes before the data and the layout, because the title's room is worked out
        // from the cell's width.
        cell.setFrame(CGRect::make(0, 0, c.cellWidth, JVALinkModeCell::menuCellHeightForData(nullptr)));
        // The last argument marks the row as selected, which is why its mark must be visible
        // below.
        cell.setupMenuWithData(JVActivatorLinkModeCellData::dataWithTitle_subTitle_isSelected(c.title, c.tag, true));
        cell.layoutSubviews();
        CGRect title = cell.titleLabel()->frame();
        EXPECT_EQ(title.minX(), 56) << "16 right of the mark's place";
        EXPECT_FALSE(cell.iconView()->isHidden());
        if (c.tag.empty()) {
            // Without a tag the title may take the tag's room as well: in the 340 row it runs from
            // 56 to 325, which is 269 points.
            EXPECT_TRUE(cell.desLabel()->isHidden());
            EXPECT_NEAR(title.maxX(), c.cellWidth - 15, 0.01) << "15 inside the right edge";
            continue;
        }
        CGRect tag = cell.desLabel()->frame();
        // The tag is its text at size 12 and 6 points of padding; the gap and the title's limit
        // below both build on this width.
        double f = jv_boundingWidthWithFont(c.tag, UIFont::systemFontOfSize(12)) + 6;
        EXPECT_NEAR(tag.width(), f, 0.01);
        EXPECT_NEAR(tag.minX(), title.maxX() + 8, 0.01) << "8 right of the title";
        EXPECT_EQ(tag.height(), 20);
        // A title too long gets 340 - 77 - f, that is 263 less the tag. Traced across the row: 56
        // + (263 - f) + 8 + f = 327, so the tag always ends 13 points before the edge. A short
        // title must stay below that width, not be stretched to it.
        if (c.title == kLongTitle)
            EXPECT_NEAR(title.width(), 340 - 77 - f, 0.01) << "the title gives way to its tag";
        else
            EXPECT_LT(title.width(), 340 - 77 - f);
        EXPECT_LE(tag.maxX(), c.cellWidth);
    }
}

TEST(LinkModeSwitcherTest, TheMarkGoesToTheFirstRowOfAnOfferedModeOnly)
{
    // Declared before the view, so the app's texts are there when the view is made and outlast it
    // when the test ends.
    testsupport::ScopedAppTexts texts;
    auto view = JVALinkModeView::make();
    view->setDataArray({ mode(1, "EZ mode"), mode(2, "AP mode"), mode(2, "AP again") });
    // With modes set and none named by the host yet, the mark stands on the first row.
    EXPECT_EQ(view->selectRow(), 0);
    // The argument is a mode's number, not a row: rows 1 and 2 both carry mode 2.
    view->setCurrentLinkModel(2);
    EXPECT_EQ(view->selectRow(), 1) << "the first of two rows of that mode";
    // No row carries 7. The mark must stay on row 1, not fall back to row 0.
    view->setCurrentLinkModel(7);
    EXPECT_EQ(view->selectRow(), 1) << "a mode not offered leaves the mark";
    // The control: its text and icon, 44 high, as wide as the icon's right edge.
    EXPECT_EQ(view->titleLabel()->text(), "Switch mode");
    EXPECT_EQ(view->frame().height(), 44);
    EXPECT_EQ(view->frame().width(), view->iconView()->frame().maxX());
    EXPECT_EQ(view->iconView()->frame().minX(), view->titleLabel()->frame().maxX() + 5);
}

namespace {

struct ChosenModes : JVActivatorLinkModeViewDelegate {
    // Grows over the whole test and is never cleared, so each case expects the choices of the
    // earlier ones too.
    std::vector<int> chosen;
    void selectedLinkmode(const JVALinkModeModel& m) override { chosen.push_back(m.linkMode); }
};

} // namespace

// The menu opens over the top screen in 0.3 s (the backdrop fades in, the
// menu grows); a tap beside it closes it the same way and chooses nothing;
// the mode already in use can be chosen again and is told like any other.
TEST(LinkModeSwitcherTest, TheMenuOpensAndClosesInAThirdOfASecondAndTellsEveryChoice)
{
    // Animation time moves only when the test advances this clock, which makes the halfway point
    // of a fade something that can be checked.
    auto clock = ManualClock::install();
    UIScreen::mainScreen()->reset();
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    auto window = std::make_shared<UIWindow>();
    auto host = std::make_shared<UIViewController>();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    auto view = JVALinkModeView::make();
    // Keeps the width the view gave itself and only places it on the host's view.
    view->setFrame(CGRect::make(260, 20, view->frame().width(), 44));
    host->view()->addSubview(view);
    // Held here for the whole test, so the view has a living delegate whatever hold it keeps on it
    // itself.
    auto delegate = std::make_shared<ChosenModes>();
    view->setDelegate(delegate);
    view->setDataArray({ mode(1, "EZ mode"), mode(2, "AP mode") });

    // The cases share one view and depend on their order: the second adds 1 to the list, the third
    // adds 2, and the mark moves only in the third.
    struct Case {
        const char* what;
        long tapRow; // -1: beside the menu
        std::vector<int> told;
        long markedAfter;
    } cases[] = {
        { "a tap beside", -1, {}, 0 },
        { "the mode in use", 0, { 1 }, 0 },
        { "another mode", 1, { 1, 2 }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view->tapAction();
        auto menu = view->menu();
        ASSERT_TRUE(menu);
        EXPECT_EQ(host->presentedViewController(), menu);
        auto background = menu->backgroundView();
        auto container = menu->containerView();
        EXPECT_EQ(background->alpha(), 1) << "the model value at once";
        // Stops halfway through the fade. The view's alpha already holds its final value, so only
        // the layer's presentation state shows how far the fade has come.
        clock->advance(JVALinkModeView::kAnimation / 2);
        NSRunLoop::runUntilIdle();
        double midway = background->layer()->presentationState().opacity;
        EXPECT_GT(midway, 0.05);
        EXPECT_LT(midway, 0.95) << "fading in";
        // Together with the half before, this is one and a half durations, well past the end of
        // the animation.
        clock->advance(JVALinkModeView::kAnimation);
        NSRunLoop::runUntilIdle();
        EXPECT_NEAR(background->layer()->presentationState().opacity, 1, 1e-6);
        EXPECT_TRUE(container->transform().isIdentity());

        // Calls the menu's callbacks directly instead of sending touches; what is tested is how
        // the view answers them.
        if (c.tapRow < 0)
            view->jv_menuListBackgroundTapAction(*menu);
        else
            view->jv_menuList_didSelectRowAtIndexPath(*menu, NSIndexPath::indexPathForRow_inSection(c.tapRow, 0));
        // The view lets go of its menu at once, while the host presents it until the shrinking
        // ends. The local pointer keeps the menu alive for the comparison that follows.
        EXPECT_FALSE(view->menu()) << "closing counts as closed";
        EXPECT_EQ(host->presentedViewController(), menu) << "still shrinking";
        clock->advance(JVALinkModeView::kAnimation + 0.05);
        NSRunLoop::runUntilIdle();
        EXPECT_FALSE(host->presentedViewController()) << "dismissed once shrunk";
        EXPECT_EQ(delegate->chosen, c.told);
        EXPECT_EQ(view->selectRow(), c.markedAfter);
    }
    // The host leaves the window before the window is released, and pending work runs out before
    // the screen that work may use is reset.
    window->setRootViewController(nullptr);
    window.reset();
    NSRunLoop::runUntilIdle();
    UIScreen::mainScreen()->reset();
}
