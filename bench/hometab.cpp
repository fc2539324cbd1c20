// The home tab as the app runs it, against the local cloud, a mosquitto
// broker and simulated lamps on loopback (bench/BenchHomeTab.h): the demo
// account's home grown to 500 devices, its list and detail already in the
// device kit's cache.
//   - TabFromCachedDetailToFirstFrame: the tab's controller is made and put
//     in the window, laid out and drawn once: the first full frame (goal
//     under 300 ms). The cloud's answers that follow are let in between
//     iterations, outside the measured time.
//   - QuickSwitchToRedrawnTile: a tap on the lamp's quick switch, until the
//     simulated lamp's report has come back through the broker and the
//     redrawn tile shows the new state (goal: median under 100 ms).

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchHomeTab.h"
#include "bench/BenchMain.h"

namespace {

using benchhome::kLampName;
using benchhome::kWaitSeconds;
using benchhome::Rig;

// Made by the first benchmark, gone before main returns (bench/BenchMain.h).
std::unique_ptr<Rig>& rigHolder()
{
    static std::unique_ptr<Rig> held;
    return held;
}

Rig& rig()
{
    auto& held = rigHolder();
    if (!held)
        held = std::make_unique<Rig>();
    return *held;
}

void BM_TabFromCachedDetailToFirstFrame(benchmark::State& state)
{
    Rig& r = rig();
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    std::size_t rows = 0;
    for (auto _ : state) {
        auto home = r.showTab();
        if (!home) {
            state.SkipWithError("the home module made no tab");
            return;
        }
        benchmark::DoNotOptimize(ViewRenderer::snapshot(*r.window, 2));
        state.PauseTiming();
        auto page = home->currentPage();
        rows = page ? page->rows().size() : 0;
        if (rows == 0) {
            state.SkipWithError("the first frame showed no tiles from the cache");
            return;
        }
        if (!r.settled(*home)) {
            state.SkipWithError("the tab's cloud calls did not answer");
            return;
        }
        r.window->setRootViewController(nullptr);
        NSRunLoop::runUntilIdle();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_TabFromCachedDetailToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QuickSwitchToRedrawnTile(benchmark::State& state)
{
    Rig& r = rig();
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    auto home = r.showTab();
    if (!home || !r.settled(*home)) {
        state.SkipWithError("the tab did not load");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto tile = Rig::tileNamed(*home, kLampName);
        // The switch takes taps again once its press animation is over.
        if (!tile || !NSRunLoop::runUntil([&] {
                tile = Rig::tileNamed(*home, kLampName);
                return tile && tile->quickSwitchButton()->isUserInteractionEnabled();
            }, kWaitSeconds)) {
            state.SkipWithError("the lamp's tile is gone");
            return;
        }
        bool wanted = !tile->cellData()->isOpen;
        state.ResumeTiming();
        if (!UITestDriver::tapView(*tile->quickSwitchButton())) {
            state.SkipWithError("the switch could not be tapped");
            return;
        }
        if (!NSRunLoop::runUntil([&] {
                auto now = Rig::tileNamed(*home, kLampName);
                return now && now->cellData()->isOpen == wanted && r.lamp->dps()["1"] == Value(wanted);
            }, kWaitSeconds)) {
            state.SkipWithError("the lamp's report did not reach the tile");
            return;
        }
        r.window->layoutIfNeeded();
        benchmark::DoNotOptimize(ViewRenderer::snapshot(*r.window, 2));
    }
    r.window->setRootViewController(nullptr);
    NSRunLoop::runUntilIdle();
}
BENCHMARK(BM_QuickSwitchToRedrawnTile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(30)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, [] { rigHolder().reset(); });
}
