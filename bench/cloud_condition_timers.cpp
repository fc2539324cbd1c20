// The local cloud's timers: 10,000 automations, each with a timer at its
// own minute of the day in one of four zones, some on week days only; the
// cloud looks once a minute. Goal: a minute's due timers found in under
// 1 ms.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/BenchWorkCheck.h"
#include "tools/cloud/conditions/CloudSceneConditions.h"

namespace {

constexpr double kStart = 1'806'105'600.0; // 2027-03-27 00:00 UTC

Value timerRule(int i)
{
    static const char* zones[] = { "Asia/Shanghai", "Europe/Berlin", "America/New_York", "UTC" };
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", (i / 60) % 24, i % 60);
    return Value::dict({ { "id", "rule-" + std::to_string(i) }, { "enabled", true }, { "matchType", 1 },
        { "conditions", Value::array({ Value::dict({ { "entityType", 6 }, { "entityId", "timer" },
                            { "expr", Value::array({ Value::dict({ { "timezoneId", zones[i % 4] },
                                                       { "loops", i % 3 ? "1111111" : "0111110" }, { "date", "20270327" },
                                                       { "time", time } }) }) } }) }) } });
}

Value noPoints(const std::string&) { return Value::dict(); }
Value noWeather(std::int64_t, const std::string&) { return Value(); }

void BM_MinuteOfTenThousandTimers(benchmark::State& state)
{
    CloudSceneConditions conditions;
    for (int i = 0; i < 10'000; ++i)
        conditions.put(timerRule(i), kStart, noPoints, noWeather);
    double now = kStart;
    std::size_t fired = 0;
    for (auto _ : state) {
        auto due = conditions.due(now, now + 60, noPoints, noWeather);
        fired += due.size();
        now += 60;
    }
    state.counters["fired/minute"] = benchmark::Counter(double(fired), benchmark::Counter::kAvgIterations);
    // Ten thousand timers spread over the day: every minute fires some.
    benchDid(state, std::int64_t(fired), "fired");
}
BENCHMARK(BM_MinuteOfTenThousandTimers)->Unit(benchmark::kMicrosecond);

} // namespace
