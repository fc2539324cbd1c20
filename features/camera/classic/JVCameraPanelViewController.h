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
#include "features/camera/classic/JVClassicReadoutViews.h"
#include "features/camera/classic/JVCameraPreviewMaskView.h"
#include "features/camera/classic/JVCameraRecodingView.h"
#include "platform/audio/JVAudioInterruption.h"
#include "features/camera/classic/JVCameraSegmentedControl.h"
#include "features/camera/classic/JVCameraStatusView.h"
#include "features/camera/classic/JVClassicReadouts.h"
#include "features/camera/classic/JVClassicSDCard.h"
#include "features/camera/classic/JVClassicWakeUp.h"
#include "features/camera/panel/JVBaseCameraViewController.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/camera/kit/storage/JarvoSmartCameraStorage.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"
#include "uikit/camera/calendar/JVCameraCalendarSelectView.h"
#include "uikit/camera/calendar/JVCameraCalendarView.h"
#include "uikit/camera/ptz/JVCameraPTZControlView.h"
#include "uikit/camera/timeline/JVCameraTimeLineView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVCameraLoadingView;
class JVSelectBellTypeView;
class JarvoSmartEAGLView;
class NSTimer;
class UIScrollView;
class UILabel;

// The camera module posts it when the app may stream again (foreground).
inline constexpr const char* kJVClassicCameraCouldStartNotification = "JarvoSmartCameraCouldStartNotification";
// The audio session's interruptions; "type" 1 began, 0 ended.
inline constexpr const char* kJVAudioSessionInterruptionNotification = kJVAudioSessionInterruptionNotificationName;

class JVCameraPanelViewController : public JVBaseCameraViewController,
                                    public JarvoSmartCameraObserver,
                                    public JarvoSmartCameraDPObserver,
                                    public JarvoSmartDeviceDelegate,
                                    public JVClassicWakeUpDelegate,
                                    public JVCameraPreviewGridViewDelegate,
                                    public JVCameraPreviewMaskViewDelegate,
                                    public JVCameraSegmentedControlDelegate,
                                    public JVCameraTimeLineViewDelegate,
                                    public JVCameraCalendarViewDataSource,
                                    public JVCameraCalendarViewDelegate,
                                    public JVCameraCalendarSelectViewDelegate,
                                    public JVCameraPTZControlViewDelegate,
                                    public UIScrollViewDelegate,
                                    public JVNavigationBarScreenProtocol {
    JV_CLASS(JVCameraPanelViewController, JVBaseCameraViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr double kBackgroundDisconnectDelay = 15;
    static constexpr double kBandHeight = 55;
    static constexpr double kTabsHeight = 48;
    static constexpr double kTimeLineHeight = 55;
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
    bool shouldAutorotate() const override;
    void jsDeviceChange() override { refreshGatewayName(); }
    // This camera removed: its recording is saved and the link let go
    // before the panel leaves.
    void deviceDidRemoved(const Value& payload) override;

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
    void willChangeToIndex(int index) override;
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
    std::vector<JVCameraButtonModel> previewGridViewItems();
    void gridView_willTapAction(JVCameraPreviewGridView&, const std::string& action, const std::string& imageName) override;
    void gridView_didTapAction(JVCameraPreviewGridView&, const std::string& action, const std::string& imageName,
        bool isSelect) override;
    void doGridAction(const std::string& action, bool isSelect);
    // The camera's motion-alarm settings, through the factory's delegate.
    void moveAction();
    void photoAction();
    void videoAction(bool start);
    void talkAction(bool start);
    void soundAction();
    bool hdAction();
    void bulbAction();
    void followLamp();
    void playbackAction();
    // The list-style panel's own SD playback page, over this camera.
    void goPlayback();
    // The camera's cloud recordings, on the cloud page.
    void cloudAction();
    void startPtz(unsigned swipe);
    void stopPtz();
    void startPtzFromPad(unsigned pad);
    // A swipe on the landscape video: the camera turns the other way.
    void swipeInLandscape(unsigned swipe);
    void ptzControlView_startPtz(JVCameraPTZControlView&, unsigned direction) override { startPtzFromPad(direction); }
    void ptzControlView_endPtz(JVCameraPTZControlView&, unsigned) override { stopPtz(); }
    // The paged area under the tabs: a swipe to the other page switches the
    // mode as its tab would.
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    // A turned phone changes the screen's width: the mode's page stays in view.
    void onDeviceOrientationChange();

    // SD playback of the current day.
    // The card's status, after saying what it is doing when it cannot play.
    unsigned checkSDCardAvailable();
    void doFormatAction();
    void loadPlaybackDay();
    // The card's state asked of the camera, then the day played or why not shown.
    void askCardThenPlay();
    void startPlayback() { loadPlaybackDay(); }
    void previousDay() { didPressPreviousButton(); }
    void nextDay() { didPressNextButton(); }
    void calendarAction();
    // Plays the period from `seek`; all three are shifted dates (seconds).
    void seekto(double seek, double startDate, double stopDate);
    static std::string timeFormatted(int seconds);
    JVCameraCalendarService& calendarService() { return m_calendar; }
    const Value& periods() const { return m_periods; }
    const std::optional<std::vector<int>>& playBackDays() const { return m_playBackDays; }
    double playbackDate() const { return m_playbackDate; }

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
    // The mask over the video.
    void maskViewDidback(JVCameraPreviewMaskView&) override;
    void maskViewDidPlay(JVCameraPreviewMaskView&) override { playbackAction(); }
    void maskViewDidFullScreen(JVCameraPreviewMaskView&) override;
    std::optional<bool> maskViewShouldStartMuteLoading(JVCameraPreviewMaskView&) override;
    std::optional<bool> maskViewShouldStartMicLoading(JVCameraPreviewMaskView&) override;
    std::optional<bool> maskViewShouldStartHDLoading(JVCameraPreviewMaskView&) override { return hdAction(); }
    void maskView_swipeStart(JVCameraPreviewMaskView&, unsigned direction) override;
    void maskViewSwipeStop(JVCameraPreviewMaskView&) override;
    void maskView_pinchWithScale(JVCameraPreviewMaskView&, double scale) override;
    void maskView_panWithPoint(JVCameraPreviewMaskView&, CGPoint point) override { onTranslate(point.x, point.y); }
    void maskViewDidTap(JVCameraPreviewMaskView&) override;
    // The time line, the calendar and the day bar.
    void timeLineViewDidPlayAction(JVCameraTimeLineView&) override { playbackAction(); }
    void timeLineViewDidMuteAction(JVCameraTimeLineView&) override { soundAction(); }
    void timeLineViewWillBeginDragging(JVCameraTimeLineView&) override { m_canShowTime = true; }
    void timeLineView_didScrollToSeconds(JVCameraTimeLineView&, double seconds) override;
    void timeLineViewDidEndDragging_willDecelerate(JVCameraTimeLineView&, bool decelerate) override;
    void timeLineView_didSelectTimeInterval_periodModel(JVCameraTimeLineView&, double seconds,
        const std::shared_ptr<JVTimeLinePeriodMode>& period) override;
    std::optional<bool> calendarView_hasVideoOnYear_month_day(JVCameraCalendarBaseView&, std::int64_t, std::int64_t,
        std::int64_t day) override;
    void calendarView_didSelectYear_month(JVCameraCalendarBaseView&, std::int64_t year, std::int64_t month) override;
    void calendarView_didSelectYear_month_day_date(JVCameraCalendarBaseView&, std::int64_t year, std::int64_t month,
        std::int64_t day, const NSDate& date) override;
    void didPressTitle() override;
    void didPressPreviousButton() override;
    void didPressNextButton() override;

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
    const std::shared_ptr<JVCameraSegmentedControl>& segmentedControl() const { return m_segmented; }
    const std::shared_ptr<JVCameraRecodingView>& recodingView() const { return m_recodingView; }
    const std::shared_ptr<UIButton>& electricityButton() const { return m_wakeButton; }
    const std::shared_ptr<JVCameraPreviewMaskView>& maskView() const { return m_mask; }
    const std::shared_ptr<JVCameraTimeLineView>& timeLineView() const { return m_timeLine; }
    const std::shared_ptr<UILabel>& timeLabel() const { return m_timeLabel; }
    const std::shared_ptr<JVCameraCalendarView>& calendarView() const { return m_calendarView; }
    const std::shared_ptr<JVCameraCalendarSelectView>& calendarSelectView() const { return m_daySelect; }
    const std::shared_ptr<JVCameraPTZControlView>& ptzControlView() const { return m_ptzView; }
    // Nil for list-style panels, which have no tabs.
    const std::shared_ptr<UIScrollView>& backScrollView() const { return m_pages; }
    const std::shared_ptr<JVCameraLoadingView>& firmwareLoadingView() const { return *m_formatRing; }
    const JVClassicSDCard::FormatRing& formatRing() const { return m_formatRing; }
    // The card's points, over this camera's data-point manager.
    std::shared_ptr<JarvoSmartCameraStorage> sdCardManager();
    const std::shared_ptr<JVLowPowerElectricityView>& electricityView() const { return m_electricityView; }
    // Null for a camera that measures neither temperature nor humidity.
    const std::shared_ptr<JVCameraWeatherView>& weatherView() const { return m_weatherView; }
    const std::shared_ptr<JVSelectBellTypeView>& bellView() const { return m_bellView; }
    JVClassicBatteryReadout battery() const
    {
        return { m_electricityView->electricityLabel()->text(), m_electricityView->iconName() };
    }

private:
    void initView();
    void setUpNav();
    void buildTabs();
    void layoutViews();
    void registNotification();
    void removeNotification();
    void enableAllOperation();
    void disableAllOperation();
    bool hasCloudStorage();
    void keepCloudOpen();
    void loadingHDState();
    void showKavriAlert();
    void gotoKavriGuidePanel();
    void upgradeFirmwareCheckAuto();
    void getSignal();
    void updatePowerMode();
    void updateBattery(std::int64_t level);
    void showReadouts(bool shown);
    void changeToPreview();
    void changeToPlayBack();
    void cancelBackgroundDisconnect();
    // The camera's mute state into the panel, the mask and the time line.
    void followMute();
    void buildPlaybackViews();
    // One day back (-1) or forward (1), asking first while recording.
    void stepDay(int days);
    void layoutTimeLine();
    std::shared_ptr<JVCameraPreviewGridView> currentGrid() const { return m_isPreview ? m_previewGrid : m_playbackGrid; }
    // A block that runs `f` on this panel only while the panel lives.
    template<class F> auto weakly(F f)
    {
        std::weak_ptr<JVCameraPanelViewController> weak = sharedFromThis<JVCameraPanelViewController>();
        return [weak, f](auto&&... args) {
            if (auto self = weak.lock())
                f(*self, std::forward<decltype(args)>(args)...);
        };
    }

    std::shared_ptr<JarvoSmartCamera> m_camera;
    std::shared_ptr<JarvoSmartCameraDPManager> m_dpManager;
    std::unique_ptr<JVClassicWakeUp> m_wakeUp;
    std::int64_t m_signal { 100 };
    bool m_isPreview { true };
    bool m_isMuted { true };
    bool m_isHdOn { false };
    bool m_isStartPreview { false };
    // Counts live-picture requests, so a late answer to an earlier one is told apart.
    std::uint64_t m_previewAttempt { 0 };
    bool m_bellOffered { false };
    bool m_hasSDCard { true };
    double m_videoScaled { 1 };
    CGPoint m_videoOffset { 0, 0 };
    JVCameraCalendarService m_calendar;
    Value m_periods;
    std::string m_powerMode;

    std::shared_ptr<UIView> m_videoHost;
    std::shared_ptr<JVCameraStatusView> m_statusView;
    std::shared_ptr<UIView> m_tabs;
    std::shared_ptr<JVCameraSegmentedControl> m_segmented;
    std::shared_ptr<JVCameraRecodingView> m_recodingView;
    std::shared_ptr<UIScrollView> m_pages;
    std::shared_ptr<JVCameraPreviewGridView> m_previewGrid, m_playbackGrid;
    std::shared_ptr<UIButton> m_wakeButton;
    std::shared_ptr<JVLowPowerElectricityView> m_electricityView;
    std::shared_ptr<JVCameraWeatherView> m_weatherView;
    std::shared_ptr<JVCameraPreviewMaskView> m_mask;
    std::shared_ptr<JVCameraTimeLineView> m_timeLine;
    std::shared_ptr<UILabel> m_timeLabel;
    std::shared_ptr<JVCameraCalendarView> m_calendarView;
    std::shared_ptr<JVCameraCalendarSelectView> m_daySelect;
    std::shared_ptr<JVCameraPTZControlView> m_ptzView;
    JVClassicSDCard::FormatRing m_formatRing { std::make_shared<std::shared_ptr<JVCameraLoadingView>>() };
    std::shared_ptr<JarvoSmartCameraStorage> m_sdCard;
    std::optional<std::vector<int>> m_playBackDays;
    bool m_canShowTime { false };
    // Counts period starts, so the end of a replaced one is told apart.
    std::uint64_t m_playGeneration { 0 };
    bool m_timeLineShown { true };
    double m_playbackDate { 0 };
    std::shared_ptr<JVSelectBellTypeView> m_bellView;
    JVNavigationBarItemPtr m_titleItem;
    std::shared_ptr<NSTimer> m_backgroundTimer;
    std::vector<NSNotificationCenter::Token> m_tokens;
};
