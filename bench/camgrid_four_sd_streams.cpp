// The multi-camera grid playing its first page: four camsim cameras on
// loopback, each linked through the local cloud's rendezvous and streaming
// SD into its tile, decoded and drawn in the app's process. Each iteration
// lets the run loop play one second of real time and counts the process's
// CPU time (user and system) in it. camsim streams 640 x 360 at 15 frames
// a second. Counters: the share of one core, in percent (budget <= 40 %,
// release), and the frames camsim sent in a second, which shows the four
// streams flowed. The in-process local cloud idles
// while the cameras stream; mosquitto and camsim are processes of their
// own and are not counted.
//
// The world is the one the grid's own tests play in; its set-up checks
// report through the test library and end the run when one fails.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "bench/BenchMain.h"
#include "bench/BenchTiming.h"
#include "features/camera/grid/JVMultiCameraViewController.h"
#include "features/camera/grid/JVCameraPlayView.h"
#include "tests/features/camera/grid/MultiCameraWorldFixture.h"

namespace {

// The SD stream the grid asks for, as camsim plays it.
constexpr int kSdWidth = 640, kSdHeight = 360, kSdFps = 15;

class GridWorld : public MultiCameraWorldFixture {
public:
    GridWorld() { stream = { kSdWidth, kSdHeight, kSdFps }; }
    void TestBody() override { }
    std::size_t framesSent()
    {
        std::size_t n = 0;
        for (std::size_t i = 0; i < cameras.size(); ++i)
            n += framesOf(i);
        return n;
    }
    bool up()
    {
        SetUp();
        if (::testing::Test::HasFailure())
            return false;
        openWindow();
        return true;
    }
    void down()
    {
        if (grid)
            grid->disconnectAll();
        grid.reset();
        closeWindow();
        TearDown();
    }
    bool tilePlays(std::size_t tile)
    {
        auto camera = grid->cameraAtIndex(long(tile));
        return camera && camera->isPreviewing() && grid->playViewAtIndex(long(tile))->statusView()->isHidden();
    }
    bool openGrid()
    {
        grid = std::make_shared<JVMultiCameraViewController>();
        grid->setHomeId(homeId);
        nav->pushViewController(grid, false);
        return until([&] {
            window->layoutIfNeeded();
            return tilePlays(0) && tilePlays(1) && tilePlays(2) && tilePlays(3);
        });
    }
    using MultiCameraWorldFixture::camsim;
    std::shared_ptr<JVMultiCameraViewController> grid;
};

std::unique_ptr<GridWorld>& world()
{
    static std::unique_ptr<GridWorld> held;
    return held;
}

double cpuSeconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_GridFourSdStreams(benchmark::State& state)
{
    static bool playing = false;
    if (!world()) {
        world() = std::make_unique<GridWorld>();
        playing = world()->up() && world()->openGrid();
        // The first pictures' set-up is not the steady state measured.
        if (playing)
            NSRunLoop::runUntil([] { return false; }, 2);
    }
    if (!playing) {
        state.SkipWithError("the grid's four cameras did not play");
        return;
    }
    GridWorld& w = *world();
    double cpu = 0, wall = 0;
    std::size_t framesBefore = w.framesSent();
    for (auto _ : state) {
        double cpuBefore = cpuSeconds(), began = benchtiming::now();
        w.camsim->pump([] { return false; }, 1);
        cpu += cpuSeconds() - cpuBefore;
        wall += benchtiming::now() - began;
    }
    if (wall > 0) {
        state.counters["core_percent"] = cpu / wall * 100;
        // Four cameras at the SD rate: about four times kSdFps.
        state.counters["frames_per_s"] = double(w.framesSent() - framesBefore) / wall;
    }
}

} // namespace

BENCHMARK(BM_GridFourSdStreams)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, [] {
        if (world())
            world()->down();
        world().reset();
    });
}
