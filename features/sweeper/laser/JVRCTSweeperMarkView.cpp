#include "features/sweeper/laser/JVRCTSweeperMarkView.h"

#include <algorithm>
#include <cmath>

#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/util/JVRCTSweeperImage.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/animation/CAMediaTimingFunction.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"

JV_REGISTER_CLASS(JVRCTSweeperMarkView);

namespace {

constexpr double kBadge = 14;
constexpr const char* kBreathKey = "breathing";
constexpr const char* kFadeKey = "breathingFade";
// The disc starts each breath a little smaller and fainter than the mark.
constexpr double kBreathFrom = 0.8;
constexpr double kFadeTo = 0.1;

} // namespace

JVRCTSweeperMarkView::JVRCTSweeperMarkView(Kind kind) : UIView(CGRect { 0, 0, kBadge, kBadge }), m_kind(kind)
{
    setUserInteractionEnabled(false);
    setHidden(true);
    m_ring->setFillColor(nullptr);
    m_ring->setHidden(true);
    // The whole mark is countered to screen size, so the ring's line and
    // dashes stay as drawn while its radius follows the zoom.
    m_ring->setLineWidth(1.5);
    m_ring->setLineDashPattern({ 5, 2 });
    m_ring->setLineCap(CGLineCap::Butt);
    m_ring->setLineJoin(CGLineJoin::Round);
    m_disc->setHidden(true);
    // The robot is blue with a white rim; the charger green.
    m_badge->setBackgroundColor(kind == Kind::Robot ? UIColor::colorWithHex(0x2F7BEA) : UIColor::colorWithHex(0x2BB673));
    m_badge->setBorderColor(UIColor::whiteColor());
    m_badge->setBorderWidth(2);
    layer()->addSublayer(m_ring);
    layer()->addSublayer(m_disc);
    layer()->addSublayer(m_badge);
    m_imageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_imageView->setHidden(true);
    m_imageView->setUserInteractionEnabled(false);
    addSubview(m_imageView);
    layoutMarks();
}

void JVRCTSweeperMarkView::setImageWithURLString(const std::string& url, UIImagePtr placeholder)
{
    m_imageView->setHidden(false);
    m_badge->setHidden(true);
    // Positions arrive often with the same icon; the picture stays.
    if (url == m_url && m_imageView->image())
        return;
    m_url = url;
    auto weak = weakFromThis<JVRCTSweeperMarkView>();
    jvrct_setSweeperImageWithURL(m_imageView, url, std::move(placeholder), [weak](UIImagePtr, CGSize size) {
        auto self = weak.lock();
        if (!self)
            return;
        CGPoint c = self->center();
        self->setBounds({ 0, 0, size.width, size.height });
        self->setCenter(c);
        self->layoutMarks();
        if (self->m_showBreathing)
            self->startAnimation();
    });
}

void JVRCTSweeperMarkView::clearImage()
{
    jv_cancelCurrentImageLoad(m_imageView);
    m_url.clear();
    m_imageView->setImage(nullptr);
    m_imageView->setHidden(true);
    m_badge->setHidden(false);
    CGPoint c = center();
    setBounds({ 0, 0, kBadge, kBadge });
    setCenter(c);
    layoutMarks();
}

void JVRCTSweeperMarkView::layoutMarks()
{
    CGRect b = bounds();
    double round = std::max(b.size.width, b.size.height) / 2;
    m_badge->setFrame(b);
    m_badge->setCornerRadius(round);
    m_disc->setFrame(b);
    m_disc->setCornerRadius(round);
    m_imageView->setBounds(b);
    m_imageView->setCenter({ b.size.width / 2, b.size.height / 2 });
    // The ring lies in map points: the view's inverse zoom is undone for it.
    double r = m_radius * m_zoom;
    CGPoint c { b.size.width / 2, b.size.height / 2 };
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
    m_imageView->setTransform(CGAffineTransform::makeRotation(jvrct_DegreesToRadians(degrees)));
}

void JVRCTSweeperMarkView::startAnimation()
{
    if (!m_showBreathing || m_kind != Kind::Robot) {
        stopAnimation();
        return;
    }
    m_disc->setHidden(!m_disc->backgroundColor());
    // Seen only through the breath: it grows while it fades, then back.
    m_disc->setOpacity(0);
    double duration = m_duration > 0 ? m_duration : 1.5;
    auto breathe = [&](const char* keyPath, double from, double to, const char* key) {
        auto part = CABasicAnimation::animationWithKeyPath(keyPath);
        part->setFromValue(from);
        part->setToValue(to);
        part->setDuration(duration);
        part->setTimingFunction(CAMediaTimingFunction::functionWithName("linear"));
        part->setFillMode(CAAnimation::FillMode::Forwards);
        part->setRemovedOnCompletion(false);
        part->setAutoreverses(true);
        part->setRepeatCount(HUGE_VALF);
        m_disc->addAnimation(part, key);
    };
    breathe("transform.scale", kBreathFrom, m_rate > 0 ? m_rate : 1.6, kBreathKey);
    breathe("opacity", kBreathFrom, kFadeTo, kFadeKey);
}

void JVRCTSweeperMarkView::stopAnimation()
{
    m_disc->removeAnimationForKey(kBreathKey);
    m_disc->removeAnimationForKey(kFadeKey);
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
