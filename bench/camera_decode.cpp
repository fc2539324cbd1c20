// 1080p H.264 decoding on one thread: our decoder (libavcodec, NV12 out)
// against GStreamer's avdec_h264 with max-threads=1 on the same file in the
// same run. GStreamer reads the units from an MP4 of the same stream (its
// Annex B parser is not among our packages); its time is the decoding
// pipeline's minus the same pipeline without the decoder, so process start
// and demuxing cancel out.
// The "ratio" counter is ours over GStreamer's; the goal is at most 1.1.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "bench/BenchTiming.h"
#include "bench/CameraStreams.h"
#include "platform/media/H264Decoder.h"

namespace {

constexpr int kFrames = 90;

// The stream's file goes with the program.
struct Rig {
    camerastreams::Stream stream;
    ~Rig()
    {
        std::error_code ec;
        if (!stream.file.empty())
            std::filesystem::remove(stream.file, ec);
        if (!stream.container.empty())
            std::filesystem::remove(stream.container, ec);
    }
};

const camerastreams::Stream& stream()
{
    static const Rig rig = [] {
        auto file = std::filesystem::temp_directory_path() / ("jv-bench-camera-" + std::to_string(getpid()) + ".h264");
        auto made = camerastreams::encode(file, 1920, 1080, kFrames);
        return Rig { made ? *made : camerastreams::Stream { file, {}, {} } };
    }();
    return rig.stream;
}

double decodeAll()
{
    H264Decoder decoder(H264Decoder::Options { .threadCount = 1 });
    double start = benchtiming::now();
    int64_t time = 0;
    for (const auto& unit : stream().units) {
        auto picture = decoder.decode(unit.data(), unit.size(), time += 66);
        benchmark::DoNotOptimize(picture);
    }
    return benchtiming::now() - start;
}

// Seconds the pipeline ran, or a negative number when it failed.
double gstreamer(bool decode)
{
    std::string pipeline = "gst-launch-1.0 -q filesrc location='" + stream().container.string() + "' ! qtdemux ! "
        + (decode ? "avdec_h264 max-threads=1 ! " : "") + "fakesink sync=false";
    double start = benchtiming::now();
    bool ran = camerastreams::run(pipeline);
    double took = benchtiming::now() - start;
    return ran ? took : -1;
}

void BM_Decode1080pOneThread(benchmark::State& state)
{
    if (stream().units.size() != kFrames) {
        state.SkipWithError("ffmpeg with libx264 is needed to make the stream");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeAll());
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_Decode1080pOneThread)->Unit(benchmark::kMillisecond);

void BM_Decode1080pAgainstGStreamer(benchmark::State& state)
{
    if (stream().units.size() != kFrames) {
        state.SkipWithError("ffmpeg with libx264 is needed to make the stream");
        return;
    }
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        ours += decodeAll();
        double decoding = gstreamer(true), demuxing = gstreamer(false);
        if (decoding < 0 || demuxing < 0) {
            state.SkipWithError("gst-launch-1.0 with qtdemux and avdec_h264 is needed");
            return;
        }
        theirs += std::max(1e-6, decoding - demuxing);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["ours_ms_per_frame"] = ours / n / kFrames * 1e3;
    state.counters["gst_ms_per_frame"] = theirs / n / kFrames * 1e3;
    state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_Decode1080pAgainstGStreamer)->Unit(benchmark::kMillisecond)->Iterations(5);

}
