#include "sdk/device/Firmware/JarvoSmartFirmwareUpgradeModel.h"

JarvoSmartFirmwareUpgradeModel JarvoSmartFirmwareUpgradeModel::fromJSON(const Value& object)
{
    return { object.isDictionary() ? object : Value::dict() };
}

std::vector<JarvoSmartFirmwareUpgradeModel> JarvoSmartFirmwareUpgradeModel::listFromJSON(const Value& array)
{
    std::vector<JarvoSmartFirmwareUpgradeModel> out;
    for (const auto& item : array.arrayValue())
        if (item.isDictionary())
            out.push_back(fromJSON(item));
    return out;
}
