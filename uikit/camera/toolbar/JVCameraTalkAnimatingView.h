#pragma once
// JVCameraTalkAnimatingView: the round talk button of the live page's tool
// bar. Idle it shows the microphone; talking it shows the stop icon and
// sends a ring out every second (each ring grows to twice the size while
// it fades from 0.4 to 0 over 2 s, forever, on the platform clock).

#include <memory>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/layer/CAShapeLayer.h"

// One ring's pulse, begun at `begin` (media time; 0 now): it grows to twice
// its size while it fades from 0.4 to 0 over 2 s, forever.
void jv_camera_talkPulse(CALayer& layer, double begin);

class JVCameraTalkAnimatingView : public UIView {
    JV_CLASS(JVCameraTalkAnimatingView, UIView)
public:
    explicit JVCameraTalkAnimatingView(const CGRect& frame = CGRect::make(0, 0, 64, 64));

    void start();
    void stop();
    bool isTalking() const { return m_talking; }
    bool isEnabled() const { return m_enabled; }
    // White when enabled, white at 10 % otherwise.
    void setEnabled(bool enabled);
    template<class Owner, class Fn> void addStopObserver(const std::shared_ptr<Owner>& owner, Fn fn)
    {
        m_stopButton->addTarget(owner, fn, UIControlEventTouchUpInside);
    }

    std::shared_ptr<UIImageView> imageContainer() const { return m_container; }
    std::shared_ptr<UIImageView> micImageView() const { return m_mic; }
    std::shared_ptr<UIImageView> stopImageView() const { return m_stop; }
    std::shared_ptr<UIButton> stopButton() const { return m_stopButton; }
    std::shared_ptr<CAShapeLayer> animateLayer1() const { return m_ring1; }
    std::shared_ptr<CAShapeLayer> animateLayer2() const { return m_ring2; }

    void layoutSubviews() override;

private:
    bool m_enabled { true };
    bool m_talking { false };
    std::shared_ptr<UIImageView> m_container;
    std::shared_ptr<UIImageView> m_mic;
    std::shared_ptr<UIImageView> m_stop;
    std::shared_ptr<UIButton> m_stopButton;
    std::shared_ptr<CAShapeLayer> m_ring1;
    std::shared_ptr<CAShapeLayer> m_ring2;
};
