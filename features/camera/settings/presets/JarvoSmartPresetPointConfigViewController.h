#pragma once
// JarvoSmartPresetPointConfigViewController: one preset of a PTZ camera.
// The live picture under the navigation bar, the PTZ pad with its zoom
// buttons under it and a guide at the bottom; each time the preview starts
// the camera is sent to the preset's stored position, and Save stores
// where it looks now under the same number. The page owns its camera
// session; in the background the link goes 15 s later (platform clock),
// and a return before that only restarts the preview.
//
//   auto page = std::make_shared<JarvoSmartPresetPointConfigViewController>();
//   page->setDevId(devId);
//   page->setNaviTitle(row text);
//   page->setDpHelper(helper);          // pointNumString already set
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"
#include "features/camera/settings/presets/JarvoSmartPresetPointMQTTHelper.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "uikit/camera/ptz/JVCameraPTZNewControlView.h"
#include "uikit/camera/status/JVCameraNewStatusView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVLabel;
class NSTimer;

class JarvoSmartPresetPointConfigViewController : public JarvoSmartCameraBaseSettingViewController,
                                                  public JVCameraPTZNewControlViewDelegate,
                                                  public JarvoSmartCameraObserver,
                                                  public JVCameraNewStatusViewDelegate {
    JV_CLASS(JarvoSmartPresetPointConfigViewController, JarvoSmartCameraBaseSettingViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr double kBackgroundDisconnectDelay = 15;
    enum ConnectState : unsigned { Idle = 0, Connecting = 1, ConnectFailed = 2, Connected = 3, Disconnected = 4 };

    ~JarvoSmartPresetPointConfigViewController() override;

    const std::string& naviTitle() const { return m_naviTitle; }
    void setNaviTitle(std::string title) { m_naviTitle = std::move(title); }
    const std::shared_ptr<JarvoSmartPresetPointMQTTHelper>& dpHelper() const { return m_dpHelper; }
    void setDpHelper(std::shared_ptr<JarvoSmartPresetPointMQTTHelper> helper) { m_dpHelper = std::move(helper); }

    void viewDidLoad() override;
    std::string jv_naviTitle() const;
    std::string jv_rightNaviItemTitle() const;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void startStream();
    void connect();
    void startLive();
    void activeAction();
    // Closes (true) or opens the lens through the privacy point; `complete`
    // runs once the camera is as asked, at once when it already is.
    void enableSleep(bool sleep, std::function<void(JarvoSmartPresetPointConfigViewController&)> complete);
    void presetPointAction();
    void presetPointSet();
    void zoomInAction();
    void zoomOutAction();
    void stopZoomAction();
    void didEnterBackground();
    void willEnterForeground();
    void disConnectInBackground();

    unsigned connectState() const { return m_connectState; }
    void setConnectState(unsigned state);
    bool hasPendingDisconnect() const { return m_backgroundTimer != nullptr; }
    bool isSleep();
    const std::shared_ptr<JarvoSmartCamera>& camera() const { return m_camera; }
    std::shared_ptr<UIView> videoView() const { return m_camera ? m_camera->videoView() : nullptr; }
    const std::shared_ptr<JVCameraNewStatusView>& statusView() const { return m_statusView; }
    const std::shared_ptr<JVCameraPTZNewControlView>& ptzControlView() const { return m_ptzControlView; }
    const std::shared_ptr<JVLabel>& descriptionLabel() const { return m_descriptionLabel; }
    CGRect videoFrame() const { return m_videoFrame; }
    // The DP manager the pad, the zoom and the wake-up write through.
    std::shared_ptr<JarvoSmartCameraDPManager> steering();

    // Whether the camera holds the direction point and the two zoom points.
    bool isSupportPTZ();
    bool isSupportZoomIn();
    bool isSupportZoomOut();

    // The pad.
    void startPTZWithDirection(unsigned tag) override;
    void stopPTZ() override;
    std::optional<std::vector<std::string>> configPTZControl(JVCameraPTZNewControlView& pad) override;
    // The overlay's button: wake for the closed lens, retry for a failure.
    void statusView_didTouchButtonInStatus(JVCameraNewStatusView&, std::uint64_t status) override;
    void cameraDidDisconnected(JarvoSmartCamera&) override;

private:
    void createUI();
    void resetVideoView();
    void clearVideo();
    void showStatus(std::uint64_t status, const char* key);
    void warn(const std::string& text);
    void cancelBackgroundDisconnect();
    void removeNotifications();
    template<class F> auto weakly(F f);

    std::string m_naviTitle;
    std::shared_ptr<JarvoSmartPresetPointMQTTHelper> m_dpHelper;
    std::shared_ptr<JarvoSmartCamera> m_camera;
    std::shared_ptr<JarvoSmartCameraDPManager> m_steering;
    std::shared_ptr<JVCameraNewStatusView> m_statusView;
    std::shared_ptr<JVCameraPTZNewControlView> m_ptzControlView;
    std::shared_ptr<JVLabel> m_descriptionLabel;
    unsigned m_connectState { Idle };
    CGRect m_videoFrame {};
    std::shared_ptr<NSTimer> m_backgroundTimer;
    std::vector<NSNotificationCenter::Token> m_tokens;
};
