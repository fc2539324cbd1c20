#pragma once
// JVTimer: one timer of a device or group as the timer screens show it:
// its time split into hour and minute, its weekly repeat mask, the data
// points it sets, its note and its push switch. Read from the cloud's
// timer list (timerFromDict) or made from the device kit's record
// (constructWithTimerModel), which the timer editor works on.
//
//   JVTimer t = JVTimer::timerFromDict(record);   // a dated one-off timer is re-zoned to the phone's zone
//   t.repeatString();                             // "Weekdays", "Mon Wed Fri ", ...
//
// The repeat mask has seven characters "1"/"0", Sunday first; "0000000"
// runs once. A mask of another length is outside input: isRepeatDay()
// answers NO past its end and repeatString() is empty.
//
// Thread-safety: a plain value.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "sdk/device/Timer/JVTimerModel.h"

struct JVTimer {
    std::int64_t timerId { 0 };
    std::string h;
    std::string m;
    std::string time;
    std::string loops;
    bool status { false };
    std::optional<std::string> gwId;
    std::optional<std::string> devId;
    Value dps = Value::dict();
    std::optional<std::string> timezoneId;
    std::string aliasName;
    bool isAppPush { false };

    static constexpr const char* kOnce = "0000000";
    static constexpr const char* kEveryDay = "1111111";
    static constexpr const char* kWeekdays = "0111110";
    static constexpr const char* kWeekend = "1000001";

    static JVTimer timerFromDict(const Value& record);
    static JVTimer constructWithTimerModel(const JVTimerModel& model);
    JVTimerModel convertToNewModel() const;

    bool isRepeatDay(std::int64_t weekday) const;
    std::string repeatString() const;
    // The seven localised weekday names, Sunday first.
    static std::vector<std::string> weekArray();
    // The display text of a mask, by the one rule every timer screen uses.
    static std::string repeatStringOf(const std::string& loops);
    // Removes the point for the null marker; nothing for a nil id or value.
    void setDp(const std::string& dpId, const Value& value);

    // "HH:mm" of a dated record in the default zone; nullopt when the date,
    // time or offset does not read.
    static std::optional<std::string> rezonedTime(const std::string& date, const std::string& time,
        const std::string& gmtOffset);
};
