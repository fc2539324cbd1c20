/*
 * Checks that dates are written as text and read back correctly, first with pattern and style
 * formatters and then with the ISO 8601 one. The cases pair a fixed instant and zone with the
 * expected text, and where the text holds enough, parsing it must return the same instant. Zone
 * and locale are set wherever the text depends on them, so the machine's own settings do not
 * matter. The order of setter calls matters for the pattern formatter, because pattern and styles
 * replace each other.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSISO8601DateFormatter.h"

namespace {

NSDate formatterAt(double secondsSince1970)
{
    return NSDate::dateWithTimeIntervalSince1970(secondsSince1970);
}

// Dereferences the lookup unchecked, so the name must be a known zone.
NSTimeZone formatterZone(const char* name)
{
    return *NSTimeZone::timeZoneWithName(name);
}

} // namespace

TEST(NSDateFormatterTest, PatternRoundTripsInZonesAcrossDaylightSaving)
{
    struct Case {
        const char* zone;
        double instant;
        const char* text;
    };
    const Case cases[] = {
        { "UTC", 1700000000, "2023-11-14 22:13:20" },
        { "Asia/Shanghai", 1700000000, "2023-11-15 06:13:20" },
        { "Europe/Berlin", 1711846800 - 1, "2024-03-31 01:59:59" },
        { "Europe/Berlin", 1711846800, "2024-03-31 03:00:00" },
        { "America/New_York", 1710054000, "2024-03-10 03:00:00" },
        { "America/New_York", 1730613600 + 1800, "2024-11-03 01:30:00" },
    };
    for (const auto& c : cases) {
        // A new formatter for each row keeps the zone of one case out of the next.
        NSDateFormatter f;
        // This locale gives fixed, machine-readable results, so a fixed pattern is not altered by
        // regional habits.
        f.setLocale(NSLocale("en_US_POSIX"));
        f.setTimeZone(formatterZone(c.zone));
        f.setDateFormat("yyyy-MM-dd HH:mm:ss");
        EXPECT_EQ(f.stringFromDate(formatterAt(c.instant)), c.text) << c.zone;
        // Parsing uses the formatter's own zone, since the text names none. For the repeated New
        // York half hour the first reading would be 1730611800, one hour before the expected
        // instant.
        auto parsed = f.dateFromString(c.text);
        ASSERT_TRUE(parsed) << c.text;
        // 01:30 happens twice in New York in autumn; the text reads as the
        // later (standard-time) one, which is this instant.
        EXPECT_EQ(parsed->timeIntervalSince1970(), c.instant) << c.zone << " " << c.text;
    }
}

TEST(NSDateFormatterTest, StrictParsingRejectsWhatDoesNotMatch)
{
    NSDateFormatter f;
    f.setLocale(NSLocale("en_US_POSIX"));
    f.setTimeZone(NSTimeZone::UTC());
    f.setDateFormat("yyyy-MM-dd HH:mm:ss");
    // The bad texts are an empty one, one that ends too soon, one with extra text after a full
    // match, one with no date, one with fields out of range, and one with other separators. Each
    // must give no date, not a partial or adjusted one.
    for (const char* bad : { "", "2023-11-14", "2023-11-14 22:13:20 trailing", "yesterday", "2023-13-45 99:99:99",
             "2023/11/14 22:13:20" })
        EXPECT_FALSE(f.dateFromString(bad)) << bad;
    // Leniency lets an out-of-range month through. The check asks just that a date comes back, not
    // which one.
    f.setLenient(true);
    EXPECT_TRUE(f.dateFromString("2023-13-01 00:00:00"));
}

TEST(NSDateFormatterTest, StylesAndSymbolsFollowTheLocale)
{
    NSDateFormatter f;
    f.setTimeZone(NSTimeZone::UTC());
    f.setLocale(NSLocale("en_US"));
    f.setDateStyle(NSDateFormatter::Style::None);
    f.setTimeStyle(NSDateFormatter::Style::Short);
    std::string us = f.stringFromDate(formatterAt(1700000000));
    // Looks for the parts and not the whole text, because the kind of space before the AM/PM
    // marker depends on the locale data.
    EXPECT_NE(us.find("10:13"), std::string::npos) << us;
    EXPECT_NE(us.find(f.PMSymbol()), std::string::npos) << us;
    EXPECT_EQ(f.AMSymbol(), "AM");
    // The pattern is worked out from the styles; an "a" in it is the AM/PM marker of a 12-hour
    // clock.
    EXPECT_EQ(f.dateFormat().find('a') != std::string::npos, true) << f.dateFormat();

    // Changing the locale must rebuild the text format from the styles already set: the same short
    // time now uses the 24-hour clock and reads 22:13.
    f.setLocale(NSLocale("de_DE"));
    EXPECT_EQ(f.stringFromDate(formatterAt(1700000000)), "22:13");

    f.setLocale(NSLocale("zh_CN"));
    EXPECT_EQ(f.AMSymbol(), "\xE4\xB8\x8A\xE5\x8D\x88"); // 上午

    // A pattern replaces the styles, and a style replaces the pattern.
    f.setDateFormat("HH");
    EXPECT_EQ(f.timeStyle(), NSDateFormatter::Style::None);
    EXPECT_EQ(f.stringFromDate(formatterAt(1700000000)), "22");
    f.setDateStyle(NSDateFormatter::Style::Short);
    EXPECT_NE(f.dateFormat(), "HH");

    // With neither a pattern nor a style set, formatting gives an empty string and parsing gives
    // no date.
    NSDateFormatter empty;
    EXPECT_EQ(empty.stringFromDate(formatterAt(1700000000)), "");
    EXPECT_FALSE(empty.dateFromString("2023"));

    // Current locale data puts a narrow no-break space before the AM/PM marker.
    EXPECT_EQ(NSDateFormatter::dateFormatFromTemplate("jm", NSLocale("en_US")), "h:mm\u202Fa");
    EXPECT_EQ(NSDateFormatter::dateFormatFromTemplate("jm", NSLocale("de")), "HH:mm");
}

TEST(NSDateFormatterTest, OffsetPatternAsTheTimeZoneHelpersUseIt)
{
    struct Case {
        const char* zone;
        double instant;
        const char* offset;
    };
    // New York appears in winter and in summer because the offset belongs to the instant, not just
    // to the zone. Kolkata covers an offset that is not a whole number of hours.
    const Case cases[] = {
        { "Asia/Shanghai", 1700000000, "+08:00" },
        { "America/New_York", 1705320000, "-05:00" },
        { "America/New_York", 1721044800, "-04:00" },
        { "UTC", 1700000000, "+00:00" },
        { "Asia/Kolkata", 1700000000, "+05:30" },
    };
    for (const auto& c : cases) {
        NSDateFormatter f;
        f.setTimeZone(formatterZone(c.zone));
        // Lower-case "xxx" writes hours and minutes with a colon and shows zero as "+00:00";
        // upper-case "XXX" would write "Z" for UTC.
        f.setDateFormat("xxx");
        EXPECT_EQ(f.stringFromDate(formatterAt(c.instant)), c.offset) << c.zone;
    }
}

TEST(NSISO8601DateFormatterTest, FormatsAndParsesByOptions)
{
    struct Case {
        NSISO8601DateFormatOptions options;
        const char* zone;
        double instant;
        const char* text;
    };
    // The options are bit flags for fields and separators. Removing one with & ~ turns "-05:00"
    // into "-0500", and naming the fields without separator flags gives the compact
    // "20231114T221320Z". When the week is included, the year is the week's year: 30 December 2024
    // is written as "2025-W01-1".
    const Case cases[] = {
        { NSISO8601DateFormatWithInternetDateTime, "UTC", 1700000000, "2023-11-14T22:13:20Z" },
        { NSISO8601DateFormatWithInternetDateTime, "Asia/Shanghai", 1700000000, "2023-11-15T06:13:20+08:00" },
        { NSISO8601DateFormatWithInternetDateTime | NSISO8601DateFormatWithFractionalSeconds, "UTC", 1700000000.25,
            "2023-11-14T22:13:20.250Z" },
        { NSISO8601DateFormatWithInternetDateTime & ~NSISO8601DateFormatWithColonSeparatorInTimeZone, "America/New_York",
            1705320000, "2024-01-15T07:00:00-0500" },
        { NSISO8601DateFormatWithFullDate, "UTC", 1700000000, "2023-11-14" },
        { NSISO8601DateFormatWithYear | NSISO8601DateFormatWithMonth | NSISO8601DateFormatWithDay
                | NSISO8601DateFormatWithTime | NSISO8601DateFormatWithTimeZone,
            "UTC", 1700000000, "20231114T221320Z" },
        { NSISO8601DateFormatWithInternetDateTime | NSISO8601DateFormatWithSpaceBetweenDateAndTime, "UTC", 1700000000,
            "2023-11-14 22:13:20Z" },
        { NSISO8601DateFormatWithYear | NSISO8601DateFormatWithWeekOfYear | NSISO8601DateFormatWithDay
                | NSISO8601DateFormatWithDashSeparatorInDate,
            "UTC", 1735560000, "2025-W01-1" },
    };
    for (const auto& c : cases) {
        NSISO8601DateFormatter f;
        f.setFormatOptions(c.options);
        f.setTimeZone(formatterZone(c.zone));
        // The pattern built from the options is printed on failure, which shows whether the choice
        // of fields or the formatting went wrong.
        EXPECT_EQ(f.stringFromDate(formatterAt(c.instant)), c.text) << NSISO8601DateFormatter::patternForOptions(c.options);
        auto back = f.dateFromString(c.text);
        ASSERT_TRUE(back) << c.text;
        // Text without a time cannot give back the instant: "2023-11-14" has lost 22:13:20. For
        // such rows it is enough that the text parses.
        if (c.options & NSISO8601DateFormatWithTime) {
            EXPECT_EQ(back->timeIntervalSince1970(), c.instant) << c.text;
        }
    }
    NSISO8601DateFormatter standard;
    EXPECT_EQ(standard.formatOptions(), NSISO8601DateFormatWithInternetDateTime);
    EXPECT_EQ(standard.timeZone().secondsFromGMTForDate(formatterAt(0)), 0);
    // The default options need the "T" and a zone. Both texts lack the zone, and the first has a
    // space in place of the "T" as well.
    EXPECT_FALSE(standard.dateFromString("2023-11-14 22:13:20"));
    EXPECT_FALSE(standard.dateFromString("2023-11-14T22:13:20"));
    EXPECT_EQ(NSISO8601DateFormatter::stringFromDate(formatterAt(0), NSTimeZone::UTC(), NSISO8601DateFormatWithInternetDateTime),
        "1970-01-01T00:00:00Z");
}
