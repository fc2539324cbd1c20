#pragma once
// JarvoSmartSceneConditionFactory: the condition records a condition
// picker's choice becomes: a device point (kind 1), a motion point (7),
// weather (3), a timer (6), a geofence (10) and tap-to-run (99), with the
// extra values the cloud compares them in (extraInfo).
//
//   auto term = JarvoSmartSceneConditionExprBuilder::createBoolExprWithType("1", true, 1);
//   auto lampOn = JarvoSmartSceneConditionFactory::createDeviceConditionWithDevice(device, dp, term);
//
// Each answers nullptr when a required argument is missing.
//
// Thread-safety: pure; the tap-to-run name reads the language pack.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "sdk/scene/Model/JarvoSmartSceneConditionExprBuilder.h"
#include "sdk/scene/Model/JarvoSmartSceneDPModel.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JarvoSmartDeviceModel;

class JarvoSmartSceneConditionFactory {
public:
    using ConditionPtr = std::shared_ptr<JarvoSmartSceneConditionModel>;
    using ExprModel = std::optional<JarvoSmartSceneExprModel>;

    static ConditionPtr createDeviceConditionWithDevice(const JarvoSmartDeviceModel* device, const JarvoSmartSceneDPModel& dpModel,
        const ExprModel& exprModel);
    static ConditionPtr createPirConditionWithDevice(const JarvoSmartDeviceModel* device, const JarvoSmartSceneDPModel& dpModel,
        const ExprModel& exprModel);
    static ConditionPtr createWhetherConditionWithCity(const JarvoSmartCityModel* city, const JarvoSmartSceneDPModel& dpModel,
        const ExprModel& exprModel);
    static ConditionPtr createTimerConditionWithExprModel(const ExprModel& exprModel);
    // Type 0 arriving ("enter"), 1 leaving ("exit"); any other: nullptr.
    static ConditionPtr createGeoFenceConditionWithGeoType(std::int64_t geoType, double geoLati, double geoLonti, double geoRadius,
        const std::optional<std::string>& geoTitle);
    static ConditionPtr createManualExecuteCondition();
    // A motion point's chosen duration ("delayTime"), the units a weather
    // temperature or wind speed is compared in, the city's name and a
    // percent point's own point.
    static Value getConditionExtraInfoFromDPModel(const JarvoSmartSceneDPModel& dpModel, const JarvoSmartCityModel* city);
};
