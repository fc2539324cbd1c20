/*
 * Turns a picked point, city, timer or area into a condition record. Device and motion points
 * share pointCondition; the other kinds fill the record themselves. Terms come ready from
 * JarvoSmartSceneConditionExprBuilder, whose nullopt ends here as a nullptr condition, so a caller
 * can chain the two and check once. Point and weather conditions also get their extraInfo from
 * getConditionExtraInfoFromDPModel, which reads the same data point record.
 */
#include "sdk/scene/Model/JarvoSmartSceneConditionFactory.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

namespace {

using ConditionPtr = JarvoSmartSceneConditionFactory::ConditionPtr;

// entityType is the kind written to the record. It does not steer the extra info, which goes by
// the data point's own entityType: a motion condition carries "delayTime" only if dp itself says
// 7.
ConditionPtr pointCondition(std::int64_t entityType, const JarvoSmartDeviceModel* device, const JarvoSmartSceneDPModel& dp,
    const JarvoSmartSceneConditionFactory::ExprModel& exprModel)
{
    // A dpId of 0 is the field's default and means no point was set.
    if (!device || dp.dpId == 0 || !exprModel)
        return nullptr;
    auto c = std::make_shared<JarvoSmartSceneConditionModel>();
    c->entityId = device->devId();
    c->entityName = device->name();
    c->entityType = entityType;
    c->entitySubIds = std::to_string(dp.dpId);
    // The record holds a list of terms, so the term ["$dp3", ">", 250] becomes [["$dp3", ">",
    // 250]]. JarvoSmartSceneDPModel::modelWithEntityId expects this one-entry list when it reads a
    // condition back.
    c->expr = Value::array({ exprModel->expr });
    c->extraInfo = JarvoSmartSceneConditionFactory::getConditionExtraInfoFromDPModel(dp, nullptr);
    return c;
}

} // namespace

ConditionPtr JarvoSmartSceneConditionFactory::createDeviceConditionWithDevice(const JarvoSmartDeviceModel* device,
    const JarvoSmartSceneDPModel& dpModel, const ExprModel& exprModel)
{
    return pointCondition(1, device, dpModel, exprModel);
}

ConditionPtr JarvoSmartSceneConditionFactory::createPirConditionWithDevice(const JarvoSmartDeviceModel* device,
    const JarvoSmartSceneDPModel& dpModel, const ExprModel& exprModel)
{
    return pointCondition(7, device, dpModel, exprModel);
}

ConditionPtr JarvoSmartSceneConditionFactory::createWhetherConditionWithCity(const JarvoSmartCityModel* city,
    const JarvoSmartSceneDPModel& dpModel, const ExprModel& exprModel)
{
    // A weather value is known by its code, such as "temp", so entitySubId is required here and
    // dpId is not looked at.
    if (!city || dpModel.entitySubId.empty() || !exprModel)
        return nullptr;
    auto c = std::make_shared<JarvoSmartSceneConditionModel>();
    c->entityId = std::to_string(city->cityId);
    c->entityName = city->city;
    c->entityType = 3;
    c->entitySubIds = dpModel.entitySubId;
    c->expr = Value::array({ exprModel->expr });
    c->extraInfo = getConditionExtraInfoFromDPModel(dpModel, city);
    return c;
}

ConditionPtr JarvoSmartSceneConditionFactory::createTimerConditionWithExprModel(const ExprModel& exprModel)
{
    if (!exprModel)
        return nullptr;
    auto c = std::make_shared<JarvoSmartSceneConditionModel>();
    c->entityId = "timer";
    c->entitySubIds = "timer";
    c->entityType = 6;
    // Already the array holding the timer's dictionary.
    c->expr = exprModel->expr;
    return c;
}

ConditionPtr JarvoSmartSceneConditionFactory::createGeoFenceConditionWithGeoType(std::int64_t geoType, double geoLati,
    double geoLonti, double geoRadius, const std::optional<std::string>& geoTitle)
{
    // Checked first, so the choice below only has to tell 0 from 1.
    if (geoType != 0 && geoType != 1)
        return nullptr;
    auto c = std::make_shared<JarvoSmartSceneConditionModel>();
    c->entityType = 10;
    c->entitySubIds = "condition";
    // Type 0 gives [["$action", "==", "enter"]]. The title, radius and centre travel in extraInfo,
    // and entityId and entityName stay unset.
    c->expr = Value::array({ Value::array({ "$action", "==", geoType == 0 ? "enter" : "exit" }) });
    c->extraInfo = Value::dict({ { "geotitle", geoTitle.value_or("") }, { "radius", geoRadius },
        { "center", Value::dict({ { "latitude", geoLati }, { "longitude", geoLonti } }) } });
    return c;
}

ConditionPtr JarvoSmartSceneConditionFactory::createManualExecuteCondition()
{
    // Carries no expression or entity id; the kind alone marks it as tap-to-run.
    auto c = std::make_shared<JarvoSmartSceneConditionModel>();
    c->entityType = JarvoSmartSceneConditionModel::kTapToRun;
    c->entityName = jv_localized("scene_click_execute");
    return c;
}

Value JarvoSmartSceneConditionFactory::getConditionExtraInfoFromDPModel(const JarvoSmartSceneDPModel& dp, const JarvoSmartCityModel* city)
{
    Value info = Value::dict();
    // With nothing chosen selectedRow is -1 and no "delayTime" is written. For a chosen row
    // [value, text] the value, row[0], is sent.
    if (dp.entityType == 7 && dp.selectedRow >= 0 && std::size_t(dp.selectedRow) < dp.valueRangeJson.count()) {
        const Value& row = dp.valueRangeJson[std::size_t(dp.selectedRow)];
        // fromJSON keeps only rows of two or more, but valueRangeJson is a public field that can
        // be filled another way.
        if (row.isArray() && row.count() > 0)
            info.set("delayTime", row[0]);
    }
    const std::string& unit = dp.dpModel.property.unit;
    if (dp.entitySubId == "temp")
        info.set("tempUnit", unit == "\u2103" ? "celsius" : "fahrenheit");
    if (dp.entitySubId == "windSpeed")
        info.set("windSpeedUnit", unit);
    if (city && !city->city.empty())
        info.set("cityName", city->city);
    // The display type comes from the device's extended schema, so at most one of the two keys is
    // set. Point "3" at half its range gives {"percent": {"3": "50%"}}.
    if (dp.displayType() == JarvoSmartSceneDPModel::Percent)
        info.set("percent", dp.percentDp());
    else if (dp.displayType() == JarvoSmartSceneDPModel::Percent1)
        info.set("percent1", dp.percentDp());
    return info;
}
