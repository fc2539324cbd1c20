/*
 * Holds the settings and per-press state of a recognizer that a timer, not a touch, moves to
 * Began. The touch overrides arm or cancel that timer, and reset drops it before another press.
 */
#pragma once
// A press held for minimumPressDuration (0.5 s, platform clock) without
// moving more than allowableMovement (10 points); then continuous.

#include <memory>

#include "platform/uikit/gestures/UIGestureRecognizer.h"

class NSTimer;

class UILongPressGestureRecognizer : public UIGestureRecognizer {
    JV_CLASS(UILongPressGestureRecognizer, UIGestureRecognizer)
public:
    using UIGestureRecognizer::UIGestureRecognizer;
    ~UILongPressGestureRecognizer() override;

    double minimumPressDuration() const { return m_duration; }
    // Negative values and NaN fall back to 0.5; zero is accepted. The value is read when the timer
    // is armed, so a change leaves a waiting press alone.
    void setMinimumPressDuration(double d) { m_duration = d >= 0 ? d : 0.5; }
    double allowableMovement() const { return m_movement; }
    void setAllowableMovement(double m) { m_movement = m; }

    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override;
    void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override;
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override;
    void reset() override;

private:
    double m_duration { 0.5 };
    double m_movement { 10 };
    CGPoint m_start;
    // Null before the first press and after reset.
    std::shared_ptr<NSTimer> m_timer;
};
