#pragma once
// JVRCTCameraPlayerView: a script camera panel's video. Setting `action`
// attaches the video view of the panel's camera object (or, with isPPCS,
// of its cloud manager) behind a gesture view: a swipe on the unzoomed
// picture turns a PTZ camera the other way (swipe right -> "119" = "6")
// until the finger lifts ("116" = true), except in cloud mode or with
// action 1; a pinch zooms 1 to 3 times; a pan moves the zoomed picture
// within its bounds; a tap, and only a tap (not the end of a pinch, a pan
// or a hold), sends the app event "didTapVideoView". Action 2 reports
// {"key": "preview"} through onChange.
//
// Thread rule: main thread only.

#include <functional>
#include <memory>

#include "platform/foundation/Value.h"
#include "platform/uikit/view/UIView.h"
#include "uikit/camera/overlay/JVCameraVideoGestureView.h"

class JarvoSmartEAGLView;

class JVRCTCameraPlayerView : public UIView, public JVCameraGestureViewDelegate {
    JV_CLASS(JVRCTCameraPlayerView, UIView)
public:
    using EventBlock = std::function<void(const Value& body)>;

    JVRCTCameraPlayerView();
    ~JVRCTCameraPlayerView() override;

    std::int32_t action() const { return m_action; }
    void setAction(std::int32_t action);
    bool isPPCS() const { return m_isPPCS; }
    void setIsPPCS(bool cloud) { m_isPPCS = cloud; }
    void setOnChange(EventBlock block) { m_onChange = std::move(block); }

    const std::shared_ptr<UIView>& previewView() const { return m_previewView; }
    const std::shared_ptr<JVCameraGestureView>& gestureView() const { return m_gestureView; }
    bool swipeOn() const { return m_swipeOn; }
    double videoScaled() const { return m_videoScaled; }
    CGPoint videoOffset() const { return m_videoOffset; }

    void layoutSubviews() override;

    // JVCameraGestureViewDelegate
    void gestureView_swipeStart(JVCameraGestureView&, unsigned direction) override;
    void gestureViewSwipeStop(JVCameraGestureView&) override;
    void gestureView_pinchWithScale(JVCameraGestureView&, double change) override;
    void gestureView_panWithPoint(JVCameraGestureView&, CGPoint moved) override;

    // The video surface behind the gestures (the view itself or its child).
    JarvoSmartEAGLView* videoSurface() const;

    // A touch held longer than this is a hold, not a tap.
    static constexpr double kLongestTap = 0.5;

private:
    void tapped();
    void startPtz(unsigned swipeDirection);
    void stopPtz();
    bool ptzAllowed() const;
    std::string cameraId() const;

    std::int32_t m_action { 0 };
    bool m_isPPCS { false };
    EventBlock m_onChange;
    std::shared_ptr<UIView> m_previewView;
    std::shared_ptr<JVCameraGestureView> m_gestureView;
    std::shared_ptr<UIGestureRecognizer> m_tap;
    std::shared_ptr<JVSimultaneousGestures> m_together { std::make_shared<JVSimultaneousGestures>() };
    bool m_swipeOn { false };
    double m_videoScaled { 1 };
    CGPoint m_videoOffset {};
};
