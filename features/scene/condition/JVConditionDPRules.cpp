/*
 * Turns the state of a data point (its rows, selected row, operator and raw value) into a
 * condition's expression, text and record, and reads an existing condition back into that state.
 * The rows carry the list choices: plain rows come first and held rows are appended behind them,
 * an order that both the bounds check in build and the search for a held row count on. For
 * numbers, applyShown stores the raw value in the point, and build later reads it from there, so
 * it has to run first.
 */
#include "features/scene/condition/JVConditionDPRules.h"

#include <algorithm>
#include <cmath>

#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/scene/Model/JarvoSmartSceneConditionFactory.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

namespace JVConditionDPRules {

namespace {

double tenTo(std::int64_t scale)
{
    // The clamp makes a negative scale count as 0, giving a factor of 1, and stops the factor at
    // 10^9.
    return std::pow(10.0, double(std::clamp<std::int64_t>(scale, 0, 9)));
}

// Since held rows follow the plain ones, this count is also the first index that build refuses.
std::size_t plainRowCount(const JarvoSmartSceneDPModel& dp)
{
    std::size_t n = 0;
    for (const auto& row : dp.valueRangeJson.arrayValue())
        n += isDurationRow(row) ? 0 : 1;
    return n;
}

} // namespace

bool isDurationRow(const Value& row)
{
    return row.isArray() && row.arrayValue().size() >= 3 && row[2].stringValue() == "fake";
}

// Wider than isDurationRow: a third entry of whatever text counts. processDPValueInDpModel uses it
// to do nothing on a second call.
bool hasFakeDpValue(const JarvoSmartSceneDPModel& dp)
{
    const auto& rows = dp.valueRangeJson.arrayValue();
    return std::any_of(rows.begin(), rows.end(), [](const Value& row) { return row.isArray() && row.arrayValue().size() >= 3; });
}

void processDPValueInDpModel(JarvoSmartSceneDPModel& dp)
{
    if (hasFakeDpValue(dp) || !dp.condCalExtraInfo.isDictionary() || dp.condCalExtraInfo["calType"].stringValue() != "duration")
        return;
    // The new rows are gathered apart and appended afterwards, so the loop does not walk an array
    // that it is growing. Rows without a value or a name get no held counterpart.
    Value held = Value::array();
    for (const auto& row : dp.valueRangeJson.arrayValue())
        if (row.isArray() && row.arrayValue().size() == 2 && !row[0].isNilOrNull() && !row[1].stringValue().empty())
            held.append(Value::array({ row[0], Value("\"" + row[1].stringValue() + "\" " + jv_localized("jv_scene_dp_duration")),
                Value("fake") }));
    for (const auto& row : held.arrayValue())
        dp.valueRangeJson.append(row);
}

std::int64_t maxSeconds(const JarvoSmartSceneDPModel& dp)
{
    // Mixing an element with a temporary makes the conditional yield a new Value, which the
    // reference keeps alive until the function returns. A missing, non-numeric or negative entry
    // ends up as 0.
    const Value& max = dp.condCalExtraInfo.isDictionary() ? dp.condCalExtraInfo["maxSeconds"] : Value();
    return max.isNumber() ? std::max<std::int64_t>(0, max.intValue()) : 0;
}

std::int64_t indexOfFakeDpValueWithConditonModel_dpModel(const JarvoSmartSceneConditionModel& condition, const JarvoSmartSceneDPModel& dp)
{
    if (condition.entityType != 13)
        return -1;
    const Value& triple = condition.expr[0][0][0];
    if (!triple.isArray() || triple.arrayValue().size() < 2)
        return -1;
    const Value& value = triple[2];
    const auto& rows = dp.valueRangeJson.arrayValue();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Value& v = rows[i][0];
        // Kinds must agree: a bool row is kept out of the numeric comparisons, so true does not
        // match 1. Text is the exception, as "2" matches both the text "2" and the number 2.
        bool match = false;
        if (value.isString())
            match = (v.isString() && v.stringValue() == value.stringValue())
                || (v.isNumber() && !v.isBool() && v.intValue() == std::strtoll(value.stringValue().c_str(), nullptr, 10));
        else if (value.isBool())
            match = v.isBool() && v.boolValue() == value.boolValue();
        else if (value.isNumber())
            match = v.isNumber() && !v.isBool() && v.intValue() == value.intValue();
        // The plain half is met first, and adding half the row count moves to its held twin: with
        // two plain and two held rows, a match at 1 gives 3. This needs one held row per plain
        // row, in the same order.
        if (match)
            return std::int64_t(i + rows.size() / 2);
    }
    return -1;
}

std::string getTimeStringFromSeconds(std::int64_t t)
{
    // Parts that are zero are left out: 3605 gives hours and seconds with no minutes. Zero and
    // negative input add no part and get the "0" text.
    std::string out;
    if (t >= 3600)
        out += std::to_string(t / 3600) + jv_localized("scene_time_unit_hour");
    if (t % 3600 >= 60)
        out += std::to_string(t % 3600 / 60) + jv_localized("scene_time_unit_minute");
    if (t % 60 > 0)
        out += std::to_string(t % 60) + jv_localized("scene_time_unit_second");
    return out.empty() ? "0" + jv_localized("jv_countdown_second") : out;
}

bool p_isRawTypeConditionModel(const JarvoSmartSceneDPModel& dp)
{
    return dp.dpModel.type == "raw" || dp.dpModel.property.type == "raw";
}

bool isCountdownDP(const JarvoSmartSceneDPModel& dp)
{
    auto t = dp.displayType();
    return t == JarvoSmartSceneDPModel::Countdown || t == JarvoSmartSceneDPModel::Countdown1;
}

std::vector<std::string> operatorsOf(const JarvoSmartSceneDPModel& dp)
{
    std::vector<std::string> ops;
    // Text that does not parse, or is not an array, leaves the list empty, which build takes as
    // "==".
    if (auto parsed = Value::fromJSON(dp.operators); parsed && parsed->isArray())
        for (const auto& op : parsed->arrayValue())
            if (!op.stringValue().empty())
                ops.push_back(op.stringValue());
    return ops;
}

std::string operatorWord(const std::string& op)
{
    if (op == "<")
        return jv_localized("jv_smart_scene_edit_lessthan");
    if (op == ">")
        return jv_localized("jv_smart_scene_edit_morethan");
    if (op == "==")
        return jv_localized("jv_smart_scene_edit_equal");
    return op;
}

std::optional<Built> build(const JarvoSmartSceneDPModel& dp, const std::vector<std::string>& operators, bool weather)
{
    using Expr = JarvoSmartSceneConditionExprBuilder;
    const std::int32_t exprType = weather ? 0 : 1;
    if (dp.entitySubId.empty())
        return std::nullopt;
    const auto& property = dp.dpModel.property;
    const auto& rows = dp.valueRangeJson.arrayValue();
    auto rowName = [&](std::int64_t i) { return i >= 0 && std::size_t(i) < rows.size() ? rows[std::size_t(i)][1].stringValue() : ""; };
    Built built;
    // Raw points come before the type checks because they need no selected row; their text is the
    // name alone.
    if (p_isRawTypeConditionModel(dp)) {
        built.term = Expr::createRawExprWithType(dp.entitySubId, exprType)->expr;
        built.display = dp.entityName;
        return built;
    }
    const std::string& type = property.type;
    if (type == "enum" || (weather && !rows.empty())) {
        // Held rows are refused here: with two plain and two held rows, selectedRow 2 gives
        // nullopt.
        if (dp.selectedRow < 0 || std::size_t(dp.selectedRow) >= plainRowCount(dp))
            return std::nullopt;
        // An ordinary enum takes its value from the property's range while the row lies inside it,
        // and from the row itself beyond that. Weather takes the row's value throughout.
        Value value = weather || std::size_t(dp.selectedRow) >= property.range.size() ? rows[std::size_t(dp.selectedRow)][0]
                                                                                       : Value(property.range[std::size_t(dp.selectedRow)]);
        std::string op = weather && !operators.empty() ? operators[std::size_t(std::clamp<std::int64_t>(dp.selectedOperationRow, 0,
                                                             std::int64_t(operators.size()) - 1))]
                                                       : "==";
        // A weather list may compare ("<" a level) as well as match.
        auto term = op == "==" ? Expr::createEnumExprWithType(dp.entitySubId, value, exprType) : std::nullopt;
        // With another operator, or when the builder returns nothing, the triple of variable,
        // operator and value is put together by hand.
        built.term = term ? term->expr : Value::array({ Value(Expr::variableName(dp.entitySubId, exprType)), Value(op), value });
        built.display = dp.entityName + " : " + rowName(dp.selectedRow);
        return built;
    }
    if (type == "bool") {
        if (dp.selectedRow < 0 || std::size_t(dp.selectedRow) >= plainRowCount(dp))
            return std::nullopt;
        // Row 0 stands for true, the other rows for false.
        built.term = Expr::createBoolExprWithType(dp.entitySubId, dp.selectedRow == 0, exprType)->expr;
        built.display = dp.entityName + " : " + rowName(dp.selectedRow);
        return built;
    }
    if (type == "value") {
        // The operator row is clamped into the list: with three operators, row 5 uses the last and
        // row -1 the first.
        std::string op = operators.empty() ? "=="
                                           : operators[std::size_t(std::clamp<std::int64_t>(dp.selectedOperationRow, 0,
                                                 std::int64_t(operators.size()) - 1))];
        // The term takes the raw value, while the text goes through valueText, which adds scale
        // and unit.
        built.term = Expr::createValueExprWithType(dp.entitySubId, op, Value(dp.schemaSelectedValue), exprType)->expr;
        built.display = dp.entityName + " : " + operatorWord(op) + valueText(dp);
        return built;
    }
    return std::nullopt;
}

std::shared_ptr<JarvoSmartSceneConditionModel> deviceCondition(const JarvoSmartSceneDPModel& dp, const Built& built,
    const JarvoSmartDeviceModel* device)
{
    using Factory = JarvoSmartSceneConditionFactory;
    JarvoSmartSceneExprModel term { built.term };
    auto c = dp.entityType == 7 ? Factory::createPirConditionWithDevice(device, dp, term)
                                : Factory::createDeviceConditionWithDevice(device, dp, term);
    // The device is read only after the factory has returned a condition, so this check must stay
    // ahead of the lines below.
    if (!c)
        return nullptr;
    c->productId = device->productId();
    c->iconUrl = device->iconUrl();
    c->exprDisplay = built.display;
    return c;
}

Value extraInfoOf(const JarvoSmartSceneDPModel& dp, const std::string& cityName)
{
    // The city lives on the stack and carries only the name, so its address is valid just for this
    // call.
    JarvoSmartCityModel city;
    city.city = cityName;
    return JarvoSmartSceneConditionFactory::getConditionExtraInfoFromDPModel(dp, &city);
}

Range rangeOf(const JarvoSmartSceneDPModel& dp)
{
    auto t = dp.displayType();
    if (t == JarvoSmartSceneDPModel::Percent)
        return { 0, 100, 1, 0, "%" };
    if (t == JarvoSmartSceneDPModel::Percent1)
        return { 1, 100, 1, 0, "%" };
    const auto& p = dp.dpModel.property;
    // A maximum below the minimum collapses the range to the minimum, and a step of 0 or less
    // becomes 1.
    return { p.min, std::max(p.min, p.max), p.step > 0 ? p.step : 1, p.scale, p.unit };
}

std::optional<double> startValue(JarvoSmartSceneDPModel& dp, const JarvoSmartSceneConditionModel* condition)
{
    auto t = dp.displayType();
    double fallback = t == JarvoSmartSceneDPModel::Percent ? 0 : t == JarvoSmartSceneDPModel::Percent1 ? 1 : dp.dpModel.property.min;
    if (!condition || !condition->expr[0].isArray())
        return fallback;
    const Value& triple = condition->expr[0];
    if (triple.arrayValue().empty())
        return std::nullopt;
    std::string name = triple[0].stringValue();
    // The point id is the number from the fourth character on; a name of three characters or fewer
    // gives 0.
    std::int64_t id = name.size() > 3 ? std::strtoll(name.c_str() + 3, nullptr, 10) : 0;
    // A weather kind is named by its word, not by a point id.
    if (dp.entityType != 3 && id != dp.dpId)
        return fallback;
    const Value& value = triple[2];
    if (!value.isNumber())
        return std::nullopt;
    if (dp.isPercentDisplayDP()) {
        // valueToPercent takes no argument and works from the point, so the raw value is stored
        // first.
        dp.schemaSelectedValue = value.intValue();
        return double(dp.valueToPercent());
    }
    return value.doubleValue();
}

std::int64_t applyShown(JarvoSmartSceneDPModel& dp, double shown)
{
    auto t = dp.displayType();
    std::int64_t n;
    if (dp.isPercentDisplayDP()) {
        n = std::int64_t(shown);
        dp.selectedRow = rowOf(dp, n);
    } else {
        // The nudge keeps 25.3 at scale 1 from landing on 252.
        float f = float(shown);
        // The nudge points away from zero because the cast truncates towards it; this way -25.3 at
        // scale 1 gives -253 rather than -252.
        double nudged = f > 0 ? double(f) + 0.0001 : double(f) - 0.0001;
        n = std::int64_t(nudged * tenTo(dp.dpModel.property.scale));
        const auto& p = dp.dpModel.property;
        double step = p.step > 0 ? p.step : 1;
        dp.selectedRow = rowOf(dp, n);
        // Numbers snap down to the step grid: with minimum 0, step 5 and scale 1, a shown 25.3 is
        // raw 253, row 50, stored as 250.
        if (t == JarvoSmartSceneDPModel::Number) {
            dp.schemaSelectedValue = std::int64_t(p.min + step * double(dp.selectedRow));
            dp.dpModel.property.selectedValue = dp.schemaSelectedValue;
            return dp.schemaSelectedValue;
        }
    }
    // The other display types ask the point for its value, after selectedRow has been set.
    dp.schemaSelectedValue = dp.selectedValue();
    dp.dpModel.property.selectedValue = dp.schemaSelectedValue;
    return dp.schemaSelectedValue;
}

std::int64_t rowOf(const JarvoSmartSceneDPModel& dp, std::int64_t raw)
{
    auto t = dp.displayType();
    if (t == JarvoSmartSceneDPModel::Percent)
        return raw;
    if (t == JarvoSmartSceneDPModel::Percent1)
        return raw - 1;
    const auto& p = dp.dpModel.property;
    // A range without a step has every raw value as its row.
    double step = p.step > 0 ? p.step : 1;
    // Partial steps are dropped and values under the minimum land on row 0: with minimum 10 and
    // step 5, raw 23 is row 2. Nothing here caps the row at the maximum.
    return std::max<std::int64_t>(0, std::int64_t((double(raw) - p.min) / step));
}

std::string valueText(const JarvoSmartSceneDPModel& dp)
{
    std::string text = dp.selectedValueDisplayStr();
    // The property's unit is added only to the remaining kinds; percent and countdown texts are
    // returned as the point formats them.
    if (dp.isPercentDisplayDP() || isCountdownDP(dp))
        return text;
    return text + dp.dpModel.property.unit;
}

} // namespace JVConditionDPRules
