#pragma once
// JarvoSmartCameraSettingDelegate: the one way out of the camera settings
// (scenes, sharing, help, firmware, web pages, the multi-camera grid). The
// camera module's panel responder adopts it; every operation is optional,
// and a caller first asks respondsTo() and skips what is not answered.
//
//   auto d = JarvoSmartCameraSettingManager::sharedManager()->delegate();
//   if (d && d->respondsTo(JarvoSmartCameraSettingOperation::ShareDevice))
//       d->deviceGotoShareDevicePanel(model);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

enum class JarvoSmartCameraSettingOperation {
    Screenshot,
    ValueAddedService,
    ValueAddedOrderService,
    SmartScene,
    Feedback,
    ShareDevice,
    AddToDesktop,
    DpAlarm,
    CouldChangeAudioTalkMode,
    EchoPanel,
    H5Panel,
    CheckOTA,
    MultiPlay,
    CameraInfo,
};

class JarvoSmartCameraSettingDelegate {
public:
    using SettingDevice = std::shared_ptr<JarvoSmartDeviceModel>;
    virtual ~JarvoSmartCameraSettingDelegate() = default;

    virtual bool respondsTo(JarvoSmartCameraSettingOperation) const { return false; }

    virtual UIImagePtr screenshotForDevice(const SettingDevice&) { return nullptr; }
    virtual void deviceGotoValueAddedServicePanel(const SettingDevice&) { }
    virtual void deviceGotoValueAddedOrderServicePanel(const SettingDevice&) { }
    virtual void deviceGotoSmartScenePanel(const SettingDevice&) { }
    virtual void deviceGotoFeedbackPanel(const SettingDevice&) { }
    virtual void deviceGotoShareDevicePanel(const SettingDevice&) { }
    virtual void addDeviceToDesktop(const SettingDevice&) { }
    virtual void device_gotoDpAlarm(const SettingDevice&, const Value& alarm) { (void)alarm; }
    virtual bool couldDeviceChangeAudioTalkMode(const SettingDevice&) { return false; }
    virtual void gotoEchoPanel() { }
    virtual void gotoH5PanelWithUrl(const std::string& url) { (void)url; }
    // `manual`: the user asked for the check.
    virtual void device_checkOTAManual(const SettingDevice&, bool manual) { (void)manual; }
    virtual void deviceGotoMultiPlayPanel(const SettingDevice&) { }
    virtual void deviceGotoCameraInfoPanel(const SettingDevice&) { }
};
