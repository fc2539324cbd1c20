// Script panels: a native call answered back in the script (goal: under
// 0.2 ms median), and the demo lamp's bundle loaded with its first frame
// drawn, on a warm bridge (goal: under 150 ms) and a cold one (under 400 ms).
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "bench/BenchWorkCheck.h"
#include "features/panel/script/JVRCTPreloadBridge.h"
#include "platform/foundation/NSBundle.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ScriptModule.h"
#include "platform/script/ScriptRootView.h"

namespace {

// Times the script bridge in two ways. For the round trip, the global script function round()
// calls ping, whose answer makes the script call pong, and the benchmark turns its run loop until
// pongs has moved. For the lamp, openLamp loads the bundle into a bridge and waits for content,
// and its two callers differ in how much of the bridge's own start falls inside the timed part.
// Each benchmark calls setUpProcess before it makes a bridge.
std::atomic<int> pongs { 0 };

// Answers "ping" on the main queue, as the panel module does; "pong" (also
// on the main queue, which wakes the waiting benchmark) tells that the
// answer reached the script.
class BenchEchoModule : public ScriptModule {
    JV_CLASS(BenchEchoModule, ScriptModule)
public:
    BenchEchoModule()
    {
        // Argument 0 is the function that round() passes; calling it with a single value sends the
        // answer back, and the script ignores the value.
        exportMethod("ping", [](const ScriptCall& c) { c.callback(0)({ Value(1) }); });
    }
};
JV_REGISTER_SCRIPT_MODULE(BenchEchoModule)

class BenchPongModule : public ScriptModule {
    JV_CLASS(BenchPongModule, ScriptModule)
public:
    BenchPongModule()
    {
        exportMethod("pong", [](const ScriptCall&) { ++pongs; });
    }
};
JV_REGISTER_SCRIPT_MODULE(BenchPongModule)

std::filesystem::path source() { return JV_BENCH_SOURCE_DIR; }

void setUpProcess()
{
    // The static's initialiser runs once per process, so the benchmarks can all call this in
    // whatever order they are picked. The thread of the first call becomes the main one.
    static bool done = [] {
        NSRunLoop::adoptCurrentThreadAsMain();
        NSBundle::setMainBundle(NSBundle::bundleWithPath((source() / "app/bundle").string()));
        return true;
    }();
    (void)done;
}

std::string lampURL()
{
    // The copy is made on the first call only; later calls return the stored URL. Overwriting
    // matters because the folder outlives the process, and copy_file would otherwise throw on a
    // file left by an earlier run.
    static std::string url = [] {
        auto folder = std::filesystem::temp_directory_path() / "jv-bench-panel" / "demo.lamp_1.0_biz";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(source() / "tools/cloud/bundles/demolamp_1.0.0/files/ios.busi.jsbundle", folder / "main.jsbundle",
            std::filesystem::copy_options::overwrite_existing);
        return "file://" + (folder / "main.jsbundle").string();
    }();
    return url;
}

void BM_NativeCallAnsweredInScript(benchmark::State& state)
{
    setUpProcess();
    auto bridge = ScriptBridge::make(std::make_shared<JVRCTPanelBridgeDelegate>());
    bridge->waitForIdle();
    bridge->performWithEngine([](ScriptEngine& e) {
        // Defined once as a global, so that a round costs a call and not a parse.
        e.evaluate("function round() { NativeModules.BenchEchoModule.ping(function () { NativeModules.BenchPongModule.pong(); }); }",
            "bench.js");
    });
    bridge->waitForIdle();
    std::int64_t answered = 0;
    for (auto _ : state) {
        // Read before the call, so the wait is for this round's pong: with pongs at 4, it ends
        // once the counter shows 5.
        int before = pongs.load();
        bridge->performWithEngine([](ScriptEngine& e) { e.callGlobal("round", {}); });
        NSRunLoop::runUntil([before] { return pongs.load() > before; });
        // Adds 1 only if the counter really moved, so a wait that ended without an answer doesn't
        // count as work.
        answered += pongs.load() > before;
    }
    bridge->invalidate();
    benchDid(state, answered, "answered");
}
// Run with --benchmark_repetitions=9 for the median.
BENCHMARK(BM_NativeCallAnsweredInScript)->Unit(benchmark::kMicrosecond);

void openLamp(const std::shared_ptr<JVRCTPreloadBridge>& bridge)
{
    bridge->loadBizBundleURL(lampURL());
    auto root = ScriptRootView::make(bridge, "JVRCTApp",
        Value::dict({ { "devInfo", Value::dict({ { "name", "Lamp" }, { "dps", Value::dict({ { "1", true }, { "2", 500 } }) } }) } }));
    root->setFrame(CGRect::make(0, 0, 375, 667));
    NSRunLoop::runUntil([&root] { return root->hasContent(); });
    // A panel without content ends the whole run, so that no time is reported for a blank frame.
    if (!root->hasContent())
        std::abort();
}

void BM_LampFirstFrameWarmBridge(benchmark::State& state)
{
    setUpProcess();
    for (auto _ : state) {
        // Fetching the bridge and letting it go idle stay off the clock, as does invalidating it
        // below; only openLamp is timed.
        state.PauseTiming();
        auto warm = JVRCTPreloadBridge::getPreloadBaseJsBridge();
        warm->waitForIdle();
        state.ResumeTiming();
        openLamp(warm);
        state.PauseTiming();
        warm->invalidate();
        state.ResumeTiming();
    }
    JVRCTPreloadBridge::clearWarmBridge();
}
BENCHMARK(BM_LampFirstFrameWarmBridge)->Unit(benchmark::kMillisecond);

void BM_LampFirstFrameColdBridge(benchmark::State& state)
{
    setUpProcess();
    for (auto _ : state) {
        // Creation is timed here, and with no waitForIdle before openLamp, start-up work still
        // pending counts too.
        auto cold = JVRCTPreloadBridge::createPreloadBridge();
        openLamp(cold);
        state.PauseTiming();
        cold->invalidate();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LampFirstFrameColdBridge)->Unit(benchmark::kMillisecond);

} // namespace
