#pragma once
// Ends a camera world's peers and the SDK's state: camsim before the
// channel it reports through, then the kit's world, then the cover store.
// Fixtures end their own screens and presenters first.

#include <memory>

#include "sdk/camera/kit/cover/JVCameraPanelUtil.h"
#include "tests/sdk/camera/CamSimProcess.h"
#include "tests/sdk/device/DeviceKitBrokerWorld.h"
#include "tests/support/ClockWaits.h"
#include "tools/cloud/LocalCloud.h"

template<class Channel>
void endCameraWorld(std::unique_ptr<CamSimProcess>& camsim, const std::shared_ptr<Channel>& channel, LocalCloud& cloud)
{
    testsupport::settleWork();
    camsim.reset();
    devicekit::endBrokerWorld(channel, cloud);
    JVCameraPanelUtil::setStores({}, nullptr);
}
