// The fisheye SD page turned: the picture over the whole screen under the
// playback mask, the day's bar as a strip along the bottom, the cellular
// tip over the picture just above it, and back.

#include "features/camera/cloud/views/JVPlaybackFullScreen.h"
#include "features/camera/fisheye/JVSingleHalfFisheyePlayBackViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {
// Serves as the height of the strip under the picture, as the side of the square sound and
// full-screen buttons on it, and as a part of defaultVideoSize(), so that the band's end moves
// with it.
constexpr double kSDStrip = 46;
constexpr double kSDDateHeight = 53;
// The time bar takes this share of the band between the date and the bar.
constexpr double kSDTimeBarShare = 0.6;
} // namespace

// Runs before either layout: layoutForLandscap and layoutForPortrait use m_fullScreenBtn and
// m_fsControl without a null check. The button has an empty frame until the portrait layout places
// it.
void JVSingleHalfFisheyePlayBackViewController::setUpLandscape()
{
    // A weak reference goes to the controls because this controller keeps them in m_fsControl; a
    // strong one held there would make a cycle. sharedFromThis needs the controller to be owned by
    // a shared_ptr already, so this can't run in the constructor.
    std::weak_ptr<JVSingleHalfFisheyePlayBackViewController> weak
        = sharedFromThis<JVSingleHalfFisheyePlayBackViewController>();
    // The corner's tool item, as the sound beside it.
    m_fullScreenBtn = std::make_shared<JVCameraToolBarButton>(CGRect {},
        toolBarButtonItemWithName("control_fullscreen", &JVSingleHalfFisheyePlayBackViewController::fullscreenAction,
            "jarvo_ipc_playback_fullscreen"));
    m_fullScreenBtn->setAccessibilityLabel(jv_localized("ipc_panel_button_fullscreen"));
    view()->addSubview(m_fullScreenBtn);
    m_fsControl = jv_playback_makeControls(*view(), weak);
}

bool JVSingleHalfFisheyePlayBackViewController::shouldAutorotate() const
{
    // canRotate() has the first word; the recording rule below only narrows what it allows.
    if (!canRotate())
        return false;
    // A recording holds the page only in portrait. One still running in landscape doesn't stop the
    // turn back, and without a presenter nothing is recording, so the turn is allowed.
    return !(m_presenter && m_presenter->isRecording() && isPortrait());
}

// Expects isPortrait() to be false already, since resetTimeLineFrame asks it which layout to use.
// What is hidden here is shown again by layoutForPortrait, so a view added to one list needs its
// counterpart in the other.
void JVSingleHalfFisheyePlayBackViewController::layoutForLandscap()
{
    CGRect bounds = view()->bounds();
    double W = bounds.size.width, H = bounds.size.height;
    m_videoViewCenterPoint = { W / 2, H / 2 };
    m_glBGview->setFrame(bounds);
    m_statusView->setFrame(bounds);
    m_gradientBarForNavBar->setColors({ UIColor::colorWithWhite(0, 0.2), UIColor::colorWithWhite(0, 0) });
    m_gradientBarForNavBar->setFrame({ 0, 0, W, JV_NaviBarHeight() });
    m_gradientBar->setHidden(true);
    layoutNoCardCover();
    updateRecordingBadge();
    m_dateButton->setHidden(true);
    m_soundBtn->setHidden(true);
    m_backColorView->setHidden(true);
    m_controlBar->setHidden(true);
    m_fullScreenBtn->setHidden(true);
    setJv_topBarHidden(*this, true);
    resetTimeLineFrame();
    m_fsControl->setFrame(bounds);
    m_fsControl->setHidden(false);
    // The order matters: the time bar is raised first and the mask second, which leaves the mask
    // as the topmost of the two.
    view()->bringSubviewToFront(m_timeLine.get());
    view()->bringSubviewToFront(m_fsControl.get());
    m_fsControl->hideAllControl_animated(false, false);
    // The entrance is 64 high and ends 46 above the bottom edge, with 80 left free at the right.
    // For H = 375 it covers y from 265 to 329.
    m_albumFlash->flashEntranceView()->setFrame({ 0, H - 46 - 64, W - 80, 64 });
    // Over the picture just above the strip, between the mask's controls.
    jv_playback_layoutTipForLandscape(*m_cellularTip->mobileNetWorkTipView(), W, H, *m_fsControl);
    // The mask has just been shown, so its buttons are set from the presenter's present state.
    updateLandscapeControls();
}

// The 16:9 size for the screen width at the first call, kept from then on; a later turn doesn't
// compute it again. A width of 375 gives a height of 210.9375.
CGSize JVSingleHalfFisheyePlayBackViewController::originalVideoSize()
{
    if (m_originalVideoSize.width == 0 && m_originalVideoSize.height == 0) {
        double W = JV_ScreenWidth();
        m_originalVideoSize = { W, W * 9 / 16 };
    }
    return m_originalVideoSize;
}

CGSize JVSingleHalfFisheyePlayBackViewController::defaultVideoSize()
{
    if (m_defaultVideoSize.width == 0 && m_defaultVideoSize.height == 0) {
        // Picture, 44 for the bar above it and the strip below it, without the status bar. A width
        // of 375 gives 210.9375 + 44 + 46 = 300.9375, and from that a width of 535. The layouts
        // here use only the height.
        double h = JV_ScreenWidth() * 9 / 16 + 44 + kSDStrip;
        m_defaultVideoSize = { h * 16 / 9, h };
    }
    return m_defaultVideoSize;
}

// Stacks the page from the top: bar, picture, strip, date, time bar, control bar. Expects
// isPortrait() to be true already, for the sake of resetTimeLineFrame.
void JVSingleHalfFisheyePlayBackViewController::layoutForPortrait()
{
    CGRect bounds = view()->bounds();
    double W = bounds.size.width, H = bounds.size.height;
    // B is the control bar's height. resetTimeLineFrame works out B and the band's end by the same
    // formulas, so a change here has to be made there too, or the time bar no longer fits between
    // the date and the control bar.
    double NB = JV_NaviBarHeight(), o = originalVideoSize().height, B = JV_IsNotchScreen() ? 102 : 68;
    // The picture, then the strip of sound and full screen under it: the
    // band from the status bar down holds the bar, both and nothing else.
    double strip = NB + o, below = JV_StatusBarHeight() + defaultVideoSize().height;
    m_videoViewCenterPoint = jv_playback_portraitToastPoint();
    m_glBGview->setFrame({ 0, NB, W, o });
    m_gradientBarForNavBar->setColors({ UIColor::colorWithWhite(0, 0.6), UIColor::colorWithWhite(0, 0) });
    m_gradientBarForNavBar->setFrame({ 0, JV_StatusBarHeight(), W, 44 });
    m_gradientBar->setFrame({ 0, strip, W, kSDStrip });
    m_gradientBar->setHidden(false);
    m_statusView->setFrame({ 0, JV_StatusBarHeight(), W, below - JV_StatusBarHeight() });
    // The tip ends with the band: over the strip's corners while it shows.
    jv_playback_layoutTipForPortrait(*m_cellularTip->mobileNetWorkTipView(),
        { 0, JV_StatusBarHeight(), W, below - JV_StatusBarHeight() });
    m_soundBtn->setFrame({ 0, strip, kSDStrip, kSDStrip });
    m_soundBtn->setHidden(false);
    m_fullScreenBtn->setFrame({ W - kSDStrip, strip, kSDStrip, kSDStrip });
    m_fullScreenBtn->setHidden(false);
    // Fills what is left between the band and the control bar, behind date and time bar. With H =
    // 667, a status bar of 20 and a width of 375, below is 320.9375 and B is 68, which leaves
    // 278.0625.
    m_backColorView->setFrame({ 0, below, W, H - below - B });
    m_backColorView->setHidden(false);
    m_dateButton->setFrame({ 0, below, W, kSDDateHeight });
    m_dateButton->setHidden(false);
    // The arrow beside the day, as the other playback pages draw it.
    for (const auto& sub : m_dateButton->subviews())
        if (sub->accessibilityIdentifier() == "pps_date_down_arrow")
            sub->setFrame({ W / 2 + 60 - 4, kSDDateHeight / 2 - 3, 8, 6 });
    resetTimeLineFrame();
    m_controlBar->setFrame({ 0, H - B, W, B });
    m_controlBar->setHidden(false);
    setJv_topBarHidden(*this, false);
    m_fsControl->setHidden(true);
    m_albumFlash->flashEntranceView()->setFrame({ 0, below - 64, W, 64 });
    layoutNoCardCover();
    updateRecordingBadge();
}

// Places only the time bar, for whichever orientation isPortrait() reports, so it can be called
// apart from a full layout.
void JVSingleHalfFisheyePlayBackViewController::resetTimeLineFrame()
{
    CGRect bounds = view()->bounds();
    double W = bounds.size.width, H = bounds.size.height;
    if (!isPortrait()) {
        jv_playback_layoutTimeBarForLandscape(*m_timeLine, W, H);
        return;
    }
    double B = JV_IsNotchScreen() ? 102 : 68;
    double below = JV_StatusBarHeight() + defaultVideoSize().height;
    // The band left is what lies under the date and above the control bar. With 278.0625 between
    // picture band and control bar, (278.0625 - 53) * 0.6 gives a bar 135.0375 high.
    m_timeLine->setFrame({ 0, below + kSDDateHeight, W, (H - below - kSDDateHeight - B) * kSDTimeBarShare });
    jv_camera_styleDayTimeBar(*m_timeLine, "jarvo_ipc_playback_timeline");
}

void JVSingleHalfFisheyePlayBackViewController::layoutNoCardCover()
{
    CGRect bounds = view()->bounds();
    // The cap keeps the cover's height from going negative when the view is shorter than the bar;
    // the cover is then zero high.
    double top = std::min(JV_TabBarHeight(), bounds.size.height);
    m_noCardCover->setFrame({ 0, top, bounds.size.width, bounds.size.height - top });
}

// Copies the presenter's state to the mask's buttons and to the full-screen button. It does
// nothing until both the mask and the presenter exist, so it may be called early.
void JVSingleHalfFisheyePlayBackViewController::updateLandscapeControls()
{
    if (!m_fsControl || !m_presenter)
        return;
    bool muted = m_presenter->isMuted(), paused = m_presenter->isPlaybackPaused();
    bool recording = m_presenter->isRecording();
    unsigned state = m_presenter->playbackState();
    // The tools work only with a picture there, playing or paused, and only while the page has its
    // controls enabled.
    bool live = m_controlsEnabled && (state == JVCameraPlaybackStatePlaying || state == JVCameraPlaybackStatePaused);
    // The sound button is on when sound can be heard, hence the negation.
    m_fsControl->setOn_forControl(!muted, JVCameraControlTypeSound);
    m_fsControl->setOn_forControl(paused, JVCameraControlTypePause);
    m_fsControl->setOn_forControl(recording, JVCameraControlTypeRecord);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypeSnapshot, live && !recording && !paused);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypeSound, live && !recording && !paused);
    // Record stays enabled during a recording so that the same button can end it. Pause likewise
    // stays enabled while paused, to resume, but not during a recording.
    m_fsControl->enableControl_isEnabled(JVCameraControlTypeRecord, live && !paused);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypePause, live && !recording);
    // Off with the other tools (loading, a failure, the day's end) too.
    if (m_fullScreenBtn)
        m_fullScreenBtn->setEnabled(m_controlsEnabled && !recording);
}

void JVSingleHalfFisheyePlayBackViewController::controlView_didControlAction(UIView&, long control)
{
    // The pause button has two meanings: tapped while paused it resumes here, while a tap during
    // playback goes on to the shared handler with the other controls.
    if (control == JVCameraControlTypePause && presenter()->isPlaybackPaused()) {
        resumeAction();
        return;
    }
    jv_playback_controlAction(*this, control);
}
