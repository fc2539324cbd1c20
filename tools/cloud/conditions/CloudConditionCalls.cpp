#include "tools/cloud/conditions/CloudConditionCalls.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudSceneActionCalls.h"
#include "tools/cloud/CloudSceneEngine.h"
#include "tools/cloud/CloudSceneRules.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudTexts.h"
#include "tools/cloud/conditions/CloudConditionSource.h"
#include "tools/cloud/conditions/CloudWeatherTable.h"

namespace {

using Role = CloudHomeStore::Role;

std::int64_t homeOf(const CloudCallContext& call)
{
    return call.params.contains("gid") ? call.params["gid"].intValue() : call.common["gid"].intValue();
}

bool isMember(CloudCallContext& call, CloudHomeStore& homes, std::int64_t homeId)
{
    return homeId != 0 && homes.roleOf(homeId, cloudUidOf(call)) != Role::None;
}

// A member reaches every rule of its home; a custom member only those granted to it.
bool reachesRule(CloudCallContext& call, CloudHomeStore& homes, const Value& rule)
{
    std::int64_t homeId = rule["homeId"].intValue();
    if (!isMember(call, homes, homeId))
        return false;
    if (!homes.isCustomMember(homeId, cloudUidOf(call)))
        return true;
    auto rights = call.cloud.store().document(CloudHomeStore::kRightsKind, CloudHomeStore::rightsKey(homeId, cloudUidOf(call)));
    if (!rights)
        return false;
    const auto& granted = (*rights)["ruleIds"].arrayValue();
    return std::any_of(granted.begin(), granted.end(), [&](const Value& id) { return id.stringValue() == rule["id"].stringValue(); });
}

CloudReply noHome() { return CloudReply::error("NOT_EXISTS", "no such home"); }

// A door lock names who unlocked it in its "unlock_" points; their ids.
std::vector<std::string> unlockPoints(CloudHomeStore& homes, const CloudDevice& device)
{
    std::vector<std::string> ids;
    Value schema = CloudSceneActionCalls::schemaOfDevice(homes, device);
    for (const auto& point : schema.arrayValue()) {
        std::string id = point["id"].isNumber() ? std::to_string(point["id"].intValue()) : point["id"].stringValue();
        if (point["code"].stringValue().starts_with("unlock_") && !id.empty())
            ids.push_back(id);
    }
    return ids;
}

// A camera that recognises faces reports them in its "face_recognition" point.
bool recognisesFaces(CloudHomeStore& homes, const CloudDevice& device)
{
    Value schema = CloudSceneActionCalls::schemaOfDevice(homes, device);
    for (const auto& point : schema.arrayValue())
        if (point["code"].stringValue() == "face_recognition")
            return true;
    return false;
}

// The home's door-lock member condition: its locks' unlock points, ascending
// by number, or nothing without a lock.
std::optional<Value> lockMemberEntry(CloudCallContext& call, CloudHomeStore& homes, std::int64_t homeId,
    const std::string& lang)
{
    std::set<std::int64_t> points;
    for (const auto& device : call.cloud.store().devices(homeId))
        for (const auto& id : unlockPoints(homes, device))
            points.insert(std::strtoll(id.c_str(), nullptr, 10));
    if (points.empty())
        return std::nullopt;
    std::string subIds;
    for (auto id : points)
        subIds += (subIds.empty() ? "" : ",") + std::to_string(id);
    return Value::dict({ { "id", "lockMember" }, { "entityType", 11 }, { "entitySubId", subIds },
        { "entityName", CloudTexts::text("condition_lock_member", "A member comes home", lang) }, { "iconUrl", "" } });
}

Value property(const char* type, double min, double max, const char* unit)
{
    return Value::dict({ { "type", type }, { "min", min }, { "max", max }, { "step", 1 }, { "scale", 0 }, { "unit", unit } });
}

// One weather kind of the catalogue, as the pickers read it, its words in
// the caller's language.
Value weatherEntry(const std::string& kind, bool fahrenheit, const std::string& lang)
{
    auto named = [&](const char* english) { return Value(CloudTexts::text("condition_" + kind, english, lang)); };
    auto choice = [&](const char* value, const char* english) {
        return Value::array({ value, CloudTexts::text(std::string("weather_choice_") + value, english, lang) });
    };
    static const char* kOrdered = R"(["<","==",">"])";
    Value entry = Value::dict({ { "id", "env-" + kind }, { "entityId", "" }, { "entityType", 3 },
        { "entitySubId", kind }, { "operators", kOrdered } });
    if (kind == "temp") {
        entry.set("entityName", named("Temperature"));
        entry.set("property", fahrenheit ? property("value", -40, 122, "°F") : property("value", -40, 50, "°C"));
    } else if (kind == "humidity") {
        entry.set("entityName", named("Humidity"));
        entry.set("property", property("value", 0, 100, "%"));
    } else if (kind == "condition") {
        entry.set("entityName", named("Weather"));
        entry.set("operators", R"(["=="])");
        entry.set("property", Value::dict({ { "type", "enum" },
                                  { "range", Value::array({ "sunny", "cloudy", "rain", "snow" }) } }));
        entry.set("valueRangeJson", Value::array({ choice("sunny", "Sunny"), choice("cloudy", "Cloudy"), choice("rain", "Rain"),
                                         choice("snow", "Snow") }));
    } else if (kind == "pm25") {
        entry.set("entityName", named("PM2.5"));
        entry.set("property", property("value", 0, 500, "µg/m³"));
    } else if (kind == "aqi") {
        entry.set("entityName", named("Air quality"));
        entry.set("property", property("value", 0, 500, ""));
    }
    return entry;
}

Value cityAnswer(const CloudWeatherTable::City* city)
{
    if (!city)
        return Value::dict({ { "cityId", 0 }, { "city", "" } });
    return CloudWeatherTable::record(*city);
}

} // namespace

void CloudConditionCalls::registerInto(LocalCloud& cloud, const std::weak_ptr<CloudSceneEngine>& engine)
{
    // The weather's choices alone, for any signed-in account.
    registerHomeStoreApi(cloud, "jarvo.m.linkage.condition.env", { "2.0" }, [](CloudCallContext& call, CloudHomeStore&) {
        bool fahrenheit = call.params["showFahrenheit"].boolValue();
        const std::string lang = call.common["lang"].stringValue();
        Value env = Value::array();
        for (const auto& kind : CloudWeatherTable::kinds())
            env.append(weatherEntry(kind, fahrenheit, lang));
        return CloudReply::ok(env);
    });
    registerHomeStoreApi(cloud, "jarvo.m.linkage.condition.all", { "3.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        if (!isMember(call, homes, homeOf(call)))
            return noHome();
        bool fahrenheit = call.params["showFahrenheit"].boolValue();
        const std::string lang = call.common["lang"].stringValue();
        Value env = Value::array();
        for (const auto& kind : CloudWeatherTable::kinds())
            env.append(weatherEntry(kind, fahrenheit, lang));
        Value dev = Value::array();
        if (auto member = lockMemberEntry(call, homes, homeOf(call), lang))
            dev.append(*member);
        for (const auto& device : call.cloud.store().devices(homeOf(call)))
            if (recognisesFaces(homes, device)) {
                dev.append(Value::dict({ { "id", "face" }, { "entityType", 9 }, { "entitySubId", "bknow" },
                    { "entityName", CloudTexts::text("condition_face_recognised", "Someone is recognised", lang) },
                    { "iconUrl", "" } }));
                break;
            }
        return CloudReply::ok(Value::dict({ { "envConds", env }, { "devConds", dev } }));
    });

    // A device's points an automation may watch, and the home's devices that have one.
    registerHomeStoreApi(cloud, "jarvo.m.linkage.condition.source", { "3.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string devId = call.params["devId"].stringValue();
        if (devId.empty())
            return cloudParamError("devId is needed");
        auto device = homes.visibleDevice(devId, cloudUidOf(call));
        if (!device)
            return CloudReply::error("NOT_EXISTS", "no such device");
        return CloudReply::ok(CloudConditionSource::choicesOfSchema(CloudConditionSource::watchedSchema(homes, *device), devId,
            CloudConditionSource::languageOf(homes, *device)));
    });
    registerHomeStoreApi(cloud, "jarvo.m.linkage.dev.list", { "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::int64_t homeId = homeOf(call);
        if (!isMember(call, homes, homeId))
            return noHome();
        std::string kind = call.params["sourceType"].stringValue();
        if (kind != "condition" && kind != "action")
            return cloudParamError("\"sourceType\" must be \"condition\" or \"action\"");
        // Devices with a point to watch, or with a function to run.
        Value list = Value::array();
        for (const auto& device : homes.devicesSeenIn(homeId, cloudUidOf(call))) {
            bool offers = kind == "condition"
                ? !CloudConditionSource::choicesOfSchema(CloudConditionSource::watchedSchema(homes, device), device.devId).isEmpty()
                : !CloudSceneActionCalls::functionsOfSchema(CloudSceneActionCalls::schemaOfDevice(homes, device), device.devId, Value())
                       .isEmpty();
            if (offers)
                list.append(Value::dict({ { "devId", device.devId }, { "name", device.name } }));
        }
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "jarvo.m.linkage.face.dev.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::int64_t homeId = homeOf(call);
        if (!isMember(call, homes, homeId))
            return noHome();
        Value list = Value::array();
        for (const auto& device : call.cloud.store().devices(homeId))
            if (recognisesFaces(homes, device))
                list.append(Value::dict({ { "devId", device.devId }, { "name", device.name } }));
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "jarvo.m.linkage.cond.dev.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::int64_t homeId = homeOf(call);
        if (!isMember(call, homes, homeId))
            return noHome();
        Value list = Value::array();
        if (call.params["type"].intValue() == 11)
            for (const auto& device : call.cloud.store().devices(homeId))
                if (!unlockPoints(homes, device).empty())
                    list.append(Value::dict({ { "devId", device.devId }, { "name", device.name } }));
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "jarvo.p.weather.city.info.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore&) {
        std::string country = call.params["countryCode"].stringValue();
        Value list = Value::array();
        for (const auto& city : CloudWeatherTable::cities())
            if (country.empty() || country == city.countryCode)
                list.append(CloudWeatherTable::record(city));
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "jarvo.p.weather.city.info.position", { "1.0" }, [](CloudCallContext& call, CloudHomeStore&) {
        // The app writes both as "%f" texts.
        double lat = call.params["lat"].doubleValue(), lon = call.params["lon"].doubleValue();
        if (!std::isfinite(lat) || !std::isfinite(lon) || std::abs(lat) > 90 || std::abs(lon) > 180)
            return cloudParamError("lat and lon are degrees");
        return CloudReply::ok(cityAnswer(CloudWeatherTable::nearest(lat, lon)));
    });

    registerHomeStoreApi(cloud, "jarvo.p.weather.city.info.id", { "1.0" }, [](CloudCallContext& call, CloudHomeStore&) {
        const auto* city = CloudWeatherTable::city(call.params["cityId"].intValue());
        if (!city)
            return CloudReply::error("NOT_EXISTS", "no such city");
        return CloudReply::ok(cityAnswer(city));
    });

    registerHomeStoreApi(cloud, "jarvo.m.linkage.pass.fence.report", { "1.0" },
        [engine](CloudCallContext& call, CloudHomeStore& homes) {
            std::string fenceId = call.params["fenceId"].stringValue();
            std::string action = call.params["action"].stringValue();
            if (action != "enter" && action != "exit")
                return cloudParamError("action is \"enter\" or \"exit\"");
            // A fence is the reporter's only when the reporter reaches every
            // rule watching it (a custom member: the rules granted to it).
            bool found = false;
            for (const auto& [id, rule] : call.cloud.store().documents(CloudSceneRules::kRuleKind))
                for (const auto& c : rule["conditions"].arrayValue())
                    if (c["entityType"].intValue() == 10 && !fenceId.empty() && c["entityId"].stringValue() == fenceId) {
                        if (!reachesRule(call, homes, rule))
                            return CloudReply::error("NOT_EXISTS", "no such fence");
                        found = true;
                    }
            if (!found)
                return CloudReply::error("NOT_EXISTS", "no such fence");
            auto self = engine.lock();
            if (!self)
                return CloudReply::error("JARVO_COMMON_ERROR", "the rule engine is not running");
            self->fenceCrossed(fenceId, action);
            return CloudReply::ok(Value(true));
        });

    registerHomeStoreApi(cloud, "jarvo.m.ai.face.person.group.get", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::int64_t homeId = homeOf(call);
        if (!isMember(call, homes, homeId))
            return noHome();
        Value list = Value::array();
        for (const auto& [id, person] : call.cloud.store().documents(kFacePersonKind))
            if (person["homeId"].intValue() == homeId) {
                Value entry = person;
                entry.set("homeId", Value());
                list.append(entry);
            }
        return CloudReply::ok(list);
    });
}
