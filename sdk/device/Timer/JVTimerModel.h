#pragma once
// The records of cloud timers: one timer (JVTimerModel) and one timer
// category of a device or group (JVTimerTaskModel), decoded from the
// cloud's JSON. Plain values.
//
//   auto timer = JVTimerModel::fromJSON(json);   // "groupId" is the timer's id
//
// Thread-safety: plain values.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JVTimerModel {
    std::string timerId;
    std::string date;
    std::string time;
    bool status { false };
    // Passed through as the cloud has it ("0000000" runs once).
    std::string loops;
    Value dps = Value::dict();
    std::string timezoneId;
    std::string aliasName;
    bool isAppPush { false };

    static JVTimerModel fromJSON(const Value& json);
    static std::vector<JVTimerModel> listFromJSON(const Value& array);
};

struct JVTimerTaskModel {
    std::string taskName;
    std::int64_t status { 0 };

    static JVTimerTaskModel fromJSON(const Value& json);
    static std::vector<JVTimerTaskModel> listFromJSON(const Value& array);
};
