#pragma once
// Dragging: begins once the touches move 10 points from where they went
// down; translation is measured from there, velocity in points per second
// from the last two moves (platform clock).

#include "platform/uikit/gestures/UIGestureRecognizer.h"

class UIPanGestureRecognizer : public UIGestureRecognizer {
    JV_CLASS(UIPanGestureRecognizer, UIGestureRecognizer)
public:
    using UIGestureRecognizer::UIGestureRecognizer;

    static constexpr double kHysteresis = 10;

    std::size_t minimumNumberOfTouches() const { return m_minTouches; }
    void setMinimumNumberOfTouches(std::size_t n) { m_minTouches = n > 0 ? n : 1; }
    std::size_t maximumNumberOfTouches() const { return m_maxTouches; }
    void setMaximumNumberOfTouches(std::size_t n) { m_maxTouches = n; }

    // In `view`'s coordinates (its rotation and scale apply).
    CGPoint translationInView(const UIView* view) const;
    void setTranslation(CGPoint translation, const UIView* view);
    CGPoint velocityInView(const UIView* view) const;

    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override;
    void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override;
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override;
    void reset() override;

protected:
    // Swipes and edge pans refine when a pan may begin.
    virtual bool shouldBegin(CGPoint translationInWindow) const;

private:
    CGPoint centroidInWindow() const;

    std::size_t m_minTouches { 1 };
    std::size_t m_maxTouches { 1000 };
    CGPoint m_origin;
    CGPoint m_last;
    double m_lastTime { 0 };
    CGPoint m_velocity;
};
