// The settings of one room in a home of 500 devices and 50 groups, from
// the cloud's answer (the home's detail in the kit's cache) to the drawn
// table: the page's rows built from the cache, laid out and drawn
// headless, as the room list opens it. The budget is 150 ms.

#include <benchmark/benchmark.h>

#include "bench/BenchBigHome.h"
#include "bench/BenchOwnerCloud.h"
#include "features/family/room/JVSHRoomSettingViewController.h"
#include "features/family/room/JVSmartRoomBiz.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

// Opens one room's settings page again and again over a home that is loaded once and then kept for
// the whole process. The first call starts the cloud, fills it and brings the home's detail into
// the cache; later calls reuse that, or its error. Each pass builds a new page, lays it out and
// draws it, and takes it down again with the timer stopped.
constexpr int kDevices = 500;
constexpr int kGroups = 50;
constexpr int kRooms = 5;
constexpr const char* kAppKey = "benchappkey";
constexpr const char* kSecret = "benchsecret";

// An empty error means the home is ready; otherwise the ids may still be 0 and must not be used.
struct RoomHome {
    std::unique_ptr<LocalCloud> cloud;
    std::int64_t homeId { 0 };
    std::int64_t roomId { 0 };
    std::string error;
};

RoomHome& roomHome()
{
    // A static's initializer runs once, on the first call, so repeated runs share one cloud and a
    // failed start is not tried again.
    static RoomHome home = [] {
        RoomHome h;
        auto started = benchcloud::startCloudWithOwner(kAppKey, kSecret);
        h.cloud = std::move(started.cloud);
        if (!started.error.empty()) {
            h.error = started.error;
            return h;
        }

        auto filled = benchhome::fill(*h.cloud, kDevices, kGroups, kRooms);
        h.homeId = filled.homeId;
        h.roomId = filled.rooms.front();

        // The cloud's answer, once, into the cache.
        bool done = false, failed = false;
        // Failure sets done as well, so the wait below ends at once instead of running to its 60
        // seconds.
        JVSmartRoomBiz::sharedInstance()->getHomeDetailWithHomeId(h.homeId, [&](const auto&) { done = true; },
            [&](const NSError&) { failed = done = true; });
        NSRunLoop::runUntil([&] { return done; }, 60.0);
        JVHomeCacheService::sharedInstance()->drain();
        // A wait that runs out leaves failed false, so the number of devices is checked too.
        if (failed || JarvoSmartHome::homeWithHomeId(h.homeId)->deviceList().size() != std::size_t(kDevices))
            h.error = "the home did not load whole";
        return h;
    }();
    return home;
}

void BM_RoomSettingsOfA500DeviceHome(benchmark::State& state)
{
    RoomHome& h = roomHome();
    if (!h.error.empty()) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    // A fixed size and scale keep the amount of layout and drawing the same on any machine.
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    UIScreen::mainScreen()->setScale(1);
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    std::size_t rows = 0;
    for (auto _ : state) {
        auto page = std::make_shared<JVSHRoomSettingViewController>();
        page->setHomeId(h.homeId);
        page->setRoomId(h.roomId);
        window->setRootViewController(JVNavigationController::initWithRootViewController(page));
        window->layoutIfNeeded();
        benchmark::DoNotOptimize(ViewRenderer::snapshotScreen(1));
        rows = page->roomContent().size();
        // Taking the page down, and the main-queue work it leaves, is kept out of the measured
        // time.
        state.PauseTiming();
        window->setRootViewController(nullptr);
        NSRunLoop::runUntilIdle();
        state.ResumeTiming();
    }
    // 500 devices over 5 rooms make 100 rows; rows holds the last pass's count.
    if (rows != std::size_t(kDevices / kRooms))
        state.SkipWithError("the room's rows are not all there");
    state.counters["rooms_devices"] = double(rows);
}
BENCHMARK(BM_RoomSettingsOfA500DeviceHome)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
