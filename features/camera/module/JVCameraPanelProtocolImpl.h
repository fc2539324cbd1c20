#pragma once
// JVCameraPanelProtocolImpl: the camera service (JVCameraProtocol). A panel
// asked for comes from the panel factory after the camera's panel
// configuration is asked to refresh; the camera's other pages go to the
// factory's delegate (the responder).
//
// Thread-safety: main thread only.

#include <functional>

#include "modulekit/services/JVCameraProtocol.h"
#include "platform/foundation/NSObject.h"

class JVCameraPanelProtocolImpl : public NSObject, public JVCameraProtocol {
    JV_CLASS(JVCameraPanelProtocolImpl, NSObject)
public:
    // What refreshes a camera's panel configuration: the camera settings'
    // manager unless replaced; empty: nothing is asked.
    static std::function<void(const std::string& devId)>& panelConfigRefresher();

    std::shared_ptr<UIViewController> viewControllerWithDeviceId(const std::string& devId,
        const std::string& uiName) override;
    void showCameraCallViewWithDevId(const std::string& devId, const std::string& type) override;
    void deviceGotoMultiPlayPanel(const Device& device) override;
    void deviceGotoCameraNewPlayBackPanel(const Device& device) override;
    void deviceGotoCameraCloudStoragePanel(const Device& device) override;
    void deviceGotoCameraMessageCenterPanel(const Device& device) override;
    void deviceGotoPhotoLibrary(const Device& device) override;
    void deviceGotoAlarmSettingPanel(const Device& device) override;
};
