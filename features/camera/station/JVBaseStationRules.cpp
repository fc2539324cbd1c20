#include "features/camera/station/JVBaseStationRules.h"

#include <algorithm>
#include <cctype>

#include "sdk/device/Model/JarvoSmartDeviceModel.h"

namespace JVBaseStationRules {

namespace {
std::string lower(std::string text)
{
    for (auto& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

bool isNVRDeviceWithdevice(const std::string& category) { return category == "nvr" || category == "dvr"; }

Devices orderedChannels(const Devices& channels, const std::string& stationCategory)
{
    Devices out = channels;
    if (!isNVRDeviceWithdevice(stationCategory))
        return out;
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return lower(a->nodeId()) < lower(b->nodeId()); });
    return out;
}

bool canAddChannel(const std::string& stationCategory)
{
    return stationCategory != "nvr";
}

Battery battery(std::int64_t level, const std::string& powerMode)
{
    Battery out;
    std::int64_t v = std::clamp<std::int64_t>(level, 0, 100);
    std::int64_t shown = v >= 1 && v <= 5 ? 5 : (v + 4) / 10 * 10;
    out.text = std::to_string(shown) + "%";
    out.image = v <= 35 ? "jv_camera_battery3" : v <= 65 ? "jv_camera_battery2" : "jv_camera_battery1";
    if (v == 0) {
        out.text.clear();
        out.textKey = "ipc_electric_power_charging";
        out.image = "jv_camera_battery_plug";
        out.charging = true;
    }
    if (powerMode == "1") {
        out.image = "jv_camera_battery_plug";
        out.charging = true;
    }
    return out;
}

} // namespace JVBaseStationRules
