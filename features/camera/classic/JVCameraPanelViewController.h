#pragma once
// JVCameraPanelViewController: the classic camera panel (panel names
// "commonCamera", "CameraPbList" and the partner's "KAVRICamera"). One
// screen: the live picture in a 16:9 band under the bar, the status
// overlay on it, a 55-point band under it (battery and weather readouts),
// then either a two-tab switch (live, playback) over two function grids
// on a paged area, or, for the list-style panels, one live grid whose
// playback button opens the SD playback page.
//
// It drives the camera object and the camera's data points directly.
// Battery cameras that sleep (data point 149) are woken first
// (JVClassicWakeUp); the partner's camera never streams and shows its
// transfer guide instead.
//
// Off screen the picture stops; in the background (or during an audio
// interruption) too, and the camera is disconnected 15 s later on the
// platform clock unless the app comes back first.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/camera/classic/JVCameraCalendarService.h"
#include "features/camera/classic/JVCameraPreviewGridView.h"
#include "features/camera/classic/JVCameraStatusView.h"
#include "features/camera/classic/JVClassicReadouts.h"
#include "features/camera/classic/JVClassicWakeUp.h"
#include "features/camera/panel/JVBaseCameraViewController.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"

class JVSelectBellTypeView;
class JarvoSmartEAGLView;
class NSTimer;
class UIScrollView;
class UILabel;

// The camera module posts it when the app may stream again (foreground).
inline constexpr const char* kJVClassicCameraCouldStartNotification = "JarvoSmartCameraCouldStartNotification";
// The audio session's interruptions; "type" 1 began, 0 ended.
inline constexpr const char* kJVAudioSessionInterruptionNotification = "AVAudioSessionInterruptionNotification";

class JVCameraPanelViewController : public JVBaseCameraViewController,
                                    public JarvoSmartCameraObserver,
                                    public JarvoSmartCameraDPObserver,
                                    public JarvoSmartDeviceDelegate,
                                    public JVClassicWakeUpDelegate,
                                    public JVCameraPreviewGridViewDelegate,
                                    public JVNavigationBarScreenProtocol {
    JV_CLASS(JVCameraPanelViewController, JVBaseCameraViewController)
public:
    static constexpr double kBackgroundDisconnectDelay = 15;
    static constexpr double kBandHeight = 55;
    static constexpr double kTabsHeight = 48;
    // The one product that is streamed whatever its online flag says.
    static constexpr const char* kAlwaysStreamProduct = "6XYuEoTdn7599A4x";

    JVCameraPanelViewController();
    ~JVCameraPanelViewController() override;

    std::shared_ptr<JarvoSmartCamera> currentCamera() const override;
    const std::shared_ptr<JarvoSmartCamera>& camera();
    const std::shared_ptr<JarvoSmartCameraDPManager>& dpManager();

    // Variants and what the camera offers.
    bool isDoorbell() const;
    bool isKavriDevice();
    bool isPlaybackWithListView();
    bool isTwoWayTalk();
    bool isTutk();
    bool isWirelessAwakeDevice();
    bool isNeedAwake();
    bool isWirelessElectricityDevice();
    bool isShowWeatherView();

    // Screen.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void layoutForPortrait() override;
    void layoutForLandscap() override;
    void jsDeviceChange() override { refreshGatewayName(); }

    // Stream.
    void startStream();
    void connect(std::function<void()> success, std::function<void(const NSError&)> failure);
    void startPlay();
    void startPreview();
    void stopPreview(std::function<void()> completion);
    void stop();
    void disConnectInBackground();
    void clear();
    void didEnterBackground();
    void willEnterForegroundHandler();
    void handleInterruption(std::int64_t type);
    bool hasPendingDisconnect() const { return m_backgroundTimer != nullptr; }

    // Pages.
    void willChangeToIndex(int index);
    void segmentValueChanged(int index);
    void refreshGatewayName();

    // Leaving and settings.
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    bool respondsToNaviRightItemAction() const override { return true; }
    void jv_naviRightItemAction(const JVNavigationBarItemPtr& item) override;
    void backItemClicked();
    void rightItemClicked();
    // A toast, only while this panel is the top screen.
    void showError(const std::string& text);
    // Asks first while a recording runs; `decided` gets YES to go on.
    void showRecordingAlert(std::function<void(bool goOn)> decided);

    // Functions.
    std::vector<JVClassicGridItem> previewGridViewItems();
    void gridView_willTapAction(JVCameraPreviewGridView&, const std::string& action, const std::string& imageName) override;
    void gridView_didTapAction(JVCameraPreviewGridView&, const std::string& action, const std::string& imageName,
        bool isSelect) override;
    void doGridAction(const std::string& action, bool isSelect);
    void photoAction();
    void videoAction(bool start);
    void talkAction(bool start);
    void soundAction();
    bool hdAction();
    void bulbAction();
    void playbackAction();
    // The list-style panel's own SD playback page, over this camera.
    void goPlayback();
    void startPtz(unsigned swipe);
    void stopPtz();
    void startPtzFromPad(unsigned pad);
    // A swipe on the landscape video: the camera turns the other way.
    void swipeInLandscape(unsigned swipe);

    // SD playback of the current day.
    void loadPlaybackDay();
    void startPlayback();
    void previousDay();
    void nextDay();
    JVCameraCalendarService& calendarService() { return m_calendar; }
    const Value& periods() const { return m_periods; }

    // Video geometry: zoom 1 to 3, pans clamped to the zoomed picture.
    void setVideoScaled(double scale);
    void onTranslate(double dx, double dy);
    void resetVideoView();
    double videoScaled() const { return m_videoScaled; }
    CGPoint videoOffset() const { return m_videoOffset; }
    static CGPoint clampOffset(CGPoint offset, double width, double height, double scale);
    CGRect videoFrame() const;
    // The camera's picture view inside its video view; null before connecting.
    std::shared_ptr<JarvoSmartEAGLView> renderer() const;

    // Wake-up.
    void awakenAction();
    JVClassicWakeUp& wakeUp();
    bool isAwaking() { return wakeUp().isAwaking(); }

    // Delegates.
    void cameraDidDisconnected(JarvoSmartCamera&) override;
    void camera_didReceiveFirstFrame(JarvoSmartCamera&, const UIImagePtr&) override;
    void camera_didReceiveDefinitionState(JarvoSmartCamera&, bool) override;
    void camera_didReceiveMuteState_playMode(JarvoSmartCamera&, bool muted, unsigned) override;
    void camera_playbackDidFinishedWithStatus(JarvoSmartCamera&, std::int64_t) override;
    void cameraDPDidUpdate(JarvoSmartCameraDPManager&, const Value& dps) override;
    void device_dpsUpdate(JarvoSmartDevice&, const Value& dps) override;
    void device_signal(JarvoSmartDevice&, const std::string& signal) override;
    void wakeUpWillWake() override;
    void wakeUpCameraAwake() override;
    void wakeUpDidConnect() override;
    void wakeUpDidFail() override;
    void wakeUpConnectFailed(const NSError& error) override;

    // State and views.
    bool isPreivew() const { return m_isPreview; }
    bool isMuted() const { return m_isMuted; }
    bool isHdOn() const { return m_isHdOn; }
    bool isStartPreview() const { return m_isStartPreview; }
    std::int64_t signal() const { return m_signal; }
    const std::shared_ptr<JVCameraStatusView>& statusView() const { return m_statusView; }
    const std::shared_ptr<JVCameraPreviewGridView>& previewGridView() const { return m_previewGrid; }
    const std::shared_ptr<JVCameraPreviewGridView>& playbackGridView() const { return m_playbackGrid; }
    const std::shared_ptr<UIView>& tabsView() const { return m_tabs; }
    const std::shared_ptr<UIButton>& electricityButton() const { return m_wakeButton; }
    const std::shared_ptr<UIButton>& fullScreenButton() const { return m_fullScreen; }
    const std::shared_ptr<UILabel>& electricityLabel() const { return m_batteryLabel; }
    const std::shared_ptr<UILabel>& weatherLabel() const { return m_weatherLabel; }
    const std::shared_ptr<UILabel>& dayLabel() const { return m_dayLabel; }
    const std::shared_ptr<JVSelectBellTypeView>& bellView() const { return m_bellView; }
    const std::optional<JVClassicWeather>& weather() const { return m_weather; }
    const JVClassicBatteryReadout& battery() const { return m_battery; }

private:
    void initView();
    void setUpNav();
    void buildTabs();
    void layoutViews();
    void registNotification();
    void removeNotification();
    void enableAllOperation();
    void disableAllOperation();
    void loadingHDState();
    void showKavriAlert();
    void upgradeFirmwareCheckAuto();
    void getSignal();
    void updatePowerMode();
    void updateBattery(std::int64_t level);
    void updateWeatherLabel();
    void showReadouts(bool shown);
    void changeToPreview();
    void changeToPlayBack();
    void cancelBackgroundDisconnect();
    std::shared_ptr<JVCameraPreviewGridView> currentGrid() const { return m_isPreview ? m_previewGrid : m_playbackGrid; }
    template<class F> auto weakly(F f);

    std::shared_ptr<JarvoSmartCamera> m_camera;
    std::shared_ptr<JarvoSmartCameraDPManager> m_dpManager;
    std::unique_ptr<JVClassicWakeUp> m_wakeUp;
    std::int64_t m_signal { 100 };
    bool m_isPreview { true };
    bool m_isMuted { true };
    bool m_isHdOn { false };
    bool m_isStartPreview { false };
    bool m_bellOffered { false };
    bool m_hasSDCard { true };
    double m_videoScaled { 1 };
    CGPoint m_videoOffset { 0, 0 };
    JVCameraCalendarService m_calendar;
    Value m_periods;
    std::string m_powerMode;
    JVClassicBatteryReadout m_battery;
    std::optional<JVClassicWeather> m_weather;

    std::shared_ptr<UIView> m_videoHost;
    std::shared_ptr<JVCameraStatusView> m_statusView;
    std::shared_ptr<UIView> m_tabs;
    std::shared_ptr<UIButton> m_tabLive, m_tabPlayback;
    std::shared_ptr<UIView> m_pages;
    std::shared_ptr<JVCameraPreviewGridView> m_previewGrid, m_playbackGrid;
    std::shared_ptr<UIButton> m_wakeButton, m_fullScreen;
    std::shared_ptr<UILabel> m_batteryLabel, m_weatherLabel, m_dayLabel;
    std::shared_ptr<UIButton> m_previousDay, m_nextDay;
    std::shared_ptr<JVSelectBellTypeView> m_bellView;
    JVNavigationBarItemPtr m_titleItem;
    std::shared_ptr<NSTimer> m_backgroundTimer;
    std::vector<NSNotificationCenter::Token> m_tokens;
};
