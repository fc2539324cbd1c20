/*
 * Wires the device kit together: the login-driven services are registered, the message dispatcher
 * gets its cloud, and the socket service becomes the LAN road, with a hook that reports the
 * phone's position for each link opened.
 */
#include "sdk/device/Service/JVDeviceKit.h"

#include "sdk/device/Service/JVDeviceKitCloud.h"
#include "sdk/device/Service/JVDeviceService.h"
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
    // A static function serves as the hook, so it depends on no object's lifetime.
    JVSocketService::sharedInstance()->setLinkOpenedHook(sendPhoneLocationForLinkedDevice);
    JVLanDeviceLink::install(std::make_shared<JVSocketServiceLanLink>());
}

void JVDeviceKit::sendPhoneLocationForLinkedDevice(const std::string& devId)
{
    // Kept by its own callbacks until the cloud has answered.
    auto service = std::make_shared<JVDeviceService>();
    service->reportLocationWithDeviceId(devId, [service] {}, [service](const NSError&) {});
}
