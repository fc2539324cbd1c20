/*
 * Draws a microphone on a translucent disc above two rings and pulses the rings on demand. start
 * clears old animations and then gives both rings the pulse shared with the talk button, the
 * second one delayed. stop removes the animations and leaves the layers in place, so the badge can
 * be started again. layoutSubviews fits the disc, the icon and the rings to the view's bounds.
 */
#include "uikit/camera/toolbar/JVCameraOneWayTalkAnimatingView.h"

#include "platform/uikit/animation/CAAnimation.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/camera/toolbar/JVCameraTalkAnimatingView.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

std::shared_ptr<CAShapeLayer> badgeRing(const CGRect& bounds)
{
    auto layer = CAShapeLayer::layer();
    layer->setPath(UIBezierPath::bezierPathWithOvalInRect(bounds));
    layer->setBounds(bounds);
    // The position is the middle of the bounds, which matches a layer's default anchor point, so
    // the pulse scales the ring about its centre.
    layer->setPosition({ bounds.midX(), bounds.midY() });
    layer->setFillColor(JV_HexColor(0x313133)->colorWithAlphaComponent(0.7));
    layer->setStrokeColor(UIColor::whiteColor());
    return layer;
}

} // namespace

JVCameraOneWayTalkAnimatingView::JVCameraOneWayTalkAnimatingView(const CGRect& frame) : UIView(frame)
{
    const CGRect b = bounds();
    m_ring1 = badgeRing(b);
    m_ring2 = badgeRing(b);
    // Added before the disc's view, so both rings lie beneath it. They keep the default opacity,
    // so their white outline shows at rest too.
    layer()->addSublayer(m_ring1);
    layer()->addSublayer(m_ring2);
    m_bg = std::make_shared<UIView>(CGRect::make(0, 0, 60, 60));
    m_bg->setBackgroundColor(JV_HexColor(0x313133)->colorWithAlphaComponent(0.7));
    m_bg->layer()->setCornerRadius(32);
    m_bg->setClipsToBounds(true);
    addSubview(m_bg);
    auto mic = jv_ipc_panel_imageNamed("jv_camera_oneWay_mic");
    // Template mode lets the white tint colour the icon. If the picture is not found the view is
    // simply empty.
    m_mic = std::make_shared<UIImageView>(mic ? mic->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr);
    m_mic->setFrame(CGRect::make(0, 0, 60, 60));
    m_mic->setContentMode(UIViewContentMode::Center);
    m_mic->setTintColor(UIColor::whiteColor());
    m_bg->addSubview(m_mic);
}

void JVCameraOneWayTalkAnimatingView::start()
{
    // Clearing first makes a repeated start begin both rings afresh, with their offset intact.
    stop();
    setupAnimating();
}

void JVCameraOneWayTalkAnimatingView::setupAnimating()
{
    // The second ring a second behind: one grows and fades every second.
    jv_camera_talkPulse(*m_ring1, 0);
    jv_camera_talkPulse(*m_ring2, CACurrentMediaTime() + 1);
}

void JVCameraOneWayTalkAnimatingView::stop()
{
    m_ring1->removeAllAnimations();
    m_ring2->removeAllAnimations();
}

void JVCameraOneWayTalkAnimatingView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGRect b = bounds();
    m_bg->setFrame(b);
    // The icon is a child of the disc, so it takes the disc's own bounds, not its frame.
    m_mic->setFrame(m_bg->bounds());
    for (auto& r : { m_ring1, m_ring2 }) {
        r->setBounds(b);
        r->setPosition({ b.midX(), b.midY() });
    }
}
