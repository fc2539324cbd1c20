// The settings' option list: the current option carries the mark only when
// its index is one of the options, a tap moves the mark and hands the
// index to the opener (again on the marked row), without an opener's block
// a tap only moves the mark, no options give an empty list, and the
// talk-mode page's explanation stops at three lines.

#include <gtest/gtest.h>

#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/pages/JarvoSmartSelectorViewController.h"
#include "foundation/helpers/NSStringJVMeasure.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/foundation/Dispatch.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"

namespace {

// Opens the option list as the root page of a 375 by 667 window, taps rows through their row
// models and reads the marks back from those models. The panel configuration and the main screen
// are shared objects, so they are reset before each test, and the configuration again afterwards.
// The tests follow one path: options and current index go in first, then the page is put on the
// window and laid out, and a tap changes the selected index and calls the opener's block. The last
// test covers the talk-mode page's header on its own.
class CameraSelectorPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The run loop has to know this thread as the main one before windows and pages are made
        // on it.
        NSRunLoop::adoptCurrentThreadAsMain();
        JarvoSmartCameraSettingPanelConfig::sharedConfig()->reset();
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The page leaves the window before the window is released, and the run loop is then
        // drained so that work they queued does not run into the next test.
        window->setRootViewController(nullptr);
        window.reset();
        NSRunLoop::runUntilIdle();
        JarvoSmartCameraSettingPanelConfig::sharedConfig()->reset();
    }
    // Sets the options and the index before the page goes on the window, so the first layout
    // already has both.
    std::shared_ptr<JarvoSmartSelectorViewController> open(std::vector<std::string> options,
        std::optional<std::size_t> selected)
    {
        auto page = std::make_shared<JarvoSmartSelectorViewController>();
        page->setOptionArray(std::move(options));
        page->setSelectedIndex(selected);
        window->setRootViewController(page);
        window->layoutIfNeeded();
        return page;
    }
    // Lays out first, then reads the selected flag of each row in the first section, in row order;
    // a page without sections gives an empty list.
    std::vector<bool> marks(JarvoSmartSelectorViewController& page)
    {
        window->layoutIfNeeded();
        std::vector<bool> marked;
        if (!page.datas().empty())
            for (const auto& row : page.datas().front()->rowModels)
                marked.push_back(row->isSelected());
        return marked;
    }

    // Declared before the window so that it is destroyed after it: members go in reverse order,
    // and the resources outlast the views.
    testsupport::ScopedAppResources resources;
    std::shared_ptr<UIWindow> window;
};

} // namespace

TEST_F(CameraSelectorPage, TheMarkShowsOnlyForAnOptionsIndex)
{
    // size_t(-1) is the largest index there is. It must be treated like 3, one past the end, and
    // mark nothing rather than wrap round to a row.
    struct Case {
        const char* name;
        std::optional<std::size_t> selected;
        std::vector<bool> marked;
    } cases[] = {
        { "nothing current", std::nullopt, { false, false, false } },
        { "the second option", 1, { false, true, false } },
        { "one past the options", 3, { false, false, false } },
        { "the opener's not-found index", std::size_t(-1), { false, false, false } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = open({ "Auto", "On", "Off" }, c.selected);
        EXPECT_EQ(marks(*page), c.marked);
    }
    // Index 0 is out of range here too. The page still has its one section, only without rows.
    auto empty = open({}, 0);
    ASSERT_EQ(empty->datas().size(), 1u);
    EXPECT_TRUE(empty->datas().front()->rowModels.empty());
    EXPECT_EQ(empty->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(CameraSelectorPage, ATapMovesTheMarkAndHandsItsIndexToTheOpener)
{
    auto page = open({ "Auto", "On", "Off" }, 0);
    std::vector<std::size_t> chosen;
    // The block refers to the local page instead of copying the shared pointer; a copy held by the
    // page's own block would keep the page alive for good.
    page->setCompleteBlock([&](JarvoSmartSelectorViewController& p, std::size_t index) {
        EXPECT_EQ(&p, page.get());
        chosen.push_back(index);
    });
    page->datas().front()->rowModels[2]->performAction();
    // The mark has moved from row 0 to row 2. The second tap leaves it there but still adds
    // another 2 to the chosen indexes.
    EXPECT_EQ(marks(*page), (std::vector<bool> { false, false, true }));
    page->datas().front()->rowModels[2]->performAction();
    EXPECT_EQ(chosen, (std::vector<std::size_t> { 2, 2 })) << "the marked row tapped again asks again";
    EXPECT_EQ(window->rootViewController(), page) << "the page does not close itself";

    auto alone = open({ "Auto", "On" }, 0);
    alone->datas().front()->rowModels[1]->performAction();
    EXPECT_EQ(alone->selectedIndex(), std::optional<std::size_t>(1));
    EXPECT_EQ(marks(*alone), (std::vector<bool> { false, true })) << "without a block the mark alone moves";
}

TEST_F(CameraSelectorPage, TheOpenersTitleHeadsThePageAndARowOfAnotherListDoesNothing)
{
    auto page = std::make_shared<JarvoSmartSelectorViewController>();
    page->setNavTitle("Night vision");
    page->setOptionArray({ "Auto", "On" });
    page->setSelectedIndex(0);
    // Serves as a reference counter: the block holds a copy, so the count can fall back to 1 only
    // when every copy of the block is gone.
    auto token = std::make_shared<int>(0);
    std::vector<std::size_t> chosen;
    page->setCompleteBlock([&chosen, token](JarvoSmartSelectorViewController&, std::size_t index) { chosen.push_back(index); });
    window->setRootViewController(page);
    window->layoutIfNeeded();
    EXPECT_EQ(page->jv_naviTitle(), "Night vision");
    auto bar = jv_topBarCenterItem(*page);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->normalTitle(), std::optional<std::string>("Night vision")) << "the title stands in the bar";

    // Has the same text as the page's second row but is a different object, so matching rows by
    // text would wrongly choose index 1.
    auto stranger = JarvoSmartCameraSettingRowModel::selectionModelWithLeftText("On");
    page->selectionAction(*stranger);
    EXPECT_TRUE(chosen.empty()) << "a row that reads alike but is not on the page is no choice";
    EXPECT_EQ(page->selectedIndex(), std::optional<std::size_t>(0));

    // Makes sure the block is still set before the page is let go; otherwise the count below would
    // prove nothing about the page's end.
    ASSERT_TRUE(page->completeBlock());
    window->setRootViewController(nullptr);
    page.reset();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(token.use_count(), 1) << "the opener's block goes with the page";
}

// The talk-mode page's explanation takes the lines it needs up to three;
// on a screen narrow enough to need more, it stops at three and the
// header at three lines and 20 points.
TEST_F(CameraSelectorPage, TheTalkModeExplanationStopsAtThreeLines)
{
    const std::string text = jv_localized("ipc_basic_talkmode_txt");
    auto font = UIFont::systemFontOfSize(14);
    for (double screenWidth : { 375.0, 120.0 }) {
        SCOPED_TRACE(screenWidth);
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, screenWidth, 667));
        double width = screenWidth - 32;
        // The limit is measured from one line in the same font and width, so the expected heights
        // follow the font instead of being fixed numbers.
        double oneLine = jv_boundingHeightWithFont("test", font, width);
        double whole = jv_boundingHeightWithFont(text, font, width);
        // The half point keeps rounding in the measured heights from counting as a fourth line.
        bool cut = whole > 3 * oneLine + 0.5;
        // Checks the two widths themselves: 343 points must hold the text in three lines and 88
        // must not, so both outcomes below are really tried.
        EXPECT_EQ(cut, screenWidth < 200) << "the narrow screen needs more than three lines";
        // Made only after the screen's bounds are set, because the header takes its width from the
        // screen.
        auto page = std::make_shared<JarvoSmartTalkModeSelectorViewController>();
        auto header = page->tableHeaderView();
        ASSERT_TRUE(header);
        ASSERT_EQ(header->subviews().size(), 1u);
        auto label = std::dynamic_pointer_cast<UILabel>(header->subviews().front());
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), text);
        EXPECT_EQ(label->numberOfLines(), 3);
        double shown = label->frame().size.height;
        EXPECT_NEAR(shown, cut ? 3 * oneLine : whole, 0.01);
        EXPECT_EQ(label->frame().origin, (CGPoint { 16, 10 }));
        EXPECT_EQ(label->frame().size.width, width);
        // The label starts 10 points down, so the 20 extra points leave 10 above it and 10 below.
        EXPECT_NEAR(header->frame().size.height, shown + 20, 0.01);
        EXPECT_EQ(header->frame().size.width, screenWidth);
    }
}
