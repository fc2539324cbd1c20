#pragma once
// The weather records of a home: the summary at its place, the items of its
// weather dashboard, and the options of a dashboard request. Plain values
// decoded from the cloud's JSON (a missing, null or wrongly typed key leaves
// the default; a number given for a text becomes its decimal text; numeric
// texts are read as numbers).
//
//   auto sketch = JarvoSmartWeatherSketchModel::fromJSON(reply);   // nullopt unless a dictionary
//
// Thread-safety: plain values; copy freely.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

struct JarvoSmartWeatherSketchModel {
    std::string condition;
    std::string iconUrl;
    std::string inIconUrl;
    std::string city;
    std::string mark;
    std::string temp;

    static std::optional<JarvoSmartWeatherSketchModel> fromJSON(const Value& json);
};

// One item of the weather dashboard.
struct JarvoSmartWeatherModel {
    std::int64_t objId { 0 };  // "id"
    std::string icon;
    std::string name;
    std::string unit;
    bool show { false };
    std::string value;
    std::string metaValue;
    std::string fieldName;
    std::string roomName;

    static std::optional<JarvoSmartWeatherModel> fromJSON(const Value& json);
};

// Unit codes of 0 ask for none.
struct JarvoSmartWeatherOptionModel {
    std::uint64_t temperatureUnit { 0 };
    std::uint64_t pressureUnit { 0 };
    std::uint64_t windspeedUnit { 0 };
    std::int64_t limit { 0 };

    // Keyed by the field names.
    static JarvoSmartWeatherOptionModel fromJSON(const Value& json);
    // The request's "options": the non-zero codes under "tempUnit",
    // "pressureUnit" and "windspeedUnit"; nil when all are 0.
    Value requestOptions() const;
};
