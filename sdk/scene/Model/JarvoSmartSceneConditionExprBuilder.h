#pragma once
// JarvoSmartSceneConditionExprBuilder: one term of a condition's
// expression, from what a condition picker chose, wrapped in the holder
// the condition factory takes (JarvoSmartSceneExprModel). The left side
// names the point: "$dp" + its id for a device point (exprType 1), "$" +
// the code for a weather value ("$temp").
//
//   auto term = JarvoSmartSceneConditionExprBuilder::createValueExprWithType("3", ">", 250, 1);
//   term->expr;                                           // ["$dp3", ">", 250]
//
// Each builder answers nullopt when a required argument is missing.
//
// Thread-safety: pure.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

struct JarvoSmartSceneExprModel {
    // One expression term: an array.
    Value expr;
};

class JarvoSmartSceneConditionExprBuilder {
public:
    static std::optional<JarvoSmartSceneExprModel> createBoolExprWithType(const std::string& type, bool isTrue,
        std::int32_t exprType);
    static std::optional<JarvoSmartSceneExprModel> createEnumExprWithType(const std::string& type, const Value& chooseValue,
        std::int32_t exprType);
    // The value compared as a whole number.
    static std::optional<JarvoSmartSceneExprModel> createValueExprWithType(const std::string& type, const std::string& operater,
        const Value& chooseValue, std::int32_t exprType);
    // Only the name: a raw point that fires on any report.
    static std::optional<JarvoSmartSceneExprModel> createRawExprWithType(const std::string& type, std::int32_t exprType);
    // [{"timezoneId", "loops" (seven days, Sunday first), "date" ("yyyyMMdd"), "time" ("HH:mm")}].
    static std::optional<JarvoSmartSceneExprModel> createTimerExprWithTimeZoneId(const std::optional<std::string>& timeZoneId,
        const std::optional<std::string>& loops, const std::optional<std::string>& date, const std::optional<std::string>& time);

    static std::string variableName(const std::string& type, std::int32_t exprType);
};
