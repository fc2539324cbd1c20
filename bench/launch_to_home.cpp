// Launch to home, as a user waits for it: the app program itself
// (kalvorsmart, built with the benchmarks), from before its exec until the
// first frame showing the home tab's first tile is drawn (its
// --mark-shown), headless, against the local cloud and its mosquitto on
// loopback. The demo account is signed in (a first run plays the guide's
// sign-in); its home is grown to 500 devices and 50 groups; no splash is
// published.
//   - Cached: the home list and detail as the last run left them.
//   - FromCloud: the home's cache removed before each launch, so the tab
//     waits for the cloud's home list and detail batch.
// Each launch is ended with SIGTERM once marked; one that does not end
// cleanly fails the run. Counters: median and 95th percentile in ms
// (goals, p50: Cached <= 200 ms, FromCloud <= 300 ms), and the median of
// where the time went, from the phases the app writes after its mark:
// exec_ms from before the exec to main (process start, dynamic linking,
// static set-up), start_ms from main to the launch's end (the platform,
// the modules' start, the root screen), layout_ms from there to the
// layout of the first frame showing the tile (with what it waited for:
// the home's cache or the cloud), draw_ms drawing that frame.
// JV_BENCH_APP=PATH launches that program instead of the app built beside
// the benchmark.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchAppWorld.h"
#include "bench/BenchChildProcess.h"
#include "bench/BenchMain.h"
#include "bench/BenchTiming.h"
#include "sdk/device/Service/JVHomeCacheArchive.h"

namespace {

using benchtiming::now;
using benchtiming::percentile;

namespace fs = std::filesystem;
using benchchild::ChildProcess;

constexpr int kDevices = 500;
constexpr int kGroups = 50;
constexpr int kLaunches = 15;
// The first tile of the grown home: the newest group leads the list.
const std::string kFirstTile = "Plugs " + std::to_string(kGroups - 1);

// Where one launch's time went, in seconds.
struct Phases {
    double exec { 0 }, start { 0 }, layout { 0 }, draw { 0 };
};

// The app's line after its mark: "phases main=S launched=S laidout=S drawn=S",
// monotonic seconds, as the steady clock here reads them.
std::optional<Phases> parsePhases(const std::string& line, double started)
{
    double main = 0, launched = 0, laidOut = 0, drawn = 0;
    if (std::sscanf(line.c_str(), "phases main=%lf launched=%lf laidout=%lf drawn=%lf", &main, &launched, &laidOut, &drawn) != 4
        || !(started < main && main <= launched && launched <= laidOut && laidOut <= drawn))
        return std::nullopt;
    return Phases { main - started, launched - main, laidOut - launched, drawn - laidOut };
}

struct World : benchapp::AppWorld {
    // How the last failed launch went.
    std::string lastFailure;
    // Where the last launch's time went.
    Phases lastPhases;

    World() : AppWorld(benchapp::Growth { kDevices, kGroups })
    {
        if (error.empty())
            signIn(kFirstTile);
    }

    // The home cache's folders (Documents/home) under the data root.
    std::vector<fs::path> homeArchives() const
    {
        std::vector<fs::path> found;
        std::error_code e;
        for (auto it = fs::recursive_directory_iterator(dataRoot(), e); it != fs::recursive_directory_iterator(); it.increment(e))
            if (it->is_directory() && it->path().filename() == JVHomeCacheArchive::kFolder
                && it->path().parent_path().filename() == "Documents")
                found.push_back(it->path());
        return found;
    }

    // Seconds from before the exec to the mark; negative when there was none
    // or the app did not end cleanly.
    double launch()
    {
        double started = now();
        ChildProcess app(appArguments({ "--mark-shown", kFirstTile }), benchchild::Output::Read, appLog());
        std::string line = app.line();
        double shown = now();
        std::string phasesLine = line == "shown" ? app.line() : "";
        auto status = app.terminate();
        if (line != "shown" || !status || *status != 0) {
            lastFailure = "read \"" + line + "\", exit " + (status ? std::to_string(*status) : "by signal " + std::to_string(app.signal));
            return -1;
        }
        auto phases = parsePhases(phasesLine, started);
        if (!phases) {
            lastFailure = "no phases after the mark (read \"" + phasesLine + "\")";
            return -1;
        }
        lastPhases = *phases;
        return shown - started;
    }
};

// Made by the first benchmark, gone before main returns (bench/BenchMain.h).
std::unique_ptr<World>& worldHolder()
{
    static std::unique_ptr<World> held;
    return held;
}

World& world()
{
    auto& held = worldHolder();
    if (!held)
        held = std::make_unique<World>();
    return *held;
}

void launches(benchmark::State& state, bool fromCloud)
{
    World& w = world();
    if (!w.error.empty()) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    // One unmeasured launch: the cache as a launch leaves it, files warm.
    if (w.launch() < 0) {
        state.SkipWithError(("a launch did not reach the home (" + w.lastFailure + "):\n" + w.appLogTail()).c_str());
        return;
    }
    if (fromCloud && w.homeArchives().empty()) {
        state.SkipWithError("no home cache found to remove");
        return;
    }
    std::vector<double> times;
    std::array<std::vector<double>, 4> phases;
    for (auto _ : state) {
        state.PauseTiming();
        if (fromCloud)
            for (const auto& folder : w.homeArchives())
                fs::remove_all(folder);
        state.ResumeTiming();
        double took = w.launch();
        if (took < 0) {
            state.SkipWithError(("a launch did not reach the home (" + w.lastFailure + "):\n" + w.appLogTail()).c_str());
            return;
        }
        times.push_back(took);
        state.SetIterationTime(took);
        phases[0].push_back(w.lastPhases.exec);
        phases[1].push_back(w.lastPhases.start);
        phases[2].push_back(w.lastPhases.layout);
        phases[3].push_back(w.lastPhases.draw);
    }
    state.counters["p50_ms"] = percentile(times, 0.5) * 1000;
    state.counters["p95_ms"] = percentile(times, 0.95) * 1000;
    const char* names[] = { "exec_ms", "start_ms", "layout_ms", "draw_ms" };
    for (std::size_t i = 0; i < phases.size(); ++i)
        state.counters[names[i]] = percentile(phases[i], 0.5) * 1000;
}

void BM_LaunchToHome_Cached(benchmark::State& state)
{
    launches(state, false);
}
void BM_LaunchToHome_FromCloud(benchmark::State& state)
{
    launches(state, true);
}

BENCHMARK(BM_LaunchToHome_Cached)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kLaunches);
BENCHMARK(BM_LaunchToHome_FromCloud)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kLaunches);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, [] { worldHolder().reset(); });
}
