// The scene action's device picker over 500 devices in 20 rooms of the
// home cache: from the cloud's list of ids to the picker's first full
// frame (the pages built from the cache, the all-devices page drawn),
// goal: under 30 ms.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/action/JVSceneActionRows.h"
#include "features/scene/action/JVSceneSelectDeviceDataSource.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace {

// Fills the home cache once with rooms and devices, then times building the picker's pages and
// drawing the first. The world holds the window and the device list that stands for the cloud's
// answer; each pass makes a new data source and page from them, so no pages carry over between
// passes. The home id used to fill the cache must be the one given to the source.
constexpr std::int64_t kPickerHomeId = 902;
constexpr int kDevices = 500, kRooms = 20;

struct PickerWorld {
    std::shared_ptr<UIWindow> window;
    JarvoSmartSceneManager::ActionTargets targets;
};

PickerWorld& world()
{
    static PickerWorld w = [] {
        PickerWorld w;
        NSRunLoop::adoptCurrentThreadAsMain();
        auto root = std::filesystem::temp_directory_path() / "jv-bench-action-picker";
        // Clears what an earlier run left behind, before the data root is pointed at the folder
        // and the key-value store is created in that order.
        std::filesystem::remove_all(root);
        ProcessInfo::processInfo()->setDataRoot(root.string());
        JVSLKVOperator::createKVInstance();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(kPickerHomeId);
        auto cache = JVHomeCacheService::sharedInstance();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", kPickerHomeId }, { "name", "Bench" } })) });
        std::vector<std::shared_ptr<JarvoSmartRoomModel>> rooms;
        for (int r = 0; r < kRooms; ++r)
            rooms.push_back(JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", 7000 + r }, { "name", "Room " + std::to_string(r) } })));
        cache->updateRoomList(rooms, kPickerHomeId);
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> devices;
        for (int i = 0; i < kDevices; ++i) {
            std::string id = "bench-dev-" + std::to_string(i);
            // Spreads the devices evenly: device 45 goes to room 7005, and each of the 20 rooms
            // gets 25.
            devices.push_back(JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", id }, { "name", "Device " + std::to_string(i) },
                { "productId", "p" }, { "isOnline", true }, { "roomId", 7000 + i % kRooms } })));
        }
        cache->updateDeviceList(devices, kPickerHomeId);
        // The relation is recorded separately from the "roomId" field, with the same formula; the
        // two must stay in step or a device would name one room and be listed in another.
        for (int i = 0; i < kDevices; ++i)
            cache->addRoomDeviceRelationWithDeviceId("bench-dev-" + std::to_string(i), kPickerHomeId, 7000 + i % kRooms);
        // Finishes the cache's pending work here, so that it does not fall into the measured
        // passes.
        cache->drain();
        w.targets.deviceList = devices;
        w.window = std::make_shared<UIWindow>();
        w.window->makeKeyAndVisible();
        return w;
    }();
    return w;
}

void BM_DevicePickerToFirstFrame(benchmark::State& state)
{
    auto& w = world();
    for (auto _ : state) {
        JVSceneSelectDeviceDataSource source;
        source.setHomeId(kPickerHomeId);
        source.buildPages(w.targets);
        auto page = std::make_shared<UIViewController>();
        w.window->setRootViewController(page);
        JVSceneActionRows rows(page->view(), 64);
        // Adds a row for each device on the page, also for those far below the visible 667 points:
        // 500 rows of 72 points make 36,000.
        for (const auto& row : source.devicesAtRoomIndex(0))
            rows.add({ .title = row->name, .subtitle = row->room, .identifier = "setaction_devicelist_item", .height = 72 });
        // Lays the rows out now, so the snapshot that follows shows them and their layout cost is
        // part of the time.
        page->view()->layoutIfNeeded();
        benchmark::DoNotOptimize(ViewRenderer::snapshot(*w.window, 1));
        // Expects 21 entries, the 20 rooms and the all-devices page. Any other number means the
        // source did not find the prepared rooms, and the time would describe a smaller job.
        if (source.roomsShowArray().size() != std::size_t(kRooms + 1))
            state.SkipWithError("the rooms are not in the cache");
    }
    state.counters["devices"] = kDevices;
    state.counters["rooms"] = kRooms;
}
BENCHMARK(BM_DevicePickerToFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace
