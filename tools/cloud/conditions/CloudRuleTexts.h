#pragma once
// CloudRuleTexts: the names and texts a rule is answered with, so that the
// app shows names, never codes (docs/protocols.md, 45.4): a device
// condition's "entityName" (the device) and "exprDisplay" ("Power : above
// 100.0W", "Switch : On", a held one "\"On\" Lasts for: 1min"), a weather condition's
// city and "exprDisplay" ("Weather : Rain"), a device action's
// "entityName" and "actionDisplayNew" ({"<dpId>": ["Brightness", "50"]}),
// built from the device's schema names (or its product's language pack,
// CloudConditionSource), value names, units and scales.
//
//   Value answered = CloudRuleTexts::named(rule, cloud);
//
// Thread-safety: reads the store, which locks itself.

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

class LocalCloud;

class CloudRuleTexts {
public:
    // `callerLang`: the call's "lang", for the weather's words (docs/protocols.md, 4.1).
    static Value named(const Value& rule, LocalCloud& cloud, const std::string& callerLang = {});
    // The shown text of a point's value: "On", "Auto dry", "12.5W".
    static std::string valueText(const Value& point, const Value& value, const Value& lang = Value());
    // "1h2min5s"; "0s" ("1小时2分钟5秒" in Chinese).
    static std::string durationText(std::int64_t seconds, const std::string& lang = {});
    // A held point's text: "\"On\" Lasts for: 1min" ("\"开启\" 持续时间: 1分钟").
    static std::string heldText(const std::string& valueName, std::int64_t seconds, const std::string& lang = {});
};
