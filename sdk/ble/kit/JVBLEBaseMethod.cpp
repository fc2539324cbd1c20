/*
 * Finds a cached device by its uuid and reads capability bits and data point types out of its
 * record, without changing either.
 */
#include "sdk/ble/kit/JVBLEBaseMethod.h"

#include "sdk/device/Service/JVHomeCacheService.h"

std::shared_ptr<JarvoSmartDeviceModel> JVBLEBaseMethod::getDeviceModelWithUUID(const std::string& uuid)
{
    if (uuid.empty())
        return nullptr;
    for (const auto& d : JVHomeCacheService::sharedInstance()->getAllDeviceList())
        if (d && d->uuid() == uuid && d->deviceType() == 1)
            return d;
    return nullptr;
}

bool JVBLEBaseMethod::isDualModeDevice(const JarvoSmartDeviceModel& device)
{
    // Both tests must hold. With capability 10 supported, low bits 01, 10 or 11 pass and 00 fails.
    return device.capabilityIsSupport(10) && (device.capability() & 0x3) != 0;
}

JVBLEKlv::SchemaTypes JVBLEBaseMethod::schemaTypesOf(const JarvoSmartDeviceModel& device)
{
    JVBLEKlv::SchemaTypes types;
    for (const auto& s : device.schemaArray())
        types[s.dpId] = s.type == "raw" ? std::string("raw") : s.property.type;
    return types;
}
