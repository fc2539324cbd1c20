/*
 * Turns the clock values of timers and effective periods into display text, and builds the
 * condition and pre-condition models that carry them. The functions keep no state. They share two
 * forms, a seven-character week mask and "HH:mm" text, checked by isValidLoop and parseTime.
 * Malformed input gives a fallback such as an empty string, nullopt or the once text, not an
 * exception. The 12-hour texts go through one formatter helper, so the day half comes from the
 * user's locale, while dates meant as data are written with a fixed locale.
 */
#include "features/scene/condition/JVSceneTimeText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSLocale.h"
#include "sdk/scene/Model/JarvoSmartScenePreConditionFactory.h"
#include "sdk/scene/Model/JarvoSmartSceneConditionFactory.h"

namespace JVSceneTimeText {

// The order is a contract: repeatTip uses a name's index as its position in the week mask, so
// Sunday must stay at 0.
std::vector<std::string> weekNames()
{
    std::vector<std::string> out;
    for (const char* key : { "sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday" })
        out.push_back(jv_localized(key));
    return out;
}

// The length is checked as well as the characters because repeatTip indexes positions 0 to 6
// without further checks.
bool isValidLoop(const std::string& loop)
{
    return loop.size() == 7 && loop.find_first_not_of("01") == std::string::npos;
}

// Fixed masks get a word of their own, and other valid masks list their days. For example
// "0101000" has ones at 1 and 3 and gives the Monday and Wednesday names joined by a comma. A
// malformed or empty mask reads as once.
std::string repeatTip(const std::string& loop)
{
    if (!isValidLoop(loop) || loop == "0000000")
        return jv_localized("clock_timer_once");
    if (loop == "1111111")
        return jv_localized("clock_timer_everyday");
    if (loop == "1000001")
        return jv_localized("clock_timer_weekEND");
    if (loop == "0111110")
        return jv_localized("clock_timer_weekday");
    std::string out;
    auto names = weekNames();
    for (std::size_t i = 0; i < 7; ++i)
        if (loop[i] == '1')
            out += (out.empty() ? "" : ",") + names[i];
    return out;
}

std::string onceDateText(const std::string& date)
{
    // With eight digits guaranteed, the stoi calls below cannot throw. "20271203" gives month 12
    // and day 3, and the year is not shown.
    if (date.size() != 8 || !std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    int month = std::stoi(date.substr(4, 2)), day = std::stoi(date.substr(6, 2));
    // This is a range check only, not a calendar check: "20270231" passes and shows as 2/31.
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return {};
    if (JV_IsChineseLanguage())
        return std::to_string(month) + "\u6708" + std::to_string(day) + "\u65E5";
    return std::to_string(month) + "/" + std::to_string(day);
}

std::string timerDetail(const Value& timer)
{
    // A timer that names no days runs once.
    const std::string loops = timer["loops"].isString() ? timer["loops"].stringValue() : std::string();
    // Only the explicit all-zero mask shows the date. A missing mask becomes "" here and falls
    // through to repeatTip, which answers with the once text.
    if (loops == "0000000")
        return onceDateText(timer["date"].stringValue());
    return repeatTip(loops);
}

std::string timeText(int hour, int minute)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    return text;
}

std::optional<std::pair<int, int>> parseTime(const std::string& text)
{
    // The shape is strict, so "7:30" is refused and "07:30" accepted. The size test comes first so
    // that the indexing below stays in range.
    if (text.size() != 5 || text[2] != ':')
        return std::nullopt;
    for (std::size_t i : { 0u, 1u, 3u, 4u })
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    int h = (text[0] - '0') * 10 + (text[1] - '0'), m = (text[3] - '0') * 10 + (text[4] - '0');
    if (h > 23 || m > 59)
        return std::nullopt;
    return std::pair { h, m };
}

std::string nearestDate(int hour, int minute, const NSDate& now, const NSTimeZone& zone)
{
    // The calendar must be in the given zone before the hour and minute are read, since the same
    // instant is a different time of day elsewhere.
    NSCalendar calendar = NSCalendar::currentCalendar();
    calendar.setTimeZone(zone);
    auto parts = calendar.components(NSCalendarUnitHour | NSCalendarUnitMinute, now);
    NSDate day = now;
    // Both times are compared as minutes since midnight. At 07:30 a request for 07:30 compares 450
    // with 450 and moves to tomorrow, while 07:31 stays today.
    if (hour * 60 + minute <= parts.hour.value_or(0) * 60 + parts.minute.value_or(0))
        // The next calendar day, not 24 hours on: a day of 23 or 25 hours
        // would otherwise give the wrong date near midnight.
        day = calendar.dateByAddingUnit(NSCalendarUnitDay, 1, now).value_or(NSDate::dateWithTimeIntervalSince1970(now.timeIntervalSince1970() + 86400));
    NSDateFormatter formatter;
    // The fixed locale keeps the user's own digits and calendar out of the stored date, and the
    // formatter needs the same zone as the calendar or the day could differ.
    formatter.setLocale(NSLocale::localeWithLocaleIdentifier("en_US_POSIX"));
    formatter.setTimeZone(zone);
    formatter.setDateFormat("yyyyMMdd");
    return formatter.stringFromDate(day);
}

std::shared_ptr<JarvoSmartSceneConditionModel> timerCondition(const std::string& timeZoneId, const std::string& loop,
    const std::string& date, const std::string& time)
{
    auto c = JarvoSmartSceneConditionFactory::createTimerConditionWithExprModel(
        JarvoSmartSceneConditionExprBuilder::createTimerExprWithTimeZoneId(timeZoneId, loop, date, time));
    c->entityName = jv_localized("timer");
    c->exprDisplay = repeatTip(loop) + " " + time;
    return c;
}

Period periodOf(const Value& expr)
{
    const std::string& interval = expr["timeInterval"].stringValue();
    if (interval == "daytime")
        return Period::Daytime;
    if (interval == "night")
        return Period::Night;
    if (interval == "custom")
        return Period::Custom;
    // An absent or unknown interval counts as all day.
    return Period::AllDay;
}

std::shared_ptr<JarvoSmartScenePreConditionModel> period(Period kind, const std::string& sceneId,
    const std::string& conditionId, const std::string& loop, std::optional<std::int64_t> cityId,
    const std::string& cityName, const std::string& timeZoneId, const std::string& begin, const std::string& end)
{
    using Factory = JarvoSmartScenePreConditionFactory;
    // An edited period keeps its id; a new one has none.
    Factory::Text existing = conditionId.empty() ? std::nullopt : Factory::Text(conditionId);
    // The cloud reads a city's id on every period but all-day, 0 for none.
    Factory::Text city = std::to_string(cityId.value_or(0));
    Factory::Text name = cityName.empty() ? std::nullopt : Factory::Text(cityName);
    // Only the custom kind passes begin and end on, and all day drops the city as well. The other
    // kinds ignore those arguments, so callers may leave old values in them.
    switch (kind) {
    case Period::Daytime:
        return Factory::createDayTimePreConditionWithSceneId(sceneId, existing, loop, city, name, timeZoneId);
    case Period::Night:
        return Factory::createNightTimePreConditionWithSceneId(sceneId, existing, loop, city, name, timeZoneId);
    case Period::Custom:
        return Factory::createCustomTimePreConditionWithSceneId(sceneId, existing, loop, city, name, timeZoneId, begin, end);
    default:
        return Factory::creatAllDayPreConditionWithSceneId(sceneId, existing, loop, timeZoneId);
    }
}

bool isNextDay(const std::string& begin, const std::string& end)
{
    auto b = parseTime(begin), e = parseTime(end);
    if (!b || !e)
        return false;
    // From "22:00" to "06:00" the hour 6 is below 22, so the end is on the next day. With equal
    // hours the minutes decide.
    return e->first < b->first || (e->first == b->first && e->second < b->second);
}

namespace {

// A time of day written with an ICU pattern in the user's locale.
std::string field(const std::string& time, const char* pattern)
{
    auto t = parseTime(time);
    if (!t)
        return {};
    // The time becomes seconds after the 1970 epoch and is formatted in UTC, so no zone offset or
    // clock change can shift it: "19:30" is 70200 seconds and prints as 19:30.
    NSDateFormatter formatter;
    formatter.setLocale(NSLocale::currentLocale());
    formatter.setTimeZone(NSTimeZone::UTC());
    formatter.setDateFormat(pattern);
    return formatter.stringFromDate(NSDate::dateWithTimeIntervalSince1970(double(t->first * 3600 + t->second * 60)));
}

} // namespace

std::string clockText(const std::string& time, bool twentyFourHours)
{
    // Text that does not parse is returned unchanged, so a malformed time stays visible instead of
    // turning blank.
    if (twentyFourHours || !parseTime(time))
        return time;
    // The day half leads in Chinese and follows elsewhere.
    return field(time, JV_IsChineseLanguage() ? "aa h:mm" : "h:mm aa");
}

std::pair<std::string, std::string> twelveHourParts(const std::string& time)
{
    // The pattern itself writes the blank that is searched for. For "22:00" in an English locale
    // the text is "10:00 PM", split at index 5. A malformed time gives two empty strings.
    std::string text = field(time, "hh:mm aa");
    auto blank = text.find(' ');
    if (blank == std::string::npos)
        return { text, "" };
    auto next = text.find(' ', blank + 1);
    return { text.substr(0, blank), text.substr(blank + 1, next == std::string::npos ? std::string::npos : next - blank - 1) };
}

std::string periodDescription(const std::string& begin, const std::string& end, bool twentyFourHours)
{
    std::string day = jv_localized(isNextDay(begin, end) ? "scene_next_day" : "scene_today");
    if (twentyFourHours)
        return begin + "-" + day + end;
    auto [beginTime, beginHalf] = twelveHourParts(begin);
    auto [endTime, endHalf] = twelveHourParts(end);
    return beginHalf + " " + beginTime + "-" + endHalf + " " + endTime + " " + day;
}

std::string zoneText(const std::string& timeZoneId, const NSDate& now)
{
    auto zone = NSTimeZone::timeZoneWithName(timeZoneId);
    // An empty id is treated as unknown whatever the lookup returned.
    if (timeZoneId.empty() || !zone)
        return {};
    // The offset is taken at the given moment, so a zone with summer time can give different texts
    // over the year.
    int offset = zone->secondsFromGMTForDate(now);
    char text[16];
    // The sign is written separately and the parts use the absolute value, which also keeps the
    // minus for offsets under an hour. For example -12600 seconds gives 3 hours and 1800 / 60 = 30
    // minutes, "GMT-03:30".
    std::snprintf(text, sizeof text, "GMT%c%02d:%02d", offset < 0 ? '-' : '+', std::abs(offset) / 3600, std::abs(offset) % 3600 / 60);
    return text;
}

} // namespace JVSceneTimeText
