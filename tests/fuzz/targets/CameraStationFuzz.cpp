// The readers of a base station's cloud answers: the sub-device list in
// a recorder's node order, the battery text of any level, and the cloud
// disk's plan, capacities and used share.

#include <algorithm>
#include <cctype>
#include <cmath>

#include "features/camera/station/JVBaseStationRules.h"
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
        JV_FUZZ_CHECK(!battery.text.empty() && battery.text.back() == '%' && battery.text.size() <= 4);
    }
    const Value& answer = value->isDictionary() ? *value : Value::dict();
    double share = JVCloudDiskRules::usedShare(answer["usedCapacity"], answer["capacity"]);
    JV_FUZZ_CHECK(std::isfinite(share) && share >= 0 && share <= 1);
    JV_FUZZ_CHECK(JVCloudDiskRules::gigabytes(answer["capacity"]).ends_with("GB"));
    JVCloudDiskRules::planOf(answer);
    JVCloudDiskRules::dateOf(answer["expireData"]);
    return 0;
}

} // namespace jvfuzz
