#include "features/camera/classicsettings/JVClassicSettingTexts.h"

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "foundation/helpers/JVFigureText.h"
#include "foundation/helpers/NSObjectJVConvert.h"

namespace JVClassicSettingTexts {

namespace {
std::string lookup(const std::map<std::string, std::string>& table, const std::string& key, const std::string& otherwise)
{
    auto it = table.find(key);
    return it == table.end() ? otherwise : it->second;
}

std::size_t utf16Length(const std::string& text)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80)
            continue;
        // A four-byte sequence is a surrogate pair.
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::string gigabytes(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2fG", value);
    return buffer;
}
} // namespace

std::optional<std::string> motionText(bool enabled, const std::string& sensitivity)
{
    if (!enabled)
        return "ipc_settings_status_off";
    static const std::map<std::string, std::string> names { { "0", "ipc_settings_status_low" },
        { "1", "ipc_settings_status_mid" }, { "2", "ipc_settings_status_high" } };
    auto it = names.find(sensitivity);
    if (it == names.end())
        return std::nullopt;
    return it->second;
}

std::string trackingText(bool enabled) { return enabled ? "ipc_settings_status_on" : "ipc_settings_status_off"; }

std::string soundText(bool enabled, bool hasSensitivity, const std::string& sensitivity)
{
    if (!enabled)
        return "ipc_settings_status_off";
    if (!hasSensitivity)
        return "ipc_settings_status_on";
    return sensitivity == "0" ? "ipc_settings_status_low" : "ipc_settings_status_high";
}

std::string pirText(const std::string& pir)
{
    static const std::map<std::string, std::string> names { { "0", "ipc_settings_status_off" },
        { "1", "ipc_settings_status_low" }, { "2", "ipc_settings_status_mid" }, { "3", "ipc_settings_status_high" } };
    return lookup(names, pir, "ipc_settings_status_off");
}

std::string pirValueForAnswer(long index)
{
    switch (index) {
    case 2: return "1";
    case 3: return "2";
    case 4: return "3";
    default: return "0";
    }
}

std::string getNightModeString(const std::string& mode)
{
    if (mode == "0")
        return "ipc_basic_night_vision_auto";
    if (mode == "2")
        return "ipc_basic_night_vision_on";
    return "ipc_basic_night_vision_off";
}

std::string getTalkModeString(bool isTwoWayTalk) { return isTwoWayTalk ? "ipc_basic_talkmode_two" : "ipc_basic_talkmode_one"; }

std::optional<std::string> nightVisionValueForAnswer(long index)
{
    switch (index) {
    case 1: return "0";
    case 2: return "2";
    case 3: return "1";
    default: return std::nullopt;
    }
}

std::string getAlarmSensitivtyName(const std::string& value)
{
    if (value == "0")
        return "ipc_motion_sensitivity_low";
    if (value == "1")
        return "ipc_motion_sensitivity_mid";
    return "ipc_motion_sensitivity_high";
}

std::array<std::string, 3> capacityTexts(const Value& info)
{
    // Single precision, as the card's numbers were always shown.
    auto toGigabytes = [](const Value& kb) { return float(jv_int(kb)) * (1.0f / 1024) * (1.0f / 1024); };
    float total = toGigabytes(info["totalSpace"]);
    float used = toGigabytes(info["usedSpace"]);
    std::string totalText = gigabytes(total), usedText = gigabytes(used);
    return { totalText, usedText, jv_figure_left(totalText, usedText, "G") };
}

std::optional<std::pair<int, int>> hourMinute(const std::string& time)
{
    auto colon = time.find(':');
    if (time.size() != 5 || colon != 2)
        return std::nullopt;
    for (std::size_t i : { 0u, 1u, 3u, 4u })
        if (time[i] < '0' || time[i] > '9')
            return std::nullopt;
    int hour = std::stoi(time.substr(0, 2));
    int minute = std::stoi(time.substr(3, 2));
    if (hour > 23 || minute > 59)
        return std::nullopt;
    return std::make_pair(hour, minute);
}

ScheduleCheck scheduleCheck(const std::string& start, const std::string& stop)
{
    if (start.empty() || stop.empty())
        return ScheduleCheck::Missing;
    auto a = hourMinute(start);
    auto b = hourMinute(stop);
    if (!a || !b)
        return ScheduleCheck::Missing;
    if (a->first > b->first || (a->first == b->first && a->second >= b->second))
        return ScheduleCheck::WrongOrder;
    return ScheduleCheck::Ok;
}

std::string subTitleString(const std::string& time, bool is24Hour)
{
    if (time.empty() || is24Hour)
        return time;
    auto parts = hourMinute(time);
    if (!parts)
        return {};
    int hour12 = parts->first % 12 == 0 ? 12 : parts->first % 12;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d %s", hour12, parts->second, parts->first < 12 ? "AM" : "PM");
    return buffer;
}

std::string scheduleText(const std::string& schedule, bool is24Hour)
{
    auto bar = schedule.find('|');
    if (bar == std::string::npos || schedule.find('|', bar + 1) != std::string::npos)
        return {};
    return subTitleString(schedule.substr(0, bar), is24Hour) + " - " + subTitleString(schedule.substr(bar + 1), is24Hour);
}

std::int64_t batteryLevelShown(std::int64_t level)
{
    if (level <= 0)
        return 0;
    if (level <= 5)
        return 5;
    return (level + 4) / 10 * 10;
}

bool batteryShowsCharging(std::int64_t shown, const std::string& powerSource) { return shown == 0 && powerSource == "1"; }

std::optional<std::string> renameError(const std::string& name)
{
    if (name.empty())
        return "device_name_is_null";
    if (utf16Length(name) > 50)
        return "jv_modify_device_name_length_limit";
    return std::nullopt;
}

} // namespace JVClassicSettingTexts
