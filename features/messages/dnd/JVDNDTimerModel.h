#pragma once
// The models of do-not-disturb: one period (JVDNDTimerModel), and the homes
// and devices a period may cover (JVDNDFamilyModel, JVDNDDeviceModel), as
// the "jarvo.m.device.alarm.nodisturb.*" calls answer them
// (docs/protocols.md, section 25).
//
//   auto periods = JVDNDTimerModel::listFromJSON(result);
//   if (periods[0].endAtNextDay()) ...            // 23:00 to 07:00
//
// "loops" holds 7 characters "0"/"1", Sunday first. The list sends
// "devIds" as JSON text; a real array is read too, and anything else (text
// that is not a JSON array, a number) leaves no devices. Only the string
// ids in it are kept.
//
// Thread-safety: plain values.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JVDNDTimerModel {
    std::int64_t timerId { 0 };
    std::string startTime;
    std::string endTime;
    std::vector<std::string> devIds;
    std::string loops;
    std::string timezoneId;
    std::string timezone;

    static JVDNDTimerModel fromJSON(const Value& json);
    static std::vector<JVDNDTimerModel> listFromJSON(const Value& array);
    // The end lies on the next day: an earlier end than the start. Equal
    // times do not.
    bool endAtNextDay() const;
    // "HH:mm" -> minutes of the day; nullopt when malformed.
    static std::optional<int> minutesOf(const std::string& time);
};

struct JVDNDDeviceModel {
    std::string devId;
    std::string deviceName;
};

struct JVDNDFamilyModel {
    std::string locationName;
    std::int64_t ownerId { 0 };
    std::vector<JVDNDDeviceModel> devices;

    static std::vector<JVDNDFamilyModel> listFromJSON(const Value& array);
};
