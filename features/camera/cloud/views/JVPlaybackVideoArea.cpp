#include "features/camera/cloud/views/JVPlaybackVideoArea.h"

#include <algorithm>

#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {
// Zoom scales closer than this are the same scale.
constexpr double kSame = 1e-6;
} // namespace

CGSize JVPlaybackVideoArea::originalVideoSize(double w) { return { w, w * 9 / 16 }; }

CGSize JVPlaybackVideoArea::defaultVideoSize(double w)
{
    // Room for the bar above the picture and the strip below it.
    double h = w * 9 / 16 + 44 + 46;
    return { h * 16 / 9, h };
}

double JVPlaybackVideoArea::fitScale(double w) { return originalVideoSize(w).height / defaultVideoSize(w).height; }

std::shared_ptr<JVPlaybackVideoArea> JVPlaybackVideoArea::make(const CGRect& portraitFrame)
{
    auto area = std::make_shared<JVPlaybackVideoArea>();
    area->m_portraitFrame = portraitFrame;
    CGSize host = defaultVideoSize(portraitFrame.size.width);
    // Centred at load, at the scale of 1 the page starts from.
    area->m_videoOffset = { (host.width - portraitFrame.size.width) / 2, (host.height - portraitFrame.size.height) / 2 };

    auto scroll = std::make_shared<UIScrollView>(portraitFrame);
    scroll->setBackgroundColor(UIColor::blackColor());
    scroll->setClipsToBounds(true);
    scroll->setBounces(false);
    scroll->setAlwaysBounceVertical(false);
    scroll->setScrollsToTop(false);
    scroll->setMultipleTouchEnabled(true);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    scroll->setDelegate(std::weak_ptr<UIScrollViewDelegate>(area));
    area->m_scroll = scroll;

    auto view = std::make_shared<JVCameraVideoGestureView>(CGRect { 0, 0, host.width, host.height });
    view->setBackgroundColor(UIColor::blackColor());
    view->setDelegate(std::weak_ptr<JVCameraVideoGestureViewDelegate>(area));
    scroll->addSubview(view);
    scroll->setContentSize(view->bounds().size);
    area->m_view = view;
    area->resetVideoFrame(true);
    return area;
}

void JVPlaybackVideoArea::resized()
{
    if (m_resized)
        m_resized(m_view);
}

void JVPlaybackVideoArea::resetVideoFrame(bool portrait)
{
    CGRect frame = m_portraitFrame;
    CGSize host = defaultVideoSize(m_portraitFrame.size.width);
    if (!portrait) {
        // Only the turn from portrait keeps the zoom to come back to.
        if (m_portrait) {
            m_videoScaled = m_scroll->zoomScale();
            m_videoOffset = m_scroll->contentOffset();
        }
        frame = UIScreen::mainScreen()->bounds();
        host = frame.size;
    }
    m_portrait = portrait;
    m_scroll->setFrame(frame);
    m_scroll->setZoomScale(1);
    m_view->setFrame({ 0, 0, host.width, host.height });
    resized();
    m_scroll->setContentSize(m_view->bounds().size);
    m_scroll->setMaximumZoomScale(kMaxZoom);
    m_scroll->setMinimumZoomScale(portrait ? fitScale(m_portraitFrame.size.width) : 1.0);
    m_scroll->setZoomScale(portrait ? m_videoScaled : 1.0);
    m_scroll->setContentOffset(portrait ? m_videoOffset : CGPoint {});
    refreshContentViewCenter(*m_scroll);
}

void JVPlaybackVideoArea::zoomToFit()
{
    double fit = m_portrait ? fitScale(m_portraitFrame.size.width) : 1.0;
    if (std::abs(m_scroll->zoomScale() - fit) < kSame)
        return;
    m_scroll->setZoomScale(fit, true);
}

void JVPlaybackVideoArea::refreshContentViewCenter(UIScrollView& scrollView)
{
    CGSize area = scrollView.bounds().size, content = scrollView.contentSize();
    double dx = area.width > content.width ? (area.width - content.width) / 2 : 0;
    double dy = area.height > content.height ? (area.height - content.height) / 2 : 0;
    m_view->setCenter({ dx + content.width / 2, dy + content.height / 2 });
}

void JVPlaybackVideoArea::scrollViewWillBeginZooming(UIScrollView& scrollView, UIView*)
{
    scrollView.setContentInset({});
}

void JVPlaybackVideoArea::gestureView_didRecognizedDoubleTapGesture(JVCameraVideoGestureView& view, UIGestureRecognizer& tap)
{
    double s = m_scroll->zoomScale();
    double low = m_portrait ? fitScale(m_portraitFrame.size.width) : 1.0;
    if (s > low + kSame) {
        m_scroll->setContentInset({});
        m_scroll->setZoomScale(low, true);
        if (m_portrait)
            m_videoScaled = low;
        return;
    }
    // Portrait: the view's present size around the tap, that is the fill;
    // landscape: half of it, twice the size.
    CGPoint p = tap.locationInView(&view);
    CGSize f = view.frame().size;
    double part = m_portrait ? 1 : 0.5;
    CGRect rect { p.x - f.width * part / 2, p.y - f.height * part / 2, f.width * part, f.height * part };
    m_scroll->zoomToRect(rect, true);
    if (m_portrait) {
        CGSize area = m_scroll->bounds().size;
        double target = std::min(area.width / rect.size.width, area.height / rect.size.height);
        m_videoScaled = std::clamp(target, m_scroll->minimumZoomScale(), m_scroll->maximumZoomScale());
    }
}

void JVPlaybackVideoArea::gestureView_didRecognizedTapGesture(JVCameraVideoGestureView&, UIGestureRecognizer&)
{
    if (m_onTap)
        m_onTap();
}
