/*
 * Describes a swipe by a mask of directions and fixed limits on distance and time, keeping only
 * the start point and start time between calls. It is discrete, going straight from Possible to
 * Ended or Failed.
 */
#pragma once
// A quick stroke (under 0.5 s) of at least 50 points in one of the allowed
// directions, staying within half that distance of the axis.

#include "platform/uikit/gestures/UIGestureRecognizer.h"

// Separate bits, so directions can be combined: right and left together are 3.
enum UISwipeGestureRecognizerDirection : unsigned {
    UISwipeGestureRecognizerDirectionRight = 1,
    UISwipeGestureRecognizerDirectionLeft = 2,
    UISwipeGestureRecognizerDirectionUp = 4,
    UISwipeGestureRecognizerDirectionDown = 8,
};

class UISwipeGestureRecognizer : public UIGestureRecognizer {
    JV_CLASS(UISwipeGestureRecognizer, UIGestureRecognizer)
public:
    using UIGestureRecognizer::UIGestureRecognizer;

    // In window coordinates from the first touch; reaching exactly this distance counts.
    static constexpr double kMinimumDistance = 50;
    static constexpr double kMaximumDuration = 0.5;

    unsigned direction() const { return m_direction; }
    // A mask of zero matches no direction, so no stroke can then be recognized.
    void setDirection(unsigned d) { m_direction = d; }

    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override;
    void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override;
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event) override;
    bool isDiscrete() const override { return true; }

private:
    unsigned m_direction { UISwipeGestureRecognizerDirectionRight };
    CGPoint m_start;
    double m_startTime { 0 };
};
