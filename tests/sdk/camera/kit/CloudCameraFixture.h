#pragma once
// The local cloud with the demo account signed in and its camera home
// seeded (plans, seven days of recordings and events), the porch, garage
// and hall cameras in the device cache, in UTC unless a test picks a zone.
// Shared by the kit's cloud-manager tests and the recordings pages' tests.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/foundation/NSTimeZone.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudStore.h"

class CloudCameraFixture : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        NSTimeZone::setDefaultTimeZone(NSTimeZone::UTC());
        ApiCloudFixture::SetUp();
        ASSERT_TRUE(CloudDemo::seed(*cloud));
        ASSERT_TRUE(CloudCameraDemo::seed(*cloud, { 17199, 17200 }));
        auto account = cloud->store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
        ASSERT_TRUE(account);
        auto session = cloud->openSession(account->uid, kAppKey);
        ASSERT_TRUE(session);
        JarvoUser::resetWithUserInfo(cloud->loginResult(*account, *session), 6);
        devicekit::resetKit();
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> cameras;
        for (const char* devId : { "camsim-porch-01", "camsim-garage-01", "camsim-hall-01" }) {
            Value json = devicekit::deviceJSON(devId);
            json.set("productId", "camsim.any");
            json.set("uuid", devId);
            cameras.push_back(JarvoSmartDeviceModel::fromJSON(json));
        }
        auto cache = JVHomeCacheService::sharedInstance();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        cache->updateDeviceList(cameras, 1);
        cache->drain();
    }
    void TearDown() override
    {
        devicekit::resetKit();
        ApiCloudFixture::TearDown();
        NSTimeZone::setDefaultTimeZone(std::nullopt);
    }

    template <typename T>
    static T waitFor(std::shared_ptr<std::optional<T>> box)
    {
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return box->has_value(); }, 30));
        return box->value_or(T {});
    }
};
