/*
 * Holds a progress value and a colour for each part of the bar. Both colour setters ask for a
 * redraw, so a new tint shows without further calls.
 */
#pragma once
// UIProgressView: a thin bar filled to progress (0...1), 2 points high.

#include "platform/uikit/view/UIView.h"

class UIProgressView : public UIView {
    JV_CLASS(UIProgressView, UIView)
public:
    UIProgressView();
    explicit UIProgressView(const CGRect& frame);

    float progress() const { return m_progress; }
    void setProgress(float progress, bool animated = false);
    UIColorPtr progressTintColor() const { return m_progressTint; }
    void setProgressTintColor(UIColorPtr c) { m_progressTint = std::move(c); setNeedsDisplay(); }
    UIColorPtr trackTintColor() const { return m_trackTint; }
    void setTrackTintColor(UIColorPtr c) { m_trackTint = std::move(c); setNeedsDisplay(); }

    // Only the height is natural; the width has to come from constraints or a frame.
    CGSize intrinsicContentSize() const override { return { UIViewNoIntrinsicMetric, 2 }; }
    void drawRect(const CGRect& rect) override;

private:
    float m_progress { 0 };
    // Starts with no colour set, unlike the track, which starts light grey.
    UIColorPtr m_progressTint;
    UIColorPtr m_trackTint { UIColor::colorWithWhite(0.9) };
};
