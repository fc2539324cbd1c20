// A segmented control of 50 segments following a drag of its paged
// content: one iteration is one frame: the content moves 9 points, the
// strip blends the two neighbouring segments and moves its underline, and
// the strip is drawn. Goal: under 4 ms a frame.

#include <benchmark/benchmark.h>

#include "bench/BenchWorkCheck.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/segment/JVSegmentedControl.h"

namespace {

void segmentsFollowDrag(benchmark::State& state)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto clock = ManualClock::install();
    UIScreen::mainScreen()->reset();
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto pages = std::make_shared<UIScrollView>(CGRectMake(0, 144, 375, 500));
    pages->setContentSize(CGSizeMake(375 * 50, 500));
    window->addSubview(pages);
    auto control = std::make_shared<JVSegmentedControl>(CGRectMake(0, 100, 375, 44));
    window->addSubview(control);
    control->titleSelectedFont = UIFont::systemFontOfSize(18);
    control->indicatorColor = UIColor::redColor();
    std::vector<std::string> titles;
    for (int i = 0; i < 50; ++i)
        titles.push_back("Room " + std::to_string(i));
    control->setTitles(titles);
    control->setContentScrollView(pages);
    window->layoutIfNeeded();
    double x = 1;
    std::int64_t done = 0;
    for (auto _ : state) {
        x += 9;
        if (x > 375 * 49)
            x = 1;
        control->contentOffsetOfContentScrollViewDidChanged({ x, 0 });
        control->collectionView()->layoutIfNeeded();
        auto image = ViewRenderer::snapshot(*control, 2);
        benchmark::DoNotOptimize(image);
        done += benchProduced(image);
    }
    benchDid(state, done, "results");
}
BENCHMARK(segmentsFollowDrag)->Unit(benchmark::kMillisecond);

} // namespace
