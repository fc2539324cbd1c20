#pragma once
// PushCloudFixture with a home of the signed-in account holding two
// devices, "dev-door" and "dev-window"; loadHome() brings a home into the
// app's cache as the home screen does, makeCurrent() makes it the current one;
// useAppStrings() gives screens the app's English texts until TearDown;
// openWindow() a white key window for them, settle() moves the clock.

#include "tests/support/ClockWaits.h"
#include <filesystem>
#include <string>
#include <unistd.h>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/localization/JVLanguageLoader.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/base/push/PushCloudFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"

class MessagesCloudFixture : public PushCloudFixture {
protected:
    void SetUp() override
    {
        PushCloudFixture::SetUp();
        homeId = createHome("Flat");
        ASSERT_GT(homeId, 0);
        // A device comes into a home's lists with its product.
        ASSERT_TRUE(CloudHomeStore(cloud->store()).putProduct(Value::dict({ { "id", "plug.p" }, { "name", "Plug" } })));
        for (auto [devId, name] : { std::pair { "dev-door", "Door" }, { "dev-window", "Window" } })
            putDevice(devId, homeId, name);
    }

    void TearDown() override
    {
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        if (!m_strings.empty()) {
            ProcessInfo::processInfo()->setBundleDirectory({});
            JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(NSBundle::mainBundle(), "en");
            std::filesystem::remove_all(m_strings);
        }
        PushCloudFixture::TearDown();
    }

    void openWindow()
    {
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
    }

    void settle(double seconds = 0.5)
    {
        testsupport::advanceAfterLoads(*clock, seconds);
        if (window)
            window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }

    // A home of the signed-in account; 0 when the store refused it.
    std::int64_t createHome(const std::string& name)
    {
        CloudHome home;
        home.ownerUid = kUid;
        home.name = name;
        auto id = cloud->store().createHome(home);
        return id ? *id : 0;
    }

    // A bundle of the app's English texts as the main bundle.
    void useAppStrings()
    {
        m_strings = std::filesystem::temp_directory_path() / ("jv-messages-strings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_strings / "en.lproj");
        std::filesystem::copy_file(testsupport::sourceDir() / "app/bundle/en.lproj/Localizable.strings",
            m_strings / "en.lproj/Localizable.strings", std::filesystem::copy_options::overwrite_existing);
        ProcessInfo::processInfo()->setBundleDirectory(m_strings.string());
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(NSBundle::bundleWithPath(m_strings.string()), "en");
    }

    void putDevice(const std::string& devId, std::int64_t home, const std::string& name)
    {
        CloudDevice device;
        device.devId = devId;
        device.homeId = home;
        device.name = name;
        device.productId = "plug.p";
        ASSERT_TRUE(cloud->store().putDevice(device));
    }

    bool loadHome(std::int64_t id)
    {
        bool done = false;
        bool ok = false;
        JarvoSmartHome::homeWithHomeId(id)->getHomeDetailWithSuccess([&](const auto&) { done = ok = true; },
            [&](const NSError&) { done = true; });
        if (!NSRunLoop::runUntil([&] { return done; }, 20) || !ok)
            return false;
        JVHomeCacheService::sharedInstance()->drain();
        NSRunLoop::runUntilIdle();
        return true;
    }

    bool makeCurrent(std::int64_t id)
    {
        if (!loadHome(id))
            return false;
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(id);
        return true;
    }

    // Runs one road that ends in done or failed.
    template<class Start>
    std::optional<NSError> run(Start start)
    {
        auto calls = std::make_shared<int>(0);
        auto error = std::make_shared<std::optional<NSError>>();
        start([calls] { ++*calls; }, [calls, error](const NSError& e) { ++*calls; *error = e; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return *calls > 0; }, 20));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(*calls, 1);
        return *error;
    }

    std::int64_t homeId { 0 };
    std::shared_ptr<UIWindow> window;

private:
    std::filesystem::path m_strings;
};
