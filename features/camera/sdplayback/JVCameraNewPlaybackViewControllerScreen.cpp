// The SD playback page's full screen (landscape with the landscape
// controls) and its cellular tip.

#include "features/camera/sdplayback/JVCameraNewPlaybackViewController.h"

#include "features/camera/cloud/views/JVPlaybackFullScreen.h"

#include "features/camera/panel/JVCameraPageHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/camera/toolbar/JVCameraToolBarPanelItem.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {
// Height of the gradient over the video's lower edge and of the date button's landscape frame.
constexpr double kStrip = 46;
constexpr double kTipHeight = 44;
constexpr double kPortraitDateHeight = 53;
constexpr double kTimeBarShare = 0.6;
} // namespace

// Needs m_zoom to exist, since it is dereferenced here. It fills m_fullScreenBtn, m_tip and
// m_fsControl, which both layout methods use without a check, so it has to run before the first
// layout.
void JVCameraNewPlaybackViewController::setUpFullScreen()
{
    auto views = jv_playback_makeFullScreen(sharedFromThis<JVCameraNewPlaybackViewController>(), *m_zoom,
        "jarvo_ipc_playback_fullscreen", kTipHeight);
    m_fullScreenBtn = views.button;
    auto fullScreen = jv_camera_toolNormalImage("control_fullscreen");
    m_fullScreenBtn->setImage(fullScreen, UIControlStateNormal);
    // Dimmed while it cannot be used (a recording holds the page upright).
    m_fullScreenBtn->setImage(JVCameraToolBarButtonItem::jv_defaultDisabledImageWithNormalImage(fullScreen), UIControlStateDisabled);
    m_tip = views.tip;
    m_fsControl = views.controls;
}

bool JVCameraNewPlaybackViewController::shouldAutorotate() const
{
    if (!canRotate())
        return false;
    // Recording only blocks the turn out of portrait; a page that is already in landscape may
    // still turn back while it records. Without a presenter nothing counts as recording.
    return !(m_presenter && m_presenter->isRecording() && isPortrait());
}

void JVCameraNewPlaybackViewController::layoutForLandscap()
{
    CGRect screen = UIScreen::mainScreen()->bounds();
    double W = screen.size.width, H = screen.size.height;
    m_videoViewCenterPoint = { W / 2, H / 2 };
    resetVideoFrame();
    m_statusView->setFrame(view()->bounds());
    m_gradientBarForNavBar->setColors({ UIColor::colorWithWhite(0, 0.2), UIColor::colorWithWhite(0, 0) });
    m_gradientBarForNavBar->setFrame({ 0, 0, W, JV_NaviBarHeight() });
    m_gradientBar->setHidden(true);
    m_backColorView->setHidden(true);
    m_dateButton->setFrame({ 0, H - kStrip - 53, W, kStrip });
    m_dateButton->setHidden(true);
    resetTimeLineFrame();
    m_controlBar->setHidden(true);
    m_soundButton->setHidden(true);
    m_fullScreenBtn->setHidden(true);
    setJv_topBarHidden(*this, true);
    m_fsControl->setFrame({ 0, 0, W, H });
    m_fsControl->setHidden(false);
    view()->bringSubviewToFront(m_timeLine.get());
    // Brought forward after the time line so that the controls end up above it; swapping the two
    // calls would put the time line on top.
    view()->bringSubviewToFront(m_fsControl.get());
    m_fsControl->hideAllControl_animated(false, true);
    // The tip is laid out with the controls handed in, so they get their frame first.
    jv_playback_layoutTipForLandscape(*m_tip, W, H, *m_fsControl);
    layoutNoCardCover();
    updateLandscapeControls();
    updateRecordingBadge();
}

// Pinned to the page's sides and bottom, below the tab bar's height.
void JVCameraNewPlaybackViewController::layoutNoCardCover()
{
    if (!m_noCardCover)
        return;
    // The screen, turned already while the page's view still has its old size.
    CGRect page = UIScreen::mainScreen()->bounds();
    // The min keeps the cover's height from going negative: on a page 40 high with a tab bar of
    // 49, top becomes 40 and the height 0.
    double top = std::min(JV_TabBarHeight(), page.size.height);
    m_noCardCover->setFrame({ 0, top, page.size.width, page.size.height - top });
}

// The counterpart of layoutForLandscap: each view hidden there is shown again here, and the
// landscape controls are hidden. A view added to one of the two methods needs its opposite in the
// other, or it keeps the wrong state after a turn.
void JVCameraNewPlaybackViewController::layoutForPortrait()
{
    CGRect video = jv_playback_portraitVideoFrame();
    double w = video.size.width, bottom = video.maxY();
    m_videoViewCenterPoint = jv_playback_portraitToastPoint();
    resetVideoFrame();
    m_statusView->setFrame(video);
    m_gradientBarForNavBar->setColors({ UIColor::colorWithWhite(0, 0.6), UIColor::colorWithWhite(0, 0) });
    m_gradientBarForNavBar->setFrame({ 0, video.minY(), w, 44 });
    // The gradient lies over the video's last 46 points and the date button starts right under the
    // video. With a video ending at 300, the gradient spans 254 to 300 and the date 300 to 353.
    m_gradientBar->setFrame({ 0, bottom - kStrip, w, kStrip });
    m_gradientBar->setHidden(false);
    m_backColorView->setHidden(false);
    m_dateButton->setFrame({ 0, bottom, w, kPortraitDateHeight });
    m_dateButton->setHidden(false);
    resetTimeLineFrame();
    m_controlBar->setHidden(false);
    m_soundButton->setHidden(false);
    m_fullScreenBtn->setHidden(false);
    jv_playback_layoutTipForPortrait(*m_tip);
    setJv_topBarHidden(*this, false);
    m_fsControl->setHidden(true);
    updateRecordingBadge();
    layoutNoCardCover();
}

void JVCameraNewPlaybackViewController::handleMobileNetWorkTipView() { m_tip->showOnceIfCellular(); }

void JVCameraNewPlaybackViewController::resetVideoFrame() { m_zoom->resetVideoFrame(isPortrait()); }

void JVCameraNewPlaybackViewController::resetTimeLineFrame()
{
    CGRect screen = UIScreen::mainScreen()->bounds();
    if (!isPortrait()) {
        jv_playback_layoutTimeBarForLandscape(*m_timeLine, screen.size.width, screen.size.height);
        return;
    }
    m_timeLine->setFrame(portraitTimeLineFrame());
    jv_camera_styleDayTimeBar(*m_timeLine, "jarvo_ipc_playback_timeline");
    // Set after the styling call so that this colour has the last word.
    m_timeLine->setBackgroundColor(JV_HexColor(0x1D1D1D));
}

// Under the day, six tenths of the room down to the bar.
CGRect JVCameraNewPlaybackViewController::portraitTimeLineFrame()
{
    // With a video ending at 300 on a notched screen 844 high, top is 353, the room is 844 - 353 -
    // 102 = 389 and the bar gets 233.4 of it. When the screen is too short for any room, the max
    // gives a height of 0 instead of a negative one.
    CGRect video = jv_playback_portraitVideoFrame();
    double top = video.maxY() + kPortraitDateHeight;
    double bar = JV_IsNotchScreen() ? 102 : 68;
    return { 0, top, video.size.width, std::max(0.0, JV_ScreenHeight() - top - bar) * kTimeBarShare };
}

void JVCameraNewPlaybackViewController::controlView_didControlAction(UIView&, long control)
{
    switch (control) {
    case JVCameraControlTypeSound: soundAction(); break;
    case JVCameraControlTypeRecord: recordAction(); break;
    case JVCameraControlTypeSnapshot: snapAction(); break;
    case JVCameraControlTypePause:
        // The presenter's state decides between the two actions, not the look of the button, so a
        // stale icon cannot reverse the tap.
        if (presenter()->isPlaybackPaused())
            resumeAction();
        else
            pauseAction();
        break;
    case JVCameraControlTypeBack: fullscreenAction(); break;
    default: break;
    }
}

void JVCameraNewPlaybackViewController::controlView_didHideAllControl_animated(UIView&, bool hidden, bool animated)
{
    // In portrait the time bar has its fixed place in the page, so the controls' hiding must not
    // move it.
    if (!isPortrait())
        jv_playback_slideTimeBar(*m_timeLine, nullptr, hidden, animated, view()->bounds().size.height);
}

// Does nothing until setUpFullScreen has made the controls. Afterwards it copies the presenter's
// state to them, so it has to be called again when that state changes.
void JVCameraNewPlaybackViewController::updateLandscapeControls()
{
    if (!m_fsControl)
        return;
    bool muted = presenter()->isMuted(), paused = presenter()->isPlaybackPaused(), recording = presenter()->isRecording();
    unsigned state = presenter()->playbackState();
    // Playing without a recording enables all four controls. A recording during play leaves only
    // Record enabled, so that it can be stopped; a paused playback leaves only Pause, so that it
    // can be resumed. In any other state all four are off.
    bool live = state == JVCameraPlaybackStatePlaying || state == JVCameraPlaybackStatePaused;
    // While the page's sound button is loading, the landscape mark stays as it was. On means
    // audible here, hence the negation, whereas on means paused for the pause control.
    if (!m_soundButton->isLoading())
        m_fsControl->setOn_forControl(!muted, JVCameraControlTypeSound);
    m_fsControl->setOn_forControl(paused, JVCameraControlTypePause);
    m_fsControl->setOn_forControl(recording, JVCameraControlTypeRecord);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypeSnapshot, !recording && !paused && live);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypePause, !recording && live);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypeRecord, !paused && live);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypeSound, !paused && !recording && state == JVCameraPlaybackStatePlaying);
}
