// The countdown setting wheel and the single countdown dialog on the manual
// clock: the wheel never offers more than the maximum, picks come back as
// seconds, a start turns the page into the running countdown, and an ended
// or cancelled countdown reports 0 once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/panel/actiondialog/JVSmartActionDialog.h"
#include "features/panel/actiondialog/JVSmartActionDialogDefaultModels.h"
#include "features/panel/actiondialog/JVSmartActionDialogTimerContentView.h"
#include "features/panel/actiondialog/JVSmartActionDialogTimerSetView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/dialog/JVActionDialogView.h"

namespace {

// The dialog timer serves twice: here it is the wheel's maximum, while a model with hasSetTimer
// counts down from that same field. Tests of a running count therefore overwrite it after this
// call.
std::shared_ptr<JVSmartActionDialogTimerDefaultModel> countdown(double maximum, std::uint64_t type, double picked = 0)
{
    auto m = std::make_shared<JVSmartActionDialogTimerDefaultModel>();
    m->setDialogTitle("Countdown");
    m->setDialogTimer(maximum);
    m->setTimerSetType(type);
    m->setDialogDefaultTimer(picked);
    m->setNeedBottomButton(true);
    return m;
}

// The events list gathers what the wheel sends through its center event block and is not cleared
// between wheels, so checks read its last entry.
struct TimerSetTest : alert_test::AlertTest {
    std::vector<double> events;

    // The block is installed before the view joins the window and settles, so the event for the
    // opening selection is recorded too.
    std::shared_ptr<JVSmartActionDialogTimerSetView> wheel(const std::shared_ptr<JVSmartActionDialogTimerDefaultModel>& model)
    {
        auto view = JVSmartActionDialogTimerSetView::timerViewWithModel(model);
        view->setFrame(CGRect::make(0, 0, 375, 280));
        view->setCenterEventBlock([this](const Value& e) { events.push_back(e["timer"].doubleValue()); });
        window->addSubview(view);
        settle();
        return view;
    }
    // What the wheel offers in each column now.
    static std::vector<size_t> rows(JVSmartActionDialogTimerSetView& view)
    {
        std::vector<size_t> out;
        for (long k = 0; k < view.components(); ++k)
            out.push_back(view.pickerView()->columnAt(k)->datas().size());
        return out;
    }
    // Selecting a row can shorten the columns to its right, so the wheel settles before the caller
    // reads rows or seconds.
    void pick(JVSmartActionDialogTimerSetView& view, long row, long column)
    {
        view.pickerView()->selectRow_inComponent_animated(row, column, false);
        settle();
    }
    static std::vector<long> selected(JVSmartActionDialogTimerSetView& view)
    {
        std::vector<long> out;
        for (long k = 0; k < view.components(); ++k)
            out.push_back(view.pickerView()->selectedRowInComponent(k));
        return out;
    }
};

} // namespace

TEST_F(TimerSetTest, TheWheelNeverOffersMoreThanTheMaximum)
{
    // One pick and what must hold after it. Steps run in order on the same wheel, so each starts
    // from the selection the previous one left.
    struct Step {
        long row, column;
        std::vector<size_t> rows;
        double seconds;
    };
    struct Case {
        double maximum;
        std::uint64_t type;
        std::vector<size_t> start;
        std::vector<Step> steps;
    };
    // Traced for 5400: hours 0 and 1 make 2 rows. Hour 1 leaves 1800 s, so minutes 0 to 30 make 31
    // rows, and minute 30 leaves nothing, so seconds shrink to 1 row. Going back to hour 0 keeps
    // minute 30 and gives 1800 s with full columns again. For 7200, moving from 1 h 45 min to hour
    // 2 pulls minute 45 down to 0, so the result is 7200 and not 9900.
    const Case cases[] = {
        // 1 h 30 min in seconds: three columns, only the last hour and its last minute cut short.
        { 5400, 1, { 2, 60, 60 }, { { 1, 0, { 2, 31, 60 }, 3600 }, { 30, 1, { 2, 31, 1 }, 5400 }, { 0, 0, { 2, 60, 60 }, 1800 } } },
        // 90 s: minutes and seconds.
        { 90, 1, { 2, 60 }, { { 1, 0, { 2, 31 }, 60 }, { 30, 1, { 2, 31 }, 90 }, { 0, 0, { 2, 60 }, 30 } } },
        // 2 h in hours and minutes: the last hour offers minute 0 only.
        { 7200, 0, { 3, 60 }, { { 1, 0, { 3, 60 }, 3600 }, { 45, 1, { 3, 60 }, 6300 }, { 2, 0, { 3, 1 }, 7200 } } },
    };
    for (const auto& c : cases) {
        auto view = wheel(countdown(c.maximum, c.type));
        EXPECT_EQ(rows(*view), c.start) << c.maximum;
        for (const auto& s : c.steps) {
            pick(*view, s.row, s.column);
            EXPECT_EQ(rows(*view), s.rows) << c.maximum << " after row " << s.row << " of column " << s.column;
            EXPECT_DOUBLE_EQ(view->timer(), s.seconds) << c.maximum << " after row " << s.row << " of column " << s.column;
            EXPECT_DOUBLE_EQ(events.back(), s.seconds);
            EXPECT_DOUBLE_EQ(view->model()->dialogDefaultTimer(), s.seconds) << "every pick is written back";
            EXPECT_LE(view->timer(), c.maximum);
        }
        // The wheel leaves the window before the next case adds its own at the same frame.
        view->removeFromSuperview();
    }
}

TEST_F(TimerSetTest, TheColumnsAreLabelledByWhatTheyCount)
{
    struct Case {
        double maximum;
        std::uint64_t type;
        std::vector<std::string> units;
    };
    // Type 1 ends in a seconds column in both its cases. Type 0 gives hours and minutes for 7200,
    // but minutes and seconds for 600, where an hour column could hold nothing but 0.
    const Case cases[] = {
        { 5400, 1, { "h", "min", "s" } },
        { 90, 1, { "min", "s" } },
        { 7200, 0, { "h", "min" } },
        { 600, 0, { "min", "s" } },
    };
    for (const auto& c : cases) {
        auto view = wheel(countdown(c.maximum, c.type));
        // This has to be an assert, because the loop below indexes the expected units by column
        // and would read past their end if the wheel had more columns.
        ASSERT_EQ(view->components(), long(c.units.size())) << c.maximum;
        for (long k = 0; k < view->components(); ++k)
            EXPECT_EQ(view->pickerView_middleTextForcomponent(*view->pickerView(), k), c.units[size_t(k)])
                << c.maximum << " column " << k;
        view->removeFromSuperview();
    }
}

TEST_F(TimerSetTest, TheWheelOpensOnTheDefaultAndZeroDisablesStart)
{
    // 3725 s is 1 h (3600), 2 min (120) and 5 s, hence rows 1, 2 and 5.
    auto view = wheel(countdown(7200, 1, 3725));
    EXPECT_EQ(selected(*view), (std::vector<long> { 1, 2, 5 }));
    // Opening alone must have sent an event, and calling back() on an empty vector would be
    // undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_DOUBLE_EQ(events.back(), 3725);
    EXPECT_TRUE(view->bottomBtn()->isEnabled());
    // The picks go down through 125 s and 5 s to 0, so the last of the three is the one that
    // disables the button.
    pick(*view, 0, 0);
    pick(*view, 0, 1);
    pick(*view, 0, 2);
    EXPECT_DOUBLE_EQ(events.back(), 0);
    EXPECT_FALSE(view->bottomBtn()->isEnabled()) << "nothing to start";
    // With hours and minutes at 0, row 7 of the seconds column is 7 s, which is also what the
    // start below must report.
    pick(*view, 7, 2);
    EXPECT_TRUE(view->bottomBtn()->isEnabled());

    std::vector<double> started;
    view->setClickStartBlock([&](double s) { started.push_back(s); });
    ASSERT_TRUE(UITestDriver::tapView(*view->bottomBtn()));
    EXPECT_EQ(started, std::vector<double> { 7 });
}

TEST_F(TimerSetTest, TheWheelLeavesRoomForTheStartButtonUnlessTheSheetHasASaveButton)
{
    // The model from countdown() asks for the bottom button in both rounds. Without a save button
    // the picker gives up 48 of the view's 280 points to the start button; with one it keeps the
    // full height.
    for (bool sure : { false, true }) {
        auto model = countdown(600, 1);
        model->setNeedSureButton(sure);
        auto view = wheel(model);
        view->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(view->pickerView()->frame().size.height, sure ? 280 : 280 - 48) << sure;
        view->removeFromSuperview();
    }
}

namespace {

// Runs the whole dialog instead of the bare wheel. The results list takes the seconds passed to
// the dialog's callback, both for a start and for an end or a cancel, and it outlives a single
// dialog, so tests that open several clear it in between.
struct CountdownDialogTest : TimerSetTest {
    std::vector<double> results;
    JVSmartActionDialogManager open(const std::shared_ptr<JVSmartActionDialogTimerDefaultModel>& model)
    {
        auto m = JVSmartActionDialog::showTimerFunctionDialogWithModel(model, [this](double s) { results.push_back(s); });
        // An EXPECT, since GoogleTest's ASSERT macros return without a value and cannot be used in
        // a function that returns one.
        EXPECT_NE(m, nullptr);
        settle();
        window->layoutIfNeeded();
        return m;
    }
    // The cast gives null when the center view has another type, which is why callers assert on
    // the page before using it.
    static std::shared_ptr<JVSmartActionDialogTimerContentView> page(const JVSmartActionDialogManager& m)
    {
        return std::dynamic_pointer_cast<JVSmartActionDialogTimerContentView>(m->centerView());
    }
    // Advances in steps of one second and drains the run loop after each, so work posted by one
    // tick is done before the next tick is due.
    void seconds(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock->advance(1);
            NSRunLoop::runUntilIdle();
        }
    }
};

} // namespace

TEST_F(CountdownDialogTest, ARunningCountdownEndsOnceWith0)
{
    struct Case {
        double seconds;
        std::string shownAfter3;
        std::vector<double> results;
    };
    // 3661 less 3 is 3658, or 01:00:58. A count of 1 ends but leaves its last text standing. Zero
    // starts nothing and reports nothing, while a negative time reports its end without showing a
    // text. 90.9 drops its fraction and counts from 90, so 87 is left after 3 s.
    const Case cases[] = {
        { 3661, "01:00:58", {} },
        { 1, "00:00:01", { 0 } },
        { 0, "", {} },
        { -5, "", { 0 } },
        { 90.9, "00:01:27", {} },
    };
    for (const auto& c : cases) {
        results.clear();
        auto model = countdown(0, 1);
        model->setDialogTimer(c.seconds);
        // The flag makes the page open on the running countdown instead of the wheel, so it must
        // be set before the dialog is opened.
        model->setHasSetTimer(true);
        auto m = open(model);
        auto content = page(m);
        ASSERT_NE(content, nullptr);
        EXPECT_FALSE(content->timerView()->isHidden()) << c.seconds;
        EXPECT_TRUE(content->timerSetView()->isHidden()) << c.seconds;
        seconds(3);
        EXPECT_EQ(content->timerView()->timerLabel()->text(), c.shownAfter3) << c.seconds;
        EXPECT_EQ(results, c.results) << c.seconds;
        // Eight seconds have now passed in all. The counts that ended must stay at one result, and
        // 3661 and 90.9 still have time left.
        seconds(5);
        EXPECT_EQ(results, c.results) << c.seconds << ": the end comes once";
        m->dismiss();
        settle(1);
    }
}

TEST_F(CountdownDialogTest, AStartReportsTheSecondsAndARestartLeavesNoTickOfTheOldCount)
{
    // Without hasSetTimer the page opens on the wheel, with 90 s already picked from a maximum of
    // 3600.
    auto model = countdown(3600, 1, 90);
    auto m = open(model);
    auto content = page(m);
    ASSERT_NE(content, nullptr);
    ASSERT_FALSE(content->timerSetView()->isHidden());
    ASSERT_TRUE(UITestDriver::tapView(*content->timerSetView()->bottomBtn()));
    EXPECT_EQ(results, std::vector<double> { 90 });
    // The start writes its choice into the model, so dialogTimer now holds 90 and the maximum of
    // 3600 is gone from it.
    EXPECT_TRUE(model->hasSetTimer());
    EXPECT_DOUBLE_EQ(model->dialogTimer(), 90);
    // The next text check expects the full 00:01:30, so no second may be counted before it.
    settle(0);
    EXPECT_FALSE(content->timerView()->isHidden()) << "the page turns into the running countdown";
    EXPECT_EQ(content->timerView()->timerLabel()->text(), "00:01:30");
    seconds(10);
    EXPECT_EQ(content->timerView()->timerLabel()->text(), "00:01:20");

    // Cancel: 0, and the caller turns the page back to the wheel.
    ASSERT_TRUE(UITestDriver::tapView(*content->timerView()->bottomBtn()));
    // A cancel reports the same 0 as a natural end, so the callback's value alone does not tell
    // them apart.
    EXPECT_EQ(results, (std::vector<double> { 90, 0 }));
    // The page picks its view from this flag, and the maximum must be put back as well: with the
    // 90 left by the start, the wheel would stop at 90 s. Both have to be set before refreshView()
    // reads the model.
    model->setHasSetTimer(false);
    model->setDialogTimer(3600);
    content->refreshView();
    settle();
    ASSERT_FALSE(content->timerSetView()->isHidden());
    // A maximum of 3600 with type 1 gives three columns, so column 2 is seconds and column 1
    // minutes. The hour stays 0 and the total comes to 30.
    pick(*content->timerSetView(), 30, 2);
    pick(*content->timerSetView(), 0, 1);
    ASSERT_DOUBLE_EQ(content->timerSetView()->timer(), 30);
    ASSERT_TRUE(UITestDriver::tapView(*content->timerSetView()->bottomBtn()));
    EXPECT_EQ(results, (std::vector<double> { 90, 0, 30 }));
    settle(0);
    std::vector<std::string> shown;
    // The old count had 80 s left when it was cancelled, so 100 s is long enough for it to betray
    // itself by a late tick or an end. The text is read before the clock moves, which makes the
    // first entry the untouched 00:00:30.
    for (int i = 0; i < 100; ++i) {
        const std::string t = content->timerView()->timerLabel()->text();
        if (shown.empty() || shown.back() != t)
            shown.push_back(t);
        seconds(1);
    }
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front(), "00:00:30");
    // Comparing strings works here because the texts are zero-padded to the same width, so their
    // alphabetical order is their order in time.
    for (const auto& t : shown)
        EXPECT_LE(t, "00:00:30") << "no tick of the old 90-second count";
    EXPECT_EQ(results, (std::vector<double> { 90, 0, 30, 0 })) << "the new count ends once, the old one never";
}

TEST_F(CountdownDialogTest, TheHiddenCountdownNeverEndsWhileTheWheelShows)
{
    // Ten seconds outlast both the maximum of 5 and the pick of 3, so a hidden count running from
    // either would have ended by now.
    auto model = countdown(5, 1, 3);
    auto m = open(model);
    seconds(10);
    EXPECT_TRUE(results.empty()) << "nothing was started";
    EXPECT_FALSE(page(m)->timerView()->isCounting());
}

TEST_F(CountdownDialogTest, TheEndOfACycledCountdownShowsTheWheelAgain)
{
    for (bool cycle : { false, true }) {
        auto model = countdown(600, 1);
        // Replaces the maximum of 600 with a two-second count, which is over within the three
        // seconds run below.
        model->setDialogTimer(2);
        model->setHasSetTimer(true);
        model->setNeedTimerCycle(cycle);
        auto m = open(model);
        auto content = page(m);
        seconds(3);
        EXPECT_EQ(results, std::vector<double> { 0 }) << cycle;
        // With the cycle flag the page swaps back to the wheel at the end; without it the finished
        // countdown stays in view. The end is reported as a single 0 either way.
        EXPECT_EQ(content->timerSetView()->isHidden(), !cycle) << cycle;
        EXPECT_EQ(content->timerView()->isHidden(), cycle) << cycle;
        results.clear();
        m->dismiss();
        settle(1);
    }
}

TEST_F(CountdownDialogTest, TheSaveButtonWaitsForANonZeroPick)
{
    auto model = countdown(600, 1, 0);
    model->setNeedSureButton(true);
    auto m = open(model);
    // Asking for a save button puts the button row in the dialog's bottom view, and the cast
    // proves that this row is there.
    auto row = std::dynamic_pointer_cast<JVSmartActionDialogButtonsButtonView>(m->bottomView());
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->saveBtn()->isEnabled());
    // This pick goes to the wheel in the center view, yet the button checked next is in the bottom
    // view, so the test covers the link between the two. Row 0 then takes the total back to zero.
    pick(*page(m)->timerSetView(), 4, 0);
    EXPECT_TRUE(row->saveBtn()->isEnabled());
    pick(*page(m)->timerSetView(), 0, 0);
    EXPECT_FALSE(row->saveBtn()->isEnabled());

    // This second model does not ask for a save button, and its dialog opens while the first one
    // is still up, so it is dismissed first.
    auto arrowModel = countdown(600, 1, 0);
    auto m2 = open(arrowModel);
    EXPECT_TRUE(m2->bottomView()->isHidden()) << "no arrow under the wheel's own start button";
    m2->dismiss();
    m->dismiss();
    settle(1);
}
