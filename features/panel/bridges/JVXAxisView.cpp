#include "features/panel/bridges/JVXAxisView.h"

#include "features/panel/bridges/JVChartDrawing.h"

double JVXAxisView::yOf(double value) const
{
    double plot = bounds().size.height - 40;
    double ratio = yAxisMax != 0 ? value / double(yAxisMax) : 0.0;
    return plot - ratio * plot;
}

void JVXAxisView::draw()
{
    double h = bounds().size.height, w = xAxisWidth;
    auto line = jvchart::hexColor(pointColor);
    for (std::size_t i = 0; i < xAxisTitleArray.count(); ++i) {
        addSubview(jvchart::label(CGRect::make(w * double(i), h - 40, w, 40), jvchart::textAt(xAxisTitleArray, i),
            xTextFontSize, jvchart::hexColor(xTextColor), NSTextAlignment::Center));
        auto value = jvchart::numberAt(pointArray, i);
        if (!value)
            continue;
        double yv = yOf(*value);
        addSubview(jvchart::dot(CGRect::make(w * double(i) + 25, yv - 5.5, 11, 11), UIColor::whiteColor(), line));
        addSubview(jvchart::label(CGRect::make(w * double(i), yv - 5.5 - 25, w, 20), jvchart::textAt(pointArray, i),
            pointTextFontSize, jvchart::hexColor(pointTextColor), NSTextAlignment::Center));
    }
}

void JVXAxisView::drawRect(const CGRect&)
{
    auto* ctx = UIGraphicsGetCurrentContext();
    std::size_t count = pointArray.isArray() ? pointArray.count() : 0;
    if (!ctx || count == 0)
        return;
    double w = xAxisWidth, bottom = bounds().size.height - 40;
    auto colour = jvchart::hexColor(pointColor);
    ctx->saveGState();
    ctx->beginPath();
    ctx->moveToPoint({ 30, double(float(yOf(*jvchart::numberAt(pointArray, 0)))) });
    for (std::size_t j = 1; j < count; ++j)
        ctx->addLineToPoint({ w * double(j) + 30, yOf(*jvchart::numberAt(pointArray, j)) });
    ctx->setLineWidth(2);
    ctx->setStrokeColor(colour);
    ctx->strokePath();
    ctx->beginPath();
    ctx->moveToPoint({ 30, bottom });
    for (std::size_t j = 0; j < count; ++j)
        ctx->addLineToPoint({ w * double(j) + 30, yOf(*jvchart::numberAt(pointArray, j)) });
    ctx->addLineToPoint({ w * double(count - 1) + 30, bottom });
    ctx->closePath();
    ctx->setFillColor(colour ? colour->colorWithAlphaComponent(0.15) : nullptr);
    ctx->fillPath();
    ctx->restoreGState();
}
