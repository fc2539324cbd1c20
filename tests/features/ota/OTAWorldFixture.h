#pragma once
// The firmware upgrade's whole world on loopback: the local cloud with its
// mosquitto (TLS, logins and topic rights kept by the cloud), an account
// with a lamp of the demo lamp's product (whose catalogue the demo seeds),
// the SDK signed in and its device channel connected as the app, and the
// simulated lamp on the broker with the login the cloud hands out. Upgrade
// screens open in a headless key window, on the manual clock.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "features/ota/general/JVOTAGeneralController.h"
#include "features/ota/service/JVOTAGeneralProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/net/JVMosquittoClientSession.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "tests/sdk/device/DeviceKitBrokerWorld.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/AppResources.h"
#include "tests/support/ClockWaits.h"
#include "sdk/base/api/JarvoApi.h"
#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tests/tools/cloud/CloudOwnerHome.h"
#include "tests/tools/cloud/CloudSdkPointing.h"
#include "tools/cloud/CloudFirmwareCalls.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/alert/JVAlertView.h"

// The manual clock comes before the cloud, whose time-outs run on it.
struct OTAWorldClock {
    std::shared_ptr<ManualClock> clock = ManualClock::install(1'700'000'000.0);
};

class OTAWorldFixture : protected OTAWorldClock, public CloudBrokerTestFixture {
protected:
    static constexpr const char* kOTALamp = "ota-lamp-0001";

    void SetUp() override
    {
        CloudBrokerTestFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(putAccountAndLamp());
        broker = startBroker();
        ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
        pointSdkAtCloud();
        ASSERT_NO_FATAL_FAILURE(signInAndSync());
        ASSERT_NO_FATAL_FAILURE(connectKit());
        lamp = startDevice(kOTALamp, access().deviceLogin(kOTALamp));
        ASSERT_TRUE(eventually([&] { return lamp->isReady(); })) << broker->log();
        resources.emplace();
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        settle();
    }

    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle(1);
        // A success message still up when a test ends (its upgrade's report
        // came during the settle) would outlive the window.
        if (window && JVProgressHUD::hideAllHUDFor(window))
            settle(JVProgressHUD::kFadeDuration + 0.1);
        if (window)
            window->setRootViewController(nullptr);
        window.reset();
        nav.reset();
        service.reset();
        NSRunLoop::runUntilIdle();
        resources.reset();
        lamp.reset();
        devicekit::endBrokerWorld(channel, cloud);
        CloudBrokerTestFixture::TearDown();
        clock.reset();
    }

    void settle(double seconds = 0.5)
    {
        testsupport::advanceAfterLoads(*clock, seconds);
        if (window)
            window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }

    // Waits for real answers (the cloud, the broker) while the clock moves.
    bool until(const std::function<bool()>& done)
    {
        bool ok = testsupport::waitMovingClock(*clock, [&] {
            if (window)
                window->layoutIfNeeded();
            return done();
        });
        NSRunLoop::runUntilIdle();
        return ok;
    }

    bool shows(const std::string& key) { return UITestDriver::findViewWithText(jv_localized(key)) != nullptr; }

    void tap(const std::string& key)
    {
        // An alert takes taps once it has come in.
        settle(1);
        auto tapped = UITestDriver::tapViewWithText(jv_localized(key));
        ASSERT_TRUE(tapped) << key << ": " << tapped.error().description() << "\n" << UITestDriver::viewDump();
        settle();
    }

    // A manual check from the settings page opens the upgrade screen.
    std::shared_ptr<JVOTAGeneralController> openUpgradeScreen()
    {
        service = std::make_shared<JVOTAGeneralProtocolImpl>();
        auto model = JarvoSmartDevice::deviceWithDeviceId(kOTALamp)->deviceModel();
        service->checkFirmwareUpgrade(model, true, 0);
        std::shared_ptr<JVOTAGeneralController> screen;
        EXPECT_TRUE(until([&] {
            screen = std::dynamic_pointer_cast<JVOTAGeneralController>(nav->topViewController());
            return screen != nullptr;
        })) << UITestDriver::viewDump();
        settle(1);
        return screen;
    }

    // The upgrade button, its warning, and "start".
    void startFromButton()
    {
        window->layoutIfNeeded();
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("ota_upgrade")) << UITestDriver::viewDump();
        settle();
        ASSERT_TRUE(shows("ota_update_warning")) << UITestDriver::viewDump();
        tap("ota_update_begin");
    }

    Value cloudModule(std::int64_t type)
    {
        Value modules = cloud.firmware().modulesOf(kOTALamp);
        for (const auto& m : modules.arrayValue())
            if (m["type"].intValue() == type)
                return m;
        return Value();
    }

    void publishMcu(const std::string& version)
    {
        Bytes file(4096);
        for (std::size_t i = 0; i < file.size(); ++i)
            file[i] = std::uint8_t(i * 13 + 5);
        ASSERT_TRUE(cloud.firmware().publishFirmware("demo.lamp", Value::dict({ { "type", 9 }, { "version", version },
            { "fromVersion", "1.0.0" }, { "typeDesc", "MCU" }, { "desc", "Smoother dimming" }, { "upgradeType", 0 },
            { "controlType", false }, { "upgradingDesc", "Upgrading the MCU" } }), file));
    }

    std::unique_ptr<DeviceSimBroker> broker;
    std::unique_ptr<DeviceSimMqttDevice> lamp;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::shared_ptr<JVOTAGeneralProtocolImpl> service;
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    std::int64_t homeId { 0 };
    Value user;

private:
    void putAccountAndLamp()
    {
        ASSERT_NO_FATAL_FAILURE(putOwnerWithHome(cloud, "ota", "Workshop", owner, homeId));
        CloudDevice device;
        device.devId = kOTALamp;
        device.homeId = homeId;
        device.name = "Desk lamp";
        device.productId = "demo.lamp";
        device.localKey = "0123456789abcdef";
        device.online = true;
        device.dps = Value::dict({ { "1", true }, { "2", 500 } });
        ASSERT_TRUE(cloud.store().putDevice(device));
        // A Wi-Fi module that names its version takes the typed firmware calls.
        ASSERT_TRUE(CloudHomeStore(cloud.store()).putDeviceExtras(kOTALamp, Value::dict({ { "moduleMap",
            Value::dict({ { "wifi", Value::dict({ { "isOnline", true }, { "pv", "2.2" }, { "verSw", "1.0.0" },
                                      { "cadv", "1.0.0" } }) } }) } })));
        // The session's broker login is in the broker's files from its start.
        auto session = cloud.openSession(owner.uid, app.appKey);
        ASSERT_TRUE(session);
        user = cloud.loginResult(owner, *session);
    }

    void pointSdkAtCloud() { ::pointSdkAtCloud(cloud, app); }

    void signInAndSync()
    {
        devicekit::signInAndSync(user, *cache, homeId, "Workshop", kOTALamp);
    }

    void connectKit()
    {
        channel = devicekit::connectChannel(user,
            { cloud.caCertificatePem(), brokerOptions.address, brokerOptions.port, mqttLogin(user), "iOS_ota_world" }, cache);
        ASSERT_TRUE(eventually([&] { return channel->isConnected() && !channel->devInfoForKey(kOTALamp).isNil(); }))
            << broker->log();
        auto marker = devicekit::subscribeMarker(*channel, kOTALamp);
        ASSERT_TRUE(eventually([&] { return marker->has_value(); }));
    }

    CloudAccount owner;
};
