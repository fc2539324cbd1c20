/*
 * Checks on a manual clock that MemoryTrim waits for calls to stop coming: a further soon() puts
 * the trim off again, and a burst ends in one trim.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/MemoryTrim.h"

namespace {

constexpr double kTrimTick = 0.01;

void advanceTrimClock(ManualClock& clock, double seconds)
{
    // Advancing the clock only makes work due; the run loop has to turn for it to run.
    clock.advance(seconds);
    NSRunLoop::runUntilIdle();
}

TEST(MemoryTrim, CallsCloseTogetherTrimOnceADelayAfterTheLast)
{
    auto clock = ManualClock::install();
    // The count covers the whole process, so the checks compare with where it stood.
    auto base = MemoryTrim::trims();
    MemoryTrim::soon();
    advanceTrimClock(*clock, 0.5);
    MemoryTrim::soon();
    MemoryTrim::soon();
    // This is 0.49 s past the first call's delay but 0.01 s short of the last one's.
    advanceTrimClock(*clock, MemoryTrim::kDelay - kTrimTick);
    EXPECT_EQ(MemoryTrim::trims(), base) << "the first call's moment passed, but later calls came";
    advanceTrimClock(*clock, 2 * kTrimTick);
    EXPECT_EQ(MemoryTrim::trims(), base + 1);
    advanceTrimClock(*clock, 5 * MemoryTrim::kDelay);
    EXPECT_EQ(MemoryTrim::trims(), base + 1) << "one trim for the three calls";

    MemoryTrim::soon();
    advanceTrimClock(*clock, MemoryTrim::kDelay + kTrimTick);
    EXPECT_EQ(MemoryTrim::trims(), base + 2);
}

} // namespace
