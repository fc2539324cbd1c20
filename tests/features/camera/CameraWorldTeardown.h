#pragma once
// Ends a camera world's peers and the SDK's state, in the order they lean
// on each other: camsim before the channel it reports through, the API's
// calls in flight before the sign-out, the cloud before the SDK's settings
// that point at it. Fixtures end their own screens and presenters first.

#include <memory>

#include "platform/foundation/Dispatch.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/camera/kit/cover/JVCameraPanelUtil.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "tests/sdk/camera/CamSimProcess.h"
#include "tests/sdk/device/DeviceKitBrokerWorld.h"
#include "tests/support/ClockWaits.h"
#include "tools/cloud/LocalCloud.h"

template<class Channel>
void endCameraWorld(std::unique_ptr<CamSimProcess>& camsim, const std::shared_ptr<Channel>& channel, LocalCloud& cloud)
{
    testsupport::settleWork();
    camsim.reset();
    if (channel)
        channel->close();
    jvSetDeviceKitChannel(nullptr);
    NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, 3.0);
    JarvoUser::clearUserInfo();
    devicekit::resetKit();
    JVCameraPanelUtil::setStores({}, nullptr);
    cloud.stop();
    JarvoSmartHTTPDNS::sharedInstance()->resetServiceSettings();
    JarvoSmartSDK::sharedInstance()->reset();
    JVEnvConfig::sharedInstance()->reset();
}
