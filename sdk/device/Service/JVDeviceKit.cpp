#include "sdk/device/Service/JVDeviceKit.h"

#include "sdk/device/Service/JVDeviceKitCloud.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVMessageHandleService.h"

void JVDeviceKit::start()
{
    JVHomeCacheService::registerForLogin();
    JVMessageHandleService::registerForLogin();
    JVMessageHandleService::sharedInstance()->setCloud(std::make_shared<JVDeviceKitCloud>());
}
