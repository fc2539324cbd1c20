#pragma once
// JVMultiCameraViewController: the multi-camera grid. The stand-alone
// cameras of a home (or the channels a base station hands it) play live
// as tiles on horizontal pages, four (2 × 2) or one to a page; a double
// tap swaps the two. Only the page shown connects (in single view with its
// two neighbours) and only its own tiles preview, always in SD. One tile
// is selected: its name is the title and the bottom bar (sound, snapshot,
// hold-to-talk, record, full screen) and the PTZ pad act on its camera;
// in landscape the control mask and its direction guide do.
//
//   auto grid = ClassRegistry::shared().createAs<UIViewController>("JVMultiCameraViewController");
//   std::dynamic_pointer_cast<JVCameraPageSetters>(grid)->setHomeId(homeId);
//
// A tile that cannot join (too old a link, a low-power camera, offline,
// privacy on, removed) says why and never connects; a failed tile offers a
// retry. Going to the background stops the previews at once and drops the
// connections 5 s later (the platform clock) unless the app comes back.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "features/camera/grid/JVCameraFlowLayout.h"
#include "features/camera/grid/JVCameraPlayView.h"
#include "features/camera/live/views/JVCameraPreviewControlMaskView.h"
#include "features/camera/panel/JVCameraPageSetters.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/camera/ptz/JVCameraPTZNewControlView.h"
#include "uikit/camera/toolbar/JVCameraLoadingButton.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JarvoSmartDeviceModel;
class JVMultiCameraFisheyeTile;
class JarvoSmartHome;
class JarvoSmartRoomModel;
class NSTimer;

class JVMultiCameraViewController : public JXBaseViewController,
                                    public JVCameraPageSetters,
                                    public JarvoSmartCameraObserver,
                                    public JVCameraNewStatusViewDelegate,
                                    public JVCameraPTZNewControlViewDelegate,
                                    public JVCameraPreviewControlViewDelegate,
                                    public UICollectionViewDataSource,
                                    public UICollectionViewDelegate,
                                    public JVNavigationBarScreenProtocol {
    JV_CLASS(JVMultiCameraViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    using Devices = std::vector<std::shared_ptr<JarvoSmartDeviceModel>>;
    static constexpr double kBackgroundDisconnectDelay = 5;
    static constexpr double kButtonBarHeight = 64;
    static constexpr double kMinPadHeight = 180;

    JVMultiCameraViewController();
    ~JVMultiCameraViewController() override;
    // All stand-alone cameras of a home, highest home order first.
    static std::shared_ptr<JVMultiCameraViewController> initWithHomeId(std::int64_t homeId);
    // These records as given, in their order (a station's channels).
    static std::shared_ptr<JVMultiCameraViewController> initWithDeviceList(const Devices& devices);

    // The home's cameras, or a given list (a station's channels) as is.
    void setHomeId(std::int64_t homeId) override;
    void setDeviceList(const Devices& devices) override;
    // Selects the first tile of that device; an unknown id changes nothing.
    void selectCamera(const std::string& devId) override;

    void reloadDeviceWithHome(const std::shared_ptr<JarvoSmartHome>& home);
    // The cameras of one room of the page's home, lowest room order first
    // (no screen opens the grid for a room yet).
    void reloadWithRoom(const std::shared_ptr<JarvoSmartRoomModel>& room);
    void reloadCamera();
    void selectCameraAtIndex(std::size_t index);
    std::shared_ptr<JarvoSmartCamera> cameraAtIndex(long index) const;
    std::shared_ptr<JVCameraPlayView> playViewAtIndex(long index) const;
    std::shared_ptr<JarvoSmartCamera> currentCamera() const { return cameraAtIndex(long(m_selectedIndex)); }
    bool isCameraPresentForIndex(std::size_t index) const;
    // Where a selected tile scrolls to: an odd one at the right edge, an even one at the left.
    static unsigned positionAtIndex(std::size_t index);

    void startStreamAtPage(std::size_t page);
    void connectCameraAtIndex(std::size_t index);
    void startPreviewAtIndex(std::size_t index);
    void stopPreviewAtIndex(std::size_t index);
    void stopPreviewAll();
    void disconnectAll();
    // Double tap: grid view and single view swap.
    void pickCameraAtIndex(std::size_t index);
    void updateUIForFocusDevice();
    CGSize playViewSize() const;

    // Controls of the selected camera.
    void soundAction();
    void enableMute(bool mute);
    void snapShootAction();
    void startTalk();
    void talkOverAction();
    void stopTalk();
    void recordAction();
    void startRecording();
    // `closed` runs once the file is closed (or at once when nothing records).
    void stopRecording(std::function<void()> closed = nullptr);
    // Asks before a running recording ends: `decided(true)` once it is
    // closed, or at once when nothing records; `decided(false)` on cancel.
    void showRecordingAlert(std::function<void(bool)> decided);
    void checkPhotoPermision(std::function<void()> allowed);
    void fullscreenAction();
    void landscapAction();
    void portraitAction();
    void startRoomIn() override;
    void startRoomOut() override;
    void stopRoom() override;
    void enableControlButtons(bool enabled);
    // Record, sound, snapshot (bar and landscape) and full screen: off while talking.
    void enableSoundAndRecord(bool enabled);
    void updateSoundButton(bool muted);
    void updateSoundState();
    void updateRecordState();
    bool shouldShowPtz() const;
    void showPtzView();
    void updatePtzView();
    void hidePtzView();

    // Page events.
    void didEnterBackground();
    void willEnterForeground();
    void deviceRemoved(const std::string& devId);
    void statusBarOrientationChanged();

    // State, for the owner and tests.
    std::int64_t homeId() const { return m_homeId; }
    const Devices& deviceList() const { return m_deviceList; }
    std::size_t pageSize() const { return m_pageSize; }
    std::size_t currentPage() const { return m_currentPage; }
    std::size_t selectedIndex() const { return m_selectedIndex; }
    bool isFullScreen() const { return m_isFullScreen; }
    bool canRotate() const { return m_canRotate; }
    bool isPtzHidden() const { return m_isPtzHidden; }
    bool hasPendingDisconnect() const { return m_backgroundTimer != nullptr; }
    std::string titleText() const;
    const std::shared_ptr<UICollectionView>& collectionView() const { return m_collectionView; }
    const std::shared_ptr<UIView>& buttonContainer() const { return m_buttonContainer; }
    const std::shared_ptr<JVCameraFlowLayout>& flowLayout() const { return m_layout; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& soundButton() const { return m_soundBtn; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& snapButton() const { return m_snapBtn; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& micButton() const { return m_micBtn; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& recordButton() const { return m_recordBtn; }
    const std::shared_ptr<UIButton>& fullScreenButton() const { return m_fullScreenBtn; }
    const std::shared_ptr<JVCameraPTZNewControlView>& ptzControlView() const { return m_ptzControlView; }
    const std::shared_ptr<JVCameraPreviewControlMaskView>& fsControlView() const { return m_fsControlView; }
    const std::shared_ptr<UIView>& talkOverlay() const { return m_micAnimateView; }
    const std::shared_ptr<UIView>& waitingOverlay() const { return m_micLoadingView; }

    // View controller.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool prefersHomeIndicatorAutoHidden() const override { return true; }
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    // Full screen offers no back swipe: it would turn the screen upright
    // under the swipe; the landscape back button leaves full screen first.
    std::optional<bool> jv_naviPopGestureShouldBegin() override { return !m_isFullScreen; }

    // Camera observer.
    void cameraDidDisconnected(JarvoSmartCamera& camera) override;
    void camera_didReceiveFirstFrame(JarvoSmartCamera& camera, const UIImagePtr& image) override;
    // Status overlay: the retry button of a failed tile.
    void statusView_didTouchButtonInStatus(JVCameraNewStatusView& view, std::uint64_t status) override;
    // PTZ pad.
    void startPTZWithDirection(unsigned bit) override;
    void stopPTZ() override;
    // Landscape controls.
    void controlView_didControlAction(JVCameraPreviewControlMaskView& view, unsigned control) override;
    void startWithLandSpacePTZDirection(unsigned direction) override;
    void stopLandSpacePTZ() override;
    // Collection view.
    long collectionView_numberOfItemsInSection(UICollectionView& view, long section) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& view,
        const NSIndexPath& indexPath) override;
    void collectionView_didSelectItemAtIndexPath(UICollectionView& view, const NSIndexPath& indexPath) override;
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging_willDecelerate(UIScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) override;

private:
    void setSelectedIndex(std::size_t index);
    void applySelection();
    void setStatus(std::size_t index, std::uint64_t status, const std::string& key);
    void setStatusText(std::size_t index, std::uint64_t status, const std::string& text);
    std::optional<std::size_t> indexOfCamera(const JarvoSmartCamera& camera) const;
    std::shared_ptr<JarvoSmartCameraDPManager> dpManagerAt(std::size_t index) const;
    std::shared_ptr<JarvoSmartDeviceModel> recordAt(std::size_t index) const;
    void muteQuietly(std::size_t index);
    void setUpNav();
    void addButtonBar();
    void layoutForPortrait();
    void layoutForLandscap();
    void layoutButtonBar();
    void addLandscapeControls();
    // The landscape guide and its zoom buttons for the selected camera.
    void updateLandscapePad(bool zoom, unsigned disabled);
    void enableLandscapeTools(bool enabled);
    // Sound, record and snapshot, which a talk holds.
    void enableLandscapeTalkPeers(bool enabled);
    void stopLandscapeRecordLoading();
    void addNotifications();
    void removeNotifications();
    void cancelBackgroundDisconnect();
    void showOverlay(std::shared_ptr<UIView>& slot, bool talking);
    void removeOverlays();
    void toastError(const NSError& error);
    void withPhotoAccess(std::function<void(JVMultiCameraViewController&, JarvoSmartCamera&)> then);
    void sendDP(const Value& value, const char* dp);
    template<class F> auto weakly(F f);

    std::int64_t m_homeId { 0 };
    Devices m_deviceList;
    std::vector<std::shared_ptr<JarvoSmartCamera>> m_cameraList;
    std::vector<std::shared_ptr<JarvoSmartCameraDPManager>> m_dpManagers;
    std::vector<std::shared_ptr<JVCameraPlayView>> m_playViewList;
    // The fisheye cameras' de-warped pictures, one per fisheye tile.
    std::vector<std::shared_ptr<JVMultiCameraFisheyeTile>> m_fisheyeTiles;
    std::size_t m_pageSize { 4 };
    std::size_t m_currentPage { 0 };
    std::size_t m_selectedIndex { 0 };
    bool m_isFullScreen { false };
    bool m_canRotate { false };
    bool m_isPtzHidden { true };
    // The mic is pressed and not yet let go (nor the page left).
    bool m_micHeld { false };
    std::set<std::string> m_removedDevices;

    std::shared_ptr<JVCameraFlowLayout> m_layout;
    std::shared_ptr<UICollectionView> m_collectionView;
    std::shared_ptr<UIView> m_buttonContainer;
    std::shared_ptr<JVCameraFuncLoadingButton> m_soundBtn, m_snapBtn, m_micBtn, m_recordBtn;
    std::shared_ptr<UIButton> m_fullScreenBtn;
    std::shared_ptr<JVCameraPTZNewControlView> m_ptzControlView;
    std::shared_ptr<JVCameraPreviewControlMaskView> m_fsControlView;
    std::shared_ptr<UIView> m_micLoadingView, m_micAnimateView;
    std::shared_ptr<NSTimer> m_backgroundTimer;
    std::vector<NSNotificationCenter::Token> m_tokens;
};
