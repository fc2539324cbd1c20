#pragma once
// JarvoSmartCameraPanelResponder: where every navigation out of a camera
// page or camera settings screen ends. Camera pages call the panel
// factory's delegate; this is that delegate (set at start-up), and it
// opens the page of the module that owns it: playback, cloud storage,
// alarm messages, album and multi-camera grid by class name, settings
// screens through the settings' screen makers, web pages through the web
// container's service, pairing, timers and firmware through their
// services. A page whose class or service this build lacks is not opened;
// the log says which. It also keeps the two addresses the value-added pages
// need (loaded at sign-in, forgotten at sign-out).
//
//   JarvoSmartCameraPanelResponder::sharedResponder()->deviceGotoCameraNewPlayBackPanel(device);
//
// The settings screens belong to the camera settings, which fill in
// `settingScreens()` when they start.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "features/camera/panel/JarvoSmartCameraPanelDelegate.h"
#include "features/camera/settings/JarvoSmartCameraSettingDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/graphics/UIImage.h"

// Recorded when a camera's settings open its scenes and automations.
inline constexpr const char* JV_EVENT_DEVICE_DETAIL_SCENE_AND_AUTOMATION = "2e41799eedc1b691b3ed62f8f055d8a7";

class UIViewController;

class JarvoSmartCameraPanelResponder : public JarvoSmartCameraPanelDelegate, public JarvoSmartCameraSettingDelegate {
public:
    using Device = JarvoSmartCameraPanelDelegate::Device;
    using Screen = std::shared_ptr<UIViewController>;
    // What the camera settings provide; each may be empty.
    struct SettingScreens {
        std::function<Screen(const std::string& devId)> settings, alarmSettings, stationSettings;
        // 0 or 1: the dark (0) or light page theme of a device.
        std::function<long(const Device& device)> panelTheme;
        std::function<void(const std::string& devId)> requestPanelConfig;
    };
    // How a page reaches the screen; tests replace it. Default: pushed,
    // animated, on the top-most screen's navigation controller.
    using Pusher = std::function<bool(const Screen& screen)>;

    static std::shared_ptr<JarvoSmartCameraPanelResponder> sharedResponder();
    // Makes the responder the panel factory's delegate.
    static void install();

    SettingScreens& settingScreens() { return m_settings; }
    void setPusher(Pusher pusher) { m_pusher = std::move(pusher); }

    void loadCloudServerDomain();
    void userDidLogout();
    const std::optional<std::string>& cloudServerDomain() const { return m_cloudServerDomain; }
    const std::optional<std::string>& pelmGuideUrl() const { return m_pelmGuideUrl; }

    // JarvoSmartCameraPanelDelegate
    void deviceGotoSettingPanel(const Device& device) override;
    void deviceGotoAlarmSettingPanel(const Device& device) override;
    void deviceGotoStationSettingPanel(const Device& device) override;
    void device_checkOTAManual(const Device& device, bool manual) override;
    void deviceGotoCloudServicePanel(const Device& device) override;
    void gotoH5PanelWithUrl(const std::string& url) override;
    void deviceGotoActivatorPanelWithGatewayId(const std::string& gatewayId, const std::string& subProductId) override;
    void deviceGotoCameraNewPlayBackPanel(const Device& device) override;
    void deviceGotoCameraCloudStoragePanel(const Device& device) override;
    void deviceGotoCameraMessageCenterPanel(const Device& device) override;
    void deviceGotoPhotoLibrary(const Device& device) override;
    void deviceGotoMultiPlayPanel(const Device& device) override;
    void deviceGotoPelmUnspportGuidePanel(const Device& device) override;

    // What the camera settings screens ask (JarvoSmartCameraSettingDelegate):
    // everything but a camera-info page of its own.
    bool respondsTo(JarvoSmartCameraSettingOperation op) const override
    {
        return op != JarvoSmartCameraSettingOperation::CameraInfo;
    }
    UIImagePtr screenshotForDevice(const Device& device);
    void deviceGotoValueAddedServicePanel(const Device& device);
    void deviceGotoValueAddedOrderServicePanel(const Device& device);
    void deviceGotoSmartScenePanel(const Device& device);
    void deviceGotoFeedbackPanel(const Device& device);
    void deviceGotoShareDevicePanel(const Device& device);
    void addDeviceToDesktop(const Device& device);
    void device_gotoDpAlarm(const Device& device, const Value& config);
    bool couldDeviceChangeAudioTalkMode(const Device& device);
    void gotoEchoPanel();

    // The route a feedback page opens; id and name percent-encoded.
    static std::string feedbackRoute(const std::string& devId, const std::string& name);
    // A domain page's address: format's "%@"s filled in order.
    static std::string domainPageUrl(const std::string& format, const std::string& domain, const std::string& uuid,
        std::int64_t homeId);
    // The class a camera page of `kind` is made from.
    static Screen pageOfClass(const std::string& className, const std::string& devId);

private:
    bool push(const Screen& screen, const std::string& what);
    long themeOf(const Device& device) const;
    void openDomainPage(const Device& device, const std::string& format, const std::string& warningKey);

    SettingScreens m_settings;
    Pusher m_pusher;
    std::optional<std::string> m_cloudServerDomain;
    std::optional<std::string> m_pelmGuideUrl;
};
