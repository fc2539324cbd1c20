// The home tab as the app runs it, against the local cloud, a mosquitto
// broker and a simulated lamp on loopback: the demo account's home grown to
// 500 devices, its list and detail already in the device kit's cache.
//   - TabFromCachedDetailToFirstFrame: the tab's controller is made and put
//     in the window, laid out and drawn once: the first full frame (goal
//     under 300 ms). The cloud's answers that follow are let in between
//     iterations, outside the measured time.
//   - QuickSwitchToRedrawnTile: a tap on the lamp's quick switch, until the
//     simulated lamp's report has come back through the broker and the
//     redrawn tile shows the new state (goal: median under 100 ms).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchCloudSdk.h"
#include "bench/BenchMqttWorld.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/model/JVHomeListHandler.h"
#include "features/home/skin/JVSmartHouseDefaultUISkinImpl.h"
#include "features/home/tab/JVHomeIndexContentViewController.h"
#include "features/home/tab/JVHomeIndexViewController.h"
#include "features/home/tab/JVSmartHouseImpl.h"
#include "features/home/tiles/JVHomeIndexDeviceNormalCellView.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/JVLanguageLoader.h"
#include "modulekit/JVTabItemAttribute.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

namespace {

constexpr const char* kAppKey = "benchappkey";
constexpr const char* kSecret = "benchsecret";
constexpr const char* kBundleId = "com.kalvor.smart";
constexpr const char* kLamp = "demo-lamp-0001";
constexpr const char* kLampName = "Living room lamp";
constexpr int kDevices = 500;
constexpr double kWaitSeconds = 60;

struct Rig {
    testsupport::TempDir dir;
    std::unique_ptr<LocalCloud> cloud;
    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::unique_ptr<DeviceSimMqttDevice> lamp;
    std::shared_ptr<UIWindow> window;
    std::int64_t homeId { 0 };
    std::string error;

    Rig()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        ProcessInfo::processInfo()->setDataRoot((dir.path() / "root").string());
        NSUserDefaults::resetStandardUserDefaults();
        JVSLKVOperator::createKVInstance();
        // The list layout: one tile a row, the lamp's with its quick switch.
        JVSLKVOperator::setNumberValue(Value(2), JVHomeListHandler::kSortTypeKey);
        JVSmartHouseDefaultUISkinImpl::bindDefaultSkin();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setScale(2);
        auto bundle = NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string());
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(bundle, "en");
        UIImage::addResourcePath(testsupport::sourceDir() / "app" / "bundle");
        if (!startCloud() || !signIn() || !fillCache() || !connectLamp())
            return;
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
    }

    ~Rig()
    {
        if (window)
            window->setRootViewController(nullptr);
        lamp.reset();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        if (cloud)
            cloud->stop();
    }

    bool fail(std::string why)
    {
        error = std::move(why);
        return false;
    }

    bool startCloud()
    {
        cloud = std::make_unique<LocalCloud>(LocalCloudOptions {});
        if (!cloud->start() || !cloud->registerApp(kAppKey, kSecret, kBundleId))
            return fail("the local cloud did not start");
        benchcloud::pointSdkAtCloud(*cloud, kAppKey, kSecret, kBundleId);
        return true;
    }

    // The demo account, its home grown to 500 devices by more plugs.
    bool signIn()
    {
        auto demo = CloudDemo::seed(*cloud);
        if (!demo)
            return fail("the demo account could not be seeded");
        auto lampRecord = cloud->store().device(kLamp);
        if (!lampRecord)
            return fail("the demo lamp is missing");
        homeId = lampRecord->homeId;
        for (int i = 2; i < kDevices; ++i) {
            CloudDevice plug;
            plug.devId = "bench-plug-" + std::to_string(i);
            plug.homeId = homeId;
            plug.name = "Plug " + std::to_string(i);
            plug.productId = "demo.plug";
            plug.localKey = "0123456789abcdef";
            plug.dps = Value::dict({ { "1", i % 2 == 0 } });
            if (!cloud->store().putDevice(plug))
                return fail("a plug could not be stored");
        }
        auto session = cloud->openSession(demo->uid, kAppKey);
        if (!session)
            return fail("no session");
        JarvoUser::resetWithUserInfo(cloud->loginResult(*demo, *session), 6);
        return true;
    }

    // The home list and the home's detail, as an earlier run left them.
    bool fillCache()
    {
        auto manager = std::make_shared<JarvoSmartHomeManager>();
        bool listed = false, detailed = false;
        manager->getHomeListWithSuccess([&](const auto&) { listed = true; }, [&](const NSError&) { listed = true; });
        if (!NSRunLoop::runUntil([&] { return listed; }, kWaitSeconds))
            return fail("no home list");
        JVHomeCacheService::sharedInstance()->drain();
        JarvoSmartHome::homeWithHomeId(homeId)->getHomeDetailWithSuccess([&](const auto&) { detailed = true; },
            [&](const NSError&) { detailed = true; });
        if (!NSRunLoop::runUntil([&] { return detailed; }, kWaitSeconds))
            return fail("no home detail");
        JVHomeCacheService::sharedInstance()->drain();
        JVSmartHouseHomeBiz::updateCacheHomeId(homeId);
        NSRunLoop::runUntilIdle();
        if (JarvoSmartHome::homeWithHomeId(homeId)->deviceList().size() != std::size_t(kDevices))
            return fail("the cache does not hold the 500 devices");
        return true;
    }

    bool connectLamp()
    {
        if (auto started = broker.broker->start(); !started)
            return fail("mosquitto: " + started.error().description());
        channel = devicekit::kitChannelTo(broker, JVHomeCacheService::sharedInstance());
        benchmqtt::startConnect(*channel, MqttTestBroker::kHostName, broker.broker->port(), "iOS_bench_home",
            MqttTestBroker::kAppUser, MqttTestBroker::kAppPassword);
        lamp = devicekit::simulatedDevice(broker, kLamp, cloud->store().device(kLamp)->localKey,
            Value::dict({ { "1", true }, { "2", 500 } }));
        if (!lamp->start() || !NSRunLoop::runUntil([&] { return lamp->isReady(); }, kWaitSeconds))
            return fail("the simulated lamp did not connect");
        if (!NSRunLoop::runUntil([&] { return channel->isConnected() && !channel->devInfoForKey(kLamp).isNil(); },
                kWaitSeconds))
            return fail("the app's channel did not connect holding the lamp");
        return true;
    }

    // Makes the tab and puts it in the window, as the tab bar does.
    std::shared_ptr<JVHomeIndexViewController> showTab()
    {
        JVSmartHouseImpl module;
        auto items = module.registModuleTabItems();
        if (!items || items->empty())
            return nullptr;
        auto nav = std::dynamic_pointer_cast<UINavigationController>((*items)[0]->viewController());
        if (!nav)
            return nullptr;
        window->setRootViewController(nav);
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<JVHomeIndexViewController>(nav->viewControllers().front());
    }

    // Lets the tab's cloud calls answer, so none runs into a later iteration.
    bool settled(JVHomeIndexViewController& home)
    {
        return NSRunLoop::runUntil([&] {
            window->layoutIfNeeded();
            return home.homeBiz()->currentHome() && !home.isLoading() && tileNamed(home, kLampName);
        }, kWaitSeconds);
    }

    // The row showing `name` is found in the page's data, so only that
    // row's tile is laid out.
    static std::shared_ptr<JVHomeIndexDeviceNormalCellView> tileNamed(JVHomeIndexViewController& home,
        const std::string& name)
    {
        auto page = home.currentPage();
        if (!page)
            return nullptr;
        const auto& rows = page->rows();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            auto data = std::dynamic_pointer_cast<JVJXHomeDataEntity>(rows[row].data);
            if (data && data->name == name)
                return std::dynamic_pointer_cast<JVHomeIndexDeviceNormalCellView>(page->componentViewAtRow(row));
        }
        return nullptr;
    }
};

Rig& rig()
{
    static Rig shared;
    return shared;
}

void BM_TabFromCachedDetailToFirstFrame(benchmark::State& state)
{
    Rig& r = rig();
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    std::size_t rows = 0;
    for (auto _ : state) {
        auto home = r.showTab();
        if (!home) {
            state.SkipWithError("the home module made no tab");
            return;
        }
        benchmark::DoNotOptimize(ViewRenderer::snapshot(*r.window, 2));
        state.PauseTiming();
        auto page = home->currentPage();
        rows = page ? page->rows().size() : 0;
        if (rows == 0) {
            state.SkipWithError("the first frame showed no tiles from the cache");
            return;
        }
        if (!r.settled(*home)) {
            state.SkipWithError("the tab's cloud calls did not answer");
            return;
        }
        r.window->setRootViewController(nullptr);
        NSRunLoop::runUntilIdle();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_TabFromCachedDetailToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QuickSwitchToRedrawnTile(benchmark::State& state)
{
    Rig& r = rig();
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    auto home = r.showTab();
    if (!home || !r.settled(*home)) {
        state.SkipWithError("the tab did not load");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto tile = Rig::tileNamed(*home, kLampName);
        // The switch takes taps again once its press animation is over.
        if (!tile || !NSRunLoop::runUntil([&] {
                tile = Rig::tileNamed(*home, kLampName);
                return tile && tile->quickSwitchButton()->isUserInteractionEnabled();
            }, kWaitSeconds)) {
            state.SkipWithError("the lamp's tile is gone");
            return;
        }
        bool wanted = !tile->cellData()->isOpen;
        state.ResumeTiming();
        if (!UITestDriver::tapView(*tile->quickSwitchButton())) {
            state.SkipWithError("the switch could not be tapped");
            return;
        }
        if (!NSRunLoop::runUntil([&] {
                auto now = Rig::tileNamed(*home, kLampName);
                return now && now->cellData()->isOpen == wanted && r.lamp->dps()["1"] == Value(wanted);
            }, kWaitSeconds)) {
            state.SkipWithError("the lamp's report did not reach the tile");
            return;
        }
        r.window->layoutIfNeeded();
        benchmark::DoNotOptimize(ViewRenderer::snapshot(*r.window, 2));
    }
    r.window->setRootViewController(nullptr);
    NSRunLoop::runUntilIdle();
}
BENCHMARK(BM_QuickSwitchToRedrawnTile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(30)
    ->ReportAggregatesOnly(true);

} // namespace
