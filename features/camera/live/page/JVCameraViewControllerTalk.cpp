// The live page's talk: the microphone button held (one-way: the camera
// hears while it is down, a pulsing badge shows it) or tapped (two-way: a
// tap starts, the next ends). The microphone's permission is asked first.

#include "features/camera/live/page/JVCameraViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/overlay/JVPermissionUtil.h"
#include "uikit/camera/toolbar/JVCameraTalkAnimatingView.h"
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
    } else {
        m_micBtn->addTarget(on(&JVCameraViewController::micLongPressActionStart), UIControlEventTouchDown);
        m_micBtn->addTarget(on(&JVCameraViewController::micLongPressActionOver),
            UIControlEventTouchUpInside | UIControlEventTouchUpOutside);
    }
    m_micBtn->setAccessibilityIdentifier(talking ? "jarvo_ipc_talk_on" : "jarvo_ipc_talk_off");
    updateLandscapeControls();
}

void JVCameraViewController::startTalking(std::function<void(bool)> done)
{
    auto begin = [weak = weakFromThis<JVCameraViewController>(), done] {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_talkStarting = true;
        self->presenter()->startTalk([weak, done](const std::optional<NSError>& error) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_talkStarting = false;
            if (error)
                JVCameraToastView::showError_inView(error->localizedDescription(), self->view());
            done(!error);
        });
    };
    if (JVPermissionUtil::microDenied()) {
        JVPermissionUtil::showAppSettingsTip(jv_localized("ipc_talk_micro_denied"));
        done(false);
        return;
    }
    if (JVPermissionUtil::microNotDetermined()) {
        JVPermissionUtil::requestAccessForMicro([begin, done](bool granted) {
            if (granted)
                begin();
            else
                done(false);
        });
        return;
    }
    begin();
}

void JVCameraViewController::micLongPressActionStart()
{
    if (m_micPressed || presenter()->isTalking())
        return;
    m_micPressed = true;
    showTalkBadge(true);
    startTalking([weak = weakFromThis<JVCameraViewController>()](bool talking) {
        auto self = weak.lock();
        if (!self)
            return;
        // Let go before the camera answered: the talk ends at once.
        if (talking && !self->m_micPressed)
            self->presenter()->stopTalk();
        if (!talking || !self->m_micPressed) {
            self->m_micPressed = false;
            self->showTalkBadge(false);
        }
        self->updateMicState();
    });
}

void JVCameraViewController::micLongPressActionOver()
{
    if (!m_micPressed)
        return;
    m_micPressed = false;
    if (!m_talkStarting)
        presenter()->stopTalk();
    showTalkBadge(false);
    updateMicState();
}

void JVCameraViewController::micAction()
{
    if (!presenter()->isTwoWayTalk())
        return;
    if (presenter()->isTalking()) {
        presenter()->stopTalk();
        showTalkBadge(false);
        updateMicState();
        return;
    }
    startTalking([weak = weakFromThis<JVCameraViewController>()](bool talking) {
        if (auto self = weak.lock()) {
            self->showTalkBadge(talking);
            self->updateMicState();
        }
    });
}

void JVCameraViewController::showTalkBadge(bool on)
{
    if (!on) {
        if (m_talkBadge) {
            if (auto pulse = std::dynamic_pointer_cast<JVCameraTalkAnimatingView>(m_talkBadge))
                pulse->stop();
            m_talkBadge->removeFromSuperview();
        }
        m_talkBadge.reset();
        return;
    }
    if (m_talkBadge)
        return;
    auto pulse = std::make_shared<JVCameraTalkAnimatingView>();
    double w = JV_ScreenWidth();
    pulse->setFrame({ w * 0.5 - 40, JV_StatusBarHeight() + 80, 80, 80 });
    pulse->setAccessibilityIdentifier("jarvo_ipc_talk_badge");
    view()->addSubview(pulse);
    pulse->start();
    m_talkBadge = pulse;
}
