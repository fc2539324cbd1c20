/*
 * Checks zone offsets, daylight saving and names at fixed instants, then how the system and
 * default zones are chosen. Instants are seconds since 1970 in UTC, so the results do not depend
 * on the machine's own zone. namedZone looks a zone up for the tests, and ScopedTZ changes the TZ
 * variable for one scope. Both TZ and the default zone belong to the whole process, so a test that
 * changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/foundation/NSTimeZone.h"

namespace {

NSDate zoneTestAt(double secondsSince1970)
{
    return NSDate::dateWithTimeIntervalSince1970(secondsSince1970);
}

// An unknown name records a failure and carries on with UTC, so callers can use the result without
// a check. EXPECT is required here, since a failing ASSERT returns without a value and would not
// compile in this function.
NSTimeZone namedZone(const char* name)
{
    auto z = NSTimeZone::timeZoneWithName(name);
    EXPECT_TRUE(z) << name;
    return z.value_or(NSTimeZone::UTC());
}

// Sets TZ, or unsets it for an empty optional, and restores the former state on destruction.
// resetSystemTimeZone has to come after the variable has changed, in both directions, so that the
// next systemTimeZone call goes by the new value.
class ScopedTZ {
public:
    explicit ScopedTZ(std::optional<std::string> value)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        if (value)
            ::setenv("TZ", value->c_str(), 1);
        else
            ::unsetenv("TZ");
        NSTimeZone::resetSystemTimeZone();
    }
    ~ScopedTZ()
    {
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        NSTimeZone::resetSystemTimeZone();
    }

private:
    // Stays empty when TZ was unset, so the destructor unsets it again; an empty TZ would mean
    // UTC.
    std::optional<std::string> m_old;
};

} // namespace

TEST(NSTimeZoneTest, OffsetsAndAbbreviationsAcrossDaylightSavingChanges)
{
    // Each row: an instant just before and just after a change of offset.
    struct Case {
        const char* zone;
        double instant;
        int offset;
        bool dst;
        // Berlin and Shanghai are expected in the GMT+n form, New York by its letters.
        const char* abbreviation;
    };
    // The instant of change already belongs to the new offset: Berlin is at 3600 one second before
    // 1711846800 and at 7200 exactly on it.
    const Case cases[] = {
        // Berlin springs forward at 2024-03-31 01:00 UTC.
        { "Europe/Berlin", 1711846800 - 1, 3600, false, "GMT+1" },
        { "Europe/Berlin", 1711846800, 7200, true, "GMT+2" },
        // ... and falls back at 2024-10-27 01:00 UTC.
        { "Europe/Berlin", 1729990800 - 1, 7200, true, "GMT+2" },
        { "Europe/Berlin", 1729990800, 3600, false, "GMT+1" },
        // New York springs forward at 2024-03-10 07:00 UTC.
        { "America/New_York", 1710054000 - 1, -18000, false, "EST" },
        { "America/New_York", 1710054000, -14400, true, "EDT" },
        // ... and falls back at 2024-11-03 06:00 UTC.
        { "America/New_York", 1730613600 - 1, -14400, true, "EDT" },
        { "America/New_York", 1730613600, -18000, false, "EST" },
        { "Asia/Shanghai", 1721044800, 28800, false, "GMT+8" },
        { "UTC", 1721044800, 0, false, "UTC" },
    };
    for (const auto& c : cases) {
        NSTimeZone z = namedZone(c.zone);
        EXPECT_EQ(z.name(), c.zone);
        EXPECT_EQ(z.secondsFromGMTForDate(zoneTestAt(c.instant)), c.offset) << c.zone << " " << c.instant;
        EXPECT_EQ(z.isDaylightSavingTimeForDate(zoneTestAt(c.instant)), c.dst) << c.zone << " " << c.instant;
        // This is the part added to standard time, not the whole offset: New York in summer is
        // -18000 + 3600 = -14400, and the value here is 3600.
        EXPECT_EQ(z.daylightSavingTimeOffsetForDate(zoneTestAt(c.instant)), c.dst ? 3600.0 : 0.0) << c.zone;
        EXPECT_EQ(z.abbreviationForDate(zoneTestAt(c.instant)), c.abbreviation) << c.zone << " " << c.instant;
    }
}

TEST(NSTimeZoneTest, NextTransitionIsTheNextChangeOfOffset)
{
    auto berlin = namedZone("Europe/Berlin");
    EXPECT_EQ(berlin.nextDaylightSavingTimeTransitionAfterDate(zoneTestAt(1705320000)), zoneTestAt(1711846800));
    // The search is strictly after the given date. Asked at the spring change itself, it returns
    // the autumn one and not the same instant, so a caller can step from change to change.
    EXPECT_EQ(berlin.nextDaylightSavingTimeTransitionAfterDate(zoneTestAt(1711846800)), zoneTestAt(1729990800));
    auto newYork = namedZone("America/New_York");
    EXPECT_EQ(newYork.nextDaylightSavingTimeTransitionAfterDate(zoneTestAt(1721044800)), zoneTestAt(1730613600));
    // A fixed offset never changes, so the result is empty.
    EXPECT_FALSE(NSTimeZone::timeZoneForSecondsFromGMT(3600).nextDaylightSavingTimeTransitionAfterDate(zoneTestAt(0)));
}

TEST(NSTimeZoneTest, UnknownNamesAndFixedOffsets)
{
    // A near miss such as Europe/Berlinn is not matched to the closest zone, and a relative path
    // is refused like any other unknown name.
    for (const char* bad : { "", "Nowhere/City", "Europe/Berlinn", "../../etc/passwd" })
        EXPECT_FALSE(NSTimeZone::timeZoneWithName(bad)) << bad;

    struct Case {
        int seconds;
        const char* name;
        int expected;
    };
    // The name holds hours and minutes: 19800 seconds is 5 h 30 min, hence GMT+0530. Offsets are
    // limited to 18 hours, so 100 hours becomes 64800 seconds, and the name follows the limited
    // value.
    const Case cases[] = {
        { 28800, "GMT+0800", 28800 },
        { -18000, "GMT-0500", -18000 },
        { 19800, "GMT+0530", 19800 },
        { 0, "GMT+0000", 0 },
        { 100 * 3600, "GMT+1800", 18 * 3600 },
    };
    for (const auto& c : cases) {
        NSTimeZone z = NSTimeZone::timeZoneForSecondsFromGMT(c.seconds);
        EXPECT_EQ(z.name(), c.name);
        EXPECT_EQ(z.secondsFromGMTForDate(zoneTestAt(1721044800)), c.expected);
        EXPECT_FALSE(z.isDaylightSavingTimeForDate(zoneTestAt(1721044800)));
    }
    EXPECT_EQ(namedZone("Europe/Berlin"), namedZone("Europe/Berlin"));
    // Both zones keep the same offsets today, so equality has to go by the zone and not by its
    // current offset.
    EXPECT_FALSE(namedZone("Europe/Berlin") == namedZone("Europe/Paris"));
    auto known = NSTimeZone::knownTimeZoneNames();
    EXPECT_NE(std::find(known.begin(), known.end(), "Asia/Shanghai"), known.end());
    EXPECT_EQ(namedZone("Europe/Berlin").localizedName(NSTimeZone::NameStyle::DaylightSaving, "en"),
        "Central European Summer Time");
    EXPECT_EQ(namedZone("America/New_York").localizedName(NSTimeZone::NameStyle::ShortStandard, "en_US"), "EST");
}

TEST(NSTimeZoneTest, SystemZoneFromTZAndSettableDefault)
{
    struct Case {
        const char* tz;
        const char* expected;
    };
    // The leading colon and the zoneinfo directory are stripped to leave the plain name. A TZ that
    // is set but empty means UTC.
    const Case cases[] = {
        { "America/New_York", "America/New_York" },
        { ":Europe/Berlin", "Europe/Berlin" },
        { "/usr/share/zoneinfo/Asia/Shanghai", "Asia/Shanghai" },
        { "", "UTC" },
    };
    for (const auto& c : cases) {
        ScopedTZ tz(c.tz);
        EXPECT_EQ(NSTimeZone::systemTimeZone().name(), c.expected) << c.tz;
    }
    {
        // A value the zone data does not know falls back to the machine's zone.
        ScopedTZ tz("Not/AZone");
        // The machine's own zone is not known here, so the test can just check that the bad name
        // was not taken over.
        EXPECT_NE(NSTimeZone::systemTimeZone().name(), "Not/AZone");
    }

    ScopedTZ tz("America/New_York");
    EXPECT_EQ(NSTimeZone::defaultTimeZone().name(), "America/New_York");
    // Changes the default and local zones but leaves the system zone at New York.
    NSTimeZone::setDefaultTimeZone(namedZone("Asia/Tokyo"));
    EXPECT_EQ(NSTimeZone::defaultTimeZone().name(), "Asia/Tokyo");
    EXPECT_EQ(NSTimeZone::localTimeZone().name(), "Asia/Tokyo");
    EXPECT_EQ(NSTimeZone::systemTimeZone().name(), "America/New_York");
    // Clearing the choice makes the default follow the system zone again, and keeps Tokyo from
    // reaching later tests.
    NSTimeZone::setDefaultTimeZone(std::nullopt);
    EXPECT_EQ(NSTimeZone::defaultTimeZone().name(), "America/New_York");
}
