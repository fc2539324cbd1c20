#pragma once
// The scroll side every robot map shares: a delegate that zooms the map's
// content view, reports zoom steps and scrolls, and stops the map where the
// finger lifts (no glide) unless `glides` is set, and the scroll view's
// common set-up.
//
//   m_delegate = std::make_shared<JVRCTSweeperMapScroll>();
//   m_delegate->zoomingView = [this] { return m_content; };
//   JVRCTSweeperMapScroll::setUp(*this, 1.0, m_delegate);
//
// The map clears the delegate's functions before it goes (`detach`).
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/scroll/UIScrollView.h"

class JVRCTSweeperMapScroll : public UIScrollViewDelegate {
public:
    std::function<std::shared_ptr<UIView>()> zoomingView;
    std::function<void(double zoomScale)> didZoom;
    std::function<void()> didScroll;
    // The point map glides on after a flick; the laser and vision maps stop.
    bool glides { false };

    void detach();
    // Clear background, zoom from `minimumZoom` to 4, no indicators, no
    // scroll-to-top, no inset adjustment, this delegate.
    static void setUp(UIScrollView& scroll, double minimumZoom, const std::shared_ptr<JVRCTSweeperMapScroll>& delegate);

    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override;
    void scrollViewDidZoom(UIScrollView& scroll) override;
    void scrollViewDidScroll(UIScrollView&) override;
    void scrollViewWillEndDragging_withVelocity_targetContentOffset(UIScrollView& scroll, CGPoint, CGPoint& target) override;
};
