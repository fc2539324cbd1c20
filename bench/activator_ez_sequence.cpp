// The EZ sequence of the longest configuration (32-byte name, 64-byte
// password, 32-byte register string): the kit builds it once per run and
// the goal is well under 20 µs; beside it, one device-side round of
// decoding, which a simulated device does for every round it hears.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchWorkCheck.h"
#include "sdk/activator/JVEZSequence.h"
#include "tools/devicesim/DeviceSimEZDecoder.h"

namespace {

const std::string kBenchSsid(32, 'S');
const std::string kBenchPassword(64, 'p');
const std::string kBenchRegister(32, 'r');

void BM_EZSequenceMaximal(benchmark::State& state)
{
    std::int64_t made = 0;
    for (auto _ : state) {
        auto sequence = JVEZSequence::make(kBenchSsid, kBenchPassword, kBenchRegister);
        benchmark::DoNotOptimize(sequence);
        made += sequence && !sequence->broadcastLengths.empty();
    }
    benchDid(state, made, "sequences");
}
BENCHMARK(BM_EZSequenceMaximal)->Unit(benchmark::kMicrosecond);

void BM_EZDecodeOneRound(benchmark::State& state)
{
    auto sequence = JVEZSequence::make(kBenchSsid, kBenchPassword, kBenchRegister);
    std::int64_t decoded = 0;
    for (auto _ : state) {
        DeviceSimEZDecoder decoder;
        for (auto length : sequence->broadcastLengths)
            decoder.observeLength(length);
        auto result = decoder.result();
        benchmark::DoNotOptimize(result);
        decoded += benchProduced(result);
    }
    benchDid(state, decoded, "decoded");
}
BENCHMARK(BM_EZDecodeOneRound)->Unit(benchmark::kMicrosecond);

} // namespace
