/*
 * Places and moves the line under the segments, working from the cell frames in a
 * JVIndicatorModel. refreshState sets the colour, corners, height and vertical position; the other
 * two movers keep the y and height already in the frame, so it has to run before them and again
 * after the height or offset changes. contentScrollViewDidScroll follows percent between two
 * cells, while selectedCell travels to the chosen one.
 */
#include "uikit/segment/JVSegmentIndicatorView.h"

#include "platform/uikit/layer/CALayer.h"
#include "uikit/segment/JVSegmentAnimator.h"

JV_REGISTER_CLASS(JVSegmentIndicatorView);

JVSegmentIndicatorView::JVSegmentIndicatorView() = default;

JVSegmentIndicatorView::JVSegmentIndicatorView(const CGRect& frame) : UIView(frame) {}

double JVSegmentIndicatorView::getIndicatorLineViewWidth(const CGRect& cellFrame) const
{
    return m_lineWidth.value_or(cellFrame.size.width);
}

double JVSegmentIndicatorView::getIndicatorLineViewCornerRadius() const
{
    return m_cornerRadius.value_or(m_lineHeight / 2);
}

void JVSegmentIndicatorView::refreshState(const JVIndicatorModel& model)
{
    setBackgroundColor(m_lineColor);
    layer()->setCornerRadius(getIndicatorLineViewCornerRadius());
    const CGRect& f = model.selectedCellFrame;
    const double w = getIndicatorLineViewWidth(f);
    setFrame(CGRectMake(f.origin.x + (f.size.width - w) / 2, f.size.height - m_lineHeight + m_verticalOffset, w, m_lineHeight));
}

void JVSegmentIndicatorView::contentScrollViewDidScroll(const JVIndicatorModel& model)
{
    using A = JVSegmentAnimator;
    const CGRect& a = model.leftCellFrame;
    const CGRect& b = model.rightCellFrame;
    const double p = model.percent;
    const double wA = getIndicatorLineViewWidth(a);
    const double xA = a.origin.x + (a.size.width - wA) / 2;
    double x = xA;
    double width = wA;
    if (p != 0) {
        const double wB = getIndicatorLineViewWidth(b);
        const double xB = b.origin.x + (b.size.width - wB) / 2;
        if (m_animation == JVSegmentIndicatorAnimationSlide) {
            x = A::interpolationFrom_to_percent(xA, xB, p);
            // A fixed line width stays as it is; a dynamic one blends between the widths of the
            // two cells.
            if (!m_lineWidth)
                width = A::interpolationFrom_to_percent(a.size.width, b.size.width, p);
        } else if (m_animation == JVSegmentIndicatorAnimationStretch) {
            const double longWidth = wB + (xB - xA) - 20;
            if (p <= 0.5) {
                x = A::interpolationFrom_to_percent(xA, xA + 10, 2 * p);
                width = A::interpolationFrom_to_percent(wA, longWidth, 2 * p);
            } else {
                x = A::interpolationFrom_to_percent(xA + 10, xB, (p - 0.5) * 2);
                width = A::interpolationFrom_to_percent(longWidth, wB, (p - 0.5) * 2);
            }
        } else {
            x = a.origin.x;
        }
    }
    // With scrolling off the line only jumps when a page is reached.
    if (!m_scrollEnabled && p != 0)
        return;
    setFrame(CGRectMake(x, frame().origin.y, width, frame().size.height));
}

void JVSegmentIndicatorView::selectedCell(const JVIndicatorModel& model)
{
    const CGRect& f = model.selectedCellFrame;
    const double w = getIndicatorLineViewWidth(f);
    const CGRect target = CGRectMake(f.origin.x + (f.size.width - w) / 2, frame().origin.y, w, frame().size.height);
    if (!m_scrollEnabled) {
        setFrame(target);
        return;
    }
    // The animation block holds a strong reference, so the view stays alive for as long as the
    // block does.
    auto self = sharedFromThis<UIView>();
    animateWithDuration_delay_options_animations_completion(m_scrollAnimationDuration, 0, UIViewAnimationOptionCurveEaseOut,
        [self, target] { self->setFrame(target); }, nullptr);
}
