// The classic panel's answers to the controls over its video: full screen
// and back, the sound, talk and definition handshakes, pan-and-tilt by
// swipe (the camera turns against the finger), zoom by pinch, moving the
// zoomed picture, and in landscape playback a tap that slides the time
// line away and back.

#include "features/camera/classic/JVCameraPanelViewController.h"

#include "features/camera/classic/JVClassicFunctions.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/camera/overlay/JVPermissionUtil.h"
#include "uikit/camera/status/JVCameraLoadingView.h"
#include "uikit/core/JVUIKitFunctions.h"

bool JVCameraPanelViewController::shouldAutorotate() const
{
    // Not while the chime pop-up asks.
    return !(m_bellView && m_bellView->superview() && !m_bellView->isHidden());
}

void JVCameraPanelViewController::maskViewDidback(JVCameraPreviewMaskView&)
{
    portraitAction();
    m_mask->setFullScreen(false);
}

void JVCameraPanelViewController::maskViewDidFullScreen(JVCameraPreviewMaskView&)
{
    landscapAction();
    m_mask->setFullScreen(true);
}

std::optional<bool> JVCameraPanelViewController::maskViewShouldStartMuteLoading(JVCameraPreviewMaskView&)
{
    soundAction();
    return true;
}

std::optional<bool> JVCameraPanelViewController::maskViewShouldStartMicLoading(JVCameraPreviewMaskView&)
{
    // The camera talks only during live preview: in playback nothing would
    // ever end the spinner, so the button keeps its look.
    if (!m_isPreview)
        return false;
    bool talking = m_camera && m_camera->isTalking();
    if (JVPermissionUtil::microNotDetermined()) {
        JVPermissionUtil::requestAccessForMicro(weakly([talking](JVCameraPanelViewController& self, bool granted) {
            if (granted)
                self.talkAction(!talking);
            else
                self.m_mask->setMicOn(talking);
        }));
        return true;
    }
    if (JVPermissionUtil::microDenied()) {
        JVPermissionUtil::showAppSettingsTip(jv_localized("ipc_errmsg_mic_noauthority"));
        return false;
    }
    talkAction(!talking);
    return true;
}

void JVCameraPanelViewController::maskView_swipeStart(JVCameraPreviewMaskView&, unsigned direction)
{
    if (m_videoScaled == 1)
        startPtz(JVClassicFunctions::reverseDirection(direction));
}

void JVCameraPanelViewController::maskViewSwipeStop(JVCameraPreviewMaskView&)
{
    if (m_videoScaled == 1)
        stopPtz();
}

void JVCameraPanelViewController::maskView_pinchWithScale(JVCameraPreviewMaskView&, double scale)
{
    if (!m_camera || !(m_camera->isPreviewing() || m_camera->isPlaybacking() || m_camera->isPlaybackPuased()))
        return;
    setVideoScaled(m_videoScaled * scale);
}

void JVCameraPanelViewController::maskViewDidTap(JVCameraPreviewMaskView&)
{
    if (isPortrait() || m_isPreview)
        return;
    double h = view()->bounds().size.height;
    m_timeLineShown = m_timeLine->frame().origin.y >= h;
    UIView::animateWithDuration_animations(0.3, weakly([h](JVCameraPanelViewController& self) {
        CGRect line = self.m_timeLine->frame();
        line.origin.y = self.m_timeLineShown ? h - kTimeLineHeight : h;
        self.m_timeLine->setFrame(line);
    }));
}
