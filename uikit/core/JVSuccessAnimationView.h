#pragma once
// JVSuccessAnimationView: a circle and a tick drawn as one white stroke
// over 0.7 s; tells its delegate when the stroke animation stops.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIView.h"

class CAShapeLayer;

class JVSuccessAnimationViewDelegate {
public:
    virtual ~JVSuccessAnimationViewDelegate() = default;
    // Optional.
    virtual void JVSuccessAnimationViewDidFinishAnimation() {}
};

class JVSuccessAnimationView : public UIView {
    JV_CLASS(JVSuccessAnimationView, UIView)
public:
    // 40 × 40 at the origin.
    JVSuccessAnimationView();
    explicit JVSuccessAnimationView(const CGRect& frame);

    std::shared_ptr<JVSuccessAnimationViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVSuccessAnimationViewDelegate> delegate) { m_delegate = std::move(delegate); }

    // Adds a new stroked layer (each call adds one) and animates its
    // "strokeEnd" from 0 to 1 under the key "checkAnimation".
    void beginAnimation();

    static constexpr double kStrokeDuration = 0.7;

private:
    std::weak_ptr<JVSuccessAnimationViewDelegate> m_delegate;
};
