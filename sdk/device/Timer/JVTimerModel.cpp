#include "sdk/device/Timer/JVTimerModel.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"

namespace {

std::string text(const Value& v)
{
    return jvsdk_toString(v).value_or("");
}

} // namespace

JVTimerModel JVTimerModel::fromJSON(const Value& json)
{
    JVTimerModel m;
    m.timerId = text(json["groupId"]);
    m.date = text(json["date"]);
    m.time = text(json["time"]);
    m.status = jvsdk_toBool(json["status"]);
    m.loops = text(json["loops"]);
    if (json["dps"].isDictionary())
        m.dps = json["dps"];
    m.timezoneId = text(json["timezoneId"]);
    m.aliasName = text(json["aliasName"]);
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
    return JVTimerTaskModel { text(json["category"]), jvsdk_toInt(json["status"]) };
}

std::vector<JVTimerTaskModel> JVTimerTaskModel::listFromJSON(const Value& array)
{
    std::vector<JVTimerTaskModel> out;
    for (const auto& item : array.arrayValue())
        if (item.isDictionary())
            out.push_back(fromJSON(item));
    return out;
}
