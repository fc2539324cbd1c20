// The pairing steps' two costs a user sees: a step sliding in over the one
// before (the new progress step over the Wi-Fi step and back, each frame
// advancing the clock by 1/60 s, laying out and drawing the screen at one
// pixel per point, as the desktop window does; the budget is 4 ms a
// frame), and a pairing token turned into the QR code on the screen (the
// payload, the code at level M, the step laid out and drawn; 10 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "bench/BenchWorkCheck.h"
#include "features/pairing/flow/JVNewAddDeviceView.h"
#include "features/pairing/flow/JVPairingNewStepViews.h"
#include "features/pairing/flow/JVPairingQRStepViews.h"
#include "features/pairing/flow/JVPairingStepViews.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

void setUpScreen()
{
    static bool done = [] {
        NSRunLoop::adoptCurrentThreadAsMain();
        UIImage::addResourcePath(std::filesystem::path(__FILE__).parent_path().parent_path() / "app" / "bundle");
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setScale(1);
        return true;
    }();
    (void)done;
}

void BM_StepSlideFrames(benchmark::State& state)
{
    setUpScreen();
    auto clock = ManualClock::install();
    auto window = std::make_shared<UIWindow>();
    window->setBackgroundColor(UIColor::colorWithHex(0xF2F3F5));
    window->makeKeyAndVisible();
    auto container = JVNewAddDeviceView::initWithFrame(CGRect::make(0, 88, 375, 579));
    window->addSubview(container);
    clock->advance(JVNewAddDeviceView::kDuration);
    container->pushView(JVAViewTools::getStepView(JVAViewTypeNewWiFiPassword, container->bounds()));
    auto progress = JVAViewTools::getStepView(JVAViewTypeNewSearchDevice, container->bounds());
    NSRunLoop::runUntilIdle();
    long frames = 0;
    double worst = 0, worstCpu = 0;
    auto cpuMs = [] {
        timespec t {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    auto slide = [&] {
        for (double t = 0; t < JVNewAddDeviceView::kDuration + 1.0 / 60; t += 1.0 / 60) {
            auto started = std::chrono::steady_clock::now();
            double cpuStarted = cpuMs();
            clock->advance(1.0 / 60);
            window->layoutIfNeeded();
            benchmark::DoNotOptimize(ViewRenderer::snapshotScreen(1));
            worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
            worstCpu = std::max(worstCpu, cpuMs() - cpuStarted);
            ++frames;
        }
    };
    for (auto _ : state) {
        container->pushView(progress);
        slide();
        container->popView();
        slide();
    }
    // A push and a pop each slide over frames.
    benchDid(state, frames, "frames_drawn", std::int64_t(state.iterations()) * 2);
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    state.counters["per_frame"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The slowest single frame in milliseconds, of wall time (a loaded
    // machine's preemptions included) and of this thread's CPU time.
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_frame_cpu_ms"] = worstCpu;
}
BENCHMARK(BM_StepSlideFrames)->Unit(benchmark::kMillisecond);

void BM_TokenToDrawnQRCode(benchmark::State& state)
{
    setUpScreen();
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto step = JVAActivatorQRCodePrepareView::make();
    step->setFrame(CGRect::make(0, 88, 375, 579));
    window->addSubview(step);
    NSRunLoop::runUntilIdle();
    int n = 0;
    std::int64_t done = 0;
    for (auto _ : state) {
        // A fresh token each time, as each run brings its own.
        step->setToken("AY" + std::to_string(100000 + n++) + "k3Jq9Zr2Lm8Tx4Vb", "Home network", "correct-horse-battery");
        window->layoutIfNeeded();
        auto result = ViewRenderer::snapshotScreen(1);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    benchDid(state, done, "results");
}
BENCHMARK(BM_TokenToDrawnQRCode)->Unit(benchmark::kMillisecond);

} // namespace
