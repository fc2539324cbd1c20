// Tap to state, the delay a user feels: a tap on a lamp's quick switch in
// the 500-device home tab (bench/BenchHomeTab.h) until the lamp's report
// has come back and the redrawn tile shows the new state, over each road
// side by side:
//   - Mqtt:  the demo lamp through mosquitto (TLS, QoS 1 both ways);
//   - Lan34, Lan35: lamps linked over the LAN in versions 3.4 and 3.5.
// Each run is 30 taps; the counters are the median and 95th percentile in
// milliseconds (goal p50 <= 15 ms, p95 <= 40 ms) and each stage's share of
// the mean:
//   out    tap until the lamp has applied the command and sent its report;
//   back   until the device kit posts the changed point on the main queue
//          (transport, decode, checks, cache);
//   model  until the tile's data shows the new state;
//   draw   the tile's frame laid out and drawn; draw_ms is its mean in
//          milliseconds, layout_ms the layout's part of it.
// The tab has come to rest and been drawn before the first tap, and the
// screen is drawn again before each tap, as the window would have: the
// frame timed is the report's alone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchHomeTab.h"
#include "bench/BenchMain.h"
#include "bench/BenchTiming.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/render/SceneSignature.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVDeviceNotifications.h"

namespace {

using benchtiming::now;
using benchtiming::percentile;

using benchhome::kWaitSeconds;
using benchhome::Rig;

constexpr int kTaps = 30;

// When each stage of the tap under way ended; 0 until it has.
struct Stamps {
    std::string devId;
    std::atomic<double> out { 0 };
    double back { 0 };

    void reset(std::string id)
    {
        devId = std::move(id);
        out = 0;
        back = 0;
    }
};

Stamps& stamps()
{
    static Stamps shared;
    return shared;
}

// Heard before the home's own objects hear it: the observer goes in ahead
// of the cache.
void observeReports()
{
    static auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, kNotificationDeviceDpsUpdate,
        [](const NSNotification& n) {
            Stamps& s = stamps();
            if (s.back == 0 && JVNotificationPayload::valueOf(n)["devId"].stringValue() == s.devId)
                s.back = now();
        });
}

// Made by the first benchmark, gone before main returns (bench/BenchMain.h).
std::unique_ptr<Rig>& rigHolder()
{
    static std::unique_ptr<Rig> held;
    return held;
}

// The tab as the user sees it before a tap: what came in after it opened
// (pictures, the header) is on screen and drawn, so a tap's frame paints
// only what the report changed and not the rest of the tab.
bool drawSettled(Rig& r)
{
    constexpr int kStillFrames = 6;
    constexpr double kFrameSeconds = 0.05;
    std::uint64_t last = 0;
    double deadline = now() + kWaitSeconds;
    for (int still = 0; still < kStillFrames;) {
        if (now() > deadline)
            return false;
        NSRunLoop::runUntil([] { return false; }, kFrameSeconds);
        r.window->layoutIfNeeded();
        std::uint64_t shown = SceneSignature::ofLayer(*r.window->layer());
        still = shown == last ? still + 1 : 0;
        last = shown;
        benchmark::DoNotOptimize(ViewRenderer::snapshot(*r.window, 2));
    }
    return true;
}

Rig& rig()
{
    auto& held = rigHolder();
    if (!held)
        held = std::make_unique<Rig>(observeReports);
    Rig& shared = *held;
    static bool watched = [&shared] {
        auto mark = [](const Value&) {
            if (stamps().out == 0)
                stamps().out = now();
        };
        if (shared.error.empty()) {
            shared.lamp->setCommandObserver(mark);
            shared.lan34.gateway->setCommandObserver(mark);
            shared.lan35.gateway->setCommandObserver(mark);
        }
        return true;
    }();
    (void)watched;
    return shared;
}

void tapToState(benchmark::State& state, const std::string& devId, const std::string& name)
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
    if (!r.scrollToTile(*home, name)) {
        state.SkipWithError("the lamp's tile is not in the list");
        return;
    }
    if (!drawSettled(r)) {
        state.SkipWithError("the tab did not come to rest");
        return;
    }
    std::vector<double> totals;
    double out = 0, back = 0, model = 0, draw = 0, layout = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tile = Rig::tileNamed(*home, name);
        // The switch takes taps again once its press animation is over.
        if (!tile || !NSRunLoop::runUntil([&] {
                tile = Rig::tileNamed(*home, name);
                return tile && tile->quickSwitchButton()->isUserInteractionEnabled();
            }, kWaitSeconds)) {
            state.SkipWithError("the lamp's tile is gone");
            return;
        }
        bool wanted = !tile->cellData()->isOpen;
        // The window has drawn the screen the user taps on, the last
        // tap's press included.
        r.window->layoutIfNeeded();
        benchmark::DoNotOptimize(ViewRenderer::snapshot(*r.window, 2));
        stamps().reset(devId);
        state.ResumeTiming();
        double tapped = now();
        if (auto tap = UITestDriver::tapView(*tile->quickSwitchButton()); !tap) {
            state.SkipWithError(("the switch could not be tapped: " + tap.error().message()).c_str());
            return;
        }
        // The page's data is read between tasks; the tile itself once the
        // data shows the state, so the wait costs the main thread nothing.
        if (!NSRunLoop::runUntil([&] { return Rig::rowShowsOpen(*home, name) == wanted; }, kWaitSeconds)) {
            state.SkipWithError("the lamp's report did not reach the tile's data");
            return;
        }
        double modelled = now();
        r.window->layoutIfNeeded();
        double laidOut = now();
        benchmark::DoNotOptimize(ViewRenderer::snapshot(*r.window, 2));
        double drawn = now();
        auto shown = Rig::tileNamed(*home, name);
        if (!shown || shown->cellData()->isOpen != wanted) {
            state.SkipWithError("the drawn tile does not show the lamp's state");
            return;
        }
        state.PauseTiming();
        // The simulator tells of the command after it has sent the report,
        // so a quick app may draw the state before it hears of it.
        NSRunLoop::runUntil([] { return stamps().out != 0; }, kWaitSeconds);
        double outAt = stamps().out, backAt = stamps().back;
        if (outAt == 0 || backAt == 0) {
            state.SkipWithError(outAt == 0 ? "the lamp was not seen taking the command" : "the report was not seen posted");
            return;
        }
        totals.push_back(drawn - tapped);
        // The report left no later than it was posted.
        outAt = std::min(outAt, backAt);
        out += outAt - tapped;
        back += backAt - outAt;
        model += modelled - backAt;
        draw += drawn - modelled;
        layout += laidOut - modelled;
        state.ResumeTiming();
    }
    r.window->setRootViewController(nullptr);
    NSRunLoop::runUntilIdle();
    double sum = out + back + model + draw;
    state.counters["p50_ms"] = percentile(totals, 0.5) * 1000;
    state.counters["p95_ms"] = percentile(totals, 0.95) * 1000;
    if (sum > 0) {
        state.counters["out_%"] = 100 * out / sum;
        state.counters["back_%"] = 100 * back / sum;
        state.counters["model_%"] = 100 * model / sum;
        state.counters["draw_%"] = 100 * draw / sum;
        state.counters["draw_ms"] = 1000 * draw / double(totals.size());
        state.counters["layout_ms"] = 1000 * layout / double(totals.size());
    }
}

void BM_TapToState_Mqtt(benchmark::State& state)
{
    tapToState(state, benchhome::kLamp, benchhome::kLampName);
}
void BM_TapToState_Lan34(benchmark::State& state)
{
    tapToState(state, rig().lan34.devId, rig().lan34.name);
}
void BM_TapToState_Lan35(benchmark::State& state)
{
    tapToState(state, rig().lan35.devId, rig().lan35.name);
}

BENCHMARK(BM_TapToState_Mqtt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kTaps);
BENCHMARK(BM_TapToState_Lan34)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kTaps);
BENCHMARK(BM_TapToState_Lan35)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kTaps);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, [] { rigHolder().reset(); });
}
