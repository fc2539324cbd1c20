#pragma once
// JVCameraNewPlaybackViewController: the recordings on a camera's SD card,
// a day at a time: the video with its status overlay, the day's date (a
// dark calendar where only recorded days can be picked), the time bar of
// the day's slices and a tool bar (snapshot, pause, record); sound and
// full screen sit at the video's lower corners.
//
// It runs through one JVCameraPresenter in play mode 2: handed over by
// the live page (setPresenter) or made for its devId. The card's state
// decides first: no card shows a cover, a card being formatted or an
// abnormal one a text; an abnormal card offers formatting, whose confirm
// starts it, and shows its progress. A snapshot or a recording asks for
// the photo library first and lands in the app's album, whose entrance
// flashes up after it; a red badge counts while recording. In the
// background the stream stops and the connection goes 5 s later (the
// platform clock); a return before that plays on where it stopped.
//
// Thread-safety: main thread only.

#include "features/camera/cloud/views/JVCameraNetworkTipView.h"
#include "features/camera/panel/JVCameraShades.h"
#include "features/camera/cloud/views/JVCameraPlaybackControlMaskView.h"
#include "features/camera/cloud/views/JVPlaybackVideoArea.h"
#include <cstdint>
#include <limits>
#include <memory>

#include "features/camera/live/presenter/JVCameraPresenter.h"
#include "features/camera/live/presenter/JVCameraPresenterHolder.h"
#include "features/camera/panel/JVBaseCameraViewController.h"
#include "features/camera/panel/JVCameraAlbumFlash.h"
#include "features/camera/panel/JVCameraPageHelpers.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "features/camera/live/playback/JVCameraPlaybackCalendar.h"
#include "uikit/camera/calendar/JVCameraBlackCalendarView.h"
#include "uikit/camera/overlay/JVCameraRecordingView.h"
#include "uikit/camera/status/JVCameraLoadingView.h"
#include "uikit/camera/status/JVCameraNewStatusView.h"
#include "uikit/camera/timeline/JVCameraTimeLineScrollView.h"
#include "uikit/camera/toolbar/JVCameraControlBar.h"
#include "uikit/camera/toolbar/JVCameraLoadingButton.h"
#include "platform/uikit/view/UIInstanceNames.h"

class NSTimer;

class JVCameraNewPlaybackViewController : public JVBaseCameraViewController,
                                          public JVCameraNewStatusViewDelegate,
                                          public JVCameraTimeLineScrollViewDelegate,
                                          public JVNavigationBarScreenProtocol,
                                          public JVCameraControlViewDelegate,
                                          public JVCameraPresenterHolder {
    JV_CLASS(JVCameraNewPlaybackViewController, JVBaseCameraViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr std::int64_t kHold = std::numeric_limits<std::int64_t>::max();
    static constexpr double kBackgroundDisconnectDelay = 5;
    // The page's first zoom limit; every re-layout sets the video area's own.
    static constexpr double kFirstMaxZoom = 2.5;
    enum ToolIndex : long { kSnapshot = 0, kPause = 1, kRecord = 2 };

    JVCameraNewPlaybackViewController() = default;
    ~JVCameraNewPlaybackViewController() override;

    void setPresenter(std::shared_ptr<JVCameraPresenter> presenter) override { m_presenter = std::move(presenter); }
    const std::shared_ptr<JVCameraPresenter>& presenter();
    std::shared_ptr<JarvoSmartCamera> currentCamera() const override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;

    void startStream();
    void didEnterBackground();
    void willEnterForeground();
    void updateTimeLine();
    void dateButtonAction();
    void soundAction();
    void snapAction();
    void pauseAction();
    void resumeAction();
    void recordAction();
    // The asleep cover's button: wakes the camera (not a shared one's) and plays.
    void activeAction();
    // The bar's snapshot, pause and record, and the item of tool `name`
    // (the panel's pictures) sending `action`.
    using Action = void (JVCameraNewPlaybackViewController::*)();
    std::vector<std::shared_ptr<JVCameraToolBarButtonItem>> controlBarItems();
    std::shared_ptr<JVCameraToolBarButtonItem> toolBarButtonItemWithName_action(const std::string& name, Action action,
        std::string identifier);
    // Runs `allowed` once the photo library may be written.
    void checkPhotoPermision(std::function<void()> allowed);
    // The album entrance's button: that entrance goes, the camera's album opens.
    void presentAlbumVC(UIButton& sender);
    // The abnormal card's question; its confirm formats the card.
    void askToFormat();
    void showRecordingAlert(std::function<void(bool)> decided);
    // Full screen, as the cloud page: the video over the whole landscape
    // screen under the landscape controls, the time bar a bottom strip.
    void layoutForPortrait() override;
    void layoutForLandscap() override;
    // The video area and the time bar for the orientation the page is in.
    void resetVideoFrame();
    void resetTimeLineFrame();
    static CGRect portraitTimeLineFrame();
    bool shouldAutorotate() const override;
    // The video runs to the screen's foot.
    bool prefersHomeIndicatorAutoHidden() const override { return true; }
    // Light over the dark page.
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyle::LightContent; }
    void controlView_didControlAction(UIView& controls, long control) override;
    void controlView_didHideAllControl_animated(UIView& controls, bool hidden, bool animated) override;
    // Where error toasts of the video are centred.
    CGPoint videoViewCenterPoint() const { return m_videoViewCenterPoint; }
    const std::shared_ptr<UIButton>& fullScreenButton() const { return m_fullScreenBtn; }
    const std::shared_ptr<JVCameraPlaybackControlMaskView>& fsControlView() const { return m_fsControl; }
    // Pinch, drag and double tap zoom the video in both layouts.
    const std::shared_ptr<JVPlaybackVideoArea>& videoZoom() const { return m_zoom; }
    const std::shared_ptr<UIScrollView>& videoViewContainerScrollView() const { return m_zoom->videoViewContainerScrollView(); }
    const std::shared_ptr<JVCameraVideoGestureView>& videoGestureView() const { return m_zoom->videoGestureView(); }
    const std::shared_ptr<JVCameraNetworkTipView>& mobileNetWorkTipView() const { return m_tip; }

    const std::shared_ptr<JVCameraNewStatusView>& statusView() const { return m_statusView; }
    const std::shared_ptr<UIButton>& dateButton() const { return m_dateButton; }
    const std::shared_ptr<CAGradientLayer>& gradientBar() const { return m_gradientBar; }
    const std::shared_ptr<CAGradientLayer>& gradientBarForNavBar() const { return m_gradientBarForNavBar; }
    const std::shared_ptr<JVCameraBackColorView>& backColorView() const { return m_backColorView; }
    const std::shared_ptr<JVCameraTimeLineScrollView>& timeLineView() const { return m_timeLine; }
    const std::shared_ptr<JVCameraBlackCalendarView>& calendarView() const { return m_calendar->calendarView(); }
    const std::shared_ptr<JVCameraControlBar>& controlBar() const { return m_controlBar; }
    const std::shared_ptr<JVCameraToolBarButton>& soundButton() const { return m_soundButton; }
    const std::shared_ptr<JVCameraRecordingView>& recordingView() const { return m_recordingView; }
    const std::shared_ptr<JVCameraAlbumFlash>& albumFlash() const { return m_albumFlash; }
    const std::shared_ptr<UIView>& noSDCardCoverView() const { return m_noCardCover; }
    const std::shared_ptr<JVCameraLoadingView>& formatProgressView() const { return m_formatView; }
    bool hasPendingDisconnect() const { return m_backgroundTimer != nullptr; }
    // Whether the cellular tip has been decided (shown or not) on this page.
    bool hasDisplayedNetWorkTip() const { return m_tip && m_tip->hasDisplayed(); }
    std::int64_t count() const { return m_count; }

    void statusView_didTouchButtonInStatus(JVCameraNewStatusView&, std::uint64_t status) override;
    void timeLineViewWillBeginDraging(JVCameraTimeLineScrollView&) override;
    void timeLineViewDidEndDraging(JVCameraTimeLineScrollView&) override;
    void timeLineView_didEndScrollingAtTime_inSource(JVCameraTimeLineScrollView&, double seconds,
        const std::shared_ptr<JVCameraTimeLineViewSource>& source) override;

private:
    void setUpNav();
    void setupUI();
    void observePresenter();
    void onConnectState(unsigned state);
    void onConnectSuccess();
    void updatePlaybackState();
    bool checkSDCardState();
    void doFormatAction();
    void startPlayback();
    void startRecord();
    // `closed` runs once the file is closed (or nothing was recording).
    void stopRecord(std::function<void()> closed = {});
    void updateRecordingBadge();
    void updateDate();
    void updateSources();
    void updateSoundState();
    void updatePausedState();
    void updateRecordState();
    // The three above, then what each tool may do in the state it shows.
    void updateToolBar();
    void labelTools();
    void enableAllControl(bool enabled);
    // The bar back on the play position now (no ticks left to skip).
    void fireTimer();
    // The bar follows the video again, from this tick on.
    void resumeTimeLine();
    // After each successful start, once a page, in either orientation: the
    // tip that playback runs over the cellular network, for 3 s.
    void handleMobileNetWorkTipView();
    void layoutNoCardCover();
    void addNotifications();
    void removeNotifications();
    void cancelBackgroundDisconnect();
    void toastError(const std::string& text);
    // What the card's format could not do: in the page's middle.
    void toastPageError(const std::string& text);
    void setUpFullScreen();
    void updateLandscapeControls();
    template<class F> auto weakly(F f);

    std::shared_ptr<JVCameraPresenter> m_presenter;
    std::shared_ptr<JVPlaybackVideoArea> m_zoom;
    std::shared_ptr<JVCameraNewStatusView> m_statusView;
    std::shared_ptr<CAGradientLayer> m_gradientBar;
    std::shared_ptr<CAGradientLayer> m_gradientBarForNavBar;
    std::shared_ptr<JVCameraBackColorView> m_backColorView;
    std::shared_ptr<UIButton> m_dateButton;
    std::shared_ptr<JVCameraTimeLineScrollView> m_timeLine;
    std::shared_ptr<JVCameraPlaybackCalendar> m_calendar;
    std::shared_ptr<JVCameraControlBar> m_controlBar;
    std::shared_ptr<JVCameraToolBarButton> m_soundButton;
    std::shared_ptr<JVCameraRecordingView> m_recordingView;
    std::shared_ptr<JVCameraAlbumFlash> m_albumFlash;
    std::shared_ptr<UIView> m_noCardCover;
    std::shared_ptr<JVCameraLoadingView> m_formatView;
    std::shared_ptr<NSTimer> m_timer;
    std::shared_ptr<NSTimer> m_backgroundTimer;
    std::shared_ptr<UIButton> m_fullScreenBtn;
    std::shared_ptr<JVCameraPlaybackControlMaskView> m_fsControl;
    std::shared_ptr<JVCameraNetworkTipView> m_tip;
    JVCameraAppLifecycle m_lifecycle;
    std::int64_t m_count { 0 };
    // From a touch on the bar until it is put back on the play position.
    bool m_timeLinePaused { false };
    CGPoint m_videoViewCenterPoint {};
};
