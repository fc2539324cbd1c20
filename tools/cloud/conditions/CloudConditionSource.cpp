#include "tools/cloud/conditions/CloudConditionSource.h"

#include <algorithm>
#include <cctype>

#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudSceneActionCalls.h"
#include "tools/cloud/CloudStore.h"

Value CloudConditionSource::languageOf(CloudHomeStore& homes, const CloudDevice& device)
{
    return languageOfProduct(homes, device.productId);
}

Value CloudConditionSource::languageOfProduct(CloudHomeStore& homes, const std::string& productId)
{
    auto product = homes.product(productId);
    return product ? (*product)["i18n"]["en"] : Value();
}

Value CloudConditionSource::watchedSchema(CloudHomeStore& homes, const CloudDevice& device)
{
    Value schema = CloudSceneActionCalls::schemaOfDevice(homes, device);
    auto product = homes.product(device.productId);
    if (!product || !(*product)["conditionDps"].isArray())
        return schema;
    const auto& watched = (*product)["conditionDps"].arrayValue();
    Value kept = Value::array();
    for (const auto& point : schema.arrayValue()) {
        std::string id = point["id"].isNumber() ? std::to_string(point["id"].intValue()) : point["id"].stringValue();
        if (std::any_of(watched.begin(), watched.end(), [&](const Value& w) {
                return (w.isNumber() ? std::to_string(w.intValue()) : w.stringValue()) == id;
            }))
            kept.append(point);
    }
    return kept;
}

std::string CloudConditionSource::pointName(const Value& point, const Value& lang)
{
    std::string code = point["code"].stringValue();
    if (std::string named = lang["dp_" + code].stringValue(); !named.empty())
        return named;
    std::string name = point["name"].stringValue();
    return name.empty() ? code : name;
}

std::string CloudConditionSource::enumValueName(const std::string& value, const std::string& code, const Value& lang)
{
    if (std::string named = code.empty() ? std::string() : lang["dp_" + code + "_" + value].stringValue(); !named.empty())
        return named;
    std::string text = value;
    for (char& c : text)
        if (c == '_')
            c = ' ';
    if (!text.empty())
        text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

Value CloudConditionSource::choicesOfSchema(const Value& schema, const std::string& devId, const Value& lang)
{
    Value choices = Value::array();
    for (const auto& point : schema.arrayValue()) {
        std::string code = point["code"].stringValue();
        std::string type = point["property"]["type"].stringValue();
        bool raw = point["type"].stringValue() == "raw" || type == "raw";
        if (!raw && type != "bool" && type != "enum" && type != "value")
            continue;
        std::int64_t dpId = point["id"].isNumber() ? point["id"].intValue() : std::strtoll(point["id"].stringValue().c_str(), nullptr, 10);
        if (dpId <= 0)
            continue;
        Value rows = Value::array();
        if (type == "bool") {
            rows.append(Value::array({ true, enumValueName("on", code, lang) }));
            rows.append(Value::array({ false, enumValueName("off", code, lang) }));
        } else if (type == "enum") {
            for (const auto& v : point["property"]["range"].arrayValue())
                rows.append(Value::array({ v, enumValueName(v.stringValue(), code, lang) }));
        }
        Value schemaOfPoint = point;
        if (raw)
            schemaOfPoint.set("type", "raw");
        // A motion sensor's point is a condition of its own kind.
        bool motion = code == "pir";
        Value choice = Value::dict({ { "id", devId + "-" + std::to_string(dpId) }, { "dpId", dpId }, { "entityId", devId },
            { "devId", devId }, { "entityType", motion ? 7 : 1 }, { "entitySubId", std::to_string(dpId) },
            { "entityName", pointName(point, lang) }, { "iconUrl", "" }, { "valueRangeJson", rows }, { "dpModel", schemaOfPoint },
            { "operators", Value(type == "value" ? Value::array({ "<", "==", ">" }) : Value::array({ "==" })).toJSON() } });
        // Switches and modes may be held for a while; a reading crosses a line.
        if (type == "bool" || type == "enum")
            choice.set("condCalExtraInfo", Value::dict({ { "calType", "duration" }, { "maxSeconds", kMaxHeldSeconds } }));
        choices.append(choice);
    }
    return choices;
}
