/*
 * Goes from id to device to model to name; a null at either lookup falls through to the empty
 * string.
 */
#include "features/scene/condition/JVConditionDeviceName.h"

#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

std::string jv_conditionDeviceName(const std::string& devId)
{
    auto device = devId.empty() ? nullptr : JarvoSmartDevice::deviceWithDeviceId(devId);
    auto record = device ? device->deviceModel() : nullptr;
    return record ? record->name() : std::string();
}
