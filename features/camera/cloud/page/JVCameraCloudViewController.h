#pragma once
// JVCameraCloudViewController: one camera's cloud recordings, played day
// by day. Under a clear navigation bar: the video area with its status
// overlay, the strip of recorded days ("MM.dd"), the time bar of the day
// shown, the day's events and a tool bar (snapshot, pause, record); sound
// sits at the video's lower left, full screen at its lower right.
// A plan that does not play (none, running without recordings, expired
// without recordings, a failed check) gets the state cover, whose button
// opens the purchase; an expired plan with recordings plays under a banner
// for 6 s.
//
// It runs through one JVCameraCloudPresenter: the live page hands over its
// own (setPresenter) or the page makes one for its devId. Every appearance
// loads the state, the pieces and the events again and plays from the
// presenter's play position; a 1 s timer on the platform clock moves the
// bar, held while the user drags it. Going to the background stops the
// stream (a recording is saved first); coming back plays on from the last
// frame shown. A snapshot or a recording asks for the photo library first
// and lands in the app's album, whose entrance flashes up after it; while
// recording a red badge counts and only the record button works. Leaving
// destroys the presenter's cloud camera. The
// full-screen button turns the page to landscape: the video fills the
// screen under the landscape controls, which a tap slides out and back.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "features/camera/cloud/presenter/JVCameraCloudPresenter.h"
#include "features/camera/cloud/views/JVCameraCloudStateView.h"
#include "features/camera/cloud/views/JVCameraNetworkTipView.h"
#include "features/camera/cloud/views/JVPlaybackVideoArea.h"
#include "features/camera/cloud/views/JVCameraPlaybackControlMaskView.h"
#include "features/camera/cloud/views/JVCameraEventRecordView.h"
#include "features/camera/panel/JVBaseCameraViewController.h"
#include "features/camera/panel/JVCameraAlbumFlash.h"
#include "features/camera/panel/JVCameraShades.h"
#include "features/camera/panel/JVCameraPageHelpers.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "uikit/camera/overlay/JVCameraRecordingView.h"
#include "uikit/camera/status/JVCameraNewStatusView.h"
#include "uikit/camera/timeline/JVCameraTimeLineScrollView.h"
#include "uikit/camera/toolbar/JVCameraControlBar.h"
#include "platform/uikit/view/UIInstanceNames.h"

class NSTimer;

class JVCameraCloudViewController : public JVBaseCameraViewController,
                                    public JVCameraNewStatusViewDelegate,
                                    public UICollectionViewDataSource,
                                    public UICollectionViewDelegate,
                                    public JVCameraTimeLineScrollViewDelegate,
                                    public JVCameraEventRecordViewDataSouce,
                                    public JVCameraEventRecordViewDelegate,
                                    public JVNavigationBarScreenProtocol,
                                    public JVCameraControlViewDelegate {
    JV_CLASS(JVCameraCloudViewController, JVBaseCameraViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr std::int64_t kHold = std::numeric_limits<std::int64_t>::max();
    static constexpr double kExpiredBannerSeconds = 6;

    JVCameraCloudViewController();
    ~JVCameraCloudViewController() override;

    // Before the page loads; the page then drives and finally destroys it.
    void setPresenter(std::shared_ptr<JVCameraCloudPresenter> presenter) { m_presenter = std::move(presenter); }
    const std::shared_ptr<JVCameraCloudPresenter>& presenter();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;

    void didEnterBackground();
    void willEnterForeground();
    void updateTimeLine();
    // The tool bar's snapshot, pause and record, in this order, and the
    // item of tool `name` (the panel's pictures) sending `action`.
    using Action = void (JVCameraCloudViewController::*)();
    std::vector<std::shared_ptr<JVCameraToolBarButtonItem>> controlBarItems();
    std::shared_ptr<JVCameraToolBarButtonItem> toolBarButtonItemWithName_action(const std::string& name, Action action);
    // Pictures, identifiers and enabled states from the presenter.
    void updateSoundState();
    void updatePauseState();
    void updateRecordState();
    void pauseAction();
    void soundAction();
    void snapAction();
    void recordAction();
    void startRecord();
    // `closed` runs once the file is closed (or nothing was recording).
    void stopRecord(std::function<void()> closed = {});
    // Runs `allowed` once the photo library may be written.
    void checkPhotoPermision(std::function<void()> allowed);
    // The album entrance's button: that entrance goes, the camera's album opens.
    void presentAlbumVC(UIButton& sender);
    const std::shared_ptr<JVCameraRecordingView>& recordingView() const { return m_recordingView; }
    const std::shared_ptr<JVCameraAlbumFlash>& albumFlash() const { return m_albumFlash; }
    // Runs `decided` with YES at once unless a recording runs; then asks.
    void showRecordingAlert(std::function<void(bool)> decided);
    // Full screen: landscape with the video over the whole screen, the time
    // bar as a strip along the bottom and the landscape controls.
    void layoutForPortrait() override;
    void layoutForLandscap() override;
    // The video, the day strip and the time bar for the present orientation.
    void resetVideoFrame();
    void resetDateViewFrame();
    void resetTimeLineFrame();
    void placeRecordingBadge(double width);
    bool shouldAutorotate() const override;
    // The video runs to the screen's foot.
    bool prefersHomeIndicatorAutoHidden() const override { return true; }
    // Light over the dark page.
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyle::LightContent; }
    // After each successful start, once a page, in either orientation: the
    // tip that playback runs over the cellular network, for 3 s.
    void handleMobileNetWorkTipView();
    void controlView_didControlAction(UIView& controls, long control) override;
    void controlView_didHideAllControl_animated(UIView& controls, bool hidden, bool animated) override;
    // Where the tools' error toasts are centred: over the video.
    CGPoint videoViewCenterPoint() const { return m_videoViewCenterPoint; }
    const std::shared_ptr<UIButton>& fullScreenBtn() const { return m_fullScreenBtn; }
    const std::shared_ptr<JVCameraToolBarButton>& soundButton() const { return m_soundButton; }
    const std::shared_ptr<JVCameraPlaybackControlMaskView>& fsControlView() const { return m_fsControl; }
    const std::shared_ptr<JVCameraNetworkTipView>& mobileNetWorkTipView() const { return m_tip; }
    // Whether the cellular tip has been decided (shown or not) on this page.
    bool hasDisplayedNetWorkTip() const { return m_tip && m_tip->hasDisplayed(); }

    // Views (made by viewDidLoad; the covers only when shown).
    const std::shared_ptr<JVCameraNewStatusView>& statusView() const { return m_statusView; }
    const std::shared_ptr<CAGradientLayer>& gradientBar() const { return m_gradientBar; }
    const std::shared_ptr<CAGradientLayer>& gradientBarForNavBar() const { return m_gradientBarForNavBar; }
    // Pinch, drag and double tap zoom the video in both layouts.
    const std::shared_ptr<JVPlaybackVideoArea>& videoZoom() const { return m_zoom; }
    const std::shared_ptr<UIScrollView>& videoViewContainerScrollView() const { return m_zoom->videoViewContainerScrollView(); }
    const std::shared_ptr<JVCameraVideoGestureView>& videoGestureView() const { return m_zoom->videoGestureView(); }
    const std::shared_ptr<UICollectionView>& dateView() const { return m_dateView; }
    const std::shared_ptr<JVCameraTimeLineScrollView>& timeLineView() const { return m_timeLine; }
    const std::shared_ptr<JVCameraEventRecordView>& eventRecordView() const { return m_events; }
    const std::shared_ptr<JVCameraControlBar>& controlBar() const { return m_controlBar; }
    const std::shared_ptr<JVCameraCloudStateView>& cloudStateView() const { return m_cloudStateView; }
    const std::shared_ptr<UIView>& expiredView() const { return m_expiredView; }
    // From leaving until the next appearance: no new play starts.
    bool isDisappeared() const { return m_isDisappeared; }
    const std::shared_ptr<UIView>& noDataCoverView() const { return m_noDataCover; }
    // The cover of a running plan that holds no day at all: its picture
    // and words over the page's dark fade, below the navigation bar.
    void addNoDataCoverView();
    void removeNoDataCoverViewIfneeded();
    std::int64_t count() const { return m_count; }
    bool controlsEnabled() const { return m_controlsEnabled; }

    // Delegates.
    void statusView_didTouchButtonInStatus(JVCameraNewStatusView&, std::uint64_t status) override;
    long collectionView_numberOfItemsInSection(UICollectionView&, long) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView&, const NSIndexPath&) override;
    void collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath&) override;
    void timeLineViewWillBeginDraging(JVCameraTimeLineScrollView&) override;
    void timeLineViewDidEndDraging(JVCameraTimeLineScrollView&) override;
    void timeLineView_didEndScrollingAtTime_inSource(JVCameraTimeLineScrollView&, double seconds,
        const std::shared_ptr<JVCameraTimeLineViewSource>& source) override;
    std::int64_t numberOfEventRecordInRecordView(JVCameraEventRecordView&) override;
    void eventRecordView_presentCell_atIndexPath(JVCameraEventRecordView&, JVCameraMoveDetectCell& cell,
        const NSIndexPath& indexPath) override;
    void eventRecordView_didSelectedEventRecordAtIndexPath(JVCameraEventRecordView&, const NSIndexPath& indexPath) override;

private:
    void setUpNav();
    void setupUI();
    void addToolBar();
    void requestCloudData();
    void handleCloudState(JarvoSmartCameraCloudState state);
    void showExpiredBanner();
    void gotoBuyCloud();
    // "ipc_buy_now" with the moment the shop was asked for.
    void buyCloudStorageLog();
    // A tap on the expired banner: the purchase.
    void expiredViewTap();
    void startStream();
    void startPlay();
    void observePrensenter();
    void changeDay(long row);
    // The day chosen has nothing to play (or could not load): what played
    // before stops, and an empty day empties the bar.
    void stopTheDayBefore(bool emptyDay);
    void updateDateView();
    void requestEventList();
    void updateEventRecordView();
    void enableAllControl(bool enabled);
    void labelTools();
    void fireTimer();
    void addNotifications();
    void removeNotifications();
    void toastError(const std::string& text);
    // What the day or its events could not load: in the page's middle.
    void toastPageError(const std::string& text);
    void setUpFullScreen();
    template<class F> auto weakly(F f);

    std::shared_ptr<JVCameraCloudPresenter> m_presenter;
    std::shared_ptr<JVPlaybackVideoArea> m_zoom;
    std::shared_ptr<JVCameraNewStatusView> m_statusView;
    std::shared_ptr<CAGradientLayer> m_gradientBar;
    std::shared_ptr<CAGradientLayer> m_gradientBarForNavBar;
    std::shared_ptr<UICollectionView> m_dateView;
    std::shared_ptr<JVCameraTimeLineScrollView> m_timeLine;
    std::shared_ptr<JVCameraEventRecordView> m_events;
    std::shared_ptr<JVCameraControlBar> m_controlBar;
    std::shared_ptr<JVCameraCloudStateView> m_cloudStateView;
    std::shared_ptr<UIView> m_expiredView;
    std::shared_ptr<UIView> m_noDataCover;
    std::shared_ptr<NSTimer> m_timer;
    std::shared_ptr<UIButton> m_fullScreenBtn;
    std::shared_ptr<JVCameraToolBarButton> m_soundButton;
    std::shared_ptr<JVCameraPlaybackControlMaskView> m_fsControl;
    std::shared_ptr<JVCameraNetworkTipView> m_tip;
    std::shared_ptr<JVCameraRecordingView> m_recordingView;
    std::shared_ptr<JVCameraAlbumFlash> m_albumFlash;
    JVCameraAppLifecycle m_lifecycle;
    std::int64_t m_count { 0 };
    std::uint64_t m_plays { 0 };
    CGPoint m_videoViewCenterPoint {};
    bool m_isDisappeared { false };
    bool m_controlsEnabled { false };
    // From a drag's start until the timer is fired again.
    bool m_timerPaused { false };
};
