#pragma once
// PushCloudFixture with a home of the signed-in account holding two
// devices, "dev-door" and "dev-window".

#include "tests/sdk/base/push/PushCloudFixture.h"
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
        for (auto [devId, name] : { std::pair { "dev-door", "Door" }, { "dev-window", "Window" } }) {
            CloudDevice device;
            device.devId = devId;
            device.homeId = homeId;
            device.name = name;
            ASSERT_TRUE(cloud->store().putDevice(device));
        }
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
