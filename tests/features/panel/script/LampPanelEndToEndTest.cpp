// The demo lamp's script panel end to end: the local cloud describes and
// serves the bundle, the panel factory prepares and opens it on a warm
// bridge, the panel's tap goes out through the real device kit over
// mosquitto (TLS on loopback) to a simulated lamp, and the lamp's report
// comes back to the script as "dpDataChange" and redraws the panel.
#include <gtest/gtest.h>

#include "features/panel/screens/JVPanelLogHelper.h"
#include "features/panel/screens/JVPanelViewControllerFactory.h"
#include "features/panel/script/JVRCTPanelDeviceKitImpl.h"
#include "features/panel/script/JVRCTPanelViewController.h"
#include "features/panel/script/JVRCTPreloadBridge.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/NSBundle.h"
#include "platform/net/JVMosquittoClientSession.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

namespace {

constexpr const char* kKey = "0123456789abcdef";

class NoTracking : public JarvoSmartAPMEventProtocol {
public:
    void event(const std::string&, const Value&) override { }
};

class LampPanelEndToEndTest : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        JVSLKVOperator::createKVInstance();
        NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
        JVPanelLogHelper::setServiceLookup([t = std::make_shared<NoTracking>()] { return t; });
        devicekit::resetKit();

        // The cloud: the account's home, its lamp, the lamp's product and panel bundle.
        signIn("uid-lamp");
        auto home = cloud->store().createHome(CloudHome { 0, "uid-lamp", "Home", "", 0, 0 });
        ASSERT_TRUE(home);
        homeId = *home;
        CloudDevice lampRecord { "lamp1", homeId, "Desk lamp", "demo.lamp", kKey, true,
            Value::dict({ { "1", false }, { "2", 500 } }) };
        ASSERT_TRUE(cloud->store().putDevice(lampRecord));
        CloudPanelCalls::putProduct(*cloud, CloudPanelProduct { "demo.lamp", "demolamp", "1.0.0", "release", "RN",
                                                Value::dict(), 1, {} });
        ASSERT_TRUE(CloudPanelCalls::hostBundleFolder(*cloud,
            (testsupport::sourceDir() / "tools/cloud/bundles/demolamp_1.0.0").string()));

        // The app's cache holds the lamp as the cloud describes it, panel fields included.
        Value cloudJson = CloudHomeStore(cloud->store()).deviceJSON(lampRecord);
        ASSERT_EQ(cloudJson["uiType"], Value("RN"));
        Value record = devicekit::deviceJSON("lamp1", 2.2, kKey);
        for (const char* key : { "name", "productId", "uiId", "uiVersion", "uiPhase", "uiType", "i18nTime", "homeId" })
            record.set(key, cloudJson[key]);
        record.set("dps", Value::dict({ { "1", false }, { "2", 500 } }));
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", homeId }, { "name", "Home" } })) });
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(record) }, homeId);

        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, cache);
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_test_script_panel", "lamp1"));

        lamp = devicekit::simulatedDevice(broker, "lamp1", kKey, Value::dict({ { "1", false }, { "2", 500 } }));
        ASSERT_TRUE(lamp->start());
        ASSERT_TRUE(eventually([&] { return lamp->isReady(); }));

        JVRCTPanelDeviceKit::setShared(std::make_shared<JVRCTPanelDeviceKitImpl>());
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }

    void TearDown() override
    {
        window.reset();
        nav.reset();
        NSRunLoop::runUntilIdle();
        JVRCTPreloadBridge::clearWarmBridge();
        JVRCTPanelDeviceKit::setShared(nullptr);
        JVRCTPanelContext::setCurrentPanelContext(nullptr);
        lamp.reset();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        devicekit::resetKit();
        JVPanelLogHelper::setServiceLookup(nullptr);
        NSBundle::setMainBundle(nullptr);
        ApiCloudFixture::TearDown();
    }

    std::shared_ptr<JVRCTPanelViewController> openPanel()
    {
        std::optional<std::optional<NSError>> answer;
        JVPanelViewControllerFactory::gotoPanelViewControllerWithDevice(cache->getDeviceInfoWithDevId("lamp1"), nullptr,
            Value(), Value(), [&](const std::optional<NSError>& error) { answer = error; });
        std::shared_ptr<JVRCTPanelViewController> panel;
        eventually([&] {
            clock->advance(0.05);
            panel = std::dynamic_pointer_cast<JVRCTPanelViewController>(nav->topViewController());
            return answer.has_value() && panel && panel->rootView() && panel->rootView()->hasContent();
        });
        EXPECT_TRUE(answer.has_value() && !answer->has_value()) << (answer && *answer ? (*answer)->message() : "");
        return panel;
    }

    std::string text(const JVRCTPanelViewController& panel, const char* id)
    {
        auto label = std::dynamic_pointer_cast<UILabel>(panel.rootView()->viewWithAccessibilityIdentifier(id));
        return label ? label->text() : "<none>";
    }

    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::unique_ptr<DeviceSimMqttDevice> lamp;
    std::shared_ptr<UINavigationController> nav = std::make_shared<UINavigationController>();
    std::shared_ptr<UIWindow> window;
    std::int64_t homeId { 0 };
};

TEST_F(LampPanelEndToEndTest, TheLampsPanelSwitchesTheLampAndRedrawsFromItsReports)
{
    auto panel = openPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->rootView());
    EXPECT_TRUE(std::dynamic_pointer_cast<JVRCTPreloadBridge>(panel->bridge())) << "a business pack on a warm bridge";
    EXPECT_EQ(text(*panel, "lamp_name"), "Desk lamp");
    EXPECT_EQ(text(*panel, "lamp_state"), "Off");

    // The panel's own button: out through the kit, in through the lamp's report.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("lamp_power"));
    ASSERT_TRUE(eventually([&] { return !lamp->commands().empty(); }));
    EXPECT_EQ(lamp->dps()["1"], Value(true));
    ASSERT_TRUE(eventually([&] {
        panel->bridge()->waitForIdle();
        return text(*panel, "lamp_state") == "On";
    }));

    // Switched off at the lamp itself: only the report redraws the panel.
    ASSERT_TRUE(lamp->publishReport(Value::dict({ { "1", false } })));
    ASSERT_TRUE(eventually([&] {
        panel->bridge()->waitForIdle();
        return text(*panel, "lamp_state") == "Off";
    }));
    EXPECT_EQ(lamp->commands().size(), 1u);
}

} // namespace
