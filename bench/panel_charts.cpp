// A multi-line chart of 5 series × 1,000 points, built and drawn: the goal
// is one frame, under 16 ms.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/BenchWorkCheck.h"
#include "features/panel/bridges/JVRCTMultiLineChartView.h"
#include "platform/uikit/render/ViewRenderer.h"

namespace {

// Builds the chart once and then times layout and drawing on that same object, so filling the
// dictionaries stays outside the measured loop. Data and colours are joined by key: a series
// stored under "s3" is drawn from the points and the palette entry that both carry that key. The
// snapshots are counted as they are made, and the count is handed to benchDid at the end.
std::shared_ptr<JVRCTMultiLineChartView> bigChart()
{
    auto chart = UIView::make<JVRCTMultiLineChartView>();
    chart->setFrame(CGRect::make(0, 0, 375, 240));
    chart->isShowGrid = true;
    chart->gridColor = "#E5E5E5";
    chart->axisLineColor = "#9B9B9B";
    chart->yAxisTitleArray = Value::array({ "0", "25", "50", "75", "100" });
    chart->yTextFontSize = 12;
    chart->xAxisPerWidth = 0.3f;
    chart->xAxisInterval = 100;
    chart->xTextFontSize = 11;
    Value titles = Value::array();
    for (int i = 0; i < 1000; ++i)
        titles.append(std::to_string(i));
    chart->xAxisTitleArray = titles;
    Value data = Value::dict(), colours = Value::dict();
    const char* palette[] = { "#2374CC", "#ED5657", "#7ED321", "#F5A623", "#9013FE" };
    for (int s = 0; s < 5; ++s) {
        Value series = Value::array();
        // Values stay between 10 and 90, inside the 0 to 100 axis labels. The divisor runs from 20
        // to 24, so the five curves drift apart instead of lying on top of each other.
        for (int i = 0; i < 1000; ++i)
            series.append(50 + 40 * std::sin(double(i) / (20.0 + s)));
        data.set("s" + std::to_string(s), series);
        colours.set("s" + std::to_string(s), palette[s]);
    }
    chart->dataList = data;
    chart->lineColors = colours;
    return chart;
}

void BM_MultiLineChartFrame(benchmark::State& state)
{
    auto chart = bigChart();
    std::int64_t done = 0;
    for (auto _ : state) {
        // Called directly rather than requested, so layout runs in each pass although the chart
        // has not changed since the last one.
        chart->layoutSubviews();
        auto image = ViewRenderer::snapshot(*chart, 1);
        benchmark::DoNotOptimize(image);
        done += benchProduced(image);
    }
    benchDid(state, done, "results");
}
BENCHMARK(BM_MultiLineChartFrame)->Unit(benchmark::kMillisecond);

} // namespace
