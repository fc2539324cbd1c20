#include "sdk/mesh/sig/JVSmartSIGMeshAPMUtil.h"

#include <cstdio>

#include "sdk/ble/kit/JVSmartBLEAPMService.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace JVSmartSIGMeshAPMUtil {

std::string devIdWithNodeId(const std::string& nodeId)
{
    if (nodeId.empty())
        return {};
    for (const auto& device : JVHomeCacheService::sharedInstance()->getAllDeviceList())
        if (device && device->nodeId() == nodeId)
            return device->devId();
    return {};
}

void putActivated(const std::string& devId)
{
    JVSmartBLEAPMService::sharedInstance()->putBLEAPMInDevId(devId, Activated, "", Value(), Value());
}

void putRemoved(const std::string& devId, bool fromGateway)
{
    JVSmartBLEAPMService::sharedInstance()->putBLEAPMInDevId(devId, Removed, fromGateway ? "from gateway" : "from mesh",
        Value(), Value());
}

void putPublish(const std::string& destination, const Value& dps, bool unacknowledged, bool useVendor)
{
    if (!dps.isDictionary() || dps.dictionaryValue().empty())
        return;
    char des[32];
    std::snprintf(des, sizeof des, "ACK:%d,useVendor:%d", int(unacknowledged), int(useVendor));
    JVSmartBLEAPMService::sharedInstance()->putBLEAPMInDevId(devIdWithNodeId(destination), Published, des, dps, Value());
}

void putReport(const std::string& devId, const Value& dps)
{
    if (!dps.isDictionary() || dps.dictionaryValue().empty())
        return;
    JVSmartBLEAPMService::sharedInstance()->putBLEAPMInDevId(devId, Reported, "", dps, Value());
}

}
