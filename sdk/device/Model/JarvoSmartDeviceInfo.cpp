#include "sdk/device/Model/JarvoSmartDeviceInfo.h"

Value JarvoSmartDeviceInfo::panelForm(const JarvoSmartDeviceModel& device)
{
    Value info = device.originJson().isDictionary() ? device.originJson() : Value::dict();
    info.set("devId", device.devId());
    info.set("name", device.name());
    info.set("iconUrl", device.iconUrl());
    info.set("productId", device.productId());
    info.set("dps", device.dps());
    info.set("isOnline", device.isOnline());
    info.set("nodeId", device.nodeId());
    info.set("parentId", device.parentId());
    info.set("pcc", device.pcc());
    info.set("deviceType", Value(device.deviceType()));
    info.set("homeId", Value(device.homeId()));
    info.set("roomId", Value(device.roomId()));
    info.set("isShare", device.isShare());
    info.set("capability", Value(device.capability()));
    info.remove("localKey");
    info.remove("schemaArray");
    info.remove("moduleMap");
    return info;
}
