#pragma once
// JVSingleHalfFisheyeCloudViewController: the half-fisheye camera's cloud
// recordings, played day by day through the fisheye renderer (made with
// the lens template the live page hands in). It runs on the cloud page's
// own presenter and views: the plan's state cover (or, for an expired plan
// with recordings, a banner for 6 s), the strip of recorded days, the
// day's time bar (a drag seeks, up to 23:59:58, as on the SD page), the
// day's events and a bar of snapshot, pause and record, with sound at the
// video's lower left.
//
// Every appearance loads the plan's state again; a 1 s timer on the
// platform clock moves the bar while the page shows, held while the user
// drags it. Leaving or the background stops the stream (a recording is
// saved first); the foreground plays on from the last position.
//
// Thread-safety: main thread, except camera_didReceiveVideoFrame_frameInfo,
// which runs on the player's thread and only hands the frame on.

#include <cstdint>
#include <limits>
#include <memory>

#include "features/camera/cloud/presenter/JVCameraCloudPresenter.h"
#include "features/camera/cloud/views/JVCameraCloudStateView.h"
#include "features/camera/cloud/views/JVCameraEventRecordView.h"
#include "features/camera/fisheye/JVFisheyeLensPage.h"
#include "features/camera/fisheye/JVFisheyeOverlays.h"
#include "features/camera/panel/JVCameraAlbumFlash.h"
#include "features/camera/fisheye/JVFisheyeSurface.h"
#include "features/camera/panel/JVBaseCameraViewController.h"
#include "features/camera/panel/JVCameraPageHelpers.h"
#include "features/camera/panel/JVCameraShades.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "uikit/camera/overlay/JVCameraRecordingView.h"
#include "uikit/camera/status/JVCameraNewStatusView.h"
#include "uikit/camera/timeline/JVCameraTimeLineScrollView.h"
#include "uikit/camera/toolbar/JVCameraControlBar.h"
#include "platform/uikit/view/UIInstanceNames.h"

class NSTimer;

class JVSingleHalfFisheyeCloudViewController : public JVBaseCameraViewController,
                                               public JVCameraCloudPresenterDelegate,
                                               public JVCameraNewStatusViewDelegate,
                                               public UICollectionViewDataSource,
                                               public UICollectionViewDelegate,
                                               public JVCameraTimeLineScrollViewDelegate,
                                               public JVCameraEventRecordViewDataSouce,
                                               public JVCameraEventRecordViewDelegate,
                                               public JVNavigationBarScreenProtocol,
                                               public JVFisheyeLensPage {
    JV_CLASS(JVSingleHalfFisheyeCloudViewController, JVBaseCameraViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr std::int64_t kHold = std::numeric_limits<std::int64_t>::max();
    static constexpr double kExpiredBannerSeconds = 6;
    static constexpr const char* kDateCell = "dateCell";
    enum ControlIndex : long { kSnapshot = 0, kPause = 1, kRecord = 2 };

    JVSingleHalfFisheyeCloudViewController() = default;
    ~JVSingleHalfFisheyeCloudViewController() override;

    void setTemplateStr(const std::string& lensTemplate) override { m_templateStr = lensTemplate; }
    const std::string& templateStr() const { return m_templateStr; }
    const std::shared_ptr<JVCameraCloudPresenter>& presenter();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    // Light over the dark page.
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyle::LightContent; }

    void didEnterBackground();
    void willEnterForeground();
    void updateTimeLine();
    void soundAction();
    void snapAction();
    void pauseAction();
    void recordAction();
    // Runs `decided` with YES at once unless a recording runs; then asks.
    void showRecordingAlert(std::function<void(bool proceed)> decided);
    // The album entrance's button: the entrance goes, the dark album opens.
    void presentAlbumVC(UIButton& sender);
    // The expired banner's tap buys the service.
    void expiredViewTap(UIControl& sender);
    // The video: full width under the navigation bar, 16:9.
    CGRect videoFrame();

    const std::shared_ptr<UIView>& glBGview() const { return m_glBGview; }
    const std::shared_ptr<JVFisheyeSurface>& surface() const { return m_surface; }
    const std::shared_ptr<JVCameraNewStatusView>& statusView() const { return m_statusView; }
    const std::shared_ptr<UICollectionView>& dateView() const { return m_dateView; }
    const std::shared_ptr<JVCameraTimeLineScrollView>& timeLineView() const { return m_timeLine; }
    const std::shared_ptr<JVCameraEventRecordView>& eventRecordView() const { return m_events; }
    const std::shared_ptr<JVCameraControlBar>& controlBar() const { return m_controlBar; }
    const std::shared_ptr<JVCameraToolBarButton>& soundButton() const { return m_soundButton; }
    const std::shared_ptr<JVCameraCloudStateView>& cloudStateView() const { return m_cloudStateView; }
    const std::shared_ptr<UIView>& expiredView() const { return m_expiredView; }
    const std::shared_ptr<JVCameraAlbumFlash>& albumFlash() const { return m_albumFlash; }
    const std::shared_ptr<JVCameraRecordingView>& recordingView() const { return m_recordingView; }
    const std::shared_ptr<UIView>& gestureView() const { return m_gestureView; }
    const std::shared_ptr<JVCameraBackColorView>& backColorView() const { return m_backColorView; }
    const std::shared_ptr<CAGradientLayer>& gradientBar() const { return m_gradientBar; }
    const std::shared_ptr<JVFisheyeCellularTip>& cellularTip() const { return m_cellularTip; }
    bool isDisappeared() const { return m_isDisappeared; }
    std::int64_t count() const { return m_count; }

    void camera_didReceiveVideoFrame_frameInfo(
        JarvoSmartCloudManager&, const SampleBufferRef&, const JarvoSmartVideoFrameInfo&) override;
    void statusView_didTouchButtonInStatus(JVCameraNewStatusView&, std::uint64_t status) override;
    long collectionView_numberOfItemsInSection(UICollectionView&, long) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(
        UICollectionView&, const NSIndexPath&) override;
    void collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath&) override;
    void timeLineViewWillBeginDraging(JVCameraTimeLineScrollView&) override;
    void timeLineViewDidEndDraging(JVCameraTimeLineScrollView&) override;
    void timeLineView_didEndScrollingAtTime_inSource(JVCameraTimeLineScrollView&, double seconds,
        const std::shared_ptr<JVCameraTimeLineViewSource>& source) override;
    std::int64_t numberOfEventRecordInRecordView(JVCameraEventRecordView&) override;
    void eventRecordView_presentCell_atIndexPath(
        JVCameraEventRecordView&, JVCameraMoveDetectCell& cell, const NSIndexPath& indexPath) override;
    void eventRecordView_didSelectedEventRecordAtIndexPath(
        JVCameraEventRecordView&, const NSIndexPath& indexPath) override;
    // Draws the list again from the presenter's events, the one playing chosen.
    void updateEventRecordView();

private:
    void setUpNav();
    void setUpUI();
    void setUpControls();
    void requestCloudData();
    void handleCloudState(JarvoSmartCameraCloudState state);
    void showExpiredBanner();
    void gotoBuyCloud();
    // The log event of a way into the purchase page.
    void buyCloudStorageLog();
    void startStream();
    void startPlay();
    // The end of playback.
    void observePrensenter();
    void addNotifications();
    void removeNotifications();
    void checkPhotoPermision(std::function<void()> allowed);
    using CloudAction = void (JVSingleHalfFisheyeCloudViewController::*)();
    // The item of tool `name`: the panel's normal and highlighted pictures.
    std::shared_ptr<JVCameraToolBarButtonItem> toolBarButtonItemWithName(
        const std::string& name, CloudAction action, const char* identifier);
    void changeDay(long index);
    void updateDateView();
    void requestEventList();
    void enableAllControl(bool enabled);
    void updateSoundState();
    void updatePauseState();
    void updateRecordState();
    void startRecord();
    // `closed` runs once the file is closed (or nothing was recording).
    void stopRecord(std::function<void()> closed = {});
    void fireTimer();
    void status(std::uint64_t state, const std::optional<std::string>& text);
    void toastError(const std::optional<NSError>& error);
    template <class F> auto weakly(F f)
    {
        return jv_camera_weakly(sharedFromThis<JVSingleHalfFisheyeCloudViewController>(), f);
    }

    std::string m_templateStr { kFisheyeDefaultLensTemplate };
    std::shared_ptr<JVCameraCloudPresenter> m_presenter;
    std::shared_ptr<UIView> m_glBGview;
    std::shared_ptr<JVFisheyeSurface> m_surface;
    std::shared_ptr<UIView> m_gestureView;
    std::shared_ptr<JVCameraNewStatusView> m_statusView;
    std::shared_ptr<JVCameraToolBarButton> m_soundButton;
    std::shared_ptr<JVCameraControlBar> m_controlBar;
    std::shared_ptr<UICollectionView> m_dateView;
    std::shared_ptr<JVCameraTimeLineScrollView> m_timeLine;
    std::shared_ptr<JVCameraEventRecordView> m_events;
    std::shared_ptr<JVCameraCloudStateView> m_cloudStateView;
    std::shared_ptr<UIView> m_expiredView;
    std::shared_ptr<JVCameraRecordingView> m_recordingView;
    std::shared_ptr<JVCameraBackColorView> m_backColorView;
    std::shared_ptr<CAGradientLayer> m_gradientBar;
    std::shared_ptr<JVCameraAlbumFlash> m_albumFlash;
    std::shared_ptr<JVFisheyeCellularTip> m_cellularTip;
    std::shared_ptr<NSTimer> m_timer;
    JVCameraAppLifecycle m_lifecycle;
    std::int64_t m_count { 0 };
    bool m_isDisappeared { false };
};
