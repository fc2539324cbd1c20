#pragma once
// JVCameraOneWayTalkAnimatingView: the badge over the video while the user
// holds the microphone for one-way talk: the one-way microphone in white on
// a dark disc, with a ring sent out every second while it runs.

#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/layer/CAShapeLayer.h"

class JVCameraOneWayTalkAnimatingView : public UIView {
    JV_CLASS(JVCameraOneWayTalkAnimatingView, UIView)
public:
    explicit JVCameraOneWayTalkAnimatingView(const CGRect& frame = CGRect::make(0, 0, 60, 60));

    void start();
    void stop();

    std::shared_ptr<UIView> bgView() const { return m_bg; }
    std::shared_ptr<UIImageView> micImageView() const { return m_mic; }
    std::shared_ptr<CAShapeLayer> animateLayer1() const { return m_ring1; }
    std::shared_ptr<CAShapeLayer> animateLayer2() const { return m_ring2; }

    void layoutSubviews() override;

private:
    void setupAnimating();

    std::shared_ptr<UIView> m_bg;
    std::shared_ptr<UIImageView> m_mic;
    std::shared_ptr<CAShapeLayer> m_ring1;
    std::shared_ptr<CAShapeLayer> m_ring2;
};
