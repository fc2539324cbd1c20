// UIScrollView's zooming: the delegate's zooming view scales by the zoom
// scale with its frame kept at the content's origin.

#include <algorithm>
#include <cmath>

#include "platform/uikit/animation/CAAnimation.h"
#include "platform/uikit/animation/CADisplayLink.h"
#include "platform/uikit/gestures/UIPinchGestureRecognizer.h"
#include "platform/uikit/layer/CALayerLiveMotion.h"
#include "platform/uikit/scroll/UIScrollView.h"

namespace {

constexpr double kZoomDuration = 0.3;

// Cubic ease in and out over 0 to 1, with both halves meeting at 0.5: u = 0.25 gives 0.0625 and u
// = 0.75 gives 0.9375.
double zoomEase(double u) { return u < 0.5 ? 4 * u * u * u : 1 - std::pow(-2 * u + 2, 3) / 2; }

} // namespace

void UIScrollView::setMinimumZoomScale(double scale)
{
    // Written as a negation so that NaN is turned away along with zero and negative scales; the
    // zoom scale is later used as a divisor.
    if (!(scale > 0))
        return;
    m_minZoom = scale;
    // Only a view that can zoom takes two fingers from its own recognisers.
    m_pinch->setEnabled(m_maxZoom > m_minZoom);
    if (m_zoomScale < m_minZoom)
        setZoomScale(m_minZoom);
}

void UIScrollView::setMaximumZoomScale(double scale)
{
    if (!(scale > 0))
        return;
    m_maxZoom = scale;
    m_pinch->setEnabled(m_maxZoom > m_minZoom);
    if (m_zoomScale > m_maxZoom)
        setZoomScale(m_maxZoom);
}

namespace {

// An animated zoom that ends, or gives way, takes its content out of live
// motion, so its next frame draws afresh.
void endAnimatedZoom(UIScrollView& scroll, double& zoomStart)
{
    // m_zoomStart doubles as the running flag: a negative value means that no animated zoom is
    // under way, so callers may call this at any time.
    if (zoomStart < 0)
        return;
    // Cleared before the delegate is asked for its view, so a nested call finds nothing left to
    // end.
    zoomStart = -1;
    auto d = scroll.delegate();
    if (auto view = d ? d->viewForZoomingInScrollView(scroll) : nullptr)
        CALayerSetLiveMotion(*view->layer(), false);
}

} // namespace

// Zooms about the centre of the visible area. The plain form goes straight to applyZoom; the
// animated form is restated as a rectangle for zoomToRect, which owns the animation.
void UIScrollView::setZoomScale(double scale, bool animated)
{
    if (!std::isfinite(scale))
        return;
    // The upper bound is lifted to at least the minimum, because std::clamp needs ordered bounds:
    // minimum 1 with maximum 0.5 always gives 1.
    scale = std::clamp(scale, m_minZoom, std::max(m_minZoom, m_maxZoom));
    CGSize size = bounds().size;
    CGPoint anchor = contentOffset() + CGPoint { size.width / 2, size.height / 2 };
    if (!animated) {
        endAnimatedZoom(*this, m_zoomStart);
        applyZoom(scale, anchor);
        return;
    }
    // Dividing by the current scale gives the zooming view's own unscaled coordinates, which
    // zoomToRect expects. With 320x480 bounds, offset (320, 480) and scale 2, the anchor (480,
    // 720) becomes (240, 360), and a target scale of 4 asks for an 80x120 rectangle at (200, 300).
    CGPoint local = anchor * (1 / m_zoomScale);
    zoomToRect({ local.x - size.width / scale / 2, local.y - size.height / scale / 2, size.width / scale,
                   size.height / scale },
        true);
}

void UIScrollView::zoomToRect(const CGRect& rect, bool animated)
{
    auto d = delegate();
    auto view = d ? d->viewForZoomingInScrollView(*this) : nullptr;
    CGSize size = bounds().size;
    if (!view || rect.size.width <= 0 || rect.size.height <= 0 || size.width <= 0 || size.height <= 0)
        return;
    // The smaller ratio lets the whole rectangle fit: 100x100 in 320x480 bounds gives 3.2, not
    // 4.8.
    double scale = std::min(size.width / rect.size.width, size.height / rect.size.height);
    scale = std::clamp(scale, m_minZoom, std::max(m_minZoom, m_maxZoom));
    CGPoint mid { rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2 };
    CGSize content = view->bounds().size;
    // The offset that centres the rectangle's middle at scale s, held within the content and its
    // insets. Content smaller than the bounds would put the upper limit below the lower one, so
    // the range collapses to the leading edge: width 100 at scale 2 in 320 points, without insets,
    // gives offset 0.
    auto offsetFor = [&](double s) {
        CGPoint o { mid.x * s - size.width / 2, mid.y * s - size.height / 2 };
        UIEdgeInsets inset = adjustedContentInset();
        o.x = std::clamp(o.x, -inset.left, std::max(-inset.left, content.width * s + inset.right - size.width));
        o.y = std::clamp(o.y, -inset.top, std::max(-inset.top, content.height * s + inset.bottom - size.height));
        return o;
    };
    if (!animated) {
        endAnimatedZoom(*this, m_zoomStart);
        // applyZoom sets an offset of its own, so the wanted one has to follow it.
        applyZoom(scale, contentOffset());
        setContentOffset(offsetFor(scale));
        d->scrollViewDidEndZooming(*this, view.get(), m_zoomScale);
        return;
    }
    // Each frame is worked out from these fixed ends, so rounding does not build up. A second
    // animated zoom overwrites them and carries on from the scale and offset reached so far.
    m_zoomFrom = m_zoomScale;
    m_zoomTo = scale;
    m_zoomOffsetFrom = contentOffset();
    m_zoomOffsetTo = offsetFor(scale);
    m_zoomStart = CACurrentMediaTime();
    // Like a pinch, the frames of an animated zoom move the last drawing.
    CALayerSetLiveMotion(*view->layer(), true);
    // One link is made on first use and then paused and resumed. It holds the scroll view weakly,
    // so it does not keep it alive.
    if (!m_zoomLink)
        m_zoomLink = CADisplayLink::displayLink([weak = weakFromThis<UIScrollView>()](CADisplayLink& link) {
            if (auto self = weak.lock())
                self->stepZoom(link.timestamp());
        });
    m_zoomLink->setPaused(false);
}

void UIScrollView::stepZoom(double now)
{
    // A pinch or a plain zoom may have ended the animation since the last frame; the link is
    // paused here, on its next tick.
    if (m_zoomStart < 0) {
        m_zoomLink->setPaused(true);
        return;
    }
    // A timestamp earlier than the start counts as 0 and a late one as 1. At 0.15 seconds u and e
    // are both 0.5, so a zoom from 1 to 3 stands at 2.
    double u = std::clamp((now - m_zoomStart) / kZoomDuration, 0.0, 1.0);
    double e = u >= 1 ? 1 : zoomEase(u);
    double scale = m_zoomFrom + (m_zoomTo - m_zoomFrom) * e;
    CGPoint offset = m_zoomOffsetFrom + (m_zoomOffsetTo - m_zoomOffsetFrom) * e;
    // Delegate calls made below may drop the last outside reference; this one holds the object
    // until the method returns.
    auto keep = sharedFromThis<UIScrollView>();
    applyZoom(scale, contentOffset());
    setContentOffset(offset);
    if (u < 1)
        return;
    endAnimatedZoom(*this, m_zoomStart);
    // Paused before the delegate is told, so that a new animated zoom started from that callback
    // keeps its link running.
    m_zoomLink->setPaused(true);
    if (auto d = delegate()) {
        auto view = d->viewForZoomingInScrollView(*this);
        d->scrollViewDidEndZooming(*this, view.get(), m_zoomScale);
    }
}

// Sets the scale, resizes the content and shifts the offset so that the anchor, given in content
// points at the old scale, stays put on screen. Does nothing without a zooming view.
void UIScrollView::applyZoom(double scale, CGPoint anchor)
{
    auto d = delegate();
    auto view = d ? d->viewForZoomingInScrollView(*this) : nullptr;
    if (!view)
        return;
    double old = m_zoomScale;
    m_zoomScale = scale;
    CGSize size = view->bounds().size;
    view->setTransform(CGAffineTransform::makeScale(scale, scale));
    // The transform scales about the centre, so the centre moves to half the scaled size: a
    // 100x200 view at scale 2 is centred at (100, 200) and its frame starts at the origin.
    view->setCenter({ size.width * scale / 2, size.height * scale / 2 });
    // Taken while the old offset still stands. With offset x 100 and anchor x 260, going from
    // scale 1 to 2 gives screen 160 and moved 520, hence a new offset of 360.
    CGPoint screen = anchor - contentOffset();
    CGPoint moved = anchor * (scale / old);
    setContentSize({ size.width * scale, size.height * scale });
    // The point under the anchor stays where it shows, within the limits.
    CGPoint o = moved - screen;
    CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    setContentOffset({ std::clamp(o.x, lo.x, std::max(lo.x, hi.x)), std::clamp(o.y, lo.y, std::max(lo.y, hi.y)) });
    d->scrollViewDidZoom(*this);
}

void UIScrollView::handlePinch(UIPinchGestureRecognizer& pinch)
{
    auto d = delegate();
    auto view = d ? d->viewForZoomingInScrollView(*this) : nullptr;
    if (!view || m_maxZoom <= m_minZoom)
        return;
    switch (pinch.state()) {
    case UIGestureRecognizerState::Began:
        // This switches live motion off if an animated zoom was running, so it must come before
        // the call below that switches it on for the pinch.
        endAnimatedZoom(*this, m_zoomStart);
        m_pinchBase = m_zoomScale;
        m_zooming = true;
        CALayerSetLiveMotion(*view->layer(), true);
        d->scrollViewWillBeginZooming(*this, view.get());
        [[fallthrough]];
    case UIGestureRecognizerState::Changed:
        // The gesture's scale is multiplied by the scale at its start, not by the current one,
        // which would compound with every change: base 2 and pinch 1.5 give 3. The check above the
        // switch keeps the clamp's bounds in order.
        applyZoom(std::clamp(m_pinchBase * pinch.scale(), m_minZoom, m_maxZoom), pinch.locationInView(this));
        break;
    case UIGestureRecognizerState::Ended:
    // A cancelled pinch keeps the scale it reached and is reported like one that ended.
    case UIGestureRecognizerState::Cancelled:
        m_zooming = false;
        CALayerSetLiveMotion(*view->layer(), false);
        d->scrollViewDidEndZooming(*this, view.get(), m_zoomScale);
        break;
    default: break;
    }
}
