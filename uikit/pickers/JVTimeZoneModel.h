#pragma once
// JVTimeZoneModel: one time zone of the account pages' list, from JSON
// {"display": "GMT+08:00 Shanghai", "timezoneId": "Asia/Shanghai"}.

#include <string>

#include "platform/foundation/Value.h"

struct JVTimeZoneModel {
    std::string display;
    std::string timezoneId;

    static JVTimeZoneModel fromJSON(const Value& json) { return { json["display"].stringValue(), json["timezoneId"].stringValue() }; }
};
