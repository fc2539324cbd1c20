/*
 * Checks date formatting, parsing, calendar fields and time-zone offsets against fixed instants,
 * given as seconds since 1970. The helpers depend on process-wide state: the default time zone,
 * the current locale and the clock. Tests set the parts they rely on before calling a helper, and
 * the fixture resets zone and locale afterwards so that they do not leak into the next test. Tests
 * about today or the current offset install a ManualClock and move it by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/date/NSTimeZoneJVHelpers.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSLocale.h"

namespace {

constexpr const char* kFormat = "yyyy-MM-dd HH:mm:ss";

NSDate at(double secondsSince1970)
{
    return NSDate::dateWithTimeIntervalSince1970(secondsSince1970);
}

// An unknown name records a failure but still returns UTC, so the caller can go on. EXPECT is
// needed because the ASSERT macros return without a value and so do not compile in a function that
// returns one.
NSTimeZone zone(const char* name)
{
    auto z = NSTimeZone::timeZoneWithName(name);
    EXPECT_TRUE(z) << name;
    return z ? *z : NSTimeZone::UTC();
}

// Pins the locale so that formatted text does not vary with the machine. Passing nullopt in
// TearDown drops the overrides, which also covers tests that change zone or locale in a loop or
// leave early through an ASSERT.
class DateTest : public testing::Test {
protected:
    void SetUp() override { NSLocale::setCurrentLocaleIdentifier(std::string("en_US_POSIX")); }
    void TearDown() override
    {
        NSTimeZone::setDefaultTimeZone(std::nullopt);
        NSLocale::setCurrentLocaleIdentifier(std::nullopt);
    }
};

// Local wall-clock texts on both sides of each daylight-saving change.
TEST_F(DateTest, FormattingAndParsingAcrossDaylightSaving)
{
    struct Case {
        const char* zone;
        double utc;
        const char* local;
        const char* offset;
        bool repeatedHour;  // a wall-clock time that happens twice on fall-back day
    };
    const Case cases[] = {
        // Berlin: 2024-03-31 02:00 CET jumps to 03:00 CEST; 2024-10-27 03:00 CEST falls back to 02:00 CET.
        { "Europe/Berlin", 1711846799, "2024-03-31 01:59:59", "+01:00", false },
        { "Europe/Berlin", 1711846800, "2024-03-31 03:00:00", "+02:00", false },
        { "Europe/Berlin", 1729990799, "2024-10-27 02:59:59", "+02:00", true },
        { "Europe/Berlin", 1729990800, "2024-10-27 02:00:00", "+01:00", true },
        // New York: 2024-03-10 02:00 EST jumps to 03:00 EDT; 2024-11-03 02:00 EDT falls back to 01:00 EST.
        { "America/New_York", 1710053999, "2024-03-10 01:59:59", "-05:00", false },
        { "America/New_York", 1710054000, "2024-03-10 03:00:00", "-04:00", false },
        { "America/New_York", 1730613599, "2024-11-03 01:59:59", "-04:00", true },
        { "America/New_York", 1730613600, "2024-11-03 01:00:00", "-05:00", true },
        // Southern hemisphere: Sydney leaves daylight saving in April.
        { "Australia/Sydney", 1712419199, "2024-04-07 02:59:59", "+11:00", true },
        { "Australia/Sydney", 1712419200, "2024-04-07 02:00:00", "+10:00", true },
        { "Asia/Shanghai", 1711846800, "2024-03-31 09:00:00", "+08:00", false },
        { "UTC", 0, "1970-01-01 00:00:00", "+00:00", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << c.local);
        const NSTimeZone z = zone(c.zone);
        EXPECT_EQ(jv_stringWithFormat_timeZone(at(c.utc), kFormat, z), c.local);
        EXPECT_EQ(jv_timeDifferenceWithGMT(z, at(c.utc)), c.offset);

        // Times that happen once parse back to their instant; a repeated
        // hour parses to one of its two instants.
        const auto parsed = jv_dateFromString_withFormat_timeZone(c.local, kFormat, z);
        ASSERT_TRUE(parsed);
        const double t = parsed->timeIntervalSince1970();
        // A row may hold either the first or the second pass of the hour, so the difference can
        // have either sign. Berlin's 02:00:00 on 27 October is 1729987200 in summer time and
        // 1729990800 in winter time; both are accepted.
        if (c.repeatedHour)
            EXPECT_TRUE(t == c.utc || std::abs(t - c.utc) == 3600) << std::fixed << t;
        else
            EXPECT_EQ(t, c.utc);

        // Without a zone the default zone is used.
        NSTimeZone::setDefaultTimeZone(z);
        EXPECT_EQ(jv_stringWithFormat(at(c.utc), kFormat), c.local);
    }
}

TEST_F(DateTest, CalendarFieldsAndComparisonFollowTheDefaultZone)
{
    NSTimeZone::setDefaultTimeZone(zone("Europe/Berlin"));
    const NSDate springForward = at(1711846800); // 2024-03-31 03:00 in Berlin, a Sunday
    EXPECT_EQ(jv_year(springForward), 2024);
    EXPECT_EQ(jv_month(springForward), 3);
    EXPECT_EQ(jv_day(springForward), 31);
    EXPECT_EQ(jv_hour(springForward), 3);
    EXPECT_EQ(jv_minute(springForward), 0);
    EXPECT_EQ(jv_second(springForward), 0);
    // Weekdays count from Sunday as 1, not from 0 or from Monday.
    EXPECT_EQ(jv_weekday(springForward), 1);
    const NSDateComponents c = jv_dateComponments(springForward);
    ASSERT_TRUE(c.timeZone);
    EXPECT_EQ(c.timeZone->name(), "Europe/Berlin");
    EXPECT_EQ(c.era, 1);

    const NSDate earlyInBerlin = at(1711841400);  // 2024-03-30 23:30 UTC = 00:30 on the 31st in Berlin
    const NSDate lateInBerlin = at(1711918800);   // 2024-03-31 21:00 UTC = 23:00 on the 31st in Berlin
    const NSCalendarUnit day = NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay;
    struct Case {
        NSCalendarUnit mask;
        bool equal;
    };
    // The two instants are 21.5 hours apart with the clock change between them. Their offsets
    // differ, +01:00 and +02:00, yet the time-zone unit compares equal because both lie in the
    // same zone. Mask 0 compares no fields, so it is true just for identical instants, as checked
    // further down.
    const Case berlinCases[] = {
        { 0, false },                                 // different instants, no units: not equal
        { day, true },                                // same calendar day in Berlin
        { day | NSCalendarUnitHour, false },
        { NSCalendarUnitWeekday, true },
        { NSCalendarUnitTimeZone, true },
        { NSCalendarUnitEra | NSCalendarUnitQuarter | NSCalendarUnitWeekOfYear, true },
    };
    for (const auto& k : berlinCases)
        EXPECT_EQ(jv_isEqualToDate(earlyInBerlin, lateInBerlin, k.mask), k.equal) << std::hex << k.mask;

    NSTimeZone::setDefaultTimeZone(NSTimeZone::UTC());
    // In UTC the first instant is still 23:30 on the 30th, so the same mask now gives the opposite
    // answer.
    EXPECT_FALSE(jv_isEqualToDate(earlyInBerlin, lateInBerlin, day));   // two days in UTC

    // The same instant is equal for every mask; a missing date never is.
    for (NSCalendarUnit mask : { NSCalendarUnit(0), day, NSCalendarUnit(0x20FEFE) })
        EXPECT_TRUE(jv_isEqualToDate(springForward, springForward, mask));
    EXPECT_FALSE(jv_isEqualToDate(springForward, std::nullopt, day));
}

TEST_F(DateTest, TodayAndTimestampsOnTheManualClock)
{
    NSTimeZone::setDefaultTimeZone(zone("Asia/Shanghai"));
    auto clock = ManualClock::install(1'711'900'800.0); // 2024-04-01 00:00 in Shanghai
    EXPECT_DOUBLE_EQ(JV_TimestampSEC(), 1'711'900'800.0);
    // Today runs from local midnight up to, but not including, the next: 86,399 seconds later is
    // 23:59:59, and one second before midnight is already yesterday.
    EXPECT_TRUE(jv_isToday(at(1'711'900'800.0 + 86'399)));
    EXPECT_FALSE(jv_isToday(at(1'711'900'800.0 - 1)));
    clock->advance(86'400);
    EXPECT_FALSE(jv_isToday(at(1'711'900'800.0)));

    const NSDate a = at(1'000.25);
    const NSDate b = at(1'001.25);
    // The result is the first date minus the second, so swapping them flips the sign. With one
    // argument the interval counts from 1970.
    EXPECT_DOUBLE_EQ(jv_timeIntervalMSEC(b, a), 1000.0);
    EXPECT_DOUBLE_EQ(jv_timeIntervalSEC(a, b), -1.0);
    EXPECT_DOUBLE_EQ(jv_timeIntervalSEC(a), 1'000.25);
    EXPECT_DOUBLE_EQ(jv_timeIntervalMSEC(a), 1'000'250.0);
}

TEST_F(DateTest, DefaultFormatAndBadInput)
{
    const NSDate date = at(1'711'846'800);
    const std::string text = jv_stringWithFormat(date, "");
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << text;
    EXPECT_EQ(text, JV_DefaultFormatter()->stringFromDate(date));
    EXPECT_EQ(jv_stringWithFormatter(date), text);
    // With an empty format the zone is ignored, as the default formatter's is fixed.
    EXPECT_EQ(jv_stringWithFormat_timeZone(date, "", zone("Pacific/Kiritimati")), text);
    // A null formatter and an empty format both mean the default formatter. The round trip is
    // exact because the date has no fraction of a second, which the text would lose.
    EXPECT_EQ(jv_dateFromString_withFormatter(text, nullptr), date);
    EXPECT_EQ(jv_dateFromString_withFormat(text, ""), date);

    // The whole text must match the format and hold real values: a missing time, trailing words
    // and month 13 are all refused, not rolled over or cut short.
    for (const char* bad : { "", "yesterday", "2024-13-45 99:99:99", "2024-03-31", "2024-03-31 03:00:00 trailing" })
        EXPECT_EQ(jv_dateFromString_withFormat_timeZone(bad, kFormat, NSTimeZone::UTC()), std::nullopt) << bad;

    NSDateFormatter custom;
    custom.setDateFormat("dd/MM/yyyy");
    custom.setTimeZone(NSTimeZone::UTC());
    EXPECT_EQ(jv_stringWithFormatter(at(0), &custom), "01/01/1970");
    // The day comes first, so this is 2 January. The format has no time fields, which leaves
    // midnight in the formatter's own zone: 86,400 seconds.
    EXPECT_EQ(jv_dateFromString_withFormatter("02/01/1970", &custom), at(86'400));
}

TEST_F(DateTest, TimeZoneNamesAndOffsets)
{
    // The offset calls below take no date and use the current time, so the clock must be fixed for
    // daylight saving to be predictable.
    auto clock = ManualClock::install(1'704'067'200.0); // 2024-01-01: winter in the north
    NSTimeZone::setDefaultTimeZone(zone("Asia/Shanghai"));
    EXPECT_EQ(JV_LocalTimeZoneName(), "Asia/Shanghai");
    EXPECT_EQ(JV_TimeDifferenceWithGMT(), "+08:00");

    // Chatham is on summer time in January, hence +13:45. St John's checks that the sign covers
    // hours and minutes together: -12,600 seconds is -03:30, not -04:30. An empty name counts as
    // unknown and does not fall back to the default zone.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        { "UTC", "+00:00" },
        { "Europe/Berlin", "+01:00" },
        { "America/New_York", "-05:00" },
        { "Asia/Kolkata", "+05:30" },
        { "Pacific/Chatham", "+13:45" },
        { "America/St_Johns", "-03:30" },
        { "Nowhere/City", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& [name, offset] : cases)
        EXPECT_EQ(JV_TimeDifferenceWithGMT(std::string_view(name)), offset) << name;

    // Moving the clock alone changes the answers, so an offset must not be cached per zone name.
    clock->setWallTime(1'719'792'000.0); // 2024-07-01
    EXPECT_EQ(JV_TimeDifferenceWithGMT(std::string_view("Europe/Berlin")), "+02:00");
    EXPECT_EQ(JV_TimeDifferenceWithGMT(std::string_view("Pacific/Chatham")), "+12:45");
}

TEST_F(DateTest, TwentyFourHourClockFollowsTheLocale)
{
    const std::pair<const char*, bool> cases[] = {
        { "en_US", false },
        { "de_DE", true },
        { "en_GB", true },
        { "zh_Hans_CN", true },
        { "ja_JP", true },
    };
    for (const auto& [locale, twentyFour] : cases) {
        // Replaces the fixture's locale on each pass; both spellings of the helper must notice the
        // change and not keep an earlier answer.
        NSLocale::setCurrentLocaleIdentifier(std::string(locale));
        EXPECT_EQ(jv_is24HourClock(), twentyFour) << locale;
        EXPECT_EQ(JV_Is24HourClock(), twentyFour) << locale;
    }
}

} // namespace
