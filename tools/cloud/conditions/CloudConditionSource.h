#pragma once
// CloudConditionSource: which of a device's data points an automation may
// watch, as the condition pickers list them (docs/protocols.md, 45.4):
// one choice record per bool, enum, value or raw point of the device's
// schema, named from the schema, with its value rows, operators and, for
// points that can be held for a while, the longest hold.
//
//   Value choices = CloudConditionSource::choicesOfSchema(schema, "demo-plug-0001", lang);
//
// `lang` is the product's language pack ("i18n" "en" of its record):
// "dp_<code>" names a point, "dp_<code>_<value>" an enum value (and
// "_on"/"_off" a switch's); without one the schema's name, else the code,
// and the value as a word.
//
// A product may say which of its points can be watched ("conditionDps",
// the points' ids): a camera's commands (format the card, turn) report
// nothing worth waiting for. Without the list every point of a watchable
// type is offered.
//
// Thread-safety: pure functions.

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

class CloudHomeStore;
struct CloudDevice;

class CloudConditionSource {
public:
    // The longest time a held condition may ask for (one day).
    static constexpr std::int64_t kMaxHeldSeconds = 86400;

    static Value choicesOfSchema(const Value& schema, const std::string& devId, const Value& lang = Value());
    // The device's schema less the points its product does not let an
    // automation watch.
    static Value watchedSchema(CloudHomeStore& homes, const CloudDevice& device);
    // A point's shown name: the pack's, its schema name, else its code.
    static std::string pointName(const Value& point, const Value& lang = Value());
    // The shown text of an enum value: the pack's, else "auto_dry" -> "Auto dry".
    static std::string enumValueName(const std::string& value, const std::string& code = {}, const Value& lang = Value());
    // The language pack of a device's product.
    static Value languageOf(CloudHomeStore& homes, const CloudDevice& device);
    static Value languageOfProduct(CloudHomeStore& homes, const std::string& productId);
};
