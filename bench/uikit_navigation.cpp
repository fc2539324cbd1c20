// What a push and a pop cost along their animation: each frame advances
// the clock by 1/60 s, lays the window out and draws the screen at one
// pixel per point, as the desktop window does. Reported per push-and-pop
// (about 2 × 21 frames); a frame has 16.7 ms at 60 fps.

#include <benchmark/benchmark.h>

#include "bench/BenchWorkCheck.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

std::shared_ptr<UIViewController> screen(const std::string& title, int rows)
{
    auto c = std::make_shared<UIViewController>();
    c->setTitle(title);
    c->view()->setBackgroundColor(UIColor::colorWithHex(0xF2F3F5));
    for (int i = 0; i < rows; ++i) {
        auto label = std::make_shared<UILabel>(CGRectMake(16, 100 + i * 44, 343, 40));
        label->setText(title + " row " + std::to_string(i));
        c->view()->addSubview(label);
    }
    return c;
}

void BM_PushAndPopFrames(benchmark::State& state)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto clock = ManualClock::install();
    auto window = std::make_shared<UIWindow>();
    auto nav = UINavigationController::initWithRootViewController(screen("Home", 15));
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    NSRunLoop::runUntilIdle();
    auto detail = screen("Detail", 15);
    long frames = 0;
    auto runFrames = [&] {
        while (nav->isTransitioning()) {
            clock->advance(1.0 / 60);
            window->layoutIfNeeded();
            benchmark::DoNotOptimize(ViewRenderer::snapshotScreen(1));
            ++frames;
        }
    };
    for (auto _ : state) {
        nav->pushViewController(detail, true);
        runFrames();
        nav->popViewControllerAnimated(true);
        runFrames();
    }
    // A push and a pop each animate over frames.
    benchDid(state, frames, "frames_drawn", std::int64_t(state.iterations()) * 2);
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    // Seconds of this thread's CPU time per frame.
    state.counters["per_frame"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PushAndPopFrames)->Unit(benchmark::kMillisecond);

} // namespace
