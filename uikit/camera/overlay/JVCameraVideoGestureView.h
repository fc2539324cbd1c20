#pragma once
// Transparent views over the video that turn touches into delegate calls.
//
// JVCameraVideoGestureView: pinch (the change since the previous event,
// 1 for none, and the pinch's centre), single tap (only once the double-tap
// window has passed), double tap, and pan (the movement since the previous
// report). JVCameraGestureView: swipe start and the lift that ends it, a
// touch without a swipe as a click, pinch and pan. Zoom limits and PTZ
// commands are the page's.

#include <memory>

#include "platform/uikit/gestures/UIGestureRecognizer.h"
#include "platform/uikit/view/UIView.h"

class UIPinchGestureRecognizer;
class UITapGestureRecognizer;
class UIPanGestureRecognizer;
class JVCameraVideoGestureView;
class JVCameraGestureView;

class JVCameraVideoGestureViewDelegate {
public:
    virtual ~JVCameraVideoGestureViewDelegate() = default;
    virtual void gestureView_didRecognizedPinchGesture_scaled_centerPoint(JVCameraVideoGestureView& view, UIGestureRecognizer& pinch,
        double scaled, CGPoint centre)
    {
        (void)view, (void)pinch, (void)scaled, (void)centre;
    }
    virtual void gestureView_didRecognizedTapGesture(JVCameraVideoGestureView& view, UIGestureRecognizer& tap) { (void)view, (void)tap; }
    virtual void gestureView_didRecognizedDoubleTapGesture(JVCameraVideoGestureView& view, UIGestureRecognizer& tap) { (void)view, (void)tap; }
    virtual void gestureView_didRecognizedPanGesture_offset(JVCameraVideoGestureView& view, UIGestureRecognizer& pan, CGPoint offset)
    {
        (void)view, (void)pan, (void)offset;
    }
};

// Lets every recognizer of the view run together.
class JVSimultaneousGestures : public UIGestureRecognizerDelegate {
public:
    std::optional<bool> gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&, UIGestureRecognizer&) override
    {
        return true;
    }
};

class JVCameraVideoGestureView : public UIView {
    JV_CLASS(JVCameraVideoGestureView, UIView)
public:
    explicit JVCameraVideoGestureView(const CGRect& frame = {});
    std::shared_ptr<JVCameraVideoGestureViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVCameraVideoGestureViewDelegate> d) { m_delegate = std::move(d); }
    double lastScaled() const { return m_lastScaled; }

private:
    void pinched(UIGestureRecognizer& g);
    void panned(UIGestureRecognizer& g);

    std::weak_ptr<JVCameraVideoGestureViewDelegate> m_delegate;
    std::shared_ptr<JVSimultaneousGestures> m_together { std::make_shared<JVSimultaneousGestures>() };
    double m_lastScaled { 1 };
    CGPoint m_centre {};
};

class JVCameraGestureViewDelegate {
public:
    virtual ~JVCameraGestureViewDelegate() = default;
    // Right 1, left 2, up 4, down 8.
    virtual void gestureView_swipeStart(JVCameraGestureView& view, unsigned direction) { (void)view, (void)direction; }
    virtual void gestureViewSwipeStop(JVCameraGestureView& view) { (void)view; }
    virtual void gestureViewClicked(JVCameraGestureView& view) { (void)view; }
    virtual void gestureView_pinchWithScale(JVCameraGestureView& view, double scale) { (void)view, (void)scale; }
    virtual void gestureView_panWithPoint(JVCameraGestureView& view, CGPoint offset) { (void)view, (void)offset; }
};

class JVCameraGestureView : public UIView {
    JV_CLASS(JVCameraGestureView, UIView)
public:
    explicit JVCameraGestureView(const CGRect& frame = {});
    std::shared_ptr<JVCameraGestureViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVCameraGestureViewDelegate> d) { m_delegate = std::move(d); }
    bool swipeOn() const { return m_swipeOn; }
    double lastScale() const { return m_lastScale; }

private:
    void pressed(UIGestureRecognizer& g);

    std::weak_ptr<JVCameraGestureViewDelegate> m_delegate;
    std::shared_ptr<JVSimultaneousGestures> m_together { std::make_shared<JVSimultaneousGestures>() };
    bool m_swipeOn { false };
    double m_lastScale { 1 };
};
