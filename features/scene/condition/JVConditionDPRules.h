#pragma once
// JVConditionDPRules: what the data-point condition picker decides, apart
// from its screen: the held-for-a-while rows a point gets, which of them
// an edited held condition stands for, the expression and the text a
// choice makes for each kind of point, the condition record itself, and
// the value input's range, start and raw value.
//
//   JVConditionDPRules::processDPValueInDpModel(dp);             // [v, "\"On\" for a while", "fake"]
//   auto built = JVConditionDPRules::build(dp, ops);     // nullopt: nothing chosen
//   auto condition = JVConditionDPRules::deviceCondition(dp, *built, device);
//
// Values are raw integers as the device reports them; only texts are
// scaled and carry the unit.
//
// Thread-safety: pure functions; use from the main thread (texts are
// localised).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "sdk/scene/Model/JarvoSmartSceneDPModel.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JarvoSmartDeviceModel;

namespace JVConditionDPRules {

// A row [value, name, "fake"] stands for "value held for a while".
bool isDurationRow(const Value& row);
bool hasFakeDpValue(const JarvoSmartSceneDPModel& dp);
// Appends one held row per plain row when the catalogue allows holding
// ("calType" "duration") and the rows have none yet.
void processDPValueInDpModel(JarvoSmartSceneDPModel& dp);
// The longest hold the catalogue allows; 0 when it names none.
std::int64_t maxSeconds(const JarvoSmartSceneDPModel& dp);
// The held row an entity-type-13 condition stands for, else -1.
std::int64_t indexOfFakeDpValueWithConditonModel_dpModel(const JarvoSmartSceneConditionModel& condition, const JarvoSmartSceneDPModel& dp);
// "1h2min5s"; "0s" for nothing.
std::string getTimeStringFromSeconds(std::int64_t seconds);

bool p_isRawTypeConditionModel(const JarvoSmartSceneDPModel& dp);
bool isCountdownDP(const JarvoSmartSceneDPModel& dp);
std::vector<std::string> operatorsOf(const JarvoSmartSceneDPModel& dp);
// "<" -> "less than" and so on; another operator as it is.
std::string operatorWord(const std::string& op);

struct Built {
    Value term;
    std::string display;
};
// The expression term and display text of the picker's choice:
// `selectedRow` for lists, `selectedOperationRow` of `operators` and the
// schema's `selectedValue` for numbers; nullopt when nothing is chosen or
// the point cannot be a condition ("string", "bitmap").
std::optional<Built> build(const JarvoSmartSceneDPModel& dp, const std::vector<std::string>& operators, bool weather);

// A condition's extra values: a motion point's chosen duration, the units
// a weather temperature or wind speed is compared in, the city's name
// (when given) and a percent point's raw point.
Value extraInfoOf(const JarvoSmartSceneDPModel& dp, const std::string& cityName = "");

// The device condition (entity type 7 for a motion point, else 1); nullptr
// without a device or a point id.
std::shared_ptr<JarvoSmartSceneConditionModel> deviceCondition(const JarvoSmartSceneDPModel& dp, const Built& built,
    const JarvoSmartDeviceModel* device);

// The value input: its range in raw units (percent points 0..100 or 1..100),
// the start of an edited condition (nullopt: none, the point's default), and
// the raw value a shown value stands for, which it also stores in `dp`.
struct Range {
    double min { 0 }, max { 0 }, step { 1 };
    std::int64_t scale { 0 };
    std::string unit;
};
Range rangeOf(const JarvoSmartSceneDPModel& dp);
std::optional<double> startValue(JarvoSmartSceneDPModel& dp, const JarvoSmartSceneConditionModel* condition);
std::int64_t applyShown(JarvoSmartSceneDPModel& dp, double shown);
// The choice row of a raw value: the percent itself (less one for 1..100 %),
// else whole steps above the minimum.
std::int64_t rowOf(const JarvoSmartSceneDPModel& dp, std::int64_t raw);
// The value with its unit: "12.5W", "50%".
std::string valueText(const JarvoSmartSceneDPModel& dp);

} // namespace JVConditionDPRules
