// The local cloud's face service grouping a day of doorbell pictures: 200
// event pictures (320 x 180 JPEGs) of camsim's four visitors in turn, each
// found by the cascade and put with its person by LBPH, into a fresh home.
// Goal: all 200 grouped in at most 2 s ("seconds" counter).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "bench/BenchWorkCheck.h"
#include "bench/BenchTiming.h"
#include "tools/camsim/CamSimVisitors.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"
#include "tools/cloud/face/CloudFaceService.h"
#include "tools/cloud/face/CloudFaceVision.h"

namespace {

constexpr int kPictures = 200;

void BM_GroupEventPictures(benchmark::State& state)
{
    std::vector<Bytes> pictures;
    for (int i = 0; i < kPictures; ++i)
        pictures.push_back(CamSimVisitors::doorPicture(CamSimVisitors::atEvent(std::uint64_t(i)), 320, 180, std::uint64_t(i)));
    LocalCloud cloud;
    if (!cloud.start()) {
        state.SkipWithError("the local cloud does not start");
        return;
    }
    int round = 0;
    double seconds = 0;
    std::size_t people = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto homeId = cloud.store().createHome(CloudHome { .ownerUid = "bench", .name = "Home " + std::to_string(round) });
        CloudDevice camera;
        camera.devId = "bench-door-" + std::to_string(round++);
        camera.homeId = *homeId;
        camera.name = "Door";
        (void)cloud.store().putDevice(camera);
        state.ResumeTiming();
        double start = benchtiming::now();
        for (int i = 0; i < kPictures; ++i)
            (void)cloud.faces().intake(camera.devId, 1767000000 + i * 60, pictures[std::size_t(i)]);
        seconds = benchtiming::now() - start;
        people = cloud.faces().unconfirmed(*homeId).arrayValue().size();
    }
    state.counters["seconds"] = seconds;
    state.counters["people"] = double(people);
    cloud.stop();
}
BENCHMARK(BM_GroupEventPictures)->Unit(benchmark::kMillisecond)->Iterations(3);

// The cascade's share of it: the same pictures decoded and searched only.
void BM_FindFacesOnly(benchmark::State& state)
{
    std::vector<Bytes> pictures;
    for (int i = 0; i < kPictures; ++i)
        pictures.push_back(CamSimVisitors::doorPicture(CamSimVisitors::atEvent(std::uint64_t(i)), 320, 180, std::uint64_t(i)));
    std::size_t found = 0;
    std::int64_t decodedAll = 0;
    for (auto _ : state) {
        std::size_t decodedNow = 0;
        for (const auto& picture : pictures)
            if (auto decoded = CloudFacePicture::decode(picture)) {
                found += decoded->faces().value_or(std::vector<CloudFaceBox> {}).size();
                ++decodedNow;
            }
        decodedAll += decodedNow == pictures.size();
    }
    state.counters["faces"] = double(found);
    if (benchDid(state, decodedAll, "rounds") && found == 0)
        state.SkipWithError("no face was found in any picture");
}
BENCHMARK(BM_FindFacesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
