// The time-zone page filters the whole list on every keystroke; typing a
// city name must stay well under a frame (goal: under 5 ms per keystroke).
// The list is the one the local cloud serves: every canonical zone.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchWorkCheck.h"
#include "features/account/me/JVTimeZoneFilter.h"
#include "tools/cloud/CloudMeTabCalls.h"

namespace {

std::vector<JVTimeZoneModel> fullList()
{
    std::vector<JVTimeZoneModel> zones;
    for (const auto& zone : CloudMeTabCalls::timeZones())
        zones.push_back({ zone.display, zone.timezoneId });
    return zones;
}

// Each keystroke of "Buenos Aires", as the page sees it.
void BM_FilterPerKeystroke(benchmark::State& state)
{
    JVTimeZoneFilter filter(fullList());
    const std::string typed = "Buenos Aires";
    std::size_t hits = 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        for (std::size_t length = 1; length <= typed.size(); ++length)
            hits += filter.matches(std::string_view(typed).substr(0, length)).size();
        // The whole name finds its zone.
        found += !filter.matches(typed).empty();
    }
    benchmark::DoNotOptimize(hits);
    benchDid(state, found, "found");
    state.counters["zones"] = static_cast<double>(CloudMeTabCalls::timeZones().size());
    state.counters["seconds_per_keystroke"] = benchmark::Counter(static_cast<double>(typed.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FilterPerKeystroke)->Unit(benchmark::kMicrosecond);

// Opening the page folds the list once.
void BM_FoldTheList(benchmark::State& state)
{
    auto zones = fullList();
    std::int64_t folded = 0;
    for (auto _ : state) {
        JVTimeZoneFilter filter(zones);
        benchmark::DoNotOptimize(filter);
        folded += !filter.matches("Buenos").empty();
    }
    benchDid(state, folded, "folded");
}
BENCHMARK(BM_FoldTheList)->Unit(benchmark::kMicrosecond);

} // namespace
