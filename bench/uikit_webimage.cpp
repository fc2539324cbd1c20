// The web-image loader's hit paths: a tile asking for a picture that is in
// the memory cache (what every redraw of a scrolled list costs, answered
// before the call returns), a picture read back from the disk cache and
// decoded (a cold start with a warm cache), and the memory cache's lookup
// among many pictures. A frame has 16.7 ms at 60 fps for everything.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "bench/BenchWorkCheck.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"

namespace {

// A 96 × 96 icon with some detail, as a PNG.
Bytes iconPng()
{
    std::vector<std::uint32_t> pixels(96 * 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            pixels[y * 96 + x] = 0xFF000000u | std::uint32_t((x * 2) << 16) | std::uint32_t((y * 2) << 8) | std::uint32_t((x ^ y) & 0xFF);
    return *UIImage::imageWithPixels(96, 96, pixels)->pngData();
}

std::filesystem::path benchFolder()
{
    return std::filesystem::temp_directory_path() / ("jv-bench-webimage-" + std::to_string(::getpid()));
}

void BM_MemoryHitIntoImageView(benchmark::State& state)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto manager = std::make_shared<JVWebImageManager>(std::make_shared<JVWebImageMemoryCache>(64u << 20),
        std::make_shared<JVWebImageDiskCache>(benchFolder(), 64u << 20));
    const std::string url = "https://api.kalvor.test/pictures/device_lamp.png";
    manager->memoryCache()->setImage(url, UIImage::imageWithData(iconPng()));
    auto placeholder = UIImage::imageWithColor(UIColor::colorWithHex(0xCCCCCC), { 48, 48 });
    auto view = std::make_shared<UIImageView>();
    std::int64_t done = 0;
    for (auto _ : state) {
        jv_setImageWithURL(view, url, placeholder, 0, {}, manager);
        auto result = view->image();
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    if (!view->image() || view->image() == placeholder)
        state.SkipWithError("the memory cache did not answer");
    std::filesystem::remove_all(benchFolder());
    benchDid(state, done, "results");
}
BENCHMARK(BM_MemoryHitIntoImageView);

void BM_DiskHitReadAndDecode(benchmark::State& state)
{
    JVWebImageDiskCache disk(benchFolder(), 64u << 20);
    const std::string url = "https://api.kalvor.test/pictures/device_plug.png";
    (void)disk.setData(url, iconPng());
    UIImagePtr image;
    for (auto _ : state) {
        auto bytes = disk.data(url);
        image = bytes ? UIImage::imageWithData(*bytes) : nullptr;
        benchmark::DoNotOptimize(image);
    }
    if (!image)
        state.SkipWithError("the disk cache did not answer");
    std::filesystem::remove_all(benchFolder());
}
BENCHMARK(BM_DiskHitReadAndDecode)->Unit(benchmark::kMicrosecond);

// Lookups among state.range(0) cached pictures, most of them misses' neighbours.
void BM_MemoryCacheLookup(benchmark::State& state)
{
    JVWebImageMemoryCache cache(256u << 20);
    auto image = UIImage::imageWithColor(UIColor::colorWithHex(0x336699), { 48, 48 });
    std::vector<std::string> urls;
    for (int i = 0; i < state.range(0); ++i) {
        urls.push_back("https://api.kalvor.test/storage/DEVICE_ICON/" + std::to_string(i) + ".png");
        cache.setImage(urls.back(), image);
    }
    std::size_t i = 0;
    std::int64_t done = 0;
    for (auto _ : state) {
        auto result = cache.image(urls[i]);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
        i = (i + 7) % urls.size();
    }
    benchDid(state, done, "results");
}
BENCHMARK(BM_MemoryCacheLookup)->Arg(100)->Arg(2000);

} // namespace
