// The cloud page's full screen (landscape with the landscape controls) and
// its cellular tip.

#include "features/camera/cloud/page/JVCameraCloudViewController.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {
constexpr double kButton = 46;
constexpr double kStrip = 46;

// The portrait video area: under the bar, the screen's width at 16:9.
CGRect portraitVideoFrame()
{
    double w = JV_ScreenWidth();
    return { 0, JV_NaviBarHeight(), w, w * 9 / 16 };
}
} // namespace

void JVCameraCloudViewController::setUpFullScreen()
{
    auto self = sharedFromThis<JVCameraCloudViewController>();
    CGRect video = portraitVideoFrame();
    double w = video.size.width, bottom = video.origin.y + video.size.height;
    m_fullScreenBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_fullScreenBtn->setFrame({ w - kButton, bottom - kButton, kButton, kButton });
    m_fullScreenBtn->setImage(UIImage_jv_ipc_panel_imageNamed("jv_camera_playback_fullscreen"), UIControlStateNormal);
    m_fullScreenBtn->setAccessibilityIdentifier("jarvo_ipc_full");
    m_fullScreenBtn->setAccessibilityLabel(jv_localized("ipc_panel_button_fullscreen"));
    m_fullScreenBtn->addTarget(self, [](JVCameraCloudViewController& page, UIControl&) { page.fullscreenAction(); },
        UIControlEventTouchUpInside);
    view()->addSubview(m_fullScreenBtn);

    m_tip = std::make_shared<JVCameraNetworkTipView>(CGRect { 0, bottom - kStrip, w, kStrip });
    view()->addSubview(m_tip);

    CGSize screen = UIScreen::mainScreen()->bounds().size;
    m_fsControl = std::make_shared<JVCameraPlaybackControlMaskView>(CGRect { 0, 0, screen.height, screen.width },
        std::weak_ptr<JVCameraControlViewDelegate>(self));
    m_fsControl->setHidden(true);
    view()->addSubview(m_fsControl);
    // A tap on the video in full screen slides the controls out or back.
    m_videoArea->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        weakly([](JVCameraCloudViewController& page, UIGestureRecognizer&) {
            if (!page.isPortrait())
                page.m_fsControl->onTap();
        })));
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
    presenter()->updateVideoViewFrameWithView(m_videoArea);
    m_statusView->setFrame(view()->bounds());
    m_dateView->setFrame({ 0, H - kStrip - 53, W, kStrip });
    m_dateView->setHidden(true);
    m_timeLine->setFrame({ 0, H - kStrip, W, kStrip });
    m_timeLine->setTimeBarHeight(0);
    m_timeLine->setShowShortLine(false);
    m_timeLine->setSpacePerUnit(60);
    m_timeLine->setTimeStringTop(30);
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
    CGRect video = portraitVideoFrame();
    double w = video.size.width, bottom = video.origin.y + video.size.height;
    m_videoArea->setFrame(video);
    presenter()->updateVideoViewFrameWithView(m_videoArea);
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

void JVCameraCloudViewController::controlView_didHideAllControl_animated(UIView&, bool hidden, bool animated)
{
    if (isPortrait())
        return;
    double H = view()->bounds().size.height;
    auto move = [this, hidden, H] {
        CGRect bar = m_timeLine->frame(), strip = m_dateView->frame();
        bar.origin.y = hidden ? H : H - bar.size.height;
        strip.origin.y = hidden ? H : bar.origin.y - strip.size.height;
        m_timeLine->setFrame(bar);
        m_dateView->setFrame(strip);
    };
    if (animated)
        UIView::animateWithDuration_animations(JVCameraPlaybackControlMaskView::kSlide, move);
    else
        move();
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
