#include "sdk/ble/kit/JVSmartBLEAPMService.h"

#include "foundation/sdk/JVSDKLogUtils.h"

std::shared_ptr<JVSmartBLEAPMService> JVSmartBLEAPMService::sharedInstance()
{
    static auto& shared = *new auto(std::make_shared<JVSmartBLEAPMService>());
    return shared;
}

void JVSmartBLEAPMService::putBLEAPMInDevId(const std::string& devId, int type, const std::string& des, const Value& dps,
    const Value& extInfo)
{
    if (type == 0 || devId.empty())
        return;
    Value attributes = Value::dict({ { "devId", devId }, { "type", type } });
    if (!des.empty())
        attributes.set("des", des);
    if (dps.isDictionary())
        attributes.set("dps", dps);
    if (extInfo.isDictionary())
        attributes.set("extInfo", extInfo);
    JVSDKLogUtils::jvsdk_eventWithType_attribute(kBLEAPMEvent, attributes);
}
