#pragma once
// JVPlaybackVideoArea: the zoomable video of the live, cloud and SD
// playback pages. `videoViewContainerScrollView` zooms `videoGestureView`, in which
// the presenter shows its picture. In portrait that view is the 16:9
// picture 44 + 46 pt taller (`defaultVideoSize`) at a zoom from the fit
// (where the picture spans the screen's width) to 2; in landscape it is
// the screen at 1 to 2. A pinch zooms about the fingers, a drag moves a
// zoomed picture, a double tap fills around the tapped point and fits again
// (landscape: 2 and 1), a single tap runs `onTap`. The portrait zoom and
// position (`videoScaled`, `videoOffset`) come back after full screen;
// full screen starts unzoomed.
//
//   m_zoom = JVPlaybackVideoArea::make(portraitFrame);
//   view()->addSubview(m_zoom->videoViewContainerScrollView());
//   m_zoom->setVideoResized([weak](auto& gestureView) { ...presenter->updateVideoViewFrameWithView(gestureView) });
//   presenter->showVideoInView(m_zoom->videoGestureView());
//   m_zoom->resetVideoFrame(isPortrait());   // after each turn
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/camera/overlay/JVCameraVideoGestureView.h"

class JVPlaybackVideoArea : public UIScrollViewDelegate,
                            public JVCameraVideoGestureViewDelegate,
                            public std::enable_shared_from_this<JVPlaybackVideoArea> {
public:
    static constexpr double kMaxZoom = 2;

    // The area at `portraitFrame` (the page's video under its bar).
    static std::shared_ptr<JVPlaybackVideoArea> make(const CGRect& portraitFrame);

    const std::shared_ptr<UIScrollView>& videoViewContainerScrollView() const { return m_scroll; }
    const std::shared_ptr<JVCameraVideoGestureView>& videoGestureView() const { return m_view; }
    // The 16:9 picture at the screen's width, and the zoomed view's size.
    static CGSize originalVideoSize(double screenWidth);
    static CGSize defaultVideoSize(double screenWidth);
    // The portrait zoom at which the picture spans the screen's width.
    static double fitScale(double screenWidth);
    double zoomScale() const { return m_scroll->zoomScale(); }
    // The portrait zoom and position kept while the page is in landscape.
    double videoScaled() const { return m_videoScaled; }
    CGPoint videoOffset() const { return m_videoOffset; }

    void setOnTap(std::function<void()> tap) { m_onTap = std::move(tap); }
    // Runs whenever the gesture view's own size changed (its zoom does not
    // change it: the scroll view scales it).
    void setVideoResized(std::function<void(const std::shared_ptr<UIView>& gestureView)> resized)
    {
        m_resized = std::move(resized);
    }
    void setPortraitFrame(const CGRect& frame) { m_portraitFrame = frame; }
    // Lays the area out for that orientation (landscape: the whole screen).
    void resetVideoFrame(bool portrait);
    // The fit, animated: each new stream starts unzoomed.
    void zoomToFit();
    // Keeps a picture smaller than the area in its middle.
    void refreshContentViewCenter(UIScrollView& scrollView);

    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override { return m_view; }
    void scrollViewWillBeginZooming(UIScrollView& scrollView, UIView*) override;
    void scrollViewDidZoom(UIScrollView& scrollView) override { refreshContentViewCenter(scrollView); }
    void scrollViewDidEndZooming(UIScrollView&, UIView*, double) override {}
    void gestureView_didRecognizedDoubleTapGesture(JVCameraVideoGestureView& view, UIGestureRecognizer& tap) override;
    void gestureView_didRecognizedTapGesture(JVCameraVideoGestureView&, UIGestureRecognizer&) override;

private:
    void resized();

    std::shared_ptr<UIScrollView> m_scroll;
    std::shared_ptr<JVCameraVideoGestureView> m_view;
    std::function<void()> m_onTap;
    std::function<void(const std::shared_ptr<UIView>&)> m_resized;
    CGRect m_portraitFrame;
    bool m_portrait { true };
    double m_videoScaled { 1 };
    CGPoint m_videoOffset;
};
