#pragma once
// JarvoSmartSceneDPModel: one choosable data point of the scene pickers (a
// device point or a weather value a condition watches, or a point an
// action sets), with the conversions between the row a user picks, the
// raw value sent and the text shown (docs/protocols.md, 27.5).
//
//   auto dp = JarvoSmartSceneDPModel::fromJSON(entry);
//   dp.selectedRow = 50;
//   std::int64_t raw = dp.selectedValue();         // e.g. 505 for "percent" 10..1000
//   std::string shown = dp.selectedValueDisplayStr();
//
// Conversions never divide by zero: a range with min == max, a step of 0
// and value rows that are not [value, text] arrays give the range's start
// (or no row) instead of a fault.
//
// Thread-safety: a plain value; the default display lookup reads the home
// cache.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"

struct JarvoSmartSceneDPModel {
    enum DisplayType : std::uint64_t { Number = 1, Percent = 2, Percent1 = 4, Countdown = 8, Countdown1 = 64 };

    std::int64_t sceneDPId { 0 };
    std::int64_t dpId { 0 };
    std::string entityId;
    std::string entityName;
    std::int64_t entityType { 0 };
    std::string entitySubId;
    std::string iconUrl;
    Value valueRangeJson;
    std::string actDetail;
    JarvoSmartSchemaModel dpModel;
    std::string operators;
    Value property;
    Value mcGroups;
    Value condCalExtraInfo;
    std::int64_t selectedRow { -1 };
    std::int64_t selectedOperationRow { 0 };
    Value expr;
    std::string cityId, cityName;
    double cityLatitude { 0 }, cityLongitude { 0 };
    std::string devId;
    // The chosen raw value, kept beside the schema (its "selectedValue").
    std::int64_t schemaSelectedValue { 0 };

    // The device's extended schema text; nullopt when the device is not cached.
    using SchemaExtOf = std::function<std::optional<std::string>(const std::string& devId)>;
    static SchemaExtOf kitSchemaExt();

    static JarvoSmartSceneDPModel fromJSON(const Value& json, SchemaExtOf schemaExtOf = kitSchemaExt());
    static std::vector<JarvoSmartSceneDPModel> listFromJSON(const Value& array, SchemaExtOf schemaExtOf = kitSchemaExt());

    std::uint64_t displayType() const;
    bool isPercentDisplayDP() const;
    std::int64_t percentToValue() const;
    std::int64_t valueToPercent() const;
    std::int64_t currentSelectRow() const;
    std::int64_t selectedValue() const;
    std::string selectedValueDisplayStr() const;
    Value percentDp() const;

    // Primes the record from an existing condition (one term) or action.
    JarvoSmartSceneDPModel& modelWithEntityId(const std::string& entityId, bool isCondition, const Value& expr,
        const Value& actDic);

private:
    // Applies one value: a row of the value rows, else the raw value.
    void presetWith(const Value& value);
    SchemaExtOf m_schemaExtOf;
};
