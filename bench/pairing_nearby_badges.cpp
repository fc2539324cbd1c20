// The radar page under many finds: 200 found entries passed through the
// search engine's merge (a quarter of them repeats of one device seen by a
// second technology) to the page, which places its badges, then the
// screen drawn headless (budget 20 ms); and one report of a mesh node to
// its batch's badge redrawn on screen (budget 5 ms).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "features/pairing/discovery/JVNearbyDeviceRadarViewController.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// Both benchmarks feed made-up device reports straight into the search engine behind a radar page,
// then draw the screen in the same thread. The setup here runs once per process and must come
// before a NearbyBenchScreen is made, since it prepares the main run loop, the key-value store,
// the search environment and the screen bounds. The first benchmark builds a new screen for each
// round, while the second keeps one screen and adds a node to it each round.
void nearbyBenchWorld()
{
    static bool done = [] {
        NSRunLoop::adoptCurrentThreadAsMain();
        auto root = std::filesystem::temp_directory_path() / "jv-bench-pairing-nearby";
        std::filesystem::create_directories(root);
        ProcessInfo::processInfo()->setDataRoot(root.string());
        JVSLKVOperator::createKVInstance();
        JVSearchActivatorEnvironment environment;
        // Fixed answers keep the run independent of the state of the machine's own radios.
        environment.isOnWifi = [] { return true; };
        environment.isBluetoothOn = [] { return true; };
        JVSearchActivatorEnvironment::install(environment);
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        return true;
    }();
    (void)done;
}

// Name, uuid and device id all come from the one uuid argument, so two entries made with the same
// uuid differ only in kind and activator bit.
JVActivatorDeviceModelPtr nearbyBenchEntry(std::uint64_t kind, std::int64_t bit, const std::string& uuid)
{
    auto entry = std::make_shared<JVActivatorDeviceModel>();
    entry->deviceModelType = kind;
    entry->activatorType = bit;
    entry->name = "Device " + uuid;
    entry->deviceModel = std::make_shared<JarvoSmartDeviceModel>();
    entry->deviceModel->setUuid(uuid);
    entry->deviceModel->setDevId("jv" + uuid);
    return entry;
}

struct NearbyBenchScreen {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVNearbyDeviceRadarViewController> radar;
    NearbyBenchScreen()
    {
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        radar = std::make_shared<JVNearbyDeviceRadarViewController>();
        window->setRootViewController(JVNavigationController::initWithRootViewController(radar));
        window->layoutIfNeeded();
    }
    // The run loop is drained while window and radar are still held, so work queued by removing
    // the page runs before they are released.
    ~NearbyBenchScreen()
    {
        window->setRootViewController(nullptr);
        NSRunLoop::runUntilIdle();
    }
};

void BM_200FoundEntriesMergedAndDrawnAsBadges(benchmark::State& state)
{
    nearbyBenchWorld();
    std::vector<JVActivatorDeviceModelPtr> finds;
    // Multiples of 3 become the 50 Bluetooth entries (u0, u3, up to u147), and the other 100 are
    // Wi-Fi entries.
    for (int i = 0; i < 150; ++i)
        finds.push_back(nearbyBenchEntry(i % 3 == 0 ? JVActivatorKindBleWifi6 : JVActivatorKindWifi,
            i % 3 == 0 ? JVASActivatorBle : JVASActivatorEZ, "u" + std::to_string(i)));
    // These uuids, 0 to 147 in steps of 3, are exactly the Bluetooth ones above, so 200 reports
    // hold 150 distinct devices.
    for (int i = 0; i < 50; ++i)
        finds.push_back(nearbyBenchEntry(JVActivatorKindWifi, JVASActivatorAuto, "u" + std::to_string(i * 3)));
    for (auto _ : state) {
        // Each round needs an empty engine, or the entries of the round before would already be
        // there to merge with. Building the page is kept out of the time.
        state.PauseTiming();
        auto screen = std::make_unique<NearbyBenchScreen>();
        auto engine = screen->radar->addDevicesContext()->activatorService();
        state.ResumeTiming();
        for (const auto& entry : finds)
            engine->deviceUpdate(entry);
        screen->window->layoutIfNeeded();
        benchmark::DoNotOptimize(ViewRenderer::snapshotScreen(1));
        if (screen->radar->allDeviceArr().size() != 150 || screen->radar->badgeCount() != 11)
            state.SkipWithError("the finds did not merge into 150 entries and 11 badges");
        state.PauseTiming();
        screen.reset();
        // The entries are reused by the next round, so the views they hold from the destroyed page
        // are dropped first.
        for (auto& entry : finds)
            entry->deviceView.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_200FoundEntriesMergedAndDrawnAsBadges)->Unit(benchmark::kMillisecond);

void BM_AReportToItsRedrawnBadge(benchmark::State& state)
{
    nearbyBenchWorld();
    NearbyBenchScreen screen;
    auto engine = screen.radar->addDevicesContext()->activatorService();
    engine->deviceUpdate(nearbyBenchEntry(JVActivatorKindBleMesh, JVASActivatorBleMesh, "mesh0"));
    benchmark::DoNotOptimize(ViewRenderer::snapshotScreen(1));
    // mesh0 was reported before the loop, so the rounds send mesh1, mesh2 and so on: each report
    // is a new node, never a repeat.
    int n = 1;
    for (auto _ : state) {
        engine->deviceUpdate(nearbyBenchEntry(JVActivatorKindBleMesh, JVASActivatorBleMesh, "mesh" + std::to_string(n++)));
        benchmark::DoNotOptimize(ViewRenderer::snapshotScreen(1));
    }
    if (screen.radar->badgeCount() != 1)
        state.SkipWithError("a mesh batch should keep one badge");
}
BENCHMARK(BM_AReportToItsRedrawnBadge)->Unit(benchmark::kMillisecond);

} // namespace
