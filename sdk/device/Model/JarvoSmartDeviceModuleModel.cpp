#include "sdk/device/Model/JarvoSmartDeviceModuleModel.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"

std::optional<JarvoSmartDeviceModuleRecord> JarvoSmartDeviceModuleRecord::fromValue(const Value& json)
{
    if (!json.isDictionary())
        return std::nullopt;
    auto text = [&](const char* key) { return jvsdk_toString(json[key]).value_or(""); };
    JarvoSmartDeviceModuleRecord r;
    r.isOnline = jvsdk_toBool(json["isOnline"]);
    r.verSw = text("verSw");
    r.bv = text("bv");
    r.pv = text("pv");
    r.cadv = text("cadv");
    r.cdv = text("cdv");
    r.type = text("type");
    r.upgradeStatus = jvsdk_toInt(json["upgradeStatus"]);
    return r;
}

JarvoSmartDeviceModuleModel JarvoSmartDeviceModuleModel::fromValue(const Value& json)
{
    JarvoSmartDeviceModuleModel m;
    if (!json.isDictionary())
        return m;
    m.wifi = JarvoSmartDeviceModuleRecord::fromValue(json["wifi"]);
    m.nbIot = JarvoSmartDeviceModuleRecord::fromValue(json["nbIot"]);
    m.bluetooth = JarvoSmartDeviceModuleRecord::fromValue(json["bluetooth"]);
    m.mcu = JarvoSmartDeviceModuleRecord::fromValue(json["mcu"]);
    m.gprs = JarvoSmartDeviceModuleRecord::fromValue(json["gprs"]);
    m.zigbee = JarvoSmartDeviceModuleRecord::fromValue(json["zigbee"]);
    m.infrared = JarvoSmartDeviceModuleRecord::fromValue(json["infrared"]);
    m.subpieces = JarvoSmartDeviceModuleRecord::fromValue(json["subpieces"]);
    return m;
}
