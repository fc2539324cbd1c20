#pragma once
// The robot-cleaner kit against the local cloud: the device kit's owner and
// member (DeviceCloudFixture) with a robot in their home and a robot in a
// stranger's home, and helpers that wait for the kit's one answer.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "foundation/crypto/MessageDigest.h"
#include "platform/foundation/Hex.h"
#include "sdk/sweeper/JarvoSmartSweeper.h"
#include "tests/sdk/device/DeviceCloudFixture.h"
#include "tools/cloud/CloudRobotStore.h"

class SweeperCloudFixture : public DeviceCloudFixture {
protected:
    static constexpr const char* kRobot = "robot-1";
    static constexpr const char* kStrangerRobot = "robot-9";

    struct DataAnswer {
        int calls { 0 };
        Bytes data;
        std::optional<NSError> error;
        bool onMain { true };
    };

    void SetUp() override
    {
        DeviceCloudFixture::SetUp();
        addCloudDevice(kRobot, "lamp.p", true);
        sync(kRobot);
        CloudHome other;
        other.ownerUid = "stranger-uid";
        other.name = "Elsewhere";
        auto otherHome = cloud->store().createHome(other);
        ASSERT_TRUE(otherHome);
        CloudDevice foreign;
        foreign.devId = kStrangerRobot;
        foreign.homeId = *otherHome;
        foreign.name = "Their robot";
        foreign.productId = "lamp.p";
        foreign.localKey = kKey;
        ASSERT_TRUE(cloud->store().putDevice(foreign));
        JVHomeCacheService::sharedInstance()->drain();
        NSRunLoop::runUntilIdle();
    }

    // The store's copy of a file, as the robot's upload leaves it.
    void storeFile(const std::string& path, const std::string& content)
    {
        ASSERT_TRUE(cloud->store().putObject(std::string("robot") + path, Bytes(content.begin(), content.end()),
            "application/octet-stream", clock->wallNow()));
    }

    std::optional<std::string> loadConfig(JarvoSmartSweeper& sweeper, const std::string& devId = kRobot,
        std::optional<NSError>* failure = nullptr)
    {
        int calls = 0;
        std::optional<std::string> bucket;
        sweeper.initCloudConfigWithDevId(devId, [&](std::optional<std::string> b, std::optional<NSError> e) {
            ++calls;
            bucket = b;
            if (failure)
                *failure = e;
        });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return calls > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(calls, 1);
        return bucket;
    }

    DataAnswer download(JarvoSmartSweeper& sweeper, const std::string& path)
    {
        auto answer = std::make_shared<DataAnswer>();
        sweeper.getSweeperDataWithBucket("", path, [answer](const Bytes& data, std::optional<NSError> error) {
            answer->calls++;
            answer->data = data;
            answer->error = error;
            answer->onMain = answer->onMain && DispatchQueue::isMainThread();
        });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return answer->calls > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        return *answer;
    }

    std::size_t configCalls() const { return cloud->receivedCount("jarvo.m.dev.storage.config.get"); }
};
