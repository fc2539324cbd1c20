// The fisheye cloud page's controls: sound at the video's corner, and the
// bar's snapshot, pause and record, each enabled by what plays.

#include "features/camera/fisheye/JVFisheyeVideo.h"
#include "features/camera/panel/JVCameraAlbumFlash.h"
#include "features/camera/fisheye/JVSingleHalfFisheyeCloudViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/camera/toolbar/JVCameraToolBarPanelItem.h"
#include "uikit/core/JVUIKitFunctions.h"

std::shared_ptr<JVCameraToolBarButtonItem> JVSingleHalfFisheyeCloudViewController::toolBarButtonItemWithName(
    const std::string& name, CloudAction action, const char* identifier)
{
    // A caller names just a method of this page; the lambda turns that member pointer into a call
    // on the page it is handed. The pointer is captured by value, so the item does not depend on
    // the caller's variables.
    return jv_camera_toolBarButtonItemWithName(name, sharedFromThis<JVSingleHalfFisheyeCloudViewController>(),
        [action](JVSingleHalfFisheyeCloudViewController& p) { (p.*action)(); }, identifier);
}

void JVSingleHalfFisheyeCloudViewController::setUpControls()
{
    // The order is a contract: the positions are kSnapshot 0, kPause 1 and kRecord 2, and the
    // update methods address the buttons by these indexes. An item put in between would make
    // updatePauseState redraw the wrong button.
    m_controlBar->setItems({
        toolBarButtonItemWithName("tool_snapshoot", &JVSingleHalfFisheyeCloudViewController::snapAction, "jarvo_ipc_cloud_snap"),
        toolBarButtonItemWithName("tool_pause", &JVSingleHalfFisheyeCloudViewController::pauseAction, "jarvo_ipc_cloud_pause"),
        toolBarButtonItemWithName("tool_recordoff", &JVSingleHalfFisheyeCloudViewController::recordAction, "jarvo_ipc_cloud_record"),
    });
    // The labels follow the same order as the items. The loop stops at the shorter of the two
    // lists, so a bar with two buttons would get the first two labels.
    const char* labels[] = { "ipc_panel_button_screenshot", "ipc_panel_button_pause", "ipc_panel_button_record" };
    auto buttons = m_controlBar->itemButtons();
    for (std::size_t i = 0; i < buttons.size() && i < 3; ++i)
        buttons[i]->setAccessibilityLabel(jv_localized(labels[i]));
    m_soundButton->setItem(
        toolBarButtonItemWithName("tool_soundoff", &JVSingleHalfFisheyeCloudViewController::soundAction, "jarvo_ipc_cloud_speaker"));
    m_soundButton->setAccessibilityLabel(jv_localized("ipc_panel_button_sound_off"));
}

// A blunt switch that ignores pause and recording. The finer rules come back through
// updatePauseState and updateRecordState, as at the end of a drag that seeks nothing.
void JVSingleHalfFisheyeCloudViewController::enableAllControl(bool enabled)
{
    m_controlBar->enableAllButton(enabled);
    m_soundButton->setEnabled(enabled);
}

void JVSingleHalfFisheyeCloudViewController::updateSoundState()
{
    bool muted = presenter()->isMuted();
    // The flag is read before the item is swapped and written back afterwards, so changing the
    // picture cannot turn on a button that pause or recording has turned off.
    bool enabled = m_soundButton->isEnabled();
    m_soundButton->setItem(toolBarButtonItemWithName(muted ? "tool_soundoff" : "tool_soundon", &JVSingleHalfFisheyeCloudViewController::soundAction,
        "jarvo_ipc_cloud_speaker"));
    m_soundButton->setAccessibilityLabel(jv_localized(muted ? "ipc_panel_button_sound_off" : "ipc_panel_button_sound_on"));
    m_soundButton->setEnabled(enabled);
}

void JVSingleHalfFisheyeCloudViewController::updatePauseState()
{
    bool paused = presenter()->isPaused();
    auto item = toolBarButtonItemWithName(paused ? "tool_play" : "tool_pause",
        &JVSingleHalfFisheyeCloudViewController::pauseAction,
        paused ? "jarvo_ipc_cloud_record_play" : "jarvo_ipc_cloud_record_pause");
    m_controlBar->setItem_atIndex(item, kPause);
    // Indexes straight into the bar's buttons, so setUpControls must have filled the bar before;
    // the test covers a null button, not a short list.
    if (auto button = m_controlBar->itemButtons()[kPause])
        button->setAccessibilityLabel(jv_localized(paused ? "ipc_panel_button_play" : "ipc_panel_button_pause"));
    // While paused, sound, snapshot and record go off, but the pause button is left alone because
    // it now carries the play item and is the way back.
    m_soundButton->setEnabled(!paused);
    m_controlBar->enableButton_atIndex(!paused, kSnapshot);
    m_controlBar->enableButton_atIndex(!paused, kRecord);
}

void JVSingleHalfFisheyeCloudViewController::updateRecordState()
{
    bool recording = presenter()->isRecording();
    m_controlBar->setItem_atIndex(toolBarButtonItemWithName(                              recording ? "tool_recordon" : "tool_recordoff",
                                      &JVSingleHalfFisheyeCloudViewController::recordAction,
                                      recording ? "jarvo_ipc_cloud_record_on" : "jarvo_ipc_cloud_record_off"),
        kRecord);
    // The badge is centred across the view, 23 points below the navigation bar: with a view 390
    // wide and a bar 88 high it sits at (195, 111).
    if (recording)
        m_recordingView->showInView_postion(view(), { view()->bounds().size.width / 2, JV_NaviBarHeight() + 23 });
    else
        m_recordingView->hide();
    // The record button is left out of this rule on purpose of the flow: while a recording runs it
    // is the control that ends it, whereas pause, snapshot and sound stay off until the recording
    // has stopped.
    bool free = !recording && presenter()->isPlaying();
    m_controlBar->enableButton_atIndex(free, kPause);
    m_controlBar->enableButton_atIndex(free, kSnapshot);
    m_soundButton->setEnabled(free);
}

void JVSingleHalfFisheyeCloudViewController::soundAction()
{
    bool muted = presenter()->isMuted();
    m_soundButton->startLoading();
    // The answer is moved to the main queue before any view is touched. The inner block takes the
    // page as a fresh argument and copies the error, since references from the outer callback may
    // be gone when the queue runs it. On an error the old picture stays, matching the unchanged
    // sound.
    presenter()->mute(!muted, weakly([](JVSingleHalfFisheyeCloudViewController& self, const std::optional<NSError>& error) {
        DispatchQueue::main()->async(self.weakly([error](JVSingleHalfFisheyeCloudViewController& page) {
            page.m_soundButton->stopLoading();
            if (error)
                JVCameraToastView::showError_inView(jv_localized("ipc_errmsg_speaker_failed"), page.view());
            else
                page.updateSoundState();
        }));
    }));
}

void JVSingleHalfFisheyeCloudViewController::snapAction()
{
    // Loading starts inside the lambda, so as long as the permission check has not run it the
    // button does not spin. Nothing in this method ends the loading; that belongs to whoever
    // receives the snapshot's result.
    checkPhotoPermision(weakly([](JVSingleHalfFisheyeCloudViewController& self) {
        self.m_controlBar->startLoadingAtIndex(kSnapshot);
        self.m_surface->snapshot();
    }));
}

void JVSingleHalfFisheyeCloudViewController::checkPhotoPermision(std::function<void()> allowed)
{
    jv_camera_checkPhotoPermission(std::move(allowed));
}

void JVSingleHalfFisheyeCloudViewController::pauseAction()
{
    // Pausing goes through the recording question first, so a running recording is closed before
    // the stream halts. isPaused is read after the answer, not at the tap, because the state may
    // change while the alert is open.
    showRecordingAlert(weakly([](JVSingleHalfFisheyeCloudViewController& self, bool proceed) {
        if (!proceed)
            return;
        auto done = self.weakly([](JVSingleHalfFisheyeCloudViewController& page, const std::optional<NSError>& error) {
            if (error)
                page.toastError(error);
            else
                page.updatePauseState();
        });
        if (self.presenter()->isPaused())
            self.presenter()->resumePlay(done);
        else
            self.presenter()->pausePlay(done);
    }));
}

void JVSingleHalfFisheyeCloudViewController::recordAction()
{
    // Whether to start or stop is decided inside the lambda, from the state at the moment the
    // permission check lets it run.
    checkPhotoPermision(weakly([](JVSingleHalfFisheyeCloudViewController& self) {
        if (self.presenter()->isRecording())
            self.stopRecord();
        else
            self.startRecord();
    }));
}

void JVSingleHalfFisheyeCloudViewController::startRecord()
{
    // There is no callback here: the page redraws at once from isRecording, so if the presenter
    // did not start, the button simply shows the off picture again.
    presenter()->startRecordToSandBoxAlbum();
    updateRecordState();
}

// `closed` is the caller's continuation and runs on each path here: at once when nothing records,
// otherwise last in the callback, after a failure too. Without that, a pause or seek waiting
// behind the question would hang when saving fails.
void JVSingleHalfFisheyeCloudViewController::stopRecord(std::function<void()> closed)
{
    if (!presenter()->isRecording()) {
        if (closed)
            closed();
        return;
    }
    m_controlBar->startLoadingAtIndex(kRecord);
    presenter()->stopRecordToSandBoxAlbum(
        weakly([closed](JVSingleHalfFisheyeCloudViewController& self, const std::optional<NSError>& error) {
            self.m_controlBar->stopLoadingAtIndex(kRecord);
            self.updateRecordState();
            // The thumbnail is fetched only after a successful stop; asked for earlier, the latest
            // resource could still be an older picture.
            if (error)
                self.toastError(error);
            else
                self.m_albumFlash->showFlashAlbumEntranceView_isVideo(
                    JarvoCameraPhotoStorage::sharedStorage().fetchLatestResourceThumbnail(), true);
            if (closed)
                closed();
        }));
}

void JVSingleHalfFisheyeCloudViewController::showRecordingAlert(std::function<void(bool proceed)> decided)
{
    jv_camera_askBeforeEndingRecording(presenter()->isRecording(), "pps_video_shift_tip",
        weakly([](JVSingleHalfFisheyeCloudViewController& self, std::function<void()> closed) {
            self.stopRecord(std::move(closed));
        }), std::move(decided));
}
