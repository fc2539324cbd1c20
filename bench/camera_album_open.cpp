// A 720p album MP4 (H.264 of camsim's scene, 3 s at 10 pictures a second)
// opened by the platform's player until its first picture reaches the
// main queue. Goal: at most 200 ms ("ms" counter, the median of the runs).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "bench/BenchTiming.h"
#include "platform/foundation/Dispatch.h"
#include "platform/media/AVPlayer.h"
#include "platform/media/MP4Writer.h"
#include "tools/camsim/CamSimScene.h"
#include "tools/camsim/CamSimVideoEncoder.h"

namespace {

std::filesystem::path albumVideo()
{
    static const std::filesystem::path file = [] {
        auto path = std::filesystem::temp_directory_path() / ("jv-bench-album-" + std::to_string(getpid()) + ".mp4");
        CamSimScene scene(1280, 720, "Porch");
        CamSimVideoEncoder encoder(1280, 720, 10, 2000);
        MP4Writer writer(path.string(), {});
        for (int i = 0; i < 30; ++i) {
            CamSimSceneState picture;
            picture.timeMs = 1767000000000ull + std::uint64_t(i) * 100;
            scene.draw(picture);
            auto unit = encoder.encode(scene);
            (void)writer.writeVideo(unit.bytes.data(), unit.bytes.size(), std::int64_t(i) * 100);
        }
        (void)writer.close(3000);
        return path;
    }();
    return file;
}

void BM_AlbumVideoFirstPicture(benchmark::State& state)
{
    if (!AVPlayer::isAvailable()) {
        state.SkipWithError("GStreamer's playbin is not installed");
        return;
    }
    // The player's pictures come to the main queue: this thread runs it.
    NSRunLoop::adoptCurrentThreadAsMain();
    std::string url = "file://" + albumVideo().string();
    std::vector<double> times;
    int missed = 0;
    for (auto _ : state) {
        double start = benchtiming::now();
        auto player = AVPlayer::playerWithURL(url);
        bool shown = false;
        player->onFrame = [&](const UIImagePtr&) { shown = true; };
        player->pause();
        if (!NSRunLoop::runUntil([&] { return shown; }, 10.0))
            ++missed;
        times.push_back((benchtiming::now() - start) * 1000);
        player->stop();
    }
    state.counters["ms"] = benchtiming::percentile(times, 0.5);
    state.counters["missed"] = missed;
    state.counters["bytes"] = double(std::filesystem::file_size(albumVideo()));
    std::error_code ec;
    std::filesystem::remove(albumVideo(), ec);
}
BENCHMARK(BM_AlbumVideoFirstPicture)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
