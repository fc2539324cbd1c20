/*
 * Uses the share object set through setDeviceShare() if there is one and otherwise makes it on the
 * first call, keeping it for the calls that follow.
 */
#include "features/camera/classicsettings/JVCameraShareService.h"

const std::shared_ptr<JarvoSmartHomeDeviceShare>& JVCameraShareService::deviceShare()
{
    if (!m_deviceShare)
        m_deviceShare = std::make_shared<JarvoSmartHomeDeviceShare>();
    return m_deviceShare;
}

void JVCameraShareService::removeDeviceShare(const std::string& devId, JarvoSmartHomeDeviceShare::SuccessBlock success,
    JarvoSmartHomeDeviceShare::FailureBlock failure)
{
    deviceShare()->removeReceiveDeviceShareWithDevId(devId, std::move(success), std::move(failure));
}
