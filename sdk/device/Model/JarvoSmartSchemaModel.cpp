#include "sdk/device/Model/JarvoSmartSchemaModel.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"

namespace {

std::string schemaText(const Value& v)
{
    return jvsdk_toString(v).value_or("");
}

std::vector<std::string> texts(const Value& v)
{
    std::vector<std::string> out;
    for (const Value& item : v.arrayValue())
        if (item.isString())
            out.push_back(*item.asString());
    return out;
}

} // namespace

JarvoSmartSchemaPropertyModel JarvoSmartSchemaPropertyModel::fromValue(const Value& json)
{
    JarvoSmartSchemaPropertyModel p;
    p.type = schemaText(json["type"]);
    p.unit = schemaText(json["unit"]);
    p.min = jvsdk_toDouble(json["min"]);
    p.max = jvsdk_toDouble(json["max"]);
    p.step = jvsdk_toDouble(json["step"]);
    p.scale = jvsdk_toInt(json["scale"]);
    p.maxlen = jvsdk_toInt(json["maxlen"]);
    p.label = texts(json["label"]);
    p.range = texts(json["range"]);
    p.rangeIsArray = json["range"].isArray();
    return p;
}

JarvoSmartSchemaModel JarvoSmartSchemaModel::fromValue(const Value& json)
{
    JarvoSmartSchemaModel s;
    s.dpId = schemaText(json["id"]);
    s.code = schemaText(json["code"]);
    s.name = schemaText(json["name"]);
    s.mode = schemaText(json["mode"]);
    s.type = schemaText(json["type"]);
    s.iconname = schemaText(json["iconname"]);
    s.property = JarvoSmartSchemaPropertyModel::fromValue(json["property"]);
    return s;
}

std::vector<JarvoSmartSchemaModel> JarvoSmartSchemaModel::arrayFromJSONText(std::string_view schemaText)
{
    if (schemaText.empty())
        return {};
    auto parsed = Value::fromJSON(schemaText);
    return parsed ? arrayFromValue(*parsed) : std::vector<JarvoSmartSchemaModel> {};
}

std::vector<JarvoSmartSchemaModel> JarvoSmartSchemaModel::arrayFromValue(const Value& array)
{
    std::vector<JarvoSmartSchemaModel> out;
    for (const Value& item : array.arrayValue())
        if (item.isDictionary())
            out.push_back(fromValue(item));
    return out;
}

JarvoSmartStandSchemaModel JarvoSmartStandSchemaModel::fromValue(const Value& json)
{
    JarvoSmartStandSchemaModel m;
    m.isProductCompatibled = json["isProductCompatibled"].boolValue();
    for (const Value& f : json["functionSchemaList"].arrayValue())
        m.functionSchemaList.push_back({ schemaText(f["standardCode"]), schemaText(f["standardType"]), schemaText(f["strategyCode"]),
            schemaText(f["strategyValue"]) });
    for (const Value& s : json["statusSchemaList"].arrayValue())
        m.statusSchemaList.push_back({ schemaText(s["dpCode"]), schemaText(s["standardType"]), schemaText(s["strategyCode"]),
            schemaText(s["strategyValue"]) });
    return m;
}
