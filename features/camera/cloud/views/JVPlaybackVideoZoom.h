#pragma once
// JVPlaybackVideoZoom: the zoomable video of the cloud and SD playback
// pages. The video shows in a gesture view inside the page's video area.
// In portrait that view is the live page's host (the 16:9 picture 160 pt
// wider, 90 pt taller) at a scale from the fit, where it spans the screen's
// width, to 2; in landscape it is the screen at 1 to 2. A pinch zooms by
// the fingers' whole change, a pan moves a zoomed picture (never past its
// edges), a double tap goes from the fit to 1 around the tapped point and
// back (landscape: 1 and 2), a single tap runs `onTap`. The portrait zoom
// and position come back after full screen; full screen starts unzoomed.
//
//   m_zoom = JVPlaybackVideoZoom::attach(*m_videoArea, [weak] { ...presenter->updateVideoViewFrameWithView(zoom) });
//   presenter->showVideoInView(m_zoom->gestureView());
//   m_zoom->layout(portrait);   // after the area's frame changed
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "uikit/camera/overlay/JVCameraVideoGestureView.h"

class JVPlaybackVideoZoom : public JVCameraVideoGestureViewDelegate,
                            public std::enable_shared_from_this<JVPlaybackVideoZoom> {
public:
    static constexpr double kMaxZoom = 2;

    // `moved` runs whenever the gesture view's frame changed.
    static std::shared_ptr<JVPlaybackVideoZoom> attach(UIView& area, std::function<void()> moved);

    const std::shared_ptr<JVCameraVideoGestureView>& gestureView() const { return m_view; }
    void setOnTap(std::function<void()> tap) { m_onTap = std::move(tap); }
    // Places the video for the area's size in that orientation.
    void layout(bool portrait);
    // Back to the fit (the screen in landscape), animated: each new stream
    // starts unzoomed.
    void zoomToFit();
    // The zoom of the orientation last laid out.
    double scale() const { return m_portrait ? m_portraitScale : m_landscapeScale; }
    // Where the portrait picture spans the screen's width.
    static double fitScale(double screenWidth);
    static CGSize portraitHost(double screenWidth);
    // One axis of a zoomed picture: centred while it is smaller than its
    // area, else moved by `pan` (kept over the whole area) and placed.
    static double placeAxis(double area, double content, double& pan);

    void gestureView_didRecognizedPinchGesture_scaled_centerPoint(JVCameraVideoGestureView&, UIGestureRecognizer&,
        double scaled, CGPoint centre) override;
    void gestureView_didRecognizedPanGesture_offset(JVCameraVideoGestureView&, UIGestureRecognizer&, CGPoint offset) override;
    void gestureView_didRecognizedDoubleTapGesture(JVCameraVideoGestureView&, UIGestureRecognizer& tap) override;
    void gestureView_didRecognizedTapGesture(JVCameraVideoGestureView&, UIGestureRecognizer&) override;

private:
    void place();
    CGSize host() const;
    double minimum() const;

    std::weak_ptr<UIView> m_area;
    std::shared_ptr<JVCameraVideoGestureView> m_view;
    std::function<void()> m_moved;
    std::function<void()> m_onTap;
    bool m_portrait { true };
    double m_portraitScale { 1 };
    double m_landscapeScale { 1 };
    // Portrait and landscape keep their own positions.
    CGPoint m_portraitPan {};
    CGPoint m_landscapePan {};
    double m_pinchBase { 1 };
    double m_pinchTotal { 1 };
};
