// The chime writes: a digital chime writes the ring time and then the
// type, and the one answer comes only when both writes have ended; other
// types write the type alone; a ring time out of range writes nothing.
// The pop-up's rows, its stepper, its done button and its slide.

#include <gtest/gtest.h>

#include <algorithm>

#include "features/camera/classic/JVCameraBellService.h"
#include "features/camera/classic/JVSelectBellTypeView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIBlurEffect.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "tests/support/AppResources.h"
#include "platform/foundation/Dispatch.h"

namespace {

// Answers each write when the test says so, in any order.
struct HeldWriter : JVCameraDPWriting {
    // supportsDP and currentValue both read this flag, so a camera without the time point neither
    // offers point 166 nor reports a value for it.
    bool hasTime { true };
    // One held write: what was asked for, and both callbacks, so that the test can end it later by
    // calling either one.
    struct Write {
        std::string dp;
        Value value;
        std::function<void()> done;
        std::function<void(const NSError&)> failed;
    };
    // Kept in the order the writes came in, so index 0 is the earliest and back() the latest.
    std::vector<Write> writes;
    bool supportsDP(const std::string& dp) const override { return dp == "165" || (dp == "166" && hasTime); }
    Value currentValue(const std::string& dp) const override
    {
        // The type is text here while the time below is a number. getBellInfo hands both on as
        // integers, so this "2" has to reach its callback as 2.
        if (dp == "165")
            return Value("2");
        // Without the time point this is a default Value, not a number; getBellInfo is expected to
        // turn it into 5 seconds.
        return dp == "166" && hasTime ? Value(12) : Value();
    }
    void write(const Value& value, const std::string& dp, std::function<void()> done,
        std::function<void(const NSError&)> failed) override
    {
        // Nothing is answered here. The callbacks are moved into the list, so a write stays open
        // until the test calls one of them.
        writes.push_back({ dp, value, std::move(done), std::move(failed) });
    }
};

// Counts rather than flags, so that an answer given twice shows up as 2.
struct Outcome {
    int successes { 0 }, failures { 0 };
};

TEST(ClassicBellService, OneAnswerAfterEveryWriteHasEnded)
{
    // Answers are looked for after runUntilIdle() has run on this thread, so the thread is made
    // the main one before the service is used.
    NSRunLoop::adoptCurrentThreadAsMain();
    struct Case {
        const char* name;
        std::int64_t mode;
        bool hasTime;
        std::vector<std::string> dps; // in write order
        std::vector<bool> answers;    // per write, answered last to first
        bool success;
    };
    // The first four rows go through each pairing of written and failed for two writes, and only
    // the pair with both written may succeed. The last three rows have a single write, whose
    // answer is the outcome.
    const Case cases[] = {
        { "digital, both written", 2, true, { "166", "165" }, { true, true }, true },
        { "digital, time fails", 2, true, { "166", "165" }, { false, true }, false },
        { "digital, type fails", 2, true, { "166", "165" }, { true, false }, false },
        { "digital, both fail", 2, true, { "166", "165" }, { false, false }, false },
        { "digital without a time point", 2, false, { "165" }, { true }, true },
        { "mechanical", 1, true, { "165" }, { true }, true },
        { "none", 3, true, { "165" }, { false }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto writer = std::make_shared<HeldWriter>();
        writer->hasTime = c.hasTime;
        Outcome outcome;
        // The service is a temporary and is gone when this statement ends, while the writes are
        // answered further down. What the pending answer needs must therefore live in the
        // callbacks, not in the service object.
        JVCameraBellService().setBellTime(12, c.mode, writer, [&] { ++outcome.successes; },
            [&](const NSError&) { ++outcome.failures; });
        // A wrong count ends the test here, because the loops below index the writes, dps and
        // answers together.
        ASSERT_EQ(writer->writes.size(), c.dps.size());
        for (std::size_t i = 0; i < c.dps.size(); ++i)
            EXPECT_EQ(writer->writes[i].dp, c.dps[i]);
        // The type is the last write whether or not a time goes before it, so back() finds it in
        // both shapes. Mode 2 is expected as the text "2".
        EXPECT_EQ(writer->writes.back().value, Value(std::to_string(c.mode))) << "the type goes as text";
        if (c.dps.size() == 2) {
            EXPECT_EQ(writer->writes[0].value, Value(12)) << "the time goes as a number";
        }
        // The later write answers first; nothing is said until the other has.
        for (std::size_t k = writer->writes.size(); k-- > 0;) {
            // With two writes k is 1 and then 0. The second pass runs after the type has been
            // answered, and both counts must still be 0 because the time is open.
            NSRunLoop::runUntilIdle();
            EXPECT_EQ(outcome.successes + outcome.failures, 0);
            if (c.answers[k])
                writer->writes[k].done();
            else
                writer->writes[k].failed(NSError("Test", 1, "no report"));
        }
        NSRunLoop::runUntilIdle();
        // The two counts add up to 1 in each row. When both writes fail, that means one failure
        // and not two.
        EXPECT_EQ(outcome.successes, c.success ? 1 : 0);
        EXPECT_EQ(outcome.failures, c.success ? 0 : 1);
    }
}

TEST(ClassicBellService, RefusesWhatItCannotWrite)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    struct Case {
        std::int64_t seconds, mode;
    };
    // 4 and 31 are one second outside the range of 5 to 30, with a valid mode; 0 and 4 are one
    // outside modes 1 to 3, with a valid time. Each refusal therefore has a single cause.
    for (auto c : { Case { 4, 2 }, Case { 31, 2 }, Case { 12, 0 }, Case { 12, 4 } }) {
        auto writer = std::make_shared<HeldWriter>();
        Outcome outcome;
        JVCameraBellService().setBellTime(c.seconds, c.mode, writer, [&] { ++outcome.successes; },
            [&](const NSError&) { ++outcome.failures; });
        // Looked at before the loop runs, so the call itself must not have written. The failure is
        // counted only after the loop has run.
        EXPECT_TRUE(writer->writes.empty()) << c.seconds << " " << c.mode;
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.successes, 0);
    }
    auto writer = std::make_shared<HeldWriter>();
    // The current values come back at once; the failure block is never called.
    std::vector<std::pair<std::int64_t, std::int64_t>> infos;
    auto keep = [&](std::int64_t seconds, std::int64_t type) { infos.emplace_back(seconds, type); };
    auto never = [](const NSError&) { ADD_FAILURE() << "no failure"; };
    JVCameraBellService service;
    service.getBellInfo(*writer, keep, never);
    // The same writer now lacks its time point, so the second read has to fall back to 5 seconds
    // while the type is still 2.
    writer->hasTime = false;
    service.getBellInfo(*writer, keep, never);
    // The whole list is compared, so a callback that came twice would fail here as well. The loop
    // has not been run, which holds the service to answering inside the call.
    EXPECT_EQ(infos, (std::vector<std::pair<std::int64_t, std::int64_t>> { { 12, 2 }, { 5, 2 } }));
    EXPECT_EQ(JVCameraBellService::getBellList().size(), 3u);
}

TEST(ClassicBellPopUp, RowsOpenTheStepperOnlyForADigitalChimeWithATimePoint)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    testsupport::ScopedAppResources resources;
    for (bool hasTime : { true, false }) {
        SCOPED_TRACE(hasTime);
        auto writer = std::make_shared<HeldWriter>();
        writer->hasTime = hasTime;
        auto bell = std::make_shared<JVSelectBellTypeView>(CGRect { 0, 0, 375, 667 });
        bell->setWriter(writer);
        bell->show();
        EXPECT_TRUE(bell->doneButton()->isHidden()) << "hidden until a row is chosen";
        bell->selectRow(1);
        EXPECT_FALSE(bell->doneButton()->isHidden());
        // Rows count from 0 and currentRow() from 1, so row 1 reads back as 2, the value written
        // as the digital type.
        EXPECT_EQ(bell->currentRow(), 2);
        EXPECT_EQ(bell->isExpand(), hasTime);
        auto index = NSIndexPath::indexPathForRow_inSection(1, 0);
        // A plain row is 70 high; the open one gains 50 for the stepper.
        EXPECT_EQ(bell->tableView()->rectForRowAtIndexPath(index).size.height, hasTime ? 120 : 70);
        auto digital = bell->cellAt(1);
        ASSERT_TRUE(digital);
        // The stepper is hidden rather than left out when there is no time point, so the checks
        // below can work it in both passes.
        EXPECT_EQ(digital->timeView()->isHidden(), !hasTime);
        EXPECT_EQ(digital->subTitleLabel()->isHidden(), !hasTime);
        EXPECT_EQ(digital->subTitleLabel()->text(), "Ring duration");
        EXPECT_EQ(digital->lineView()->frame().maxY(), hasTime ? 120 : 70) << "the line follows the row's foot";
        EXPECT_EQ(digital->timeView()->getTime(), 5u) << "the stepper starts at 5 s";
        digital->timeView()->minusAction();
        EXPECT_EQ(digital->timeView()->getTime(), 5u) << "never below 5 s";
        // Thirty presses of at least one second each would lead from 5 to 35 or beyond, so
        // stopping at 30 shows the limit at work.
        for (int i = 0; i < 30; ++i)
            digital->timeView()->plusAction();
        EXPECT_EQ(digital->timeView()->getTime(), 30u) << "never above 30 s";
        EXPECT_EQ(bell->second(), 30) << "the stepper's value reaches the pop-up through the cell";
        bell->selectRow(1);
        EXPECT_EQ(bell->isExpand(), hasTime) << "the chosen row again changes nothing";
        bell->selectRow(0);
        EXPECT_FALSE(bell->isExpand());
        EXPECT_EQ(bell->currentRow(), 1);
        // The index path still names the digital row, which has to shrink back once another row is
        // chosen.
        EXPECT_EQ(bell->tableView()->rectForRowAtIndexPath(index).size.height, 70);
        EXPECT_EQ(bell->second(), 30) << "kept for a later digital choice";
    }
}

} // namespace

TEST(ClassicBellPopUp, TheChosenRowIsCheckedAndDarkAndTheOthersFaded)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    testsupport::ScopedAppResources resources;
    auto bell = std::make_shared<JVSelectBellTypeView>(CGRect { 0, 0, 375, 667 });
    bell->setWriter(std::make_shared<HeldWriter>());
    bell->show();
    ASSERT_EQ(bell->tableView()->numberOfRowsInSection(0), 3);
    for (std::size_t row = 0; row < 3; ++row) {
        auto cell = bell->cellAt(row);
        ASSERT_TRUE(cell) << row;
        // The two marks are the button's normal and highlighted pictures, so a row is checked by
        // highlighting its button, not by selecting it.
        ASSERT_TRUE(cell->selectButton()->imageForState(UIControlStateNormal)) << "the empty mark is drawn";
        ASSERT_TRUE(cell->selectButton()->imageForState(UIControlStateHighlighted)) << "the checked mark is drawn";
        EXPECT_FALSE(cell->selectButton()->isUserInteractionEnabled()) << "the row takes the tap";
        EXPECT_FALSE(cell->selectButton()->isHighlighted()) << "nothing is chosen at first";
        EXPECT_EQ(cell->titleLabel()->text(), bell->dataSource()[row]);
        EXPECT_EQ(cell->lineView()->isHidden(), row == 2) << "no line under the last row";
    }
    // Row 2 is a first choice. Row 0 then replaces it, which shows that the old row loses its mark
    // and fades again.
    for (std::size_t chosen : { 2u, 0u }) {
        SCOPED_TRACE(chosen);
        bell->selectRow(chosen);
        for (std::size_t row = 0; row < 3; ++row) {
            // Fetched again after the choice, so the checks hold even if choosing a row rebuilds
            // the cells.
            auto cell = bell->cellAt(row);
            EXPECT_EQ(cell->selectButton()->isHighlighted(), row == chosen) << row;
            EXPECT_DOUBLE_EQ(cell->titleLabel()->textColor()->alpha(), row == chosen ? 1.0 : 0.5) << row;
            EXPECT_EQ(cell->accessibilityLabel(), cell->titleLabel()->text()) << "a row is tapped by its title";
        }
    }
}

// Below the screen until shown; slides up, then down and out of the view tree.
TEST(ClassicBellPopUp, SlidesUpBlurredAndDownAndAway)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    testsupport::ScopedAppResources resources;
    // Time moves only when the test advances it, so the pop-up can be looked at in the middle of
    // its slide.
    auto clock = ManualClock::install();
    auto host = std::make_shared<UIView>(CGRect { 0, 0, 375, 667 });
    auto bell = std::make_shared<JVSelectBellTypeView>(CGRect { 0, 0, 375, 667 });
    auto blur = std::dynamic_pointer_cast<UIBlurEffect>(bell->effect());
    ASSERT_TRUE(blur) << "blurs what lies behind";
    EXPECT_EQ(blur->style(), UIBlurEffectStyle::ExtraLight);
    EXPECT_EQ(bell->frame().origin.y, 667) << "waits just below the screen";
    EXPECT_EQ(bell->doneButton()->frame().origin.y, 667) << "the done button waits below too";
    host->addSubview(bell);
    bell->setWriter(std::make_shared<HeldWriter>());
    bell->show();
    // The frame takes its final value at once while the layer's animation still runs, so the end
    // position can be read before the clock moves.
    EXPECT_EQ(bell->frame().origin.y, 0);
    EXPECT_FALSE(bell->layer()->animationKeys().empty()) << "it slides";
    bell->selectRow(0);
    // The host is 667 high, so the button's lower edge stands at 627.
    EXPECT_EQ(bell->doneButton()->frame().maxY(), 667 - 40) << "the done button rises to 40 above the foot";
    bell->removeView();
    EXPECT_FALSE(bell->isShown());
    EXPECT_EQ(bell->frame().origin.y, JV_ScreenHeight() - JV_NaviBarHeight() - JV_TabBarHeight());
    EXPECT_TRUE(bell->superview()) << "still sliding";
    // Moves the clock past the end of the slide; running the loop then lets the pop-up leave its
    // superview.
    clock->advance(0.5);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(bell->superview()) << "gone when the slide ends";
    EXPECT_TRUE(bell->isHidden());
}

// The platform's blur only tints: whatever lies under the pop-up must not
// read through its sheet, dark panel or light.
TEST(ClassicBellPopUp, TheSheetBlursWhatLiesBehindIt)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    testsupport::ScopedAppResources resources;
    auto clock = ManualClock::install();
    // Behind the sheet: black, white, or 4-point black stripes on white.
    enum class Behind { Black, White, Stripes };
    // Each call builds its own host and pop-up, lets the slide end and lays the host out before
    // drawing it. At scale 1 a pixel position is the same as a position in the view.
    auto sheetOver = [&](Behind behind) {
        auto host = std::make_shared<UIView>(CGRect { 0, 0, 375, 667 });
        host->setBackgroundColor(behind == Behind::Black ? UIColor::blackColor() : UIColor::whiteColor());
        if (behind == Behind::Stripes)
            for (int x = 0; x < 375; x += 8) {
                // Stripes start every 8 points and are 4 wide, so black and white share the width
                // in equal bands.
                auto stripe = std::make_shared<UIView>(CGRect { double(x), 0, 4, 667 });
                stripe->setBackgroundColor(UIColor::blackColor());
                host->addSubview(stripe);
            }
        auto bell = std::make_shared<JVSelectBellTypeView>(CGRect { 0, 0, 375, 667 });
        host->addSubview(bell);
        bell->show();
        clock->advance(0.5);
        NSRunLoop::runUntilIdle();
        host->layoutIfNeeded();
        return ViewRenderer::snapshot(*host, 1);
    };
    // Bits 16 to 23 hold the red value. The backgrounds are black and white, so one channel is
    // enough to compare them.
    auto red = [](const UIImagePtr& p, int x, int y) { return int((p->pixelAt(x, y) >> 16) & 0xFF); };
    // Below the rows, where only the sheet lies.
    const int y = 600;
    auto overBlack = sheetOver(Behind::Black), overWhite = sheetOver(Behind::White);
    ASSERT_TRUE(overBlack && overWhite);
    EXPECT_GT(red(overBlack, 20, y), 150) << "the extra-light sheet lightens even black";
    EXPECT_LT(red(overBlack, 20, y), red(overWhite, 20, y)) << "what lies behind still tells through, softly";
    auto overStripes = sheetOver(Behind::Stripes);
    ASSERT_TRUE(overStripes);
    int lightest = 0, darkest = 255;
    // Sixteen columns span two whole periods: 100 to 103 lie over white, 104 to 107 over black,
    // and the same again up to 115. Both colours are sampled, so a sheet that only tinted would
    // show a wide spread.
    for (int x = 100; x < 116; ++x) {
        lightest = std::max(lightest, red(overStripes, x, y));
        darkest = std::min(darkest, red(overStripes, x, y));
    }
    EXPECT_LT(lightest - darkest, 12) << "the stripes are smeared into an even grey";
    EXPECT_LT(lightest, red(overWhite, 20, y)) << "of their mixed colour";
}
