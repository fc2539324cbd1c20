#pragma once
// CloudConditionSource: which of a device's data points an automation may
// watch, as the condition pickers list them (docs/protocols.md, 45.4):
// one choice record per bool, enum, value or raw point of the device's
// schema, named from the schema, with its value rows, operators and, for
// points that can be held for a while, the longest hold.
//
//   Value choices = CloudConditionSource::choicesOfSchema(schema, "demo-plug-0001");
//
// Thread-safety: pure functions.

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

class CloudConditionSource {
public:
    // The longest time a held condition may ask for (one day).
    static constexpr std::int64_t kMaxHeldSeconds = 86400;

    static Value choicesOfSchema(const Value& schema, const std::string& devId);
    // A point's shown name: its schema name, else its code.
    static std::string pointName(const Value& point);
    // The shown text of an enum value: "auto_dry" -> "Auto dry".
    static std::string enumValueName(const std::string& value);
};
