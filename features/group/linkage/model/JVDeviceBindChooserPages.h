#pragma once
// JVDeviceBindChooserPages: the device chooser's pages for a multi-control
// group: "all devices", then one page per room of the home, each listing
// the devices the cloud allows in groups. The group's present members are
// greyed out (disable); the main device is never offered.
//
//   auto input = JVDeviceBindChooserPages::factsOf(*home);
//   input.allowed = idsFromTheCloud;
//   input.selected = { { mainId, true } };
//   auto pages = JVDeviceBindChooserPages::build(input);
//   pages.rows(0);        // the "all devices" page
//
// Built from copies of the home's records, so it may run off the main
// queue; factsOf reads the home cache and runs on the main queue.
//
// Thread-safety: build() is a plain function; factsOf() main queue.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class JarvoSmartHome;

// One candidate row.
struct JVDeviceBindDataMappingModel {
    std::string devId;
    std::string name;
    std::string room;
    std::string iconUrl;
    bool disable { false };
};

namespace JVDeviceBindChooserPages {

// The page key of "all devices".
inline constexpr std::int64_t kAllDevicesKey = 1696969;

struct DeviceFacts {
    std::string devId;
    std::string name;
    std::string iconUrl;
    std::int64_t roomId { 0 };
};
struct RoomFacts {
    std::int64_t roomId { 0 };
    std::string name;
    // The room's devices, in the room's order.
    std::vector<std::string> devIds;
};
struct Selected {
    std::string devId;
    bool isMainDev { false };
};
struct Input {
    std::string allTitle;
    std::vector<DeviceFacts> devices;
    std::vector<RoomFacts> rooms;
    std::set<std::string> allowed;
    std::vector<Selected> selected;
};

struct Pages {
    std::vector<std::string> titles;
    // Page index -> page key.
    std::vector<std::int64_t> keys;
    std::map<std::int64_t, std::vector<JVDeviceBindDataMappingModel>> rowsByKey;
    // The rows of the page at `index`; empty outside the pages.
    const std::vector<JVDeviceBindDataMappingModel>& rows(std::size_t index) const;
};

Input factsOf(const JarvoSmartHome& home);
Pages build(const Input& input);

} // namespace JVDeviceBindChooserPages
