#pragma once
// CloudWeatherTable: the local cloud's weather. A fixed table of cities
// (id, name, province, country, position, time zone) and the weather now
// in each: temperature (°C), humidity (%), condition ("sunny", "cloudy",
// "rain", "snow"), PM2.5 and the air-quality index. Tests and the demo
// change a city's weather; weather conditions and the city calls read it
// (docs/protocols.md, section 45).
//
//   CloudWeatherTable weather;
//   weather.set(1001, "temp", 31);
//   auto city = CloudWeatherTable::nearest(31.2, 121.5);
//
// Thread-safety: every method may be called from any thread.

#include <cstdint>
#include <mutex>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class CloudWeatherTable {
public:
    struct City {
        std::int64_t cityId;
        const char* city;
        const char* province;
        const char* countryCode;
        const char* pinyin;
        double latitude, longitude;
        const char* timeZoneId;
    };

    static const std::vector<City>& cities();
    static const City* city(std::int64_t cityId);
    // The table's city closest to the place; nullptr farther than 300 km.
    static const City* nearest(double latitude, double longitude);
    // The record the city calls answer ("cityId", "city", "province", "area", "pinyin").
    static Value record(const City& city);
    // The weather kinds a condition may watch.
    static const std::vector<std::string>& kinds();

    // The weather now; every city starts the same mild day.
    Value value(std::int64_t cityId, const std::string& kind) const;
    // False for an unknown city or kind, or a value of the wrong type.
    bool set(std::int64_t cityId, const std::string& kind, const Value& value);
    void reset();

private:
    mutable std::mutex m_lock;
    std::map<std::pair<std::int64_t, std::string>, Value> m_values;
};
