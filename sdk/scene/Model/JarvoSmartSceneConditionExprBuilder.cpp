/*
 * Turns a picker's choice into a single expression term. Each builder checks its arguments, names
 * the left side through variableName and wraps the resulting array with term. The condition
 * factory puts a point or weather term inside an outer array, but takes the timer term as it is.
 */
#include "sdk/scene/Model/JarvoSmartSceneConditionExprBuilder.h"

namespace {

using Built = std::optional<JarvoSmartSceneExprModel>;

// Expects expr to be the finished array already; nothing is checked here.
Built term(Value expr) { return JarvoSmartSceneExprModel { std::move(expr) }; }

} // namespace

// ("3", 1) gives "$dp3" and ("temp", 0) gives "$temp"; every exprType other than 1 takes the short
// prefix. JarvoSmartSceneDPModel::modelWithEntityId cuts three characters off to get the point id
// back, so the "$dp" prefix must not change alone.
std::string JarvoSmartSceneConditionExprBuilder::variableName(const std::string& type, std::int32_t exprType)
{
    return (exprType == 1 ? "$dp" : "$") + type;
}

Built JarvoSmartSceneConditionExprBuilder::createBoolExprWithType(const std::string& type, bool isTrue, std::int32_t exprType)
{
    if (type.empty())
        return std::nullopt;
    return term(Value::array({ Value(variableName(type, exprType)), Value("=="), Value(isTrue) }));
}

Built JarvoSmartSceneConditionExprBuilder::createEnumExprWithType(const std::string& type, const Value& chooseValue,
    std::int32_t exprType)
{
    // The choice keeps its own type in the term, so a text stays a text. Only nil or null counts
    // as missing.
    if (type.empty() || chooseValue.isNilOrNull())
        return std::nullopt;
    return term(Value::array({ Value(variableName(type, exprType)), Value("=="), chooseValue }));
}

Built JarvoSmartSceneConditionExprBuilder::createValueExprWithType(const std::string& type, const std::string& operater,
    const Value& chooseValue, std::int32_t exprType)
{
    // The operator is only checked for being present; its text goes into the term unchanged.
    if (type.empty() || operater.empty())
        return std::nullopt;
    return term(Value::array({ Value(variableName(type, exprType)), Value(operater), Value(chooseValue.intValue()) }));
}

Built JarvoSmartSceneConditionExprBuilder::createRawExprWithType(const std::string& type, std::int32_t exprType)
{
    if (type.empty())
        return std::nullopt;
    return term(Value::array({ Value(variableName(type, exprType)) }));
}

Built JarvoSmartSceneConditionExprBuilder::createTimerExprWithTimeZoneId(const std::optional<std::string>& timeZoneId,
    const std::optional<std::string>& loops, const std::optional<std::string>& date, const std::optional<std::string>& time)
{
    // Absent and empty differ here: an empty text is accepted and written, only nullopt refuses
    // the timer.
    if (!timeZoneId || !loops || !date || !time)
        return std::nullopt;
    return term(Value::array({ Value::dict({ { "timezoneId", *timeZoneId }, { "loops", *loops }, { "date", *date }, { "time", *time } }) }));
}
