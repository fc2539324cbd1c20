/*
 * Answers the calls with which an app builds the actions of a scene: what a home contains, which
 * functions a device or group offers, and who pays for call and SMS notices. registerInto installs
 * the handlers, which find the caller's account, check access through CloudHomeStore and then
 * shape the reply. Function lists go from schemaOfDevice, which yields a plain array of points,
 * through functionsOfSchema; the older action list sends the same schema through the condition
 * pickers' code instead. The handlers keep no state of their own.
 */
#include "tools/cloud/CloudSceneActionCalls.h"

#include "tools/cloud/CloudPanelCalls.h"

#include <string>

#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudSceneNotices.h"
#include "tools/cloud/CloudSceneRules.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"
#include "tools/cloud/conditions/CloudConditionSource.h"

namespace {

// Used both for things that do not exist and for things the caller may not see, so the answer does
// not tell which it was.
CloudReply actionNotExists(const std::string& what) { return CloudReply::error("NOT_EXISTS", what); }

} // namespace

Value CloudSceneActionCalls::schemaOfDevice(CloudHomeStore& homes, const CloudDevice& device)
{
    Value schema;
    // The product's schema comes first; the device's own is read only when the product is unknown
    // or has none.
    if (auto product = homes.product(device.productId))
        schema = (*product)["schemaInfo"]["schema"];
    if (schema.isNilOrNull())
        schema = homes.deviceExtras(device.devId)["schema"];
    // A schema may be stored as JSON text. If the text does not parse, it stays a string and the
    // last line turns it into an empty array, so callers can loop over the result without
    // checking.
    if (auto text = schema.asString())
        if (auto parsed = Value::fromJSON(*text))
            schema = *parsed;
    return schema.isArray() ? schema : Value::array();
}

namespace {

std::string roleOfCode(const std::string& code)
{
    // The longer prefix must be tested first, since "colour_data_v2" also begins with
    // "colour_data" and would come out as "color1".
    if (code.rfind("colour_data_v2", 0) == 0)
        return "color2";
    if (code.rfind("colour_data", 0) == 0)
        return "color1";
    // Unlike the colour codes, these words count anywhere in the code, so "temp_value" gives
    // "light_temp" and "bright_value" gives "bright". A code containing both is taken as a
    // temperature.
    if (code.find("temp") != std::string::npos)
        return "light_temp";
    if (code.find("bright") != std::string::npos)
        return "bright";
    return "";
}

// Named as the condition pickers name the same point and its values.
Value dataPointOf(const Value& point, const std::string& devId, const Value& lang)
{
    // Each row pairs a value with its display name. Only bool and enum points get rows; for a
    // number the list stays empty and its limits travel in "dpProperty".
    const Value& property = point["property"];
    std::string type = property["type"].stringValue();
    std::string code = point["code"].stringValue();
    Value rows = Value::array();
    if (type == "bool") {
        rows.append(Value::array({ true, CloudConditionSource::enumValueName("on", code, lang) }));
        rows.append(Value::array({ false, CloudConditionSource::enumValueName("off", code, lang) }));
    } else if (type == "enum") {
        for (const auto& v : property["range"].arrayValue())
            rows.append(Value::array({ v, CloudConditionSource::enumValueName(v.stringValue(), code, lang) }));
    }
    return Value::dict({ { "dpId", point["id"].intValue() }, { "dpName", CloudConditionSource::pointName(point, lang) },
        { "devId", devId }, { "editable", true }, { "valueType", roleOfCode(code) }, { "valueRangeJson", rows },
        { "dpProperty", property } });
}

CloudReply homeRefusal() { return actionNotExists("no such home"); }

} // namespace

// Gives one function of type 0 per usable point, in schema order, then up to two of type 1 for
// coloured lights. A lamp with a bool switch, "bright_value" and "temp_value" of type value and a
// "colour_data" of another type yields three single functions plus colour and white, five in all.
Value CloudSceneActionCalls::functionsOfSchema(const Value& schema, const std::string& devId, const Value& lang)
{
    Value functions = Value::array();
    Value colour, bright, temp;
    for (const auto& point : schema.arrayValue()) {
        std::string code = point["code"].stringValue();
        std::string type = point["property"]["type"].stringValue();
        std::string role = roleOfCode(code);
        // Noted ahead of the filters below, because a colour point of raw or other type gets no
        // function of its own and still opens the combined ones. The first colour point wins.
        if (role == "color1" || role == "color2")
            colour = colour.isNil() ? point : colour;
        // A read-only point cannot be set by an action, and raw data has no values to pick from.
        if (point["mode"].stringValue() == "ro" || point["type"].stringValue() == "raw")
            continue;
        // Only a numeric point serves for white light, so an enum with "bright" in its code gets
        // just its single function. The first match is kept here too.
        if (role == "bright" && type == "value" && bright.isNil())
            bright = point;
        if (role == "light_temp" && type == "value" && temp.isNil())
            temp = point;
        if (type != "bool" && type != "enum" && type != "value")
            continue;
        // The record is built once, and the function takes its name from it, so the two cannot
        // differ.
        Value dp = dataPointOf(point, devId, lang);
        functions.append(Value::dict({ { "id", devId + "-" + point["id"].stringValue() }, { "devId", devId },
            { "functionName", dp["dpName"] }, { "functionCode", code }, { "functionType", 0 },
            { "dataPoints", Value::array({ dp }) } }));
    }
    // A light with a colour point also offers its colour and its white light
    // as functions of several points.
    if (!colour.isNil()) {
        // The suffix "-color" stands where single functions have their point id, as in "dev1-20",
        // which keeps the ids apart as long as no point has such an id.
        functions.append(Value::dict({ { "id", devId + "-color" }, { "devId", devId }, { "functionName", "Colour light" },
            { "functionCode", "color_light" }, { "functionType", 1 }, { "dataPoints", Value::array({ dataPointOf(colour, devId, lang) }) } }));
        // White light needs a brightness point and lists it first; temperature is added only if
        // there is one. A lamp without a colour point never gets here and keeps its single
        // functions.
        if (!bright.isNil()) {
            Value points = Value::array({ dataPointOf(bright, devId, lang) });
            if (!temp.isNil())
                points.append(dataPointOf(temp, devId, lang));
            functions.append(Value::dict({ { "id", devId + "-white" }, { "devId", devId }, { "functionName", "White light" },
                { "functionCode", "white_light" }, { "functionType", 1 }, { "dataPoints", points } }));
        }
    }
    return functions;
}

void CloudSceneActionCalls::registerInto(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.linkage.dev.group.list", { "3.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        // A "gid" among the call's parameters wins over the common one, even if it is 0, because
        // only its presence is tested.
        std::int64_t homeId = call.params.contains("gid") ? call.params["gid"].intValue() : call.common["gid"].intValue();
        // Membership is checked before anything is listed, and an outsider gets the same answer as
        // for an unknown home.
        if (homes.roleOf(homeId, cloudUidOf(call)) == CloudHomeStore::Role::None)
            return homeRefusal();
        Value devices = Value::array(), groups = Value::array(), exts = Value::dict();
        for (const auto& device : homes.devicesSeenIn(homeId, cloudUidOf(call))) {
            devices.append(device.devId);
            // A device whose scene actions its panel composes.
            std::string panel = CloudPanelCalls::sceneActionPanel(call.cloud, device.productId);
            // "uiid" holds JSON text inside the reply, not a nested object. Devices without such a
            // panel are left out of "exts".
            if (!panel.empty())
                exts.set(device.devId, Value::dict({ { "uiid", Value::dict({ { "id", panel } }).toJSON() } }));
        }
        for (const auto& group : homes.groupsSeenIn(homeId, cloudUidOf(call)))
            groups.append(group["id"].stringValue());
        return CloudReply::ok(Value::dict({ { "deviceIds", devices }, { "groupIds", groups }, { "exts", exts } }));
    });

    registerHomeStoreApi(cloud, "jarvo.m.linkage.function.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string groupId = call.params["groupId"].stringValue();
        // A group id takes precedence; "devId" is then not read at all.
        if (!groupId.empty()) {
            auto group = homes.group(groupId);
            if (!group || !homes.canSeeGroup(*group, cloudUidOf(call)))
                return actionNotExists("no such group");
            // The group's own product names its points; a member's when it has no pack.
            Value lang = CloudConditionSource::languageOfProduct(homes, (*group)["productId"].stringValue());
            // The first member with a device record stands for the whole group, so the functions
            // carry that member's id, not the group's. Members are read straight from the store,
            // as seeing the group already gives the right to them.
            for (const auto& member : (*group)["devIds"].arrayValue())
                if (auto device = call.cloud.store().device(member.stringValue()))
                    return CloudReply::ok(functionsOfSchema(CloudSceneActionCalls::schemaOfDevice(homes, *device), device->devId,
                        lang.isDictionary() ? lang : CloudConditionSource::languageOf(homes, *device)));
            // A group with no known member is no error: it has no functions to offer.
            return CloudReply::ok(Value::array());
        }
        std::string devId = call.params["devId"].stringValue();
        if (devId.empty())
            return cloudParamError("devId or groupId is needed");
        auto device = homes.visibleDevice(devId, cloudUidOf(call));
        if (!device)
            return actionNotExists("no such device");
        return CloudReply::ok(functionsOfSchema(CloudSceneActionCalls::schemaOfDevice(homes, *device), devId,
            CloudConditionSource::languageOf(homes, *device)));
    });

    // A device's (1.0) or a group's (2.0, its first member's) writable points
    // as point records, for the older action pickers.
    registerHomeStoreApi(cloud, "jarvo.m.action.list", { "1.0", "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto pointsOf = [&homes](const CloudDevice& device) {
            Value writable = Value::array();
            Value schema = CloudSceneActionCalls::schemaOfDevice(homes, device);
            // Only read-only points are dropped here; raw ones stay in, unlike in
            // functionsOfSchema.
            for (const auto& point : schema.arrayValue())
                if (point["mode"].stringValue() != "ro")
                    writable.append(point);
            Value points = CloudConditionSource::choicesOfSchema(writable, device.devId, CloudConditionSource::languageOf(homes, device));
            // What a condition compares or holds means nothing to an action.
            if (Value::Array* list = points.asArray())
                for (auto& point : *list) {
                    // The records are changed in place through the pointer, so the list returned
                    // below carries the edits.
                    point.remove("operators");
                    point.remove("condCalExtraInfo");
                    point.set("entityType", 1);
                }
            return points;
        };
        // The version decides which id is read: 2.0 looks only at "groupId", 1.0 only at "devId",
        // and a missing one is a parameter error rather than a fallback to the other.
        if (call.version == "2.0") {
            std::string groupId = call.params["groupId"].stringValue();
            if (groupId.empty())
                return cloudParamError("groupId is needed");
            auto group = homes.group(groupId);
            if (!group || !homes.canSeeGroup(*group, cloudUidOf(call)))
                return actionNotExists("no such group");
            // As in the function list, the first known member answers for the group, but its names
            // come from that device's own language pack, not from the group's product.
            for (const auto& member : (*group)["devIds"].arrayValue())
                if (auto device = call.cloud.store().device(member.stringValue()))
                    return CloudReply::ok(pointsOf(*device));
            return CloudReply::ok(Value::array());
        }
        std::string devId = call.params["devId"].stringValue();
        if (devId.empty())
            return cloudParamError("devId is needed");
        auto device = homes.visibleDevice(devId, cloudUidOf(call));
        if (!device)
            return actionNotExists("no such device");
        return CloudReply::ok(pointsOf(*device));
    });

    registerHomeStoreApi(cloud, "jarvo.m.mobile.voice.times.count", { "1.0" }, [](CloudCallContext& call, CloudHomeStore&) {
        // The quota belongs to the calling account, so no home or role is involved.
        return CloudReply::ok(CloudSceneNotices::quota(call.cloud.store(), cloudUidOf(call), CloudSceneNotices::kCall));
    });
    registerHomeStoreApi(cloud, "jarvo.m.notification.subscribe.info", { "1.0" }, [](CloudCallContext& call, CloudHomeStore&) {
        // Other notification types are refused instead of being answered with the SMS quota.
        if (call.params["notificationType"].stringValue() != "sms_notification")
            return cloudParamError("notificationType must be sms_notification");
        return CloudReply::ok(CloudSceneNotices::quota(call.cloud.store(), cloudUidOf(call), CloudSceneNotices::kSms));
    });

    // Who receives a rule's paid notices and whose package pays: the home's owner.
    auto receivers = [](CloudCallContext& call, CloudHomeStore& homes, const char* payerKey) {
        auto rule = CloudSceneRules::rule(call.cloud.store(), call.params["ruleId"].stringValue());
        // The rule leads to its home, and any role there is enough to ask. A stranger gets the
        // same answer as for an unknown rule.
        if (!rule || homes.roleOf((*rule)["homeId"].intValue(), cloudUidOf(call)) == CloudHomeStore::Role::None)
            return actionNotExists("no such rule");
        std::string payer = CloudSceneNotices::payerOfHome(call.cloud.store(), (*rule)["homeId"].intValue());
        auto account = call.cloud.store().account(payer);
        // The nickname is preferred and the username stands in when it is empty. Without an
        // account the name stays empty, the user list has no entry and the payer's field is an
        // empty string.
        std::string name = !account ? "" : !account->nickname.empty() ? account->nickname : account->username;
        Value users = Value::array();
        if (!name.empty())
            users.append(Value::dict({ { "username", name } }));
        return CloudReply::ok(Value::dict({ { "userList", users }, { payerKey, name } }));
    };
    // The lambda is captured by copy, since registerInto has returned by the time a call arrives
    // and a reference to it would dangle. The two calls differ only in the key under which the
    // payer is named.
    registerHomeStoreApi(cloud, "jarvo.m.linkage.voice.config.user.query", { "1.0" },
        [receivers](CloudCallContext& call, CloudHomeStore& homes) { return receivers(call, homes, "voicePackageUser"); });
    registerHomeStoreApi(cloud, "jarvo.m.notification.subscribe.linkage.usage", { "1.0" },
        [receivers](CloudCallContext& call, CloudHomeStore& homes) { return receivers(call, homes, "packageUser"); });
}
