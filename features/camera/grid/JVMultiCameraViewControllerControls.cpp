// The grid's controls on the selected camera: the bottom bar (sound,
// snapshot, hold-to-talk, record, full screen), the PTZ pad and zoom; the
// landscape mask's controls follow the same states.

#include "features/camera/grid/JVMultiCameraRules.h"
#include "features/camera/grid/JVMultiCameraViewController.h"
#include "features/camera/panel/JVCameraAlbumFlash.h"
#include "features/camera/panel/JVCameraPageHelpers.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/overlay/JVPermissionUtil.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/camera/toolbar/JVCameraOneWayTalkAnimatingView.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {
// DP ids as the device manager takes them. 116 is sent with true when a pan is let go, 163 takes
// the string "1" for zoom in and "0" for zoom out, and 164 takes true to end a zoom. 163 also
// decides in updatePtzView whether the zoom buttons appear at all.
constexpr const char* kPTZStopDP = "116";
constexpr const char* kZoomDP = "163";
constexpr const char* kZoomStopDP = "164";
constexpr double kOverlaySide = 60;
constexpr double kPadSlide = 0.3;
constexpr double kMicPressedAlpha = 0.1;
// The panel bundle's pictures of the camera tools.
constexpr const char* kSoundOff = "jv_camera_tool_soundoff_normal";
constexpr const char* kSoundOn = "jv_camera_tool_soundon_normal";
constexpr const char* kRecordOff = "jv_camera_tool_recordoff_normal";
constexpr const char* kRecordOn = "jv_camera_tool_recordon_normal";
} // namespace

// Builds the bar and hooks up its buttons but gives nothing a frame; layoutButtonBar does that and
// does nothing until this has run. The state methods further down use m_soundBtn, m_recordBtn and
// the others mostly without a null check, so the bar has to exist before a camera answer can reach
// them.
void JVMultiCameraViewController::addButtonBar()
{
    m_buttonContainer = std::make_shared<UIView>();
    m_buttonContainer->setBackgroundColor(JV_HexColor(0x1A1A1A));
    auto make = [&](const char* image, const char* title, const char* identifier) {
        auto button = jv_camera_funcButton(image, title, identifier);
        m_buttonContainer->addSubview(button);
        return button;
    };
    // Takes a pointer to a member function without arguments, which covers the four plain taps.
    // The mic needs press and release apart, so it registers its own two targets.
    auto tap = [&](const std::shared_ptr<UIButton>& button, void (JVMultiCameraViewController::*action)()) {
        button->addTarget(weakly([action](JVMultiCameraViewController& self, UIControl&) { (self.*action)(); }),
            UIControlEventTouchUpInside);
    };
    m_soundBtn = make(kSoundOff, "ipc_panel_button_sound", "jarvo_ipc_mute");
    tap(m_soundBtn, &JVMultiCameraViewController::soundAction);
    m_snapBtn = make("jv_camera_tool_snapshoot_normal", "ipc_panel_button_screenshot", "jarvo_ipc_snap");
    tap(m_snapBtn, &JVMultiCameraViewController::snapShootAction);
    m_micBtn = make("jv_camera_oneWay_mic", "ipc_panel_button_speak", "jarvo_ipc_talk");
    // Held down, the mic shows a faint white ground.
    m_micBtn->setBackgroundColor(UIColor::clearColor());
    m_micBtn->jv_setBackgroundColor_forState(UIColor::colorWithWhite(1, kMicPressedAlpha), UIControlStateHighlighted);
    m_micBtn->addTarget(weakly([](JVMultiCameraViewController& self, UIControl&) { self.startTalk(); }), UIControlEventTouchDown);
    // The three ways a touch can end all lead to talkOverAction. Without the outside and cancel
    // events, a finger that slides off the mic, or a touch the system takes away, would leave the
    // talk running and the grid locked.
    m_micBtn->addTarget(weakly([](JVMultiCameraViewController& self, UIControl&) { self.talkOverAction(); }),
        UIControlEventTouchUpInside | UIControlEventTouchUpOutside | UIControlEventTouchCancel);
    m_recordBtn = make(kRecordOff, "ipc_panel_button_record", "jarvo_ipc_record_off");
    tap(m_recordBtn, &JVMultiCameraViewController::recordAction);
    m_fullScreenBtn = std::make_shared<UIButton>();
    // Without the picture from the bundle the button shows its localized title instead, so it
    // stays recognizable.
    if (auto picture = jv_ipc_panel_imageNamed("jv_camera_control_fullscreen_normal"))
        m_fullScreenBtn->setImage(picture, UIControlStateNormal);
    else
        m_fullScreenBtn->setTitle(jv_localized("ipc_panel_button_fullscreen"), UIControlStateNormal);
    m_fullScreenBtn->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    m_fullScreenBtn->setAccessibilityIdentifier("jarvo_ipc_full");
    m_fullScreenBtn->setAccessibilityLabel(jv_localized("ipc_panel_button_fullscreen"));
    tap(m_fullScreenBtn, &JVMultiCameraViewController::fullscreenAction);
    m_buttonContainer->addSubview(m_fullScreenBtn);
    view()->addSubview(m_buttonContainer);
    // The bar starts with sound, snapshot, mic and record off. Full screen isn't in that set and
    // can be used from the start.
    enableControlButtons(false);
}

void JVMultiCameraViewController::layoutButtonBar()
{
    if (!m_buttonContainer)
        return;
    CGRect bounds = view()->bounds();
    // On a notch screen the bar grows by the bottom inset, while the buttons keep to the top 64
    // points, so none of them lies under the home indicator.
    double height = kButtonBarHeight + (JV_IsNotchScreen() ? JV_ScreenSafeBottom() : 0);
    m_buttonContainer->setFrame({ 0, bounds.size.height - height, bounds.size.width, height });
    // Five equal columns: at a width of 375 each is 75 wide and the buttons start at 0, 75, 150,
    // 225 and 300. The divisor, the array and the loop limit have to change together if a button
    // is added.
    double w = bounds.size.width / 5;
    std::shared_ptr<UIView> buttons[] = { m_soundBtn, m_snapBtn, m_micBtn, m_recordBtn, m_fullScreenBtn };
    for (int i = 0; i < 5; ++i)
        buttons[i]->setFrame({ w * i, 0, w, kButtonBarHeight });
    // The PTZ pad slides in from below the view's bottom edge and passes the bar on its way, so
    // the stacking order shows.
    m_buttonContainer->superview()->bringSubviewToFront(m_buttonContainer.get());
}

// Switches the four camera tools and their landscape counterparts together and leaves full screen
// alone. Switching on isn't final: a recording or a talk in progress then takes back the buttons
// it holds.
void JVMultiCameraViewController::enableControlButtons(bool enabled)
{
    for (const auto& b : { m_soundBtn, m_snapBtn, m_micBtn, m_recordBtn })
        if (b)
            b->setEnabled(enabled);
    enableLandscapeTools(enabled);
    // Frames that flow on during a talk or a recording keep its rule.
    auto camera = enabled ? currentCamera() : nullptr;
    // Also the way out when switching off, as the camera is then left null on purpose and no
    // further rule applies.
    if (!camera)
        return;
    // Recording is looked at first. updateRecordState turns off sound, mic and snapshot and leaves
    // record on, so the user can still end the recording.
    if (camera->isRecording()) {
        updateRecordState();
    } else if (m_micHeld || camera->isTalking()) {
        // The mic stays on, because its release is what ends the talk. m_micHeld covers the time
        // between the press and the camera's answer, when isTalking may still be false.
        for (const auto& b : { m_soundBtn, m_snapBtn, m_recordBtn })
            b->setEnabled(false);
        enableLandscapeTalkPeers(false);
    }
}

// Used by startTalk and stopTalk as a pair. The mic is left out since it is the button under the
// finger, and full screen is included so that this button can't turn the page in the middle of a
// talk.
void JVMultiCameraViewController::enableSoundAndRecord(bool enabled)
{
    for (const auto& b : { m_recordBtn, m_soundBtn, m_snapBtn })
        if (b)
            b->setEnabled(enabled);
    enableLandscapeTalkPeers(enabled);
    if (m_fullScreenBtn)
        m_fullScreenBtn->setEnabled(enabled);
}

void JVMultiCameraViewController::updateSoundButton(bool muted)
{
    if (!m_soundBtn)
        return;
    // Passing the button's present state ends the spinner without switching on a button that a
    // talk or a recording has turned off.
    m_soundBtn->stopLoadingWithEnabled(m_soundBtn->isEnabled());
    if (auto picture = jv_ipc_panel_imageNamed(muted ? kSoundOff : kSoundOn))
        m_soundBtn->setImage(picture, UIControlStateNormal);
    // The identifier names the present state, not what a tap would do: "jarvo_ipc_mute" means the
    // camera is muted now. The landscape control counts the other way round, on meaning audible,
    // hence the negation below.
    m_soundBtn->setAccessibilityIdentifier(muted ? "jarvo_ipc_mute" : "jarvo_ipc_unmute");
    if (m_fsControlView)
        m_fsControlView->setOn_forControl(!muted, JVCameraControlSound);
}

void JVMultiCameraViewController::updateSoundState()
{
    if (auto camera = currentCamera())
        updateSoundButton(camera->isMuted());
}

void JVMultiCameraViewController::toastError(const NSError& error)
{
    JVCameraToastView::showError_inView(error.localizedDescription(), view());
}

// --- Sound, snapshot, talk, recording ----------------------------------------

void JVMultiCameraViewController::soundAction()
{
    if (auto camera = currentCamera())
        enableMute(!camera->isMuted());
}

// Both sound buttons spin from here until the camera answers, and the success and failure
// callbacks end in the same settle step. startTalk and talkOverAction come through here too, so an
// answer can arrive in the middle of a talk.
void JVMultiCameraViewController::enableMute(bool mute)
{
    auto camera = currentCamera();
    if (!camera)
        return;
    m_soundBtn->startLoading();
    if (m_fsControlView)
        m_fsControlView->startLoadingControl(JVCameraControlSound);
    // An answer that comes once another tile is selected no longer speaks
    // for the button (the selection shows its own camera muted).
    std::weak_ptr<JarvoSmartCamera> asked = camera;
    // muted holds the value asked for on success and is empty on failure, in which case the button
    // goes back to what the camera itself reports.
    auto settle = [asked](JVMultiCameraViewController& self, std::optional<bool> muted) {
        // The spinners stop before the camera is compared. If the check came first, a change of
        // selection would leave them turning with no later answer to end them.
        self.m_soundBtn->stopLoadingWithEnabled(true);
        if (self.m_fsControlView)
            self.m_fsControlView->stopLoadingControl(JVCameraControlSound);
        auto camera = self.currentCamera();
        // If the asked camera is gone, lock() gives null, which can't equal the non-null current
        // camera, so that case ends here as well.
        if (!camera || camera != asked.lock())
            return;
        if (muted)
            self.updateSoundButton(*muted); // the camera's own mute report may come after the answer
        else
            self.updateSoundState();
        // stopLoadingWithEnabled(true) above has just switched the button on. When startTalk mutes
        // the speaker, the answer comes while the talk runs, and without this step sound would
        // become tappable during it.
        if (camera->isTalking() || camera->isRecording()) {
            self.m_soundBtn->setEnabled(false);
            if (self.m_fsControlView)
                self.m_fsControlView->enableControl_isEnabled(JVCameraControlSound, false);
        }
    };
    camera->enableMute(mute, weakly([settle, mute](JVMultiCameraViewController& self) { settle(self, mute); }),
        weakly([settle](JVMultiCameraViewController& self, const NSError& error) {
            settle(self, std::nullopt);
            CGRect b = self.view()->bounds();
            JVCameraToastView::showError_inView_inPoint(error.localizedDescription(), self.view(),
                { b.size.width / 2, b.size.height / 2 });
        }));
}

void JVMultiCameraViewController::checkPhotoPermision(std::function<void()> allowed)
{
    jv_camera_checkPhotoPermission(std::move(allowed));
}

void JVMultiCameraViewController::withPhotoAccess(std::function<void(JVMultiCameraViewController&, JarvoSmartCamera&)> then)
{
    // With no camera selected the user isn't asked for photo access. After the answer the camera
    // is looked up again, so the action runs on the one selected then.
    if (!currentCamera())
        return;
    checkPhotoPermision(weakly([then](JVMultiCameraViewController& self) {
        // The selection may have moved while the user decided.
        if (auto camera = self.currentCamera())
            then(self, *camera);
    }));
}

void JVMultiCameraViewController::snapShootAction()
{
    withPhotoAccess([](JVMultiCameraViewController& self, JarvoSmartCamera& camera) {
        camera.snapShootToAlbum(self.weakly([](JVMultiCameraViewController& page, const JarvoCameraPhotoItem&) {
            JVCameraToastView::showSuccess_inView(jv_localized("pps_photo_saved"), page.view());
        }), self.weakly([](JVMultiCameraViewController& page, const NSError& error) { page.toastError(error); }));
    });
}

// Covers the selected tile with a centred mark, a pulse while talking or three dots while waiting.
// The slot doubles as the "already shown" flag: if it is filled, or there is no tile, nothing is
// added. Whoever removes the view must also reset the slot, or the mark never shows again.
void JVMultiCameraViewController::showOverlay(std::shared_ptr<UIView>& slot, bool talking)
{
    auto tile = playViewAtIndex(long(m_selectedIndex));
    if (slot || !tile)
        return;
    CGSize size = playViewSize();
    auto overlay = std::make_shared<UIView>(CGRect { 0, 0, size.width, size.height });
    // The cover spans the whole tile, so it must let touches through to what lies below.
    overlay->setUserInteractionEnabled(false);
    overlay->setBackgroundColor(UIColor::clearColor());
    // For a tile of 180 × 100 the mark sits at x = (180 - 60) / 2 = 60 and y = (100 - 60) / 2 =
    // 20.
    CGRect centre { (size.width - kOverlaySide) / 2, (size.height - kOverlaySide) / 2, kOverlaySide, kOverlaySide };
    if (talking) {
        auto pulse = std::make_shared<JVCameraOneWayTalkAnimatingView>(centre);
        overlay->addSubview(pulse);
        pulse->start();
    } else {
        auto circle = std::make_shared<UIView>(centre);
        circle->setBackgroundColor(JV_HexColor(0x313133)->colorWithAlphaComponent(0.7));
        circle->layer()->setCornerRadius(kOverlaySide / 2);
        circle->setClipsToBounds(true);
        // Three dots 4 wide with gaps of 4 span 20 to 40 and, at y 28, reach down to 32, which
        // centres them on 30, the middle of the 60-point circle. Changing kOverlaySide means
        // changing these numbers too.
        for (double x : { 20.0, 28.0, 36.0 }) {
            auto dot = std::make_shared<UIView>(CGRect { x, 28, 4, 4 });
            dot->setBackgroundColor(UIColor::whiteColor());
            dot->layer()->setCornerRadius(2);
            circle->addSubview(dot);
        }
        overlay->addSubview(circle);
    }
    tile->addSubview(overlay);
    slot = overlay;
}

void JVMultiCameraViewController::removeOverlays()
{
    for (auto* slot : { &m_micLoadingView, &m_micAnimateView })
        if (*slot) {
            (*slot)->removeFromSuperview();
            slot->reset();
        }
}

// Press of the mic. The page is locked and the waiting mark shown at once, before permission or
// camera have answered. Every way out after that, whether denied, refused or failed, leaves the
// lock in place; it is the release, through stopTalk, that undoes it.
void JVMultiCameraViewController::startTalk()
{
    auto camera = currentCamera();
    if (!camera)
        return;
    // A locked grid can't be swiped or tapped, so the selected camera stays the one being talked
    // to. The callbacks and stopTalk look the camera up by selection and rely on this.
    m_collectionView->setUserInteractionEnabled(false);
    enableSoundAndRecord(false);
    showOverlay(m_micLoadingView, false);
    // Has to be set before begin() can run, since begin does nothing while it is false.
    m_micHeld = true;
    // The microphone prompt and the camera both answer later: whatever
    // comes after the finger has lifted starts nothing, or ends what it began.
    auto begin = weakly([](JVMultiCameraViewController& self) {
        auto camera = self.currentCamera();
        // If the permission prompt ends the touch, the release has already cleared the flag. A
        // grant that comes afterwards starts no talk, and the user presses again.
        if (!camera || !self.m_micHeld)
            return;
        camera->startTalk(self.weakly([](JVMultiCameraViewController& page) {
            auto camera = page.currentCamera();
            // The release came before the camera's answer. stopTalk may have found isTalking false
            // then and skipped its own stop, so a talk that has started since is ended here.
            if (!page.m_micHeld) {
                if (camera && camera->isTalking())
                    camera->stopTalk();
                page.removeOverlays();
                return;
            }
            // The camera's own speaker stays quiet while the user talks.
            if (camera && camera->isTalking() && !camera->isMuted())
                page.enableMute(true);
            // The two marks live in separate slots, so the waiting one has to be taken off by hand
            // before the pulse goes up, or both would lie on the tile.
            if (page.m_micLoadingView) {
                page.m_micLoadingView->removeFromSuperview();
                page.m_micLoadingView.reset();
            }
            page.showOverlay(page.m_micAnimateView, true);
        }), self.weakly([](JVMultiCameraViewController& page, const NSError& error) {
            // A failure removes just the waiting mark. The grid and the buttons come back when the
            // finger lifts.
            if (page.m_micLoadingView) {
                page.m_micLoadingView->removeFromSuperview();
                page.m_micLoadingView.reset();
            }
            // Let go before the camera answered: the stop is the user's, not a fault.
            if (page.m_micHeld)
                page.toastError(error);
        }));
    });
    if (JVPermissionUtil::microDenied()) {
        JVPermissionUtil::showAppSettingsTip(jv_localized("ipc_errmsg_mic_noauthority"));
        return;
    }
    if (JVPermissionUtil::microNotDetermined()) {
        // The closure is handed over by copy because the answer comes after this method has
        // returned. If access is refused, nothing starts and the release tidies up.
        JVPermissionUtil::requestAccessForMicro([begin](bool granted) {
            if (granted)
                begin();
        });
        return;
    }
    begin();
}

// The mirror of startTalk, which mutes the camera once the talk runs: here the talk is ended first
// and the sound asked for afterwards.
void JVMultiCameraViewController::talkOverAction()
{
    if (!currentCamera())
        return;
    stopTalk();
    enableMute(false);
}

void JVMultiCameraViewController::stopTalk()
{
    // Cleared before the camera check, so a late answer to startTalk finds the mic released even
    // when no camera is selected any more.
    m_micHeld = false;
    auto camera = currentCamera();
    if (!camera)
        return;
    if (m_collectionView)
        m_collectionView->setUserInteractionEnabled(true);
    // The order counts: everything a talk holds is switched on, then the tools go off again if no
    // picture is running. The other way round they would be usable on a stopped tile. Full screen
    // stays on in both cases.
    enableSoundAndRecord(true);
    // A picture that stopped during the talk keeps its tools off.
    if (!camera->isPreviewing())
        enableControlButtons(false);
    // If the camera hasn't answered the press yet there is nothing to stop here; the success
    // callback in startTalk sees the cleared flag and does it.
    if (camera->isTalking())
        camera->stopTalk();
    removeOverlays();
}

void JVMultiCameraViewController::recordAction()
{
    auto camera = currentCamera();
    if (!camera)
        return;
    // The camera's own state decides, not the button's picture, so the tap stays right even if the
    // picture is behind.
    if (camera->isRecording())
        stopRecording();
    else
        startRecording();
}

void JVMultiCameraViewController::startRecording()
{
    withPhotoAccess([](JVMultiCameraViewController& self, JarvoSmartCamera& camera) {
        self.m_recordBtn->startLoading();
        if (self.m_fsControlView)
            self.m_fsControlView->startLoadingControl(JVCameraControlRecord);
        // The tile is remembered by index, so its recording mark goes on the tile the recording
        // was asked for, even if the selection has changed by the time the answer comes.
        std::size_t index = self.m_selectedIndex;
        camera.startRecordToAlbum(self.weakly([index](JVMultiCameraViewController& page) {
            page.m_recordBtn->stopLoadingWithEnabled(true);
            page.stopLandscapeRecordLoading();
            if (auto tile = page.playViewAtIndex(long(index)))
                tile->startRecording();
            // Runs on success and on failure alike. Both read the camera's real state, so a failed
            // start brings back the idle picture and frees the other buttons.
            page.updateRecordState();
        }), self.weakly([](JVMultiCameraViewController& page, const NSError& error) {
            page.m_recordBtn->stopLoadingWithEnabled(true);
            page.stopLandscapeRecordLoading();
            page.updateRecordState();
            page.toastError(error);
        }));
    });
}

// Ends the selected camera's recording. A failed stop also runs `closed`, so whoever waits for it,
// such as the alert before leaving, isn't held up by an error.
void JVMultiCameraViewController::stopRecording(std::function<void()> closed)
{
    auto camera = currentCamera();
    if (!camera || !camera->isRecording()) {
        if (closed)
            closed();
        return;
    }
    m_recordBtn->startLoading();
    if (m_fsControlView)
        m_fsControlView->startLoadingControl(JVCameraControlRecord);
    std::size_t index = m_selectedIndex;
    // Shared by both outcomes: spinners off, mark off the tile, buttons freed, then `closed`. The
    // toast comes after it, so `closed` runs before the user sees the result.
    auto end = [index, closed](JVMultiCameraViewController& page) {
        page.m_recordBtn->stopLoadingWithEnabled(true);
        page.stopLandscapeRecordLoading();
        if (auto tile = page.playViewAtIndex(long(index)))
            tile->stopRecording();
        page.updateRecordState();
        if (closed)
            closed();
    };
    camera->stopRecord(weakly([end](JVMultiCameraViewController& page) {
        end(page);
        JVCameraToastView::showSuccess_inView(jv_localized("pps_video_saved"), page.view());
    }), weakly([end](JVMultiCameraViewController& page, const NSError& error) {
        end(page);
        page.toastError(error);
    }));
}

void JVMultiCameraViewController::showRecordingAlert(std::function<void(bool)> decided)
{
    auto camera = currentCamera();
    // If the recording has ended by itself while the question is open, stopRecording finds nothing
    // to stop and calls `closed` at once, so the decision still goes through.
    jv_camera_askBeforeEndingRecording(camera && camera->isRecording(), "pps_video_shift_tip",
        weakly([](JVMultiCameraViewController& self, std::function<void()> closed) { self.stopRecording(std::move(closed)); }),
        std::move(decided));
}

// Sets the whole bar, the landscape controls and the grid from one question: is the selected
// camera recording? Record itself isn't switched here, so it stays usable to stop, and full screen
// isn't touched, so the page can be turned during a recording.
void JVMultiCameraViewController::updateRecordState()
{
    auto camera = currentCamera();
    bool recording = camera && camera->isRecording();
    if (auto picture = jv_ipc_panel_imageNamed(recording ? kRecordOn : kRecordOff))
        m_recordBtn->setImage(picture, UIControlStateNormal);
    m_recordBtn->setAccessibilityIdentifier(recording ? "jarvo_ipc_record_on" : "jarvo_ipc_record_off");
    for (const auto& b : { m_soundBtn, m_micBtn, m_snapBtn })
        b->setEnabled(!recording);
    if (m_fsControlView) {
        m_fsControlView->setOn_forControl(recording, JVCameraControlRecord);
        for (unsigned control : { JVCameraControlMic, JVCameraControlSound, JVCameraControlSnapshot })
            m_fsControlView->enableControl_isEnabled(control, !recording);
    }
    // The recording methods act on the selected camera. Locking the grid keeps the user from
    // selecting another tile and losing hold of the one that records.
    m_collectionView->setUserInteractionEnabled(!recording);
}

// Neither action sets m_isFullScreen itself; both just turn the device and post the orientation
// notification.
void JVMultiCameraViewController::fullscreenAction()
{
    if (m_isFullScreen)
        portraitAction();
    else
        landscapAction();
}

namespace {
// Through 0 first, so the device hears a turn even when it already held
// the orientation asked for.
void turnDevice(long orientation)
{
    auto device = UIDevice::currentDevice();
    device->setOrientation(0);
    device->setOrientation(orientation);
    // Posted after the final value is set, so a listener that reads the device gets the new
    // orientation and not the 0 in between.
    NSNotificationCenter::defaultCenter().post("UIApplicationDidChangeStatusBarOrientationNotification");
}
} // namespace

// UIKit's device orientations: 3 is landscape left, 1 is upright portrait, and the 0 used on the
// way means unknown.
void JVMultiCameraViewController::landscapAction() { turnDevice(3); }

void JVMultiCameraViewController::portraitAction() { turnDevice(1); }

// --- PTZ and zoom ------------------------------------------------------------

bool JVMultiCameraViewController::shouldShowPtz() const
{
    auto record = recordAt(m_selectedIndex);
    auto points = dpManagerAt(m_selectedIndex);
    if (!record || !points)
        return false;
    // All three must hold. A p2pType of 2 with the PTZ point and without the wireless awake point
    // gives true; a p2pType of 1, or a camera that has the awake point, gives false whatever else
    // it supports.
    return jv_int(record->skills()["p2pType"]) >= 2 && !points->isSupportDP(JarvoSmartCameraWirelessAwakeDPName)
        && points->isSupportDP(JarvoSmartCameraPTZControlDPName);
}

void JVMultiCameraViewController::showPtzView()
{
    if (!m_ptzControlView || !m_isPtzHidden || m_isFullScreen)
        return;
    // Set before the animation because the end of a hide reads this flag. If the pad is shown
    // again while it still slides out, that completion finds false and leaves it visible.
    m_isPtzHidden = false;
    CGRect bounds = view()->bounds();
    double barTop = m_buttonContainer->frame().origin.y;
    double naviBottom = JV_StatusBarHeight() + 44;
    // Half of the height the video leaves free between the navigation bar (44 below the status
    // bar) and the button bar. With the bar at 700, the navigation ending at 64 and a video 200
    // high, this is (700 - 64 - 200) / 2 = 218, and the pad takes it.
    double computed = (barTop - naviBottom - m_collectionView->frame().size.height) * 0.5;
    double h = std::max(kMinPadHeight, computed);
    // Starts just below the view's bottom edge; the animation brings it up until its lower edge
    // meets the button bar.
    m_ptzControlView->setFrame({ 0, bounds.size.height, bounds.size.width, h });
    m_ptzControlView->setHidden(false);
    // When the gap is too small, the pad keeps its minimum height and the video makes room. With
    // the bar at 700 and a video 300 high the gap is 168, so the pad is 180 high and the video
    // moves to y = 700 - 180 - 300 = 220, right on top of the pad.
    bool liftVideo = computed < kMinPadHeight;
    UIView::animateWithDuration_animations(kPadSlide, weakly([h, barTop, liftVideo](JVMultiCameraViewController& self) {
        CGRect pad = self.m_ptzControlView->frame();
        self.m_ptzControlView->setFrame({ pad.origin.x, barTop - h, pad.size.width, h });
        if (liftVideo) {
            CGRect video = self.m_collectionView->frame();
            self.m_collectionView->setFrame({ video.origin.x, barTop - h - video.size.height, video.size.width, video.size.height });
        }
    }));
}

void JVMultiCameraViewController::hidePtzView()
{
    // Also when the pad is already away: in landscape it always is.
    if (m_fsControlView) {
        m_fsControlView->updatePTZControlViewIfisSupportedPTZ(false);
        m_fsControlView->setHiddenForRoom(true);
    }
    if (!m_ptzControlView || m_isPtzHidden)
        return;
    m_isPtzHidden = true;
    // The completion reads the flag again and doesn't simply hide the pad, because showPtzView may
    // have run during the slide.
    UIView::animateWithDuration_animations_completion(kPadSlide, weakly([](JVMultiCameraViewController& self) {
        CGRect pad = self.m_ptzControlView->frame();
        double height = self.view()->bounds().size.height;
        self.m_ptzControlView->setFrame({ pad.origin.x, height, pad.size.width, pad.size.height });
        CGRect video = self.m_collectionView->frame();
        // Puts the video back in the middle of the view, whether or not the pad had lifted it: 300
        // high in a view of 800 gives y = 250.
        self.m_collectionView->setFrame({ video.origin.x, (height - video.size.height) / 2, video.size.width, video.size.height });
    }), weakly([](JVMultiCameraViewController& self, bool) { self.m_ptzControlView->setHidden(self.m_isPtzHidden); }));
}

void JVMultiCameraViewController::updatePtzView()
{
    auto record = recordAt(m_selectedIndex);
    auto points = dpManagerAt(m_selectedIndex);
    if (!record || !points || !m_ptzControlView)
        return;
    // Everything is switched on first, since directions turned off for the previously selected
    // camera would otherwise stay off for this one.
    m_ptzControlView->enableAllDirection();
    bool zoom = points->isSupportDP(kZoomDP);
    for (const auto& b : { m_ptzControlView->zoomInButton(), m_ptzControlView->zoomOutButton() })
        if (b)
            b->setHidden(!zoom);
    unsigned disabled = JVMultiCameraRules::disabledDirections(record->schemaArray(), record->isOnline());
    // disabled is a bit mask. A value of 5 turns off the directions with bits 1 and 4 and leaves 2
    // and 8 usable. The landscape pad gets the same mask and zoom flag, so the two agree.
    for (unsigned bit : { 1u, 2u, 4u, 8u })
        if (disabled & bit)
            m_ptzControlView->disableDirection(int(bit));
    updateLandscapePad(zoom, disabled);
}

// Sends one value to the selected camera. Success passes silently and a failure becomes a toast.
void JVMultiCameraViewController::sendDP(const Value& value, const char* dp)
{
    auto points = dpManagerAt(m_selectedIndex);
    if (!points)
        return;
    points->setValue_forDP(value, dp, nullptr, weakly([](JVMultiCameraViewController& self, const NSError& error) { self.toastError(error); }));
}

void JVMultiCameraViewController::startPTZWithDirection(unsigned bit)
{
    auto points = dpManagerAt(m_selectedIndex);
    // A camera without the PTZ point is sent nothing. The pad's bit is not the value the device
    // takes, so directionValue translates it first.
    if (points && points->isSupportDP(JarvoSmartCameraPTZControlDPName))
        sendDP(Value(JVMultiCameraRules::directionValue(bit)), JarvoSmartCameraPTZControlDPName);
}

void JVMultiCameraViewController::stopPTZ()
{
    auto points = dpManagerAt(m_selectedIndex);
    // Checks the same point as the start, so a stop goes just to cameras that could have been told
    // to turn. Unlike sendDP it passes no failure callback, so a failed stop shows no toast.
    if (points && points->isSupportDP(JarvoSmartCameraPTZControlDPName))
        points->setValue_forDP(Value(true), kPTZStopDP, nullptr, nullptr);
}

// Direction travels as a string on one point, while the stop is a boolean on another. No support
// check is made here; updatePtzView hides the pad's zoom buttons for cameras without the zoom
// point.
void JVMultiCameraViewController::startRoomIn() { sendDP(Value("1"), kZoomDP); }

void JVMultiCameraViewController::startRoomOut() { sendDP(Value("0"), kZoomDP); }

void JVMultiCameraViewController::stopRoom() { sendDP(Value(true), kZoomStopDP); }
