// The colour, saturation-and-intensity and countdown-setting pages of the
// paged value dialog: each reports with its own page index, a multi-slider
// page reports all its values whenever one moves, and starting a countdown
// turns its page into the running countdown.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "features/panel/actiondialog/JVSmartActionDialog.h"
#include "features/panel/actiondialog/JVSmartActionDialogCenterCollectionView.h"
#include "features/panel/actiondialog/JVSmartActionDialogCollectionTopView.h"
#include "features/panel/actiondialog/JVSmartActionDialogColoursSaturabilityIntensitySliderView.h"
#include "features/panel/actiondialog/JVSmartActionDialogDefaultModels.h"
#include "features/panel/actiondialog/JVSmartActionDialogPageCells.h"
#include "features/panel/actiondialog/JVSmartActionDialogPaletteSliderView.h"
#include "features/panel/actiondialog/JVSmartActionDialogSaturabilityIntentityView.h"
#include "features/panel/actiondialog/JVSmartActionDialogTimerSetView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/dialog/JVActionDialogView.h"

namespace {

// Writes a value as the nearest whole number, so that small float differences do not reach the log
// lines.
std::string n(double v) { return std::to_string(std::lround(v)); }

// Turns the reports of a paged dialog into lines of text, the value reports ending in "@" and
// their page index. Each callback has a respondsTo partner that answers true, so the dialog finds
// all of them provided. The colours grow only with the "colour" and "all" lines, so their indices
// do not match those of the log.
struct SliderPagesRecorder : JVDFCompleteDialogEventDelegate {
    std::vector<std::string> log;
    std::vector<UIColorPtr> colours;
    bool respondsToDialogDidClickTopPageIndex() const override { return true; }
    void dialogDidClickTopPageIndex(std::int64_t i) override { log.push_back("tab " + std::to_string(i)); }
    bool respondsToDialogSliderWithColor() const override { return true; }
    void dialogSliderWithColor_andColorProgress_inPageIndex(UIColorPtr c, double progress, std::int64_t p) override
    {
        colours.push_back(c);
        log.push_back("colour " + n(progress) + " @" + std::to_string(p));
    }
    bool respondsToDialogColoursSaturabilityProgress() const override { return true; }
    void dialogColoursSaturabilityProgress_IntensityProgress_inPageIndex(double s, double i, std::int64_t p) override
    {
        log.push_back("levels " + n(s) + " " + n(i) + " @" + std::to_string(p));
    }
    bool respondsToDialogColoursSaturabilityWithColor() const override { return true; }
    void dialogColoursSaturabilityWithColor_colorProgress_saturabilityValue_intensityValue_inPageIndex(UIColorPtr c,
        std::int64_t progress, double s, double i, std::int64_t p) override
    {
        colours.push_back(c);
        log.push_back("all " + std::to_string(progress) + " " + n(s) + " " + n(i) + " @" + std::to_string(p));
    }
    bool respondsToDialogTimerClickWithSetTimer() const override { return true; }
    void dialogTimerClickWithSetTimer_inPageIndex(double seconds, std::int64_t p) override
    {
        log.push_back("start " + n(seconds) + " @" + std::to_string(p));
    }
};

// The minimum is left at the fresh model's 0, which makes the range 0 to 100 with taps that move
// by 1.
std::shared_ptr<JVSmartActionDialogSliderNumberDefaultModel> pagedLevel(double start)
{
    auto m = std::make_shared<JVSmartActionDialogSliderNumberDefaultModel>();
    m->setDialogMax(100);
    m->setDialogStep(1);
    m->setDialogStartValue(start);
    return m;
}

std::shared_ptr<JVSmartActionDialogSliderColoursModel> pagedHue(double progress)
{
    auto m = std::make_shared<JVSmartActionDialogSliderColoursModel>();
    m->setDialogTitle("Colour");
    m->setOriginalColorProgress(progress);
    return m;
}

// Sets up four pages in a fixed order: colour at 0, two sliders at 1, three sliders at 2 and the
// countdown at 3. The indices in the tests are these positions. The models are members so that a
// test can change them before show() and look into them afterwards.
struct PagedSliderTest : alert_test::AlertTest {
    std::shared_ptr<SliderPagesRecorder> recorder = std::make_shared<SliderPagesRecorder>();
    std::shared_ptr<JVSmartActionDialogTwoSliderDefaultModel> two = std::make_shared<JVSmartActionDialogTwoSliderDefaultModel>();
    std::shared_ptr<JVSmartActionDialogThreeSliderDefaultModel> three = std::make_shared<JVSmartActionDialogThreeSliderDefaultModel>();
    std::shared_ptr<JVSmartActionDialogTimerDefaultModel> timer = std::make_shared<JVSmartActionDialogTimerDefaultModel>();
    std::vector<JVSmartActionDialogModelPtr> models;

    void SetUp() override
    {
        // The override replaces the base set-up, so that one is called by hand, ahead of
        // everything else.
        AlertTest::SetUp();
        two->setDialogTitle("Light");
        // The six sliders start at 30, 40, 50, 20, 60 and 70, so a number in the log points to one
        // slider.
        two->setSaturabilityModel(pagedLevel(40));
        two->setIntensityModel(pagedLevel(50));
        three->setDialogTitle("Colour light");
        three->setColoursModel(pagedHue(20));
        three->setSaturabilityModel(pagedLevel(60));
        three->setIntensityModel(pagedLevel(70));
        timer->setDialogTitle("Timer");
        // The countdown time and the wheel's default below differ, 600 against 90, so a test can
        // tell which of the two a page has used.
        timer->setDialogTimer(600);
        timer->setTimerSetType(1);
        timer->setDialogDefaultTimer(90);
        timer->setNeedBottomButton(true);
        models = { pagedHue(30), two, three, timer };
    }
    JVSmartActionDialogManager show()
    {
        auto m = JVSmartActionDialog::showDialogWithModels(models, recorder);
        settle();
        window->layoutIfNeeded();
        return m;
    }
    void tapTab(const JVSmartActionDialogManager& m, long i)
    {
        auto tabs = std::dynamic_pointer_cast<JVSmartActionDialogCollectionTopView>(m->topView());
        auto cell = tabs->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(i, 0));
        ASSERT_NE(cell, nullptr) << "tab " << i;
        ASSERT_TRUE(UITestDriver::tapView(*cell));
        // The change of page must be finished before page() looks for the new cell.
        settle();
        window->layoutIfNeeded();
    }
    template<class Cell> std::shared_ptr<Cell> page(const JVSmartActionDialogManager& m, long i)
    {
        // A collection view hands out cells only for items on screen, so tapTab has to bring page
        // i in first. The cast gives null for a page of another kind, which is how the countdown
        // test sees that its page has changed.
        auto pages = std::dynamic_pointer_cast<JVSmartActionDialogCenterCollectionView>(m->centerView());
        return std::dynamic_pointer_cast<Cell>(pages->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(i, 0)));
    }
};

} // namespace

TEST_F(PagedSliderTest, EverySliderPageReportsWithItsOwnIndex)
{
    auto m = show();
    ASSERT_NE(m, nullptr);

    auto colour = page<JVSmartActionDialogColoursSliderCell>(m, 0);
    ASSERT_NE(colour, nullptr);
    auto palette = colour->sliderView();
    palette->slider()->setValue(55);
    palette->onSliderValueChanged(*palette->slider()); // a move: the paged dialog waits for the release
    // The thumb is put back by hand, so plus leads to 31; from 55 it would lead to 56.
    palette->slider()->setValue(30);
    ASSERT_TRUE(UITestDriver::tapView(*palette->addButton()));
    // The wait gives a delayed report of the earlier move time to appear, so the single colour
    // counted next is known to come from the tap.
    settle();
    ASSERT_EQ(recorder->colours.size(), 1u);
    const auto c31 = palette->colorInProgress(31);
    // The match is nearly exact because both colours are read from the same bar at position 31.
    EXPECT_NEAR(recorder->colours[0]->red(), c31->red(), 1e-9);
    EXPECT_NEAR(recorder->colours[0]->green(), c31->green(), 1e-9);

    tapTab(m, 1);
    auto pair = page<JVSmartActionDialogColoursSaturabilityCell>(m, 1);
    ASSERT_NE(pair, nullptr);
    // Before anything moves, the cell already holds the start values. The first report needs them:
    // a plus on the saturation logs 41 together with the untouched 50.
    EXPECT_DOUBLE_EQ(pair->saturabilityValue(), 40);
    EXPECT_DOUBLE_EQ(pair->intentityProgress(), 50);
    // Taps alternate between the two sliders, giving 41 50, then 41 49, then 42 49, which shows
    // that each report keeps the last value of the slider that did not move.
    ASSERT_TRUE(UITestDriver::tapView(*pair->view()->saturabilitySliderView()->addButton()));
    ASSERT_TRUE(UITestDriver::tapView(*pair->view()->intentityView()->subButton()));
    ASSERT_TRUE(UITestDriver::tapView(*pair->view()->saturabilitySliderView()->addButton()));
    auto sat = pair->view()->saturabilitySliderView();
    sat->slider()->setValue(45.2f);
    sat->onSliderValueChanged(*sat->slider()); // every move counts here

    tapTab(m, 2);
    auto trio = page<JVSmartActionDialogColoursSaturabilityIntensityCell>(m, 2);
    ASSERT_NE(trio, nullptr);
    EXPECT_DOUBLE_EQ(trio->colorProgress(), 20);
    // The intensity moves first, so its report "all 20 60 71" must take the position and the
    // saturation from their starts, before either slider has been touched.
    ASSERT_TRUE(UITestDriver::tapView(*trio->view()->intensityView()->addButton()));
    ASSERT_TRUE(UITestDriver::tapView(*trio->view()->coloursView()->addButton()));
    ASSERT_TRUE(UITestDriver::tapView(*trio->view()->saturabilityView()->subButton()));
    settle();

    // One comparison covers the order, the page indices and the absence of extra reports. The
    // palette's bare move to 55 is missing from it, and a tap on a tab logs the tab and no values.
    EXPECT_EQ(recorder->log, (std::vector<std::string> { "colour 31 @0", "tab 1", "levels 41 50 @1", "levels 41 49 @1",
                                 "levels 42 49 @1", "levels 45 49 @1", "tab 2", "all 20 60 71 @2", "all 21 60 71 @2",
                                 "all 21 59 71 @2" }));
    // The first report of the trio carries the colour read at its start position.
    ASSERT_EQ(recorder->colours.size(), 4u);
    // Page 0 gave one colour and the three-slider page gave three, so index 1 is the first of the
    // latter.
    const auto c20 = trio->view()->colorInProgress(20);
    EXPECT_NEAR(recorder->colours[1]->red(), c20->red(), 1e-9);
    EXPECT_NEAR(recorder->colours[1]->blue(), c20->blue(), 1e-9);
    m->dismiss();
    settle(1);
}

TEST_F(PagedSliderTest, StartingACountdownReportsTheSecondsAndTurnsThePageIntoTheCountdown)
{
    auto m = show();
    tapTab(m, 3);
    // The dialog's own bottom view is hidden on this page; the start button tapped below belongs
    // to the wheel.
    EXPECT_TRUE(m->bottomView()->isHidden());
    auto wheel = page<JVSmartActionDialogTimerSetCell>(m, 3);
    ASSERT_NE(wheel, nullptr);
    EXPECT_DOUBLE_EQ(wheel->timerView()->timer(), 90) << "the wheel opens on the default";
    ASSERT_TRUE(UITestDriver::tapView(*wheel->timerView()->bottomBtn()));
    settle();
    EXPECT_EQ(recorder->log, (std::vector<std::string> { "tab 3", "start 90 @3" }));
    // Starting writes into the caller's model: it is marked as set, and its time of 600 is
    // replaced by the 90 picked on the wheel.
    EXPECT_TRUE(timer->hasSetTimer());
    EXPECT_DOUBLE_EQ(timer->dialogTimer(), 90);
    // The cell is looked up again because the index stays the same while its type changes; the
    // earlier pointer still refers to the wheel.
    auto running = page<JVSmartActionDialogTimerCell>(m, 3);
    ASSERT_NE(running, nullptr) << "the page is the running countdown now";
    EXPECT_TRUE(running->timerView()->isCounting());
    // 90 seconds are 1 minute 30, and the label is read before the first second has been counted
    // off.
    EXPECT_EQ(running->timerView()->timerLabel()->text(), "00:01:30");
    m->dismiss();
    settle(1);
}

TEST_F(PagedSliderTest, AThreeSliderPageWithoutAColourStillReportsEachLevelInItsPlace)
{
    // The models are changed before show() uses them. With the three-slider model alone in the
    // list, its page is index 0 and no tab has to be tapped.
    three->setColoursModel(nullptr);
    models = { three };
    auto m = show();
    auto trio = page<JVSmartActionDialogColoursSaturabilityIntensityCell>(m, 0);
    ASSERT_NE(trio, nullptr);
    trio->view()->saturabilityView()->addOneStep();
    trio->view()->intensityView()->subOneStep();
    // Without a colour model the position is reported as 0, and the levels keep their places: 61
    // stays in the saturation's slot and does not move up into the one of the colour.
    EXPECT_EQ(recorder->log, (std::vector<std::string> { "all 0 61 70 @0", "all 0 61 69 @0" }));
    m->dismiss();
    settle(1);
}

TEST_F(PagedSliderTest, ATwoSliderViewMadeWithAModelGivesTheSaturationTheColourTemperatureLookButACellDoesNot)
{
    // Hides the fixture's member of the same name and makes a new model on each call. Making a
    // view changes the type in its model, so the view and the cell must not share one.
    auto two = [](std::uint64_t asked) {
        auto saturation = std::make_shared<JVSmartActionDialogSliderNumberDefaultModel>();
        saturation->setModelType(asked);
        auto intensity = std::make_shared<JVSmartActionDialogSliderNumberDefaultModel>();
        intensity->setModelType(asked);
        auto m = std::make_shared<JVSmartActionDialogTwoSliderDefaultModel>();
        m->setSaturabilityModel(saturation);
        m->setIntensityModel(intensity);
        return m;
    };
    // Type 2 is left out, because writing 2 over it could not be seen.
    for (std::uint64_t asked : { 0u, 3u, 4u }) {
        auto model = two(asked);
        auto view = JVSmartActionDialogSaturabilityIntentityView::silderViewWithModel(model);
        // The factory writes the new type into the caller's own sub-model, where it remains after
        // the view is made.
        EXPECT_EQ(model->saturabilityModel()->modelType(), 2u) << asked;
        EXPECT_EQ(model->intensityModel()->modelType(), asked) << "the intensity keeps its look";
        EXPECT_FALSE(view->saturabilitySliderView()->sliderImageView()->isHidden()) << "the band under the saturation";

        auto kept = two(asked);
        auto cell = std::make_shared<JVSmartActionDialogColoursSaturabilityCell>();
        // Giving a model to an existing cell leaves the type as asked, so whoever wants the
        // colour-temperature look on a page must ask for type 2 in the model.
        cell->setModel(kept);
        EXPECT_EQ(kept->saturabilityModel()->modelType(), asked) << "a cell's view was made before it had a model";
    }
}
