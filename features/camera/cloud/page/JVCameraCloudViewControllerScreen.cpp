// The cloud page's video-area buttons (sound, full screen), its full screen
// (landscape with the landscape controls) and its cellular tip.

#include "features/camera/cloud/page/JVCameraCloudViewController.h"

#include "features/camera/cloud/views/JVPlaybackFullScreen.h"
#include "features/camera/panel/JVCameraPageHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/camera/toolbar/JVCameraToolBarPanelItem.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {
// One measure shared by the strip over the video's bottom edge, the square sound button and the
// date row. resetTimeLineFrame also adds it to find where the time bar begins, so a new value
// moves them all together.
constexpr double kStrip = 46;
} // namespace

// Runs once m_zoom exists and before either layout method, since both dereference the button, tip,
// controls and sound button that are made here.
void JVCameraCloudViewController::setUpFullScreen()
{
    auto views
        = jv_playback_makeFullScreen(sharedFromThis<JVCameraCloudViewController>(), *m_zoom, "jarvo_ipc_full", kStrip);
    m_fullScreenBtn = views.button;
    auto fullScreen = jv_camera_toolNormalImage("control_fullscreen");
    m_fullScreenBtn->setImage(fullScreen, UIControlStateNormal);
    // Dimmed while it cannot be used (a recording holds the page upright).
    m_fullScreenBtn->setImage(JVCameraToolBarButtonItem::jv_defaultDisabledImageWithNormalImage(fullScreen), UIControlStateDisabled);
    m_tip = views.tip;
    m_fsControl = views.controls;
    // Sound at the video's lower left, across from full screen; until the
    // first play it shows muted.
    CGRect video = jv_playback_portraitVideoFrame();
    auto item = toolBarButtonItemWithName_action("tool_soundoff", &JVCameraCloudViewController::soundAction);
    item->setIdentifier("jarvo_ipc_cloud_speaker_off");
    m_soundButton = std::make_shared<JVCameraToolBarButton>(CGRect { 0, video.maxY() - kStrip, kStrip, kStrip }, item);
    // Going in beneath the full screen button needs that button to be in this view already, and
    // leaves it on top should the two ever overlap.
    view()->insertSubview_belowSubview(m_soundButton, m_fullScreenBtn.get());
    labelTools();
}

bool JVCameraCloudViewController::shouldAutorotate() const
{
    // A recording started in portrait keeps the page in portrait.
    if (!canRotate())
        return false;
    // The orientation is read at the moment of asking. While recording in landscape the page may
    // still turn, but once upright it stays so until the recording ends.
    return !(m_presenter && m_presenter->isRecording() && isPortrait());
}

// The three reset calls pick their frames by isPortrait(), so the page must already count as
// landscape when this runs. What is hidden here is shown again in layoutForPortrait; a view added
// to one belongs in the other too.
void JVCameraCloudViewController::layoutForLandscap()
{
    CGRect screen = UIScreen::mainScreen()->bounds();
    double W = screen.size.width, H = screen.size.height;
    // On a screen of 844 by 390 the centre is 422, 195.
    m_videoViewCenterPoint = { W / 2, H / 2 };
    resetVideoFrame();
    resetDateViewFrame();
    resetTimeLineFrame();
    m_statusView->setFrame(view()->bounds());
    // The same gradient view serves both orientations, so each layout sets its colours anew: the
    // fade starts at 0.2 here and at 0.6 in portrait.
    m_gradientBarForNavBar->setColors({ UIColor::colorWithWhite(0, 0.2), UIColor::colorWithWhite(0, 0) });
    m_gradientBarForNavBar->setFrame({ 0, 0, W, JV_NaviBarHeight() });
    m_gradientBar->setHidden(true);
    m_events->setHidden(true);
    m_controlBar->setHidden(true);
    setJv_topBarHidden(*this, true);
    m_fullScreenBtn->setHidden(true);
    m_soundButton->setHidden(true);
    m_fsControl->setFrame({ 0, 0, W, H });
    m_fsControl->setHidden(false);
    // The order matters: the controls are raised last and end above the time bar.
    view()->bringSubviewToFront(m_timeLine.get());
    view()->bringSubviewToFront(m_fsControl.get());
    m_fsControl->hideAllControl_animated(false, true);
    // The tip's layout is given the controls, so it comes after they have their frame.
    jv_playback_layoutTipForLandscape(*m_tip, W, H, *m_fsControl);
    placeRecordingBadge(W);
}

// The badge follows the screen's width as it turns.
void JVCameraCloudViewController::placeRecordingBadge(double width)
{
    // Does nothing without a running recording, so both layouts can call it freely. A width of 844
    // puts the badge's x at 422.
    if (m_presenter && m_presenter->isRecording())
        m_recordingView->showInView_postion(view(), { width / 2, JV_NaviBarHeight() + 23 });
}

void JVCameraCloudViewController::layoutForPortrait()
{
    CGRect video = jv_playback_portraitVideoFrame();
    double w = video.size.width, bottom = video.maxY();
    m_videoViewCenterPoint = jv_playback_portraitToastPoint();
    resetVideoFrame();
    resetDateViewFrame();
    resetTimeLineFrame();
    m_statusView->setFrame(video);
    m_gradientBarForNavBar->setColors({ UIColor::colorWithWhite(0, 0.6), UIColor::colorWithWhite(0, 0) });
    m_gradientBarForNavBar->setFrame({ 0, video.minY(), w, 44 });
    // Laid over the last 46 points of the picture, not below it: with the video's bottom at 300 it
    // covers 254 to 300, the same band as the sound button.
    m_gradientBar->setFrame({ 0, bottom - kStrip, w, kStrip });
    m_gradientBar->setHidden(false);
    m_events->setHidden(false);
    m_controlBar->setHidden(false);
    setJv_topBarHidden(*this, false);
    m_fullScreenBtn->setHidden(false);
    m_soundButton->setFrame({ 0, bottom - kStrip, kStrip, kStrip });
    m_soundButton->setHidden(false);
    jv_playback_layoutTipForPortrait(*m_tip);
    m_fsControl->setHidden(true);
    placeRecordingBadge(w);
}

void JVCameraCloudViewController::resetVideoFrame() { m_zoom->resetVideoFrame(isPortrait()); }

void JVCameraCloudViewController::resetDateViewFrame()
{
    CGRect screen = UIScreen::mainScreen()->bounds();
    bool portrait = isPortrait();
    CGRect video = jv_playback_portraitVideoFrame();
    // Hidden in landscape, parked above the bar it slides with.
    m_dateView->setFrame(portrait ? CGRect { 0, video.maxY(), video.size.width, kStrip }
                                  : CGRect { 0, screen.size.height - kStrip - 53, screen.size.width, kStrip });
    m_dateView->setHidden(!portrait);
}

void JVCameraCloudViewController::resetTimeLineFrame()
{
    CGRect screen = UIScreen::mainScreen()->bounds();
    if (!isPortrait()) {
        jv_playback_layoutTimeBarForLandscape(*m_timeLine, screen.size.width, screen.size.height);
        // Leaves before the portrait frame and styling, which would otherwise replace the
        // landscape layout.
        return;
    }
    CGRect video = jv_playback_portraitVideoFrame();
    // The date row fits between video and time bar. With the video's bottom at 300, dates take 300
    // to 346 and the bar 346 to 420.
    m_timeLine->setFrame({ 0, video.maxY() + kStrip, video.size.width, 74 });
    jv_camera_styleDayTimeBar(*m_timeLine, "jarvo_ipc_cloud_timeline");
}

void JVCameraCloudViewController::controlView_didControlAction(UIView&, long control)
{ jv_playback_controlAction(*this, control); }

void JVCameraCloudViewController::controlView_didHideAllControl_animated(UIView&, bool hidden, bool animated)
{
    // In portrait the time bar has a fixed place under the date row, and sliding it would pull it
    // out of the layout.
    if (!isPortrait())
        jv_playback_slideTimeBar(*m_timeLine, m_dateView.get(), hidden, animated, view()->bounds().size.height);
}

void JVCameraCloudViewController::handleMobileNetWorkTipView() { m_tip->showOnceIfCellular(); }
