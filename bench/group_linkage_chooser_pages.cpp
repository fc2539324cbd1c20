// The multi-control device chooser's pages for a home of 500 devices in 20
// rooms, all allowed by the cloud, with a group of four members: from the
// home's records to the "all devices" page and one page per room. The
// issue's budget is 50 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "features/group/linkage/model/JVDeviceBindChooserPages.h"

namespace {

JVDeviceBindChooserPages::Input bigHome()
{
    JVDeviceBindChooserPages::Input input;
    input.allTitle = "All devices";
    constexpr int kDevices = 500, kRooms = 20;
    for (int r = 0; r < kRooms; ++r)
        input.rooms.push_back({ 1000 + r, "Room " + std::to_string(r), {} });
    for (int i = 0; i < kDevices; ++i) {
        std::string id = "switch-" + std::to_string(i);
        input.devices.push_back({ id, "Wall switch " + std::to_string(i), "https://example.invalid/icon.png", 1000 + i % kRooms });
        input.rooms[std::size_t(i % kRooms)].devIds.push_back(id);
        input.allowed.insert(id);
    }
    input.selected = { { "switch-0", true }, { "switch-1", false }, { "switch-2", false }, { "switch-3", false } };
    return input;
}

void BM_ChooserPages500Devices20Rooms(benchmark::State& state)
{
    auto input = bigHome();
    for (auto _ : state) {
        auto pages = JVDeviceBindChooserPages::build(input);
        benchmark::DoNotOptimize(pages);
        if (pages.rows(0).size() != 499)
            state.SkipWithError("the main device must be left out of 500");
    }
}

} // namespace

BENCHMARK(BM_ChooserPages500Devices20Rooms)->Unit(benchmark::kMillisecond);
