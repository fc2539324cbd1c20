/*
 * Builds the temperature chart anew on each layout pass. rebuild() first removes the old subviews
 * and sets range and step count from the unit, because the add methods read them. Bands, scrolling
 * plot and labels are then added in that order, which keeps the labels above the plot and the
 * bands beneath it. The grid comes from drawRect and so lies behind all of them.
 */
#include "features/panel/bridges/JVRCTCurveChartView.h"

#include <cstdio>

#include "features/panel/bridges/JVChartDrawing.h"
#include "features/panel/bridges/JVDNSXAxisView.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/core/UIViewJVFrame.h"

namespace {

std::string oneDecimal(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(value));
    return text;
}

} // namespace

void JVRCTCurveChartView::layoutSubviews()
{
    rebuild();
}

void JVRCTCurveChartView::rebuild()
{
    jv_removeAllSubviews(*this);
    m_scroll.reset();
    m_plot.reset();
    // Overwritten on each pass, so a range or step count set from outside does not last.
    yAxisMax = isCentigrade ? 42.2f : 108.2f;
    yAxisMin = isCentigrade ? 35.0f : 95.0f;
    yAxisNum = 4;
    CGRect frame = this->frame();
    // The frame is set only when the height differs, so a pass that changes nothing does not
    // trigger another layout through it.
    if (frame.size.height != double(yAxisHeight)) {
        frame.size.height = yAxisHeight;
        setFrame(frame);
    }
    setBackgroundColor(UIColor::clearColor());
    // The lowest 40 points stay outside the grid: a height of 240 leaves 200, or 50 for each of
    // the four steps.
    double step = (double(yAxisHeight) - 40) / double(yAxisNum);
    addBackground(step);
    addYAxisView();
    addXAxisView(step);
    setNeedsDisplay();
}

void JVRCTCurveChartView::drawRect(const CGRect&)
{
    if (auto* ctx = UIGraphicsGetCurrentContext())
        jvchart::dashedGrid(*ctx, bounds().size.width, (double(yAxisHeight) - 40) / 4.0, 4);
}

void JVRCTCurveChartView::addBackground(double step)
{
    // celsius and fahrenheit are band heights counted in grid steps, not temperatures. A Celsius
    // step is (42.2 - 35.0) / 4 = 1.8 degrees, so the first band's 37/18 steps cover 3.7 degrees,
    // from 42.2 down to 38.5. A change of the range or of the step count needs new fractions here.
    struct Band {
        std::uint32_t colour;
        double alpha;
        float celsius;
        float fahrenheit;
    };
    const Band bands[] = { { 0xff0002, 0.1, 37.0f / 18, 23.0f / 11 }, { 0xf5a623, 0.15, 11.0f / 18, 19.0f / 33 },
        { 0x7ED321, 0.15, 8.0f / 9, 10.0f / 11 } };
    double y = 0;
    for (const auto& band : bands) {
        double height = step * double(isCentigrade ? band.celsius : band.fahrenheit);
        auto view = UIView::make<UIView>();
        view->setFrame(CGRect::make(0, y, bounds().size.width, height));
        view->setBackgroundColor(UIColor::colorWithHex(band.colour, band.alpha));
        addSubview(view);
        y += height;
    }
}

void JVRCTCurveChartView::addYAxisView()
{
    double h = yAxisHeight, width = bounds().size.width, w = xAxisWidth;
    // Every k-th title, from the first; a step below 1 reads as 1.
    std::int64_t k = xAxisIntervalNum < 1 ? 1 : xAxisIntervalNum;
    Value shown = Value::array();
    // k is at least 1 here, so the loop always advances; seven titles with an interval of 3 keep
    // the first, fourth and seventh.
    for (std::size_t i = 0; i < xAxisTitleArray.count(); i += std::size_t(k))
        shown.append(xAxisTitleArray[i]);
    double content = w * double(shown.count());
    m_scroll = UIView::make<UIScrollView>();
    m_scroll->setFrame(CGRect::make(0, 0, width, h));
    m_scroll->setContentSize({ content, h });
    m_scroll->setShowsHorizontalScrollIndicator(false);
    m_plot = UIView::make<JVDNSXAxisView>();
    m_plot->setFrame(CGRect::make(0, 0, content, h));
    m_plot->setBackgroundColor(UIColor::clearColor());
    m_plot->xAxisWidth = xAxisWidth;
    m_plot->xAxisTitleArray = shown;
    m_plot->xTextColor = xTextColor;
    m_plot->xTextFontSize = 14;
    m_plot->pointTextFontSize = pointTextFontSize;
    m_plot->pointTextColor = pointColor;
    m_plot->pointArray = pointArray;
    m_plot->pointColor = pointColor;
    m_plot->yAxisMax = yAxisMax;
    m_plot->yAxisMin = yAxisMin;
    // The titles are thinned out but the points are handed over whole, so the plot is given the
    // interval as well.
    m_plot->num = k;
    m_plot->isCentigrade = isCentigrade;
    m_plot->draw();
    // Guards the division. With a width of 320 and columns of 50, six are visible; index 10
    // scrolls to 50 * (10 - 6 + 2) = 300, while index 6 or less stays at the start.
    if (w > 0) {
        auto visible = std::int64_t(width / w);
        if (index > visible)
            m_scroll->setContentOffset({ w * double(index - visible + 2), 0 });
    }
    m_scroll->addSubview(m_plot);
    addSubview(m_scroll);
}

void JVRCTCurveChartView::addXAxisView(double step)
{
    auto colour = jvchart::hexColor(yTextColor);
    std::int64_t n = yAxisNum;
    float delta = (yAxisMax - yAxisMin) / float(n);
    // Each label ends on its grid line. With a step of 50 in Celsius, k = 1 puts "36.8" at y =
    // 130, and k = 4 puts "42.2" at y = -20.
    for (std::int64_t k = 1; k <= n; ++k)
        addSubview(jvchart::label(CGRect::make(10, step * double(n - k) - 20, 80, 20), oneDecimal(yAxisMin + delta * float(k)),
            yTextFontSize, colour, NSTextAlignment::Left));
    addSubview(jvchart::label(CGRect::make(10, step * double(n) - 20, 80, 20), oneDecimal(yAxisMin), yTextFontSize, colour,
        NSTextAlignment::Left));
    // The unit and the top label lie above the view's own bounds, so clipping this view to its
    // bounds would hide them.
    addSubview(jvchart::label(CGRect::make(10, -40, 80, 20), isCentigrade ? "℃" : "℉", yTextFontSize, colour,
        NSTextAlignment::Left));
}
