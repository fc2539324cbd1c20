#include "features/home/dashboard/JVHomeDashboardModels.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"

namespace {

std::string text(const Value& v) { return jvsdk_toString(v).value_or(""); }

} // namespace

JarvoSmartWeatherModel JarvoSmartWeatherModel::fromJSON(const Value& json)
{
    JarvoSmartWeatherModel m;
    m.objId = jvsdk_toInt(json.contains("objId") ? json["objId"] : json["infoId"]);
    m.icon = text(json["icon"]);
    m.name = text(json["name"]);
    m.roomName = text(json["roomName"]);
    m.value = text(json["value"]);
    m.unit = text(json["unit"]);
    m.show = jvsdk_toBool(json["show"]);
    m.metaValue = text(json["metaValue"]);
    m.fieldName = text(json["fieldName"]);
    return m;
}

std::vector<JarvoSmartWeatherModel> JarvoSmartWeatherModel::arrayFromJSON(const Value& array)
{
    std::vector<JarvoSmartWeatherModel> out;
    if (array.isArray())
        for (const auto& item : array.arrayValue())
            if (item.isDictionary())
                out.push_back(fromJSON(item));
    return out;
}

JarvoSmartWeatherSketchModel JarvoSmartWeatherSketchModel::fromJSON(const Value& json)
{
    return { text(json["condition"]), text(json["iconUrl"]), text(json["inIconUrl"]), text(json["city"]),
        text(json["mark"]), text(json["temp"]) };
}
