#include "features/sweeper/laser/JVRCTSweeperMarkView.h"

#include <cmath>

#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "platform/uikit/animation/CABasicAnimation.h"

JV_REGISTER_CLASS(JVRCTSweeperMarkView);

namespace {

constexpr double kBadge = 14;
constexpr const char* kBreathKey = "breathing";

} // namespace

JVRCTSweeperMarkView::JVRCTSweeperMarkView(Kind kind) : UIView(CGRect { 0, 0, kBadge, kBadge }), m_kind(kind)
{
    setUserInteractionEnabled(false);
    setHidden(true);
    m_ring->setFillColor(nullptr);
    m_ring->setHidden(true);
    // The whole mark is countered to screen size, so the ring's line and
    // dashes stay as drawn while its radius follows the zoom.
    m_ring->setLineWidth(1);
    m_ring->setLineDashPattern({ 4, 2 });
    m_disc->setHidden(true);
    // The robot is blue with a white rim; the charger green.
    m_badge->setBackgroundColor(kind == Kind::Robot ? UIColor::colorWithHex(0x2F7BEA) : UIColor::colorWithHex(0x2BB673));
    m_badge->setBorderColor(UIColor::whiteColor());
    m_badge->setBorderWidth(2);
    layer()->addSublayer(m_ring);
    layer()->addSublayer(m_disc);
    layer()->addSublayer(m_badge);
    layoutMarks();
}

void JVRCTSweeperMarkView::layoutMarks()
{
    CGRect b { 0, 0, kBadge, kBadge };
    m_badge->setFrame(b);
    m_badge->setCornerRadius(kBadge / 2);
    m_disc->setFrame(b);
    m_disc->setCornerRadius(kBadge / 2);
    // The ring lies in map points: the view's inverse zoom is undone for it.
    double r = m_radius * m_zoom;
    CGPoint c { kBadge / 2, kBadge / 2 };
    m_ring->setFrame(b);
    m_ring->setPath(r > 0 ? UIBezierPath::bezierPathWithOvalInRect({ c.x - r, c.y - r, 2 * r, 2 * r }) : nullptr);
}

void JVRCTSweeperMarkView::setBgColor(const Value& colorText)
{
    m_bgColor = colorText;
    m_disc->setBackgroundColor(JVRCTColorWithHex(colorText));
    m_disc->setHidden(!JVRCTColorWithHex(colorText));
    if (m_kind == Kind::Pile)
        m_ring->setFillColor(JVRCTColorWithHex(colorText));
}

void JVRCTSweeperMarkView::setDegrees(double degrees)
{
    m_degrees = degrees;
    m_badge->setAffineTransform(CGAffineTransform::makeRotation(jvrct_DegreesToRadians(degrees)));
}

void JVRCTSweeperMarkView::startAnimation()
{
    if (!m_showBreathing || m_kind != Kind::Robot) {
        stopAnimation();
        return;
    }
    m_disc->setHidden(!m_disc->backgroundColor());
    auto breath = CABasicAnimation::animationWithKeyPath("transform.scale");
    breath->setFromValue(1.0);
    breath->setToValue(m_rate > 0 ? m_rate : 1.6);
    breath->setDuration(m_duration > 0 ? m_duration / 2 : 0.75);
    breath->setAutoreverses(true);
    breath->setRepeatCount(HUGE_VALF);
    m_disc->addAnimation(breath, kBreathKey);
}

void JVRCTSweeperMarkView::stopAnimation()
{
    m_disc->removeAnimationForKey(kBreathKey);
    m_disc->setHidden(true);
}

bool JVRCTSweeperMarkView::isBreathing() const { return m_disc->animationForKey(kBreathKey) != nullptr; }

void JVRCTSweeperMarkView::showBroderLayer()
{
    m_ring->setHidden(!m_showBorder);
    m_ring->setStrokeColor(JVRCTColorWithHex(m_borderColor));
    layoutMarks();
}

void JVRCTSweeperMarkView::setZoomTransform(const CGAffineTransform& inverse, double zoomScale, bool whole)
{
    setTransform(inverse);
    m_zoom = whole || zoomScale <= 0 ? 1 : zoomScale;
    layoutMarks();
}
