/*
 * Answers city lookups from a fixed table and weather reads from a map that holds only values that
 * were set; a read of anything else in a known city falls back to the start value of its kind. The
 * city table is a function-local static, so the pointers handed out stay valid while the program
 * runs and its lookups need no lock. The map is shared between threads, and each access to it
 * holds m_lock.
 */
#include "tools/cloud/conditions/CloudWeatherTable.h"

#include <algorithm>

#include "platform/foundation/CLLocation.h"

namespace {

// Each kind in kinds() needs a branch here; one without it would read as an empty Value until it
// is set.
Value startValue(const std::string& kind)
{
    if (kind == "temp")
        return Value(20);
    if (kind == "humidity")
        return Value(50);
    if (kind == "condition")
        return Value("sunny");
    if (kind == "pm25")
        return Value(30);
    if (kind == "aqi")
        return Value(40);
    return Value();
}

const std::vector<std::string> kConditions { "sunny", "cloudy", "rain", "snow" };

} // namespace

const std::vector<CloudWeatherTable::City>& CloudWeatherTable::cities()
{
    static const std::vector<City> table {
        { 1001, "Shanghai", "Shanghai", "CN", "shanghai", 31.2304, 121.4737, "Asia/Shanghai" },
        { 1002, "Berlin", "Berlin", "DE", "berlin", 52.5200, 13.4050, "Europe/Berlin" },
        { 1003, "New York", "New York", "US", "new york", 40.7128, -74.0060, "America/New_York" },
        { 1004, "Sydney", "New South Wales", "AU", "sydney", -33.8688, 151.2093, "Australia/Sydney" },
        { 1005, "Tromsø", "Troms", "NO", "tromso", 69.6492, 18.9553, "Europe/Oslo" },
        { 1006, "Hangzhou", "Zhejiang", "CN", "hangzhou", 30.2741, 120.1551, "Asia/Shanghai" },
        { 1007, "Beijing", "Beijing", "CN", "beijing", 39.9042, 116.4074, "Asia/Shanghai" },
        // Its name does not hold its pinyin: the city list's search finds it by that.
        { 1008, "Harbin", "Heilongjiang", "CN", "haerbin", 45.8038, 126.5350, "Asia/Shanghai" },
    };
    return table;
}

const CloudWeatherTable::City* CloudWeatherTable::city(std::int64_t cityId)
{
    for (const auto& c : cities())
        if (c.cityId == cityId)
            return &c;
    return nullptr;
}

const CloudWeatherTable::City* CloudWeatherTable::nearest(double latitude, double longitude)
{
    const City* best = nullptr;
    // Starts at the cutoff, so one comparison both drops cities beyond 300 km and keeps the
    // closest so far; a city at exactly 300 km still counts.
    double bestMetres = 300'000;
    CLLocation here(latitude, longitude);
    for (const auto& c : cities()) {
        double metres = here.distanceFromLocation(CLLocation(c.latitude, c.longitude));
        if (metres <= bestMetres) {
            bestMetres = metres;
            best = &c;
        }
    }
    return best;
}

Value CloudWeatherTable::record(const City& c)
{
    return Value::dict({ { "cityId", c.cityId }, { "city", c.city }, { "province", c.province }, { "area", c.city },
        { "pinyin", c.pinyin }, { "countryCode", c.countryCode }, { "lat", c.latitude }, { "lon", c.longitude },
        { "timeZoneId", c.timeZoneId } });
}

const std::vector<std::string>& CloudWeatherTable::kinds()
{
    static const std::vector<std::string> list { "temp", "humidity", "condition", "pm25", "aqi" };
    return list;
}

Value CloudWeatherTable::value(std::int64_t cityId, const std::string& kind) const
{
    if (!city(cityId))
        return Value();
    std::lock_guard guard(m_lock);
    // Uses find rather than operator[], which would insert an entry and cannot run in a const
    // method.
    auto it = m_values.find({ cityId, kind });
    return it != m_values.end() ? it->second : startValue(kind);
}

bool CloudWeatherTable::set(std::int64_t cityId, const std::string& kind, const Value& value)
{
    if (!city(cityId) || std::find(kinds().begin(), kinds().end(), kind) == kinds().end())
        return false;
    // A condition must be one of the listed words, the other kinds a number. Booleans are refused
    // by name so that true cannot become a temperature.
    if (kind == "condition") {
        if (!value.isString() || std::find(kConditions.begin(), kConditions.end(), value.stringValue()) == kConditions.end())
            return false;
    } else if (!value.isNumber() || value.isBool()) {
        return false;
    }
    std::lock_guard guard(m_lock);
    m_values[{ cityId, kind }] = value;
    return true;
}

void CloudWeatherTable::reset()
{
    std::lock_guard guard(m_lock);
    // Dropping the stored values is enough to bring back the start values: after set(1001, "temp",
    // 31) and a reset, the temperature reads 20 again.
    m_values.clear();
}
