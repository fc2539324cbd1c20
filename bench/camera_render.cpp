// Drawing one camera frame in the camera view: a 640 × 360 and a 1080p
// picture converted and fitted into a phone-sized view (375 × 211 points at
// 3 pixels a point), and the picture presented on its layer. Two frames
// take turns, as a stream's do: the view keeps its picture when handed the
// frame it shows already, which would time nothing. Each iteration must
// present a new picture, or the run fails. Goal: at most 4 ms a frame.
// Each size runs through OpenGL ES (the view's own path: textures, the
// shader, the read-back onto the layer) and through the software
// rasterizer that stands in without GL; a GL run that could not make a
// context fails rather than time the software path twice. GL's steps run
// on the GL layer's own thread (and llvmpipe's), so the GL runs count
// wall time, and every run counts the whole process's CPU a frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "bench/BenchMain.h"
#include "bench/BenchPatternFrame.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"

namespace {

void drawFrames(benchmark::State& state, int width, int height, bool fill, JVVideoRenderer renderer)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    UIScreen::mainScreen()->setScale(3);
    if (renderer == JVVideoRenderer::Software)
        ::setenv("JV_VIDEO_RENDERER", "software", 1);
    else
        ::unsetenv("JV_VIDEO_RENDERER");
    auto view = JarvoSmartEAGLView::viewWithFrame({ 0, 0, 375, 211 });
    ::unsetenv("JV_VIDEO_RENDERER");
    if (view->renderer() != renderer) {
        state.SkipWithError(("the view draws with the other renderer: " + view->rendererNote()).c_str());
        return;
    }
    view->layoutSubviews();
    view->setScaleToFill(fill);
    const PixelBufferRef frames[2] { benchPatternFrame(width, height), benchPatternFrame(width, height) };
    std::int64_t drawn = 0;
    std::int64_t turn = 0;
    UIImagePtr last = view->presentedImage();
    // The whole process's CPU, the GL thread's and the driver's included.
    auto processCpu = [] {
        timespec t {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    };
    const double cpuBefore = processCpu();
    for (auto _ : state) {
        view->jv_drawPixelBuffer(frames[turn++ % 2]);
        UIImagePtr shown = view->presentedImage();
        benchmark::DoNotOptimize(shown.get());
        drawn += shown && shown != last;
        last = std::move(shown);
    }
    const double cpuSpent = processCpu() - cpuBefore;
    view->destroy();
    if (drawn != turn) {
        state.SkipWithError(("drew " + std::to_string(drawn) + " of " + std::to_string(turn) + " frames").c_str());
        return;
    }
    if (last && (last->pixelWidth() != view->backingWidth() || last->pixelHeight() != view->backingHeight())) {
        state.SkipWithError("the picture is not the view's size");
        return;
    }
    state.counters["frames_drawn"] = double(drawn);
    if (turn > 0)
        state.counters["process_cpu_ms_per_frame"] = cpuSpent * 1000 / double(turn);
}

constexpr auto GL = JVVideoRenderer::OpenGLES;
constexpr auto Software = JVVideoRenderer::Software;
void BM_Draw640x360(benchmark::State& state) { drawFrames(state, 640, 360, false, Software); }
void BM_Draw1080p(benchmark::State& state) { drawFrames(state, 1920, 1080, false, Software); }
void BM_Draw1080pZoomedToFill(benchmark::State& state) { drawFrames(state, 1920, 1080, true, Software); }
void BM_GLDraw640x360(benchmark::State& state) { drawFrames(state, 640, 360, false, GL); }
void BM_GLDraw1080p(benchmark::State& state) { drawFrames(state, 1920, 1080, false, GL); }
void BM_GLDraw1080pZoomedToFill(benchmark::State& state) { drawFrames(state, 1920, 1080, true, GL); }
BENCHMARK(BM_Draw640x360)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw1080p)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw1080pZoomedToFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GLDraw640x360)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GLDraw1080p)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GLDraw1080pZoomedToFill)->Unit(benchmark::kMillisecond)->UseRealTime();

}

// Google Benchmark's own main, after the engines' settings.
int main(int argc, char** argv) { return benchmain::runPlain(argc, argv); }
