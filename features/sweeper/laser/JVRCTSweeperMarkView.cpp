/*
 * Draws a map mark from stacked parts: the disc lowest, then the ring, the badge and the picture
 * view. The setters for the breath and the ring only store values; startAnimation and
 * showBroderLayer read them, so set first and call these after. A finished load resizes the mark,
 * setupSubviews refits the parts, and the breath starts if it is switched on. Turn and zoom
 * counter meet in one transform on badge and picture, built by applyPictureTransform.
 */
#include "features/sweeper/laser/JVRCTSweeperMarkView.h"

#include <algorithm>
#include <cmath>

#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/util/JVRCTSweeperImage.h"
#include "platform/uikit/animation/CAMediaTimingFunction.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"

JV_REGISTER_CLASS(JVRCTSweeperMarkView);

namespace {

// Side of the mark in points while it has no picture; clearImage returns to it.
constexpr double kBadge = 14;
// The disc starts each breath a little smaller and fainter than the mark.
constexpr double kBreathFrom = 0.8;
constexpr double kFadeTo = 0.1;

} // namespace

JVRCTSweeperMarkView::JVRCTSweeperMarkView(Kind kind) : UIView(CGRect { 0, 0, kBadge, kBadge }), m_kind(kind)
{
    setUserInteractionEnabled(false);
    // A new mark is hidden and no method here shows it again, so its owner has to.
    setHidden(true);
    m_ring->setFillColor(nullptr);
    m_ring->setHidden(true);
    m_ring->setLineWidth(1.5);
    m_ring->setLineDashPattern({ 5, 2 });
    m_ring->setLineCap(CGLineCap::Butt);
    m_ring->setLineJoin(CGLineJoin::Round);
    m_disc->setHidden(true);
    // The robot is blue with a white rim; the charger green.
    m_badge->setBackgroundColor(kind == Kind::Robot ? UIColor::colorWithHex(0x2F7BEA) : UIColor::colorWithHex(0x2BB673));
    m_badge->setBorderColor(UIColor::whiteColor());
    m_badge->setBorderWidth(2);
    layer()->addSublayer(m_disc);
    layer()->addSublayer(m_ring);
    layer()->addSublayer(m_badge);
    m_imageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_imageView->setHidden(true);
    m_imageView->setUserInteractionEnabled(false);
    addSubview(m_imageView);
    setupSubviews();
}

JVRCTSweeperMarkView::~JVRCTSweeperMarkView() { stopAnimation(); }

void JVRCTSweeperMarkView::setImageWithURLString(const std::string& url, UIImagePtr placeholder)
{
    m_imageView->setHidden(false);
    m_badge->setHidden(true);
    // Positions arrive often with the same icon; the picture stays, and a
    // picture already in counts as a load that ends at once.
    if (url == m_url && m_imageView->image()) {
        // A placeholder also counts as an image, so m_pictureIn tells whether the load has really
        // ended; until then the load's completion starts the breath.
        if (m_pictureIn && m_showBreathing && !isBreathing())
            startAnimation();
        return;
    }
    m_url = url;
    m_pictureIn = false;
    // The load can outlast the mark, so the completion holds it weakly and does nothing once it is
    // gone.
    auto weak = weakFromThis<JVRCTSweeperMarkView>();
    jvrct_setSweeperImageWithURL(m_imageView, url, std::move(placeholder), [weak, url](UIImagePtr, CGSize size) {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_pictureIn = self->m_url == url;
        CGPoint c = self->center();
        self->setBounds({ 0, 0, size.width, size.height });
        self->setCenter(c);
        self->setupSubviews();
        if (self->m_showBreathing)
            self->startAnimation();
    });
}

void JVRCTSweeperMarkView::setShowsBadge(bool on)
{
    // With a picture showing, the choice is only recorded; clearImage applies it when the badge
    // comes back.
    m_showsBadge = on;
    if (m_imageView->isHidden())
        m_badge->setHidden(!on);
}

void JVRCTSweeperMarkView::clearImage()
{
    jv_cancelCurrentImageLoad(m_imageView);
    // With the URL forgotten and the image gone, asking for the same icon again loads it afresh
    // instead of taking the early return.
    m_url.clear();
    m_imageView->setImage(nullptr);
    m_imageView->setHidden(true);
    m_badge->setHidden(!m_showsBadge);
    CGPoint c = center();
    setBounds({ 0, 0, kBadge, kBadge });
    setCenter(c);
    setupSubviews();
}

// Refits the parts to the current bounds, so it has to run after each resize. A 14 by 14 mark gets
// corners of 7. The ring is only centred here, since its size comes from m_radius and not from the
// mark.
void JVRCTSweeperMarkView::setupSubviews()
{
    CGRect b = bounds();
    CGPoint middle { b.size.width / 2, b.size.height / 2 };
    // A square mark gives a round disc.
    double round = std::max(b.size.width, b.size.height) / 2;
    m_badge->setBounds(b);
    m_badge->setPosition(middle);
    m_badge->setCornerRadius(round);
    m_disc->setBounds(b);
    m_disc->setPosition(middle);
    m_disc->setMasksToBounds(true);
    m_disc->setCornerRadius(round);
    m_imageView->setBounds(b);
    m_imageView->setCenter(middle);
    m_ring->setPosition(middle);
}

void JVRCTSweeperMarkView::setBgColor(const Value& colorText) { m_bgColor = colorText; }

void JVRCTSweeperMarkView::setDegrees(double degrees)
{
    if (degrees == m_degrees)
        return;
    m_degrees = degrees;
    applyPictureTransform();
}

void JVRCTSweeperMarkView::applyPictureTransform()
{
    // Badge and picture both get the transform, so whichever is showing, now or after a swap, has
    // the right turn.
    CGAffineTransform t = CGAffineTransform::makeRotation(jvrct_DegreesToRadians(m_degrees)).concat(m_pictureZoom);
    m_badge->setAffineTransform(t);
    m_imageView->setTransform(t);
}

std::shared_ptr<CAAnimationGroup> JVRCTSweeperMarkView::makeGroups()
{
    auto part = [&](const char* keyPath, double from, double to) {
        auto a = CABasicAnimation::animationWithKeyPath(keyPath);
        a->setFromValue(from);
        a->setToValue(to);
        a->setDuration(m_duration);
        a->setTimingFunction(CAMediaTimingFunction::functionWithName("linear"));
        a->setFillMode(CAAnimation::FillMode::Forwards);
        return a;
    };
    auto scale = part("transform.scale", kBreathFrom, m_rate);
    auto fade = part("opacity", kBreathFrom, kFadeTo);
    // Kept weakly because the group owns both; while it lives, startAnimation can change them in
    // place.
    m_scaleAnimation = scale;
    m_opacityAnimation = fade;
    auto group = CAAnimationGroup::animation();
    group->setAnimations({ scale, fade });
    group->setRemovedOnCompletion(false);
    group->setDuration(m_duration);
    // Out and back doubles the cycle: with a duration of 1.5 one breath takes 3 seconds. At the
    // default rate of 1.6 a 14 point disc grows from 11.2 to 22.4 points and shrinks again.
    group->setAutoreverses(true);
    group->setRepeatCount(float(INT64_MAX));
    group->setTimingFunction(CAMediaTimingFunction::functionWithName("linear"));
    group->setFillMode(CAAnimation::FillMode::Forwards);
    return group;
}

// Also the way to apply a changed colour, rate or duration to a running breath: the cached group's
// parts are updated and the group is added again under the same key, which replaces the earlier
// one. With breathing switched off it only hides the disc.
void JVRCTSweeperMarkView::startAnimation()
{
    // Seen only through the breath: it grows while it fades, then back.
    m_disc->setOpacity(0);
    if (auto scale = m_scaleAnimation.lock()) {
        scale->setFromValue(kBreathFrom);
        scale->setToValue(m_rate);
        scale->setDuration(m_duration);
    }
    if (auto fade = m_opacityAnimation.lock())
        fade->setDuration(m_duration);
    m_disc->setBackgroundColor(JVRCTColorWithHex(m_bgColor));
    m_disc->setHidden(!m_showBreathing);
    if (!m_showBreathing)
        return;
    if (!m_groups)
        m_groups = makeGroups();
    m_disc->addAnimation(m_groups, kGroupAnimation);
}

void JVRCTSweeperMarkView::stopAnimation()
{
    if (m_showBreathing)
        m_disc->removeAnimationForKey(kGroupAnimation);
    // The next startAnimation then builds a new group from the rate and duration of that moment.
    m_groups.reset();
    m_disc->setHidden(!m_showBreathing);
}

bool JVRCTSweeperMarkView::isBreathing() const
{
    // Both tests are needed: startAnimation with breathing off hides the disc but leaves an
    // animation already on it in place.
    return !m_disc->isHidden() && m_disc->animationForKey(kGroupAnimation) != nullptr;
}

// Applies the stored radius, colours and visibility to the ring; until it is called, changes to
// them don't show. A radius of 20 gives a 40 by 40 box whose corners of 20 make it a full circle.
// The fill is the same m_bgColor the disc uses.
void JVRCTSweeperMarkView::showBroderLayer()
{
    CGRect b = bounds();
    m_ring->setBounds({ 0, 0, 2 * m_radius, 2 * m_radius });
    m_ring->setPosition({ b.size.width / 2, b.size.height / 2 });
    m_ring->setFillColor(JVRCTColorWithHex(m_bgColor));
    m_ring->setStrokeColor(JVRCTColorWithHex(m_borderColor));
    m_ring->setPath(UIBezierPath::bezierPathWithRoundedRect({ 0, 0, 2 * m_radius, 2 * m_radius }, m_radius));
    m_ring->setHidden(!m_showBorder);
}

void JVRCTSweeperMarkView::setZoomTransform(const CGAffineTransform& transform)
{
    setZoomTransform(transform, 1, true);
}

void JVRCTSweeperMarkView::setZoomTransform(const CGAffineTransform& transform, bool enabled)
{
    setZoomTransform(transform, 1, enabled);
}

void JVRCTSweeperMarkView::setZoomTransform(const CGAffineTransform& transform, double zoomScale, bool enabled)
{
    if (enabled) {
        // This sets the transform of the whole mark, while the other branch reaches only badge and
        // picture. Neither resets what the other set, so a mark that changes mode carries both.
        setTransform(transform);
    } else {
        m_pictureZoom = transform;
        applyPictureTransform();
    }
    // At a zoom of 2 the line becomes 0.75 and the dashes 2.5 and 1, which the map doubles back to
    // 1.5, 5 and 2. A zero or negative scale is skipped, which also avoids the division by zero.
    if (m_radius > 0 && zoomScale > 0) {
        m_ring->setLineWidth(1.5 / zoomScale);
        m_ring->setLineDashPattern({ 5 / zoomScale, 2 / zoomScale });
    }
}
