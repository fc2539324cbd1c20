// The fisheye live view's work per frame: a decoded 1080p NV12 frame turned
// into I420 (the frame path) and de-warped by the renderer to the video
// area of a phone in portrait (375 × 211 points at 3 pixels a point, 1125 ×
// 633), the maps already built. Goal: at most 6 ms a frame. The map build
// a pan or zoom step costs is measured on its own.

#include <benchmark/benchmark.h>

#include "bench/BenchWorkCheck.h"
#include "bench/BenchPatternFrame.h"
#include "features/camera/fisheye/JVFisheyeFrameConverter.h"
#include "platform/media/PixelBuffer.h"
#include "platform/vision/FisheyeDewarper.h"

namespace {

Bytes toI420(const PixelBuffer& f)
{
    return JVFisheyeFrameConverter::toI420({ f.lumaPlane(), std::size_t(f.lumaStride()), f.chromaPlane(),
        std::size_t(f.chromaStride()), f.width(), f.height() });
}

void BM_Dewarp1080pTo1125x633(benchmark::State& state)
{
    auto frame = benchPatternFrame(1920, 1080);
    FisheyeDewarper dewarper(FisheyeLensTemplate::parse("960 540 540 1920 1080 T: 7").value());
    FisheyeViewState view { 20, -10, 1.5, 0 };
    (void)dewarper.dewarp(toI420(*frame), 1920, 1080, view, 1125, 633);
    std::int64_t done = 0;
    for (auto _ : state) {
        auto picture = dewarper.dewarp(toI420(*frame), 1920, 1080, view, 1125, 633);
        auto argb = picture->argb();
        benchmark::DoNotOptimize(argb.data());
        done += argb.size() >= std::size_t(1125 * 633);
    }
    benchDid(state, done, "pictures");
}

void BM_MapsForANewView(benchmark::State& state)
{
    FisheyeLensTemplate lens = FisheyeLensTemplate::parse("960 540 540 1920 1080 T: 7").value();
    double yaw = 0;
    std::int64_t done = 0;
    for (auto _ : state) {
        FisheyeDewarper dewarper(lens);
        auto map = dewarper.sampleMap(1920, 1080, { yaw, 0, 1, 0 }, 1125, 633);
        benchmark::DoNotOptimize(map->x.data());
        done += map && map->x.size() >= std::size_t(1125 * 633);
        yaw += 0.5;
    }
    benchDid(state, done, "maps");
}

BENCHMARK(BM_Dewarp1080pTo1125x633)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapsForANewView)->Unit(benchmark::kMillisecond);

}
