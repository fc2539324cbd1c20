// The classic settings list built for a camera whose record holds 60 data
// points: which rows show and their status texts, the work of every
// appearance of the list (budget 3 ms).

#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchWorkCheck.h"
#include "features/camera/classicsettings/JVClassicSettingListRows.h"
#include "platform/foundation/Value.h"

namespace {

Value sixtyPoints()
{
    Value dps = Value::dict();
    for (int id = 101; dps.dictionaryValue().size() < 60; ++id)
        dps.set(std::to_string(id), id % 2 == 0 ? Value(true) : Value(std::to_string(id % 4)));
    return dps;
}

void BM_ClassicSettingsListForSixtyPoints(benchmark::State& state)
{
    const Value dps = sixtyPoints();
    JVClassicSettingListState s;
    s.isOnline = true;
    s.name = "Back door battery bell";
    s.hasDP = [&dps](const std::string& dp) { return dps.contains(dp); };
    s.hasAttribute = [](unsigned bit) { return bit == 7 || bit == 13; };
    s.sdStatus = dps["110"];
    s.movement = true;
    s.sound = true;
    s.motionSensitivity = "1";
    s.pir = "2";
    std::int64_t built = 0;
    for (auto _ : state) {
        auto sections = JVClassicSettingListRows::build(s);
        benchmark::DoNotOptimize(sections);
        built += benchProduced(sections);
    }
    benchDid(state, built, "lists");
}
BENCHMARK(BM_ClassicSettingsListForSixtyPoints)->Unit(benchmark::kMicrosecond);

} // namespace
