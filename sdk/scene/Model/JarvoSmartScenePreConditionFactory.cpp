#include "sdk/scene/Model/JarvoSmartScenePreConditionFactory.h"

#include "platform/foundation/NSTimeZone.h"

namespace {

using PreConditionPtr = JarvoSmartScenePreConditionFactory::PreConditionPtr;
using Text = JarvoSmartScenePreConditionFactory::Text;

struct Period {
    const char* interval;
    Text start, end;
    Text cityId, cityName;
};

PreConditionPtr period(const std::string& sceneId, const Text& existConditionId, const Text& loops, const Text& timeZoneId,
    const Period& kind)
{
    auto p = std::make_shared<JarvoSmartScenePreConditionModel>();
    p->conditionId = existConditionId.value_or("");
    p->scenarioId = sceneId;
    p->condType = "timeCheck";
    Value expr = Value::dict({ { "timeInterval", kind.interval } });
    auto put = [&expr](const char* key, const Text& text) {
        if (text)
            expr.set(key, *text);
    };
    put("start", kind.start);
    put("end", kind.end);
    put("loops", loops);
    put("cityId", kind.cityId);
    put("cityName", kind.cityName);
    expr.set("timeZoneId", timeZoneId.value_or(NSTimeZone::defaultTimeZone().name()));
    p->expr = expr;
    return p;
}

} // namespace

PreConditionPtr JarvoSmartScenePreConditionFactory::creatAllDayPreConditionWithSceneId(const std::string& sceneId,
    const Text& existConditionId, const Text& loops, const Text& timeZoneId)
{
    return period(sceneId, existConditionId, loops, timeZoneId, { "allDay", "00:00", "23:59", std::nullopt, std::nullopt });
}

PreConditionPtr JarvoSmartScenePreConditionFactory::createDayTimePreConditionWithSceneId(const std::string& sceneId,
    const Text& existConditionId, const Text& loops, const Text& cityId, const Text& cityName, const Text& timeZoneId)
{
    return period(sceneId, existConditionId, loops, timeZoneId, { "daytime", "00:00", "23:59", cityId, cityName });
}

PreConditionPtr JarvoSmartScenePreConditionFactory::createNightTimePreConditionWithSceneId(const std::string& sceneId,
    const Text& existConditionId, const Text& loops, const Text& cityId, const Text& cityName, const Text& timeZoneId)
{
    return period(sceneId, existConditionId, loops, timeZoneId, { "night", "00:00", "23:59", cityId, cityName });
}

PreConditionPtr JarvoSmartScenePreConditionFactory::createCustomTimePreConditionWithSceneId(const std::string& sceneId,
    const Text& existConditionId, const Text& loops, const Text& cityId, const Text& cityName, const Text& timeZoneId,
    const Text& beginTime, const Text& endTime)
{
    return period(sceneId, existConditionId, loops, timeZoneId, { "custom", beginTime, endTime, cityId, cityName });
}
