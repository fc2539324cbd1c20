/*
 * Shows a 180-point white box in an alert-level window that the view creates for itself, and fades
 * that window in and out. The constructor only creates the parts; show places them and puts the
 * view into the window, and hide takes it out once the fade has ended. setProgress switches
 * between two views that share one frame, the spinning icon at zero and the ring with its
 * percentage otherwise. The window holds the view as a subview while the view holds the window, so
 * the pair stays alive until hide breaks the loop.
 */
#include "uikit/camera/status/JVCameraLoadingView.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

constexpr double kRing = 88;

std::shared_ptr<CAShapeLayer> ringLayer(UIColorPtr colour)
{
    auto layer = CAShapeLayer::layer();
    layer->setFrame(CGRect::make(0, 0, kRing, kRing));
    // The ring starts at the top and runs clockwise; its width is 5 % of the side.
    double width = kRing * 0.05;
    // A stroke straddles its path, so the radius gives up half the line width: (88 - 4.4) / 2 =
    // 41.8, and the outer 2.2 points bring the edge to 44, exactly half the side.
    layer->setPath(UIBezierPath::bezierPathWithArcCenter({ kRing / 2, kRing / 2 }, (kRing - width) / 2, -std::numbers::pi / 2,
        3 * std::numbers::pi / 2, true));
    layer->setFillColor(UIColor::clearColor());
    layer->setStrokeColor(std::move(colour));
    layer->setLineWidth(width);
    layer->setLineCap(CGLineCap::Round);
    return layer;
}

} // namespace

JVCameraLoadingView::JVCameraLoadingView()
{
    m_loadingIcon = std::make_shared<UIImageView>(UIImage::imageNamed("JVCameraUIKit.bundle/jv_firmware_loading_icon"));
    m_progressView = std::make_shared<UIView>();
    m_progressView->setBackgroundColor(UIColor::clearColor());
    m_track = ringLayer(JV_HexAlphaColor(0x7ED321, 0.2));
    m_ring = ringLayer(JV_HexColor(0x7ED321));
    // An empty ring, so the first progress value grows from the top.
    m_ring->setStrokeEnd(0);
    m_progressView->layer()->addSublayer(m_track);
    // Added after the pale track so that the solid ring draws over it.
    m_progressView->layer()->addSublayer(m_ring);
    m_progressLabel = std::make_shared<UILabel>();
    m_tipsLabel = std::make_shared<UILabel>();
    m_subTipsLabel = std::make_shared<UILabel>();
}

std::shared_ptr<JVCameraLoadingView> JVCameraLoadingView::make()
{
    // Must be owned by a shared_ptr before show, which calls sharedFromThis.
    auto box = std::make_shared<JVCameraLoadingView>();
    box->show();
    return box;
}

void JVCameraLoadingView::show()
{
    // m_window stays set during hide's fade, so a show in those 0.3 seconds also does nothing.
    if (m_window)
        return;
    m_window = std::make_shared<UIWindow>(JV_ScreenBounds());
    m_window->setWindowLevel(UIWindowLevelAlert);
    m_window->setBackgroundColor(UIColor::clearColor());
    m_touchLayer = std::make_shared<UIControl>(m_window->bounds());
    m_touchLayer->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    m_window->addSubview(m_touchLayer);
    setFrame(m_window->bounds());
    m_window->makeKeyAndVisible();
    setCenter({ m_window->bounds().midX(), m_window->bounds().midY() });
    // Starts transparent; the animation at the end of this method brings the window to full
    // opacity.
    m_window->setAlpha(0);
    m_window->addSubview(sharedFromThis<UIView>());

    auto box = std::make_shared<UIView>(CGRect::make((bounds().size.width - 180) / 2, (bounds().size.height - 180) / 2, 180, 180));
    box->setBackgroundColor(UIColor::whiteColor());
    box->setClipsToBounds(true);
    box->layer()->setCornerRadius(12);
    addSubview(box);
    // Down the box: the ring takes 36 to 124, the tip 138 to 152 and the second tip 152 to 168,
    // which leaves 12 points below.
    m_loadingIcon->setFrame(CGRect::make((180 - kRing) / 2, 36, kRing, kRing));
    box->addSubview(m_loadingIcon);
    m_progressView->setFrame(m_loadingIcon->frame());
    box->addSubview(m_progressView);
    // The origin is zero because the label lies inside the progress view, which already has the
    // ring's place in the box.
    m_progressLabel->setFrame(CGRect::make(0, 0, kRing, kRing));
    m_progressLabel->setFont(UIFont::systemFontOfSize(24));
    m_progressLabel->setTextColor(JV_HexColor(0x7ED321));
    m_progressLabel->setTextAlignment(NSTextAlignment::Center);
    m_progressView->addSubview(m_progressLabel);
    m_tipsLabel->setFrame(CGRect::make(0, m_progressView->frame().maxY() + 14, 180, 14));
    m_tipsLabel->setFont(UIFont::systemFontOfSize(12));
    m_tipsLabel->setTextColor(JV_HexColor(0x303030));
    m_tipsLabel->setTextAlignment(NSTextAlignment::Center);
    // Replaces a tip set before show, so a caller's own setTips has to come after it.
    m_tipsLabel->setText(jv_localized("jv_keep_power_working"));
    box->addSubview(m_tipsLabel);
    m_subTipsLabel->setFrame(CGRect::make(0, m_tipsLabel->frame().maxY(), 180, 16));
    m_subTipsLabel->setFont(UIFont::systemFontOfSize(12));
    m_subTipsLabel->setTextColor(JV_HexColor(0x9B9B9B));
    m_subTipsLabel->setTextAlignment(NSTextAlignment::Center);
    box->addSubview(m_subTipsLabel);
    UIView::animateWithDuration_animations(0.3, [window = m_window] { window->setAlpha(1); });
}

void JVCameraLoadingView::hide()
{
    auto window = m_window;
    if (!window)
        return;
    UIView::animateWithDuration_animations_completion(0.3, [window] { window->setAlpha(0); },
        [weak = weakFromThis<JVCameraLoadingView>(), window](bool) {
            auto self = weak.lock();
            if (!self)
                return;
            if (self->m_touchLayer) {
                self->m_touchLayer->removeFromSuperview();
                self->m_touchLayer.reset();
            }
            window->setHidden(true);
            // Drops only the window this fade began with, so a repeated hide whose completion
            // comes later finds nothing to reset.
            if (self->m_window == window)
                self->m_window.reset();
            self->removeFromSuperview();
        });
}

void JVCameraLoadingView::setProgress(double percent)
{
    if (percent == 0) {
        m_progressView->setHidden(true);
        m_loadingIcon->setHidden(false);
        startAnimation();
        return;
    }
    m_progressView->setHidden(false);
    m_loadingIcon->setHidden(true);
    stopAnimating();
    char text[32];
    // Rounds for display only: 99.6 reads "100%" while the ring stands at 0.996.
    std::snprintf(text, sizeof text, "%.0f%%", percent);
    m_progressLabel->setText(text);
    double share = percent / 100;
    // The value last set, not the one on screen, so a call during a running animation starts from
    // that animation's target.
    double now = m_ring->strokeEnd();
    m_ring->removeAnimationForKey("strokeEnd");
    // Only growth is animated: 40 to 60 runs from 0.4 to 0.6, while a lower value jumps straight
    // to its place.
    if (share > now) {
        auto grow = CABasicAnimation::animationWithKeyPath("strokeEnd");
        grow->setFromValue(now);
        grow->setToValue(share);
        grow->setDuration(0.3);
        m_ring->addAnimation(grow, "strokeEnd");
    }
    // Needed after the animation too: Core Animation removes a finished animation and the layer
    // falls back to its own value, here the new share.
    m_ring->setStrokeEnd(share);
}

void JVCameraLoadingView::startAnimation()
{
    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    spin->setToValue(2 * std::numbers::pi);
    spin->setDuration(1);
    spin->setRepeatCount(FLT_MAX);
    // The fixed key makes a repeated call replace the running spin instead of stacking another on
    // it. One turn takes a second and repeats practically without end.
    m_loadingIcon->layer()->addAnimation(spin, "rotationAnimation");
}

void JVCameraLoadingView::stopAnimating() { m_loadingIcon->layer()->removeAllAnimations(); }
