/*
 * Strokes each series of the dictionary as its own line, in the colour stored under the same key,
 * with yOf scaling values to the view's height.
 */
#include "features/panel/bridges/JVMutilAxisView.h"

#include <cmath>

#include "features/panel/bridges/JVChartDrawing.h"

double JVMutilAxisView::yOf(double value, double height) const
{
    std::size_t m = yAxisTitleArray.isArray() ? yAxisTitleArray.count() : 0;
    double range = m >= 2 ? std::fabs(*jvchart::numberAt(yAxisTitleArray, m - 1) - *jvchart::numberAt(yAxisTitleArray, 0)) : 0;
    // Written as a negation so that a NaN range also takes the bottom line.
    if (!(range > 0) || !std::isfinite(range))
        return height;
    // With titles from 0 to 100 and a height of 200, the value 25 lands at 200 - 2 * 25 = 150.
    return height - height / range * value;
}

void JVMutilAxisView::drawRect(const CGRect&)
{
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx || !dataList.isDictionary())
        return;
    double h = bounds().size.height;
    ctx->saveGState();
    ctx->setLineWidth(2);
    for (const auto& [key, series] : dataList.dictionaryValue()) {
        if (!series.isArray() || series.count() < 2)
            continue;
        auto colour = jvchart::hexColor(lineColors[key].stringValue());
        // A series without a usable colour is left out, not stroked in the previous one's colour.
        if (!colour)
            continue;
        ctx->beginPath();
        ctx->moveToPoint({ 0, yOf(*jvchart::numberAt(series, 0), h) });
        for (std::size_t i = 1; i < series.count(); ++i)
            ctx->addLineToPoint({ double(xAxisPerWidth * float(i)), yOf(*jvchart::numberAt(series, i), h) });
        ctx->setStrokeColor(colour);
        ctx->strokePath();
    }
    ctx->restoreGState();
}
