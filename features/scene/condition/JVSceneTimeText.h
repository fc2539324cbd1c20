#pragma once
// The texts and records of the clock conditions: the week mask's repeat
// text, the next calendar day on which a time of day falls, the timer
// condition (entity type 6), the effective period (the "timeCheck"
// pre-condition) and a custom period's display text.
//
//   std::string tip = JVSceneTimeText::repeatTip("0111110");   // "Weekdays"
//   auto c = JVSceneTimeText::timerCondition("Europe/Berlin", "1111111", "20271203", "07:30");
//
// Week masks are seven characters "0"/"1", Sunday first; "0000000" is once.
// Times of day are "HH:mm" on a 24-hour clock; only the display follows
// the user's 12- or 24-hour clock, through ICU's own fields.
//
// Thread-safety: pure functions of their arguments, the app's strings and
// the current locale.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSTimeZone.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

namespace JVSceneTimeText {

// "sunday" ... "saturday", localised.
std::vector<std::string> weekNames();
bool isValidLoop(const std::string& loop);
std::string repeatTip(const std::string& loop);
// A one-off timer's day, "yyyyMMdd", as "12/3" ("12月3日" in Chinese); ""
// when it is no date.
std::string onceDateText(const std::string& date);
// Under a timer: its day when it runs once, else its repeat days.
std::string timerDetail(const Value& timer);

// "HH:mm" of minutes since midnight, and back (nullopt when malformed).
std::string timeText(int hour, int minute);
std::optional<std::pair<int, int>> parseTime(const std::string& text);

// "yyyyMMdd" of the first calendar day, in `zone`, on which hour:minute is
// still ahead of `now` (today, else the next calendar day; a minute equal
// to now's counts as passed).
std::string nearestDate(int hour, int minute, const NSDate& now, const NSTimeZone& zone);

std::shared_ptr<JarvoSmartSceneConditionModel> timerCondition(const std::string& timeZoneId, const std::string& loop,
    const std::string& date, const std::string& time);

enum class Period { AllDay = 1, Daytime = 2, Night = 3, Custom = 4 };
Period periodOf(const Value& expr);
// The effective period; the city keys only for daytime, night and custom.
std::shared_ptr<JarvoSmartScenePreConditionModel> period(Period kind, const std::string& sceneId,
    const std::string& conditionId, const std::string& loop, std::optional<std::int64_t> cityId,
    const std::string& cityName, const std::string& timeZoneId, const std::string& begin, const std::string& end);

// The end lies on the next day: earlier than the begin (equal is the same day).
bool isNextDay(const std::string& begin, const std::string& end);
// "19:30" on a 24-hour clock; on a 12-hour one "7:30 PM", or "下午 7:30" in
// Chinese, with the locale's day-half names.
std::string clockText(const std::string& time, bool twentyFourHours);
// A time of day on a 12-hour clock, "hh:mm aa" in the user's locale split
// at its blank: {"10:00", "PM"}; the day half "" when the locale writes none.
std::pair<std::string, std::string> twelveHourParts(const std::string& time);
// "22:00-<next day>06:00" on a 24-hour clock; "PM 10:00-AM 06:00 <next day>" on a 12-hour one.
std::string periodDescription(const std::string& begin, const std::string& end, bool twentyFourHours);
// "GMT+08:00" of the zone's present offset; "" for an unknown zone.
std::string zoneText(const std::string& timeZoneId, const NSDate& now);

} // namespace JVSceneTimeText
