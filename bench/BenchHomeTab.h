// The home tab as the app runs it, for the benchmarks that drive it: the
// local cloud, a mosquitto broker and simulated lamps on loopback, the demo
// account's home grown to 500 devices, its list and detail already in the
// device kit's cache. The demo lamp answers over MQTT; two more lamps, of
// LAN versions 3.4 and 3.5, are linked over the LAN as the app links the
// devices that broadcast. Main thread only; nothing here runs inside a
// timed loop. Header-only, one per benchmark program.

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchCloudSdk.h"
#include "bench/BenchDemoPlugs.h"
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
#include "sdk/base/lan/JarvoSmartSocketChannel.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVLanDeviceLink.h"
#include "sdk/device/Service/JVSocketService.h"
#include "sdk/device/Service/JVSocketServiceLanLink.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"
#include "tools/devicesim/DeviceSimGateway.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

namespace benchhome {

inline constexpr const char* kAppKey = "benchappkey";
inline constexpr const char* kSecret = "benchsecret";
inline constexpr const char* kBundleId = "com.kalvor.smart";
inline constexpr const char* kLamp = "demo-lamp-0001";
inline constexpr const char* kLampName = "Living room lamp";
inline constexpr int kDevices = 500;
inline constexpr double kWaitSeconds = 60;

// One lamp linked over the LAN: its simulator, on an address of its own,
// since the LAN channel reaches every gateway on one port.
struct LanLamp {
    std::string devId;
    std::string name;
    std::string lpv;
    std::string localKey;
    std::string address;
    std::unique_ptr<DeviceSimGateway> gateway;
};

struct Rig {
    testsupport::TempDir dir;
    std::unique_ptr<LocalCloud> cloud;
    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::unique_ptr<DeviceSimMqttDevice> lamp;
    LanLamp lan34 { "bench-lan-lamp-34", "Hall lamp 3.4", "3.4", "34lamplocalkey01", "127.0.0.2", {} };
    LanLamp lan35 { "bench-lan-lamp-35", "Desk lamp 3.5", "3.5", "35lamplocalkey01", "127.0.0.3", {} };
    std::shared_ptr<JarvoSmartSocketChannel> lanChannel;
    std::shared_ptr<JVSocketService> lanService;
    std::shared_ptr<UIWindow> window;
    std::int64_t homeId { 0 };
    std::string error;

    // `beforeCache` runs first of all, so observers it adds hear the
    // device kit's notifications ahead of the objects the cache makes.
    explicit Rig(const std::function<void()>& beforeCache = {})
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        ProcessInfo::processInfo()->setDataRoot((dir.path() / "root").string());
        NSUserDefaults::resetStandardUserDefaults();
        JVSLKVOperator::createKVInstance();
        // The list layout: one tile a row, the lamps' with their quick switch.
        JVSLKVOperator::setNumberValue(Value(2), JVHomeListHandler::kSortTypeKey);
        JVSmartHouseDefaultUISkinImpl::bindDefaultSkin();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setScale(2);
        auto bundle = NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string());
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(bundle, "en");
        UIImage::addResourcePath(testsupport::sourceDir() / "app" / "bundle");
        if (beforeCache)
            beforeCache();
        if (!startCloud() || !signIn() || !fillCache() || !connectLamp() || !linkLanLamps())
            return;
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
    }

    ~Rig()
    {
        if (window)
            window->setRootViewController(nullptr);
        JVLanDeviceLink::install(nullptr);
        if (lanService)
            lanService->logoutAction();
        for (auto* l : { &lan34, &lan35 })
            if (l->gateway)
                l->gateway->stop();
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

    // The demo account, its home grown to 500 devices by the LAN lamps and
    // more plugs.
    bool signIn()
    {
        auto demo = CloudDemo::seed(*cloud);
        if (!demo)
            return fail("the demo account could not be seeded");
        auto lampRecord = cloud->store().device(kLamp);
        if (!lampRecord)
            return fail("the demo lamp is missing");
        homeId = lampRecord->homeId;
        for (auto* l : { &lan34, &lan35 }) {
            CloudDevice record;
            record.devId = l->devId;
            record.homeId = homeId;
            record.name = l->name;
            record.productId = "demo.lamp";
            record.localKey = l->localKey;
            record.dps = Value::dict({ { "1", false } });
            if (!cloud->store().putDevice(record))
                return fail("a LAN lamp could not be stored");
        }
        if (!benchplugs::putDemoPlugs(cloud->store(), homeId, 4, kDevices, "bench-plug-"))
            return fail("a plug could not be stored");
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
        broker.broker->setTunedForLoad(true);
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

    // Each LAN lamp's broadcast is handed to the LAN service, which links
    // it and reads its points.
    bool linkLanLamps()
    {
        lanChannel = JarvoSmartSocketChannel::create();
        lanService = std::make_shared<JVSocketService>();
        std::uint16_t port = 0;
        for (auto* l : { &lan34, &lan35 }) {
            DeviceSimProfile profile;
            profile.gwId = l->devId;
            profile.localKey = l->localKey;
            profile.lpv = l->lpv;
            profile.ip = l->address;
            profile.dps = Value::dict({ { "1", false } });
            l->gateway = std::make_unique<DeviceSimGateway>(profile);
            if (!l->gateway->start(l->address, port))
                return fail("a LAN lamp's simulator did not start");
            port = l->gateway->tcpPort();
        }
        lanChannel->setGatewayPort(port);
        lanService->setChannel(lanChannel);
        lanService->setUdpPorts({});
        lanService->loginAction();
        for (auto* l : { &lan34, &lan35 }) {
            JarvoSmartSocketReadModel broadcast;
            broadcast.setType(35);
            broadcast.setBody(l->gateway->broadcastBody(true));
            lanService->socket_didReceiveUdpData(*lanChannel, broadcast);
        }
        JVLanDeviceLink::install(std::make_shared<JVSocketServiceLanLink>(lanService));
        if (!NSRunLoop::runUntil([&] { return lanService->isLinked(lan34.devId) && lanService->isLinked(lan35.devId); },
                kWaitSeconds))
            return fail("the LAN lamps did not link");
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

    // Scrolls the page until the row showing `name` is on screen.
    bool scrollToTile(JVHomeIndexViewController& home, const std::string& name)
    {
        auto page = home.currentPage();
        if (!page || !page->tableView())
            return false;
        const auto& rows = page->rows();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            auto data = std::dynamic_pointer_cast<JVJXHomeDataEntity>(rows[row].data);
            if (data && data->name == name) {
                page->tableView()->scrollToRowAtIndexPath_atScrollPosition_animated(
                    NSIndexPath::indexPathForRow_inSection(long(row), 0), UITableViewScrollPosition::Middle, false);
                window->layoutIfNeeded();
                return tileNamed(home, name) != nullptr;
            }
        }
        return false;
    }

    // Whether the page's data shows the device named `name` switched on;
    // nullopt when no row shows it.
    static std::optional<bool> rowShowsOpen(JVHomeIndexViewController& home, const std::string& name)
    {
        auto page = home.currentPage();
        if (!page)
            return std::nullopt;
        for (const auto& row : page->rows()) {
            auto data = std::dynamic_pointer_cast<JVJXHomeDataEntity>(row.data);
            if (data && data->name == name)
                return data->isOpen;
        }
        return std::nullopt;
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

} // namespace benchhome
