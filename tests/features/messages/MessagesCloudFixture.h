#pragma once
// PushCloudFixture with a home of the signed-in account holding two
// devices, "dev-door" and "dev-window"; loadHome() brings a home into the
// app's cache as the home screen does, makeCurrent() makes it the current one.

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/base/push/PushCloudFixture.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"

class MessagesCloudFixture : public PushCloudFixture {
protected:
    void SetUp() override
    {
        PushCloudFixture::SetUp();
        CloudHome home;
        home.ownerUid = kUid;
        home.name = "Flat";
        auto id = cloud->store().createHome(home);
        ASSERT_TRUE(id);
        homeId = *id;
        // A device comes into a home's lists with its product.
        ASSERT_TRUE(CloudHomeStore(cloud->store()).putProduct(Value::dict({ { "id", "plug.p" }, { "name", "Plug" } })));
        for (auto [devId, name] : { std::pair { "dev-door", "Door" }, { "dev-window", "Window" } })
            putDevice(devId, homeId, name);
    }

    void TearDown() override
    {
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        PushCloudFixture::TearDown();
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
};
