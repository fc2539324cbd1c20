// The home tab follows the current home against the local cloud and
// mosquitto: a choice in the home switcher, a home added or removed by the
// cloud over MQTT (the current one removed: the alert names it), a new
// group's tile, and an MQTT reconnect, after which the home is fetched again.
#include <gtest/gtest.h>

#include "tests/sdk/base/mqtt/MqttAppConfig.h"
#include "tests/support/ClockWaits.h"

#include <memory>
#include <string>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/switcher/JVHomeDataManager.h"
#include "features/home/tab/JVHomeIndexContentViewController.h"
#include "features/home/tab/JVHomeIndexViewController.h"
#include "features/home/tab/JVSmartHouseImpl.h"
#include "features/home/tiles/JVHomeIndexDeviceNormalCellView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/Reachability.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Service/JVDeviceKitCloud.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "tests/features/home/HomeTabCloudFixture.h"
#include "tests/features/home/MqttHearing.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

constexpr const char* kFollowedLampName = "Living room lamp";
constexpr const char* kFollowedPlug = "demo-plug-0001";

class HomeTabFollow : public HomeTabCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        startHomeProcess();
        Reachability::setSource(std::make_shared<ManualReachabilitySource>(NetworkState::viaWiFi()));
        showAppWindow();
        ASSERT_NO_FATAL_FAILURE(signInDemo());
        // The switcher's drop-down is the app's one; it opens over this window.
        JVHomeDataManager::sharedInstance()->setHomeWindow(window);
        // The dispatcher loads a home the cloud announces, as in the app.
        JVMessageHandleService::sharedInstance()->setCloud(std::make_shared<JVDeviceKitCloud>());
        for (const auto& home : cloud->store().homes(account.uid))
            (home.name == "Demo home" ? demoHome : holidayFlat) = home.homeId;
        ASSERT_NE(demoHome, 0);
        ASSERT_NE(holidayFlat, 0);
    }

    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle(1);
        if (auto dropDown = JVHomeDataManager::sharedInstance()->homeManageView())
            dropDown->removeFromSuperview();
        JVHomeDataManager::sharedInstance()->setHomeWindow(nullptr);
        cloudSide.reset();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        JVMessageHandleService::sharedInstance()->setCloud(nullptr);
        window->setRootViewController(nullptr);
        NSRunLoop::runUntilIdle();
        UIImage::setResourcePaths({});
        Reachability::setSource(nullptr);
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(NSBundle::mainBundle(), "en");
        devicekit::resetKit();
        JVSmartHouseHomeBiz::clearCacheHome();
        JVSLKVOperator::removeValueForKey("isPositiveRemove");
        JarvoUser::clearUserInfo();
        ApiCloudFixture::TearDown();
        restoreHomeProcess();
    }

    // The tab once its channel is up and the demo home's lamp shows.
    std::shared_ptr<JVHomeIndexViewController> showConnectedTab()
    {
        EXPECT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, JVHomeCacheService::sharedInstance());
        config = mqttAppConfig(broker, "iOS_test_follow");
        channel->startConnectToHostWithMqttConfig(config);
        module = std::make_shared<JVSmartHouseImpl>();
        auto home = showModuleTab();
        EXPECT_TRUE(home);
        if (!home)
            return nullptr;
        EXPECT_TRUE(until([&] {
            return tileNamed(*home, kFollowedLampName) && !home->isLoading() && channel->isConnected()
                && !channel->devInfoForKey(kFollowedPlug).isNil();
        }));
        // A protocol nothing reads, on the home's topic, until one arrives.
        EXPECT_TRUE(hometest::waitUntilTheChannelHears(*channel, "/" + std::to_string(demoHome),
            [&] { return bool(cloudPublisher().publishHomeChange(demoHome, 9999, "probe", Value::dict())); }))
            << "nothing on the home's topic reached the app";
        settle(0.5);
        return home;
    }

    // Plays the cloud's side on the broker: home changes on "m/ug/<id>".
    DeviceSimMqttDevice& cloudPublisher()
    {
        if (!cloudSide) {
            cloudSide = devicekit::simulatedDevice(broker, "cloud-side", "0123456789abcdef", Value::dict());
            EXPECT_TRUE(cloudSide->start());
            EXPECT_TRUE(NSRunLoop::runUntil([&] { return cloudSide->isReady(); }, 60.0));
        }
        return *cloudSide;
    }

    // The tab shows `homeId`: its choice, the stored id and the top bar's name.
    bool showsHome(JVHomeIndexViewController& home, std::int64_t homeId, const std::string& name)
    {
        auto current = home.homeBiz()->currentHome();
        return current && current->homeId() == homeId && JVSmartHouseHomeBiz::cachedHomeId() == homeId
            && !home.isLoading() && UITestDriver::findViewWithText(name);
    }

    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    JarvoSmartMQTTConfigModel config;
    std::unique_ptr<DeviceSimMqttDevice> cloudSide;
    std::int64_t demoHome { 0 };
    std::int64_t holidayFlat { 0 };
};

TEST_F(HomeTabFollow, AChoiceInTheSwitcherShowsThatHomeAndBack)
{
    auto home = showConnectedTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(showsHome(*home, demoHome, "Demo home"));

    struct Step {
        const char* tapTitle;   // shown in the top bar
        const char* choose;
        std::int64_t* homeId;
        bool lampShows;
    };
    const Step steps[] = {
        { "Demo home", "Holiday flat", &holidayFlat, false },
        { "Holiday flat", "Demo home", &demoHome, true },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.choose);
        ASSERT_TRUE(UITestDriver::findViewWithText(step.tapTitle)) << "the top bar names the current home";
        // What the top bar's title opens (through the app's router, which
        // this program does not have).
        JVHomeDataManager::sharedInstance()->showHomeManageView();
        settle(0.5);
        auto dropDown = JVHomeDataManager::sharedInstance()->homeManageView();
        ASSERT_TRUE(dropDown && dropDown->window()) << "the switcher opened from the top bar";
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(step.choose) != nullptr; }));
        // The drop-down's row, not the top bar behind it.
        ASSERT_TRUE(UITestDriver::tapViewWithText(step.choose));
        ASSERT_TRUE(until([&] { return showsHome(*home, *step.homeId, step.choose); }))
            << "current " << (home->homeBiz()->currentHome() ? home->homeBiz()->currentHome()->homeId() : 0) << " stored "
            << JVSmartHouseHomeBiz::cachedHomeId().value_or(-1) << " written "
            << JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId() << " loading " << home->isLoading() << " named "
            << (UITestDriver::findViewWithText(step.choose) != nullptr) << " want " << *step.homeId;
        // The tiles follow the chosen home's detail, which comes after it.
        EXPECT_TRUE(until([&] { return (tileNamed(*home, kFollowedLampName) != nullptr) == step.lampShows; }))
            << (step.lampShows ? "the lamp's tile is back" : "the lamp's tile went with its home");
    }
}

TEST_F(HomeTabFollow, AHomeTheCloudAddsIsLoadedAndTheCurrentHomeStays)
{
    auto home = showConnectedTab();
    ASSERT_TRUE(home);
    const std::size_t listsBefore = cloud->receivedCount("jarvo.m.location.list");
    CloudHome cabin;
    cabin.ownerUid = account.uid;
    cabin.name = "Cabin";
    auto cabinId = cloud->store().createHome(cabin);
    ASSERT_TRUE(cabinId);

    ASSERT_TRUE(cloudPublisher().publishHomeChange(demoHome, 39, "add", Value::dict({ { "id", *cabinId } })));
    ASSERT_TRUE(until([&] { return cloud->receivedCount("jarvo.m.location.list") > listsBefore && !home->isLoading(); }))
        << "the tab loads the home list again";
    ASSERT_TRUE(until([&] { return tileNamed(*home, kFollowedLampName) != nullptr; }));
    EXPECT_TRUE(showsHome(*home, demoHome, "Demo home"));
    auto homes = home->homeBiz()->cachedHomes();
    EXPECT_EQ(homes.size(), 3u);
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("jv_remove_out_family_title"))) << "no alert for an addition";
}

TEST_F(HomeTabFollow, ANewGroupOfTheHomeGetsItsTileWhicheverWayItArrives)
{
    struct Case {
        const char* name;
        bool announcedOverMqtt;   // else the app itself creates it in the cloud
    };
    const Case cases[] = {
        { "Porch lights", true },
        { "Hall lights", false },
    };
    auto home = showConnectedTab();
    ASSERT_TRUE(home);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(tileNamed(*home, c.name));
        if (c.announcedOverMqtt) {
            CloudHomeStore homes(cloud->store());
            auto id = homes.createGroup(Value::dict({ { "name", c.name }, { "productId", "demo.lamp" },
                { "homeId", demoHome }, { "devIds", Value::array({ "demo-lamp-0001" }) } }));
            ASSERT_TRUE(id);
            ASSERT_TRUE(cloudPublisher().publishHomeChange(demoHome, 37, "add", Value::dict({ { "id", std::stoll(*id) } })));
        } else {
            bool created = false;
            JarvoSmartGroup::createGroupWithName(c.name, "demo.lamp", demoHome, { "demo-lamp-0001" },
                [&](const std::shared_ptr<JarvoSmartGroup>&) { created = true; },
                [](const NSError& e) { ADD_FAILURE() << e.description(); });
            ASSERT_TRUE(until([&] { return created; }));
        }
        EXPECT_TRUE(until([&] { return tileNamed(*home, c.name) != nullptr; }))
            << "the tab shows the new group without a reload\n" << UITestDriver::viewDump();
        EXPECT_TRUE(tileNamed(*home, kFollowedLampName)) << "the other tiles stay";
    }
}

TEST_F(HomeTabFollow, TheCurrentHomeRemovedElsewhereIsNamedInAnAlertAndTheNextHomeShows)
{
    auto home = showConnectedTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(CloudHomeStore(cloud->store()).removeHome(demoHome));

    ASSERT_TRUE(cloudPublisher().publishHomeChange(demoHome, 39, "del", Value::dict({ { "id", demoHome } })));
    const std::string title = jv_localized("jv_remove_out_family_title") + "\"Demo home\"";
    const std::string subtitle = jv_localized("jv_remove_out_family_subtitle");
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(title) && UITestDriver::findViewWithText(subtitle); }))
        << "the alert names the home";
    EXPECT_EQ(home->homeBiz()->currentHome() ? home->homeBiz()->currentHome()->homeId() : 0, holidayFlat)
        << "the first joined home took its place";

    // The next home loads under the alert; its loading cover may take the
    // touch until the cloud has answered, and a load that started late
    // waits on the clock: move it while waiting.
    std::string refused;
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] {
        window->layoutIfNeeded();
        auto tapped = UITestDriver::tapViewWithText("Close");
        if (!tapped)
            refused = tapped.error().description();
        return bool(tapped);
    }, 0.05, 60.0)) << refused << "\n" << UITestDriver::viewDump();
    settle(2.1);   // the first removal reloads the list after two seconds
    ASSERT_TRUE(until([&] { return showsHome(*home, holidayFlat, "Holiday flat"); }));
    EXPECT_TRUE(until([&] { return tileNamed(*home, kFollowedLampName) == nullptr; })) << "the lamp's tile went with its home";
    EXPECT_EQ(home->homeBiz()->cachedHomes().size(), 1u);
    EXPECT_FALSE(UITestDriver::findViewWithText(title)) << "shown once";
}

TEST_F(HomeTabFollow, AnMqttReconnectFetchesTheHomeAgain)
{
    auto home = showConnectedTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(tileNamed(*home, "Kitchen plug"));
    ASSERT_FALSE(tileNamed(*home, "Kitchen plug")->cellData()->isOpen);
    // Switched while the app was not listening: no report reaches it.
    auto plug = cloud->store().device(kFollowedPlug);
    plug->dps = Value::dict({ { "1", true } });
    ASSERT_TRUE(cloud->store().putDevice(*plug));
    settle(1);
    ASSERT_FALSE(tileNamed(*home, "Kitchen plug")->cellData()->isOpen);

    // A new connection replaces the old one, as after a network change.
    channel->startConnectToHostWithMqttConfig(config);
    ASSERT_TRUE(until([&] {
        auto tile = tileNamed(*home, "Kitchen plug");
        return channel->isConnected() && tile && tile->cellData()->isOpen;
    })) << "the tab fetched the home again once connected";
    EXPECT_TRUE(showsHome(*home, demoHome, "Demo home"));
}

} // namespace
