#pragma once
// JVSingleHalfFisheyePlayBackViewController: the half-fisheye camera's SD
// card page. It plays the card's recordings of the day through the
// fisheye renderer (JVFisheyeSurface, made with the lens template the live
// page hands in), with a status overlay, sound and full screen in the
// strip under the picture, the day's date (its calendar picks another
// recorded day), the day's time bar (it follows the playing position each
// second, and a drag seeks, up to 23:59:58) and a bottom bar of snapshot,
// pause and record. The full-screen button turns
// the page to landscape: the picture fills the screen under the playback
// mask, with the time bar as a strip along the bottom; both stay, since a
// tap on the picture belongs to the renderer. Background, return and every
// way out while recording behave as on the live page.
//
// Thread-safety: main thread, except camera_didReceiveVideoFrame, which
// runs on the presenter's frame thread and only hands the frame on.

#include <cstdint>
#include <limits>
#include <memory>

#include "uikit/camera/overlay/JVCameraRecordingView.h"
#include "uikit/camera/status/JVCameraLoadingView.h"
#include "features/camera/cloud/views/JVCameraPlaybackControlMaskView.h"
#include "features/camera/fisheye/JVFisheyeLensPage.h"
#include "features/camera/fisheye/JVFisheyeOverlays.h"
#include "features/camera/panel/JVCameraAlbumFlash.h"
#include "features/camera/fisheye/JVFisheyeSurface.h"
#include "features/camera/live/playback/JVCameraPlaybackCalendar.h"
#include "features/camera/live/playback/JVCameraPlaybackDay.h"
#include "features/camera/live/presenter/JVCameraPresenter.h"
#include "features/camera/panel/JVBaseCameraViewController.h"
#include "features/camera/panel/JVCameraPageHelpers.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "uikit/camera/status/JVCameraNewStatusView.h"
#include "uikit/camera/timeline/JVCameraTimeLineScrollView.h"
#include "uikit/camera/toolbar/JVCameraControlBar.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/view/UIInstanceNames.h"

class NSTimer;

class JVSingleHalfFisheyePlayBackViewController : public JVBaseCameraViewController,
                                                  public JVCameraPresenterDelegate,
                                                  public JVCameraNewStatusViewDelegate,
                                                  public JVCameraTimeLineScrollViewDelegate,
                                                  public JVNavigationBarScreenProtocol,
                                                  public JVFisheyeLensPage,
                                                  public JVCameraControlViewDelegate {
    JV_CLASS(JVSingleHalfFisheyePlayBackViewController, JVBaseCameraViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr std::int64_t kHold = std::numeric_limits<std::int64_t>::max();
    // The last second a seek may land on; the end of the day seeks nothing.
    static constexpr double kLastSeekSecond = kJVCameraDayLastSeekSecond;
    static constexpr double kBackgroundDisconnectDelay = 5.0;
    enum ControlIndex : long { kSnapshot = 0, kPause = 1, kRecord = 2 };

    JVSingleHalfFisheyePlayBackViewController() = default;
    ~JVSingleHalfFisheyePlayBackViewController() override;

    void setTemplateStr(const std::string& lensTemplate) override { m_templateStr = lensTemplate; }
    const std::string& templateStr() const { return m_templateStr; }
    const std::shared_ptr<JVCameraPresenter>& presenter();
    std::shared_ptr<JarvoSmartCamera> currentCamera() const override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;

    void startStream();
    void updateTimeLine();
    // The time line's place and look for the orientation shown.
    void resetTimeLineFrame();
    void soundAction();
    void snapAction();
    // Pauses, asking first while a recording runs; while paused it resumes.
    void pauseAction();
    // Resumes at once: nothing is cut.
    void resumeAction();
    void recordAction();
    void startRecord();
    void dateButtonAction();
    // Wakes a sleeping camera (the status overlay's button).
    void activeAction();
    void didEnterBackground();
    void willEnterForeground();
    void showRecordingAlert(std::function<void(bool proceed)> decided);
    void layoutForPortrait() override;
    void layoutForLandscap() override;
    // Not from portrait while recording; back to portrait always.
    bool shouldAutorotate() const override;
    // The home indicator keeps off the video.
    bool prefersHomeIndicatorAutoHidden() const override { return true; }
    // Light over the dark page.
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyle::LightContent; }
    void controlView_didControlAction(UIView& controls, long control) override;
    void controlView_didHideAllControl_animated(UIView&, bool, bool) override { }
    const std::shared_ptr<JVCameraPlaybackControlMaskView>& fsControlView() const { return m_fsControl; }
    const std::shared_ptr<UIButton>& fullScreenBtn() const { return m_fullScreenBtn; }
    const std::shared_ptr<JVCameraControlBar>& controlBar() const { return m_controlBar; }

    const std::shared_ptr<UIView>& glBGview() const { return m_glBGview; }
    const std::shared_ptr<JVFisheyeSurface>& surface() const { return m_surface; }
    const std::shared_ptr<JVFisheyeCellularTip>& cellularTip() const { return m_cellularTip; }
    const std::shared_ptr<JVCameraNewStatusView>& statusView() const { return m_statusView; }
    const std::shared_ptr<JVCameraTimeLineScrollView>& timeLineView() const { return m_timeLine; }
    const std::shared_ptr<UIButton>& dateButton() const { return m_dateButton; }
    const std::shared_ptr<JVCameraBlackCalendarView>& calendarView() const { return m_calendar->calendarView(); }
    // The bar's buttons, as the bar holds them now.
    std::shared_ptr<JVCameraToolBarButton> snapBtn() const { return barButton(kSnapshot); }
    std::shared_ptr<JVCameraToolBarButton> pauseBtn() const { return barButton(kPause); }
    std::shared_ptr<JVCameraToolBarButton> recordBtn() const { return barButton(kRecord); }
    const std::shared_ptr<JVCameraToolBarButton>& soundBtn() const { return m_soundBtn; }
    // Where the picture's toasts are centred.
    CGPoint videoViewCenterPoint() const { return m_videoViewCenterPoint; }
    const std::shared_ptr<CAGradientLayer>& gradientBar() const { return m_gradientBar; }
    const std::shared_ptr<CAGradientLayer>& gradientBarForNavBar() const { return m_gradientBarForNavBar; }
    const std::shared_ptr<JVCameraAlbumFlash>& albumFlash() const { return m_albumFlash; }
    std::int64_t count() const { return m_count; }
    bool isTimerPaused() const { return m_timerPaused; }
    // Shown only while the camera reports no card.
    const std::shared_ptr<UIView>& noSDCardCoverView() const { return m_noCardCover; }
    // The format's progress ring, while a format runs.
    const std::shared_ptr<JVCameraLoadingView>& formatProgressView() const { return m_formatView; }
    void doFormatAction();
    // The flash entrance's button: the entrance goes, the dark album opens.
    void presentAlbumVC(UIButton& sender);
    const std::shared_ptr<JVCameraRecordingView>& recordingView() const { return m_recordingView; }
    // The portrait picture (the screen's width at 16:9), and the portrait
    // video band under the status bar (44 pt of bar, the picture, the 46 pt
    // strip) at 16:9: both fixed from the screen's width when first asked.
    CGSize originalVideoSize();
    CGSize defaultVideoSize();

    void camera_didReceiveVideoFrame(
        JarvoSmartCamera&, const SampleBufferRef&, const JarvoSmartVideoFrameInfo&) override;
    void statusView_didTouchButtonInStatus(JVCameraNewStatusView&, std::uint64_t status) override;
    void timeLineViewWillBeginDraging(JVCameraTimeLineScrollView&) override;
    void timeLineViewDidEndDraging(JVCameraTimeLineScrollView&) override;
    void timeLineView_didEndScrollingAtTime_inSource(JVCameraTimeLineScrollView&, double seconds,
        const std::shared_ptr<JVCameraTimeLineViewSource>& source) override;

private:
    void setUpUI();
    void setUpNav();
    void observePresenter();
    void onConnectState(unsigned state);
    void onConnectSuccess();
    void updatePlaybackState();
    bool checkSDCardState();
    void startPlayback();
    void updateSources();
    void updateDate();
    // The tools from the presenter: sound, then pause, then recording.
    void updateControls();
    void updateSoundState();
    void updatePausedState();
    void updateRecordState();
    void addNotifications();
    void removeNotifications();
    void checkPhotoPermision(std::function<void()> allowed);
    std::vector<std::shared_ptr<JVCameraToolBarButtonItem>> controlBarItems();
    using Action = void (JVSingleHalfFisheyePlayBackViewController::*)();
    std::shared_ptr<JVCameraToolBarButtonItem> toolBarButtonItemWithName(
        const std::string& name, Action action, const char* identifier);
    std::shared_ptr<JVCameraToolBarButton> barButton(long index) const;
    // What a screen reader says follows the pictures.
    void labelTools();
    void toastAtPicture(const std::optional<NSError>& error);
    void setUpLandscape();
    void layoutNoCardCover();
    void updateRecordingBadge();
    void updateLandscapeControls();
    void enableAllControl(bool enabled);
    // Ends a pause of the timer and ticks at once; the count stays.
    void fireTimer();
    void scheduleTimer();
    // `closed` runs once the file is closed (or nothing was recording).
    void stopRecord(std::function<void()> closed = {});
    void status(std::uint64_t state, std::optional<std::string> textKey);
    void toastError(const std::optional<NSError>& error);
    template <class F> auto weakly(F f)
    {
        return jv_camera_weakly(sharedFromThis<JVSingleHalfFisheyePlayBackViewController>(), f);
    }

    std::string m_templateStr { kFisheyeDefaultLensTemplate };
    std::shared_ptr<JVCameraPresenter> m_presenter;
    std::shared_ptr<UIView> m_glBGview;
    std::shared_ptr<JVFisheyeSurface> m_surface;
    std::shared_ptr<JVCameraNewStatusView> m_statusView;
    std::shared_ptr<UIView> m_backColorView;
    std::shared_ptr<UIButton> m_dateButton;
    std::shared_ptr<JVCameraPlaybackCalendar> m_calendar;
    std::shared_ptr<JVCameraTimeLineScrollView> m_timeLine;
    std::shared_ptr<JVCameraToolBarButton> m_soundBtn;
    std::shared_ptr<JVCameraControlBar> m_controlBar;
    std::shared_ptr<CAGradientLayer> m_gradientBar, m_gradientBarForNavBar;
    CGPoint m_videoViewCenterPoint {};
    std::shared_ptr<UIButton> m_fullScreenBtn;
    std::shared_ptr<JVCameraPlaybackControlMaskView> m_fsControl;
    bool m_controlsEnabled { false };
    std::shared_ptr<JVCameraAlbumFlash> m_albumFlash;
    std::shared_ptr<UIView> m_noCardCover;
    std::shared_ptr<JVCameraRecordingView> m_recordingView;
    std::shared_ptr<JVCameraLoadingView> m_formatView;
    std::shared_ptr<JVFisheyeCellularTip> m_cellularTip;
    std::shared_ptr<NSTimer> m_timer;
    std::shared_ptr<NSTimer> m_backgroundTimer;
    JVCameraAppLifecycle m_lifecycle;
    std::int64_t m_count { 0 };
    // From a drag's start until the day plays again: no tick moves the line.
    bool m_timerPaused { false };
    CGSize m_originalVideoSize {};
    CGSize m_defaultVideoSize {};
};
