// When the cloud runs a kept timer: its wall-clock time in its own zone on
// the days of its mask, summer time included, or once on its date.

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

#include "tools/cloud/CloudTimerSchedule.h"

namespace {

double scheduleUtc(int y, int mo, int d, int h, int mi)
{
    std::tm t {};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    return double(timegm(&t));
}

Value scheduleTimer(const char* time, const char* loops, const char* zone, const char* offset = "", const char* date = "")
{
    return Value::dict({ { "time", time }, { "loops", loops },
        { "timezoneId", *zone ? Value(zone) : Value::null() }, { "timeZone", offset }, { "date", date } });
}

TEST(CloudTimerSchedule, NextRunByZoneMaskAndSummerTime)
{
    struct Case {
        const char* what;
        Value timer;
        double after;
        std::optional<double> next;
    };
    const Case cases[] = {
        { "Berlin winter", scheduleTimer("07:30", "1111111", "Europe/Berlin"), scheduleUtc(2024, 1, 10, 0, 0), scheduleUtc(2024, 1, 10, 6, 30) },
        { "Berlin summer", scheduleTimer("07:30", "1111111", "Europe/Berlin"), scheduleUtc(2024, 7, 10, 0, 0), scheduleUtc(2024, 7, 10, 5, 30) },
        { "the night Berlin moves its clocks", scheduleTimer("07:30", "1111111", "Europe/Berlin"), scheduleUtc(2024, 3, 30, 12, 0),
            scheduleUtc(2024, 3, 31, 5, 30) },
        { "the night New York moves them back", scheduleTimer("23:30", "1111111", "America/New_York"), scheduleUtc(2024, 11, 3, 0, 0),
            scheduleUtc(2024, 11, 3, 3, 30) },
        { "after today's run comes tomorrow's", scheduleTimer("07:30", "1111111", "Europe/Berlin"), scheduleUtc(2024, 1, 10, 6, 30),
            scheduleUtc(2024, 1, 11, 6, 30) },
        { "weekdays skip the weekend", scheduleTimer("08:00", "0111110", "Europe/Berlin"), scheduleUtc(2024, 1, 12, 8, 0),
            scheduleUtc(2024, 1, 15, 7, 0) },
        { "Sunday is the first character", scheduleTimer("12:00", "1000000", "UTC"), scheduleUtc(2024, 1, 10, 0, 0),
            scheduleUtc(2024, 1, 14, 12, 0) },
        { "Saturday is the last", scheduleTimer("12:00", "0000001", "UTC"), scheduleUtc(2024, 1, 10, 0, 0), scheduleUtc(2024, 1, 13, 12, 0) },
        { "an offset without a zone name", scheduleTimer("09:00", "1111111", "", "+08:00"), scheduleUtc(2024, 1, 10, 0, 0),
            scheduleUtc(2024, 1, 10, 1, 0) },
        { "a zone name wins over the offset", scheduleTimer("09:00", "1111111", "Asia/Tokyo", "+01:00"), scheduleUtc(2024, 1, 10, 0, 0),
            scheduleUtc(2024, 1, 10, 0, 0) + 86400 },
        { "west of GMT, the local day is yesterday's", scheduleTimer("20:00", "0001000", "America/New_York"),
            scheduleUtc(2024, 1, 11, 0, 30), scheduleUtc(2024, 1, 11, 1, 0) },
        { "once on its date", scheduleTimer("10:00", "0000000", "Asia/Tokyo", "", "20240115"), scheduleUtc(2024, 1, 10, 0, 0),
            scheduleUtc(2024, 1, 15, 1, 0) },
        { "once, passed", scheduleTimer("10:00", "0000000", "Asia/Tokyo", "", "20240115"), scheduleUtc(2024, 1, 15, 1, 0), std::nullopt },
        { "once without a date", scheduleTimer("10:00", "0000000", "Asia/Tokyo"), scheduleUtc(2024, 1, 10, 0, 0), std::nullopt },
        { "a short mask", scheduleTimer("10:00", "111", "UTC"), scheduleUtc(2024, 1, 10, 0, 0), std::nullopt },
        { "a mask of other characters", scheduleTimer("10:00", "11x1111", "UTC"), scheduleUtc(2024, 1, 10, 0, 0), std::nullopt },
        { "hour 25", scheduleTimer("25:00", "1111111", "UTC"), scheduleUtc(2024, 1, 10, 0, 0), std::nullopt },
        { "no colon", scheduleTimer("1000", "1111111", "UTC"), scheduleUtc(2024, 1, 10, 0, 0), std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloudTimerSchedule::nextRun(c.timer, c.after), c.next) << c.what;
}

TEST(CloudTimerSchedule, OneOffDatesAndOffsets)
{
    auto tokyo = *NSTimeZone::timeZoneWithName("Asia/Tokyo");
    double now = 1'700'000'000.0; // 2023-11-14 22:13:20 GMT, 07:13 on the 15th in Tokyo
    EXPECT_EQ(CloudTimerSchedule::nextDate("09:00", tokyo, now), std::optional<std::string>("20231115"));
    EXPECT_EQ(CloudTimerSchedule::nextDate("07:00", tokyo, now), std::optional<std::string>("20231116"));
    EXPECT_EQ(CloudTimerSchedule::nextDate("7:00", tokyo, now), std::nullopt);
    // The last day of a year rolls into the next.
    EXPECT_EQ(CloudTimerSchedule::nextDate("00:00", NSTimeZone::UTC(), scheduleUtc(2023, 12, 31, 12, 0)),
        std::optional<std::string>("20240101"));

    struct Offset {
        const char* text;
        std::optional<int> seconds;
    };
    for (const Offset& o : std::initializer_list<Offset> { { "+08:00", 28800 }, { "-05:30", -19800 }, { "+00:00", 0 },
             { "08:00", std::nullopt }, { "+8:00", std::nullopt }, { "+19:00", std::nullopt }, { "", std::nullopt } })
        EXPECT_EQ(CloudTimerSchedule::offsetSeconds(o.text), o.seconds) << o.text;
}

} // namespace
