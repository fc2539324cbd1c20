// The camera time lines' costs: a day of 1,000 recordings drawn on a display
// layer's own queue (the budget is 4 ms a drawing, so a drag at 60 frames a
// second keeps up with room to spare), at the minute scale and with the
// whole day in view, for the scrolling bar and the ruler; and one pan step
// on the main thread, from the touch to the drawing handed to the queue
// (budget 1 ms: the main thread draws nothing).

#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/gestures/UIPinchGestureRecognizer.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/camera/timeline/JVCameraTimeLineScrollView.h"
#include "uikit/camera/timeline/JVTimeLineView.h"

namespace {

template<class List, class Slice> List daySlices()
{
    List out;
    // 60 s recordings every 86 s: 1,000 in the day.
    for (int i = 0; i < 1000; ++i)
        out.push_back(std::make_shared<Slice>(i * 86.0, i * 86.0 + 60));
    return out;
}

struct Rig {
    Rig()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setScale(2);
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        bar = std::make_shared<JVCameraTimeLineScrollView>(CGRect::make(0, 300, 375, 60));
        bar->setShowShortLine(true);
        bar->setSourceModels(daySlices<JVCameraTimeLineSources, JVTimeLineSlice>());
        window->addSubview(bar);
        ruler = std::make_shared<JVTimeLineView>(CGRect::make(0, 400, 375, 80));
        ruler->setSourceModes(daySlices<JVTimeLineSourceModes, JVTimeLineSlice>());
        window->addSubview(ruler);
        window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVCameraTimeLineScrollView> bar;
    std::shared_ptr<JVTimeLineView> ruler;
};

std::unique_ptr<Rig>& rigHolder()
{
    static std::unique_ptr<Rig> rig;
    return rig;
}

Rig& rig()
{
    if (!rigHolder())
        rigHolder() = std::make_unique<Rig>();
    return *rigHolder();
}

// Draws on the layer's own queue, as a redraw does, and waits for it.
template<class Draw> void drawOffMain(benchmark::State& state, JVAsyncDisplayLayer& layer, Draw draw)
{
    CGSize size = layer.bounds().size;
    double scale = UIScreen::mainScreen()->scale();
    for (auto _ : state) {
        layer.displaysQueue()->sync([&] {
            auto context = CGContext::bitmap(size, scale, true);
            draw(*context);
            benchmark::DoNotOptimize(CGContext::imageByFinishing(std::move(context)));
        });
    }
}

// Arg: seconds per major mark with 60 points a mark (60: a minute scale,
// about 6 minutes in view; 3600 at 15 points: the whole day, all 1,000 drawn).
void BM_BarDayOf1000OffMain(benchmark::State& state)
{
    auto& r = rig();
    long secs = state.range(0);
    r.bar->setSecsPerUnit(secs);
    r.bar->setSpacePerUnit(secs == 3600 ? 15 : 60);
    r.bar->setCurrentTime(43200);
    r.bar->asyncDisplayLayerWillDisplay(*r.bar->displayLayer());
    auto snapshot = r.bar->snapshot();
    state.counters["drawn_recordings"] = double(snapshot.range.length);
    drawOffMain(state, *r.bar->displayLayer(), [&](CGContext& context) {
        JVCameraTimeLineScrollView::drawSnapshot(snapshot, r.bar->displayLayer()->bounds(), context, [] { return false; });
    });
}
BENCHMARK(BM_BarDayOf1000OffMain)->Arg(60)->Arg(3600)->Unit(benchmark::kMillisecond);

// Arg: the zoom phase's seconds per tick (10: the built-in phase; 120 with
// the whole day in 720 ticks of half a point).
void BM_RulerDayOf1000OffMain(benchmark::State& state)
{
    auto& r = rig();
    std::int64_t secs = state.range(0);
    r.ruler->setZoomPhaseModes_initialIndex({ { 4, 8, secs, 6, secs == 10 ? 3.0 : 0.5, 10 } }, 0);
    if (secs != 10) {
        // Pinched out to the phase's least spacing: the day is 360 points.
        auto pinch = std::make_shared<UIPinchGestureRecognizer>();
        pinch->setScale(0.5);
        while (r.ruler->scaleMarksSpacing() > 0.5)
            r.ruler->handlePinch(*pinch);
    }
    r.ruler->setCurrentTime_animated(43200, false);
    r.ruler->asyncDisplayLayerWillDisplay(*r.ruler->rulerLayer());
    auto snapshot = r.ruler->snapshot();
    state.counters["drawn_recordings"] = double(snapshot.range.length);
    drawOffMain(state, *r.ruler->rulerLayer(), [&](CGContext& context) {
        JVTimeLineView::drawSnapshot(snapshot, context, [] { return false; });
    });
}
BENCHMARK(BM_RulerDayOf1000OffMain)->Arg(10)->Arg(120)->Unit(benchmark::kMillisecond);

// One finger move on the bar: the pan's offset, the redraw request, the
// main queue's turn that hands the drawing to the layer's queue.
void BM_BarPanStepOnMain(benchmark::State& state)
{
    auto& r = rig();
    r.bar->setSecsPerUnit(60);
    r.bar->setSpacePerUnit(60);
    r.bar->setCurrentTime(43200);
    auto touch = UITestDriver::touchDown({ 200, 330 });
    if (!touch) {
        state.SkipWithError("the bar takes no touch");
        return;
    }
    double x = 200;
    // Past the pan's start.
    for (int i = 0; i < 3; ++i)
        UITestDriver::touchMove(*touch, { x -= 10, 330 });
    NSRunLoop::runUntilIdle();
    double step = -1;
    for (auto _ : state) {
        if (x < 60 || x > 340)
            step = -step;
        UITestDriver::touchMove(*touch, { x += step, 330 });
        NSRunLoop::runUntilIdle();
    }
    UITestDriver::touchUp(*touch);
    r.bar->displayLayer()->displaysQueue()->sync([] { });
    NSRunLoop::runUntilIdle();
}
BENCHMARK(BM_BarPanStepOnMain)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, [] { rigHolder().reset(); });
}
