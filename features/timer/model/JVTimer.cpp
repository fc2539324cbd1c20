/*
 * Moves timers between the cloud's record, JVTimer and JVTimerModel, and puts their repeat days
 * into words. timerFromDict shifts the time into the phone's zone when the record has a date, and
 * falls back to midnight when the time can't be read. The repeat days are a string with one
 * character per day from Sunday on, '1' meaning the timer runs that day; isRepeatDay, weekArray
 * and repeatStringOf all depend on that order.
 */
#include "features/timer/model/JVTimer.h"

#include <cstdlib>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSTimeZone.h"

namespace {

// Exactly two parts split at ':'.
bool splitTime(const std::string& text, std::string& h, std::string& m)
{
    auto colon = text.find(':');
    if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos)
        return false;
    h = text.substr(0, colon);
    m = text.substr(colon + 1);
    return true;
}

// "GMT" followed by "+08:00" as a zone: the platform's custom zone name,
// else the offset read by hand.
std::optional<NSTimeZone> gmtZone(const std::string& offset)
{
    if (offset.empty())
        return NSTimeZone::timeZoneWithName("GMT");
    // Only the full form passes: "+8:00" and "+0800" are refused, and the fixed positions read
    // below rely on this.
    if (offset.size() != 6 || (offset[0] != '+' && offset[0] != '-') || offset[3] != ':')
        return std::nullopt;
    for (std::size_t i : { 1u, 2u, 4u, 5u })
        if (offset[i] < '0' || offset[i] > '9')
            return std::nullopt;
    // "+05:30" gives 5 * 3600 + 30 * 60 = 19800 seconds, and "-05:30" gives -19800.
    int seconds = ((offset[1] - '0') * 10 + (offset[2] - '0')) * 3600 + ((offset[4] - '0') * 10 + (offset[5] - '0')) * 60;
    return NSTimeZone::timeZoneForSecondsFromGMT(offset[0] == '-' ? -seconds : seconds);
}

} // namespace

// Reads date and time as an instant at the given offset and writes its clock time in the phone's
// default zone: 06:30 at "+08:00" becomes "07:30" on a phone at +09:00. The date matters because
// daylight saving can change the phone's offset; only the time is returned.
std::optional<std::string> JVTimer::rezonedTime(const std::string& date, const std::string& time,
    const std::string& gmtOffset)
{
    auto zone = gmtZone(gmtOffset);
    if (!zone)
        return std::nullopt;
    NSDateFormatter parser;
    parser.setDateFormat("yyyyMMdd HH:mm:ss");
    parser.setLocale(NSLocale("en_GB"));
    parser.setTimeZone(*zone);
    auto instant = parser.dateFromString(date + " " + time + ":00");
    if (!instant)
        return std::nullopt;
    NSDateFormatter out;
    out.setDateFormat("HH:mm");
    out.setLocale(NSLocale("en_GB"));
    out.setTimeZone(NSTimeZone::defaultTimeZone());
    return out.stringFromDate(*instant);
}

JVTimer JVTimer::timerFromDict(const Value& record)
{
    JVTimer t;
    t.timerId = jvsdk_toInt(record["id"]);
    t.loops = record["loops"].stringValue();
    t.status = jvsdk_toBool(record["status"]);
    t.isAppPush = jvsdk_toBool(record["isAppPush"]);
    t.aliasName = record["aliasName"].isString() ? record["aliasName"].stringValue() : std::string();
    std::string time = record["time"].stringValue();
    std::string shown = time;
    // A date that converts to 0 means the time is shown as it stands. A failed conversion gives an
    // empty string, which splitTime refuses, so the timer ends up at 00:00.
    if (jvsdk_toInt(record["date"]) != 0)
        shown = rezonedTime(record["date"].stringValue(), time, record["timeZone"].stringValue()).value_or("");
    if (splitTime(shown, t.h, t.m)) {
        t.time = shown;
    } else {
        t.h = "00";
        t.m = "00";
        t.time = "00:00";
    }
    if (record["value"].isDictionary())
        t.dps = record["value"];
    return t;
}

JVTimerModel JVTimer::convertToNewModel() const
{
    JVTimerModel model;
    model.timerId = std::to_string(timerId);
    model.date = "";
    model.time = time;
    model.status = status;
    model.loops = loops;
    model.dps = dps;
    model.timezoneId = timezoneId.value_or("");
    model.aliasName = aliasName;
    model.isAppPush = isAppPush;
    return model;
}

JVTimer JVTimer::constructWithTimerModel(const JVTimerModel& model)
{
    JVTimer t;
    // Reverses the to_string in convertToNewModel; an id with no leading number, such as the empty
    // one, becomes 0.
    t.timerId = std::strtoll(model.timerId.c_str(), nullptr, 10);
    auto first = model.time.find(':');
    auto last = model.time.rfind(':');
    // "07:30" gives "07" and "30"; without a colon both parts take the whole text.
    t.h = first == std::string::npos ? model.time : model.time.substr(0, first);
    t.m = last == std::string::npos ? model.time : model.time.substr(last + 1);
    t.time = model.time;
    t.loops = model.loops;
    t.status = model.status;
    // An empty zone turns back into no zone, mirroring value_or in convertToNewModel.
    if (!model.timezoneId.empty())
        t.timezoneId = model.timezoneId;
    t.aliasName = model.aliasName;
    t.isAppPush = model.isAppPush;
    t.dps = model.dps.isDictionary() ? model.dps : Value::dict();
    t.gwId = "";
    t.devId = "";
    return t;
}

bool JVTimer::isRepeatDay(std::int64_t weekday) const
{
    // The sign is checked before the cast, since a negative day would become a huge index; days
    // past the end of a short string count as not repeating.
    return weekday >= 0 && std::size_t(weekday) < loops.size() && loops[std::size_t(weekday)] == '1';
}

std::vector<std::string> JVTimer::weekArray()
{
    std::vector<std::string> names;
    for (const char* key : { "sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday" })
        names.push_back(jv_localized(key));
    return names;
}

std::string JVTimer::repeatStringOf(const std::string& loops)
{
    if (loops.size() < 7)
        return "";
    // The named patterns go first; other strings list their days, so "0110000" gives the names of
    // Monday and Tuesday, each followed by a space. Fewer than seven characters give an empty
    // text, which the timer row leaves out.
    if (loops == kOnce)
        return jv_localized("clock_timer_once");
    if (loops == kWeekend)
        return jv_localized("clock_timer_weekEND");
    if (loops == kWeekdays)
        return jv_localized("clock_timer_weekday");
    if (loops == kEveryDay)
        return jv_localized("clock_timer_everyday");
    auto names = weekArray();
    std::string text;
    for (std::size_t i = 0; i < 7; ++i)
        if (loops[i] == '1')
            text += names[i] + " ";
    return text;
}

std::string JVTimer::repeatString() const
{
    return repeatStringOf(loops);
}

void JVTimer::setDp(const std::string& dpId, const Value& value)
{
    // Nil and null differ here: nil changes nothing, while null removes the point, so the timer no
    // longer sets it.
    if (dpId.empty() || value.isNil())
        return;
    if (!dps.isDictionary())
        dps = Value::dict();
    if (value.isNull())
        dps.remove(dpId);
    else
        dps.set(dpId, value);
}
