// The live page's talk. One-way (hold to talk): a press shows the loading
// overlay and starts the talk 0.5 s later unless released by then, so a
// short tap never talks (and says to hold); while the camera hears the user the speaker is
// muted (or the user would hear themselves), and the release unmutes it.
// Two-way (a call): a tap starts with the speaker on, the next one ends;
// a tip says both sides hear each other. The microphone's permission is
// asked first.

#include "features/camera/live/page/JVCameraViewController.h"
#include "features/camera/live/views/JVCameraTalkOverlays.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/overlay/JVPermissionUtil.h"
#include "uikit/camera/toolbar/JVCameraOneWayTalkAnimatingView.h"
#include "uikit/core/JVUIKitFunctions.h"

void JVCameraViewController::updateMicState()
{
    if (!m_micBtn)
        return;
    bool talking = presenter()->isTalking();
    m_micBtn->removeAllTargets();
    std::weak_ptr<JVCameraViewController> weak = sharedFromThis<JVCameraViewController>();
    auto on = [weak](void (JVCameraViewController::*action)()) {
        return [weak, action](UIControl&) {
            if (auto self = weak.lock())
                (self.get()->*action)();
        };
    };
    if (presenter()->isTwoWayTalk()) {
        m_micBtn->addTarget(on(&JVCameraViewController::micAction), UIControlEventTouchUpInside);
        if (auto picture = jv_ipc_panel_imageNamed(talking ? "jv_camera_twoWay_mic_selected" : "jv_camera_twoWay_mic_normal"))
            m_micBtn->setImage(picture, UIControlStateNormal);
        m_micBtn->setBackgroundImage(nullptr, UIControlStateHighlighted);
    } else {
        m_micBtn->addTarget(on(&JVCameraViewController::micLongPressActionStart), UIControlEventTouchDown);
        m_micBtn->addTarget(on(&JVCameraViewController::micLongPressActionOver),
            UIControlEventTouchUpInside | UIControlEventTouchUpOutside);
        if (auto picture = jv_ipc_panel_imageNamed("jv_camera_oneWay_mic"))
            m_micBtn->setImage(picture, UIControlStateNormal);
        // The button lights up faintly while held: one-way talk lasts the press.
        CGSize size = m_micBtn->bounds().size;
        if (size.width <= 0 || size.height <= 0)
            size = { 1, 1 };
        m_micBtn->setBackgroundImage(UIImage::imageWithColor(UIColor::colorWithWhite(1, 0.1), size), UIControlStateHighlighted);
    }
    m_micBtn->setAccessibilityIdentifier(talking ? "jarvo_ipc_talk_on" : "jarvo_ipc_talk_off");
    updateLandscapeControls();
}

void JVCameraViewController::updateTalkState(bool talking)
{
    updateLandscapeControls();
    if (presenter()->isTwoWayTalk())
        return;
    // A one-way talk holds the other tools.
    bool others = !talking && presenter()->connectState() == JVCameraConnectStateConnected && m_controlsEnabled;
    for (const std::shared_ptr<UIButton>& b : { std::shared_ptr<UIButton>(m_recordBtn), std::shared_ptr<UIButton>(m_hdButton),
             std::shared_ptr<UIButton>(m_soundBtn), std::shared_ptr<UIButton>(m_snapBtn), m_fullScreenBtn })
        if (b)
            b->setEnabled(others);
}

void JVCameraViewController::checkMicPermision(std::function<void()> granted)
{
    if (JVPermissionUtil::microNotDetermined()) {
        JVPermissionUtil::requestAccessForMicro([granted](bool yes) {
            if (yes && granted)
                granted();
        });
        return;
    }
    if (JVPermissionUtil::microDenied()) {
        JVPermissionUtil::showAppSettingsTip(jv_localized("ipc_errmsg_mic_noauthority"));
        return;
    }
    if (granted)
        granted();
}

void JVCameraViewController::setSpeakerMuted(bool muted)
{
    presenter()->enableMuted(muted, weakly([](JVCameraViewController& self, const std::optional<NSError>& error) {
        self.updateSoundState();
        if (error)
            self.toast(error->localizedDescription(), true);
    }));
}

// --- Two-way ----------------------------------------------------------------------

void JVCameraViewController::micAction()
{
    checkMicPermision(weakly([](JVCameraViewController& self) { self.talkAction(); }));
}

void JVCameraViewController::talkAction()
{
    m_micBtn->startLoading();
    m_fsControlView->startLoadingControl(JVCameraControlMic);
    if (presenter()->isTalking()) {
        presenter()->stopTalk();
        m_micBtn->stopLoadingWithEnabled(true);
        m_fsControlView->stopLoadingControl(JVCameraControlMic);
        dismissTwoWayMicTipView();
        updateMicState();
        updateTalkState(presenter()->isTalking());
        return;
    }
    presenter()->startTalk(weakly([](JVCameraViewController& self, const std::optional<NSError>& error) {
        if (error)
            self.toast(error->localizedDescription(), true);
        else if (self.presenter()->isMuted())
            self.setSpeakerMuted(false);
        self.m_micBtn->stopLoadingWithEnabled(true);
        self.m_fsControlView->stopLoadingControl(JVCameraControlMic);
        self.updateMicState();
        self.updateTalkState(self.presenter()->isTalking());
        self.showTwoWayMicTipView();
    }));
}

// --- One-way ----------------------------------------------------------------------

// The camera object counts a talk from its request; the page counts it
// from the start's answer, so a release while the camera answers leaves
// the start to end the talk (no "stopped" error for the user's own release).
bool JVCameraViewController::isOneWayTalkRunning()
{
    return presenter()->isTalking() && !m_talkStarting;
}

void JVCameraViewController::micLongPressActionStart()
{
    m_micPressed = true;
    checkMicPermision(weakly([](JVCameraViewController& self) {
        if (self.isOneWayTalkRunning()) {
            self.presenter()->stopTalk();
            self.updateTalkState(self.presenter()->isTalking());
            return;
        }
        self.showMicLoadingView();
        // Not cancelled by a release: it reads the press when it fires.
        DispatchQueue::main()->after(kOneWayTalkDelay, self.weakly([](JVCameraViewController& self) {
            self.startOneWayTalkAction();
        }));
    }));
}

void JVCameraViewController::startOneWayTalkAction()
{
    if (!m_micPressed) {
        dismissMicLoadingView();
        // A tap does not talk: say how it does.
        JVCameraToastView::showWarning_inView(jv_localized("ipc_basic_hold_to_talk"), view());
        return;
    }
    m_talkStarting = true;
    presenter()->startTalk(weakly([](JVCameraViewController& self, const std::optional<NSError>& error) {
        self.m_talkStarting = false;
        if (error) {
            self.dismissMicLoadingView();
            self.toast(error->localizedDescription(), true);
        } else {
            if (!self.presenter()->isMuted())
                self.setSpeakerMuted(true);
            self.dismissMicLoadingView();
            self.showMicAnimateView();
            // Let go while the camera was answering: the talk ends now.
            if (!self.m_micPressed) {
                self.dismissMicAnimateView();
                self.presenter()->stopTalk();
                self.m_micBtn->setEnabled(true);
            }
        }
        self.updateMicState();
        self.updateTalkState(self.presenter()->isTalking());
    }));
}

void JVCameraViewController::micLongPressActionOver()
{
    m_micPressed = false;
    if (!isOneWayTalkRunning())
        return;
    presenter()->stopTalk();
    if (presenter()->isMuted())
        setSpeakerMuted(false);
    updateMicState();
    updateTalkState(presenter()->isTalking());
    m_micBtn->setEnabled(true);
    dismissMicLoadingView();
    dismissMicAnimateView();
}

// Ends whatever talk runs, the way its mode ends it.
void JVCameraViewController::endTalk()
{
    if (presenter()->isTwoWayTalk()) {
        if (presenter()->isTalking())
            talkAction();
        return;
    }
    micLongPressActionOver();
}

// --- Overlays ---------------------------------------------------------------------

CGRect JVCameraViewController::talkOverlayFrame()
{
    double w = JV_ScreenWidth();
    return { 0, JV_StatusBarHeight(), w, defaultVideoSize(w).height };
}

void JVCameraViewController::showMicLoadingView()
{
    if (m_micLoadingView)
        return;
    m_micLoadingView = jv_camera_talkLoadingOverlay(talkOverlayFrame());
    view()->addSubview(m_micLoadingView);
}

void JVCameraViewController::dismissMicLoadingView()
{
    if (!m_micLoadingView)
        return;
    m_micLoadingView->removeFromSuperview();
    m_micLoadingView.reset();
}

void JVCameraViewController::showMicAnimateView()
{
    if (m_talkBadge)
        return;
    CGRect area = talkOverlayFrame();
    auto overlay = std::make_shared<UIView>(area);
    overlay->setUserInteractionEnabled(false);
    overlay->setBackgroundColor(UIColor::clearColor());
    auto pulse = std::make_shared<JVCameraOneWayTalkAnimatingView>(CGRect { (area.size.width - 60) / 2, (area.size.height - 60) / 2, 60, 60 });
    pulse->setAccessibilityIdentifier("jarvo_ipc_talk_badge");
    overlay->addSubview(pulse);
    view()->addSubview(overlay);
    pulse->start();
    m_talkBadge = overlay;
}

void JVCameraViewController::dismissMicAnimateView()
{
    if (!m_talkBadge)
        return;
    for (const auto& part : m_talkBadge->subviews())
        if (auto pulse = std::dynamic_pointer_cast<JVCameraOneWayTalkAnimatingView>(part))
            pulse->stop();
    m_talkBadge->removeFromSuperview();
    m_talkBadge.reset();
}

void JVCameraViewController::showTwoWayMicTipView()
{
    if (m_twoWayMicTipView)
        return;
    m_twoWayMicTipView = jv_camera_talkTipOverlay(talkOverlayFrame(), jv_localized("ipc_live_page_talkback_tips"));
    view()->addSubview(m_twoWayMicTipView);
}

void JVCameraViewController::dismissTwoWayMicTipView()
{
    if (!m_twoWayMicTipView)
        return;
    m_twoWayMicTipView->removeFromSuperview();
    m_twoWayMicTipView.reset();
}

void JVCameraViewController::dismissTalkOverlays()
{
    dismissMicLoadingView();
    dismissMicAnimateView();
    dismissTwoWayMicTipView();
}
