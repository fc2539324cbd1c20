// The double-tap guard of shared services: closed for its seconds on the
// clock it was read from, open again after them, and open at once on a
// clock installed since (a time of another clock says nothing of this one).

#include <gtest/gtest.h>

#include "platform/foundation/ClockGuard.h"

TEST(ClockGuard, HoldsForItsSecondsOnItsOwnClockOnly)
{
    ClockGuard guard(0.5);
    {
        auto clock = ManualClock::install();
        EXPECT_TRUE(guard.pass());
        clock->advance(0.3);
        EXPECT_FALSE(guard.pass()) << "within the guard";
        clock->advance(0.49);
        EXPECT_TRUE(guard.pass()) << "half a second after the last pass";
        EXPECT_FALSE(guard.pass()) << "and closed again from there";
    }
    // A new clock starts where the last one did: its time is not the old one's.
    auto next = ManualClock::install();
    EXPECT_TRUE(guard.pass()) << "a time of another clock holds nothing up";
    EXPECT_FALSE(guard.pass());
    guard.reset();
    EXPECT_TRUE(guard.pass()) << "reset";
}
