// The SD playback page's full screen (landscape with the landscape
// controls) and its cellular tip.

#include "features/camera/sdplayback/JVCameraNewPlaybackViewController.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {
constexpr double kButton = 46;
constexpr double kStrip = 46;
constexpr double kTipHeight = 44;
constexpr double kPortraitDateHeight = 46;
constexpr double kPortraitTimeBarHeight = 74;

CGRect portraitVideoFrame()
{
    double w = JV_ScreenWidth();
    return { 0, JV_NaviBarHeight(), w, w * 9 / 16 };
}
} // namespace

void JVCameraNewPlaybackViewController::setUpFullScreen()
{
    auto self = sharedFromThis<JVCameraNewPlaybackViewController>();
    CGRect video = portraitVideoFrame();
    double w = video.size.width, bottom = video.origin.y + video.size.height;
    m_fullScreenBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_fullScreenBtn->setFrame({ w - kButton, bottom - kButton, kButton, kButton });
    m_fullScreenBtn->setImage(UIImage_jv_ipc_panel_imageNamed("jv_camera_playback_fullscreen"), UIControlStateNormal);
    m_fullScreenBtn->setAccessibilityIdentifier("jarvo_ipc_playback_fullscreen");
    m_fullScreenBtn->setAccessibilityLabel(jv_localized("ipc_panel_button_fullscreen"));
    m_fullScreenBtn->addTarget(self, [](JVCameraNewPlaybackViewController& page, UIControl&) { page.fullscreenAction(); },
        UIControlEventTouchUpInside);
    view()->addSubview(m_fullScreenBtn);
    m_tip = std::make_shared<JVCameraNetworkTipView>(CGRect { 0, bottom - kTipHeight, w, kTipHeight });
    view()->addSubview(m_tip);
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    m_fsControl = std::make_shared<JVCameraPlaybackControlMaskView>(CGRect { 0, 0, screen.height, screen.width },
        std::weak_ptr<JVCameraControlViewDelegate>(self));
    m_fsControl->setHidden(true);
    view()->addSubview(m_fsControl);
    m_videoArea->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        weakly([](JVCameraNewPlaybackViewController& page, UIGestureRecognizer&) {
            if (!page.isPortrait())
                page.m_fsControl->onTap();
        })));
}

bool JVCameraNewPlaybackViewController::shouldAutorotate() const
{
    if (!canRotate())
        return false;
    return !(m_presenter && m_presenter->isRecording() && isPortrait());
}

void JVCameraNewPlaybackViewController::layoutForLandscap()
{
    CGRect screen = UIScreen::mainScreen()->bounds();
    double W = screen.size.width, H = screen.size.height;
    m_videoArea->setFrame({ 0, 0, W, H });
    presenter()->updateVideoViewFrameWithView(m_videoArea);
    m_statusView->setFrame(view()->bounds());
    m_dateButton->setFrame({ 0, H - kStrip - 53, W, kStrip });
    m_dateButton->setHidden(true);
    m_timeLine->setFrame({ 0, H - kStrip, W, kStrip });
    m_timeLine->setTimeBarHeight(0);
    m_timeLine->setShowShortLine(false);
    m_timeLine->setSpacePerUnit(60);
    m_timeLine->setTimeStringTop(30);
    m_controlBar->setHidden(true);
    m_soundButton->setHidden(true);
    m_fullScreenBtn->setHidden(true);
    m_tip->setHidden(true);
    setJv_topBarHidden(*this, true);
    m_fsControl->setFrame({ 0, 0, W, H });
    m_fsControl->setHidden(false);
    view()->bringSubviewToFront(m_timeLine.get());
    view()->bringSubviewToFront(m_fsControl.get());
    m_fsControl->hideAllControl_animated(false, true);
    updateLandscapeControls();
}

void JVCameraNewPlaybackViewController::layoutForPortrait()
{
    CGRect video = portraitVideoFrame();
    double w = video.size.width, bottom = video.origin.y + video.size.height;
    m_videoArea->setFrame(video);
    presenter()->updateVideoViewFrameWithView(m_videoArea);
    m_statusView->setFrame(video);
    m_dateButton->setFrame({ 0, bottom, w, kPortraitDateHeight });
    m_dateButton->setHidden(false);
    m_timeLine->setFrame({ 0, bottom + kPortraitDateHeight, w, kPortraitTimeBarHeight });
    jv_camera_styleDayTimeBar(*m_timeLine, "jarvo_ipc_playback_timeline");
    m_controlBar->setHidden(false);
    m_soundButton->setHidden(false);
    m_fullScreenBtn->setHidden(false);
    setJv_topBarHidden(*this, false);
    m_fsControl->setHidden(true);
}

void JVCameraNewPlaybackViewController::controlView_didControlAction(UIView&, long control)
{
    switch (control) {
    case JVCameraControlTypeSound: soundAction(); break;
    case JVCameraControlTypeRecord: recordAction(); break;
    case JVCameraControlTypeSnapshot: snapAction(); break;
    case JVCameraControlTypePause:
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
    if (isPortrait())
        return;
    double H = view()->bounds().size.height;
    auto move = [this, hidden, H] {
        CGRect bar = m_timeLine->frame();
        bar.origin.y = hidden ? H : H - bar.size.height;
        m_timeLine->setFrame(bar);
    };
    if (animated)
        UIView::animateWithDuration_animations(JVCameraPlaybackControlMaskView::kSlide, move);
    else
        move();
}

void JVCameraNewPlaybackViewController::updateLandscapeControls()
{
    if (!m_fsControl)
        return;
    bool muted = presenter()->isMuted(), paused = presenter()->isPlaybackPaused(), recording = presenter()->isRecording();
    unsigned state = presenter()->playbackState();
    bool live = state == JVCameraPlaybackStatePlaying || state == JVCameraPlaybackStatePaused;
    m_fsControl->setOn_forControl(!muted, JVCameraControlTypeSound);
    m_fsControl->setOn_forControl(paused, JVCameraControlTypePause);
    m_fsControl->setOn_forControl(recording, JVCameraControlTypeRecord);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypeSnapshot, !recording && live);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypePause, !recording && live);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypeRecord, !paused && live);
    m_fsControl->enableControl_isEnabled(JVCameraControlTypeSound, !paused && live);
    m_fullScreenBtn->setEnabled(!recording);
}
