#pragma once
// JarvoSmartCameraPanelDelegate: how a camera page leaves itself for other
// pages. Pages never open other modules; they ask the panel factory's
// delegate (the camera module's responder), which does the navigation.
//
//   if (auto delegate = JVCameraPanelSDK::sharedInstance()->delegate())
//       delegate->deviceGotoSettingPanel(device);
//
// Every operation takes the device's record; a null record does nothing.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

class JarvoSmartDeviceModel;

class JarvoSmartCameraPanelDelegate {
public:
    using Device = std::shared_ptr<JarvoSmartDeviceModel>;
    virtual ~JarvoSmartCameraPanelDelegate() = default;

    virtual void deviceGotoSettingPanel(const Device& device) = 0;
    virtual void deviceGotoAlarmSettingPanel(const Device& device) = 0;
    virtual void deviceGotoStationSettingPanel(const Device& device) = 0;
    virtual void device_checkOTAManual(const Device& device, bool manual) = 0;
    virtual void deviceGotoCloudServicePanel(const Device& device) = 0;
    virtual void gotoH5PanelWithUrl(const std::string& url) = 0;
    virtual void deviceGotoActivatorPanelWithGatewayId(const std::string& gatewayId, const std::string& subProductId) = 0;
    virtual void deviceGotoCameraNewPlayBackPanel(const Device& device) = 0;
    virtual void deviceGotoCameraCloudStoragePanel(const Device& device) = 0;
    virtual void deviceGotoCameraMessageCenterPanel(const Device& device) = 0;
    virtual void deviceGotoPhotoLibrary(const Device& device) = 0;
    virtual void deviceGotoMultiPlayPanel(const Device& device) = 0;
    virtual void deviceGotoPelmUnspportGuidePanel(const Device& device) = 0;
};
