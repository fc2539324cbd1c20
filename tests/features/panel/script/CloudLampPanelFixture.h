#pragma once
// A script panel of a lamp, opened for real: the local cloud holds the
// lamp, its product and its bundle, the device kit's cache holds the lamp
// as the cloud describes it, and the kit's channel speaks over mosquitto
// (TLS on loopback) to a simulated lamp. A suite's SetUp calls the steps in
// order, each under ASSERT_NO_FATAL_FAILURE; TearDown undoes them all.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "features/panel/screens/JVPanelLogHelper.h"
#include "features/panel/script/JVRCTPanelContext.h"
#include "features/panel/script/JVRCTPanelDeviceKitImpl.h"
#include "features/panel/script/JVRCTPreloadBridge.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/TestSupport.h"
#include "uikit/core/alert/JVAlertView.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

class CloudLampPanelFixture : public ApiCloudFixture {
protected:
    static constexpr const char* kLampKey = "0123456789abcdef";

    struct LampPanel {
        std::string uid;
        std::string name;
        std::string productId;
        std::string uiId;
        std::string bundleFolder; // under the source tree
    };

    // The app's bundle in place and panel tracking answered by nobody.
    void usePanelApp()
    {
        NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
        JVPanelLogHelper::setServiceLookup([t = std::make_shared<NoTracking>()] { return t; });
        devicekit::resetKit();
    }

    // Signs `lamp.uid` in, gives it a home with the lamp (switch off,
    // brightness 500) and hosts the lamp's panel; the cache holds the
    // lamp's cloud record, `extra` fields over it.
    void putLamp(const LampPanel& lamp, const Value& extra = Value::dict())
    {
        signIn(lamp.uid);
        auto home = cloud->store().createHome(CloudHome { 0, lamp.uid, "Home", "", 0, 0 });
        ASSERT_TRUE(home);
        homeId = *home;
        CloudDevice lampRecord { "lamp1", homeId, lamp.name, lamp.productId, kLampKey, true,
            Value::dict({ { "1", false }, { "2", 500 } }) };
        ASSERT_TRUE(cloud->store().putDevice(lampRecord));
        CloudPanelCalls::putProduct(*cloud, CloudPanelProduct { lamp.productId, lamp.uiId, "1.0.0", "release", "RN",
                                                Value::dict(), 1, {} });
        ASSERT_TRUE(CloudPanelCalls::hostBundleFolder(*cloud, (testsupport::sourceDir() / lamp.bundleFolder).string()));

        Value cloudJson = CloudHomeStore(cloud->store()).deviceJSON(lampRecord);
        ASSERT_EQ(cloudJson["uiType"], Value("RN"));
        Value record = devicekit::deviceJSON("lamp1", 2.2, kLampKey);
        for (const char* key : { "name", "productId", "uiId", "uiVersion", "uiPhase", "uiType", "i18nTime", "homeId" })
            record.set(key, cloudJson[key]);
        for (const auto& [key, value] : extra.dictionaryValue())
            record.set(key, value);
        record.set("dps", Value::dict({ { "1", false }, { "2", 500 } }));
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", homeId }, { "name", "Home" } })) });
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(record) }, homeId);
    }

    // The kit's channel connected as the app, the simulated lamp ready, and
    // panels speaking through the kit.
    void connectLamp(const std::string& clientId)
    {
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, cache);
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, clientId, "lamp1"));
        lamp = devicekit::simulatedDevice(broker, "lamp1", kLampKey, Value::dict({ { "1", false }, { "2", 500 } }));
        ASSERT_TRUE(lamp->start());
        ASSERT_TRUE(eventually([&] { return lamp->isReady(); }));
        JVRCTPanelDeviceKit::setShared(std::make_shared<JVRCTPanelDeviceKitImpl>());
    }

    // A key window whose navigation has a screen under the panels to come.
    void showWindow()
    {
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }

    void TearDown() override
    {
        closeWindow();
        stopLamp();
        ApiCloudFixture::TearDown();
    }

    void closeWindow()
    {
        // A message still up (a device that did not answer) outlives no test.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        if (clock)
            clock->advance(1);
        NSRunLoop::runUntilIdle();
        window.reset();
        nav.reset();
        NSRunLoop::runUntilIdle();
        JVRCTPreloadBridge::clearWarmBridge();
        JVRCTPanelDeviceKit::setShared(nullptr);
    }

    void stopLamp()
    {
        JVRCTPanelContext::setCurrentPanelContext(nullptr);
        lamp.reset();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        devicekit::resetKit();
        JVPanelLogHelper::setServiceLookup(nullptr);
        NSBundle::setMainBundle(nullptr);
    }

    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::unique_ptr<DeviceSimMqttDevice> lamp;
    std::shared_ptr<UINavigationController> nav = std::make_shared<UINavigationController>();
    std::shared_ptr<UIWindow> window;
    std::int64_t homeId { 0 };

private:
    class NoTracking : public JarvoSmartAPMEventProtocol {
    public:
        void event(const std::string&, const Value&) override { }
    };
};
