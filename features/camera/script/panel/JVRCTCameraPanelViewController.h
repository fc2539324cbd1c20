#pragma once
// JVRCTCameraPanelViewController: the screen of a camera whose panel is a
// script bundle. It owns the panel's camera object and publishes it (with
// itself) in JVRCTCameraPanelContext before the bundle's scripts run, so
// the bundle's camera module finds it. While visible it keeps the screen
// on, has no swipe-back, tells the bundle "enterBackgroundEvent" and
// "enterForegroundEvent" (app state and its own appearances after the
// first) and "backFromActivityBrowser" after a web page; 15 s in the
// background disconnect the camera (platform clock), and returning sooner
// keeps the link. Only the newest camera panel stays in the stack; the
// orientation follows the context's landscape flag. A camera of P2P type 1
// is refused with an alert when that implementation is not built.
//
// Thread rule: main thread only.

#include <memory>

#include "features/panel/script/JVRCTPanelViewController.h"
#include "modulekit/navigation/render/JVNaviTransitionProtocol.h"

class JarvoSmartCamera;
class NSTimer;

inline constexpr const char* kNotificationEnterCameraPreviewView = "kNotificationEnterCameraPreviewView";

class JVRCTCameraPanelViewController : public JVRCTPanelViewController, public JVNaviTransitionProtocol {
    JV_CLASS(JVRCTCameraPanelViewController, JVRCTPanelViewController)
public:
    static constexpr double kBackgroundDisconnectSeconds = 15;
    static constexpr const char* kSecondTransportClass = "JarvoSmartCameraTutkImp";

    ~JVRCTCameraPanelViewController() override;

    // Made on first read for the device's id.
    const std::shared_ptr<JarvoSmartCamera>& camera();
    const std::shared_ptr<JarvoSmartCamera>& currentCamera() { return camera(); }
    bool isFirstLoad() const { return m_isFirstLoad; }
    bool disconnectPending() const { return m_disconnectTimer != nullptr; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void didEnterBackground();
    void willEnterForeground();
    // 1 began (as the background), 0 ended (as the foreground).
    void handleInterruption(std::int64_t type);
    void disConnectInBackground();
    void stopPreview();
    // The panel base's first-appearance check; shared or offline cameras
    // ask nothing, the others with the panel's theme.
    void upgradeFirmwareCheckAuto() override;

    void jv_naviWillPushViewController(const std::shared_ptr<UIViewController>& pushed) override;
    bool shouldAutorotate() const override { return true; }
    unsigned supportedInterfaceOrientations() const override;
    UIInterfaceOrientation preferredInterfaceOrientationForPresentation() const override
    {
        return UIInterfaceOrientation::Portrait;
    }

private:
    void addNotifications();
    void removeNotificaitons();
    void sendAppEvent(const char* name);
    void checkTransport();
    void keepOnlyThisCameraPanel();

    std::shared_ptr<JarvoSmartCamera> m_camera;
    bool m_isFirstLoad { false };
    bool m_observing { false };
    std::shared_ptr<NSTimer> m_disconnectTimer;
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
};
