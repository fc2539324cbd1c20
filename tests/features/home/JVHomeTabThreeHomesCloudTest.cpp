// The home tab with the demo account's three homes against the local cloud:
// a home's loaded detail moves it in the home list, so the current home must
// be known by its id. Switching to the third home names it and shows its
// tiles; a device paired into the current home (bound over Wi-Fi, or a node
// the mesh activation card registered) gets its tile without a reload, and
// a mesh node's tile reads online as the seeded ones do; a detail answer of
// a home switched away from, landing after the switch, changes neither the
// tiles nor the name.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/camera/coachmark/JVSmartBussniessMaskProtocolImpl.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/switcher/JVHomeDataManager.h"
#include "features/home/switcher/JVHomeManageView.h"
#include "features/home/tab/JVHomeIndexContentViewController.h"
#include "features/home/tab/JVHomeIndexViewController.h"
#include "features/home/tab/JVSmartHouseImpl.h"
#include "features/home/tiles/JVHomeIndexDeviceNormalCellView.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVSmartBusinessMaskModuleProtocol.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/Reachability.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVMultiCameraSettings.h"
#include "sdk/mesh/blemesh/JVBlueMeshService.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"
#include "tests/features/home/HomeTabCloudFixture.h"
#include "tools/cloud/CloudBleMeshDemo.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudSigMeshDemo.h"
#include "tools/cloud/CloudStore.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// A failed step fails the test and ends the pairing.
std::function<void(const NSError&)> failed(std::function<void()> done)
{
    return [done](const NSError& e) {
        ADD_FAILURE() << e.description();
        done();
    };
}

constexpr const char* kDemoHome = "Demo home";
constexpr const char* kFlat = "Holiday flat";
constexpr const char* kGarden = CloudBleMeshDemo::kHomeName;
constexpr const char* kHomeNames[] = { kDemoHome, kFlat, kGarden };

class HomeTabThreeHomes : public HomeTabCloudFixture {
public:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        startHomeProcess();
        Reachability::setSource(std::make_shared<ManualReachabilitySource>(NetworkState::viaWiFi()));
        showAppWindow();
        ASSERT_NO_FATAL_FAILURE(signInDemo());
        ASSERT_TRUE(CloudBleMeshDemo::seed(*cloud));
        ASSERT_TRUE(CloudSigMeshDemo::seed(*cloud));
        JVHomeDataManager::sharedInstance()->setHomeWindow(window);
        for (const auto& home : cloud->store().homes(account.uid)) {
            if (home.name == kDemoHome)
                demoHome = home.homeId;
            else if (home.name == kFlat)
                flat = home.homeId;
            else if (home.name == kGarden)
                garden = home.homeId;
        }
        ASSERT_TRUE(demoHome && flat && garden);
        // The flat gets a tile of its own, so its page cannot pass for another's.
        ASSERT_TRUE(putDevice("flat-heater-01", flat, "Flat heater", "demo.plug", Value::dict()));
    }

    void TearDown() override
    {
        cloud->releaseHeld();
        NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, 5.0);
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle(1);
        if (auto dropDown = JVHomeDataManager::sharedInstance()->homeManageView())
            dropDown->removeFromSuperview();
        JVHomeDataManager::sharedInstance()->setHomeWindow(nullptr);
        window->setRootViewController(nullptr);
        NSRunLoop::runUntilIdle();
        UIImage::setResourcePaths({});
        Reachability::setSource(nullptr);
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(NSBundle::mainBundle(), "en");
        devicekit::resetKit();
        JVSmartHouseHomeBiz::clearCacheHome();
        JarvoUser::clearUserInfo();
        ApiCloudFixture::TearDown();
        restoreHomeProcess();
    }

    bool putDevice(const std::string& devId, std::int64_t homeId, const std::string& name, const std::string& product,
        const Value& extras)
    {
        CloudDevice device;
        device.devId = devId;
        device.homeId = homeId;
        device.name = name;
        device.productId = product;
        device.localKey = "0123456789abcdef";
        device.dps = Value::dict({ { "1", false } });
        if (!cloud->store().putDevice(device))
            return false;
        return extras.count() == 0 || bool(CloudHomeStore(cloud->store()).putDeviceExtras(devId, extras));
    }

    std::shared_ptr<JVHomeIndexViewController> showTab()
    {
        module = std::make_shared<JVSmartHouseImpl>();
        auto home = showModuleTab();
        EXPECT_TRUE(home);
        if (home) {
            EXPECT_TRUE(until([&] { return tileNamed(*home, "Living room lamp") && !home->isLoading(); }));
        }
        return home;
    }

    // The home switcher's row, as the top bar's title opens it.
    void choose(const std::string& name)
    {
        JVHomeDataManager::sharedInstance()->showHomeManageView();
        settle(0.5);
        auto dropDown = JVHomeDataManager::sharedInstance()->homeManageView();
        ASSERT_TRUE(dropDown && dropDown->window());
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(name) != nullptr; }));
        auto tapped = UITestDriver::tapViewWithText(name);
        ASSERT_TRUE(tapped) << (tapped ? "" : tapped.error().localizedDescription());
        settle(0.5);
        ASSERT_FALSE(dropDown->window()) << "the switcher closes on a choice";
    }

    // What the user sees names `homeId` and no other home, and the tab
    // holds it as the current one.
    bool names(JVHomeIndexViewController& home, std::int64_t homeId, const std::string& name)
    {
        auto current = home.homeBiz()->currentHome();
        if (!current || current->homeId() != homeId || JVSmartHouseHomeBiz::cachedHomeId() != homeId)
            return false;
        for (const char* other : kHomeNames)
            if ((UITestDriver::findViewWithText(other) != nullptr) != (other == name))
                return false;
        return true;
    }

    std::string seen(JVHomeIndexViewController& home)
    {
        auto current = home.homeBiz()->currentHome();
        std::string text = "current " + (current ? current->name() : std::string("none")) + ", shown:";
        for (const char* other : kHomeNames)
            if (UITestDriver::findViewWithText(other))
                text += std::string(" ") + other;
        return text;
    }

    std::int64_t demoHome { 0 };
    std::int64_t flat { 0 };
    std::int64_t garden { 0 };
};

TEST_F(HomeTabThreeHomes, TheThirdHomeChosenStaysNamedAndADevicePairedIntoItGetsItsTile)
{
    auto home = showTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(names(*home, demoHome, kDemoHome)) << seen(*home);

    ASSERT_NO_FATAL_FAILURE(choose(kGarden));
    ASSERT_TRUE(until([&] { return tileNamed(*home, "Hall light") && !home->isLoading(); })) << UITestDriver::viewDump();
    EXPECT_TRUE(names(*home, garden, kGarden)) << "its loaded detail did not change the name: " << seen(*home);
    EXPECT_FALSE(tileNamed(*home, "Living room lamp"));

    struct Pairing {
        const char* tile;
        std::int64_t HomeTabThreeHomes::*home;
        const char* homeName;
        // What the pairing's last step does: bind or register the device,
        // then read it back into the cache.
        std::function<void(HomeTabThreeHomes&, std::function<void()> done)> pair;
        // A SIG node's tile follows the phone's radio, which no test radio
        // reaches here: it reads offline, as the demo SIG light beside it.
        bool online { true };
    };
    const Pairing pairings[] = {
        { "Porch lamp", &HomeTabThreeHomes::garden, kGarden,
            [](HomeTabThreeHomes& t, std::function<void()> done) {
                ASSERT_TRUE(t.putDevice("garden-porch-01", t.garden, "Porch lamp", "demo.lamp", Value::dict()));
                JarvoSmartDevice::syncDeviceInfoWithDevId("garden-porch-01", t.garden, done, failed(done));
            } },
        // The mesh activation card: a node number, then the node's registration.
        { "Mesh light", &HomeTabThreeHomes::garden, kGarden,
            [](HomeTabThreeHomes& t, std::function<void()> done) {
                auto mesh = JarvoSmartBleMesh::bleMeshWithMeshId(CloudBleMeshDemo::kMeshId, t.garden);
                mesh->meshService()->getMeshAddressFromServerByMeshId(CloudBleMeshDemo::kMeshId,
                    [mesh, garden = t.garden, done](std::int64_t node) {
                        mesh->addSubDevice("meshfresh01", garden, "key-meshfresh01", unsigned(node),
                            CloudBleMeshDemo::kNodeProductId, "1.2",
                            [mesh, done](const std::string&, const std::string&) { done(); }, failed(done));
                    },
                    failed(done));
            } },
        { "SIG mesh light", &HomeTabThreeHomes::demoHome, kDemoHome,
            [](HomeTabThreeHomes& t, std::function<void()> done) {
                auto mesh = JarvoSmartBleMesh::bleMeshWithMeshId(CloudSigMeshDemo::kMeshId, t.demoHome);
                mesh->getSIGMeshNodeAddressFromServer(
                    [mesh, done](std::int64_t address) {
                        char nodeId[8];
                        std::snprintf(nodeId, sizeof nodeId, "%04x", unsigned(address));
                        mesh->addSIGMeshSubDevice("dc234d0000f10101sigl0002", "00112233445566778899aabbccddeeff", nodeId,
                            "sigl0001", "0102", "dc234d0000f1", false, "07d0", "07d0",
                            [mesh, done](const std::string&, const std::string&) { done(); }, failed(done));
                    },
                    failed(done));
            },
            false },
    };
    for (const auto& pairing : pairings) {
        SCOPED_TRACE(pairing.tile);
        if (!names(*home, this->*pairing.home, pairing.homeName)) {
            ASSERT_NO_FATAL_FAILURE(choose(pairing.homeName));
            ASSERT_TRUE(until([&] { return names(*home, this->*pairing.home, pairing.homeName) && !home->isLoading(); }))
                << seen(*home);
        }
        ASSERT_FALSE(tileNamed(*home, pairing.tile));
        bool paired = false;
        pairing.pair(*this, [&] { paired = true; });
        ASSERT_TRUE(until([&] { return paired; }));
        EXPECT_TRUE(until([&] { return tileNamed(*home, pairing.tile) != nullptr; }))
            << "the new device's tile shows without a reload\n" << UITestDriver::viewDump();
        auto tile = tileNamed(*home, pairing.tile);
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->cellData()->isOnline, pairing.online) << "reachable as the home's other devices of its kind are";
        // Its own status line says so.
        bool saysOffline = false;
        for (const auto& item : tile->cellData()->statusData)
            saysOffline = saysOffline || item.statusTitle == jv_localized("devicelist_offline_remind");
        EXPECT_EQ(saysOffline, !pairing.online);
        EXPECT_TRUE(names(*home, this->*pairing.home, pairing.homeName)) << seen(*home);
    }
}

// The loading cover takes every touch, tab bar included, until the load
// answers; a load that hangs ends at its time-out, and only then can the
// user choose another home. The hung answer, released later, shows nothing.
TEST_F(HomeTabThreeHomes, AHungDetailLoadCoversTheScreenUntilItsTimeOutAndItsLateAnswerChangesNothing)
{
    auto home = showTab();
    ASSERT_TRUE(home);
    auto cover = home->loadingWindow();
    ASSERT_TRUE(cover);
    EXPECT_TRUE(cover->isHidden()) << "no cover once the home has loaded";
    // The flat's detail (one batch call) stays in flight.
    cloud->injectFault(CloudFault::make("jarvo.m.api.batch.invoke", CloudFault::Kind::Hold));
    ASSERT_NO_FATAL_FAILURE(choose(kFlat));
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; }));

    EXPECT_TRUE(home->isLoading());
    EXPECT_FALSE(cover->isHidden());
    EXPECT_EQ(cover->frame(), UIScreen::mainScreen()->bounds());
    CGRect screen = UIScreen::mainScreen()->bounds();
    EXPECT_EQ(UIWindow::windowAtPoint({ screen.midX(), screen.maxY() - 10 }), cover) << "down to where the tab bar sits";
    EXPECT_FALSE(UITestDriver::tapView(*home->actionTopBarView())) << "the home switcher cannot be reached";

    // The platform clock passes the request's time-out: the load fails and the cover goes.
    settle(JarvoApi::kAttemptTimeout + 1);
    ASSERT_TRUE(until([&] { return !home->isLoading(); })) << UITestDriver::viewDump();
    EXPECT_TRUE(cover->isHidden());
    EXPECT_TRUE(until([&] { return names(*home, demoHome, kDemoHome); })) << "back to the home that loaded last: " << seen(*home);
    // The failure is told in an alert, which the user closes.
    const std::string confirm = jv_localized("jv_alert_confirm");
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(confirm) != nullptr; })) << UITestDriver::viewDump();
    ASSERT_TRUE(UITestDriver::tapViewWithText(confirm));
    settle(1);

    ASSERT_NO_FATAL_FAILURE(choose(kGarden));
    ASSERT_TRUE(until([&] { return tileNamed(*home, "Hall light") && !home->isLoading(); })) << UITestDriver::viewDump();
    ASSERT_TRUE(names(*home, garden, kGarden)) << seen(*home);

    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 0 && JarvoApi::callsInFlight() == 0; }));
    settle(1);
    EXPECT_TRUE(tileNamed(*home, "Hall light") && tileNamed(*home, "Garden light"))
        << "the chosen home's tiles stay\n" << UITestDriver::viewDump();
    EXPECT_FALSE(tileNamed(*home, "Flat heater")) << "the flat's late answer shows none of its tiles";
    EXPECT_TRUE(names(*home, garden, kGarden)) << seen(*home);
    EXPECT_FALSE(home->isLoading());
    EXPECT_TRUE(cover->isHidden());

    // The flat, chosen again, shows itself.
    ASSERT_NO_FATAL_FAILURE(choose(kFlat));
    EXPECT_TRUE(until([&] { return tileNamed(*home, "Flat heater") && !home->isLoading(); }));
    EXPECT_TRUE(names(*home, flat, kFlat)) << seen(*home);
    EXPECT_FALSE(tileNamed(*home, "Hall light"));
}

} // namespace

// The roads that left the room strip and the page 44 points low: a home
// switched, the list scrolled, a pull let go, another tab and back. After
// each, the strip sits where it sat, the first tile under it, and the page
// keeps the safe area the window gives it.
TEST_F(HomeTabThreeHomes, AfterASwitchAScrollAPullAndAnotherTabTheStripAndTilesStayInPlace)
{
    module = std::make_shared<JVSmartHouseImpl>();
    auto items = module->registModuleTabItems();
    ASSERT_TRUE(items && items->size() == 1);
    auto homeNav = (*items)[0]->viewController();
    auto other = std::make_shared<UINavigationController>();
    other->setViewControllers({ std::make_shared<UIViewController>() });
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({ homeNav, other });
    window->setRootViewController(tabs);
    settle();
    auto nav = std::dynamic_pointer_cast<UINavigationController>(homeNav);
    ASSERT_TRUE(nav);
    auto home = std::dynamic_pointer_cast<JVHomeIndexViewController>(nav->viewControllers().front());
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] { return tileNamed(*home, "Living room lamp") && !home->isLoading(); }));

    struct Place {
        CGRect strip, tile;
        double safeTop;
    };
    auto place = [&]() -> std::optional<Place> {
        auto strip = UITestDriver::findViewWithText("All devices");
        auto tile = tileNamed(*home, "Living room lamp");
        if (!strip || !tile)
            return std::nullopt;
        return Place { strip->convertRect_toView(strip->bounds(), nullptr), tile->convertRect_toView(tile->bounds(), nullptr),
            home->view()->safeAreaInsets().top };
    };
    auto first = place();
    ASSERT_TRUE(first) << UITestDriver::viewDump();
    auto expectInPlace = [&](const char* after) {
        auto now = place();
        ASSERT_TRUE(now) << after;
        EXPECT_NEAR(now->strip.origin.y, first->strip.origin.y, 0.5) << after;
        EXPECT_NEAR(now->tile.origin.y, first->tile.origin.y, 0.5) << after;
        EXPECT_GE(now->tile.origin.y, now->strip.origin.y + now->strip.size.height - 0.5) << after << ": the tile under the strip";
        EXPECT_NEAR(now->safeTop, first->safeTop, 0.5) << after;
    };

    ASSERT_NO_FATAL_FAILURE(choose(kFlat));
    ASSERT_TRUE(until([&] { return names(*home, flat, kFlat) && !home->isLoading(); })) << seen(*home);
    ASSERT_NO_FATAL_FAILURE(choose(kDemoHome));
    ASSERT_TRUE(until([&] { return names(*home, demoHome, kDemoHome) && tileNamed(*home, "Living room lamp") && !home->isLoading(); }));
    expectInPlace("a home switched there and back");

    CGPoint middle = { 187, first->tile.origin.y + first->tile.size.height / 2 };
    ASSERT_TRUE(UITestDriver::drag(middle, { middle.x, middle.y - 40 }, 10, 0.3));
    settle(2);
    ASSERT_TRUE(UITestDriver::drag({ middle.x, middle.y - 40 }, middle, 10, 0.3));
    settle(2);
    expectInPlace("scrolled and back");

    ASSERT_TRUE(UITestDriver::drag(middle, { middle.x, middle.y + 150 }, 15, 0.6));
    settle(1);
    ASSERT_TRUE(until([&] { return !home->isLoading(); }));
    settle(12);
    expectInPlace("a pull let go, once its refresh ended");

    tabs->setSelectedIndex(1);
    settle();
    tabs->setSelectedIndex(0);
    settle();
    expectInPlace("another tab and back");
}

// The multi-camera coach mark waits on the cloud's switch and threshold.
// When they come after a home of cameras was shown (a slow answer), the
// mark is offered as they come, not on the next visit of the page.
TEST_F(HomeTabThreeHomes, TheCameraCoachMarkShowsWhenItsSettingsComeAfterTheHomeOfCameras)
{
    using Mask = JVSmartBusinessMaskModuleProtocol;
    ASSERT_TRUE(CloudCameraDemo::seed(*cloud, { 17199, 17200 }));
    JVSLKVOperator::removeValueForKeys({ Mask::kSwitchKey, Mask::kThresholdKey, Mask::kShownUsersKey });
    JVModule::registService(JVSmartBussniessMaskProtocolImpl::kClassName, Mask::kProtocolName);
    struct Unregister {
        ~Unregister()
        {
            JVModule::moduleService()->unregistServiceOfProtocol(Mask::kProtocolName);
            JVSLKVOperator::removeValueForKeys({ Mask::kSwitchKey, Mask::kThresholdKey, Mask::kShownUsersKey });
        }
    } unregister;
    cloud->injectFault(CloudFault::make(JVMultiCameraSettings::kConfigApi, CloudFault::Kind::Hold).repeat(-1));
    auto home = showTab();
    ASSERT_TRUE(home);
    // Under a tab bar, as the app has it: the mark darkens the bar too.
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({ home->navigationController(), std::make_shared<UIViewController>() });
    window->setRootViewController(tabs);
    settle();
    ASSERT_NO_FATAL_FAILURE(choose(CloudCameraDemo::kHome));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Front porch camera") && !home->isLoading(); }))
        << UITestDriver::viewDump();
    auto know = [] { return UITestDriver::findViewWithText("Got it"); };
    EXPECT_FALSE(know()) << "without its settings the mark waits";
    ASSERT_GE(cloud->heldCount(), 1u);

    cloud->clearFaults();
    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return know() != nullptr; })) << "the settings came: the mark shows over the home of cameras";
    ASSERT_TRUE(UITestDriver::tapView(*know()));
    settle(0.5);
    EXPECT_FALSE(know());
}
