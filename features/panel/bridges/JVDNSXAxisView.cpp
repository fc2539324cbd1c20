/*
 * Draws a line chart in two parts: draw adds the axis titles, dots and value labels as subviews,
 * and drawRect strokes the curve. Both take heights from yOf, which keeps the dots level with the
 * curve. Each title column spans num readings; draw marks the first of them, while the curve runs
 * through them all.
 */
#include "features/panel/bridges/JVDNSXAxisView.h"

#include "features/panel/bridges/JVBezierPathCreater.h"
#include "features/panel/bridges/JVChartDrawing.h"
#include "platform/uikit/graphics/UIBezierPath.h"

std::string JVDNSXAxisView::valueColor(float value, bool isCentigrade)
{
    // The reading is single precision, so 37.4 read from text lies above
    // the double 37.4 and counts as above it.
    if (isCentigrade) {
        // 38.5 is exact in single precision, so a reading of 38.5 itself stays in the middle band.
        if (value > 38.5f)
            return "#ED5657";
        if (double(value) > 37.4)
            return "#ffbd4f";
        return "#09d276";
    }
    // 101.3 and 99.4 both round up in single precision, so a reading equal to either limit counts
    // as above it.
    if (double(value) > 101.3)
        return "#ED5657";
    if (double(value) > 99.4)
        return "#ffbd4f";
    return "#09d276";
}

double JVDNSXAxisView::yOf(double value) const
{
    // The bottom 40 belong to the titles. At height 240 with an axis of 35 to 42, 38.5 gives r =
    // 0.5 and y = 100; an empty span puts every value on the baseline.
    double plot = bounds().size.height - 40;
    float span = yAxisMax - yAxisMin;
    float r = span != 0 ? (float(value) - yAxisMin) / span : 0.0f;
    return plot - double(r) * plot;
}

void JVDNSXAxisView::draw()
{
    double h = bounds().size.height;
    double w = xAxisWidth;
    std::int64_t per = num < 1 ? 1 : num;
    auto pointFill = jvchart::hexColor(pointColor);
    for (std::size_t i = 0; i < xAxisTitleArray.count(); ++i) {
        addSubview(jvchart::label(CGRect::make(w * double(i), h - 40, w, 40), jvchart::textAt(xAxisTitleArray, i),
            xTextFontSize, jvchart::hexColor(xTextColor), NSTextAlignment::Center));
        // With num = 4, title 2 reads entry 8. A title beyond the readings keeps its label but
        // gets no dot.
        std::size_t index = i * std::size_t(per);
        auto value = jvchart::numberAt(pointArray, index);
        if (!value)
            continue;
        double yv = yOf(*value);
        addSubview(jvchart::dot(CGRect::make(w * double(i) + 25, yv - 5.5, 11, 11), pointFill, UIColor::whiteColor()));
        addSubview(jvchart::label(CGRect::make(w * double(i), yv - 5.5 - 20, w, 20), jvchart::textAt(pointArray, index),
            pointTextFontSize, jvchart::hexColor(valueColor(float(*value), isCentigrade)), NSTextAlignment::Center));
    }
}

void JVDNSXAxisView::drawRect(const CGRect&)
{
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx || !pointArray.isArray() || pointArray.count() == 0)
        return;
    float step = xAxisWidth / float(num < 1 ? 1 : num);
    std::vector<CGPoint> points;
    // The array test above and the loop bound guarantee numberAt a value; a null entry is plotted
    // as 0.
    for (std::size_t j = 0; j < pointArray.count(); ++j)
        points.push_back({ 30 + double(step) * double(j), yOf(*jvchart::numberAt(pointArray, j)) });
    auto path = JVBezierPathCreater::pathWithPoints(points);
    if (!path)
        return;
    ctx->saveGState();
    ctx->setStrokeColor(jvchart::hexColor(pointColor));
    ctx->setLineWidth(2);
    ctx->setLineCap(CGLineCap::Round);
    ctx->setLineJoin(CGLineJoin::Round);
    ctx->addPath(*path);
    ctx->strokePath();
    ctx->restoreGState();
}
