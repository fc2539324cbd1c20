#pragma once
// Two fingers moving apart or together: scale is the current distance
// over the starting one; begins once it has changed by 5 %.

#include "platform/uikit/gestures/UIGestureRecognizer.h"

class UIPinchGestureRecognizer : public UIGestureRecognizer {
    JV_CLASS(UIPinchGestureRecognizer, UIGestureRecognizer)
public:
    using UIGestureRecognizer::UIGestureRecognizer;

    double scale() const { return m_scale; }
    void setScale(double s);
    // Scale change per second.
    double velocity() const { return m_velocity; }

    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override;
    void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override;
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override;
    void reset() override;

private:
    double spread() const;

    double m_startSpread { 0 };
    double m_base { 1 };
    double m_scale { 1 };
    double m_velocity { 0 };
    double m_lastTime { 0 };
};
