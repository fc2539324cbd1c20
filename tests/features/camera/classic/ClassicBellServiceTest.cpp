// The chime writes: a digital chime writes the ring time and then the
// type, and the one answer comes only when both writes have ended; other
// types write the type alone; a ring time out of range writes nothing.
// The pop-up's rows and its done button.

#include <gtest/gtest.h>

#include "features/camera/classic/JVCameraBellService.h"
#include "features/camera/classic/JVSelectBellTypeView.h"
#include "platform/uikit/controls/UIImageView.h"
#include "tests/support/AppResources.h"
#include "platform/foundation/Dispatch.h"

namespace {

// Answers each write when the test says so, in any order.
struct HeldWriter : JVCameraDPWriting {
    bool hasTime { true };
    struct Write {
        std::string dp;
        Value value;
        std::function<void()> done;
        std::function<void(const NSError&)> failed;
    };
    std::vector<Write> writes;
    bool supportsDP(const std::string& dp) const override { return dp == "165" || (dp == "166" && hasTime); }
    Value currentValue(const std::string& dp) const override
    {
        if (dp == "165")
            return Value("2");
        return dp == "166" && hasTime ? Value(12) : Value();
    }
    void write(const Value& value, const std::string& dp, std::function<void()> done,
        std::function<void(const NSError&)> failed) override
    {
        writes.push_back({ dp, value, std::move(done), std::move(failed) });
    }
};

struct Outcome {
    int successes { 0 }, failures { 0 };
};

TEST(ClassicBellService, OneAnswerAfterEveryWriteHasEnded)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    struct Case {
        const char* name;
        std::int64_t mode;
        bool hasTime;
        std::vector<std::string> dps; // in write order
        std::vector<bool> answers;    // per write, answered last to first
        bool success;
    };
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
        JVCameraBellService::setBellTime(12, c.mode, writer, [&] { ++outcome.successes; },
            [&](const NSError&) { ++outcome.failures; });
        ASSERT_EQ(writer->writes.size(), c.dps.size());
        for (std::size_t i = 0; i < c.dps.size(); ++i)
            EXPECT_EQ(writer->writes[i].dp, c.dps[i]);
        EXPECT_EQ(writer->writes.back().value, Value(std::to_string(c.mode))) << "the type goes as text";
        if (c.dps.size() == 2) {
            EXPECT_EQ(writer->writes[0].value, Value(12)) << "the time goes as a number";
        }
        // The later write answers first; nothing is said until the other has.
        for (std::size_t k = writer->writes.size(); k-- > 0;) {
            NSRunLoop::runUntilIdle();
            EXPECT_EQ(outcome.successes + outcome.failures, 0);
            if (c.answers[k])
                writer->writes[k].done();
            else
                writer->writes[k].failed(NSError("Test", 1, "no report"));
        }
        NSRunLoop::runUntilIdle();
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
    for (auto c : { Case { 4, 2 }, Case { 31, 2 }, Case { 12, 0 }, Case { 12, 4 } }) {
        auto writer = std::make_shared<HeldWriter>();
        Outcome outcome;
        JVCameraBellService::setBellTime(c.seconds, c.mode, writer, [&] { ++outcome.successes; },
            [&](const NSError&) { ++outcome.failures; });
        EXPECT_TRUE(writer->writes.empty()) << c.seconds << " " << c.mode;
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.successes, 0);
    }
    auto writer = std::make_shared<HeldWriter>();
    EXPECT_EQ(JVCameraBellService::getBellInfo(*writer), (std::pair<std::int64_t, std::int64_t> { 12, 2 }));
    writer->hasTime = false;
    EXPECT_EQ(JVCameraBellService::getBellInfo(*writer).first, 5);
    EXPECT_EQ(JVCameraBellService::getBellList().size(), 3u);
}

TEST(ClassicBellPopUp, RowsOpenTheStepperOnlyForADigitalChimeWithATimePoint)
{
    NSRunLoop::adoptCurrentThreadAsMain();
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
        EXPECT_EQ(bell->currentRow(), 2);
        EXPECT_EQ(bell->isExpand(), hasTime);
        EXPECT_EQ(bell->rowHeight(1), hasTime ? 120 : 70);
        EXPECT_EQ(bell->timeView()->isHidden(), !hasTime);
        bell->timeView()->minusAction();
        EXPECT_EQ(bell->timeView()->getTime(), 5u) << "never below 5 s";
        bell->selectRow(1);
        EXPECT_EQ(bell->isExpand(), hasTime) << "the chosen row again changes nothing";
        bell->selectRow(0);
        EXPECT_FALSE(bell->isExpand());
        EXPECT_EQ(bell->currentRow(), 1);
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
    bell->layoutIfNeeded();
    ASSERT_EQ(bell->marks().size(), 3u);
    for (const auto& mark : bell->marks()) {
        ASSERT_TRUE(mark->image()) << "the empty mark is drawn";
        ASSERT_TRUE(mark->highlightedImage()) << "the checked mark is drawn";
        EXPECT_FALSE(mark->isHighlighted()) << "nothing is chosen at first";
    }
    for (std::size_t chosen : { 2u, 0u }) {
        SCOPED_TRACE(chosen);
        bell->selectRow(chosen);
        for (std::size_t row = 0; row < 3; ++row) {
            EXPECT_EQ(bell->marks()[row]->isHighlighted(), row == chosen) << row;
            EXPECT_DOUBLE_EQ(bell->rowTitles()[row]->textColor()->alpha(), row == chosen ? 1.0 : 0.5) << row;
            EXPECT_EQ(bell->rows()[row]->accessibilityLabel(), bell->rowTitles()[row]->text()) << "a row is tapped by its title";
        }
    }
}
