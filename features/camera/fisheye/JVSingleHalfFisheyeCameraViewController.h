#pragma once
// JVSingleHalfFisheyeCameraViewController: the live page of a half-fisheye
// camera (panel name "singleHalfFisheyeCamera"). The camera sends its
// round lens picture as it is; the page hands every frame to the fisheye
// renderer (JVFisheyeSurface), which de-warps it into the video area and
// follows drags, pinches and double taps. Over the video a top bar
// (definition, sound, wall or ceiling mount) and under it a bottom bar
// (SD playback, snapshot, talk, record, full screen); the navigation bar
// holds the camera's name, its siren (when it has one) and a menu
// (privacy, messages, cloud storage, album, settings). In landscape the
// live page's control mask stands in for the bars; a tap on the picture
// shows or hides it.
//
// The stream: offline and privacy mode show their status; otherwise the
// page connects, makes the renderer on connect state 3 with the lens of
// the definition it plays, and starts the preview. Off screen only the
// preview stops; in the background the connection goes 5 s later (the
// platform clock) unless the app comes back first. Every way out while
// recording asks first.
//
// Thread-safety: main thread, except camera_didReceiveVideoFrame, which
// runs on the presenter's frame thread and only hands the frame on.

#include <memory>
#include <optional>
#include <string>

#include "features/camera/fisheye/JVCameraUniversalPanelPopUpView.h"
#include "features/camera/fisheye/JVFisheyeOverlays.h"
#include "features/camera/panel/JVCameraAlbumFlash.h"
#include "features/camera/fisheye/JVFisheyeSurface.h"
#include "features/camera/live/presenter/JVCameraPresenter.h"
#include "features/camera/live/views/JVCameraPreviewControlMaskView.h"
#include "features/camera/panel/JVBaseCameraViewController.h"
#include "features/camera/panel/JVCameraPageHelpers.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "uikit/camera/overlay/JVCameraRecordingView.h"
#include "uikit/camera/status/JVCameraNewStatusView.h"
#include "uikit/camera/toolbar/JVCameraLoadingButton.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/view/UIInstanceNames.h"

class NSTimer;

class JVSingleHalfFisheyeCameraViewController : public JVBaseCameraViewController,
                                                public JVCameraPresenterDelegate,
                                                public JVCameraNewStatusViewDelegate,
                                                public JVCameraUniversalPanelPopUpViewDelegate,
                                                public JVCameraPreviewControlViewDelegate,
                                                public JVNavigationBarScreenProtocol,
                                                public JarvoSmartDeviceDelegate {
    JV_CLASS(JVSingleHalfFisheyeCameraViewController, JVBaseCameraViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kSirenDP = "159";
    static constexpr double kBackgroundDisconnectDelay = 5.0;
    static constexpr double kCloudDisconnectDelay = 0.5;
    static constexpr double kHoldToTalkDelay = 0.2;
    static constexpr double kBottomBarHeight = 72;
    static constexpr double kTopBarHeight = 66;

    JVSingleHalfFisheyeCameraViewController();
    ~JVSingleHalfFisheyeCameraViewController() override;

    std::shared_ptr<JarvoSmartCamera> currentCamera() const override;
    const std::shared_ptr<JVCameraPresenter>& presenter();
    // The lens the cloud and SD pages get: "HD", else "SD", else the default.
    std::string lensTemplateForOtherPages() const;
    // The lens of the definition now playing; empty when the camera names none.
    std::string lensTemplateForLive() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    void layoutForPortrait() override;
    void layoutForLandscap() override;
    bool shouldAutorotate() const override;

    void startStream();
    void startLive();
    void didEnterBackground();
    void willEnterForeground();
    void handleInterruption(const Value& userInfo);

    // Controls.
    void enableAllControl(bool enabled);
    void definitionBtnAction();
    void definitionBtnActionEnable(bool hd);
    void soundBtnAction();
    void layoutBtnAction();
    // The mount button's picture and label for mount `type` (1 ceiling), and its toast.
    void updateLayoutBtnStateWithTypt(int type);
    // Makes the renderer again for the definition now played.
    void updatetemplateStr();
    void snapShootAction();
    void recordBtnAction();
    void startRecord();
    // `closed` runs once the file is closed (or nothing was recording).
    void stopRecord(std::function<void()> closed = {});
    void playBackBtnAction();
    void updateSoundState();
    void updateHDState();
    void updateRecordState();
    void updateSnapState();
    int fixType() const { return m_fixType; }

    // Talk: one-way while held (the talk starts after kHoldToTalkDelay), two-way
    // by taps.
    void updateMicState();
    void micAction();
    void micLongPressActionStart();
    void micLongPressActionOver();
    void startOneWayTalkAction();
    void twoWayTalkAction();
    void startTwoWayTalkAction();
    void stopTwoWayTalkAction();
    void updateTalkState(bool talking);
    bool micPressOverFlag() const { return m_micPressOverFlag; }
    const std::shared_ptr<UIView>& micLoadingView() const { return m_micLoadingView; }
    const std::shared_ptr<UIView>& micAnimateView() const { return m_micAnimateView; }
    const std::shared_ptr<UIView>& twoWayMicTipView() const { return m_twoWayMicTipView; }
    // The talk overlays: each shows once and goes when dismissed.
    void showMicLoadingView();
    void dismissMicLoadingView();
    void showMicAnimateView();
    void dismissMicAnimateView();
    void showTwoWayMicTipView();
    void dismissTwoWayMicTipView();

    // Privacy, siren, menu and the ways out.
    void privacyAction();
    void activeAction();
    void standbyAction();
    void enableSleep(bool enable, std::function<void(const std::optional<NSError>&)> complete);
    void sirenAction();
    // Asks before the siren sounds.
    void alertSirenAction();
    void handleSiren();
    void rightItemClicked();
    // Shows the entry menu.
    void popUpMenuView();
    void showRecordingAlert(std::function<void(bool proceed)> decided);
    void pushMessageVC();
    void pushCloudVC();
    void presentAlbumVC();
    // The album entrance's button: the entrance goes, the album opens.
    void showAlbum(UIButton& sender);
    void pushSettingVC();

    // Views.
    const std::shared_ptr<UIView>& glBGview() const { return m_glBGview; }
    const std::shared_ptr<JVFisheyeSurface>& surface() const { return m_surface; }
    const std::shared_ptr<JVCameraNewStatusView>& statusView() const { return m_statusView; }
    const std::shared_ptr<JVCameraUniversalPanelPopUpView>& popUpView() const { return m_popUpView; }
    const std::shared_ptr<UIView>& topFuncBarContainerView() const { return m_topFuncBarContainerView; }
    const std::shared_ptr<UIView>& bottomFuncBarContainerView() const { return m_bottomFuncBarContainerView; }
    const std::shared_ptr<CAGradientLayer>& gradientBar() const { return m_gradientBar; }
    const std::shared_ptr<JVCameraAlbumFlash>& albumFlash() const { return m_albumFlash; }
    const std::shared_ptr<JVFisheyeCellularTip>& cellularTip() const { return m_cellularTip; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& definitionBtn() const { return m_definitionBtn; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& soundBtn() const { return m_soundBtn; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& layoutBtn() const { return m_layoutBtn; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& playBackBtn() const { return m_playBackBtn; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& snapBtn() const { return m_snapBtn; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& micBtn() const { return m_micBtn; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& recordBtn() const { return m_recordBtn; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& fullScreenBtn() const { return m_fullScreenBtn; }
    const std::shared_ptr<JVCameraPreviewControlMaskView>& fsControlView() const { return m_fsControlView; }
    const JVNavigationBarItemPtr& sirenItem() const { return m_sirenItem; }
    const JVNavigationBarItemPtr& moreItem() const { return m_moreItem; }
    bool hasPendingDisconnect() const { return m_backgroundTimer != nullptr; }

    // Delegates.
    void camera_didReceiveVideoFrame(
        JarvoSmartCamera&, const SampleBufferRef&, const JarvoSmartVideoFrameInfo&) override;
    void cameraDPDidUpdate(JarvoSmartCameraDPManager&, const Value& dps) override;
    void statusView_didTouchButtonInStatus(JVCameraNewStatusView&, std::uint64_t status) override;
    void popUpView_didSelectRowAtIndexPath_withRowModel(
        JVCameraUniversalPanelPopUpView&, const NSIndexPath&, const Value& row) override;
    void controlView_didControlAction(JVCameraPreviewControlMaskView&, unsigned control) override;
    void deviceInfoUpdate(JarvoSmartDevice& device) override;
    // The siren item is off while the device's record says offline.
    void updateStateWithOnlineState(JarvoSmartDevice& device);

private:
    void setUpUI();
    void setUpNav();
    JVNavigationBarItemPtr leftBackItemWhenNormal();
    // The "more" item, which opens the menu.
    JVNavigationBarItemPtr rightTitleItemWhenNormal();
    JVNavigationBarItemPtr makeSirenItem();
    void setUpPopUpView();
    void addTopFuncBarView();
    void addTopFuncBarSubView();
    void addBottomFuncBarView();
    void addBottomFuncBarSubView();
    void addLandscapeControls();
    // A bar button and the landscape control of the same code wait together.
    void loading(const std::shared_ptr<JVCameraFuncLoadingButton>& button, unsigned control, bool on);
    // Enables the landscape controls of these codes.
    void enableLandscape(std::initializer_list<unsigned> controls, bool enabled);
    void observePresenter();
    void onConnectState(unsigned state);
    void addNotifications();
    void cancelBackgroundDisconnect();
    void endTalkForLeaving();
    void status(std::uint64_t state, std::optional<std::string> textKey);
    void toastError(const std::optional<NSError>& error);
    void checkPhotoPermision(std::function<void()> allowed);
    void checkMicPermision(std::function<void()> allowed);
    void showScreenshot(const UIImagePtr& saved);
    void dismissOverlay(std::shared_ptr<UIView>& slot);
    void layoutVideoArea(bool portrait);
    bool pushLensPage(const char* className);
    CGRect portraitVideoFrame();
    // Here, so every file of the page can use it.
    template <class F> auto weakly(F f)
    {
        return jv_camera_weakly(sharedFromThis<JVSingleHalfFisheyeCameraViewController>(), f);
    }

    std::shared_ptr<JVCameraPresenter> m_presenter;
    std::shared_ptr<UIView> m_glBGview;
    std::shared_ptr<JVFisheyeSurface> m_surface;
    std::shared_ptr<JVCameraNewStatusView> m_statusView;
    std::shared_ptr<JVCameraUniversalPanelPopUpView> m_popUpView;
    std::shared_ptr<JVCameraAlbumFlash> m_albumFlash;
    std::shared_ptr<JVFisheyeCellularTip> m_cellularTip;
    std::shared_ptr<UIView> m_topFuncBarContainerView, m_bottomFuncBarContainerView;
    std::shared_ptr<CAGradientLayer> m_gradientBar;
    std::shared_ptr<JVCameraFuncLoadingButton> m_definitionBtn, m_soundBtn, m_layoutBtn;
    std::shared_ptr<JVCameraFuncLoadingButton> m_playBackBtn, m_snapBtn, m_micBtn, m_recordBtn, m_fullScreenBtn;
    std::shared_ptr<JVCameraRecordingView> m_recordingView;
    std::shared_ptr<JVCameraPreviewControlMaskView> m_fsControlView;
    std::shared_ptr<UIView> m_micLoadingView, m_micAnimateView, m_twoWayMicTipView;
    std::vector<UIControl::Token> m_micTargets;
    JVNavigationBarItemPtr m_sirenItem, m_moreItem;
    std::shared_ptr<NSTimer> m_backgroundTimer;
    std::vector<NSNotificationCenter::Token> m_tokens;
    int m_fixType { 0 };
    bool m_micPressOverFlag { true };
};
