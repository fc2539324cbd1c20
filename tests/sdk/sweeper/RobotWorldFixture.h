#pragma once
// The robot cleaner's whole world on loopback: the local cloud with its
// mosquitto (logins and rights kept by the cloud), an account whose home
// holds the robot, the SDK signed in with its device channel connected as
// the app, and robotsim playing the robot as a child process with the
// login and store address the cloud wrote for it. Time: the manual clock
// stands still unless a test moves it; the robot's own clock starts there.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "tests/sdk/device/DeviceKitBrokerWorld.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/sdk/sweeper/RobotSimProcess.h"
#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tests/tools/cloud/CloudOwnerHome.h"
#include "tests/tools/cloud/CloudSdkPointing.h"
#include "tools/cloud/CloudRobotDemo.h"

struct RobotWorldClock {
    std::shared_ptr<ManualClock> clock = ManualClock::install(1'700'000'000.0);
};

class RobotWorldFixture : protected RobotWorldClock, public CloudBrokerTestFixture {
protected:
    static constexpr const char* kRobot = CloudRobotDemo::kRobot;
    static constexpr const char* kLamp = "robot-world-lamp";

    void SetUp() override
    {
        CloudBrokerTestFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(putAccountAndRobot());
        broker = startBroker();
        ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
        pointSdkAtCloud();
        ASSERT_NO_FATAL_FAILURE(signInAndSync());
        ASSERT_NO_FATAL_FAILURE(connectKit());
    }

    void TearDown() override
    {
        robot.reset();
        NSRunLoop::runUntilIdle();
        devicekit::endBrokerWorld(channel, cloud);
        CloudBrokerTestFixture::TearDown();
        clock.reset();
    }

    // robotsim with its file, quick runs and the faults named; returns once
    // it listens for commands.
    void startRobot(std::vector<std::string> faults = {}, double timeScale = 25)
    {
        std::string file = (dir / "robot-devices.json").string();
        ASSERT_TRUE(CloudRobotDemo::writeRobotFile(cloud, file));
        std::vector<std::string> args { "--robot", file, "--mqtt-host", brokerOptions.address, "--mqtt-port",
            std::to_string(brokerOptions.port), "--mqtt-ca", (dir / "ca.pem").string(), "--time-scale",
            std::to_string(timeScale), "--clock-origin", std::to_string(static_cast<long long>(clock->wallNow())) };
        testsupport::writeFile((dir / "ca.pem").string(), cloud.caCertificatePem());
        for (const auto& fault : faults) {
            args.push_back("--fault");
            args.push_back(fault);
        }
        robot = std::make_unique<RobotSimProcess>(args);
        Value ready = robot->nextLine();
        ASSERT_EQ(ready["mqtt"].stringValue(), "ready") << ready.toJSON() << broker->log();
    }

    // A command to the robot over the cloud's road (the app's data points).
    void command(const Value& dps)
    {
        int answers = 0;
        std::optional<NSError> error;
        JarvoSmartDevice::deviceWithDeviceId(kRobot)->publishDps(dps, 1, [&] { ++answers; },
            [&](const NSError& e) { ++answers, error = e; });
        ASSERT_TRUE(eventually([&] { return answers > 0; }));
        ASSERT_FALSE(error) << error->description();
    }

    std::unique_ptr<DeviceSimBroker> broker;
    std::unique_ptr<RobotSimProcess> robot;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::int64_t homeId { 0 };
    Value user;
    CloudAccount owner;

private:
    void putAccountAndRobot()
    {
        ASSERT_NO_FATAL_FAILURE(putOwnerWithHome(cloud, "robot", "Flat", owner, homeId));
        ASSERT_TRUE(CloudRobotDemo::seed(cloud, homeId));
        CloudDevice lamp;
        lamp.devId = kLamp;
        lamp.homeId = homeId;
        lamp.name = "Desk lamp";
        lamp.productId = "demo.lamp";
        lamp.localKey = "fedcba9876543210";
        lamp.online = true;
        lamp.dps = Value::dict({ { "1", false } });
        ASSERT_TRUE(cloud.store().putDevice(lamp));
        auto session = cloud.openSession(owner.uid, app.appKey);
        ASSERT_TRUE(session);
        user = cloud.loginResult(owner, *session);
    }

    void pointSdkAtCloud() { ::pointSdkAtCloud(cloud, app); }

    void signInAndSync()
    {
        devicekit::resetKit();
        JarvoUser::resetWithUserInfo(user, 6);
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", homeId }, { "name", "Flat" } })) });
        for (const char* devId : { kRobot, kLamp }) {
            int answers = 0;
            std::optional<NSError> error;
            JarvoSmartDevice::syncDeviceInfoWithDevId(devId, homeId, [&] { ++answers; },
                [&](const NSError& e) { ++answers, error = e; });
            ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
            ASSERT_FALSE(error) << error->description();
        }
        cache->drain();
        NSRunLoop::runUntilIdle();
    }

    void connectKit()
    {
        channel = devicekit::connectChannel(user,
            { cloud.caCertificatePem(), brokerOptions.address, brokerOptions.port, mqttLogin(user), "iOS_robot_world" },
            cache);
        ASSERT_TRUE(eventually([&] { return channel->isConnected() && !channel->devInfoForKey(kRobot).isNil(); }))
            << broker->log();
        auto marker = devicekit::subscribeMarker(*channel, kRobot);
        ASSERT_TRUE(eventually([&] { return marker->has_value(); }));
    }
};
