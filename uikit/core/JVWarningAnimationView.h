#pragma once
// JVWarningAnimationView: a white circle with an exclamation mark, drawn
// at once; it does not animate.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIView.h"

class CAShapeLayer;

class JVWarningAnimationViewDelegate {
public:
    virtual ~JVWarningAnimationViewDelegate() = default;
    // Optional; never sent, as the mark does not animate.
    virtual void JVWarningAnimationViewDidFinishAnimation() {}
};

class JVWarningAnimationView : public UIView {
    JV_CLASS(JVWarningAnimationView, UIView)
public:
    // 40 × 40 at the origin.
    JVWarningAnimationView();
    explicit JVWarningAnimationView(const CGRect& frame);

    std::shared_ptr<JVWarningAnimationViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVWarningAnimationViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<CAShapeLayer> markLayer() const { return m_mark; }

    void beginAnimation() {}

private:
    std::weak_ptr<JVWarningAnimationViewDelegate> m_delegate;
    std::shared_ptr<CAShapeLayer> m_mark;
};
