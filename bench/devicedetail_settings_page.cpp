// A device's settings page in a home of 500 devices and 50 groups, from the
// tap that opens it to its first frame: the page's rows built from the
// kit's cache (the home's detail loaded once from the local cloud), laid
// out and drawn headless, as a panel's "more" item opens it. The page's
// own cloud questions (offline support, partner services) are asked but
// not waited for, as on the phone. The budget is 100 ms.

#include <benchmark/benchmark.h>

#include "bench/BenchBigHome.h"
#include "bench/BenchMain.h"
#include "bench/BenchOwnerCloud.h"
#include "features/devicedetail/ui/JXDeviceDetailViewController.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "uikit/table/JVTableView.h"

namespace {

constexpr int kDevices = 500;
constexpr int kGroups = 50;
constexpr int kRooms = 5;
constexpr const char* kAppKey = "benchappkey";
constexpr const char* kSecret = "benchsecret";
// A device in the middle of the list, in a room, in no group.
constexpr const char* kDevice = "device250";

struct Rig {
    std::unique_ptr<LocalCloud> cloud;
    std::int64_t homeId { 0 };
    std::shared_ptr<UIWindow> window;
    std::string error;

    Rig()
    {
        auto started = benchcloud::startCloudWithOwner(kAppKey, kSecret);
        cloud = std::move(started.cloud);
        if (!started.error.empty()) {
            error = started.error;
            return;
        }
        homeId = benchhome::fill(*cloud, kDevices, kGroups, kRooms).homeId;
        bool done = false, failed = false;
        auto manager = std::make_shared<JarvoSmartHomeManager>();
        manager->getHomeListWithSuccess([&](const auto&) { done = true; }, [&](const NSError&) { failed = done = true; });
        NSRunLoop::runUntil([&] { return done; }, 60.0);
        done = false;
        JarvoSmartHome::homeWithHomeId(homeId)->getHomeDetailWithSuccess([&](const auto&) { done = true; },
            [&](const NSError&) { failed = done = true; });
        NSRunLoop::runUntil([&] { return done; }, 60.0);
        JVHomeCacheService::sharedInstance()->drain();
        if (failed || JarvoSmartHome::homeWithHomeId(homeId)->deviceList().size() != std::size_t(kDevices)) {
            error = "the home did not load whole";
            return;
        }
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(homeId);
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setScale(1);
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
    }

    ~Rig()
    {
        if (window)
            window->setRootViewController(nullptr);
        // The pages' questions answer before the cloud goes.
        NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, 10.0);
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        window.reset();
        NSRunLoop::runUntilIdle();
    }
};

std::unique_ptr<Rig>& rigHolder()
{
    static std::unique_ptr<Rig> rig;
    return rig;
}

void BM_SettingsPageOfADeviceInA500DeviceHome(benchmark::State& state)
{
    auto& rig = rigHolder();
    if (!rig)
        rig = std::make_unique<Rig>();
    if (!rig->error.empty()) {
        state.SkipWithError(rig->error.c_str());
        return;
    }
    auto cache = JVHomeCacheService::sharedInstance();
    std::size_t sections = 0;
    for (auto _ : state) {
        auto page = std::make_shared<JXDeviceDetailViewController>();
        page->setDevice(cache->getDeviceInfoWithDevId(kDevice));
        rig->window->setRootViewController(JVNavigationController::initWithRootViewController(page));
        rig->window->layoutIfNeeded();
        benchmark::DoNotOptimize(ViewRenderer::snapshotScreen(1));
        sections = page->tableView() ? std::size_t(page->tableView()->numberOfSections()) : 0;
        state.PauseTiming();
        rig->window->setRootViewController(nullptr);
        NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, 10.0);
        NSRunLoop::runUntilIdle();
        state.ResumeTiming();
    }
    if (sections == 0)
        state.SkipWithError("the page drew no rows");
    state.counters["sections"] = double(sections);
}
BENCHMARK(BM_SettingsPageOfADeviceInA500DeviceHome)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, [] { rigHolder().reset(); });
}
