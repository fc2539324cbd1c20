// The cloud page's full screen (landscape with the landscape controls) and
// its cellular tip.

#include "features/camera/cloud/page/JVCameraCloudViewController.h"

#include "features/camera/cloud/views/JVPlaybackFullScreen.h"
#include "features/camera/panel/JVCameraPageHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {
constexpr double kStrip = 46;
} // namespace

void JVCameraCloudViewController::setUpFullScreen()
{
    auto views
        = jv_playback_makeFullScreen(sharedFromThis<JVCameraCloudViewController>(), *m_videoArea, "jarvo_ipc_full", kStrip);
    m_fullScreenBtn = views.button;
    m_tip = views.tip;
    m_zoom = views.zoom;
    m_fsControl = views.controls;
}

bool JVCameraCloudViewController::shouldAutorotate() const
{
    // A recording started in portrait keeps the page in portrait.
    if (!canRotate())
        return false;
    return !(m_presenter && m_presenter->isRecording() && isPortrait());
}

void JVCameraCloudViewController::layoutForLandscap()
{
    CGRect screen = UIScreen::mainScreen()->bounds();
    double W = screen.size.width, H = screen.size.height;
    m_videoArea->setFrame({ 0, 0, W, H });
    m_zoom->layout(false);
    m_statusView->setFrame(view()->bounds());
    m_dateView->setFrame({ 0, H - kStrip - 53, W, kStrip });
    m_dateView->setHidden(true);
    jv_playback_layoutTimeBarForLandscape(*m_timeLine, W, H);
    m_events->setHidden(true);
    m_controlBar->setHidden(true);
    setJv_topBarHidden(*this, true);
    m_fullScreenBtn->setHidden(true);
    m_tip->setHidden(true);
    m_fsControl->setFrame({ 0, 0, W, H });
    m_fsControl->setHidden(false);
    view()->bringSubviewToFront(m_timeLine.get());
    view()->bringSubviewToFront(m_fsControl.get());
    m_fsControl->hideAllControl_animated(false, true);
    updateLandscapeControls();
}

void JVCameraCloudViewController::layoutForPortrait()
{
    CGRect video = jv_playback_portraitVideoFrame();
    double w = video.size.width, bottom = video.maxY();
    m_videoArea->setFrame(video);
    m_zoom->layout(true);
    m_statusView->setFrame(video);
    m_dateView->setFrame({ 0, bottom, w, kStrip });
    m_dateView->setHidden(false);
    m_timeLine->setFrame({ 0, bottom + kStrip, w, 74 });
    jv_camera_styleDayTimeBar(*m_timeLine, "jarvo_ipc_cloud_timeline");
    m_events->setHidden(false);
    m_controlBar->setHidden(false);
    setJv_topBarHidden(*this, false);
    m_fullScreenBtn->setHidden(false);
    m_fsControl->setHidden(true);
}

void JVCameraCloudViewController::controlView_didControlAction(UIView&, long control)
{ jv_playback_controlAction(*this, control); }

void JVCameraCloudViewController::controlView_didHideAllControl_animated(UIView&, bool hidden, bool animated)
{
    if (!isPortrait())
        jv_playback_slideTimeBar(*m_timeLine, m_dateView.get(), hidden, animated, view()->bounds().size.height);
}

void JVCameraCloudViewController::updateLandscapeControls()
{
    if (!m_fsControl || !m_presenter)
        return;
    bool muted = m_presenter->isMuted(), paused = m_presenter->isPaused(), recording = m_presenter->isRecording();
    m_fsControl->setOn_forControl(!muted, JVCameraControlTypeSound);
    m_fsControl->setOn_forControl(paused, JVCameraControlTypePause);
    m_fsControl->setOn_forControl(recording, JVCameraControlTypeRecord);
    if (!m_controlsEnabled)
        return;
    // While recording only the record button works; while paused sound,
    // record and snapshot rest.
    bool free = !recording && m_presenter->isPlaying();
    m_fsControl->enableControl_isEnabled(JVCameraControlTypeSnapshot, free && !paused);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypeSound, free && !paused);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypePause, !recording);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypeRecord, !paused);
    m_fullScreenBtn->setEnabled(!recording);
}

void JVCameraCloudViewController::handleMobileNetWorkTipView()
{
    if (isPortrait())
        m_tip->showOnceIfCellular();
}
