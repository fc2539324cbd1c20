// The phone's region monitoring: one position fix checked against 1,000
// circular regions (radii 100 m to 2 km, centres within 30 km of the
// fixes), the fix walking across town so some regions sit at their edge
// and take the ellipsoid. Goal: a fix checked in under 100 us.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "bench/BenchWorkCheck.h"
#include "platform/foundation/location/CLRegionTracker.h"

namespace {

void BM_FixAgainstThousandRegions(benchmark::State& state)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> offset(-0.27, 0.27), radius(100, 2000);
    CLRegionTracker tracker(20);
    for (int i = 0; i < 1000; ++i)
        tracker.add({ "7_fence-" + std::to_string(i), { 31.23 + offset(random), 121.47 + offset(random) }, radius(random) });
    double t = 0;
    for (auto _ : state) {
        t += 1;
        CLLocation fix(31.23 + 0.1 * std::sin(t / 50), 121.47 + 0.1 * std::cos(t / 70));
        tracker.update(fix, t);
        auto result = tracker.settle(t);
        benchmark::DoNotOptimize(result);
    }
    // Every fence learns its side once the first fixes have settled.
    std::int64_t known = 0;
    for (int i = 0; i < 1000; ++i)
        known += tracker.state("7_fence-" + std::to_string(i)) != CLRegionState::Unknown;
    benchDid(state, known, "fences_placed", 1000);
}
BENCHMARK(BM_FixAgainstThousandRegions)->Unit(benchmark::kMicrosecond);

} // namespace
