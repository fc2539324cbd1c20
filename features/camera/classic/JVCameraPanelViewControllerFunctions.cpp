// The classic panel's function grids and their actions.

#include "features/camera/classic/JVCameraPanelViewController.h"

#include "features/camera/classic/JVCameraPlaybackViewController.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "features/panel/screens/JVPanelScreenSetters.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSTimeZone.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "sdk/camera/kit/camera/JarvoSmartCameraPending.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/camera/overlay/JVPermissionUtil.h"
#include "uikit/core/JVProgressHUD.h"

namespace {
// Turns taps on the panel's function buttons into camera calls, data point writes and page pushes.
// The permission step can hold a tap back and replay it once access is granted; the recording
// guard then stops whatever would disturb a running recording, and the rest is dispatched by
// action string. Camera answers come later, so buttons are changed at the tap and settled in the
// callbacks. Live view and playback share one camera, and m_isPreview decides whether the time
// line and the pan-and-tilt moves apply.
constexpr const char* kPtzDP = "119";
// Stopping has a point of its own, written with true; it is not a value of the move point.
constexpr const char* kPtzStopDP = "116";
constexpr const char* kLampDP = "138";
} // namespace

// Gathers what the device and camera support as flags and leaves the choice of buttons to
// previewItems. Without a data point manager the motion, ptz and lamp flags are false, and without
// a camera so is talk, so the call works before either exists.
std::vector<JVCameraButtonModel> JVCameraPanelViewController::previewGridViewItems()
{
    JVClassicCameraAbilities abilities;
    auto dp = dpManager();
    abilities.motion = dp && dp->isSupportDP("134");
    abilities.ptz = dp && dp->isSupportDP(kPtzDP);
    abilities.lamp = dp && dp->isSupportDP(kLampDP);
    abilities.talk = m_camera && m_camera->isSupportTalk();
    abilities.listView = isPlaybackWithListView();
    return JVClassicFunctions::previewItems(abilities);
}

// Settles photo library or microphone access for the actions that need it; other actions pass
// untouched. If access was never asked for, the button is marked as not permitted and the system's
// question is put. If it was refused, the same mark is set and the user is pointed to the app
// settings.
void JVCameraPanelViewController::gridView_willTapAction(JVCameraPreviewGridView& grid, const std::string& action,
    const std::string& imageName)
{
    // Only a weak pointer goes into the callback: the system's question can stay open for long,
    // and the grid may be gone when it is answered.
    std::weak_ptr<JVCameraPreviewGridView> weakGrid = std::static_pointer_cast<JVCameraPreviewGridView>(grid.shared_from_this());
    // Replays the held tap after a grant. Rec and mic come back selected, photo does not, because
    // a snapshot has no lasting on state. The final true makes the replay a start for rec and mic.
    // The raw this is used only inside the weakly() wrappers below, which hand over a live
    // controller.
    auto grant = [this, weakGrid, action, imageName](bool granted) {
        auto g = weakGrid.lock();
        if (!granted || !g)
            return;
        g->setPermissonWithName_isOn_isSelect(imageName, true, action != "photo");
        gridView_didTapAction(*g, action, imageName, true);
    };
    // Both actions save to the album, so both need the photo library.
    if (action == "rec" || action == "photo") {
        if (JVPermissionUtil::isPhotoLibraryNotDetermined()) {
            grid.setPermissonWithName_isOn_isSelect(imageName, false, false);
            JVPermissionUtil::requestPhotoPermission(weakly([grant](JVCameraPanelViewController&, bool granted) { grant(granted); }));
        } else if (JVPermissionUtil::isPhotoLibraryDenied()) {
            grid.setPermissonWithName_isOn_isSelect(imageName, false, false);
            JVPermissionUtil::showAppSettingsTip(jv_localized("ipc_errmsg_photos_noauthority"));
        } else if (!grid.hasPermission(imageName)) {
            // Granted since (in the system settings): this tap counts.
            grid.setPermissonWithName_isOn_isSelect(imageName, true, grid.isSelected(imageName));
        }
    } else if (action == "mic") {
        if (JVPermissionUtil::microNotDetermined()) {
            grid.setPermissonWithName_isOn_isSelect(imageName, false, false);
            JVPermissionUtil::requestAccessForMicro(weakly([grant](JVCameraPanelViewController&, bool granted) { grant(granted); }));
        } else if (JVPermissionUtil::microDenied()) {
            grid.setPermissonWithName_isOn_isSelect(imageName, false, false);
            JVPermissionUtil::showAppSettingsTip(jv_localized("ipc_errmsg_mic_noauthority"));
        } else if (!grid.hasPermission(imageName)) {
            // As with photos, access given later in the system settings lifts the mark here, and
            // the button's selection is kept.
            grid.setPermissonWithName_isOn_isSelect(imageName, true, grid.isSelected(imageName));
        }
    }
}

// Lets a tap through to doGridAction unless a recording runs. During a recording only rec passes,
// since that tap is what ends it.
void JVCameraPanelViewController::gridView_didTapAction(JVCameraPreviewGridView& grid, const std::string& action,
    const std::string& imageName, bool isSelect)
{
    if (m_camera && m_camera->isRecording() && action != "rec") {
        // The tap's own toggle is undone; the recording is asked about.
        if (grid.items().size() && isSelect)
            for (const auto& item : grid.items())
                if (item.imageName == imageName && item.needSelect)
                    grid.selectButton(imageName, false);
        // No follow-up is handed over, unlike in didPressTitle and stepDay, so the blocked action
        // is not queued behind the question.
        showRecordingAlert(nullptr);
        return;
    }
    doGridAction(action, isSelect);
}

// isSelect is the button's state after the tap and counts only for rec and mic, where true starts
// and false stops. An action string without a branch does nothing.
void JVCameraPanelViewController::doGridAction(const std::string& action, bool isSelect)
{
    if (action == "move") {
        moveAction();
    } else if (action == "photo") {
        photoAction();
    } else if (action == "rec") {
        videoAction(isSelect);
    } else if (action == "mic") {
        talkAction(isSelect);
    } else if (action == "bulb") {
        bulbAction();
    } else if (action == "arrow") {
        // The time line, calendar and time label are added to the view after the pad, so it has to
        // be raised as well as shown.
        m_ptzView->show();
        view()->bringSubviewToFront(m_ptzView.get());
    } else if (action == "date") {
        calendarAction();
    } else if (action == "playback") {
        goPlayback();
    } else if (action == "cloud") {
        cloudAction();
    }
}

// The page is reached only through its registered name and JVPanelScreenSetters. If the class is
// not registered, lacks that interface, or there is no navigation controller, the tap ends
// quietly. The device id is set before the push so that the page has it when it appears.
void JVCameraPanelViewController::cloudAction()
{
    // By name: the cloud page is a module of its own.
    auto page = ClassRegistry::shared().createAs<UIViewController>("JVCameraCloudViewController");
    auto setters = std::dynamic_pointer_cast<JVPanelScreenSetters>(page);
    auto nav = navigationController();
    if (!page || !setters || !nav)
        return;
    setters->setDevId(devId());
    nav->pushViewController(page, true);
}

// Alarm settings are opened by the SDK's delegate, not by this panel. Without a delegate, a device
// or its model the tap has no effect.
void JVCameraPanelViewController::moveAction()
{
    auto delegate = JVCameraPanelSDK::sharedInstance()->delegate();
    auto device = smartDevice();
    if (delegate && device && device->deviceModel())
        delegate->deviceGotoAlarmSettingPanel(device->deviceModel());
}

// The playback page gets its camera before the push, so it is there when the page's view loads.
void JVCameraPanelViewController::goPlayback()
{
    auto nav = navigationController();
    if (!nav || !camera())
        return;
    auto page = std::make_shared<JVCameraPlaybackViewController>();
    page->setCamera(camera());
    nav->pushViewController(page, true);
}

// The button stays disabled from the tap until one of the two callbacks enables it, which keeps a
// second tap from asking for another snapshot meanwhile. A failure also clears the selection.
void JVCameraPanelViewController::photoAction()
{
    if (!m_camera)
        return;
    m_previewGrid->enableButton("jv_camera_photo_icon", false);
    auto self = sharedFromThis<JVCameraPanelViewController>();
    // The answer is awaited even if the panel closes meanwhile.
    m_camera->snapShootToAlbum(
        [self](const JarvoCameraPhotoItem&) {
            self->m_previewGrid->enableButton("jv_camera_photo_icon", true);
            JVProgressHUD::showSuccessMessage(jv_localized("pps_photo_saved"), nullptr, nullptr);
        },
        [self](const NSError&) {
            self->m_previewGrid->enableButton("jv_camera_photo_icon", true);
            self->m_previewGrid->selectButton("jv_camera_photo_icon", false);
            self->showError(jv_localized("fail"));
        });
}

// Starts or stops a recording into the album. Rec is disabled first and comes back with the
// answer, so a start and a stop cannot overlap. The grid is picked once at the tap and captured,
// so the callbacks settle that same grid even if the mode has changed by then.
void JVCameraPanelViewController::videoAction(bool start)
{
    if (!m_camera)
        return;
    auto grid = currentGrid();
    grid->enableButton("jv_camera_rec_icon", false);
    // Undoes what a started recording did to the screen; both outcomes of a stop use it. The mic
    // button is set from the camera's talk state, because a talk may have gone on through the
    // recording.
    auto restore = [](JVCameraPanelViewController& self, const std::shared_ptr<JVCameraPreviewGridView>& g) {
        self.m_recodingView->hide();
        g->setAllButtonEnable(true);
        g->selectButton("jv_camera_rec_icon", false);
        if (self.m_camera && self.m_camera->isTalking())
            self.m_previewGrid->selectButton("jv_camera_mic_icon", true);
        self.m_mask->setHidden(false);
        // Live view has no time line to bring back.
        if (!self.m_isPreview)
            self.m_timeLine->setHidden(false);
        self.layoutViews();
    };
    if (start) {
        m_camera->startRecordToAlbum(weakly([grid](JVCameraPanelViewController& self) {
            // The order matters: everything off, then rec on again. The other way round rec would
            // be disabled too, and the grid could no longer stop the recording.
            grid->setAllButtonEnable(false);
            grid->enableButton("jv_camera_rec_icon", true);
            grid->selectButton("jv_camera_rec_icon", true);
            // While recording only the rec button works; the video's controls go.
            self.m_recodingView->show();
            self.view()->bringSubviewToFront(self.m_recodingView.get());
            self.m_mask->setHidden(true);
            if (!self.m_isPreview)
                self.m_timeLine->setHidden(true);
            self.layoutViews();
        }),
            weakly([grid](JVCameraPanelViewController& self, const NSError&) {
                // Only rec needs settling here, since the other buttons and the overlays change
                // only once the recording has really started.
                self.showError(jv_localized("ipc_errmsg_record_failed"));
                grid->enableButton("jv_camera_rec_icon", true);
                grid->selectButton("jv_camera_rec_icon", false);
            }));
        return;
    }
    // Held strongly, unlike for the start, so that closing the file is still answered and the
    // views that restore touches still exist.
    auto self = sharedFromThis<JVCameraPanelViewController>();
    m_camera->stopRecord(
        [self, grid, restore] {
            restore(*self, grid);
            JVProgressHUD::showSuccessMessage(jv_localized("pps_video_saved"), nullptr, nullptr);
        },
        [self, grid, restore](const NSError&) {
            // The screen is restored after a failed stop as well. Without that the whole grid
            // would stay disabled: the start switched the other buttons off and this tap switched
            // off rec.
            self->showError(jv_localized("ipc_errmsg_record_failed"));
            restore(*self, grid);
        });
}

// Stopping takes effect at once, while starting answers through a callback. Talk can be switched
// from the grid and from the controls over the video, so each outcome updates both mic buttons,
// whichever was tapped.
void JVCameraPanelViewController::talkAction(bool start)
{
    if (!m_camera)
        return;
    m_previewGrid->enableButton("jv_camera_mic_icon", false);
    if (!start) {
        m_camera->stopTalk();
        m_previewGrid->enableButton("jv_camera_mic_icon", true);
        m_previewGrid->selectButton("jv_camera_mic_icon", false);
        // The mask gets the camera's own state, not an assumed false.
        m_mask->setMicOn(m_camera->isTalking());
        return;
    }
    m_camera->startTalk(weakly([](JVCameraPanelViewController& self) {
        self.m_previewGrid->enableButton("jv_camera_mic_icon", true);
        self.m_previewGrid->selectButton("jv_camera_mic_icon", true);
        self.m_mask->setMicOn(self.m_camera && self.m_camera->isTalking());
        // One-way talk and sound never run together.
        if (self.m_camera && !self.m_camera->isMuted() && !self.isTwoWayTalk()) {
            // The same follow-up serves success and failure, so the sound button shows what the
            // camera really did. Example: sound on and one-way talk started gives
            // enableMute(true), then followMute.
            auto follow = self.weakly([](JVCameraPanelViewController& page) { page.followMute(); });
            self.m_camera->enableMute(true, follow, [follow](const NSError&) { follow(); });
        }
    }),
        weakly([](JVCameraPanelViewController& self, const NSError& error) {
            self.m_previewGrid->enableButton("jv_camera_mic_icon", true);
            self.m_previewGrid->selectButton("jv_camera_mic_icon", false);
            self.m_mask->setMicOn(self.m_camera && self.m_camera->isTalking());
            // A talk stopped before it began (the sound switched on) did not fail.
            if (error.code() != JarvoSmartCameraPending::kStopped)
                self.showError(jv_localized("ipc_errmsg_mic_failed"));
        }));
}

// Toggles the sound and keeps the other half of talkAction's rule: sound coming on ends a one-way
// talk, while a two-way talk goes on.
void JVCameraPanelViewController::soundAction()
{
    if (!m_camera)
        return;
    // Read before the request, because enableMute may already have changed it when the talk check
    // below needs the old state. Example: muted and talking one way gives wasMuted true, so the
    // sound is switched on and the talk stopped.
    bool wasMuted = m_camera->isMuted();
    auto follow = weakly([](JVCameraPanelViewController& self) { self.followMute(); });
    m_camera->enableMute(!wasMuted, follow, weakly([follow](JVCameraPanelViewController& self, const NSError&) {
        follow();
        self.showError(jv_localized("ipc_errmsg_speaker_failed"));
    }));
    if (wasMuted && m_camera->isTalking() && !isTwoWayTalk()) {
        m_camera->stopTalk();
        m_previewGrid->selectButton("jv_camera_mic_icon", false);
        m_mask->setMicOn(false);
    }
}

// Returns true if a switch was requested, not if it succeeded. With videoNum() below 2 there is
// nothing to switch between, and the answer is false.
bool JVCameraPanelViewController::hdAction()
{
    if (!m_camera || m_camera->videoNum() < 2)
        return false;
    // Both callbacks work from the value at the tap. m_isHdOn and the mask move to the new
    // definition only when the camera confirms it; a failure writes the old one again.
    bool was = m_isHdOn;
    m_camera->enableHD(!was, weakly([was](JVCameraPanelViewController& self) {
        self.m_isHdOn = !was;
        self.m_mask->setHD(!was);
    }),
        weakly([was](JVCameraPanelViewController& self, const NSError&) {
            self.m_isHdOn = was;
            self.m_mask->setHD(was);
            self.showError(jv_localized("ipc_errmsg_change_definition_failed"));
        }));
    return true;
}

// Writes the opposite of the lamp point's current value. Either outcome sets the button through
// followLamp, so it ends up showing the point's value.
void JVCameraPanelViewController::bulbAction()
{
    if (!dpManager())
        return;
    bool on = dpManager()->valueForDP(kLampDP).boolValue();
    dpManager()->setValue_forDP(Value(!on), kLampDP, weakly([](JVCameraPanelViewController& self, const Value&) { self.followLamp(); }),
        weakly([](JVCameraPanelViewController& self, const NSError& e) {
            // The tap turned the button; a refused write turns it back.
            self.followLamp();
            self.showError(e.localizedDescription());
        }));
}

// The lamp button is lit while the camera's lamp is: its look follows the
// lamp point, not the taps.
void JVCameraPanelViewController::followLamp()
{
    // Without a lamp point there is no state to follow, and the grid may not be built yet.
    if (m_previewGrid && dpManager() && dpManager()->isSupportDP(kLampDP))
        m_previewGrid->selectButton("jv_camera_lamp_icon", dpManager()->valueForDP(kLampDP).boolValue());
}

// Pauses or resumes playback. The playback grid's rec button goes along: a pause disables it at
// once, while a resume enables it only after the camera has confirmed.
void JVCameraPanelViewController::playbackAction()
{
    if (!m_camera || !m_playbackGrid)
        return;
    bool paused = m_camera->isPlaybackPuased();
    // The new look at once; a failure puts the camera's own state back.
    m_mask->setPaused(!paused);
    m_timeLine->setPaused(!paused);
    // Asks the camera again at the time of the failure instead of reusing the value from the tap,
    // which may be out of date by then. Example: a failed resume reads paused, so mask and time
    // line go back to paused.
    auto restore = [](JVCameraPanelViewController& self) {
        bool now = self.m_camera && self.m_camera->isPlaybackPuased();
        self.m_mask->setPaused(now);
        self.m_timeLine->setPaused(now);
    };
    if (paused) {
        m_camera->resumePlayback(weakly([](JVCameraPanelViewController& self) {
            self.m_playbackGrid->enableButton("jv_camera_rec_icon", true);
        }),
            weakly([restore](JVCameraPanelViewController& self, const NSError&) {
                self.showError(jv_localized("ipc_errmsg_record_play_failed"));
                restore(self);
                self.m_playbackGrid->enableButton("jv_camera_rec_icon", false);
            }));
        return;
    }
    // Disabled before the answer, so no recording can be started while the pause is under way; a
    // failed pause gives it back.
    m_playbackGrid->enableButton("jv_camera_rec_icon", false);
    m_camera->pausePlayback([] { }, weakly([restore](JVCameraPanelViewController& self, const NSError&) {
        self.showError(jv_localized("ipc_errmsg_record_pause_failed"));
        restore(self);
        self.m_playbackGrid->enableButton("jv_camera_rec_icon", true);
    }));
}

// --- Pan and tilt -------------------------------------------------------------------

void JVCameraPanelViewController::startPtz(unsigned swipe)
{
    if (!m_isPreview || !dpManager() || !dpManager()->isSupportDP(kPtzDP))
        return;
    dpManager()->setValue_forDP(Value(JVClassicFunctions::ptzValueForSwipe(swipe)), kPtzDP, [](const Value&) { },
        [](const NSError&) { });
}

// Uses the same guard as startPtz, so a stop goes out under the same conditions as a move.
void JVCameraPanelViewController::stopPtz()
{
    if (!m_isPreview || !dpManager() || !dpManager()->isSupportDP(kPtzDP))
        return;
    dpManager()->setValue_forDP(Value(true), kPtzStopDP, [](const Value&) { }, [](const NSError&) { });
}

// The pad's direction is turned into a swipe direction so that both take the same path, but
// without the reversal that swipes get.
void JVCameraPanelViewController::startPtzFromPad(unsigned pad) { startPtz(JVClassicFunctions::swipeForPad(pad)); }

// Reversed first, because the camera turns against the finger.
void JVCameraPanelViewController::swipeInLandscape(unsigned swipe)
{
    startPtz(JVClassicFunctions::reverseDirection(swipe));
}
