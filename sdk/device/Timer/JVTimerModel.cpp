#include "sdk/device/Timer/JVTimerModel.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "sdk/device/Model/JVRecordText.h"

JVTimerModel JVTimerModel::fromJSON(const Value& json)
{
    JVTimerModel m;
    m.timerId = jv_recordText(json["groupId"]);
    m.date = jv_recordText(json["date"]);
    m.time = jv_recordText(json["time"]);
    m.status = jvsdk_toBool(json["status"]);
    m.loops = jv_recordText(json["loops"]);
    if (json["dps"].isDictionary())
        m.dps = json["dps"];
    m.timezoneId = jv_recordText(json["timezoneId"]);
    m.aliasName = jv_recordText(json["aliasName"]);
    m.isAppPush = jvsdk_toBool(json["isAppPush"]);
    return m;
}

std::vector<JVTimerModel> JVTimerModel::listFromJSON(const Value& array)
{
    std::vector<JVTimerModel> out;
    for (const auto& item : array.arrayValue())
        if (item.isDictionary())
            out.push_back(fromJSON(item));
    return out;
}

JVTimerTaskModel JVTimerTaskModel::fromJSON(const Value& json)
{
    return JVTimerTaskModel { jv_recordText(json["category"]), jvsdk_toInt(json["status"]) };
}

std::vector<JVTimerTaskModel> JVTimerTaskModel::listFromJSON(const Value& array)
{
    std::vector<JVTimerTaskModel> out;
    for (const auto& item : array.arrayValue())
        if (item.isDictionary())
            out.push_back(fromJSON(item));
    return out;
}
