#pragma once
// JVSegmentIndicatorView: the underline of the segmented control. It jumps
// under a segment (refreshState), follows a drag between two segments by
// sliding or stretching (contentScrollViewDidScroll) and moves, animated,
// to a selected segment (selectedCell).
//
// Stretching: the line grows until it reaches 10 points short of both
// segments' lines at half-way, then shrinks onto the right one.
//
// Thread-safety: main thread only.

#include "platform/uikit/view/UIView.h"
#include "uikit/segment/JVSegmentLength.h"
#include "uikit/segment/JVSegmentModels.h"

enum JVSegmentIndicatorAnimation : unsigned long {
    JVSegmentIndicatorAnimationSlide = 0,
    JVSegmentIndicatorAnimationStretch = 1,
};

class JVSegmentIndicatorView : public UIView {
    JV_CLASS(JVSegmentIndicatorView, UIView)
public:
    JVSegmentIndicatorView();
    explicit JVSegmentIndicatorView(const CGRect& frame);

    double indicatorLineViewHeight() const { return m_lineHeight; }
    void setIndicatorLineViewHeight(double h) { m_lineHeight = h; }
    double veticalOffset() const { return m_verticalOffset; }
    void setVeticalOffset(double v) { m_verticalOffset = v; }
    bool scrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool v) { m_scrollEnabled = v; }
    unsigned long segmentPosition() const { return m_segmentPosition; }
    void setSegmentPosition(unsigned long p) { m_segmentPosition = p; }
    double scrollAnimationDuration() const { return m_scrollAnimationDuration; }
    void setScrollAnimationDuration(double d) { m_scrollAnimationDuration = d; }
    JVSegmentLength indicatorLineWidth() const { return m_lineWidth; }
    void setIndicatorLineWidth(JVSegmentLength w) { m_lineWidth = w; }
    UIColorPtr indicatorLineViewColor() const { return m_lineColor; }
    void setIndicatorLineViewColor(UIColorPtr c) { m_lineColor = std::move(c); }
    JVSegmentLength indicatorLineViewCornerRadius() const { return m_cornerRadius; }
    void setIndicatorLineViewCornerRadius(JVSegmentLength r) { m_cornerRadius = r; }
    unsigned long animation() const { return m_animation; }
    void setAnimation(unsigned long a) { m_animation = a; }

    void refreshState(const JVIndicatorModel& model);
    void contentScrollViewDidScroll(const JVIndicatorModel& model);
    void selectedCell(const JVIndicatorModel& model);
    double getIndicatorLineViewWidth(const CGRect& cellFrame) const;
    double getIndicatorLineViewCornerRadius() const;

private:
    double m_lineHeight { 3 };
    double m_verticalOffset { 0 };
    double m_scrollAnimationDuration { 0.25 };
    JVSegmentLength m_lineWidth { JVSegmentLengthDynamic };
    JVSegmentLength m_cornerRadius { JVSegmentLengthDynamic };
    UIColorPtr m_lineColor { UIColor::redColor() };
    unsigned long m_segmentPosition { 1 };
    unsigned long m_animation { JVSegmentIndicatorAnimationStretch };
    bool m_scrollEnabled { true };
};
