// The fisheye SD page turned: the picture over the whole screen under the
// playback mask, the day's bar as a strip along the bottom, and back.

#include "features/camera/cloud/views/JVPlaybackFullScreen.h"
#include "features/camera/fisheye/JVSingleHalfFisheyePlayBackViewController.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {
constexpr double kSDDateHeight = 36;
constexpr double kSDTimeBarHeight = 64;
constexpr double kSDControlHeight = 72;
} // namespace

void JVSingleHalfFisheyePlayBackViewController::setUpLandscape()
{
    std::weak_ptr<JVSingleHalfFisheyePlayBackViewController> weak
        = sharedFromThis<JVSingleHalfFisheyePlayBackViewController>();
    m_fullScreenBtn = jv_playback_fullScreenButton(m_glBGview->frame(), "jarvo_ipc_playback_fullscreen", [weak] {
        if (auto page = weak.lock())
            page->fullscreenAction();
    });
    view()->addSubview(m_fullScreenBtn);
    m_fsControl = jv_playback_makeControls(*view(), weak);
}

bool JVSingleHalfFisheyePlayBackViewController::shouldAutorotate() const
{
    if (!canRotate())
        return false;
    return !(m_presenter && m_presenter->isRecording() && isPortrait());
}

void JVSingleHalfFisheyePlayBackViewController::layoutForLandscap()
{
    CGRect bounds = view()->bounds();
    double W = bounds.size.width, H = bounds.size.height;
    m_glBGview->setFrame(bounds);
    m_statusView->setFrame(bounds);
    m_dateLabel->setHidden(true);
    m_controlBar->setHidden(true);
    m_fullScreenBtn->setHidden(true);
    m_cellularTip->mobileNetWorkTipView()->setHidden(true);
    setJv_topBarHidden(*this, true);
    jv_playback_layoutTimeBarForLandscape(*m_timeLine, W, H);
    m_fsControl->setFrame(bounds);
    m_fsControl->setHidden(false);
    view()->bringSubviewToFront(m_timeLine.get());
    view()->bringSubviewToFront(m_fsControl.get());
    m_fsControl->hideAllControl_animated(false, false);
    m_albumFlash->flashEntranceView()->setFrame({ 0, H - 46 - 64, W - 80, 64 });
    updateLandscapeControls();
}

void JVSingleHalfFisheyePlayBackViewController::layoutForPortrait()
{
    CGRect bounds = view()->bounds();
    double w = bounds.size.width, h = bounds.size.height;
    double top = JV_NaviBarHeight(), below = top + w * 9 / 16;
    CGRect video { 0, top, w, w * 9 / 16 };
    m_glBGview->setFrame(video);
    m_statusView->setFrame(video);
    m_cellularTip->mobileNetWorkTipView()->setFrame({ 0, below - 44, w, 44 });
    m_dateLabel->setFrame({ 0, below, w, kSDDateHeight });
    m_dateLabel->setHidden(false);
    m_timeLine->setFrame({ 0, below + kSDDateHeight, w, kSDTimeBarHeight });
    jv_camera_styleDayTimeBar(*m_timeLine, "jarvo_ipc_fisheye_timeline");
    m_controlBar->setFrame(
        { 0, h - kSDControlHeight - (JV_IsNotchScreen() ? 34 : 0), w, kSDControlHeight });
    auto buttons = m_controlBar->subviews();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setFrame({ w / double(buttons.size()) * double(i), 0, w / double(buttons.size()), kSDControlHeight });
    m_controlBar->setHidden(false);
    m_fullScreenBtn->setFrame({ w - 46, below - 46, 46, 46 });
    m_fullScreenBtn->setHidden(false);
    setJv_topBarHidden(*this, false);
    m_fsControl->setHidden(true);
    m_albumFlash->flashEntranceView()->setFrame({ 0, m_controlBar->frame().origin.y - 64, w, 64 });
}

void JVSingleHalfFisheyePlayBackViewController::updateLandscapeControls()
{
    if (!m_fsControl || !m_presenter)
        return;
    bool muted = m_presenter->isMuted(), paused = m_presenter->isPlaybackPaused();
    bool recording = m_presenter->isRecording();
    unsigned state = m_presenter->playbackState();
    bool live = m_controlsEnabled && (state == JVCameraPlaybackStatePlaying || state == JVCameraPlaybackStatePaused);
    m_fsControl->setOn_forControl(!muted, JVCameraControlTypeSound);
    m_fsControl->setOn_forControl(paused, JVCameraControlTypePause);
    m_fsControl->setOn_forControl(recording, JVCameraControlTypeRecord);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypeSnapshot, live && !recording && !paused);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypeSound, live && !recording && !paused);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypeRecord, live && !paused);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypePause, live && !recording);
    if (m_fullScreenBtn)
        m_fullScreenBtn->setEnabled(!recording);
}

void JVSingleHalfFisheyePlayBackViewController::controlView_didControlAction(UIView&, long control)
{
    switch (control) {
    case JVCameraControlTypeSound: soundAction(); break;
    case JVCameraControlTypeRecord: recordAction(); break;
    case JVCameraControlTypeSnapshot: snapShootAction(); break;
    case JVCameraControlTypePause: pauseAction(); break;
    case JVCameraControlTypeBack: fullscreenAction(); break;
    default: break;
    }
}
