#pragma once
// JVCameraViewController: the live page of the newer camera panel (panel
// name "commonCamera2"). One camera's live picture in a video area under a
// clear navigation bar (title, siren, the more menu with the settings), the status overlay, the definition
// button, the Wi-Fi signal, a function bar (sound, snapshot, talk, record,
// full screen) and tabs under it: the cloud events, the PTZ pad with its
// zoom buttons, the memory points and the cruise; entries on the video
// area open the cloud recordings, the SD card, the alarms and the album. It reaches the camera through one
// JVCameraPresenter, kept for the page's life.
//
// On screen it connects when the camera is not connected and starts the
// preview on connect state 3; off screen only the preview stops. In the
// background the connection is dropped 5 s later (the platform clock); a
// return before that only restarts the preview. Leaving by the back item
// waits until a recording's file is closed.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "features/camera/cloud/presenter/JVCameraCloudPresenter.h"
#include "features/camera/cloud/views/JVCameraCloudEventView.h"
#include "features/camera/cloud/views/JVCameraNetworkTipView.h"
#include "features/camera/cloud/views/JVPlaybackVideoArea.h"
#include "features/camera/live/page/JVCameraLiveRetry.h"
#include "features/camera/live/presenter/JVCameraPresenter.h"
#include "features/camera/live/views/JVCameraMenuView.h"
#include "features/camera/live/views/JVCameraPTZFocusView.h"
#include "features/camera/live/views/JVCameraPageView.h"
#include "features/camera/live/views/JVCameraPreviewControlMaskView.h"
#include "features/camera/panel/JVBaseCameraViewController.h"
#include "features/camera/panel/JVCameraAlbumFlash.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"
#include "uikit/camera/overlay/JVCameraRecordingView.h"
#include "uikit/camera/overlay/JVCameraVideoGestureView.h"
#include "uikit/camera/ptz/JVCameraPTZNewControlView.h"
#include "uikit/camera/status/JVCameraNewStatusView.h"
#include "uikit/camera/toolbar/JVCameraLoadingButton.h"
#include "platform/uikit/view/UIInstanceNames.h"

class NSTimer;

class JVCameraViewController : public JVBaseCameraViewController,
                               public JVCameraPresenterDelegate,
                               public JVCameraNewStatusViewDelegate,
                               public JVCameraPTZNewControlViewDelegate,
                               public JVCameraVideoGestureViewDelegate,
                               public JVCameraPreviewControlViewDelegate,
                               public JVCameraPTZFocusViewDelegate,
                               public JVCameraCloudEventViewDelegate,
                               public JarvoSmartDeviceDelegate,
                               public JVNavigationBarScreenProtocol {
    JV_CLASS(JVCameraViewController, JVBaseCameraViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    // How long the background keeps the connection.
    static constexpr double kBackgroundDisconnectDelay = 5;

    JVCameraViewController();
    ~JVCameraViewController() override;

    std::shared_ptr<JarvoSmartCamera> currentCamera() const override;
    const std::shared_ptr<JVCameraPresenter>& presenter();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    void layoutForPortrait() override;
    void layoutForLandscap() override;
    // A recording started in portrait stays in portrait.
    bool shouldAutorotate() const override;
    // Light over the dark page; the picture runs to the screen's foot.
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyle::LightContent; }
    bool prefersHomeIndicatorAutoHidden() const override { return true; }

    void didEnterBackground();
    void willEnterForeground();
    // An audio interruption's start acts as the background, its end as the return.
    void handleInterruption(const NSNotification& note);
    void startStream();
    void startLive();
    void enableAllControl(bool enabled);

    // Tools.
    void soundAction();
    void hdAction();
    void snapShootAction();
    void recordAction();
    // The bar's siren item: off asks first (alertSirenAction), on stops it.
    void rightItem1Action();
    void alertSirenAction();
    void sirenAction();
    // The more menu's privacy entry: offline warns; otherwise, past the
    // recording guard, wakes a sleeping camera or puts it to sleep.
    void privacyAction();
    // Wake (also the sleep overlay's button) and sleep; only the owner may.
    void activeAction();
    void standbyAction();
    // The privacy switch (data point 105) as the page asks for it: nothing
    // without the point, the owner's alone (neither calls back), done at
    // once when the camera is so already; otherwise the overlay says it is
    // under way (and hides the wake button) until `complete` has the answer.
    void enableSleep(bool sleep, std::function<void(const std::optional<NSError>&)> complete);
    // The text a tap on a tool that cannot act shows; empty when none.
    std::string disabledToolReason() const;
    // Says why and returns true when the tools cannot act (privacy mode).
    bool explainDisabledTools();
    // Memory points: the tab's strip (sorted by mpId), adding by the pad's
    // add button (six at most), going to a point by its snapshot, renaming
    // by its name, the edit sheet deleting; changes only while the cruise
    // rests (data point 179).
    static constexpr std::size_t kMaxFocusPoints = 6;
    void reloadFocusPoint();
    // A memory-point report from the camera (user info: the reported points).
    void focusChanged(const NSNotification& note);
    // The pad's zoom buttons: zoom while held, stop on release.
    void zoomInAction();
    void zoomOutAction();
    void stopZoomAction();
    std::function<void(const NSError&)> zoomFailed();
    void addFocusAction();
    bool couldAddFocusPoint();
    void didAddFocusPointWithName(const std::string& name);
    // After an add: the picture shrinks away from the video towards the
    // strip's corner in 0.5 s and goes 2 s later.
    void addFocusPointSuccessAnimating();
    void focusOnPointAt(std::size_t index);
    void didChangeFocusPoint(const JVCameraFocusPointModel& point, const std::string& name);
    const std::vector<JVCameraFocusPointModel>& focusPoints() const { return m_focusPoints; }
    const std::shared_ptr<JVCameraPTZFocusView>& focusView() const { return m_focusView; }
    void editFocusPointName(const JVCameraFocusPointModel& point) override;
    void focusOnPoint(const JVCameraFocusPointModel& point) override;
    void PTZFocusViewEditBtnAction() override;
    // The tabs under the function bar: the pad, the memory points, the cruise.
    const std::shared_ptr<JVCameraPageView>& pageView() const { return m_pageView; }
    const std::shared_ptr<class JVCameraCruiseSettingViewController>& cruiseSetting() const { return m_cruiseSetting; }
    // Talk: one-way while the microphone is held (the talk starts this long
    // after the press, so a short tap does not talk), two-way by a tap each way.
    static constexpr double kOneWayTalkDelay = 0.5;
    void micLongPressActionStart();
    void startOneWayTalkAction();
    void micLongPressActionOver();
    void micAction();
    void talkAction();
    void updateMicState();
    void updateTalkState(bool talking);
    // Runs `granted` only once the microphone may be used.
    void checkMicPermision(std::function<void()> granted);
    bool isTalkPressed() const { return m_micPressed; }
    // The overlays over the video: starting, talking (a pulse), the two-way tip.
    const std::shared_ptr<UIView>& micLoadingView() const { return m_micLoadingView; }
    const std::shared_ptr<UIView>& talkBadge() const { return m_talkBadge; }
    const std::shared_ptr<UIView>& twoWayMicTipView() const { return m_twoWayMicTipView; }
    void showMicLoadingView();
    void dismissMicLoadingView();
    void showMicAnimateView();
    void dismissMicAnimateView();
    void showTwoWayMicTipView();
    void dismissTwoWayMicTipView();
    // After a save: the album's entrance (the camera pages' shared one)
    // fades in over the video's lower 64 points, stays 2 s, then fades
    // out; a newer one replaces it.
    std::shared_ptr<UIView> createFlashEntranceView();
    void showFlashAlbumEntranceView_isVideo(const UIImagePtr& thumbnail, bool isVideo);
    void hideFlashAlbumEntrance(const std::shared_ptr<UIView>& entrance);
    void showAlbum(UIControl& sender);
    const std::shared_ptr<JVCameraAlbumFlash>& albumFlash() const { return m_albumFlash; }
    const std::vector<std::shared_ptr<UIView>>& flashViewQueue() const { return m_albumFlash->flashViewQueue(); }
    // Runs `granted` only once the photo library may be used.
    void checkPhotoPermision(std::function<void()> granted);
    // The badge with the recording's time, over the video while recording.
    const std::shared_ptr<JVCameraRecordingView>& recordingView() const { return m_recordingView; }
    // Asks first while a recording runs; `decided` gets YES once the page
    // may leave (the recording's file then closed), NO to stay.
    void showRecordingAlert(std::function<void(bool leave)> decided);
    void stopRecord(std::function<void()> closed = nullptr);

    // Shades that keep white texts readable over a bright picture: under
    // the bar (darkest at the top) and along the video's bottom (darkest
    // at the bottom, portrait only; landscape lightens the bar's).
    const std::shared_ptr<CAGradientLayer>& gradientBar() const { return m_gradientBar; }
    const std::shared_ptr<CAGradientLayer>& gradientBarForNavBar() const { return m_gradientBarForNavBar; }
    // Views (made by viewDidLoad).
    const std::shared_ptr<JVCameraNewStatusView>& statusView() const { return m_statusView; }
    const std::shared_ptr<UIView>& videoArea() const { return m_videoArea; }
    const std::shared_ptr<JVCameraVideoGestureView>& videoGestureView() const { return m_videoGestureView; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& soundButton() const { return m_soundBtn; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& snapButton() const { return m_snapBtn; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& micButton() const { return m_micBtn; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& recordButton() const { return m_recordBtn; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& hdButton() const { return m_hdButton; }
    const std::shared_ptr<UIButton>& fullScreenButton() const { return m_fullScreenBtn; }
    const std::shared_ptr<UIView>& funcBarContainerView() const { return m_funcBarContainerView; }
    const std::shared_ptr<JVCameraPTZNewControlView>& ptzControlView() const { return m_ptzControlView; }
    const JVNavigationBarItemPtr& sirenItem() const { return m_sirenItem; }
    bool hasPendingDisconnect() const { return m_backgroundTimer != nullptr; }
    // A failed connect is tried again by itself (JVCameraLiveRetry) while the
    // page is on top, and at once when the camera comes back online.
    bool hasPendingRetry() const { return m_autoRetry && m_autoRetry->isArmed(); }
    // The row at the bottom that opens the camera's recordings, alarms and
    // album; each asks first while a recording runs, and the row is
    // disabled while one does.
    const std::shared_ptr<UIView>& entryBar() const { return m_entryBar; }
    enum class Entry { Cloud, Playback, Messages, Album };
    void openEntry(Entry entry);
    // The SD card's page, on this page's presenter (no second camera link).
    void pushPlaybackPage();
    // The bar's more item: a drop-down of playback, messages, privacy (with
    // data point 105), album and settings; a tap anywhere closes it. Every
    // entry passes the recording guard first; settings goes to the panel's
    // delegate.
    void rightItem2Clicked();
    // A tap anywhere on the open menu's holder closes it.
    void moreMenutap(UIGestureRecognizer& recognizer);
    const JVNavigationBarItemPtr& moreItem() const { return m_moreItem; }
    const std::shared_ptr<UIView>& moreMenu() const { return m_moreMenu; }
    const std::shared_ptr<JVCameraMenuView>& menuView() const { return m_menuView; }
    void pushPlaybackVC();
    void pushMessageVC();
    void presentAlbumVC();
    void pushSettingVC();
    // The grid of the home's cameras, for a camera of the user's own that
    // is no station's channel.
    bool couldMultiPlay();
    void pushMultiVC();
    // Once the page loads, for an own camera that is online: the panel's
    // delegate checks its firmware (not a check the user asked for).
    void upgradeFirmwareCheckAuto();

    // The cloud tab: the strip of the day's events (nine and a "more"),
    // refreshed on every appearance; an event or the "more" opens the cloud
    // page on the page's own cloud presenter, the cover's button the
    // purchase. Both pass the recording guard.
    const std::shared_ptr<JVCameraCloudPresenter>& cloudPresenter();
    const std::shared_ptr<JVCameraCloudEventView>& cloudEventView() const { return m_cloudEventView; }
    void requestCloudData();
    void cloudAction();
    void gotoCloudStorageSetting();
    std::int64_t numberOfItems() override;
    std::int64_t numberOfCloudVideoItems() override;
    void presentCell_atIndex(JVCameraCloudEventCell& cell, std::int64_t index) override;
    void didSelectedItemAtIndex(std::int64_t index) override;
    void gotoCloudServicePurchase() override;
    void gotoCloudVideoViewController() override;
    void didRefresh() override;

    // The Wi-Fi signal at the video's lower right, asked after each
    // picture start: dBm up to 0, percent below 100, nothing from 100.
    const std::shared_ptr<UILabel>& wifiSignalLabel() const { return m_wifiSignalLabel; }
    static std::string signalText(const std::string& value);
    void getSignal();
    void device_signal(JarvoSmartDevice&, const std::string& signal) override;
    void deviceInfoUpdate(JarvoSmartDevice& device) override;
    // Once a page, after the first picture over the cellular network.
    const std::shared_ptr<JVCameraNetworkTipView>& mobileNetWorkTipView() const { return m_mobileTip; }
    void handleMobileNetWorkTipView();

    // The 16:9 picture at screen width, and the host 160 pt wider.
    static CGSize originalVideoSize(double screenWidth);
    static CGSize defaultVideoSize(double screenWidth);
    // The zoom at which the host shrinks to the screen's width.
    static double fitScale(double screenWidth);
    // Where the picture's toasts are centred upright: halfway down the
    // status bar and the host, fixed at load.
    CGPoint videoViewCenterPoint() const { return m_videoViewCenterPoint; }
    // The portrait zoom kept across full screen, and the zoom shown now.
    double videoScaled() const { return m_videoZoom->videoScaled(); }
    double zoomScale() const { return m_videoZoom->zoomScale(); }

    // Delegates.
    void cameraDPDidUpdate(JarvoSmartCameraDPManager&, const Value& dps) override;
    void statusView_didTouchButtonInStatus(JVCameraNewStatusView&, std::uint64_t status) override;
    void startPTZWithDirection(unsigned tag) override;
    void stopPTZ() override;
    // Portrait: the fit and the fill around the tap in turn; landscape: 1
    // and 2. A pinch (fit or 1 to 2) and a drag are the scroll view's.
    void gestureView_didRecognizedDoubleTapGesture(JVCameraVideoGestureView&, UIGestureRecognizer&) override;
    void gestureView_didRecognizedTapGesture(JVCameraVideoGestureView&, UIGestureRecognizer&) override;
    // The full-screen controls (landscape).
    void controlView_didControlAction(JVCameraPreviewControlMaskView&, unsigned control) override;
    void startWithLandSpacePTZDirection(unsigned direction) override;
    void stopLandSpacePTZ() override;
    void startRoomIn() override;
    void startRoomOut() override;
    void stopRoom() override;
    const std::shared_ptr<JVCameraPreviewControlMaskView>& fsControlView() const { return m_fsControlView; }
    // Once per install, after the first picture: how the video's gestures work.
    void showGestureGuide();

private:
    void setupUI();
    void setUpNav();
    JVNavigationBarItemPtr rightTitleItemWhenNormal1();
    JVNavigationBarItemPtr rightTitleItemWhenNormal2();
    void addFuncBarView();
    void addSubV();
    void observePresenter();
    void onConnectState(unsigned state);
    void addNotifications();
    void removeNotifications();
    void updateSoundState();
    void updateHDState();
    void updateRecordState();
    void updateSnapState();
    void updateSirenItem(std::optional<bool> on, bool enabled);
    void toast(const std::string& text, bool error);
    void startRecord();
    void flashVideo();
    void addPageView();
    bool focusPointsLocked();
    void setSpeakerMuted(bool muted);
    void endTalk();
    void talkAfterRotation(bool landscape);
    void dismissTalkOverlays();
    bool isOneWayTalkRunning();
    CGRect talkOverlayFrame();
    void cancelBackgroundDisconnect();
    JVCameraLiveRetry& autoRetry();
    void retryWhenFailed();
    void cameraInfoChanged();
    void layoutViews();
    void addEntryBar();
    void addMoreMenu();
    void openEntryAfterRecording(Entry entry);
    void addLandscapeControls();
    void updateLandscapeControls();
    template<class F> auto weakly(F f);

    void buyCloudStorageLog();
    void addCloudEventView();

    std::shared_ptr<JVCameraPresenter> m_presenter;
    std::shared_ptr<JVCameraCloudPresenter> m_cloudPresenter;
    std::shared_ptr<JVCameraCloudEventView> m_cloudEventView;
    std::shared_ptr<UILabel> m_wifiSignalLabel;
    std::shared_ptr<JVCameraNetworkTipView> m_mobileTip;
    // The zooming video area (videoViewContainerScrollView) and its host.
    std::shared_ptr<JVPlaybackVideoArea> m_videoZoom;
    std::shared_ptr<UIView> m_videoArea;
    std::shared_ptr<JVCameraVideoGestureView> m_videoGestureView;
    std::shared_ptr<JVCameraNewStatusView> m_statusView;
    std::shared_ptr<CAGradientLayer> m_gradientBar;
    std::shared_ptr<CAGradientLayer> m_gradientBarForNavBar;
    std::shared_ptr<JVCameraFuncLoadingButton> m_hdButton;
    std::shared_ptr<UIView> m_funcBarContainerView;
    std::shared_ptr<UIView> m_funcBarLine;
    std::shared_ptr<JVCameraFuncLoadingButton> m_soundBtn, m_snapBtn, m_micBtn, m_recordBtn;
    std::shared_ptr<UIButton> m_fullScreenBtn;
    std::shared_ptr<JVCameraPTZNewControlView> m_ptzControlView;
    std::shared_ptr<JVCameraPTZFocusView> m_focusView;
    std::shared_ptr<JVCameraPageView> m_pageView;
    std::shared_ptr<class JVCameraCruiseSettingViewController> m_cruiseSetting;
    std::shared_ptr<UIView> m_entryBar;
    std::vector<JVCameraFocusPointModel> m_focusPoints;
    JVNavigationBarItemPtr m_sirenItem;
    JVNavigationBarItemPtr m_moreItem;
    std::shared_ptr<UIView> m_moreMenu;
    std::shared_ptr<JVCameraMenuView> m_menuView;
    std::shared_ptr<NSTimer> m_backgroundTimer;
    std::unique_ptr<JVCameraLiveRetry> m_autoRetry;
    bool m_inBackground { false };
    std::vector<NSNotificationCenter::Token> m_tokens;
    bool m_controlsEnabled { false };
    CGPoint m_videoViewCenterPoint {};
    // Why a tool does nothing when tapped: only privacy mode has a reason
    // to give (while the picture loads, it is plain to see).
    std::shared_ptr<class JVCameraDisabledToolHint> m_toolHint;
    bool m_micPressed { false };
    bool m_talkStarting { false };
    std::shared_ptr<UIView> m_micLoadingView;
    std::shared_ptr<UIView> m_talkBadge;
    std::shared_ptr<UIView> m_twoWayMicTipView;
    std::shared_ptr<JVCameraPreviewControlMaskView> m_fsControlView;
    bool m_stoppingRecord { false };
    std::shared_ptr<JVCameraAlbumFlash> m_albumFlash;
    std::shared_ptr<JVCameraRecordingView> m_recordingView;
    std::vector<std::function<void()>> m_recordClosed;
};

// Blocks that outlive the call hold the page weakly and do nothing once it is gone.
template<class F> auto JVCameraViewController::weakly(F f)
{
    std::weak_ptr<JVCameraViewController> weak = sharedFromThis<JVCameraViewController>();
    return [weak, f](auto&&... args) {
        if (auto self = weak.lock())
            f(*self, std::forward<decltype(args)>(args)...);
    };
}
