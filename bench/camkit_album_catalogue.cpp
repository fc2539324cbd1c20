// Loading one album day of 1,000 items from its catalogue file, as the album
// page's listing does (read, decode, check every name). Budget: 30 ms.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/BenchMain.h"
#include "platform/foundation/NSFileManager.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "tests/support/TestSupport.h"

namespace {

// Writes a catalogue of 1,000 items once into a temporary documents directory, then times how long
// the shared photo storage takes to load it back. The rig is built on the benchmark's first call,
// ahead of the timed loop, and rigHolder keeps it for later calls until the callback that main
// passes to benchmain::run resets it. A failed setup leaves ready false, and the benchmark then
// skips with an error.
struct Rig {
    Rig()
    {
        album.setDocumentsDirectory(dir.path().string());
        std::vector<JarvoCameraPhotoItem> items;
        for (int i = 0; i < 1000; ++i) {
            JarvoCameraPhotoItem item;
            // Four devices share the day, 250 items each: item 5 belongs to cam1.
            item.devId = "cam" + std::to_string(i % 4);
            item.filePath = "2026_12_27_12_00_" + std::to_string(i) + "_0.png";
            item.thumbnail = "2026_12_27_12_00_" + std::to_string(i) + "_0_thumb.png";
            item.date = "2026-12-27";
            item.timeStamp = 1798372800u + std::uint64_t(i);
            item.time = "12:00";
            items.push_back(item);
        }
        auto bytes = JarvoCameraPhotoStorage::encodeCatalogue(items);
        std::string catalogs = album.photoDirectoryPath() + "/" + JarvoCameraPhotoStorage::kCatalogFolder;
        std::filesystem::create_directories(catalogs);
        // An empty encoding short-circuits here, so bytes is dereferenced only when it holds a
        // value.
        ready = bytes && NSFileManager::writeAtomically(catalogs + "/2026-12-27", *bytes);
    }
    // This body runs before the members are destroyed, so the shared storage lets go of the path
    // while dir still exists.
    ~Rig() { album.setDocumentsDirectory({}); }
    testsupport::TempDir dir;
    JarvoCameraPhotoStorage& album = JarvoCameraPhotoStorage::sharedStorage();
    bool ready { false };
};

std::unique_ptr<Rig>& rigHolder()
{
    static std::unique_ptr<Rig> rig;
    return rig;
}

void BM_DayOfAThousandLoaded(benchmark::State& state)
{
    if (!rigHolder())
        rigHolder() = std::make_unique<Rig>();
    Rig& rig = *rigHolder();
    if (!rig.ready) {
        state.SkipWithError("the catalogue could not be written");
        return;
    }
    for (auto _ : state) {
        auto days = rig.album.fetchAllResources();
        if (days.size() != 1 || days[0].dataItems.size() != 1000) {
            state.SkipWithError("the day did not load whole");
            return;
        }
        benchmark::DoNotOptimize(days);
    }
}
BENCHMARK(BM_DayOfAThousandLoaded)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, [] { rigHolder().reset(); });
}
