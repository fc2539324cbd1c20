/*
 * Checks the calendar's conversions between instants and date fields, its date arithmetic and its
 * week rules, with fixed instants whose local times are known. calendarIn() sets both zone and
 * locale, so results do not depend on the machine's settings, and at() turns seconds since 1970
 * into a date. Many cases sit on daylight-saving changes, where a day lasts 23 or 25 hours and a
 * local time can be missing or occur twice.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSCalendar.h"

namespace {

NSDate at(double secondsSince1970)
{
    return NSDate::dateWithTimeIntervalSince1970(secondsSince1970);
}

// The zone lookup is dereferenced unchecked, so callers must pass a zone name that exists.
NSCalendar calendarIn(const char* zone, const char* locale = "en_US")
{
    NSCalendar cal = NSCalendar::currentCalendar();
    cal.setTimeZone(*NSTimeZone::timeZoneWithName(zone));
    cal.setLocale(NSLocale(locale));
    return cal;
}

// Week-of-year and time zone are left out on purpose: the test below checks that fields not asked
// for stay unset.
constexpr NSCalendarUnit kAllFields = NSCalendarUnitEra | NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay
    | NSCalendarUnitHour | NSCalendarUnitMinute | NSCalendarUnitSecond | NSCalendarUnitWeekday
    | NSCalendarUnitDayOfYear | NSCalendarUnitQuarter | NSCalendarUnitNanosecond;

} // namespace

TEST(NSCalendarTest, ComponentsAcrossDaylightSavingChanges)
{
    struct Case {
        const char* zone;
        double instant;
        int year, month, day, hour, minute, second, weekday, dayOfYear;
    };
    // Each change is tested one second before and exactly on it. 1711846800 is 01:00 UTC, when
    // Berlin goes from UTC+1 to UTC+2, so 01:59:59 is followed by 03:00:00. Weekday 1 is Sunday,
    // and day 91 is 31 + 29 + 31 in a leap year. The Shanghai instant is 23:30 UTC on 29 February;
    // eight hours more make it 07:30 on Friday, 1 March.
    const Case cases[] = {
        // Berlin: 01:59:59 CET, then the clock jumps from 02:00 to 03:00 CEST.
        { "Europe/Berlin", 1711846800 - 1, 2024, 3, 31, 1, 59, 59, 1, 91 },
        { "Europe/Berlin", 1711846800, 2024, 3, 31, 3, 0, 0, 1, 91 },
        // Berlin autumn: 02:59:59 CEST, then 02:00:00 CET again.
        { "Europe/Berlin", 1729990800 - 1, 2024, 10, 27, 2, 59, 59, 1, 301 },
        { "Europe/Berlin", 1729990800, 2024, 10, 27, 2, 0, 0, 1, 301 },
        // New York: 01:59:59 EST, then 03:00 EDT.
        { "America/New_York", 1710054000 - 1, 2024, 3, 10, 1, 59, 59, 1, 70 },
        { "America/New_York", 1710054000, 2024, 3, 10, 3, 0, 0, 1, 70 },
        // New York autumn: 01:59:59 EDT, then 01:00:00 EST.
        { "America/New_York", 1730613600 - 1, 2024, 11, 3, 1, 59, 59, 1, 308 },
        { "America/New_York", 1730613600, 2024, 11, 3, 1, 0, 0, 1, 308 },
        // A leap day late in the evening in Shanghai is already 1 March.
        { "Asia/Shanghai", 1709249400, 2024, 3, 1, 7, 30, 0, 6, 61 },
    };
    for (const auto& c : cases) {
        NSDateComponents comps = calendarIn(c.zone).components(kAllFields, at(c.instant));
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.instant));
        EXPECT_EQ(comps.era, 1);
        EXPECT_EQ(comps.year, c.year);
        EXPECT_EQ(comps.month, c.month);
        EXPECT_EQ(comps.day, c.day);
        EXPECT_EQ(comps.hour, c.hour);
        EXPECT_EQ(comps.minute, c.minute);
        EXPECT_EQ(comps.second, c.second);
        EXPECT_EQ(comps.weekday, c.weekday);
        EXPECT_EQ(comps.dayOfYear, c.dayOfYear);
        // Integer division groups the months in threes: March gives 2 / 3 + 1 = 1 and October
        // gives 9 / 3 + 1 = 4.
        EXPECT_EQ(comps.quarter, (c.month - 1) / 3 + 1);
        EXPECT_EQ(comps.nanosecond, 0);
        EXPECT_FALSE(comps.weekOfYear) << "not asked for";
        EXPECT_FALSE(comps.timeZone);
    }
}

TEST(NSCalendarTest, DateFromComponentsRoundTripsAndResolvesGapsAndOverlaps)
{
    NSCalendar berlin = calendarIn("Europe/Berlin");
    NSDateComponents c;
    c.year = 2024;
    c.month = 7;
    c.day = 15;
    c.hour = 14;
    c.minute = 0;
    c.second = 0;
    // July is summer time, UTC+2, so 14:00 in Berlin is 12:00 UTC.
    EXPECT_EQ(berlin.dateFromComponents(c), at(1721044800));

    // 02:30 does not exist on the spring day; it resolves one hour later, as
    // the platform's calendar does.
    c.month = 3;
    // The year 2024 and second 0 are still set from the July case, so only the changed fields are
    // assigned.
    c.day = 31;
    c.hour = 2;
    c.minute = 30;
    // 1711846800 is 03:00 summer time, so the expected instant reads 03:30 on the clock.
    EXPECT_EQ(berlin.dateFromComponents(c), at(1711846800 + 30 * 60));

    // The components' own zone wins over the calendar's.
    NSDateComponents utc;
    utc.year = 2023;
    utc.month = 11;
    utc.day = 14;
    utc.hour = 22;
    utc.minute = 13;
    utc.second = 20;
    utc.timeZone = NSTimeZone::UTC();
    // Read in Berlin's zone, UTC+1 in November, the same fields would give 1699996400, an hour
    // earlier.
    EXPECT_EQ(berlin.dateFromComponents(utc), at(1700000000));

    // Out-of-range fields roll over.
    NSDateComponents rolled;
    rolled.year = 2024;
    rolled.month = 2;
    rolled.day = 30;
    rolled.timeZone = NSTimeZone::UTC();
    // February 2024 has 29 days, so the 30th becomes 1 March. Both sides leave the time of day
    // unset, so the comparison does not depend on what an unset hour means.
    EXPECT_EQ(berlin.dateFromComponents(rolled), berlin.dateFromComponents([] {
        NSDateComponents m;
        m.year = 2024;
        m.month = 3;
        m.day = 1;
        m.timeZone = NSTimeZone::UTC();
        return m;
    }()));
}

TEST(NSCalendarTest, AddingDaysKeepsTheWallClockAcrossDaylightSaving)
{
    NSCalendar newYork = calendarIn("America/New_York");
    // Saturday 2024-03-09 12:00 EST, a day before the change.
    NSDate saturdayNoon = at(1710003600);
    // Adding a day keeps the local hour. Noon EST is 17:00 UTC and noon EDT is 16:00 UTC, so just
    // 23 hours pass. Adding 24 hours counts real time instead and lands on 13:00.
    auto sunday = newYork.dateByAddingUnit(NSCalendarUnitDay, 1, saturdayNoon);
    ASSERT_TRUE(sunday);
    EXPECT_EQ(sunday->timeIntervalSinceDate(saturdayNoon), 23 * 3600.0);
    EXPECT_EQ(newYork.component(NSCalendarUnitHour, *sunday), 12);
    auto plusHours = newYork.dateByAddingUnit(NSCalendarUnitHour, 24, saturdayNoon);
    EXPECT_EQ(newYork.component(NSCalendarUnitHour, *plusHours), 13);

    NSDateComponents monthAndDay;
    monthAndDay.month = 1;
    monthAndDay.day = 1;
    auto later = newYork.dateByAddingComponents(monthAndDay, at(1706720400)); // 2024-01-31 12:00 EST
    ASSERT_TRUE(later);
    // 31 January + 1 month clamps to 29 February, then one day more.
    EXPECT_EQ(newYork.component(NSCalendarUnitMonth, *later), 3);
    EXPECT_EQ(newYork.component(NSCalendarUnitDay, *later), 1);

    // Whole calendar days are taken out first and the rest is given in hours. Saturday noon to
    // Sunday 13:00 is one day and one hour, although just 24 hours have passed.
    auto diff = newYork.components(NSCalendarUnitDay | NSCalendarUnitHour, saturdayNoon, *plusHours);
    EXPECT_EQ(diff.day, 1);
    EXPECT_EQ(diff.hour, 1);
}

TEST(NSCalendarTest, StartOfDayAndSameDayInTheCalendarsZone)
{
    NSCalendar berlin = calendarIn("Europe/Berlin");
    NSDate lateEvening = at(1721080800 - 60); // 2024-07-15 23:59 CEST
    EXPECT_EQ(berlin.startOfDayForDate(lateEvening), at(1720994400)); // 2024-07-15 00:00 CEST
    // 1721080800 is midnight in Berlin, so the two instants lie a minute on either side of it. In
    // New York they are 17:59 and 18:01 on 15 July.
    NSDate nextMorning = at(1721080800 + 60);
    EXPECT_FALSE(berlin.isDate_inSameDayAsDate(lateEvening, nextMorning));
    // The same two instants are one day in New York.
    EXPECT_TRUE(calendarIn("America/New_York").isDate_inSameDayAsDate(lateEvening, nextMorning));
    EXPECT_TRUE(berlin.isDate_equalToDate_toUnitGranularity(lateEvening, nextMorning, NSCalendarUnitMonth));
    EXPECT_FALSE(berlin.isDate_equalToDate_toUnitGranularity(lateEvening, lateEvening.dateByAddingTimeInterval(1),
        NSCalendarUnitSecond));

    // Sets the current time to 14:00 on 15 July in Berlin, so "today" begins at 1720994400
    // whatever day the test runs. The two checks lie one second on either side of that start.
    auto clock = ManualClock::install(1721044800);
    EXPECT_TRUE(berlin.isDateInToday(at(1720994400 + 1)));
    EXPECT_FALSE(berlin.isDateInToday(at(1720994400 - 1)));
}

TEST(NSCalendarTest, WeeksFollowTheLocale)
{
    NSDate monday = at(1735560000); // 2024-12-30, a Monday
    NSCalendar us = calendarIn("UTC", "en_US");
    NSCalendar de = calendarIn("UTC", "de_DE");
    EXPECT_EQ(us.firstWeekday(), 1);
    EXPECT_EQ(de.firstWeekday(), 2);
    EXPECT_EQ(de.minimumDaysInFirstWeek(), 4);
    // ISO weeks: that Monday starts week 1 of 2025.
    auto iso = de.components(NSCalendarUnitWeekOfYear | NSCalendarUnitYearForWeekOfYear | NSCalendarUnitYear, monday);
    EXPECT_EQ(iso.weekOfYear, 1);
    EXPECT_EQ(iso.yearForWeekOfYear, 2025);
    EXPECT_EQ(iso.year, 2024);
    // US weeks start on Sunday, so Monday is weekday 2, and the week holding 1 January is already
    // week 1. The ordinal is 5 because the Mondays of that month fall on 2, 9, 16, 23 and 30.
    auto usWeek = us.components(NSCalendarUnitWeekOfYear | NSCalendarUnitWeekday | NSCalendarUnitWeekdayOrdinal, monday);
    EXPECT_EQ(usWeek.weekOfYear, 1);
    EXPECT_EQ(usWeek.weekday, 2);
    EXPECT_EQ(usWeek.weekdayOrdinal, 5);

    // An explicit first weekday replaces the locale's. A value outside 1 to 7 leaves the last
    // valid one in place.
    us.setFirstWeekday(2);
    EXPECT_EQ(us.firstWeekday(), 2);
    us.setFirstWeekday(9); // ignored
    EXPECT_EQ(us.firstWeekday(), 2);

    EXPECT_TRUE(NSCalendar::calendarWithIdentifier("gregorian"));
    auto isoCalendar = NSCalendar::calendarWithIdentifier("iso8601");
    ASSERT_TRUE(isoCalendar);
    EXPECT_EQ(isoCalendar->firstWeekday(), 2);
    EXPECT_EQ(isoCalendar->minimumDaysInFirstWeek(), 4);
    EXPECT_FALSE(NSCalendar::calendarWithIdentifier("no-such-calendar"));
}

TEST(NSCalendarTest, NanosecondsComeFromTheFraction)
{
    NSCalendar utc = calendarIn("UTC");
    // A quarter of a second has an exact binary form even beside a number this large, so the
    // nanoseconds can be compared for equality.
    auto c = utc.components(NSCalendarUnitSecond | NSCalendarUnitNanosecond | NSCalendarUnitTimeZone, at(1700000000.25));
    EXPECT_EQ(c.second, 20);
    EXPECT_EQ(c.nanosecond, 250'000'000);
    ASSERT_TRUE(c.timeZone);
    EXPECT_EQ(c.timeZone->name(), "UTC");
    EXPECT_EQ(c.valueForComponent(NSCalendarUnitNanosecond), 250'000'000);
    // Looking up a field by its unit also reports one that was not requested as unset, not as 0.
    EXPECT_FALSE(c.valueForComponent(NSCalendarUnitHour));
}
