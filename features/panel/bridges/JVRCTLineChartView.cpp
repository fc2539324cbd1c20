/*
 * Builds the chart on a layout pass that finds isDrawRect unset; while the flag is set, further
 * passes change nothing. The scrolling plot is added first and the y labels after it, so the
 * labels stay fixed on top while the plot moves beneath them. The grid is painted separately in
 * drawRect, from the same step height as the labels.
 */
#include "features/panel/bridges/JVRCTLineChartView.h"

#include <cstdio>

#include "features/panel/bridges/JVChartDrawing.h"
#include "features/panel/bridges/JVXAxisView.h"
#include "platform/uikit/scroll/UIScrollView.h"

void JVRCTLineChartView::layoutSubviews()
{
    if (isDrawRect)
        return;
    // Set before the frame changes below, because a new size can cause another layout pass, which
    // would otherwise add the subviews twice.
    isDrawRect = true;
    CGRect frame = this->frame();
    if (frame.size.height != double(yAxisHeight)) {
        frame.size.height = yAxisHeight;
        setFrame(frame);
    }
    setBackgroundColor(UIColor::clearColor());
    addYAxisView();
    addXAxisView();
    setNeedsDisplay();
}

void JVRCTLineChartView::drawRect(const CGRect&)
{
    auto* ctx = UIGraphicsGetCurrentContext();
    // Without at least one step there is no grid, and the division below would have no valid
    // divisor.
    if (!ctx || yAxisNum < 1)
        return;
    float step = (yAxisHeight - 40) / float(yAxisNum);
    jvchart::dashedGrid(*ctx, bounds().size.width, step, yAxisNum);
}

void JVRCTLineChartView::addYAxisView()
{
    double h = yAxisHeight, width = bounds().size.width, w = xAxisWidth;
    double content = w * double(xAxisTitleArray.count());
    m_scroll = UIView::make<UIScrollView>();
    m_scroll->setFrame(CGRect::make(0, 0, width, h));
    m_scroll->setContentSize({ content, h });
    m_scroll->setShowsHorizontalScrollIndicator(false);
    m_scroll->setClipsToBounds(true);
    m_plot = UIView::make<JVXAxisView>();
    m_plot->setFrame(CGRect::make(0, 0, content, h));
    m_plot->setBackgroundColor(UIColor::clearColor());
    m_plot->setClipsToBounds(true);
    m_plot->xAxisWidth = xAxisWidth;
    m_plot->xAxisTitleArray = xAxisTitleArray;
    m_plot->xTextColor = xTextColor;
    m_plot->xTextFontSize = 14;
    m_plot->pointTextFontSize = pointTextFontSize;
    m_plot->pointTextColor = pointColor;
    m_plot->pointArray = pointArray;
    m_plot->pointColor = pointColor;
    m_plot->yAxisMax = yAxisMax;
    // Comes after the assignments above, so the plot draws with the values of this pass.
    m_plot->draw();
    if (w > 0) {
        auto visible = std::int64_t(width / w);
        // With a width of 300 and columns of 60, five are visible: index 5 does not scroll, index
        // 8 scrolls to 60 * (8 - 5 + 2) = 300.
        if (index > visible)
            m_scroll->setContentOffset({ w * double(index - visible + 2), 0 });
    }
    m_scroll->addSubview(m_plot);
    addSubview(m_scroll);
}

void JVRCTLineChartView::addXAxisView()
{
    // With no steps the axis gets no labels at all, not even the "0".
    if (yAxisNum < 1)
        return;
    float step = (yAxisHeight - 40) / float(yAxisNum);
    auto colour = jvchart::hexColor(yTextColor);
    std::int64_t n = yAxisNum;
    for (std::int64_t k = 1; k <= n; ++k) {
        char text[32];
        // Labels are rounded to whole numbers: a maximum of 5 in four steps shows 1.25 as "1" and
        // 3.75 as "4".
        std::snprintf(text, sizeof text, "%.0f", double(yAxisMax / float(n) * float(k)));
        // These labels start at their grid line and hang below it: with a height of 240 and four
        // steps, k = 4 sits at y = 0 and k = 1 at y = 150.
        addSubview(jvchart::label(CGRect::make(10, double(step) * double(n - k), 80, 20), text, yTextFontSize, colour,
            NSTextAlignment::Left));
    }
    // Raised by its own height, so the zero stands on the lowest line, at y = 180 in a chart 240
    // high, instead of reaching into the strip below.
    addSubview(jvchart::label(CGRect::make(10, double(step) * double(n) - 20, 80, 20), "0", yTextFontSize, colour,
        NSTextAlignment::Left));
}
