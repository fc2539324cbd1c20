#include "tools/cloud/CloudTimerSchedule.h"

#include <cmath>
#include <cstdio>

namespace {

bool scheduleIsMask(const std::string& loops)
{
    if (loops.size() != 7)
        return false;
    for (char c : loops)
        if (c != '0' && c != '1')
            return false;
    return true;
}

// Civil date <-> days since 1970 (proleptic Gregorian).
std::int64_t scheduleDaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

void scheduleCivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = std::int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

std::optional<std::int64_t> scheduleDayOfDateText(const std::string& text)
{
    if (text.size() != 8)
        return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    std::int64_t y = std::stoll(text.substr(0, 4));
    unsigned m = unsigned(std::stoi(text.substr(4, 2))), d = unsigned(std::stoi(text.substr(6, 2)));
    if (m < 1 || m > 12 || d < 1 || d > 31)
        return std::nullopt;
    return scheduleDaysFromCivil(y, m, d);
}

} // namespace

std::optional<int> CloudTimerSchedule::offsetSeconds(const std::string& text)
{
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':')
        return std::nullopt;
    for (std::size_t i : { 1u, 2u, 4u, 5u })
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    int hours = (text[1] - '0') * 10 + (text[2] - '0');
    int minutes = (text[4] - '0') * 10 + (text[5] - '0');
    if (hours > 18 || minutes > 59)
        return std::nullopt;
    int seconds = hours * 3600 + minutes * 60;
    return text[0] == '-' ? -seconds : seconds;
}

NSTimeZone CloudTimerSchedule::zoneOf(const Value& timer)
{
    std::string name = timer["timezoneId"].stringValue();
    if (!name.empty())
        if (auto zone = NSTimeZone::timeZoneWithName(name))
            return *zone;
    if (auto offset = offsetSeconds(timer["timeZone"].stringValue()))
        return NSTimeZone::timeZoneForSecondsFromGMT(*offset);
    return NSTimeZone::UTC();
}

std::optional<int> CloudTimerSchedule::minuteOfDay(const std::string& time)
{
    if (time.size() != 5 || time[2] != ':')
        return std::nullopt;
    for (std::size_t i : { 0u, 1u, 3u, 4u })
        if (time[i] < '0' || time[i] > '9')
            return std::nullopt;
    int h = (time[0] - '0') * 10 + (time[1] - '0');
    int m = (time[3] - '0') * 10 + (time[4] - '0');
    if (h > 23 || m > 59)
        return std::nullopt;
    return h * 60 + m;
}

std::int64_t CloudTimerSchedule::localDayOf(double moment, const NSTimeZone& zone)
{
    double local = moment + zone.secondsFromGMTForDate(NSDate::dateWithTimeIntervalSince1970(moment));
    return std::int64_t(std::floor(local / 86400.0));
}

double CloudTimerSchedule::momentOf(std::int64_t localDay, int minuteOfDay, const NSTimeZone& zone)
{
    double wall = double(localDay) * 86400.0 + minuteOfDay * 60.0;
    // The offset at the guess, then at the moment it gives: two rounds
    // settle every moment but those of a change of offset.
    double guess = wall - zone.secondsFromGMTForDate(NSDate::dateWithTimeIntervalSince1970(wall));
    return wall - zone.secondsFromGMTForDate(NSDate::dateWithTimeIntervalSince1970(guess));
}

std::optional<double> CloudTimerSchedule::nextRun(const Value& timer, double after)
{
    auto minute = minuteOfDay(timer["time"].stringValue());
    std::string loops = timer["loops"].stringValue();
    if (!minute || !scheduleIsMask(loops))
        return std::nullopt;
    NSTimeZone zone = zoneOf(timer);
    if (loops == "0000000") {
        auto day = scheduleDayOfDateText(timer["date"].stringValue());
        if (!day)
            return std::nullopt;
        double moment = momentOf(*day, *minute, zone);
        return moment > after ? std::optional<double>(moment) : std::nullopt;
    }
    std::int64_t today = localDayOf(after, zone);
    for (std::int64_t day = today - 1; day <= today + 8; ++day) {
        int weekday = int(((day + 4) % 7 + 7) % 7); // 1970-01-01 was a Thursday
        if (loops[std::size_t(weekday)] != '1')
            continue;
        double moment = momentOf(day, *minute, zone);
        if (moment > after)
            return moment;
    }
    return std::nullopt;
}

std::optional<std::string> CloudTimerSchedule::nextDate(const std::string& time, const NSTimeZone& zone, double now)
{
    auto minute = minuteOfDay(time);
    if (!minute)
        return std::nullopt;
    std::int64_t day = localDayOf(now, zone);
    if (momentOf(day, *minute, zone) <= now)
        ++day;
    std::int64_t y;
    unsigned m, d;
    scheduleCivilFromDays(day, y, m, d);
    char text[48]; // any year, month and day
    std::snprintf(text, sizeof text, "%04lld%02u%02u", static_cast<long long>(y), m, d);
    return std::string(text);
}
