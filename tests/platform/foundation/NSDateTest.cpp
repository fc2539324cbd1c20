/*
 * Checks date arithmetic, the current time under a manual clock, and the conversion of dates to
 * and from property-list values. With ManualClock installed, "now" moves just when the test moves
 * it, so exact results can be expected without waiting.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/Value.h"

TEST(NSDateTest, NowFollowsTheInstalledClock)
{
    auto clock = ManualClock::install(1'700'000'000.0);
    NSDate start = NSDate::now();
    EXPECT_DOUBLE_EQ(start.timeIntervalSince1970(), 1'700'000'000.0);
    clock->advance(2.5);
    NSDate later = NSDate::now();
    EXPECT_DOUBLE_EQ(later.timeIntervalSinceDate(start), 2.5);
    // The start now lies 2.5 seconds in the past, so the interval is negative. Ten seconds from
    // now is likewise counted from the advanced time: 2.5 + 10 = 12.5.
    EXPECT_DOUBLE_EQ(start.timeIntervalSinceNow(), -2.5);
    EXPECT_DOUBLE_EQ(NSDate::dateWithTimeIntervalSinceNow(10).timeIntervalSince1970(), 1'700'000'012.5);
    clock->setWallTime(1'800'000'000.0);
    EXPECT_DOUBLE_EQ(NSDate::now().timeIntervalSince1970(), 1'800'000'000.0);
}

TEST(NSDateTest, ArithmeticComparisonAndReferenceDate)
{
    NSDate a = NSDate::dateWithTimeIntervalSince1970(100.25);
    // Quarters are exact in binary, so 100.25 - 0.25 is exactly 100 and plain equality holds
    // below.
    NSDate b = a.dateByAddingTimeInterval(-0.25);
    EXPECT_LT(b, a);
    EXPECT_EQ(a.earlierDate(b), b);
    EXPECT_EQ(a.laterDate(b), a);
    EXPECT_EQ(b, NSDate::dateWithTimeIntervalSince1970(100));
    // The platform's reference date is 2001-01-01T00:00:00Z.
    EXPECT_DOUBLE_EQ(NSDate::dateWithTimeIntervalSinceReferenceDate(0).timeIntervalSince1970(), 978307200.0);
    EXPECT_DOUBLE_EQ(a.timeIntervalSinceReferenceDate(), 100.25 - 978307200.0);
    EXPECT_LT(NSDate::distantPast(), NSDate());
    EXPECT_GT(NSDate::distantFuture(), NSDate::dateWithTimeIntervalSince1970(4e10));
}

TEST(NSDateTest, TravelsAsAPlistDate)
{
    NSDate d = NSDate::dateWithTimeIntervalSince1970(1'700'000'000.5);
    Value v = d.toValue();
    EXPECT_TRUE(v.isDate());
    EXPECT_EQ(NSDate::fromValue(v), d);
    // A bare number is not accepted as a date, even when it holds the same seconds; the value must
    // have the date type.
    EXPECT_FALSE(NSDate::fromValue(Value(1'700'000'000.5)));
    EXPECT_FALSE(NSDate::fromValue(Value()));
}
