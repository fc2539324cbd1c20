/*
 * Turns the cloud's schema JSON into plain records, working inwards: text is parsed to a Value,
 * its dictionary elements become schema records, and each of those decodes its nested property.
 * The standard-schema mapping has an entry point of its own and shares only the text reader. No
 * error is reported; unparsable text simply gives an empty list. The memo in front of the text
 * decoder is the only state kept between calls.
 */
#include "sdk/device/Model/JarvoSmartSchemaModel.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "sdk/device/Model/JVRecordText.h"

namespace {

// Elements that are not texts are skipped, so later ones move up: ["a", 1, "b"] gives "a", "b".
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
    p.type = jv_recordText(json["type"]);
    p.unit = jv_recordText(json["unit"]);
    p.min = jvsdk_toDouble(json["min"]);
    p.max = jvsdk_toDouble(json["max"]);
    p.step = jvsdk_toDouble(json["step"]);
    p.scale = jvsdk_toInt(json["scale"]);
    p.maxlen = jvsdk_toInt(json["maxlen"]);
    p.label = texts(json["label"]);
    p.range = texts(json["range"]);
    // An empty array and a missing key both leave range empty; this flag tells them apart.
    p.rangeIsArray = json["range"].isArray();
    p.selectedValue = jvsdk_toInt(json["selectedValue"]);
    return p;
}

JarvoSmartSchemaModel JarvoSmartSchemaModel::fromValue(const Value& json)
{
    JarvoSmartSchemaModel s;
    s.dpId = jv_recordText(json["id"]);
    s.code = jv_recordText(json["code"]);
    s.name = jv_recordText(json["name"]);
    s.mode = jv_recordText(json["mode"]);
    s.type = jv_recordText(json["type"]);
    s.iconname = jv_recordText(json["iconname"]);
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

const std::vector<JarvoSmartSchemaModel>& JarvoSmartSchemaModel::Memo::arrayFromJSONText(std::string_view text)
{
    // The map's transparent comparator takes the string_view directly, so a hit builds no
    // std::string.
    if (auto it = m_decoded.find(text); it != m_decoded.end())
        return it->second;
    // Empty results are stored too, so bad text is parsed once. The returned reference outlives
    // later insertions, because std::map never moves its nodes.
    return m_decoded.emplace(std::string(text), JarvoSmartSchemaModel::arrayFromJSONText(text)).first->second;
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
    m.writtenCompatibleFlag = json["isProductCompatibled"].boolValue();
    // The braces fill the record by position, so the keys must follow the struct's field order.
    for (const Value& f : json["functionSchemaList"].arrayValue())
        m.functionSchemaList.push_back({ jv_recordText(f["standardCode"]), jv_recordText(f["standardType"]), jv_recordText(f["strategyCode"]),
            jv_recordText(f["strategyValue"]) });
    for (const Value& s : json["statusSchemaList"].arrayValue())
        m.statusSchemaList.push_back({ jv_recordText(s["dpCode"]), jv_recordText(s["standardType"]), jv_recordText(s["strategyCode"]),
            jv_recordText(s["strategyValue"]) });
    return m;
}
