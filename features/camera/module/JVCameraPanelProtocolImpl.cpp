/*
 * Answers requests for camera pages by passing them on and keeps no state of its own beyond one
 * replaceable, process-wide refresh function. A panel request starts that refresh and then returns
 * whatever the panel factory makes. The page openers share one pattern: fetch the factory's
 * delegate, forward the device, return nothing.
 */
#include "features/camera/module/JVCameraPanelProtocolImpl.h"

#include "features/camera/panel/JVCameraPanelSDK.h"
#include "features/camera/settings/JarvoSmartCameraSettingManager.h"

JV_REGISTER_CLASS(JVCameraPanelProtocolImpl);

// Hands out the stored function by reference, so assigning to it changes what later panel requests
// run.
std::function<void(const std::string& devId)>& JVCameraPanelProtocolImpl::panelConfigRefresher()
{
    // The settings' manager fetches and caches the configuration the
    // panel's pages read; tests may put another in its place.
    static std::function<void(const std::string&)> refresher = [](const std::string& devId) {
        // No completion is passed, as nothing here waits for the outcome.
        JarvoSmartCameraSettingManager::sharedManager()->requestPanelConfigWithDeviceId(devId, nullptr);
    };
    return refresher;
}

std::shared_ptr<UIViewController> JVCameraPanelProtocolImpl::viewControllerWithDeviceId(const std::string& devId,
    const std::string& uiName)
{
    // Not awaited: the panel reads the configuration when it comes.
    if (auto& refresh = panelConfigRefresher(); refresh && !devId.empty())
        refresh(devId);
    // An empty device id skips the refresh only; the factory is still asked and decides what to
    // return.
    return JVCameraPanelSDK::sharedInstance()->cameraViewControllerWithDeviceId(devId, uiName);
}

void JVCameraPanelProtocolImpl::showCameraCallViewWithDevId(const std::string&, const std::string&)
{
    // The ring's own MQTT message shows the call screens.
}

void JVCameraPanelProtocolImpl::deviceGotoMultiPlayPanel(const Device& device)
{
    // Fetched at each call, so a delegate set later serves the next request. Without one the
    // request ends here, and the caller is not told; the openers below behave alike.
    if (auto delegate = JVCameraPanelSDK::sharedInstance()->delegate())
        delegate->deviceGotoMultiPlayPanel(device);
}

void JVCameraPanelProtocolImpl::deviceGotoCameraNewPlayBackPanel(const Device& device)
{
    if (auto delegate = JVCameraPanelSDK::sharedInstance()->delegate())
        delegate->deviceGotoCameraNewPlayBackPanel(device);
}

void JVCameraPanelProtocolImpl::deviceGotoCameraCloudStoragePanel(const Device& device)
{
    if (auto delegate = JVCameraPanelSDK::sharedInstance()->delegate())
        delegate->deviceGotoCameraCloudStoragePanel(device);
}

void JVCameraPanelProtocolImpl::deviceGotoCameraMessageCenterPanel(const Device& device)
{
    if (auto delegate = JVCameraPanelSDK::sharedInstance()->delegate())
        delegate->deviceGotoCameraMessageCenterPanel(device);
}

void JVCameraPanelProtocolImpl::deviceGotoPhotoLibrary(const Device& device)
{
    if (auto delegate = JVCameraPanelSDK::sharedInstance()->delegate())
        delegate->deviceGotoPhotoLibrary(device);
}

void JVCameraPanelProtocolImpl::deviceGotoAlarmSettingPanel(const Device& device)
{
    if (auto delegate = JVCameraPanelSDK::sharedInstance()->delegate())
        delegate->deviceGotoAlarmSettingPanel(device);
}
