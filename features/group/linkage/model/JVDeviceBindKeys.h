#pragma once
// JVDeviceBindKeys: which data points multi-control links, and the keys the
// group page and the key list show: a main device's carousel keys, a
// chosen device's free keys and the key list's sections.
//
//   auto keys = JVDeviceBindKeys::switchKeys(*device);        // carousel, by numeric dp id
//   auto free = JVDeviceBindKeys::freeKeys(answer, devId, deviceType);
//
// A key used by a group is known by its device and data point together:
// another device's key with the same id hides nothing.
//
// Thread-safety: plain functions over copies; any thread.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"

class JarvoSmartDeviceModel;

// One key of the main device as the carousel shows it.
struct JVDeviceBindSwitchModel {
    std::string iconName;
    std::string name;
    std::string dpId;
    bool operator==(const JVDeviceBindSwitchModel&) const = default;
};

// One row of the key list: 0 a free key, 1 a group using the device's
// keys, 2 an automation using them.
struct JVDeviceBindKeyListModel {
    std::string devId;
    std::string dpId;
    std::string groupName;
    std::string name;
    Value groupDetail { Value::Array {} };
    Value dpList { Value::Array {} };
    bool enable { false };
    unsigned type { 0 };
    double cellHeight { 56.0 };
};

struct JVDeviceBindKeyListSectionModel {
    std::string sectionName;
    std::vector<JVDeviceBindKeyListModel> itemList;
    double sectionHeight { 44.0 };
};

namespace JVDeviceBindKeys {

inline constexpr std::uint64_t kMeshNodeType = 6;

// A node of the proprietary mesh (type 6) links codes holding
// "sub_switch_"; any other device codes holding "switch_" but not its
// all-keys point: the carousel drops only the exact "switch_all"
// (`exactAll`), the key list every code holding it.
bool isSwitchKey(const std::string& code, std::uint64_t deviceType, bool exactAll);

// The main device's keys, by numeric dp id; the icon name counts the keys
// and takes the code's suffix after "switch_" ("sub_switch_" on a mesh node).
std::vector<JVDeviceBindSwitchModel> switchKeys(const JarvoSmartDeviceModel& device);
std::vector<JVDeviceBindSwitchModel> switchKeys(const std::vector<JarvoSmartSchemaModel>& schema, const Value& dpNames,
    std::uint64_t deviceType);

// The "datapoints" entries of a key-list answer that are keys of the
// device and used by none of its groups (by device and point) or
// automations (the device's own points).
std::vector<Value> freeKeys(const Value& answer, const std::string& devId, std::uint64_t deviceType);

// The key list's sections for the answer: free keys, groups, automations
// (each only when it has entries). `schema` and `dpNames` are the device's
// own (empty for one the cache lacks).
std::vector<JVDeviceBindKeyListSectionModel> keyListSections(const Value& answer, const std::string& devId,
    std::uint64_t deviceType, const std::vector<JarvoSmartSchemaModel>& schema, const Value& dpNames);

// "%@..." of the first `limit` characters when the text is longer.
std::string shortened(const std::string& text, std::size_t limit);

} // namespace JVDeviceBindKeys
