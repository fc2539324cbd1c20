// The fisheye live page's talk: one-way while the talk button is held
// (the talk is asked for 0.2 s after the press, so a quick tap asks for
// nothing), two-way by a tap to start and a tap to end; the overlays that
// show each, and the camera's sound around a talk.

#include "features/camera/fisheye/JVSingleHalfFisheyeCameraViewController.h"
#include "features/camera/live/views/JVCameraTalkOverlays.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/camera/kit/camera/JarvoSmartCameraPending.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/overlay/JVPermissionUtil.h"
#include "uikit/camera/toolbar/JVCameraOneWayTalkAnimatingView.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIImageJVHelpers.h"

namespace {
// The answer to a start the page itself stopped (let go, left, went to the
// background): the stop is the user's, not a fault to tell.
bool stoppedByThePage(const std::optional<NSError>& error)
{
    // A start that succeeded carries no error and gives false, so callers must still tell success
    // from a real failure themselves.
    return error && error->code() == JarvoSmartCameraPending::kStopped;
}
} // namespace

// Rebuilds the button for the presenter's current talk way and state, so it has to run again after
// a two-way talk starts or ends. With no button yet, neither it nor the mask is touched.
void JVSingleHalfFisheyeCameraViewController::updateMicState()
{
    if (!m_micBtn)
        return;
    // The old targets go first. If they stayed, a second call would leave two tap targets, and one
    // tap would run micAction twice.
    for (auto token : m_micTargets)
        m_micBtn->removeTarget(token);
    m_micTargets.clear();
    auto self = sharedFromThis<JVSingleHalfFisheyeCameraViewController>();
    if (m_fsControlView)
        m_fsControlView->updateMicActionWithTalkWay_isTalking(!presenter()->isTwoWayTalk(), presenter()->isTalking());
    if (presenter()->isTwoWayTalk()) {
        m_micTargets.push_back(m_micBtn->addTarget(
            self, [](JVSingleHalfFisheyeCameraViewController& p, UIControl&) { p.micAction(); },
            UIControlEventTouchUpInside));
        bool talking = presenter()->isTalking();
        if (auto picture = jv_ipc_panel_imageNamed(talking ? "jv_ipc_preview_twowaysmic_selected_forwhitetheme"
                                                           : "jv_ipc_preview_twowaysmic_normal_forwhitetheme"))
            m_micBtn->setImage(picture, UIControlStateNormal);
        // Clears the pressed look that the one-way branch below may have set, since the same
        // button serves both ways.
        m_micBtn->setImage(nullptr, UIControlStateHighlighted);
        m_micBtn->setBackgroundImage(nullptr, UIControlStateHighlighted);
        m_micBtn->setTitle(
            jv_localized(talking ? "ipc_panel_v3_end_talk" : "ipc_basic_tap_to_talk"), UIControlStateNormal);
        return;
    }
    if (auto picture = jv_ipc_panel_imageNamed("jv_ipc_preview_onewaysmic_normal_forwhitetheme"))
        m_micBtn->setImage(picture, UIControlStateNormal);
    // Held down, the button lies on a light grey: the press is the talk.
    m_micBtn->setBackgroundImage(
        jv_imageWithColor_size(JV_HexAlphaColor(0xD8D8D8, 0.2), m_micBtn->bounds().size), UIControlStateHighlighted);
    if (auto picture = jv_ipc_panel_imageNamed("jv_ipc_preview_onewaysmic_highlighted_forwhitetheme"))
        m_micBtn->setImage(picture, UIControlStateHighlighted);
    m_micBtn->setTitle(jv_localized("ipc_basic_hold_to_talk"), UIControlStateNormal);
    // Lifting the finger outside the button also counts as the release; without that the talk
    // would go on with nobody holding the button.
    m_micTargets.push_back(m_micBtn->addTarget(
        self, [](JVSingleHalfFisheyeCameraViewController& p, UIControl&) { p.micLongPressActionOver(); },
        // A press taken away (the microphone prompt over it) ends as a release.
        UIControlEventTouchUpInside | UIControlEventTouchUpOutside | UIControlEventTouchCancel));
    m_micTargets.push_back(m_micBtn->addTarget(
        self, [](JVSingleHalfFisheyeCameraViewController& p, UIControl&) { p.micLongPressActionStart(); },
        UIControlEventTouchDown));
}

// Runs the action at once when the microphone is already allowed. After a first prompt it runs
// later, on the main queue, so callers can't count on it being done when this returns. When access
// is denied, the tip is shown and the action is not run.
void JVSingleHalfFisheyeCameraViewController::checkMicPermision(std::function<void()> allowed)
{
    if (JVPermissionUtil::microNotDetermined()) {
        JVPermissionUtil::requestAccessForMicro([allowed](bool granted) {
            if (granted)
                DispatchQueue::main()->async(allowed);
        });
        return;
    }
    if (JVPermissionUtil::microDenied()) {
        JVPermissionUtil::showAppSettingsTip(jv_localized("ipc_errmsg_mic_noauthority"));
        return;
    }
    allowed();
}

void JVSingleHalfFisheyeCameraViewController::micAction()
{
    checkMicPermision(weakly([](JVSingleHalfFisheyeCameraViewController& self) { self.twoWayTalkAction(); }));
}

void JVSingleHalfFisheyeCameraViewController::twoWayTalkAction()
{
    // The presenter's state decides, not the button's title or picture, which are redrawn only
    // after the answer.
    if (presenter()->isTalking())
        stopTwoWayTalkAction();
    else
        startTwoWayTalkAction();
}

void JVSingleHalfFisheyeCameraViewController::startTwoWayTalkAction()
{
    // The loading state begins before the request and is ended by the callback, or by
    // stopTwoWayTalkAction when the page stops the start itself.
    loading(m_micBtn, JVCameraControlMic, true);
    presenter()->startTalk(
        weakly([](JVSingleHalfFisheyeCameraViewController& self, const std::optional<NSError>& error) {
            // Already ended by the stop: the button is idle again, nothing to show.
            if (stoppedByThePage(error))
                return;
            if (error) {
                self.toastError(error);
            } else if (self.presenter()->isMuted()) {
                // A two-way talk hears the camera.
                self.presenter()->enableMuted(false,
                    jv_camera_weakly(self.sharedFromThis<JVSingleHalfFisheyeCameraViewController>(),
                        [](JVSingleHalfFisheyeCameraViewController& page, const std::optional<NSError>& muteError) {
                            page.updateSoundState();
                            page.toastError(muteError);
                        }));
            }
            // Reached after success and after a failure alike, so the button never stays loading
            // and is redrawn from what the presenter now reports.
            self.loading(self.m_micBtn, JVCameraControlMic, false);
            self.updateMicState();
            self.updateTalkState(self.presenter()->isTalking());
            self.showTwoWayMicTipView();
        }));
}

void JVSingleHalfFisheyeCameraViewController::stopTwoWayTalkAction()
{
    loading(m_micBtn, JVCameraControlMic, true);
    presenter()->stopTalk();
    // Needed even though the stop returns straight away: a start that was stopped leaves its
    // callback early, without ending the loading state.
    loading(m_micBtn, JVCameraControlMic, false);
    dismissTwoWayMicTipView();
    updateMicState();
    updateTalkState(presenter()->isTalking());
}

void JVSingleHalfFisheyeCameraViewController::micLongPressActionStart()
{
    // The last release left this true. If it stayed so, the delayed start would take the new press
    // for one already ended and give up.
    m_micPressOverFlag = false;
    checkMicPermision(weakly([](JVSingleHalfFisheyeCameraViewController& self) {
        // A press that finds a talk running ends it and starts no other.
        if (self.presenter()->isTalking()) {
            self.presenter()->stopTalk();
            self.updateTalkState(self.presenter()->isTalking());
            // No talk runs any more: nothing may still say one does.
            self.dismissMicLoadingView();
            self.dismissMicAnimateView();
            return;
        }
        self.showMicLoadingView();
        // Never cancelled: the start reads whether the press has ended meanwhile.
        DispatchQueue::main()->after(kHoldToTalkDelay,
            jv_camera_weakly(self.sharedFromThis<JVSingleHalfFisheyeCameraViewController>(),
                [](JVSingleHalfFisheyeCameraViewController& page) { page.startOneWayTalkAction(); }));
    }));
}

void JVSingleHalfFisheyeCameraViewController::startOneWayTalkAction()
{
    // The press ended within the delay. micLongPressActionOver returned early then, as no talk was
    // running, so the loading overlay is removed here.
    if (m_micPressOverFlag) {
        dismissMicLoadingView();
        return;
    }
    presenter()->startTalk(
        weakly([](JVSingleHalfFisheyeCameraViewController& self, const std::optional<NSError>& error) {
            self.dismissMicLoadingView();
            if (stoppedByThePage(error)) {
                // Let go before the camera answered: the release has ended it.
            } else if (error) {
                self.toastError(error);
            } else {
                self.showMicAnimateView();
                // The user's voice, not the camera's sound, while talking.
                if (!self.presenter()->isMuted())
                    self.presenter()->enableMuted(true, nullptr);
                // The finger may lift between the request and its answer. The release found no
                // talk to stop and did nothing but set the flag, so the talk is ended here;
                // otherwise it would run on with nobody holding the button.
                if (self.m_micPressOverFlag) {
                    self.dismissMicAnimateView();
                    self.presenter()->stopTalk();
                    self.m_micBtn->setEnabled(true);
                }
            }
            // Runs for each outcome, so the other tools are locked when a talk has begun and given
            // back when it has not.
            self.updateTalkState(self.presenter()->isTalking());
        }));
}

// Handles the release of a hold. The flag is set before the early return, because a start still
// waiting for its delay or for the camera's answer learns of the release from it alone. In that
// case the loading overlay stays until the start removes it.
void JVSingleHalfFisheyeCameraViewController::micLongPressActionOver()
{
    m_micPressOverFlag = true;
    if (!presenter()->isTalking())
        return;
    presenter()->stopTalk();
    // Undoes the mute that startOneWayTalkAction set. The sound button is redrawn when the camera
    // answers, not before.
    if (presenter()->isMuted())
        presenter()->enableMuted(
            false, weakly([](JVSingleHalfFisheyeCameraViewController& self, const std::optional<NSError>& error) {
                self.updateSoundState();
                self.toastError(error);
            }));
    updateTalkState(presenter()->isTalking());
    m_micBtn->setEnabled(true);
    dismissMicLoadingView();
    dismissMicAnimateView();
}

// Locks the other tools during a one-way talk and gives them back afterwards, but only while the
// camera is connected: with no talk and no connection they stay disabled. A two-way talk leaves
// them as they are.
void JVSingleHalfFisheyeCameraViewController::updateTalkState(bool talking)
{
    bool enabled = !talking && presenter()->connectState() == JVCameraConnectStateConnected;
    if (presenter()->isTwoWayTalk())
        return;
    for (const auto& b : { m_recordBtn, m_definitionBtn, m_soundBtn, m_snapBtn, m_fullScreenBtn })
        b->setEnabled(enabled);
    // The microphone is in neither list, so the control being held stays enabled and can still
    // report its release.
    enableLandscape({ JVCameraControlRecord, JVCameraControlHD, JVCameraControlSound, JVCameraControlSnapshot }, enabled);
}

// The filled slot marks the overlay as shown. A second one would overwrite the pointer, and the
// first could then no longer be removed.
void JVSingleHalfFisheyeCameraViewController::showMicLoadingView()
{
    if (m_micLoadingView)
        return;
    m_micLoadingView = jv_camera_talkLoadingOverlay(m_glBGview->frame());
    view()->addSubview(m_micLoadingView);
}

void JVSingleHalfFisheyeCameraViewController::showMicAnimateView()
{
    if (m_micAnimateView)
        return;
    m_micAnimateView = std::make_shared<UIView>(m_glBGview->frame());
    // The overlay covers the picture, so touches must pass through it to the views below.
    m_micAnimateView->setUserInteractionEnabled(false);
    m_micAnimateView->setBackgroundColor(UIColor::clearColor());
    m_micAnimateView->setAccessibilityIdentifier("jarvo_ipc_talking");
    CGSize size = m_micAnimateView->bounds().size;
    // Centres the 60-point badge in the overlay's own coordinates: an overlay of 390 by 292 puts
    // it at 165, 116.
    auto badge = std::make_shared<JVCameraOneWayTalkAnimatingView>(CGRect { (size.width - 60) / 2, (size.height - 60) / 2, 60, 60 });
    m_micAnimateView->addSubview(badge);
    badge->start();
    view()->addSubview(m_micAnimateView);
}

void JVSingleHalfFisheyeCameraViewController::showTwoWayMicTipView()
{
    if (m_twoWayMicTipView)
        return;
    // Over the whole page, its bubble under the navigation bar.
    m_twoWayMicTipView = jv_camera_talkTipOverlay(view()->bounds(), jv_localized("ipc_live_page_talkback_tips"), JV_NaviBarHeight() + 30);
    view()->addSubview(m_twoWayMicTipView);
}

void JVSingleHalfFisheyeCameraViewController::dismissMicLoadingView() { dismissOverlay(m_micLoadingView); }
void JVSingleHalfFisheyeCameraViewController::dismissMicAnimateView() { dismissOverlay(m_micAnimateView); }
void JVSingleHalfFisheyeCameraViewController::dismissTwoWayMicTipView() { dismissOverlay(m_twoWayMicTipView); }

// Takes the slot by reference so that it can be emptied as well. The show methods test the slot,
// and a pointer left in it would keep the overlay from being shown again. An empty slot is fine,
// so callers dismiss without checking.
void JVSingleHalfFisheyeCameraViewController::dismissOverlay(std::shared_ptr<UIView>& slot)
{
    if (!slot)
        return;
    slot->removeFromSuperview();
    slot.reset();
}
