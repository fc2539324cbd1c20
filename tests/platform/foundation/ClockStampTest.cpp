// A reading kept with its clock: a span on that clock, none across a change
// of clock either way (a clock installed since, or the one it was read on
// gone), and none for a stamp never read.

#include <gtest/gtest.h>

#include "platform/foundation/ClockStamp.h"

TEST(ClockStamp, SpansOnlyTheClockItWasReadOn)
{
    EXPECT_FALSE(ClockStamp().secondsSince()) << "never read";
    auto outer = ManualClock::install();
    outer->advance(100);
    auto onOuter = ClockStamp::now();
    outer->advance(2.5);
    ASSERT_TRUE(onOuter.secondsSince());
    EXPECT_DOUBLE_EQ(*onOuter.secondsSince(), 2.5);
    ClockStamp onInner;
    {
        // Reads 100 s behind the outer clock: a span across would be -97.5 s.
        auto inner = ManualClock::install();
        EXPECT_FALSE(onOuter.secondsSince()) << "read on a clock no longer in force";
        onInner = ClockStamp::now();
        inner->advance(1);
        ASSERT_TRUE(onInner.secondsSince());
        EXPECT_DOUBLE_EQ(*onInner.secondsSince(), 1.0);
    }
    EXPECT_FALSE(onInner.secondsSince()) << "its clock is gone";
    ASSERT_TRUE(onOuter.secondsSince()) << "the outer clock is in force again";
    EXPECT_DOUBLE_EQ(*onOuter.secondsSince(), 2.5);
}
