#pragma once
// JVDeviceSyncDetailRows: the rows of one sync link's pair page. Each
// offered point of the linked device (left) is a row; its right side is
// the main device's partner point, if any. Built from copies of the two
// devices' schemas, never from the home cache's own records, so a user's
// point name shows here without touching the cache.
//
//   auto built = JVDeviceSyncDetailRows::build(leftIds, rightIds, sub, main, pairs);
//   std::string text = JVDeviceSyncDetailRows::dpJSON(pairs);   // {"1":"2"}
//
// Thread-safety: plain functions over values; any thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"

// One side of a row: the device's offered points and the one shown.
struct JVDeviceSyncDetailSwitchModel {
    std::vector<JarvoSmartSchemaModel> dpIds;
    // Point id -> position in dpIds (a later duplicate wins).
    std::map<std::string, std::size_t> dpIndexIdMaps;
    std::optional<std::string> dp;
    std::optional<JarvoSmartSchemaModel> schemaModel;
    bool hasSync { false };
    // -1 until a strip drew the model.
    int layerFlag { -1 };

    static JVDeviceSyncDetailSwitchModel withPoints(std::vector<JarvoSmartSchemaModel> points);
    // The lit segment: the position of `dp`, or -1.
    long currentIndex() const;
};

struct JVDeviceSyncDetailModel {
    JVDeviceSyncDetailSwitchModel leftSwitchModel;
    JVDeviceSyncDetailSwitchModel rightSwitchModel;
    double cellHeight { 230 };
};

// A device's points as the builder reads them: copies of its schema and
// its own point names.
struct JVDeviceSyncDeviceFacts {
    std::vector<JarvoSmartSchemaModel> schema;
    Value dpNames { Value::Dictionary {} };
};

namespace JVDeviceSyncDetailRows {

using Pairs = std::map<std::string, std::string>;

struct Built {
    std::map<std::string, JarvoSmartSchemaModel> leftSchemas;
    std::map<std::string, JarvoSmartSchemaModel> rightSchemas;
    std::vector<JVDeviceSyncDetailModel> rows;
    std::vector<JarvoSmartSchemaModel> unDpIds;
};

// Sort key of a code: the number after its first "switch_", else the
// number the whole code starts with; 0 without leading digits.
std::int64_t sortKey(const std::string& code);
// Ascending by sortKey; equal keys keep their order.
std::vector<JarvoSmartSchemaModel> sortSchemaFromCode(std::vector<JarvoSmartSchemaModel> schemas);
// The schemas of the ids the device has, named by the device's own names.
std::map<std::string, JarvoSmartSchemaModel> mapDpIdToSchema(const std::vector<std::string>& ids, const JVDeviceSyncDeviceFacts& device);
// Main points paired with no row, sorted.
std::vector<JarvoSmartSchemaModel> unpaired(const std::map<std::string, JarvoSmartSchemaModel>& right, const Pairs& pairs);
Built build(const std::vector<std::string>& mainIds, const std::vector<std::string>& subIds, const JVDeviceSyncDeviceFacts& mainDevice,
    const JVDeviceSyncDeviceFacts& subDevice, const Pairs& pairs);
// The pairs as compact JSON text, names and values as strings.
std::string dpJSON(const Pairs& pairs);
// A stored "dpIdMap": only a JSON object's text members count.
Pairs pairsFromText(const Value& dpIdMap);
std::vector<std::string> splitIds(const std::string& text);

} // namespace JVDeviceSyncDetailRows
