#pragma once
// The dashboard's records as the cloud sends them: one reading, the weather
// summary at the home's place, and the options of a readings request.
//
//   auto readings = JarvoSmartWeatherModel::arrayFromJSON(result);   // objects only
//
// Thread-safety: plain values.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JarvoSmartWeatherModel {
    std::int64_t objId { 0 };
    std::string icon, name, roomName, value, unit;
    bool show { false };
    std::string metaValue;
    std::string fieldName;

    static JarvoSmartWeatherModel fromJSON(const Value& json);
    static std::vector<JarvoSmartWeatherModel> arrayFromJSON(const Value& array);
};

struct JarvoSmartWeatherSketchModel {
    std::string condition, iconUrl, inIconUrl, city, mark, temp;
    static JarvoSmartWeatherSketchModel fromJSON(const Value& json);
};

struct JarvoSmartWeatherOptionModel {
    std::uint64_t temperatureUnit { 0 }, pressureUnit { 0 }, windspeedUnit { 0 };
    std::int64_t limit { 0 };
};
