// The running countdown on the manual clock: what it shows each second,
// its one end event, and a restart that leaves no tick of the old count.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/panel/actiondialog/JVSmartActionDialogDefaultModels.h"
#include "features/panel/actiondialog/JVSmartActionDialogTimerView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "tests/uikit/core/alert/AlertFixture.h"

namespace {

// Keeps the raw event values in ends, because the tests check the payload's type and whether it is
// nil, not just that an event came.
struct CountdownTest : alert_test::AlertTest {
    std::vector<std::string> shown;
    std::vector<Value> ends;

    // The block is installed after the view has its model. The single end expected for -5
    // therefore depends on that end arriving later than this call, not during construction.
    std::shared_ptr<JVSmartActionDialogTimerView> start(double seconds)
    {
        auto model = std::make_shared<JVSmartActionDialogTimerDefaultModel>();
        model->setDialogTimer(seconds);
        model->setHasSetTimer(true);
        model->setNeedBottomButton(true);
        auto view = JVSmartActionDialogTimerView::timerViewWithModel(model);
        view->setBottomEventBlock([this](const Value& e) { ends.push_back(e); });
        return view;
    }
    // Runs the clock one second at a time, noting each new text.
    void run(JVSmartActionDialogTimerView& view, int seconds)
    {
        // Draining before the first advance lets the opening text appear, so a run of n seconds
        // notes up to n + 1 texts: 90.9 run for 2 s gives 01:30, 01:29 and 01:28.
        NSRunLoop::runUntilIdle();
        note(view);
        for (int i = 0; i < seconds; ++i) {
            clock->advance(1);
            NSRunLoop::runUntilIdle();
            note(view);
        }
    }
    // Empty and repeated texts are skipped, so a count that shows nothing leaves the list empty,
    // and a finished one adds no more entries while its last text stays on the label.
    void note(JVSmartActionDialogTimerView& view)
    {
        const std::string t = view.timerLabel()->text();
        if (!t.empty() && (shown.empty() || shown.back() != t))
            shown.push_back(t);
    }
};

} // namespace

TEST_F(CountdownTest, CountsDownEachSecondAndEndsOnceWithTheInteger0)
{
    struct Case {
        double seconds;
        int run;
        std::vector<std::string> first;
        size_t ends;
    };
    // A count of 3 shows 3, 2 and 1 and ends on the third tick, so 00:00:00 is not among the
    // texts. Zero and -5 both show nothing, but -5 sends an end and zero does not.
    const Case cases[] = {
        { 3661, 3, { "01:01:01", "01:01:00", "01:00:59", "01:00:58" }, 0 },
        { 1, 3, { "00:00:01" }, 1 },
        { 0, 3, {}, 0 },
        { -5, 3, {}, 1 },
        { 90.9, 2, { "00:01:30", "00:01:29", "00:01:28" }, 0 },
        { 3, 10, { "00:00:03", "00:00:02", "00:00:01" }, 1 },
    };
    for (const auto& c : cases) {
        shown.clear();
        ends.clear();
        auto view = start(c.seconds);
        run(*view, c.run);
        EXPECT_EQ(shown, c.first) << c.seconds;
        ASSERT_EQ(ends.size(), c.ends) << c.seconds;
        for (const auto& e : ends) {
            // The value check alone would not settle the type, since a double 0.0 also equals 0.
            EXPECT_TRUE(e["timer"].isInteger()) << "an integer 0, not a double";
            EXPECT_EQ(e["timer"].intValue(), 0);
            EXPECT_TRUE(e["isTimerOver"].boolValue());
        }
        // This fails just when a view that has sent its end still says it is counting; cases
        // without an end are left unchecked here.
        EXPECT_FALSE(view->isCounting() && c.ends > 0) << c.seconds;
    }
}

TEST_F(CountdownTest, TheEndComesOneSecondAfterShowing1)
{
    auto view = start(2);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(view->timerLabel()->text(), "00:00:02");
    // The run loop is not drained after this advance, so the tick must change the label within
    // advance() itself.
    clock->advance(1);
    EXPECT_EQ(view->timerLabel()->text(), "00:00:01");
    EXPECT_TRUE(ends.empty());
    // Stops at 1.99 s, just short of the end; the next hundredth brings the total to 2 s.
    clock->advance(0.99);
    EXPECT_TRUE(ends.empty());
    clock->advance(0.01);
    EXPECT_EQ(ends.size(), 1u);
    clock->advance(5);
    EXPECT_EQ(ends.size(), 1u) << "once";
}

TEST_F(CountdownTest, ARestartCancelsTheOldCountSoNoOldTickLandsOnTheNewOne)
{
    auto model = std::make_shared<JVSmartActionDialogTimerDefaultModel>();
    model->setDialogTimer(2);
    auto view = JVSmartActionDialogTimerView::timerViewWithModel(model);
    view->setBottomEventBlock([this](const Value& e) { ends.push_back(e); });
    NSRunLoop::runUntilIdle();
    note(*view);
    // Half a second in, the old count would tick at 1 s and end at 2 s, while the new one ticks at
    // 1.5, 2.5 and 3.5 s. A leftover old count would thus reach its end during the run below.
    clock->advance(0.5);
    auto other = std::make_shared<JVSmartActionDialogTimerDefaultModel>();
    other->setDialogTimer(90);
    // Giving a running view another model with a positive time restarts it from that time, here
    // from 90.
    view->setModel(other);
    run(*view, 3);
    EXPECT_EQ(shown, (std::vector<std::string> { "00:00:02", "00:01:30", "00:01:29", "00:01:28", "00:01:27" }));
    EXPECT_TRUE(ends.empty()) << "the old two-second count never ends the new one";

    // A zero model starts nothing and leaves the running count alone.
    auto zero = std::make_shared<JVSmartActionDialogTimerDefaultModel>();
    // The run above ended on 00:01:27, so one more second must give 00:01:26, without a jump or a
    // restart.
    view->setModel(zero);
    clock->advance(1);
    EXPECT_EQ(view->timerLabel()->text(), "00:01:26");
    EXPECT_TRUE(view->isCounting());
}

TEST_F(CountdownTest, TheButtonLookFollowsTheModelAndATapSendsNilWhileTheCountRuns)
{
    auto view = start(60);
    EXPECT_TRUE(JVSmartActionDialogTimerDefaultModel().needBottomButton() == false) << "a fresh model says NO";
    EXPECT_FALSE(view->bottomBtn()->isHidden());
    // start() sets hasSetTimer, and the button then reads Cancel. The last model of this test
    // leaves the flag unset and gets Start.
    EXPECT_EQ(view->bottomBtn()->titleForState(UIControlStateNormal).value_or(""), "Cancel");
    view->bottomBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_EQ(ends.size(), 1u);
    // A nil payload marks a tap, whereas an end sends a dictionary with timer and isTimerOver.
    EXPECT_TRUE(ends[0].isNil());
    NSRunLoop::runUntilIdle();
    clock->advance(1);
    // The tap merely reports; it does not stop the count, so whoever receives the event has to do
    // that.
    EXPECT_TRUE(view->isCounting());

    // This model and the next have no time set, so they change the look of the button without
    // starting a count.
    auto hidden = std::make_shared<JVSmartActionDialogTimerDefaultModel>();
    hidden->setNeedBottomButton(false);
    view->setModel(hidden);
    EXPECT_TRUE(view->bottomBtn()->isHidden());
    auto startLook = std::make_shared<JVSmartActionDialogTimerDefaultModel>();
    startLook->setNeedBottomButton(true);
    view->setModel(startLook);
    EXPECT_FALSE(view->bottomBtn()->isHidden());
    EXPECT_EQ(view->bottomBtn()->titleForState(UIControlStateNormal).value_or(""), "Start");
}

TEST_F(CountdownTest, TheColonsAreRaisedInTheSystemFace)
{
    auto view = start(3661);
    NSRunLoop::runUntilIdle();
    const NSAttributedString shown = view->timerLabel()->attributedText();
    ASSERT_EQ(shown.string(), "01:01:01");
    // The text is plain ASCII, so the byte index into the string is also the character index for
    // the attributes.
    for (std::size_t i = 0; i < shown.length(); ++i) {
        const NSTextAttributes a = shown.attributesAtIndex(i);
        if (shown.string()[i] == ':') {
            ASSERT_TRUE(a.font) << i;
            EXPECT_EQ(a.font->fontName(), UIFont::systemFontOfSize(64)->fontName()) << i;
            EXPECT_DOUBLE_EQ(a.font->pointSize(), 64) << i;
            // The colon is raised by 5 points, while the digits must carry no offset attribute at
            // all, not even one of 0.
            EXPECT_EQ(a.baselineOffset, std::optional<double>(5)) << i;
        } else {
            EXPECT_FALSE(a.baselineOffset.has_value()) << "digit " << i << " keeps the label's own face";
        }
    }
    view->setBottomEventBlock(nullptr);
}
