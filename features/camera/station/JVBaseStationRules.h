#pragma once
// The base station's rules apart from its views: the order of its
// channels and what a channel's battery indicator shows.
//
// Thread-safety: pure functions.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class JarvoSmartDeviceModel;

namespace JVBaseStationRules {

using Devices = std::vector<std::shared_ptr<JarvoSmartDeviceModel>>;

// A recorder ("nvr", "dvr") by its category: a recorder hosts the
// channels a cloud disk keeps.
bool isNVRDeviceWithdevice(const std::string& category);
// Recorders list their channels by node id, as text
// without regard to case; other stations keep the cloud's order.
Devices orderedChannels(const Devices& channels, const std::string& stationCategory);
// Only a network recorder pairs no channels from the app.
bool canAddChannel(const std::string& stationCategory);

struct Battery {
    std::string image;
    std::string text; // the level shown, "40%"; empty when `textKey` says it
    std::string textKey; // a text to show localised instead of a level
    bool charging { false }; // on external power, or a level of 0
};
// The level (data point "145") to the tens, 5 % when nearly empty; a level
// of 0 is a channel charging, not an empty battery; the plug picture on
// external power ("146" = "1") keeps the level's text.
Battery battery(std::int64_t level, const std::string& powerMode);

} // namespace JVBaseStationRules
