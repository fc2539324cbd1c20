#pragma once
// JarvoSmartScenePreConditionFactory: the effective period of an
// automation, its one "timeCheck" pre-condition: all day, day time or
// night at a city, or a custom span ("22:00" to "06:00"). A new period has
// no existing id; an edited one keeps its own.
//
//   auto night = JarvoSmartScenePreConditionFactory::createNightTimePreConditionWithSceneId(ruleId, std::nullopt,
//       "1111111", "1001", "Shanghai", std::nullopt);       // the phone's zone
//
// A key whose argument is missing is left out; "timeZoneId" falls back to
// the phone's zone.
//
// Thread-safety: pure.

#include <memory>
#include <optional>
#include <string>

#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JarvoSmartScenePreConditionFactory {
public:
    using PreConditionPtr = std::shared_ptr<JarvoSmartScenePreConditionModel>;
    using Text = std::optional<std::string>;

    static PreConditionPtr creatAllDayPreConditionWithSceneId(const std::string& sceneId, const Text& existConditionId,
        const Text& loops, const Text& timeZoneId);
    static PreConditionPtr createDayTimePreConditionWithSceneId(const std::string& sceneId, const Text& existConditionId,
        const Text& loops, const Text& cityId, const Text& cityName, const Text& timeZoneId);
    static PreConditionPtr createNightTimePreConditionWithSceneId(const std::string& sceneId, const Text& existConditionId,
        const Text& loops, const Text& cityId, const Text& cityName, const Text& timeZoneId);
    static PreConditionPtr createCustomTimePreConditionWithSceneId(const std::string& sceneId, const Text& existConditionId,
        const Text& loops, const Text& cityId, const Text& cityName, const Text& timeZoneId, const Text& beginTime,
        const Text& endTime);
};
