// The home tab with the demo account's three homes against the local cloud:
// a home's loaded detail moves it in the home list, so the current home must
// be known by its id. Switching to the third home names it and shows its
// tiles; a device paired into it gets its tile without a reload; a detail
// answer of a home switched away from, landing after the switch, changes
// neither the tiles nor the name.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/switcher/JVHomeDataManager.h"
#include "features/home/switcher/JVHomeManageView.h"
#include "features/home/tab/JVHomeIndexContentViewController.h"
#include "features/home/tab/JVHomeIndexViewController.h"
#include "features/home/tab/JVSmartHouseImpl.h"
#include "features/home/tiles/JVHomeIndexDeviceNormalCellView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/Reachability.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/features/home/HomeTabCloudFixture.h"
#include "tools/cloud/CloudBleMeshDemo.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

constexpr const char* kDemoHome = "Demo home";
constexpr const char* kFlat = "Holiday flat";
constexpr const char* kGarden = CloudBleMeshDemo::kHomeName;
constexpr const char* kHomeNames[] = { kDemoHome, kFlat, kGarden };

class HomeTabThreeHomes : public HomeTabCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        startHomeProcess();
        Reachability::setSource(std::make_shared<ManualReachabilitySource>(NetworkState::viaWiFi()));
        showAppWindow();
        ASSERT_NO_FATAL_FAILURE(signInDemo());
        ASSERT_TRUE(CloudBleMeshDemo::seed(*cloud));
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
        if (home)
            EXPECT_TRUE(until([&] { return tileNamed(*home, "Living room lamp") && !home->isLoading(); }));
        return home;
    }

    std::shared_ptr<JVHomeIndexDeviceNormalCellView> tileNamed(JVHomeIndexViewController& home, const std::string& name)
    {
        auto page = home.currentPage();
        if (!page)
            return nullptr;
        for (std::size_t row = 0; row < page->rows().size(); ++row) {
            auto tile = std::dynamic_pointer_cast<JVHomeIndexDeviceNormalCellView>(page->componentViewAtRow(row));
            if (tile && tile->cellData() && tile->cellData()->name == name)
                return tile;
        }
        return nullptr;
    }

    // The home switcher's row, as the top bar's title opens it.
    void choose(const std::string& name)
    {
        JVHomeDataManager::sharedInstance()->showHomeManageView();
        settle(0.5);
        auto dropDown = JVHomeDataManager::sharedInstance()->homeManageView();
        ASSERT_TRUE(dropDown && dropDown->window());
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(name) != nullptr; }));
        ASSERT_TRUE(UITestDriver::tapViewWithText(name));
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
    struct Pairing {
        const char* name;
        const char* devId;
        Value extras;
        // How the pairing reads the new device back into the cache.
        std::function<void(const std::string& devId, std::int64_t homeId, std::function<void()> done)> readBack;
    };
    const Pairing pairings[] = {
        { "Porch lamp", "garden-porch-01", Value::dict(),
            [](const std::string& devId, std::int64_t homeId, std::function<void()> done) {
                JarvoSmartDevice::syncDeviceInfoWithDevId(devId, homeId, done,
                    [done](const NSError& e) { ADD_FAILURE() << e.description(); done(); });
            } },
        // As the mesh activation card does once the cloud registered the node.
        { "Shed light", "vmeshdemo-shed", Value::dict({ { "meshId", CloudBleMeshDemo::kMeshId },
              { "parentId", CloudBleMeshDemo::kMeshId }, { "nodeId", "05" }, { "uuid", "meshshed01" },
              { "meshCategory", "1001" }, { "capability", 1 << 11 }, { "attribute", 1 << 12 } }),
            [](const std::string& devId, std::int64_t, std::function<void()> done) {
                JarvoSmartDevice::syncSubDeviceInfoWithGatewayId(CloudBleMeshDemo::kMeshId, devId, done,
                    [done](const NSError& e) { ADD_FAILURE() << e.description(); done(); });
            } },
    };
    auto home = showTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(names(*home, demoHome, kDemoHome)) << seen(*home);

    ASSERT_NO_FATAL_FAILURE(choose(kGarden));
    ASSERT_TRUE(until([&] { return tileNamed(*home, "Hall light") && !home->isLoading(); })) << UITestDriver::viewDump();
    EXPECT_TRUE(names(*home, garden, kGarden)) << "the loaded detail moved it in the list: " << seen(*home);
    EXPECT_FALSE(tileNamed(*home, "Living room lamp"));

    for (const auto& pairing : pairings) {
        SCOPED_TRACE(pairing.name);
        ASSERT_FALSE(tileNamed(*home, pairing.name));
        const std::string product = pairing.extras.count() ? CloudBleMeshDemo::kNodeProductId : "demo.lamp";
        ASSERT_TRUE(putDevice(pairing.devId, garden, pairing.name, product, pairing.extras));
        bool read = false;
        pairing.readBack(pairing.devId, garden, [&] { read = true; });
        ASSERT_TRUE(until([&] { return read; }));
        EXPECT_TRUE(until([&] { return tileNamed(*home, pairing.name) != nullptr; }))
            << "the new device's tile shows without a reload\n" << UITestDriver::viewDump();
        EXPECT_TRUE(tileNamed(*home, "Hall light")) << "the other tiles stay";
        EXPECT_TRUE(names(*home, garden, kGarden)) << seen(*home);
    }
}

TEST_F(HomeTabThreeHomes, ADetailAnswerOfTheHomeLeftBehindLandsAfterTheSwitchAndChangesNothing)
{
    auto home = showTab();
    ASSERT_TRUE(home);
    // The flat's detail (one batch call) stays in flight.
    cloud->injectFault(CloudFault::make("jarvo.m.api.batch.invoke", CloudFault::Kind::Hold));
    ASSERT_NO_FATAL_FAILURE(choose(kFlat));
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; }));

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

    // The flat, chosen again, shows itself.
    ASSERT_NO_FATAL_FAILURE(choose(kFlat));
    EXPECT_TRUE(until([&] { return tileNamed(*home, "Flat heater") && !home->isLoading(); }));
    EXPECT_TRUE(names(*home, flat, kFlat)) << seen(*home);
    EXPECT_FALSE(tileNamed(*home, "Hall light"));
}

} // namespace
