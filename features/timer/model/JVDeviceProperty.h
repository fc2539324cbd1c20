#pragma once
// JVDeviceProperty: one data point a timer may set, as a panel's timer
// configuration describes it: id, display name, the values it may take
// (keys, the null marker meaning "leave it unchanged") with their display
// texts, and the preselected one.
//
//   auto p = JVDeviceProperty::propertyWithDict(entry);
//   p.valueForKey(Value(true));    // "On"
//
// The configuration comes from the panel and is outside input: every index
// is checked, and a key or index without a display text gives nullopt,
// never a read past a list.
//
// Thread-safety: a plain value.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JVDeviceProperty {
    std::string name;
    std::string dpId;
    // Spelled as the panels' entries have it ("selected").
    std::int64_t seledted { 0 };
    std::int64_t repeat { 0 };
    Value rangeKeys = Value::array();
    std::vector<std::string> rangeValues;

    static JVDeviceProperty propertyWithDict(const Value& entry);
    // The configuration's array, dictionaries only, keyed by dpId in the
    // order given; entries without an id are skipped.
    static std::vector<JVDeviceProperty> propertiesOf(const Value& config);

    std::optional<Value> defaultKey() const;
    std::optional<Value> keyAtIndex(std::int64_t index) const;
    std::optional<std::string> valueAtIndex(std::int64_t index) const;
    std::int64_t indexOfKey(const Value& key) const;
    std::optional<std::string> valueForKey(const Value& key) const;
};

// The operations text of a timer row: "name:value " per property, the
// timer's value's display text or the first display text when the timer
// does not set the point.
std::string JVTimerOperationsText(const std::vector<JVDeviceProperty>& properties, const Value& dps);
