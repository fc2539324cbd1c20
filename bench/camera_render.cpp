// Drawing one camera frame in the camera view: a 640 × 360 and a 1080p
// picture converted and fitted into a phone-sized view (375 × 211 points at
// 3 pixels a point). Goal: at most 4 ms a frame.

#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/BenchPatternFrame.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"

namespace {

void drawFrames(benchmark::State& state, int width, int height, bool fill)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    UIScreen::mainScreen()->setScale(3);
    auto view = JarvoSmartEAGLView::viewWithFrame({ 0, 0, 375, 211 });
    view->layoutSubviews();
    view->setScaleToFill(fill);
    auto frame = benchPatternFrame(width, height);
    for (auto _ : state) {
        view->jv_drawPixelBuffer(frame);
        benchmark::DoNotOptimize(view->presentedImage());
    }
    view->destroy();
}

void BM_Draw640x360(benchmark::State& state) { drawFrames(state, 640, 360, false); }
void BM_Draw1080p(benchmark::State& state) { drawFrames(state, 1920, 1080, false); }
void BM_Draw1080pZoomedToFill(benchmark::State& state) { drawFrames(state, 1920, 1080, true); }
BENCHMARK(BM_Draw640x360)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw1080p)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw1080pZoomedToFill)->Unit(benchmark::kMillisecond);

}
