// The local cloud's automation decision for one device report: 10,000
// rules, 100 of them watching the reporting device (the rest spread over
// 1,000 others), every report a change that makes half of the 100 fire.
// Goal: a report's firings decided in under 1 ms (about 6 us on a loaded
// 2026 build machine, 50 firings a report).

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "bench/BenchWorkCheck.h"
#include "tools/cloud/CloudSceneTriggers.h"

namespace {

constexpr int kRules = 10'000;
constexpr int kWatchingOne = 100;

Value rule(int i, const std::string& devId, bool wanted)
{
    Value condition = Value::dict({ { "entityType", 1 }, { "entityId", devId }, { "entitySubIds", "1" },
        { "expr", Value::array({ Value::array({ "$dp1", "==", wanted }) }) } });
    Value brightness = Value::dict({ { "entityType", 1 }, { "entityId", devId }, { "entitySubIds", "2" },
        { "expr", Value::array({ Value::array({ "$dp2", ">", 100 }) }) } });
    return Value::dict({ { "id", "rule-" + std::to_string(i) }, { "matchType", i % 2 ? 1 : 2 }, { "enabled", true },
        { "conditions", Value::array({ condition, brightness }) }, { "preConditions", Value::array() } });
}

void BM_ReportFirings(benchmark::State& state)
{
    std::map<std::string, Value> points;
    auto pointsOf = [&](const std::string& devId) {
        auto it = points.find(devId);
        return it == points.end() ? Value::dict() : it->second;
    };
    points["watched"] = Value::dict({ { "1", false }, { "2", 500 } });
    CloudSceneTriggers triggers;
    for (int i = 0; i < kRules; ++i) {
        bool watching = i < kWatchingOne;
        std::string devId = watching ? "watched" : "device-" + std::to_string(i % 1000);
        triggers.put(rule(i, devId, watching ? i % 4 < 2 : true), pointsOf);
    }
    bool on = true;
    std::size_t fired = 0;
    double now = 1'797'508'800.0;
    std::int64_t done = 0;
    for (auto _ : state) {
        Value report = Value::dict({ { "1", on } });
        auto ids = triggers.onReport("watched", report, pointsOf, now);
        fired += ids.size();
        benchmark::DoNotOptimize(ids);
        done += benchProduced(ids);
        on = !on;
    }
    state.counters["fired_per_report"] = benchmark::Counter(double(fired) / double(state.iterations()));
    benchDid(state, done, "results");
}
BENCHMARK(BM_ReportFirings)->Unit(benchmark::kMicrosecond);

} // namespace
