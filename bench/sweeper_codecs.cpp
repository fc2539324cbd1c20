// The robot map's byte roads on 1 MB: lenient Base64 decoding (the panel's
// text of a map block), LZ4 block decoding (a 1,000 x 1,000 map), hex
// encoding of the cells (what laserDecompressLZ4 hands the script) and the
// three in one, as the laser module runs them. Each should stay under 4 ms
// on this machine; compare with `lz4 -b1 -B7` for the bare library.

#include <benchmark/benchmark.h>

#include "bench/BenchWorkCheck.h"
#include "features/sweeper/laser/JVRCTLaserManager.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"
#include "sdk/sweeper/JVSweeperBase64.h"
#include "sdk/sweeper/JVSweeperLZ4.h"

namespace {

constexpr std::size_t kCells = 1'000'000;

// A map-like floor: rooms of runs, walls, unknown space.
Bytes mapCells()
{
    Bytes cells(kCells);
    for (std::size_t i = 0; i < kCells; ++i) {
        std::size_t x = i % 1000, y = i / 1000;
        cells[i] = (x % 97 == 0 || y % 89 == 0) ? 0x11 : (x + y) % 7 == 0 ? 0x13 : x > 800 ? 0 : 0x22;
    }
    return cells;
}

void BM_SweeperBase64DecodeLenient(benchmark::State& state)
{
    Bytes raw(kCells);
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = std::uint8_t(i * 131 + 7);
    std::string text = base64Encode(raw);
    for (std::size_t at = 76; at < text.size(); at += 77)
        text.insert(at, "\n");
    std::int64_t done = 0;
    for (auto _ : state) {
        auto result = jv_sweeperBase64Decode(text);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(raw.size()));
    benchDid(state, done, "results");
}
BENCHMARK(BM_SweeperBase64DecodeLenient)->Unit(benchmark::kMillisecond);

void BM_SweeperLZ4DecodeMap(benchmark::State& state)
{
    Bytes block = *jv_compressLZ4Block(mapCells());
    std::int64_t done = 0;
    for (auto _ : state) {
        auto result = jv_decompressLZ4WithLength(block, kCells);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kCells));
    benchDid(state, done, "results");
}
BENCHMARK(BM_SweeperLZ4DecodeMap)->Unit(benchmark::kMillisecond);

void BM_SweeperHexOfCells(benchmark::State& state)
{
    Bytes cells = mapCells();
    std::int64_t done = 0;
    for (auto _ : state) {
        auto result = hexEncode(cells, false);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kCells));
    benchDid(state, done, "results");
}
BENCHMARK(BM_SweeperHexOfCells)->Unit(benchmark::kMillisecond);

void BM_SweeperLaserDecompressToHex(benchmark::State& state)
{
    std::string text = base64Encode(*jv_compressLZ4Block(mapCells()));
    std::int64_t done = 0;
    for (auto _ : state) {
        auto result = JVRCTLaserManager::decompressToHex(text, std::int64_t(kCells));
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kCells));
    benchDid(state, done, "results");
}
BENCHMARK(BM_SweeperLaserDecompressToHex)->Unit(benchmark::kMillisecond);

} // namespace
