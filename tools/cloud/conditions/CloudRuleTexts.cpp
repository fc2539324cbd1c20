#include "tools/cloud/conditions/CloudRuleTexts.h"

#include <cmath>
#include <cstdio>

#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudSceneActionCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudTexts.h"
#include "tools/cloud/LocalCloud.h"
#include "tools/cloud/conditions/CloudConditionSource.h"
#include "tools/cloud/conditions/CloudWeatherTable.h"

namespace {

Value pointOf(const Value& schema, const std::string& dpId)
{
    for (const auto& point : schema.arrayValue()) {
        std::string id = point["id"].isNumber() ? std::to_string(point["id"].intValue()) : point["id"].stringValue();
        if (id == dpId)
            return point;
    }
    return Value();
}

std::string operatorWord(const std::string& op)
{
    return op == "<" ? "below " : op == ">" ? "above " : op == "==" ? "equal to " : op;
}

// The weather's comparison in the caller's language (the device points'
// texts come from their products' language packs instead).
std::string weatherOperatorWord(const std::string& op, const std::string& lang)
{
    const char* id = op == "<" ? "operator_below" : op == ">" ? "operator_above" : op == "==" ? "operator_equal" : nullptr;
    if (!id || !CloudTexts::isChinese(lang))
        return operatorWord(op);
    return CloudTexts::text(id, operatorWord(op), lang);
}

// A weather condition: its city, and "Temperature : above 30°C" or "Weather : Rain"
// ("温度 : 高于30°C", "天气 : 下雨" in Chinese).
Value weatherNamed(Value c, const std::string& lang)
{
    if (const auto* city = CloudWeatherTable::city(c["entityId"].intValue())) {
        c.set("entityName", city->city);
        c.set("cityName", city->city);
    }
    std::string kind = c["entitySubIds"].stringValue();
    const Value& term = c["expr"][0];
    if (term.count() < 3)
        return c;
    std::string unit = kind == "temp" ? (c["extraInfo"]["tempUnit"].stringValue() == "fahrenheit" ? "\u00B0F" : "\u00B0C")
        : kind == "humidity"          ? "%"
        : kind == "pm25"              ? "\u00B5g/m\u00B3"
                                      : "";
    std::string name = kind == "temp" ? "Temperature"
        : kind == "humidity"          ? "Humidity"
        : kind == "condition"         ? "Weather"
        : kind == "pm25"              ? "PM2.5"
        : kind == "aqi"               ? "Air quality"
                                      : kind;
    name = CloudTexts::text("condition_" + kind, name, lang);
    std::string value = term[2].isString()
        ? CloudTexts::text("weather_choice_" + term[2].stringValue(), CloudConditionSource::enumValueName(term[2].stringValue()), lang)
        : weatherOperatorWord(term[1].stringValue(), lang) + std::to_string(term[2].intValue()) + unit;
    c.set("exprDisplay", name + " : " + value);
    return c;
}

} // namespace

std::string CloudRuleTexts::valueText(const Value& point, const Value& value, const Value& lang)
{
    const Value& property = point["property"];
    std::string type = property["type"].stringValue();
    if (type == "bool")
        return CloudConditionSource::enumValueName(value.boolValue() ? "on" : "off", point["code"].stringValue(), lang);
    if (type == "enum")
        return CloudConditionSource::enumValueName(value.stringValue(), point["code"].stringValue(), lang);
    if (type == "value" && value.isNumber()) {
        std::int64_t scale = std::max<std::int64_t>(0, std::min<std::int64_t>(9, property["scale"].intValue()));
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", int(scale), value.doubleValue() / std::pow(10.0, double(scale)));
        return text + property["unit"].stringValue();
    }
    return value.isString() ? value.stringValue() : value.toJSON();
}

std::string CloudRuleTexts::durationText(std::int64_t t, const std::string& lang)
{
    std::string out;
    auto part = [&](std::int64_t n, const char* id, const char* unit) { out += std::to_string(n) + CloudTexts::text(id, unit, lang); };
    if (t >= 3600)
        part(t / 3600, "duration_hour", "h");
    if (t % 3600 >= 60)
        part(t % 3600 / 60, "duration_minute", "min");
    if (t % 60 > 0 || out.empty())
        part(t % 60, "duration_second", "s");
    return out;
}

std::string CloudRuleTexts::heldText(const std::string& valueName, std::int64_t seconds, const std::string& lang)
{
    return "\"" + valueName + "\" " + CloudTexts::text("held_lasts_for", "Lasts for", lang) + ": " + durationText(seconds, lang);
}

Value CloudRuleTexts::named(const Value& rule, LocalCloud& cloud, const std::string& callerLang)
{
    Value out = rule;
    CloudHomeStore homes(cloud.store());
    Value lang;
    auto schemaOf = [&](const std::string& devId, std::string* name) {
        auto device = cloud.store().device(devId);
        lang = Value();
        if (!device)
            return Value::array();
        *name = device->name;
        lang = CloudConditionSource::languageOf(homes, *device);
        return CloudSceneActionCalls::schemaOfDevice(homes, *device);
    };
    if (out["conditions"].isArray()) {
        Value conditions = Value::array();
        for (Value c : out["conditions"].arrayValue()) {
            std::int64_t kind = c["entityType"].intValue();
            if (kind == 3)
                c = weatherNamed(c, callerLang);
            if (kind == 1 || kind == 7 || kind == 13) {
                std::string deviceName;
                Value schema = schemaOf(c["entityId"].stringValue(), &deviceName);
                Value point = pointOf(schema, c["entitySubIds"].stringValue());
                if (!deviceName.empty())
                    c.set("entityName", deviceName);
                if (!point.isNil()) {
                    std::string name = CloudConditionSource::pointName(point, lang);
                    const Value& term = kind == 13 ? c["expr"][0][0][0] : c["expr"][0];
                    std::string text;
                    if (term.count() < 3)
                        text = name;
                    else if (kind == 13)
                        // As the app words the held row it was chosen from.
                        text = heldText(valueText(point, term[2], lang), c["extraInfo"]["timeWindow"].intValue(), callerLang);
                    else if (point["property"]["type"].stringValue() == "value")
                        text = name + " : " + operatorWord(term[1].stringValue()) + valueText(point, term[2], lang);
                    else
                        text = name + " : " + valueText(point, term[2], lang);
                    c.set("exprDisplay", text);
                }
            }
            conditions.append(c);
        }
        out.set("conditions", conditions);
    }
    if (out["actions"].isArray()) {
        Value actions = Value::array();
        for (Value a : out["actions"].arrayValue()) {
            if (a["actionExecutor"].stringValue() == "dpIssue") {
                std::string deviceName;
                Value schema = schemaOf(a["entityId"].stringValue(), &deviceName);
                if (!deviceName.empty())
                    a.set("entityName", deviceName);
                // What the app composed (colours, percentages) stays; only a missing text is made.
                if (!a["actionDisplayNew"].isDictionary() || a["actionDisplayNew"].isEmpty()) {
                    Value shows = Value::dict();
                    for (const auto& [dpId, value] : a["executorProperty"].dictionaryValue()) {
                        Value point = pointOf(schema, dpId);
                        if (point.isNil())
                            continue;
                        // A percentage the app noted is what the user chose.
                        std::string text = valueText(point, value, lang);
                        for (const char* note : { "percent", "percent1" })
                            if (a["extraProperty"][note][dpId].isString())
                                text = a["extraProperty"][note][dpId].stringValue();
                        shows.set(dpId, Value::array({ Value(CloudConditionSource::pointName(point, lang)), Value(text) }));
                    }
                    if (!shows.isEmpty())
                        a.set("actionDisplayNew", shows);
                }
            }
            actions.append(a);
        }
        out.set("actions", actions);
    }
    return out;
}
