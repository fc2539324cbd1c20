/*
 * Works out the texts and icon names of the battery and weather readouts, without drawing
 * anything. battery rounds a level and puts it into a localized text through fillNumber.
 * JVClassicWeather keeps one text per supported reading and a flag for an absent sensor, which a
 * humidity of 0 sets and any other humidity clears.
 */
#include "features/camera/classic/JVClassicReadouts.h"

#include <cctype>

#include "foundation/localization/NSStringJVLocalized.h"

namespace JVClassicReadouts {

// Puts the value in place of the first printf-style conversion without calling printf, so a
// translation's format cannot misread the arguments. "Battery %d%%" with "40" gives "Battery 40%".
std::string fillNumber(const std::string& text, const std::string& value)
{
    std::string out;
    bool filled = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Ordinary characters are copied, and so is a '%' that ends the text.
        if (text[i] != '%' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        if (text[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // A conversion: optional "n$", flags, width, length, then a letter or '@'.
        std::size_t j = i + 1;
        // The casts matter for multi-byte text: its bytes can be negative as char, which isdigit
        // does not accept.
        while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '$'
                   || text[j] == '-' || text[j] == '+' || text[j] == ' ' || text[j] == '#' || text[j] == '.'))
            ++j;
        while (j < text.size() && std::string_view("hlqLzjt").find(text[j]) != std::string_view::npos)
            ++j;
        if (j < text.size() && (std::isalpha(static_cast<unsigned char>(text[j])) || text[j] == '@')) {
            // Only the first one has a value; later ones show as written.
            out += filled ? text.substr(i, j - i + 1) : value;
            filled = true;
            // Stops on the conversion's last character; the loop's own step then moves past it.
            i = j;
            continue;
        }
        // No conversion follows, so the '%' is kept and the scan goes on with the next character.
        out += text[i];
    }
    // A text with no place for the number still shows it: "Battery" becomes "Battery 40", and an
    // empty text becomes "40".
    if (!filled)
        out += (out.empty() ? "" : " ") + value;
    return out;
}

JVClassicBatteryReadout battery(std::int64_t level, const std::string& powerMode)
{
    JVClassicBatteryReadout readout;
    // An empty battery is charging only when the camera is on its cable;
    // without one it is simply empty, and the user must be told so.
    if (level <= 0 && powerMode == "1") {
        readout = { jv_localized("ipc_electric_power_charging"), "jv_camera_battery_plug" };
    } else if (level <= 0) {
        readout = { fillNumber(jv_localized("ipc_panel_baterrylevel"), "0"), "jv_camera_battery3" };
    } else {
        // A report past full reads as full, whatever its size.
        level = std::min<std::int64_t>(level, 100);
        // Levels up to 5 read as 5. Above that, a last digit of 6 or more rounds up and a lower
        // one down: 35 gives 30, 36 gives 40 and 96 gives 100.
        std::int64_t rounded = level <= 5 ? 5 : std::min<std::int64_t>((level + 4) / 10 * 10, 100);
        std::int64_t tens = (level + 4) / 10;
        readout.text = fillNumber(jv_localized("ipc_panel_baterrylevel"), std::to_string(rounded));
        // The icon follows the same rounding: up to 35 is battery3, 36 to 65 is battery2, and 66
        // upwards is battery1.
        readout.icon = tens <= 3 ? "jv_camera_battery3" : tens <= 6 ? "jv_camera_battery2" : "jv_camera_battery1";
    }
    // On mains the plug replaces the level's icon, while the percentage text stays.
    if (powerMode == "1")
        readout.icon = "jv_camera_battery_plug";
    return readout;
}

} // namespace JVClassicReadouts

namespace {

std::string degrees(std::int64_t t) { return std::to_string(t) + "\u2103"; }
std::string percent(std::int64_t h) { return std::to_string(h) + "%"; }

} // namespace

std::string JVClassicWeather::itemText(std::int64_t type, std::int64_t value, bool sensorDisabled)
{
    if (sensorDisabled)
        return "--";
    return type == 0 ? degrees(value) : percent(value);
}

JVClassicWeather::JVClassicWeather(std::optional<std::int64_t> temperature, std::optional<std::int64_t> humidity)
    : m_hasTemperature(temperature.has_value())
    , m_hasHumidity(humidity.has_value())
{
    // Must be set before the texts, as both depend on it. A camera with no humidity reading starts
    // with the sensor taken as present.
    m_sensorDisabled = humidity && *humidity == 0;
    if (temperature)
        m_temperatureText = itemText(0, *temperature, m_sensorDisabled);
    if (humidity)
        m_humidityText = itemText(1, *humidity, m_sensorDisabled);
}

void JVClassicWeather::setTemperature(std::int64_t t)
{
    if (m_hasTemperature)
        m_temperatureText = m_sensorDisabled ? "--" : degrees(t);
}

void JVClassicWeather::setHumidity(std::int64_t h)
{
    // The temperature's number is not stored, so after a "--" its text comes back with the next
    // setTemperature.
    if (h != 0) {
        m_sensorDisabled = false;
        if (m_hasHumidity)
            m_humidityText = percent(h);
        return;
    }
    m_sensorDisabled = true;
    if (m_hasHumidity)
        m_humidityText = "--";
    if (m_hasTemperature)
        m_temperatureText = "--";
}

double JVClassicWeather::itemCentreX(std::size_t index, double screenWidth) const
{
    // The index matters only when both readings exist: on a width of 320 they are centred at 115
    // and 205, while a single one is at 160.
    std::size_t count = (m_hasTemperature ? 1 : 0) + (m_hasHumidity ? 1 : 0);
    if (count == 1)
        return screenWidth / 2;
    if (count == 2)
        return screenWidth / 2 + (index == 0 ? -45 : 45);
    return 0;
}
