// The live page's tools: sound, definition, snapshot, recording (and the
// guard every way out of the stream passes), siren, privacy, the PTZ pad.

#include "features/camera/live/page/JVCameraViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "platform/foundation/NSFileManager.h"

namespace {
std::string describe(const std::optional<NSError>& error)
{
    return error ? error->localizedDescription() : std::string();
}
} // namespace

void JVCameraViewController::toast(const std::string& text, bool error)
{
    // Over the picture, clear of the controls below it (the microphone sits
    // where the page's middle falls); in full screen the picture is the page.
    CGPoint at = view()->bounds().center();
    if (isPortrait() && m_videoArea && !m_videoArea->isHidden())
        at = m_videoViewCenterPoint;
    if (error)
        JVCameraToastView::showError_inView_inPoint(text, view(), at);
    else
        JVCameraToastView::showSuccess_inView_inPoint(text, view(), at);
}

void JVCameraViewController::updateSoundState()
{
    if (!m_soundBtn)
        return;
    bool muted = presenter()->isMuted();
    if (auto picture = jv_ipc_panel_imageNamed(muted ? "jv_camera_tool_soundoff_normal" : "jv_camera_tool_soundon_normal"))
        m_soundBtn->setImage(picture, UIControlStateNormal);
    m_soundBtn->setAccessibilityIdentifier(muted ? "jarvo_ipc_speaker_off" : "jarvo_ipc_speaker_on");
    updateLandscapeControls();
}

void JVCameraViewController::updateHDState()
{
    if (!m_hdButton)
        return;
    bool hd = presenter()->isHD();
    if (auto picture = jv_ipc_panel_imageNamed(hd ? "jv_camera_control_hd_normal" : "jv_camera_control_sd_normal"))
        m_hdButton->setImage(picture, UIControlStateNormal);
    m_hdButton->setAccessibilityIdentifier(hd ? "jarvo_ipc_hd" : "jarvo_ipc_sd");
    updateLandscapeControls();
}

// After a snapshot, done or not: the button and its landscape twin rest again.
void JVCameraViewController::updateSnapState()
{
    m_snapBtn->stopLoadingWithEnabled(m_controlsEnabled);
    m_fsControlView->stopLoadingControl(JVCameraControlSnapshot);
    updateLandscapeControls();
}

void JVCameraViewController::updateRecordState()
{
    if (!m_recordBtn)
        return;
    bool recording = presenter()->isRecording();
    if (auto picture = jv_ipc_panel_imageNamed(recording ? "jv_camera_tool_recordon_normal" : "jv_camera_tool_recordoff_normal"))
        m_recordBtn->setImage(picture, UIControlStateNormal);
    m_recordBtn->setAccessibilityIdentifier(recording ? "jarvo_ipc_record_on" : "jarvo_ipc_record_off");
    // A recording holds the other tools until it stops.
    bool others = !recording && presenter()->connectState() == JVCameraConnectStateConnected && m_controlsEnabled;
    for (const std::shared_ptr<UIButton>& b : { std::shared_ptr<UIButton>(m_micBtn), std::shared_ptr<UIButton>(m_snapBtn),
             std::shared_ptr<UIButton>(m_soundBtn), std::shared_ptr<UIButton>(m_hdButton), m_fullScreenBtn })
        b->setEnabled(others);
    // The ways out ask before a recording ends; until then they rest.
    if (m_entryBar)
        for (const auto& entry : m_entryBar->subviews())
            if (auto button = std::dynamic_pointer_cast<UIButton>(entry))
                button->setEnabled(!recording);
    if (recording)
        m_recordingView->showInView_postion(view(), { JV_ScreenWidth() * 0.5, JV_NaviBarHeight() + 23 });
    else
        m_recordingView->hide();
    updateLandscapeControls();
}

void JVCameraViewController::updateSirenItem(std::optional<bool> on, bool enabled)
{
    if (!m_sirenItem)
        return;
    // Changed through the bar's own handle: the bar draws an item again
    // only when such a handle is let go, so a change made on the kept item
    // alone left the siren disabled after the camera connected.
    JVNavigationBarItemPtr item = m_sirenItem;
    for (const auto& shown : jv_topBarRightItems(*this))
        if (shown && shown.get() == m_sirenItem.get())
            item = shown;
    // An icon: the label says what a screen reader reads of it.
    bool sounding = on.value_or(presenter()->dpManager()->valueForDP(JVCameraLiveDP::kSiren).boolValue());
    item->setAccessibilityLabel(jv_localized(sounding ? "ipc_siren_on" : "ipc_siren_title"));
    item->setStatus(!enabled ? 2 : sounding ? 4 : 0);
}

void JVCameraViewController::soundAction()
{
    // The speaker cannot come on under a one-way talk: the talk ends first.
    if (!presenter()->isTwoWayTalk() && presenter()->isTalking())
        micLongPressActionOver();
    m_soundBtn->startLoading();
    // The landscape twin waits too, so a second tap there sends nothing.
    m_fsControlView->startLoadingControl(JVCameraControlSound);
    bool muted = !presenter()->isMuted();
    presenter()->enableMuted(muted, weakly([](JVCameraViewController& self, const std::optional<NSError>& error) {
        self.m_soundBtn->stopLoadingWithEnabled(self.m_controlsEnabled);
        self.m_fsControlView->stopLoadingControl(JVCameraControlSound);
        self.updateSoundState();
        if (error)
            self.toast(describe(error), true);
    }));
}

void JVCameraViewController::hdAction()
{
    // One video channel: there is no other definition to switch to.
    if (auto camera = presenter()->camera(); camera && camera->videoNum() < 2)
        return;
    m_hdButton->startLoading();
    m_fsControlView->startLoadingControl(JVCameraControlHD);
    presenter()->enableHD(!presenter()->isHD(), weakly([](JVCameraViewController& self, const std::optional<NSError>& error) {
        self.m_hdButton->stopLoadingWithEnabled(self.m_controlsEnabled);
        self.m_fsControlView->stopLoadingControl(JVCameraControlHD);
        self.updateHDState();
        if (error)
            self.toast(describe(error), true);
    }));
}

void JVCameraViewController::snapShootAction()
{
    checkPhotoPermision(weakly([](JVCameraViewController& self) {
        self.m_snapBtn->startLoading();
        self.m_fsControlView->startLoadingControl(JVCameraControlSnapshot);
        self.presenter()->snapShoot(self.weakly([](JVCameraViewController& self, const std::optional<NSError>& error) {
            self.updateSnapState();
            if (error) {
                // A full disk says so; other failures say the picture was not taken.
                self.toast(jv_localized(NSFileManager::isOutOfSpace(*error) ? "ipc_errmsg_snapshot_disk_full"
                                                                           : "ipc_errmsg_snapshot_failed"),
                    true);
                return;
            }
            self.showFlashAlbumEntranceView_isVideo(JarvoCameraPhotoStorage::sharedStorage().fetchLatestResourceThumbnail(), false);
            self.flashVideo();
        }));
    }));
}

void JVCameraViewController::recordAction()
{
    checkPhotoPermision(weakly([](JVCameraViewController& self) {
        if (self.presenter()->isRecording())
            self.stopRecord();
        else
            self.startRecord();
    }));
}

void JVCameraViewController::startRecord()
{
    if (presenter()->isRecording())
        return;
    m_recordBtn->startLoading();
    m_fsControlView->startLoadingControl(JVCameraControlRecord);
    presenter()->startRecord(weakly([](JVCameraViewController& self, const std::optional<NSError>& error) {
        // The link may have gone while the recording started.
        self.m_recordBtn->stopLoadingWithEnabled(
            self.presenter()->connectState() == JVCameraConnectStateConnected && self.m_controlsEnabled);
        self.m_fsControlView->stopLoadingControl(JVCameraControlRecord);
        if (error)
            self.toast(describe(error), true);
        self.updateRecordState();
    }));
}

void JVCameraViewController::stopRecord(std::function<void()> closed)
{
    if (closed)
        m_recordClosed.push_back(std::move(closed));
    if (m_stoppingRecord)
        return;
    if (!presenter()->isRecording()) {
        auto waiting = std::move(m_recordClosed);
        m_recordClosed.clear();
        for (auto& f : waiting)
            f();
        return;
    }
    m_stoppingRecord = true;
    m_recordBtn->startLoading();
    m_fsControlView->startLoadingControl(JVCameraControlRecord);
    presenter()->stopRecord(weakly([](JVCameraViewController& self, const std::optional<NSError>& error) {
        self.m_stoppingRecord = false;
        self.m_recordBtn->stopLoadingWithEnabled(true);
        self.m_fsControlView->stopLoadingControl(JVCameraControlRecord);
        self.updateRecordState();
        if (error)
            self.toast(describe(error), true);
        else
            self.showFlashAlbumEntranceView_isVideo(JarvoCameraPhotoStorage::sharedStorage().fetchLatestResourceThumbnail(), true);
        auto waiting = std::move(self.m_recordClosed);
        self.m_recordClosed.clear();
        for (auto& f : waiting)
            f();
    }));
}

void JVCameraViewController::showRecordingAlert(std::function<void(bool)> decided)
{
    if (!presenter()->isRecording() && !m_stoppingRecord) {
        decided(true);
        return;
    }
    JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("pps_video_shift_tip"), "", nullptr, JVAlertViewStyle::Alert, { jv_localized("Confirm") },
        jv_localized("cancel"), weakly([decided](JVCameraViewController& self, const JVAlertView::Ptr&, long index) {
            if (index != 1) {
                decided(false);
                return;
            }
            // Mended: the page leaves only once the file is closed.
            self.stopRecord([decided] { decided(true); });
        }));
}

void JVCameraViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    showRecordingAlert(weakly([](JVCameraViewController& self, bool leave) {
        if (!leave)
            return;
        self.presenter()->stopLive();
        self.presenter()->destoryCamera();
        if (auto nav = self.navigationController())
            nav->popViewControllerAnimated(true);
    }));
}

void JVCameraViewController::rightItem1Action()
{
    auto dp = presenter()->dpManager();
    if (!dp->isSupportDP(JVCameraLiveDP::kSiren))
        return;
    if (dp->valueForDP(JVCameraLiveDP::kSiren).boolValue()) {
        dp->setValue_forDP(Value(false), JVCameraLiveDP::kSiren, nullptr, nullptr);
        return;
    }
    alertSirenAction();
}

void JVCameraViewController::alertSirenAction()
{
    JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_actionHandler("",
        jv_localized("ipc_siren_trigger_hint"), nullptr, JVAlertViewStyle::Alert, { jv_localized("Confirm") },
        jv_localized("cancel"), weakly([](JVCameraViewController& self, const JVAlertView::Ptr&, long index) {
            if (index == 1)
                self.sirenAction();
        }));
}

void JVCameraViewController::sirenAction()
{
    auto dp = presenter()->dpManager();
    if (dp->isSupportDP(JVCameraLiveDP::kSiren))
        dp->setValue_forDP(Value(true), JVCameraLiveDP::kSiren, nullptr, nullptr);
}

void JVCameraViewController::privacyAction()
{
    if (!presenter()->isOnline()) {
        JVCameraToastView::showWarning_inView(jv_localized("title_device_offline"), view());
        return;
    }
    showRecordingAlert(weakly([](JVCameraViewController& self, bool leave) {
        if (!leave || !self.presenter()->isSupportSleep())
            return;
        self.presenter()->isSleep() ? self.activeAction() : self.standbyAction();
    }));
}

void JVCameraViewController::enableSleep(bool sleep, std::function<void(const std::optional<NSError>&)> complete)
{
    if (!presenter()->isSupportSleep())
        return;
    // Only the owner may put the camera to sleep or wake it.
    if (presenter()->isShare()) {
        JXProgressUtils::showError(jv_localized("ipc_errmsg_awaken_without_permission"));
        return;
    }
    if (presenter()->isSleep() == sleep) {
        complete(std::nullopt);
        return;
    }
    // The loading overlay has no button: a second tap cannot write again.
    m_statusView->setStatus_text(JVCameraStatusViewStatusLoading,
        sleep ? std::nullopt : std::optional<std::string>(jv_localized("ipc_status_awake")));
    m_statusView->setHidden(false);
    presenter()->enableSleep(sleep, std::move(complete));
}

// Waking: the camera's report of 105 brings the picture back (connect
// state "woken"); a failed wake leaves the page asleep, its button there.
void JVCameraViewController::activeAction()
{
    enableSleep(false, weakly([](JVCameraViewController& self, const std::optional<NSError>& error) {
        if (error) {
            self.m_statusView->setStatus_text(JVCameraStatusViewStatusClosed, jv_localized("ipc_errmsg_device_sleep_tip"));
            self.m_statusView->setHidden(false);
            self.toast(describe(error), true);
            return;
        }
        // The report that answered the write has restarted the stream
        // already when the page is in front; start it only where it has not.
        unsigned state = self.presenter()->connectState();
        bool started = state == JVCameraConnectStateConnecting || state == JVCameraConnectStateConnected;
        if (state != JVCameraConnectStateIdle && !started && JV_TopViewController().get() == &self)
            self.startStream();
    }));
}

// A failed sleep leaves the picture as it was, with no overlay over it.
void JVCameraViewController::standbyAction()
{
    enableSleep(true, weakly([](JVCameraViewController& self, const std::optional<NSError>& error) {
        if (!error)
            return;
        self.m_statusView->setStatus_text(JVCameraStatusViewStatusHidden, std::nullopt);
        self.m_statusView->setHidden(true);
        self.toast(describe(error), true);
    }));
}

void JVCameraViewController::cameraDPDidUpdate(JarvoSmartCameraDPManager&, const Value& dps)
{
    if (dps.contains(JVCameraLiveDP::kSiren))
        updateSirenItem(dps[JVCameraLiveDP::kSiren].boolValue(), m_controlsEnabled);
}

std::string JVCameraViewController::disabledToolReason() const
{
    auto p = const_cast<JVCameraViewController*>(this)->presenter();
    return p->isSleep() ? jv_localized("ipc_privacy_tools_hint") : std::string();
}

bool JVCameraViewController::explainDisabledTools()
{
    if (m_controlsEnabled)
        return false;
    std::string reason = disabledToolReason();
    if (!reason.empty())
        JVCameraToastView::showWarning_inView(reason, view());
    return true;
}

void JVCameraViewController::startPTZWithDirection(unsigned tag)
{
    if (explainDisabledTools())
        return;
    // The report says when the head is at its limit (8) or calibrating (9);
    // the page stays until that answer or the time-out.
    auto self = sharedFromThis<JVCameraViewController>();
    presenter()->startPTZ(tag, [self](const Value& reported) {
        auto value = reported.intValue();
        if (value == 9)
            self->toast(jv_localized("ipc_gambal_toast_calibrating"), true);
        else if (value == 8)
            self->toast(jv_localized("ipc_gambal_toast_limit"), true);
    }, weakly([](JVCameraViewController& self, const NSError& error) {
        self.toast(error.localizedDescription(), true);
    }));
}

void JVCameraViewController::stopPTZ()
{
    presenter()->stopPTZ();
}
