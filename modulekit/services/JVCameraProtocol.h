#pragma once
// JVCameraProtocol: the camera module as a service. The panel layer asks it
// for the native panel of a camera by the device's panel name; the script
// panels' camera side opens the camera's other pages through it.
//
//   auto camera = JVModule::serviceOfProtocol<JVCameraProtocol>();
//   auto panel = camera ? camera->viewControllerWithDeviceId(devId, "commonCamera2") : nullptr;
//   if (!panel) ...   // no native panel: the caller asks the user to upgrade
//
// Doorbell rings are shown from the MQTT ring itself; a push's doorbell
// reaches the module as showCameraCallViewWithDevId, which shows nothing.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

class UIViewController;
class JarvoSmartDeviceModel;

class JVCameraProtocol {
public:
    static constexpr const char* kProtocolName = "JVCameraProtocol";
    using Device = std::shared_ptr<JarvoSmartDeviceModel>;
    virtual ~JVCameraProtocol() = default;

    // A new panel with the device id set; null when the name has none.
    virtual std::shared_ptr<UIViewController> viewControllerWithDeviceId(const std::string& devId,
        const std::string& uiName) = 0;
    // The doorbell call screen of `devId`; `type` the push's kind.
    virtual void showCameraCallViewWithDevId(const std::string& devId, const std::string& type) = 0;

    // The camera's other pages; nothing when no navigator answers.
    virtual void deviceGotoMultiPlayPanel(const Device&) { }
    virtual void deviceGotoCameraNewPlayBackPanel(const Device&) { }
    virtual void deviceGotoCameraCloudStoragePanel(const Device&) { }
    virtual void deviceGotoCameraMessageCenterPanel(const Device&) { }
    virtual void deviceGotoPhotoLibrary(const Device&) { }
    virtual void deviceGotoAlarmSettingPanel(const Device&) { }
};
