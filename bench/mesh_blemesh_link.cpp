// The proprietary mesh's link work per command and per report: one command
// made from data points by the hub, its frame rendered and sealed for the
// link, and one 20-byte report opened and decoded. The phone paces commands
// 320 ms apart, so the goal is far below that: under 50 us for a command
// and under 50 us for a report on this machine, so a busy mesh never makes
// the main queue wait.

#include <benchmark/benchmark.h>

#include "bench/BenchWorkCheck.h"
#include "sdk/mesh/blemesh/JVBLEMeshDPSHub.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMeshChannel.h"

namespace {

const JVMeshBlock kBenchSession { 0x47, 0xa0, 0xcf, 0xd9, 0xe8, 0x28, 0x3e, 0xb1, 0xd0, 0xf3, 0x67, 0x79, 0xaa, 0x56,
    0x91, 0x56 };

void BM_BLEMesh_CommandSealed(benchmark::State& state)
{
    JVBLEMeshDPSHub hub;
    Value dps = Value::dict({ { "101", 255 }, { "102", 16 }, { "103", 0 } });
    std::int64_t done = 0;
    for (auto _ : state) {
        auto command = hub.commandFor("1280", "0001", dps, false);
        auto sealed = JarvoSmartBleMeshChannel::seal(command->command(), kBenchSession, 0x11223344);
        benchmark::DoNotOptimize(sealed);
        done += benchProduced(sealed);
    }
    benchDid(state, done, "results");
}
BENCHMARK(BM_BLEMesh_CommandSealed);

void BM_BLEMesh_ReportOpened(benchmark::State& state)
{
    JVBLEMeshDPSHub hub;
    Bytes plain { 0x0a, 0x0b, 0x0c, 0x05, 0x00, 0, 0, 0xdb, 0x00, 0x01, 0xff, 0x80, 0x40, 0, 0, 0x80, 0, 0xe0, 0, 0 };
    Bytes sealed = plain;
    std::uint8_t iv[8] = { 0x11, 0x22, 0x33, 0x0a, 0x0b, 0x0c, 0x05, 0x00 };
    JVCryptoAction::encryptionPpacket(kBenchSession.data(), iv, sealed.data() + 5, 2, sealed.data() + 7, 13);
    std::int64_t done = 0;
    for (auto _ : state) {
        Bytes frame = sealed;
        bool ok = JarvoSmartBleMeshChannel::open(frame, kBenchSession, 0x11223344);
        auto model = hub.decode(frame);
        benchmark::DoNotOptimize(ok);
        done += benchProduced(ok);
        benchmark::DoNotOptimize(model);
    }
    benchDid(state, done, "results");
}
BENCHMARK(BM_BLEMesh_ReportOpened);

} // namespace

