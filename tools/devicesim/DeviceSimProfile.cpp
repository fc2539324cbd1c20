#include "tools/devicesim/DeviceSimProfile.h"
#include "tools/devicesim/DeviceSimErrorDomain.h"


Result<DeviceSimProfile> DeviceSimProfile::fromValue(const Value& value)
{
    if (!value.isDictionary())
        return makeError(kDeviceSimErrorDomain, 1, "a device profile must be a JSON object");
    DeviceSimProfile profile;
    profile.gwId = value["gwId"].stringValue();
    if (profile.gwId.empty())
        return makeError(kDeviceSimErrorDomain, 2, "a device profile needs a gwId");
    profile.localKey = value["localKey"].stringValue();
    if (value.contains("lpv"))
        profile.lpv = value["lpv"].stringValue();
    if (value.contains("encrypt"))
        profile.encrypt = value["encrypt"].boolValue();
    profile.productKey = value["productKey"].stringValue();
    if (value.contains("ip"))
        profile.ip = value["ip"].stringValue();
    if (value.contains("pv"))
        profile.pv = value["pv"].doubleValue();
    if (value["upgrade"].isDictionary()) {
        if (value["upgrade"].contains("mode"))
            profile.upgrade.mode = value["upgrade"]["mode"].stringValue();
        if (value["upgrade"].contains("at"))
            profile.upgrade.at = int(value["upgrade"]["at"].intValue());
    }
    for (const auto& point : value["stuckPoints"].arrayValue())
        profile.stuckPoints.push_back(point.stringValue());
    if (value.contains("signal"))
        profile.signal = value["signal"].isNumber() ? std::optional<int>(int(value["signal"].intValue())) : std::nullopt;
    if (value["dps"].isDictionary())
        profile.dps = value["dps"];
    if (value["allKeys"].isDictionary())
        profile.allKeys = value["allKeys"];
    if (value["readings"].isDictionary())
        profile.readings = value["readings"];
    profile.mqttUser = value["mqttUser"].stringValue();
    profile.mqttPassword = value["mqttPassword"].stringValue();
    for (const auto& sub : value["subDevices"].arrayValue()) {
        SubDevice device { sub["devId"].stringValue(), sub["nodeId"].stringValue(),
            sub["dps"].isDictionary() ? sub["dps"] : Value::dict() };
        if (device.nodeId.empty())
            return makeError(kDeviceSimErrorDomain, 3, "a sub-device of " + profile.gwId + " needs a nodeId");
        profile.subDevices.push_back(std::move(device));
    }
    return profile;
}

Value DeviceSimProfile::expandedCommand(const Value& dps) const
{
    if (!dps.isDictionary())
        return dps;
    Value expanded = dps;
    for (const auto& [id, value] : dps.dictionaryValue()) {
        if (!value.isBool() || !allKeys[id].isArray())
            continue;
        for (const Value& key : allKeys[id].arrayValue())
            if (!dps.contains(key.stringValue()))
                expanded.set(key.stringValue(), value);
    }
    return expanded;
}

Result<std::vector<DeviceSimProfile>> DeviceSimProfile::listFromJSON(std::string_view text)
{
    JV_TRY(Value list, Value::fromJSON(text));
    if (list.isDictionary())
        list = Value::array({ list });
    if (!list.isArray())
        return makeError(kDeviceSimErrorDomain, 1, "the device list must be a JSON array");
    std::vector<DeviceSimProfile> profiles;
    for (const auto& item : list.arrayValue()) {
        JV_TRY(auto profile, fromValue(item));
        profiles.push_back(std::move(profile));
    }
    return profiles;
}
