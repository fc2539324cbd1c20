// A 1,000 × 1,000 laser map: its pixels to a bitmap off the main thread
// (goal under 80 ms, the median filter adding at most 60), a 100,000-point
// cleaned path parsed and built into its line (under 40 ms) and smoothed
// (under 120 ms), and one frame of the map zoomed with that path drawn
// (under 8 ms).

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/BenchWorkCheck.h"
#include "bench/BenchMain.h"
#include "features/sweeper/laser/JVRCTLaserMap.h"
#include "features/sweeper/laser/JVRCTLaserMapBitmap.h"
#include "features/sweeper/laser/JVRCTPathSmoothing.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/layer/CALayerLiveMotion.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

constexpr unsigned kSide = 1000;

// Rooms of floor in a wall grid, unknown outside.
std::vector<std::int64_t> mapPixels()
{
    std::vector<std::int64_t> pixels(std::size_t(kSide) * kSide);
    for (unsigned r = 0; r < kSide; ++r)
        for (unsigned c = 0; c < kSide; ++c) {
            bool wall = r % 100 == 0 || c % 100 == 0;
            bool outside = r < 50 || c < 50 || r > 950 || c > 950;
            pixels[std::size_t(r) * kSide + c] = outside ? 0 : wall ? 0xFF4A5568 : 0xFFE2E8F0;
        }
    return pixels;
}

std::string pathJson(std::size_t points)
{
    std::string out = "[";
    for (std::size_t i = 0; i < points; ++i) {
        double t = double(i) / 50;
        out += (i ? ",{\"x\":" : "{\"x\":") + std::to_string(int(400 * std::sin(t / 7))) + ",\"y\":"
            + std::to_string(int(400 * std::cos(t / 11))) + "}";
    }
    return out + "]";
}

void BM_MapToBitmap(benchmark::State& state)
{
    auto pixels = mapPixels();
    bool optimize = state.range(0) != 0;
    std::int64_t done = 0;
    for (auto _ : state) {
        auto bitmap = JVRCTLaserMapBitmap::build(pixels, kSide, kSide, optimize);
        benchmark::DoNotOptimize(bitmap);
        done += benchProduced(bitmap);
    }
    benchDid(state, done, "results");
}
BENCHMARK(BM_MapToBitmap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PathParsedAndBuilt(benchmark::State& state)
{
    std::string json = pathJson(100'000);
    auto layer = std::make_shared<JVRCTLaserPathLayer>(CGRect { 0, 0, 1000, 1000 });
    layer->setPathWidth(2);
    layer->setPathColor("#E0533D");
    std::int64_t built = 0;
    for (auto _ : state) {
        layer->setPathData(json);
        layer->renderWithOrigin({ 500, 500 }, 1);
        built += layer->canRender() && !layer->usedKeys().empty();
    }
    benchDid(state, built, "paths");
}
BENCHMARK(BM_PathParsedAndBuilt)->Unit(benchmark::kMillisecond);

void BM_PathSmoothed(benchmark::State& state)
{
    auto path = UIBezierPath::bezierPath();
    for (int i = 0; i < 100'000; ++i)
        i ? path->addLineToPoint({ double(i % 1000), double(i / 1000) }) : path->moveToPoint({ 0, 0 });
    std::int64_t done = 0;
    for (auto _ : state) {
        auto result = smoothedPathWithGranularity(*path, 10);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    benchDid(state, done, "results");
}
BENCHMARK(BM_PathSmoothed)->Unit(benchmark::kMillisecond);

// The robot's map at full size with the long path drawn, in a phone-sized view.
std::shared_ptr<JVRCTLaserMap> mapWithPath(std::shared_ptr<UIWindow>& window)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 812));
    window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto map = std::make_shared<JVRCTLaserMap>();
    map->setFrame({ 0, 0, 375, 500 });
    window->addSubview(map);
    map->layoutIfNeeded();
    map->setWidthProperty(1000);
    std::string data = "[";
    for (std::int64_t v : mapPixels())
        data += std::to_string(v) + ",";
    data.back() = ']';
    Value dictionary = Value::dict({ { "width", int(kSide) }, { "height", int(kSide) }, { "data", data } });
    dictionary.set("origin", Value::dict({ { "x", 500 }, { "y", 500 } }));
    map->setMapData(dictionary);
    NSRunLoop::runUntil([&] { return map->contentView()->mapLayer()->rendered(); }, 30);
    map->setPathWidth(2);
    map->setPathColor("#E0533D");
    map->setPathData(pathJson(100'000));
    return map;
}

void BM_ZoomedFrameWithPath(benchmark::State& state)
{
    std::shared_ptr<UIWindow> window;
    auto map = mapWithPath(window);
    double zoom = 1;
    std::int64_t done = 0;
    for (auto _ : state) {
        zoom = zoom >= 3 ? 1 : zoom + 0.25;
        map->setZoomScale(zoom);
        auto result = ViewRenderer::snapshot(*map, 1);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    benchDid(state, done, "results");
}
BENCHMARK(BM_ZoomedFrameWithPath)->Unit(benchmark::kMillisecond);

// Each frame a step of a pinch about zoom (argument / 100), the map's
// content in live motion as the scroll view puts it while fingers pinch.
void BM_PinchFrameAtZoom(benchmark::State& state)
{
    std::shared_ptr<UIWindow> window;
    auto map = mapWithPath(window);
    double base = double(state.range(0)) / 100;
    map->setZoomScale(base);
    ViewRenderer::snapshot(*map, 1);
    CALayerSetLiveMotion(*map->contentView()->layer(), true);
    int step = 0;
    std::int64_t done = 0;
    for (auto _ : state) {
        map->setZoomScale(base + 0.01 * (++step % 2));
        auto result = ViewRenderer::snapshot(*map, 1);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    benchDid(state, done, "results");
}
BENCHMARK(BM_PinchFrameAtZoom)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// Each frame a step of a zoom set by the panel, the whole picture drawn
// afresh each time; the content shows about a fifth of the map at 1 and a
// forty-fifth at 3.
void BM_SetZoomFrameAtZoom(benchmark::State& state)
{
    std::shared_ptr<UIWindow> window;
    auto map = mapWithPath(window);
    double base = double(state.range(0)) / 100;
    int step = 0;
    std::int64_t done = 0;
    for (auto _ : state) {
        map->setZoomScale(base + 0.01 * (++step % 2));
        auto result = ViewRenderer::snapshot(*map, 1);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    benchDid(state, done, "results");
}
BENCHMARK(BM_SetZoomFrameAtZoom)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// Each frame a drag by a fraction of a point at zoom 2.
void BM_PannedFrameWithPath(benchmark::State& state)
{
    std::shared_ptr<UIWindow> window;
    auto map = mapWithPath(window);
    map->setZoomScale(2);
    CGPoint start = map->contentOffset();
    int step = 0;
    std::int64_t done = 0;
    for (auto _ : state) {
        double d = 0.7 * (++step % 40);
        map->setContentOffset({ start.x + d, start.y + d });
        auto result = ViewRenderer::snapshot(*map, 1);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    benchDid(state, done, "results");
}
BENCHMARK(BM_PannedFrameWithPath)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return benchmain::run(argc, argv, {}); }
