/*
 * Starts a configuration refresh without a completion block, then builds the panel screen and
 * returns it at once.
 */
#include "features/camera/script/panel/JVCameraRNPanelProtocolImpl.h"

#include "features/camera/script/panel/JVRCTCameraPanelViewController.h"
#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

JV_REGISTER_CLASS(JVCameraRNPanelProtocolImpl);

std::shared_ptr<UIViewController> JVCameraRNPanelProtocolImpl::cameraRNPanelViewControllerWithDeviceId(
    const std::string& devId)
{
    JarvoSmartCameraSettingManager::sharedManager()->requestPanelConfigWithDeviceId(devId, nullptr);
    auto panel = std::make_shared<JVRCTCameraPanelViewController>();
    // An unknown id still yields a panel; it just has no device model, and its camera() falls back
    // to devId().
    if (auto device = JarvoSmartDevice::deviceWithDeviceId(devId))
        panel->setDevice(device->deviceModel());
    return panel;
}
