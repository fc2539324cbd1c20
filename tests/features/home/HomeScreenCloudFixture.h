#pragma once
// The home tab's side screens against the local cloud: the device kit's
// fixture (an owner and a member of the home "Flat" with a lamp and a plug,
// the cache filled) plus a key window on a 375 x 667 screen with the app's
// strings, for screens driven through UITestDriver. Pictures named by URL
// load from the cloud as in the app; snapshots wait for them.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "features/home/JVSmartHouseHomeBiz.h"
#include "foundation/localization/JVLanguageLoader.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"
#include "tests/sdk/device/DeviceCloudFixture.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudDemo.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/webimage/JVWebImageAppSession.h"
#include "tests/support/ClockWaits.h"

struct HomeScreenCloudTest : DeviceCloudFixture {
    void SetUp() override
    {
        DeviceCloudFixture::SetUp();
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setSafeAreaInsets({});
        UIScreen::mainScreen()->setScale(1);
        appResources.emplace();
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        JVWebImageAppSession::install();
        JVWebImageManager::sharedManager()->memoryCache()->removeAll();
        JVWebImageManager::sharedManager()->diskCache()->removeAll();
    }
    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        JVWebImageManager::sharedManager()->setSessionConfigurationProvider({});
        JVWebImageManager::sharedManager()->memoryCache()->removeAll();
        window.reset();
        appResources.reset();
        JVSmartHouseHomeBiz::clearCacheHome();
        DeviceCloudFixture::TearDown();
        UIScreen::mainScreen()->reset();
    }
    void settle(double seconds = 0.6)
    {
        testsupport::advanceAfterLoads(*clock, seconds);
        NSRunLoop::runUntilIdle();
        clock->advance(0.01);
        NSRunLoop::runUntilIdle();
    }
    // Runs the loop (and the clock, for animations, while no cloud answer
    // is on its way) until `done` holds.
    bool until(const std::function<bool()>& done) { return testsupport::waitMovingClock(*clock, done, 0.05, 30.0); }
    // Loads the signed-in account's homes into the cache, as the app does.
    void loadHomes()
    {
        auto manager = std::make_shared<JarvoSmartHomeManager>();
        bool done = false;
        manager->getHomeListWithSuccess([&](const auto&) { done = true; }, [&](const NSError&) { done = true; });
        ASSERT_TRUE(until([&] { return done; }));
        JVHomeCacheService::sharedInstance()->drain();
        NSRunLoop::runUntilIdle();
    }
    // Taken once every picture the screen asked for has arrived or failed.
    UIImagePtr snapshot()
    {
        EXPECT_TRUE(NSRunLoop::runUntil([] { return JVWebImageManager::sharedManager()->runningLoadCount() == 0; }, 30.0));
        NSRunLoop::runUntilIdle();
        return ViewRenderer::snapshotScreen(1);
    }

    // Signs in as the local cloud's demo account, loads its homes (the demo
    // home and the holiday flat) and the demo home's detail, makes that home
    // current and answers its id.
    std::int64_t signInDemo()
    {
        auto demo = CloudDemo::seed(*cloud);
        EXPECT_TRUE(demo);
        auto session = cloud->openSession(demo->uid, kAppKey);
        EXPECT_TRUE(session);
        JarvoUser::resetWithUserInfo(cloud->loginResult(*demo, *session), 6);
        JVHomeCacheService::sharedInstance()->reset();
        loadHomes();
        auto homes = JVHomeCacheService::sharedInstance()->getHomeList();
        EXPECT_EQ(homes.size(), 2u) << "the demo home and the holiday flat";
        std::int64_t demoHome = 0;
        for (const auto& home : homes)
            if (home->name() == "Demo home")
                demoHome = home->homeId();
        EXPECT_NE(demoHome, 0);
        bool done = false;
        JarvoSmartHome::homeWithHomeId(demoHome)->getHomeDetailWithSuccess([&](const auto&) { done = true; },
            [&](const NSError&) { done = true; });
        EXPECT_TRUE(until([&] { return done; }));
        JVHomeCacheService::sharedInstance()->drain();
        JVSmartHouseHomeBiz::updateCacheHomeId(demoHome);
        NSRunLoop::runUntilIdle();
        return demoHome;
    }

    std::shared_ptr<UIWindow> window;
    std::optional<testsupport::ScopedAppResources> appResources;
};
