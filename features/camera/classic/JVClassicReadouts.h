#pragma once
// JVClassicReadouts: the texts and icons of a battery camera's readouts
// under the classic panel's video: the battery level (rounded to tens,
// the plug while charging or on mains) and the temperature and humidity
// strip, where a humidity of 0 means the sensor is absent ("--").
//
//   auto battery = JVClassicReadouts::battery(36, "0");  // "40%", "jv_camera_battery2"
//
// A localised text is never run as a format: its one placeholder is
// replaced by the number's digits, so a translation holding "%s" or "%n"
// cannot read or write memory.
//
// Thread-safety: pure functions, plus a small value type.

#include <cstdint>
#include <optional>
#include <string>

struct JVClassicBatteryReadout {
    std::string text;
    std::string icon;
    bool operator==(const JVClassicBatteryReadout&) const = default;
};

namespace JVClassicReadouts {

// `level` in per cent; `powerMode` the raw DP 146 value ("1": on mains).
JVClassicBatteryReadout battery(std::int64_t level, const std::string& powerMode);
// The first printf-style placeholder of `text` ("%d", "%ld", "%@", "%zd",
// "%1$d"...) replaced by `value`; later ones stay as written; "%%"
// becomes "%". No placeholder: the value appended after a space.
std::string fillNumber(const std::string& text, const std::string& value);

} // namespace JVClassicReadouts

// The weather strip's state: two readings and the sensor flag.
class JVClassicWeather {
public:
    // The readings the camera supports (DP 142, DP 143), temperature first.
    JVClassicWeather(std::optional<std::int64_t> temperature, std::optional<std::int64_t> humidity);
    void setTemperature(std::int64_t t);
    void setHumidity(std::int64_t h);
    bool hasTemperature() const { return m_hasTemperature; }
    bool hasHumidity() const { return m_hasHumidity; }
    bool sensorDisabled() const { return m_sensorDisabled; }
    // "21℃", "40%", or "--"; empty for a reading the camera lacks.
    const std::string& temperatureText() const { return m_temperatureText; }
    const std::string& humidityText() const { return m_humidityText; }
    // One reading's text: "21℃" (type 0), "40%" (type 1), "--" while the
    // sensor is absent.
    static std::string itemText(std::int64_t type, std::int64_t value, bool sensorDisabled);
    // Centre x of item i (0-based) across the screen width.
    double itemCentreX(std::size_t index, double screenWidth) const;

private:
    bool m_hasTemperature, m_hasHumidity;
    bool m_sensorDisabled { false };
    std::string m_temperatureText, m_humidityText;
};
