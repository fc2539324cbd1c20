// The readers of a base station's cloud answers: the sub-device list in
// a recorder's node order, the battery text of any level, the cloud
// disk's plan, capacities and used share, and the storage kinds' bit set
// and capacity figures.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "features/camera/station/JVBaseStationRules.h"
#include "features/camera/station/JVBaseStationStorageRules.h"
#include "features/camera/station/JVCloudDiskRules.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

namespace {
std::string lower(std::string t)
{
    for (auto& c : t)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return t;
}
} // namespace

// The sub-list in node order keeps every channel once; any answer's
// capacity reads as a finite share between 0 and 1 and a "GB" figure.
int cameraStationAnswers(const std::uint8_t* data, std::size_t size)
{
    auto value = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value)
        return 0;
    JVBaseStationRules::Devices channels;
    for (const auto& item : value->arrayValue())
        if (item.isDictionary())
            channels.push_back(JarvoSmartDeviceModel::fromJSON(item));
    auto ordered = JVBaseStationRules::orderedChannels(channels, "dvr");
    JV_FUZZ_CHECK(ordered.size() == channels.size());
    for (std::size_t i = 1; i < ordered.size(); ++i)
        JV_FUZZ_CHECK(!(lower(ordered[i]->nodeId()) < lower(ordered[i - 1]->nodeId())));
    JV_FUZZ_CHECK(JVBaseStationRules::orderedChannels(channels, "sp") == channels);
    for (const auto& c : channels) {
        auto battery = JVBaseStationRules::battery(c->dps()["145"].intValue(), c->dps()["146"].stringValue());
        // A level, or the charging word for a level of 0 or below.
        if (battery.textKey.empty()) {
            JV_FUZZ_CHECK(!battery.text.empty() && battery.text.back() == '%' && battery.text.size() <= 4);
        } else {
            JV_FUZZ_CHECK(battery.text.empty() && battery.charging && battery.image == "jv_camera_battery_plug");
        }
    }
    const Value& answer = value->isDictionary() ? *value : Value::dict();
    double share = JVCloudDiskRules::usedShare(answer["usedCapacity"], answer["capacity"]);
    JV_FUZZ_CHECK(std::isfinite(share) && share >= 0 && share <= 1);
    JV_FUZZ_CHECK(JVCloudDiskRules::gigabytes(answer["capacity"]).ends_with("GB"));
    JVCloudDiskRules::planOf(answer);
    JVCloudDiskRules::dateOf(answer["expireData"]);

    // Storage: the selector offers only kinds the bit set holds, ticks at
    // most one of them, and a pick writes a kind it offered.
    auto supported = std::uint64_t(answer["storage_type"].intValue());
    auto current = answer["current_storage"].intValue();
    auto choice = JVBaseStationStorageRules::choice(supported, current);
    for (auto kind : choice.kinds)
        JV_FUZZ_CHECK((supported & kind) == kind && !JVBaseStationStorageRules::kindKey(kind).empty());
    JV_FUZZ_CHECK(!choice.selected || *choice.selected < choice.kinds.size());
    for (std::size_t i = 0; i < choice.kinds.size(); ++i)
        JV_FUZZ_CHECK(JVBaseStationStorageRules::valueForPick(supported, i) == choice.kinds[i]);
    // The ticked option is the kind recorded to.
    JV_FUZZ_CHECK(!choice.selected || std::int64_t(choice.kinds[*choice.selected]) == current);
    // Capacities: never negative, and used and free never more than the total holds.
    auto figures = JVBaseStationStorageRules::capacityTexts(answer);
    double g[3] {};
    for (int i = 0; i < 3; ++i) {
        JV_FUZZ_CHECK(figures[i].ends_with("G") && figures[i].find('-') == std::string::npos);
        g[i] = std::strtod(figures[i].c_str(), nullptr);
    }
    JV_FUZZ_CHECK(g[1] <= g[0] + 0.01 && g[2] <= g[0] - g[1] + 0.02);
    return 0;
}

} // namespace jvfuzz
