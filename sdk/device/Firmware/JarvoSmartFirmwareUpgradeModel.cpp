#include "sdk/device/Firmware/JarvoSmartFirmwareUpgradeModel.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"

JarvoSmartFirmwareUpgradeModel JarvoSmartFirmwareUpgradeModel::fromJSON(const Value& object)
{
    JarvoSmartFirmwareUpgradeModel m;
    if (!object.isDictionary())
        return m;
    m.json = object;
    m.type = jvsdk_toInt(object["type"]);
    m.upgradeStatus = jvsdk_toInt(object["upgradeStatus"]);
    m.upgradeType = jvsdk_toInt(object["upgradeType"]);
    m.controlType = jvsdk_toBool(object["controlType"]);
    auto text = [&](const char* key) { return jvsdk_toString(object[key]).value_or(""); };
    m.version = text("version");
    m.currentVersion = text("currentVersion");
    m.typeDesc = text("typeDesc");
    m.desc = text("desc");
    m.upgradingDesc = text("upgradingDesc");
    m.downloadingDesc = text("downloadingDesc");
    m.fileSize = text("fileSize");
    m.url = text("url");
    m.md5 = text("md5");
    return m;
}

std::vector<JarvoSmartFirmwareUpgradeModel> JarvoSmartFirmwareUpgradeModel::listFromJSON(const Value& array)
{
    std::vector<JarvoSmartFirmwareUpgradeModel> out;
    for (const auto& item : array.arrayValue())
        if (item.isDictionary())
            out.push_back(fromJSON(item));
    return out;
}
