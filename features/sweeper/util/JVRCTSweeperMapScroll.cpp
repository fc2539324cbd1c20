#include "features/sweeper/util/JVRCTSweeperMapScroll.h"

void JVRCTSweeperMapScroll::detach()
{
    zoomingView = nullptr;
    didZoom = nullptr;
    didScroll = nullptr;
}

void JVRCTSweeperMapScroll::setUp(UIScrollView& scroll, double minimumZoom, const std::shared_ptr<JVRCTSweeperMapScroll>& delegate)
{
    scroll.setBackgroundColor(UIColor::clearColor());
    scroll.setMinimumZoomScale(minimumZoom);
    scroll.setMaximumZoomScale(4.0);
    scroll.setShowsVerticalScrollIndicator(false);
    scroll.setShowsHorizontalScrollIndicator(false);
    scroll.setScrollsToTop(false);
    scroll.setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    scroll.setDelegate(delegate);
}

std::shared_ptr<UIView> JVRCTSweeperMapScroll::viewForZoomingInScrollView(UIScrollView&)
{
    return zoomingView ? zoomingView() : nullptr;
}

void JVRCTSweeperMapScroll::scrollViewDidZoom(UIScrollView& scroll)
{
    if (didZoom)
        didZoom(scroll.zoomScale());
}

void JVRCTSweeperMapScroll::scrollViewDidScroll(UIScrollView&)
{
    if (didScroll)
        didScroll();
}

void JVRCTSweeperMapScroll::scrollViewWillEndDragging_withVelocity_targetContentOffset(UIScrollView& scroll, CGPoint,
    CGPoint& target)
{
    // No glide: the offset stays where the finger left it.
    if (!glides)
        target = scroll.contentOffset();
}
