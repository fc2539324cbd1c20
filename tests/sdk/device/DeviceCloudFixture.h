#pragma once
// The device kit against the local cloud: an owner signed in, one home with
// a lamp and a plug of products that carry a schema, a second account that
// is an ordinary member, and the kit's cache filled from the cloud. Helpers
// wait for the one answer of an operation and record where it ran.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVLanDeviceLink.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"

class DeviceCloudFixture : public ApiCloudFixture {
protected:
    static constexpr const char* kLamp = "lamp-1";
    static constexpr const char* kPlug = "plug-1";
    static constexpr const char* kKey = "0123456789abcdef";

    // How an operation ended: the number of answers, the error, whether
    // every answer came on the main queue.
    struct Answer {
        int successes { 0 };
        int failures { 0 };
        std::optional<NSError> error;
        bool onMain { true };
        int calls() const { return successes + failures; }
    };

    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        devicekit::resetKit();
        JVLanDeviceLink::install(nullptr);
        member = signIn("member-uid");
        owner = signIn("owner-uid");
        CloudHome home;
        home.ownerUid = "owner-uid";
        home.name = "Flat";
        homeId = *cloud->store().createHome(home);
        CloudHomeStore homes(cloud->store());
        ASSERT_TRUE(homes.putMember(homeId, "member-uid", CloudHomeStore::Role::Member));
        // Listed members carry a number, as the member calls give them.
        Value record = *homes.memberRecord(homeId, "member-uid");
        record.set("id", 8001);
        ASSERT_TRUE(cloud->store().putDocument("member", std::to_string(homeId) + "/member-uid", record));
        ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "lamp.p" }, { "name", "Lamp" },
            { "schemaInfo", Value::dict({ { "schema", devicekit::schemaJSON().toJSON() } }) } })));
        ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "plug.p" }, { "name", "Plug" },
            { "schemaInfo", Value::dict({ { "schema", devicekit::schemaJSON().toJSON() } }) } })));
        addCloudDevice(kLamp, "lamp.p", true);
        addCloudDevice(kPlug, "plug.p", true);
        JVHomeCacheService::sharedInstance()->updateHomesList(
            { JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", homeId }, { "name", "Flat" } })) });
        sync(kLamp);
        sync(kPlug);
        // The cache announces the synced devices from its queue.
        JVHomeCacheService::sharedInstance()->drain();
        NSRunLoop::runUntilIdle();
    }

    void TearDown() override
    {
        JVLanDeviceLink::install(nullptr);
        devicekit::resetKit();
        ApiCloudFixture::TearDown();
    }

    void addCloudDevice(const std::string& devId, const std::string& productId, bool online, Value extras = Value::dict())
    {
        CloudDevice device;
        device.devId = devId;
        device.homeId = homeId;
        device.name = devId;
        device.productId = productId;
        device.localKey = kKey;
        device.online = online;
        device.dps = Value::dict({ { "1", false }, { "2", 100 } });
        ASSERT_TRUE(cloud->store().putDevice(device));
        if (!extras.isEmpty()) {
            ASSERT_TRUE(CloudHomeStore(cloud->store()).putDeviceExtras(devId, extras));
        }
    }

    // Loads the device's record from the cloud into the kit's cache.
    void sync(const std::string& devId)
    {
        Answer a = wait([&](auto done, auto failed) { JarvoSmartDevice::syncDeviceInfoWithDevId(devId, homeId, done, failed); });
        ASSERT_EQ(a.successes, 1) << devId << ": " << (a.error ? a.error->message() : "");
    }

    void signInAs(const CloudSession& session, const std::string& uid)
    {
        JarvoUser::resetWithUserInfo(cloud->loginResult(*cloud->store().account(uid), session), 6);
    }

    // Runs `start(success, failure)` and waits until it answered, then a
    // little longer so that a second answer would be seen.
    template<class Start> Answer wait(Start start)
    {
        auto answer = std::make_shared<Answer>();
        start(
            [answer] {
                answer->successes++;
                answer->onMain = answer->onMain && DispatchQueue::isMainThread();
            },
            [answer](const NSError& e) {
                answer->failures++;
                answer->error = e;
                answer->onMain = answer->onMain && DispatchQueue::isMainThread();
            });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return answer->calls() > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        return *answer;
    }

    std::shared_ptr<JarvoSmartDevice> device(const std::string& devId)
    {
        return JarvoSmartDevice::deviceWithDeviceId(devId);
    }

    CloudDevice cloudDevice(const std::string& devId) { return cloud->store().device(devId).value_or(CloudDevice {}); }

    CloudSession owner;
    CloudSession member;
    std::int64_t homeId { 0 };
};
