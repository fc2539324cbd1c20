// One hundred sealed event thumbnails of about 20 KB each through the
// camera pictures' loader: opened off the main queue, decoded and put in
// both tiers, from the request to the last answer. The bytes come from
// memory, so the time is the loader's own. Budget: 150 ms for the hundred.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "bench/BenchMain.h"
#include "bench/BenchSealedThumbnail.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/camera/coder/JVImageAESCoder.h"
#include "sdk/camera/kit/image/JVEncryptWebImageManager.h"

namespace {

constexpr int kPictures = 100;
constexpr const char* kKey = "ThumbnailKeyThumbnailKeyThumbKey";

Bytes sealedThumbnail(std::uint32_t seed) { return benchpictures::sealedThumbnail(seed, kKey); }

void BM_HundredSealedThumbnails(benchmark::State& state)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    std::vector<Bytes> blobs;
    std::size_t total = 0;
    for (int i = 0; i < kPictures; ++i) {
        blobs.push_back(sealedThumbnail(std::uint32_t(i)));
        total += blobs.back().size();
    }
    auto folder = std::filesystem::temp_directory_path() / ("jv-bench-thumbs-" + std::to_string(::getpid()));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        JVEncryptImageCache cache(folder.string(), 64 << 20);
        JVEncryptWebImageManager manager(cache, benchpictures::blobsByIndex(blobs));
        std::vector<std::string> urls;
        for (int i = 0; i < kPictures; ++i) {
            urls.push_back("https://api.kalvor.test/ipc/snapshot/r" + std::to_string(round) + "/" + std::to_string(i));
            JVImageAESCoder::setEncryptKey_forImagePath(kKey, urls.back());
        }
        ++round;
        state.ResumeTiming();
        int answered = 0, opened = 0;
        for (const auto& url : urls)
            manager.requestImageWithURL(url, [&](UIImagePtr image, const std::string&, int, int, const std::optional<NSError>&) {
                ++answered;
                opened += image ? 1 : 0;
            });
        NSRunLoop::runUntil([&] { return answered == kPictures; }, 30);
        if (opened != kPictures)
            state.SkipWithError("a thumbnail did not open");
    }
    std::filesystem::remove_all(folder);
    state.counters["bytes_each"] = double(total) / kPictures;
}

} // namespace

BENCHMARK(BM_HundredSealedThumbnails)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, nullptr);
}
