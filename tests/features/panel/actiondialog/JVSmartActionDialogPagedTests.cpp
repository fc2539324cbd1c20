// The paged value dialog driven by touches: a tab tap shows its own page,
// and every page reports with its own index, so a value lands on the data
// point of its tab; pages of kinds without a page here stay empty.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/panel/actiondialog/JVSmartActionDialog.h"
#include "features/panel/actiondialog/JVSmartActionDialogCenterCollectionView.h"
#include "features/panel/actiondialog/JVSmartActionDialogCollectionTopView.h"
#include "features/panel/actiondialog/JVSmartActionDialogDefaultModels.h"
#include "features/panel/actiondialog/JVSmartActionDialogPageCells.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/support/ReferenceImage.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/dialog/JVActionDialogView.h"

namespace {

// Opens a dialog of several value pages under a strip of tabs, works it with simulated touches,
// and compares the ordered log of delegate calls with the expected one. The fixture builds its
// models before each test, show() opens them with the recorder as delegate, tapTab() changes the
// page through the strip, and page() fetches the cell of the page now showing for further taps.
// The recorder writes a page's event as text with the page index, so one vector comparison checks
// value, order and page together. A test that wants other tabs or colours has to change the models
// before it calls show().
struct PagedRecorder : JVDFCompleteDialogEventDelegate {
    std::vector<std::string> log;
    // Events come in pairs, a query whether the delegate takes the event and then the call. The
    // queries here answer true, so an entry missing from the log means the dialog did not send it,
    // not that the recorder declined it.
    bool respondsToDialogDidClickTopPageIndex() const override { return true; }
    void dialogDidClickTopPageIndex(std::int64_t i) override { log.push_back("tab " + std::to_string(i)); }
    bool respondsToDialogDidChangeSwitchOn() const override { return true; }
    void dialogDidChangeSwitchOn_inPageIndex(bool on, std::int64_t p) override
    {
        log.push_back("switch " + std::string(on ? "on" : "off") + " @" + std::to_string(p));
    }
    bool respondsToDialogSelectIndex() const override { return true; }
    void dialogSelectIndex_inPageIndex(std::int64_t i, std::int64_t p) override
    {
        log.push_back("select " + std::to_string(i) + " @" + std::to_string(p));
    }
    bool respondsToDialogTimerClickWithTimer() const override { return true; }
    // A tap on the countdown's bottom button and the end of the count both arrive through this
    // call, so the logged text alone does not tell them apart.
    void dialogTimerClickWithTimerInPageIndex(std::int64_t p) override { log.push_back("countdown over @" + std::to_string(p)); }
    bool respondsToDialogSliderWithValue() const override { return true; }
    void dialogSliderWithValue_inPageIndex(double v, std::int64_t p) override
    {
        // to_string prints six decimals and the cut keeps four characters, so 100 is logged as
        // "100." with its point and 90 would be "90.0". Expected strings must use the cut form.
        log.push_back("value " + std::to_string(v).substr(0, 4) + " @" + std::to_string(p));
    }
};

// Has a title for its tab but derives from none of the concrete page models, which is what gives
// tab 4 an empty page.
class PagedNoKind : public JVSmartActionDialogDefaultFields {};

struct PagedDialogTest : alert_test::AlertTest {
    std::shared_ptr<PagedRecorder> recorder = std::make_shared<PagedRecorder>();
    // The position here is both the tab's position and the page index in the log: 0 switch, 1
    // options, 2 and 3 sliders, 4 no kind, 5 timer. The tests hard-code these numbers, and
    // resize(n) keeps the first n.
    std::vector<JVSmartActionDialogModelPtr> models;

    void SetUp() override
    {
        AlertTest::SetUp();
        auto sw = std::make_shared<JVSmartActionDialogSwitchDefaultModel>();
        sw->setDialogTitle("Power");
        sw->setSelectTitle("On");
        sw->setNormalTitle("Off");
        auto sel = std::make_shared<JVSmartActionDialogSingleSectionDefaultModel>();
        sel->setDialogTitle("Mode");
        sel->setDialogOptions({ "Low", "Medium", "High" });
        auto bright = std::make_shared<JVSmartActionDialogSliderNumberDefaultModel>();
        bright->setDialogTitle("Bright");
        bright->setDialogMin(10);
        bright->setDialogMax(1000);
        bright->setDialogStep(1);
        bright->setDialogStartValue(500);
        auto temp = std::make_shared<JVSmartActionDialogSliderNumberDefaultModel>();
        temp->setDialogTitle("Temp");
        temp->setDialogMax(100);
        temp->setDialogStep(10);
        // One step of 10 below the maximum, so the first plus reaches 100 and the second is held
        // there.
        temp->setDialogStartValue(90);
        auto none = std::make_shared<PagedNoKind>();
        none->setDialogTitle("Other");
        auto timer = std::make_shared<JVSmartActionDialogTimerDefaultModel>();
        timer->setDialogTitle("Timer");
        models = { sw, sel, bright, temp, none, timer };
    }
    JVSmartActionDialogManager show()
    {
        // Reads models and recorder as they stand at this moment. The result is not checked here,
        // so a test asserts it where it matters.
        auto m = JVSmartActionDialog::showDialogWithModels(models, recorder);
        settle();
        window->layoutIfNeeded();
        return m;
    }
    static std::shared_ptr<JVSmartActionDialogCollectionTopView> tabs(const JVSmartActionDialogManager& m)
    {
        return std::dynamic_pointer_cast<JVSmartActionDialogCollectionTopView>(m->topView());
    }
    static std::shared_ptr<JVSmartActionDialogCenterCollectionView> pages(const JVSmartActionDialogManager& m)
    {
        return std::dynamic_pointer_cast<JVSmartActionDialogCenterCollectionView>(m->centerView());
    }
    // Taps a tab as a finger would, which also adds a "tab i" entry to the log. A failed assertion
    // ends this helper only; the calling test runs on.
    void tapTab(const JVSmartActionDialogManager& m, long i)
    {
        // A tab past the strip's edge is scrolled into view first.
        tabs(m)->collectionView()->scrollToItemAtIndexPath_atScrollPosition_animated(NSIndexPath::indexPathForItem_inSection(i, 0),
            UICollectionViewScrollPositionLeft, false);
        // The jump is not animated, so one layout pass creates the cells now in view.
        // cellForItemAtIndexPath gives null for an item that is off screen.
        window->layoutIfNeeded();
        auto cell = tabs(m)->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(i, 0));
        ASSERT_NE(cell, nullptr) << "tab " << i;
        ASSERT_TRUE(UITestDriver::tapView(*cell));
        settle();
        // Lays out the newly chosen page so that page() can find its cell straight away.
        window->layoutIfNeeded();
    }
    // Finds a page's cell if it is on screen and of the class asked for, otherwise null. Tap the
    // tab first; a null check on the result then also checks the kind of page.
    template<class Cell> std::shared_ptr<Cell> page(const JVSmartActionDialogManager& m, long i)
    {
        return std::dynamic_pointer_cast<Cell>(
            pages(m)->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(i, 0)));
    }
};

} // namespace

// Visits the pages in the order 0, 1, 3, 2, so an index taken from the number of visits would not
// match the log. Pages 2 and 3 share a cell class, which would expose a value or index carried
// over from one to the other.
TEST_F(PagedDialogTest, EachPageReportsWithItsOwnIndex)
{
    auto m = show();
    ASSERT_NE(m, nullptr);
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<JVSmartActionDialogArrowBottomView>(m->bottomView())->bottomViewHeight(), 28);

    // Page 0 shows on opening without a tab tap, which is why the log begins with the switch and
    // not with "tab 0".
    auto sw = page<JVSmartActionDialogSwitchCollectionViewCell>(m, 0);
    ASSERT_NE(sw, nullptr);
    ASSERT_TRUE(UITestDriver::tapView(*sw->switchView()->imageBtn()));
    settle();

    tapTab(m, 1);
    auto sel = page<JVSmartActionDialogSingleCell>(m, 1);
    ASSERT_NE(sel, nullptr);
    EXPECT_GE(sel->frame().minX(), 0);
    // Row 1 is "Medium", logged as "select 1 @1".
    auto medium = sel->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0));
    ASSERT_NE(medium, nullptr);
    ASSERT_TRUE(UITestDriver::tapView(*medium));
    settle();

    tapTab(m, 3);
    auto temp = page<JVSmartActionDialogNumberSliderCell>(m, 3);
    ASSERT_NE(temp, nullptr);
    // 90 + 10 gives 100; the second tap stays at the maximum but still reports, hence two equal
    // entries.
    ASSERT_TRUE(UITestDriver::tapView(*temp->view()->addButton()));
    ASSERT_TRUE(UITestDriver::tapView(*temp->view()->addButton()));
    settle();

    tapTab(m, 2);
    auto bright = page<JVSmartActionDialogNumberSliderCell>(m, 2);
    ASSERT_NE(bright, nullptr);
    // temp still owns the cell of page 3, so its address cannot have been reused and comparing the
    // pointers is meaningful.
    EXPECT_NE(bright, temp) << "every number page keeps its own cell";
    ASSERT_TRUE(UITestDriver::tapView(*bright->view()->subButton()));
    settle();

    EXPECT_EQ(recorder->log, (std::vector<std::string> { "switch on @0", "tab 1", "select 1 @1", "tab 3", "value 100. @3",
                                 "value 100. @3", "tab 2", "value 499. @2" }));
    EXPECT_EQ(tabs(m)->selectIndex(), 2);
}

TEST_F(PagedDialogTest, TabsShareTheWidthUpToFourAndTheArrowHidesOnATimerTab)
{
    auto m = show();
    auto cv = tabs(m)->collectionView();
    auto first = cv->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(0, 0));
    ASSERT_NE(first, nullptr);
    // Six tabs of 70 need 420 points, more than the 285 left in a 345-point strip after two
    // margins of 30.
    EXPECT_DOUBLE_EQ(first->frame().size.width, 70) << "six tabs: 70 wide, the strip scrolls";
    EXPECT_DOUBLE_EQ(first->frame().minX(), 30);

    // Fetched once and checked after later tab taps: the same view is hidden and shown as the page
    // changes.
    auto arrow = m->bottomView();
    tapTab(m, 4);
    EXPECT_FALSE(arrow->isHidden());
    EXPECT_NE(pages(m)->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(4, 0)), nullptr)
        << "a model without a page kind still has its empty page";
    // Valid pages are 0 to 5. Finding the cell of page 4 afterwards proves that the page stayed,
    // since cells out of view are not returned.
    pages(m)->selectIndex(-1);
    pages(m)->selectIndex(99);
    settle();
    EXPECT_NE(pages(m)->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(4, 0)), nullptr)
        << "an index out of range leaves the page";
    tapTab(m, 5);
    EXPECT_TRUE(arrow->isHidden());
    // Tapping the tab that is already selected is reported again, so "tab 5" stands twice in the
    // log.
    tapTab(m, 5);
    EXPECT_EQ(recorder->log, (std::vector<std::string> { "tab 4", "tab 5", "tab 5" })) << "the empty and timer pages report nothing";
    m->dismiss();
    // Gives the first dialog time to close before the second one opens.
    settle(1);

    models.resize(3);
    auto m3 = show();
    auto tab = tabs(m3)->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(2, 0));
    ASSERT_NE(tab, nullptr);
    // (345 − 60) / 3 = 95 points for each of the three tabs.
    EXPECT_DOUBLE_EQ(tab->frame().size.width, (345 - 60) / 3.0) << "three tabs share the strip less the margins";
}

TEST_F(PagedDialogTest, PagesFollowOnlyTheTabsAndTabsShowTheirDefaultColours)
{
    // models[1] is the options page. Its two colours are set before show() and checked on its tab
    // below.
    auto sel = std::dynamic_pointer_cast<JVSmartActionDialogSingleSectionDefaultModel>(models[1]);
    sel->setSelectColor(JV_HexColor(0x2374CC));
    sel->setSelectTitleColor(JV_HexColor(0x00AA00));
    auto m = show();
    auto cv = pages(m)->collectionView();
    const CGRect row = cv->convertRect_toView(cv->bounds(), nullptr);
    // The points are in window coordinates, because converting to a null view means the window.
    // The drag runs right to left across nearly the whole row, the gesture that would turn to the
    // next page.
    ASSERT_TRUE(UITestDriver::drag({ row.maxX() - 20, row.midY() }, { row.minX() + 20, row.midY() }));
    settle();
    EXPECT_DOUBLE_EQ(cv->contentOffset().x, 0) << "a swipe never changes the page";
    EXPECT_TRUE(recorder->log.empty());

    // tapTab() may have scrolled the strip, leaving the first tabs out of view without a cell.
    // Going back to offset 0 makes them available again, so this helper suits the first few tabs
    // only.
    auto tab = [&](long i) {
        tabs(m)->collectionView()->setContentOffset({ 0, 0 });
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<JVSmartActionDialogTopCollectionViewCell>(
            tabs(m)->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(i, 0)));
    };
    struct Case {
        long tab;
        bool selected;
        std::string bar, text;
    };
    tapTab(m, 1);
    // Tab 0 has no colours of its own and shows the defaults, while tab 1 shows those of its
    // model. The bar's colour is checked even on the unselected tab, where the bar is hidden. The
    // hex text is lower case, so 0x2374CC reads "#2374cc".
    for (const auto& c : { Case { 0, false, "#ff4800", "#a2a3aa" }, Case { 1, true, "#2374cc", "#00aa00" } }) {
        auto t = tab(c.tab);
        ASSERT_NE(t, nullptr) << c.tab;
        EXPECT_EQ(t->accessibilityIdentifier(), "homepage_fold_switch");
        EXPECT_EQ(t->selectCell(), c.selected) << c.tab;
        EXPECT_EQ(t->selectView()->isHidden(), !c.selected) << c.tab;
        EXPECT_EQ(jv_RGBHexString(*t->selectView()->backgroundColor()), c.bar) << c.tab;
        EXPECT_EQ(jv_RGBHexString(*t->titleLabel()->textColor()), c.text) << c.tab;
    }
    tapTab(m, 0);
    EXPECT_EQ(jv_RGBHexString(*tab(0)->titleLabel()->textColor()), "#495054") << "the selected title's default colour";
}

TEST_F(PagedDialogTest, ARunningCountdownPageReportsItsCancelAndItsEndWithItsIndex)
{
    auto timer = std::make_shared<JVSmartActionDialogTimerDefaultModel>();
    timer->setDialogTitle("Timer");
    timer->setHasSetTimer(true);
    timer->setNeedBottomButton(true);
    timer->setDialogTimer(3);
    // The braces copy the switch model before the assignment replaces the old contents. The
    // countdown becomes page 1.
    models = { models[0], timer };
    auto m = show();
    tapTab(m, 1);
    EXPECT_TRUE(m->bottomView()->isHidden()) << "no arrow under a countdown";
    auto cell = page<JVSmartActionDialogTimerCell>(m, 1);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(UITestDriver::tapView(*cell->timerView()->bottomBtn()));
    settle();
    EXPECT_TRUE(cell->timerView()->isCounting()) << "the cancel tap reports; the caller stops the count";
    // Four seconds outlast the three-second count. Two entries in all mean one for the cancel tap
    // and one for the end, so the tap neither stopped the count nor made it report twice.
    settle(4);
    EXPECT_EQ(recorder->log, (std::vector<std::string> { "tab 1", "countdown over @1", "countdown over @1" }));
}

TEST_F(PagedDialogTest, ReferenceScreenshotOfThePagedDialog)
{
    // Drops the page without a kind and the timer. The picture is taken on the options page, after
    // an extra second for motion to end.
    models.resize(4);
    auto m = show();
    tapTab(m, 1);
    settle(1);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), "tests/features/panel/actiondialog/reference",
        "paged_dialog"));
}
