#include "features/camera/cloud/views/JVPlaybackFullScreen.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {
constexpr double kButton = 46;
constexpr double kStrip = kJVPlaybackLandscapeStrip;
} // namespace

CGRect jv_playback_portraitVideoFrame()
{
    double w = JV_ScreenWidth();
    return { 0, JV_StatusBarHeight(), w, JVPlaybackVideoArea::defaultVideoSize(w).height };
}

CGPoint jv_playback_portraitToastPoint()
{
    double w = JV_ScreenWidth();
    return { w / 2, (JV_StatusBarHeight() + w * 9 / 16 + 44 + 46) / 2 };
}

std::shared_ptr<UIButton> jv_playback_fullScreenButton(const CGRect& video, const std::string& identifier,
    std::function<void()> action)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame({ video.maxX() - kButton, video.maxY() - kButton, kButton, kButton });
    button->setImage(UIImage_jv_ipc_panel_imageNamed("jv_camera_playback_fullscreen"), UIControlStateNormal);
    button->setAccessibilityIdentifier(identifier);
    button->setAccessibilityLabel(jv_localized("ipc_panel_button_fullscreen"));
    button->addTarget([action](UIControl&) { action(); }, UIControlEventTouchUpInside);
    return button;
}

std::shared_ptr<JVCameraPlaybackControlMaskView> jv_playback_makeControls(UIView& page,
    std::weak_ptr<JVCameraControlViewDelegate> delegate)
{
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    auto controls = std::make_shared<JVCameraPlaybackControlMaskView>(CGRect { 0, 0, screen.height, screen.width },
        std::move(delegate));
    controls->setHidden(true);
    page.addSubview(controls);
    return controls;
}

std::shared_ptr<JVCameraPlaybackControlMaskView> jv_playback_makeControls(UIView& page, JVPlaybackVideoArea& video,
    std::weak_ptr<JVCameraControlViewDelegate> delegate, std::function<bool()> landscape)
{
    auto controls = jv_playback_makeControls(page, std::move(delegate));
    std::weak_ptr<JVCameraPlaybackControlMaskView> weak = controls;
    // The video's own single tap waits until no double tap (a zoom) came.
    video.setOnTap([weak, landscape] {
        if (auto c = weak.lock(); c && landscape())
            c->onTap();
    });
    return controls;
}

void jv_playback_layoutTimeBarForLandscape(JVCameraTimeLineScrollView& bar, double width, double height)
{
    bar.setFrame({ 0, height - kStrip, width, kStrip });
    bar.setTimeBarHeight(0);
    bar.setShowShortLine(false);
    bar.setSpacePerUnit(60);
    bar.setTimeStringTop(30);
}

namespace {

CGRect tipFrameAtFoot(const CGRect& video, double height)
{
    return { video.minX(), video.maxY() - height, video.size.width, height };
}

CGRect portraitTipFrame(double height) { return tipFrameAtFoot(jv_playback_portraitVideoFrame(), height); }

} // namespace

void jv_playback_layoutTipForPortrait(JVCameraNetworkTipView& tip)
{
    tip.setFrame(portraitTipFrame(tip.frame().size.height));
}

void jv_playback_layoutTipForPortrait(JVCameraNetworkTipView& tip, const CGRect& video)
{
    tip.setFrame(tipFrameAtFoot(video, tip.frame().size.height));
}

void jv_playback_layoutTipForLandscape(JVCameraNetworkTipView& tip, double width, double height, double above)
{
    double h = tip.frame().size.height;
    tip.setFrame({ 0, height - above - h, width, h });
    if (auto parent = tip.superview())
        parent->bringSubviewToFront(&tip);
}

void jv_playback_layoutTipForLandscape(JVCameraNetworkTipView& tip, double width, double height, const UIView& controls,
    double above)
{
    constexpr double kGap = 8;
    double h = tip.frame().size.height;
    double top = height - above - h;
    double left = 0, right = width;
    auto parent = tip.superview();
    for (const auto& control : controls.subviews()) {
        if (control->isHidden())
            continue;
        CGRect at = control->convertRect_toView(control->bounds(), parent.get());
        if (at.maxY() <= top || at.minY() >= top + h)
            continue;
        if (at.midX() < width / 2)
            left = std::max(left, at.maxX() + kGap);
        else
            right = std::min(right, at.minX() - kGap);
    }
    tip.setFrame({ left, top, std::max(0.0, right - left), h });
    if (parent)
        parent->bringSubviewToFront(&tip);
}

void jv_playback_slideTimeBar(JVCameraTimeLineScrollView& bar, UIView* strip, bool hidden, bool animated, double height)
{
    auto move = [&bar, strip, hidden, height] {
        CGRect frame = bar.frame();
        frame.origin.y = hidden ? height : height - frame.size.height;
        bar.setFrame(frame);
        if (strip) {
            CGRect s = strip->frame();
            s.origin.y = hidden ? height : frame.origin.y - s.size.height;
            strip->setFrame(s);
        }
    };
    if (animated)
        UIView::animateWithDuration_animations(JVCameraPlaybackControlMaskView::kSlide, move);
    else
        move();
}

JVPlaybackFullScreenViews jv_playback_makeFullScreen(UIView& page, JVPlaybackVideoArea& area, JVPlaybackFullScreenSetup setup)
{
    JVPlaybackFullScreenViews views;
    CGRect video = jv_playback_portraitVideoFrame();
    views.button = jv_playback_fullScreenButton(video, setup.buttonIdentifier, std::move(setup.toggle));
    page.addSubview(views.button);
    views.tip = std::make_shared<JVCameraNetworkTipView>(portraitTipFrame(setup.tipHeight));
    page.addSubview(views.tip);
    area.setVideoResized(std::move(setup.videoMoved));
    views.controls = jv_playback_makeControls(page, area, std::move(setup.delegate), std::move(setup.landscape));
    return views;
}
