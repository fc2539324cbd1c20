#include "platform/uikit/scroll/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/animation/CAAnimation.h"
#include "platform/uikit/animation/CADisplayLink.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UIPinchGestureRecognizer.h"
#include "platform/uikit/view/UIWindow.h"

JV_REGISTER_CLASS(UIScrollView);

namespace {

// What is left of a pan's travel once the slop it needed to begin is taken off.
CGPoint pastTheSlop(CGPoint travel)
{
    double length = std::hypot(travel.x, travel.y);
    if (length <= UIPanGestureRecognizer::kHysteresis)
        return {};
    return travel * ((length - UIPanGestureRecognizer::kHysteresis) / length);
}

// Below this release speed (points per second) a page flick counts as a
// plain release and the nearest page wins.
constexpr double kPageFlickSpeed = 200;
constexpr double kSnapDuration = 0.3;

double easeOut(double u) { return 1 - std::pow(1 - u, 3); }
double easeInOut(double u) { return u < 0.5 ? 4 * u * u * u : 1 - std::pow(-2 * u + 2, 3) / 2; }

// The platform's rubber band: the further past the edge, the less the
// content follows the finger.
double rubberBand(double overshoot, double dimension)
{
    if (dimension <= 0)
        return 0;
    double sign = overshoot < 0 ? -1 : 1;
    double x = std::abs(overshoot);
    return sign * (1 - 1 / (x * 0.55 / dimension + 1)) * dimension;
}

} // namespace

// The scroll view's own pan: tells its view when a finger lands and lifts,
// and fails at once when the drag goes along an axis the view cannot
// scroll, so an enclosing scroll view can take it.
class UIScrollView::Pan : public UIPanGestureRecognizer {
public:
    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override
    {
        bool first = m_touches.empty();
        UIPanGestureRecognizer::touchesBegan(touches, event);
        if (first)
            if (auto* s = owner())
                s->touchDown();
    }
    void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override
    {
        UIPanGestureRecognizer::touchesMoved(touches, event);
        if (m_refused && state() == UIGestureRecognizerState::Possible)
            setState(UIGestureRecognizerState::Failed);
    }
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override
    {
        UIPanGestureRecognizer::touchesEnded(touches, event);
        if (m_touches.empty())
            if (auto* s = owner())
                s->touchUp();
    }
    void touchesCancelled(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override
    {
        UIPanGestureRecognizer::touchesCancelled(touches, event);
        if (m_touches.empty())
            if (auto* s = owner())
                s->touchUp();
    }
    void reset() override
    {
        UIPanGestureRecognizer::reset();
        m_refused = false;
    }

protected:
    bool shouldBegin(CGPoint t) const override
    {
        if (!UIPanGestureRecognizer::shouldBegin(t))
            return false;
        auto* s = owner();
        bool vertical = std::abs(t.y) >= std::abs(t.x);
        bool ok = s && s->m_scrollEnabled && (vertical ? s->canScrollVertically() : s->canScrollHorizontally())
            && s->panShouldBegin(t);
        m_refused = !ok;
        return ok;
    }

private:
    UIScrollView* owner() const { return dynamic_cast<UIScrollView*>(view()); }
    mutable bool m_refused { false };
};

UIScrollView::UIScrollView() { setup(); }

UIScrollView::UIScrollView(const CGRect& frame) : UIView(frame) { setup(); }

UIScrollView::~UIScrollView()
{
    if (m_link)
        m_link->invalidate();
    if (m_zoomLink)
        m_zoomLink->invalidate();
}

void UIScrollView::setup()
{
    setClipsToBounds(true);
    m_pan = std::make_shared<Pan>();
    // The action looks the view up through the recognizer, so it never
    // keeps the view alive.
    m_pan->addTarget([](UIGestureRecognizer& g) {
        if (auto* s = dynamic_cast<UIScrollView*>(g.view()))
            s->handlePan(static_cast<UIPanGestureRecognizer&>(g));
    });
    addGestureRecognizer(m_pan);
    m_pinch = std::make_shared<UIPinchGestureRecognizer>();
    m_pinch->addTarget([](UIGestureRecognizer& g) {
        if (auto* s = dynamic_cast<UIScrollView*>(g.view()))
            s->handlePinch(static_cast<UIPinchGestureRecognizer&>(g));
    });
    // Off until the zoom limits leave room to zoom.
    m_pinch->setEnabled(false);
    addGestureRecognizer(m_pinch);
}

// Offsets and insets.

void UIScrollView::setContentOffset(CGPoint offset)
{
    if (m_motion == Motion::Animating)
        stopMotion(false);
    applyOffset(offset);
}

void UIScrollView::setContentOffset_animated(CGPoint offset, bool animated)
{
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    stopMotion(false);
    // Nothing to move: no animation, and nothing to tell.
    if (offset == contentOffset())
        return;
    startMotion(Motion::Animating, offset, kSnapDuration);
}

void UIScrollView::setContentSize(CGSize size)
{
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    setNeedsLayout();
    updateAdjustedInset(false);
    notify(UIScrollViewChange::ContentSize);
}

void UIScrollView::setContentInset(const UIEdgeInsets& inset)
{
    if (inset == m_contentInset)
        return;
    UIEdgeInsets before = adjustedContentInset();
    m_contentInset = inset;
    setNeedsLayout();
    // As on the platform, a new inset leaves the offset where it is.
    updateAdjustedInset(false);
    // A bounce heading back to an edge goes to the edge as it stands now:
    // a refresh header that opens its inset as the finger lifts keeps its
    // room, instead of the list settling at the old edge with the new
    // inset above it (a pinned header then floats that far over the rows).
    if (m_motion == Motion::Decelerating) {
        UIEdgeInsets now = adjustedContentInset();
        if (m_motionTo.y == -before.top)
            m_motionTo.y = -now.top;
        if (m_motionTo.x == -before.left)
            m_motionTo.x = -now.left;
        m_motionTo = clampedOffset(m_motionTo);
    }
    notify(UIScrollViewChange::ContentInset);
}

void UIScrollView::setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior behavior)
{
    m_adjustment = behavior;
    updateAdjustedInset();
}

UIEdgeInsets UIScrollView::adjustedContentInset() const
{
    UIEdgeInsets in = m_contentInset;
    if (m_adjustment == UIScrollViewContentInsetAdjustmentBehavior::Never)
        return in;
    UIEdgeInsets safe = safeAreaInsets();
    CGSize size = bounds().size;
    bool vertical = m_contentSize.height + in.top + in.bottom > size.height || m_alwaysBounceVertical;
    bool horizontal = m_contentSize.width + in.left + in.right > size.width || m_alwaysBounceHorizontal;
    switch (m_adjustment) {
    case UIScrollViewContentInsetAdjustmentBehavior::Always: vertical = horizontal = true; break;
    // Vertical scrolling is what screens expect by default.
    case UIScrollViewContentInsetAdjustmentBehavior::Automatic: vertical = true; break;
    default: break;
    }
    if (vertical) {
        in.top += safe.top;
        in.bottom += safe.bottom;
    }
    if (horizontal) {
        in.left += safe.left;
        in.right += safe.right;
    }
    return in;
}

CGPoint UIScrollView::minimumContentOffset() const
{
    auto in = adjustedContentInset();
    return { -in.left, -in.top };
}

CGPoint UIScrollView::maximumContentOffset() const
{
    auto in = adjustedContentInset();
    CGSize size = bounds().size;
    CGPoint lo = minimumContentOffset();
    return { std::max(lo.x, m_contentSize.width + in.right - size.width),
        std::max(lo.y, m_contentSize.height + in.bottom - size.height) };
}

CGPoint UIScrollView::clampedOffset(CGPoint o) const
{
    CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    return { std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y) };
}

CGPoint UIScrollView::rubberBanded(CGPoint o) const
{
    CGPoint c = clampedOffset(o);
    if (!m_bounces)
        return c;
    CGSize size = bounds().size;
    return { c.x + rubberBand(o.x - c.x, size.width), c.y + rubberBand(o.y - c.y, size.height) };
}

bool UIScrollView::canScrollVertically() const
{
    auto in = adjustedContentInset();
    return m_contentSize.height + in.top + in.bottom > bounds().height() || m_alwaysBounceVertical;
}

bool UIScrollView::canScrollHorizontally() const
{
    auto in = adjustedContentInset();
    return m_contentSize.width + in.left + in.right > bounds().width() || m_alwaysBounceHorizontal;
}

void UIScrollView::applyOffset(CGPoint offset)
{
    CGRect b = bounds();
    if (b.origin == offset)
        return;
    auto keep = sharedFromThis<UIScrollView>();
    setBounds(CGRect { offset, b.size });
    setNeedsLayout();
    contentOffsetDidChange();
    if (auto d = delegate())
        d->scrollViewDidScroll(*this);
    notify(UIScrollViewChange::ContentOffset);
}

void UIScrollView::addChangeObserver(std::weak_ptr<const void> owner, ChangeObserver observer)
{
    if (observer)
        m_observers.emplace_back(std::move(owner), std::move(observer));
}

void UIScrollView::removeChangeObservers(const void* owner)
{
    std::erase_if(m_observers, [owner](auto& o) {
        auto alive = o.first.lock();
        return !alive || alive.get() == owner;
    });
}

void UIScrollView::notify(UIScrollViewChange change)
{
    if (m_observers.empty())
        return;
    std::erase_if(m_observers, [](auto& o) { return o.first.expired(); });
    for (auto& [owner, observer] : std::vector(m_observers))
        if (auto alive = owner.lock())
            observer(*this, change);
}

void UIScrollView::scrollRectToVisible(const CGRect& rect, bool animated)
{
    CGRect visible = bounds();
    CGPoint o = visible.origin;
    auto axis = [](double& origin, double extent, double lo, double hi) {
        if (hi - lo > extent || lo < origin)
            origin = lo;
        else if (hi > origin + extent)
            origin = hi - extent;
    };
    axis(o.x, visible.width(), rect.minX(), rect.maxX());
    axis(o.y, visible.height(), rect.minY(), rect.maxY());
    setContentOffset_animated(clampedOffset(o), animated);
}

bool UIScrollView::scrollToTop()
{
    if (!m_scrollsToTop)
        return false;
    if (auto d = delegate())
        if (auto answer = d->scrollViewShouldScrollToTop(*this); answer && !*answer)
            return false;
    CGPoint top { contentOffset().x, minimumContentOffset().y };
    stopMotion(false);
    if (top == contentOffset()) {
        if (auto d = delegate())
            d->scrollViewDidScrollToTop(*this);
        return true;
    }
    m_scrollingToTop = true;
    startMotion(Motion::Animating, top, kSnapDuration);
    return true;
}

void UIScrollView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    m_pan->setEnabled(enabled);
}

void UIScrollView::safeAreaInsetsDidChange() { updateAdjustedInset(); }

void UIScrollView::layoutSubviews() { updateAdjustedInset(); }

void UIScrollView::updateAdjustedInset(bool keepResting)
{
    UIEdgeInsets now = adjustedContentInset();
    if (now == m_lastAdjusted)
        return;
    UIEdgeInsets old = m_lastAdjusted;
    m_lastAdjusted = now;
    // Content resting at its top (or left) edge stays there when the safe
    // area moves.
    CGPoint o = contentOffset();
    if (keepResting && !m_dragging && m_motion == Motion::None) {
        if (o.y == -old.top)
            o.y = -now.top;
        if (o.x == -old.left)
            o.x = -now.left;
        applyOffset(o);
    }
    if (auto d = delegate())
        d->scrollViewDidChangeAdjustedContentInset(*this);
}

// Dragging and motion.

void UIScrollView::touchDown()
{
    m_tracking = true;
    // A finger on gliding content stops it where it is.
    if (m_motion != Motion::None)
        stopMotion(false);
}

void UIScrollView::touchUp()
{
    m_tracking = false;
    if (m_dragging || m_motion != Motion::None)
        return;
    // Content a finger stopped mid-glide settles: back inside its edges,
    // and, when it pages, onto the nearest page rather than between two.
    CGPoint o = contentOffset(), c = m_pagingEnabled ? releaseTarget({}) : clampedOffset(o);
    if (o != c) {
        m_decelerating = true;
        startMotion(Motion::Decelerating, c, kSnapDuration);
    }
}

void UIScrollView::handlePan(UIPanGestureRecognizer& pan)
{
    auto keep = sharedFromThis<UIScrollView>();
    handlePanState(pan);
    notify(UIScrollViewChange::PanState);
}

void UIScrollView::handlePanState(UIPanGestureRecognizer& pan)
{
    auto followFinger = [this](UIPanGestureRecognizer& pan) {
        CGPoint t = pan.translationInView(this);
        CGPoint o = m_dragStart;
        if (canScrollHorizontally())
            o.x -= t.x;
        if (canScrollVertically())
            o.y -= t.y;
        applyOffset(rubberBanded(o));
    };
    switch (pan.state()) {
    case UIGestureRecognizerState::Began:
        stopMotion(false);
        m_dragging = true;
        m_tracking = true;
        m_dragStart = contentOffset();
        // Only the slop is taken off, so the content does not jump by it;
        // a finger that went further before the pan began (one long move,
        // a slow frame) is followed at once, else a quick flick could end
        // with the content never having moved.
        pan.setTranslation(pastTheSlop(pan.translationInView(this)), this);
        if (m_keyboardDismissMode == UIScrollViewKeyboardDismissMode::OnDrag)
            if (auto* w = window(); w && w->firstResponder())
                w->firstResponder()->resignFirstResponder();
        if (auto d = delegate())
            d->scrollViewWillBeginDragging(*this);
        followFinger(pan);
        break;
    case UIGestureRecognizerState::Changed:
        followFinger(pan);
        break;
    case UIGestureRecognizerState::Ended:
    case UIGestureRecognizerState::Cancelled: {
        CGPoint finger = pan.state() == UIGestureRecognizerState::Ended ? pan.velocityInView(this) : CGPoint {};
        CGPoint velocity { canScrollHorizontally() ? -finger.x : 0, canScrollVertically() ? -finger.y : 0 };
        CGPoint target = releaseTarget(velocity);
        if (auto d = delegate()) {
            d->scrollViewWillEndDragging_withVelocity_targetContentOffset(*this, velocity * 0.001, target);
            target = clampedOffset(target);
        }
        bool decelerate = target != contentOffset();
        m_tracking = false;
        if (auto d = delegate())
            d->scrollViewDidEndDragging_willDecelerate(*this, decelerate);
        m_dragging = false;
        if (!decelerate)
            break;
        m_decelerating = true;
        if (auto d = delegate())
            d->scrollViewWillBeginDecelerating(*this);
        // A release keeps its speed at first and eases out; bounces and
        // page snaps take a fixed short time.
        double distance = CGPointDistance(target, contentOffset());
        double speed = std::hypot(velocity.x, velocity.y);
        double duration = kSnapDuration;
        if (!m_pagingEnabled && speed > 1 && contentOffset() == clampedOffset(contentOffset()))
            duration = std::clamp(3 * distance / speed, kSnapDuration, 2.5);
        startMotion(Motion::Decelerating, target, duration);
        break;
    }
    default: break;
    }
}

CGPoint UIScrollView::releaseTarget(CGPoint velocity) const
{
    CGPoint o = contentOffset();
    if (m_pagingEnabled) {
        CGSize page = bounds().size;
        auto pick = [](double offset, double start, double v, double size) {
            if (size <= 0)
                return offset;
            double base = std::round(start / size);
            double at = offset / size;
            if (v > kPageFlickSpeed)
                return std::min(std::ceil(at), base + 1) * size;
            if (v < -kPageFlickSpeed)
                return std::max(std::floor(at), base - 1) * size;
            return std::round(at) * size;
        };
        return clampedOffset({ pick(o.x, m_dragStart.x, velocity.x, page.width), pick(o.y, m_dragStart.y, velocity.y, page.height) });
    }
    // Out past an edge: back to it. Otherwise glide as far as the
    // deceleration rate carries the release speed.
    if (o != clampedOffset(o))
        return clampedOffset(o);
    double reach = m_decelerationRate > 0 && m_decelerationRate < 1 ? -1 / std::log(m_decelerationRate) / 1000 : 0;
    return clampedOffset({ o.x + velocity.x * reach, o.y + velocity.y * reach });
}

void UIScrollView::startMotion(Motion motion, CGPoint target, double duration)
{
    m_motion = motion;
    m_motionFrom = contentOffset();
    m_motionTo = target;
    m_motionStart = CACurrentMediaTime();
    m_motionDuration = duration;
    if (!m_link)
        m_link = CADisplayLink::displayLink([weak = weakFromThis<UIScrollView>()](CADisplayLink& link) {
            if (auto self = weak.lock())
                self->step(link.timestamp());
        });
    m_link->setPaused(false);
}

void UIScrollView::step(double now)
{
    if (m_motion == Motion::None)
        return;
    double u = m_motionDuration > 0 ? std::clamp((now - m_motionStart) / m_motionDuration, 0.0, 1.0) : 1.0;
    double e = m_motion == Motion::Decelerating ? easeOut(u) : easeInOut(u);
    CGPoint o = u >= 1 ? m_motionTo : m_motionFrom + (m_motionTo - m_motionFrom) * e;
    auto keep = sharedFromThis<UIScrollView>();
    applyOffset(o);
    if (u >= 1 && m_motion != Motion::None)
        stopMotion(true);
}

void UIScrollView::stopMotion(bool finished)
{
    Motion motion = m_motion;
    bool toTop = m_scrollingToTop;
    m_motion = Motion::None;
    m_scrollingToTop = false;
    if (m_link)
        m_link->setPaused(true);
    bool wasDecelerating = m_decelerating;
    m_decelerating = false;
    if (!finished)
        return;
    auto d = delegate();
    if (!d)
        return;
    if (motion == Motion::Decelerating && wasDecelerating)
        d->scrollViewDidEndDecelerating(*this);
    else if (motion == Motion::Animating && toTop)
        d->scrollViewDidScrollToTop(*this);
    else if (motion == Motion::Animating)
        d->scrollViewDidEndScrollingAnimation(*this);
}
