// A sleeping battery doorbell from the tap on the classic panel to its
// first picture on screen: the panel factory makes the panel for
// "commonCamera", it wakes the camera through the local cloud's mosquitto,
// camsim wakes 500 ms after the message reaches it, the panel connects and
// previews until the renderer has drawn a picture. Between runs the panel
// is closed and camsim put back to sleep. Counters: median and 95th
// percentile in ms (budget p50 <= 1500 ms on loopback, release).
//
// The world is the one the panel's own tests play in (the cloud, its
// broker, camsim and the signed-in SDK), so the measured road is the
// user's road; its set-up checks report through the test library and end
// the run when one fails.

#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/BenchTiming.h"
#include "features/camera/classic/JVCameraPanelViewController.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "tests/features/camera/classic/ClassicWorldFixture.h"

namespace {

class WakeWorld : public ClassicWorldFixture {
public:
    void TestBody() override { }
    bool up()
    {
        SetUp();
        return !::testing::Test::HasFailure();
    }
    void down() { TearDown(); }
    using ClassicWorldFixture::kCamera;
    using ClassicWorldFixture::control;
    using ClassicWorldFixture::nav;
    using ClassicWorldFixture::window;
};

std::unique_ptr<WakeWorld>& world()
{
    static std::unique_ptr<WakeWorld> held;
    return held;
}

bool pictureDrawn(const JVCameraPanelViewController& panel)
{
    auto renderer = panel.renderer();
    auto shown = renderer ? renderer->presentedImage() : nullptr;
    return shown && shown->pixelAt(shown->pixelWidth() / 2, shown->pixelHeight() / 2) != 0xff000000u;
}

void BM_SleepingCameraToFirstFrame(benchmark::State& state)
{
    static bool started = false;
    if (!world()) {
        world() = std::make_unique<WakeWorld>();
        started = world()->up();
    }
    if (!started) {
        state.SkipWithError("the cloud, its broker or camsim did not start");
        return;
    }
    WakeWorld& w = *world();
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        if (!w.control(Value::dict({ { "sleep", true } }))["asleep"].boolValue()) {
            state.SkipWithError("camsim did not go to sleep");
            break;
        }
        NSRunLoop::runUntilIdle();
        state.ResumeTiming();
        double began = benchtiming::now();
        auto panel = std::dynamic_pointer_cast<JVCameraPanelViewController>(
            JVCameraPanelSDK::sharedInstance()->cameraViewControllerWithDeviceId(WakeWorld::kCamera, "commonCamera"));
        if (!panel) {
            state.SkipWithError("no classic panel");
            break;
        }
        w.nav->pushViewController(panel, false);
        if (!NSRunLoop::runUntil([&] { return pictureDrawn(*panel); }, 20)) {
            state.SkipWithError("no first picture on screen");
            break;
        }
        times.push_back(benchtiming::now() - began);
        state.PauseTiming();
        panel->clear();
        w.nav->popViewControllerAnimated(false);
        panel.reset();
        NSRunLoop::runUntil([] { return false; }, 0.3);
        state.ResumeTiming();
    }
    if (!times.empty()) {
        state.counters["median_ms"] = benchtiming::percentile(times, 0.5) * 1000;
        state.counters["p95_ms"] = benchtiming::percentile(times, 0.95) * 1000;
    }
}

} // namespace

BENCHMARK(BM_SleepingCameraToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, [] {
        if (world())
            world()->down();
        world().reset();
    });
}
