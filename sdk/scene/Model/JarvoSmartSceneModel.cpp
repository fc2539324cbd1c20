#include "sdk/scene/Model/JarvoSmartSceneModel.h"

#include "sdk/device/Model/JVRecordText.h"

namespace {

std::string text(const Value& json, const char* key)
{
    return jv_recordScalarText(json[key]);
}

bool flag(const Value& json, const char* key)
{
    return json[key].boolValue();
}

// A key written only when the record holds something.
void putText(Value& out, const char* key, const std::string& value)
{
    if (!value.empty())
        out.set(key, value);
}

void putValue(Value& out, const char* key, const Value& value)
{
    if (!value.isNil() && !value.isNull())
        out.set(key, value);
}

template <typename T>
std::vector<std::shared_ptr<T>> listOf(const Value& array)
{
    std::vector<std::shared_ptr<T>> out;
    for (const auto& element : array.arrayValue())
        if (auto record = T::fromJSON(element))
            out.push_back(std::move(record));
    return out;
}

template <typename T>
Value arrayOf(const std::vector<std::shared_ptr<T>>& list)
{
    Value out = Value::array();
    for (const auto& record : list)
        if (record)
            out.append(record->toJSON());
    return out;
}

} // namespace

std::shared_ptr<JarvoSmartScenePreConditionModel> JarvoSmartScenePreConditionModel::fromJSON(const Value& json)
{
    if (!json.isDictionary())
        return nullptr;
    auto record = std::make_shared<JarvoSmartScenePreConditionModel>();
    record->conditionId = text(json, "id");
    record->scenarioId = text(json, "scenarioId");
    record->condType = text(json, "condType");
    record->expr = json["expr"].isDictionary() ? json["expr"] : Value();
    return record;
}

Value JarvoSmartScenePreConditionModel::toJSON() const
{
    Value out = Value::dict();
    putText(out, "id", conditionId);
    putText(out, "scenarioId", scenarioId);
    putText(out, "condType", condType);
    putValue(out, "expr", expr);
    return out;
}

std::shared_ptr<JarvoSmartSceneConditionModel> JarvoSmartSceneConditionModel::fromJSON(const Value& json)
{
    if (!json.isDictionary())
        return nullptr;
    auto record = std::make_shared<JarvoSmartSceneConditionModel>();
    record->conditionId = text(json, "id");
    record->iconUrl = text(json, "iconUrl");
    record->entityId = text(json, "entityId");
    record->entityName = text(json, "entityName");
    record->entityType = json["entityType"].intValue();
    record->exprDisplay = text(json, "exprDisplay");
    record->scenarioId = text(json, "scenarioId");
    record->entitySubIds = text(json, "entitySubIds");
    record->expr = json["expr"].isArray() ? json["expr"] : Value();
    record->status = json["status"].intValue();
    record->extraInfo = json["extraInfo"].isDictionary() ? json["extraInfo"] : Value();
    record->cityName = text(json, "cityName");
    record->cityLatitude = json["cityLatitude"].doubleValue();
    record->cityLongitude = json["cityLongitude"].doubleValue();
    record->productId = text(json, "productId");
    record->productPic = text(json, "productPic");
    return record;
}

Value JarvoSmartSceneConditionModel::toJSON() const
{
    Value out = Value::dict({ { "entityType", entityType }, { "status", status } });
    putText(out, "id", conditionId);
    putText(out, "iconUrl", iconUrl);
    putText(out, "entityId", entityId);
    putText(out, "entityName", entityName);
    putText(out, "exprDisplay", exprDisplay);
    putText(out, "scenarioId", scenarioId);
    putText(out, "entitySubIds", entitySubIds);
    putValue(out, "expr", expr);
    putValue(out, "extraInfo", extraInfo);
    putText(out, "cityName", cityName);
    if (cityLatitude != 0 || cityLongitude != 0) {
        out.set("cityLatitude", cityLatitude);
        out.set("cityLongitude", cityLongitude);
    }
    putText(out, "productId", productId);
    putText(out, "productPic", productPic);
    return out;
}

std::shared_ptr<JarvoSmartSceneActionModel> JarvoSmartSceneActionModel::fromJSON(const Value& json)
{
    if (!json.isDictionary())
        return nullptr;
    auto record = std::make_shared<JarvoSmartSceneActionModel>();
    record->actionId = text(json, "id");
    record->entityId = text(json, "entityId");
    record->entityName = text(json, "entityName");
    record->scenarioId = text(json, "scenarioId");
    record->actionDisplay = text(json, "actionDisplay");
    // Only a dictionary is kept; anything else is no display dictionary.
    record->actionDisplayNew = json["actionDisplayNew"].isDictionary() ? json["actionDisplayNew"] : Value();
    record->actionExecutor = text(json, "actionExecutor");
    record->executorProperty = json["executorProperty"].isDictionary() ? json["executorProperty"] : Value();
    record->extraProperty = json["extraProperty"].isDictionary() ? json["extraProperty"] : Value();
    record->status = json["status"].intValue();
    record->uiid = text(json, "uiid");
    record->productId = text(json, "productId");
    record->productPic = text(json, "productPic");
    return record;
}

Value JarvoSmartSceneActionModel::toJSON() const
{
    Value out = Value::dict({ { "status", status } });
    putText(out, "id", actionId);
    putText(out, "entityId", entityId);
    putText(out, "entityName", entityName);
    putText(out, "scenarioId", scenarioId);
    putText(out, "actionDisplay", actionDisplay);
    putValue(out, "actionDisplayNew", actionDisplayNew);
    putText(out, "actionExecutor", actionExecutor);
    putValue(out, "executorProperty", executorProperty);
    putValue(out, "extraProperty", extraProperty);
    putText(out, "uiid", uiid);
    putText(out, "productId", productId);
    putText(out, "productPic", productPic);
    return out;
}

std::shared_ptr<JarvoSmartSceneModel> JarvoSmartSceneModel::fromJSON(const Value& json)
{
    if (!json.isDictionary())
        return nullptr;
    auto scene = std::make_shared<JarvoSmartSceneModel>();
    scene->sceneId = text(json, "id");
    scene->code = text(json, "code");
    scene->name = text(json, "name");
    scene->enabled = flag(json, "enabled");
    scene->stickyOnTop = flag(json, "stickyOnTop");
    scene->preConditions = listOf<JarvoSmartScenePreConditionModel>(json["preConditions"]);
    scene->conditions = listOf<JarvoSmartSceneConditionModel>(json["conditions"]);
    scene->actions = listOf<JarvoSmartSceneActionModel>(json["actions"]);
    scene->coverIcon = text(json, "coverIcon");
    scene->displayColor = text(json, "displayColor");
    scene->subTitle = text(json, "subTitle");
    scene->editIcon = text(json, "editIcon");
    scene->displayIcon = text(json, "displayIcon");
    scene->background = text(json, "background");
    scene->matchType = std::uint64_t(json["matchType"].intValue());
    scene->boundForPanel = flag(json, "boundForPanel");
    scene->boundForWiFiPanel = flag(json, "boundForWiFiPanel");
    scene->localLinkage = flag(json, "localLinkage");
    scene->newLocalScene = flag(json, "newLocalScene");
    scene->recommendType = std::uint64_t(json["recommendType"].intValue());
    scene->collectionType = std::uint64_t(json["collectionType"].intValue());
    scene->recomDescription = text(json, "recomDescription");
    scene->recomCoefficient = json["recomCoefficient"].doubleValue();
    scene->disableTime = json["disableTime"].intValue();
    scene->afterDecode();
    return scene;
}

std::vector<std::shared_ptr<JarvoSmartSceneModel>> JarvoSmartSceneModel::listFromJSON(const Value& array)
{
    return listOf<JarvoSmartSceneModel>(array);
}

void JarvoSmartSceneModel::afterDecode()
{
    devList.clear();
    for (const auto& action : actions) {
        if (action->actionExecutor == "dpIssue")
            devList.push_back(action->entityId);
        action->scenarioId = sceneId;
    }
    for (const auto& condition : conditions)
        condition->scenarioId = sceneId;
    for (const auto& pre : preConditions)
        pre->scenarioId = sceneId;
}

bool JarvoSmartSceneModel::isManualScene() const
{
    if (conditions.empty())
        return true;
    for (const auto& condition : conditions)
        if (condition->entityType == JarvoSmartSceneConditionModel::kTapToRun)
            return true;
    return false;
}

Value JarvoSmartSceneModel::toJSON() const
{
    Value out = Value::dict({ { "enabled", enabled }, { "stickyOnTop", stickyOnTop },
        { "preConditions", arrayOf(preConditions) }, { "conditions", arrayOf(conditions) },
        { "actions", arrayOf(actions) }, { "matchType", std::int64_t(matchType) }, { "boundForPanel", boundForPanel },
        { "boundForWiFiPanel", boundForWiFiPanel }, { "localLinkage", localLinkage }, { "newLocalScene", newLocalScene },
        { "recommendType", std::int64_t(recommendType) }, { "collectionType", std::int64_t(collectionType) },
        { "recomCoefficient", recomCoefficient }, { "disableTime", disableTime } });
    putText(out, "id", sceneId);
    putText(out, "code", code);
    putText(out, "name", name);
    putText(out, "coverIcon", coverIcon);
    putText(out, "displayColor", displayColor);
    putText(out, "subTitle", subTitle);
    putText(out, "editIcon", editIcon);
    putText(out, "displayIcon", displayIcon);
    putText(out, "background", background);
    putText(out, "recomDescription", recomDescription);
    return out;
}

JarvoSmartCityModel JarvoSmartCityModel::fromJSON(const Value& json)
{
    JarvoSmartCityModel city;
    city.cityId = json["cityId"].intValue();
    city.city = text(json, "city");
    city.area = text(json, "area");
    city.province = text(json, "province");
    city.pinyin = text(json, "pinyin");
    city.cityNameFromMap = text(json, "cityNameFromMap");
    city.tempLatitude = json["tempLatitude"].doubleValue();
    city.tempLongitude = json["tempLongitude"].doubleValue();
    return city;
}
