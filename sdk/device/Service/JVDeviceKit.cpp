#include "sdk/device/Service/JVDeviceKit.h"

#include "sdk/device/Service/JVDeviceKitCloud.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "sdk/device/Service/JVSocketService.h"
#include "sdk/device/Service/JVSocketServiceLanLink.h"

void JVDeviceKit::start()
{
    JVHomeCacheService::registerForLogin();
    JVMessageHandleService::registerForLogin();
    JVMessageHandleService::sharedInstance()->setCloud(std::make_shared<JVDeviceKitCloud>());
    JVSocketService::registerForLogin();
    JVLanDeviceLink::install(std::make_shared<JVSocketServiceLanLink>());
}
