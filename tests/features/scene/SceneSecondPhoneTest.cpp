// An automation switched on another phone reaches this app's scene list
// over MQTT: the local cloud with its mosquitto, this app's kit channel
// connected with the login the cloud hands out, and a second client of
// the owner, signed in on its own session, that disables the rule. The
// cloud's 401 is the only way the list learns of it.

#include <gtest/gtest.h>

#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVDeviceKitCloud.h"
#include "sdk/device/Service/JVHomeCacheTopics.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "tests/features/home/MqttHearing.h"
#include "tests/sdk/device/DeviceKitBrokerWorld.h"
#include "tests/features/scene/SceneTabFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tests/tools/cloud/CloudTestClient.h"
#include "tools/cloud/CloudPublisher.h"

namespace second_phone {

class SceneSecondPhone : public SceneTabFixture {
protected:
    // The port is chosen once and kept in brokerOptions, because the cloud, the broker started in
    // SetUp and the app's channel all have to use the same number.
    void configureCloud(LocalCloudOptions& options) override
    {
        brokerOptions.dir = dir / "broker";
        brokerOptions.port = DeviceSimBroker::freePort();
        options.broker = brokerOptions;
    }

    void SetUp() override
    {
        SceneTabFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* uid : { "owner-uid", "member-uid" }) {
            // This is a copy, so the change reaches the store only through updateAccount().
            auto account = *cloud->store().account(uid);
            account.partnerIdentity = "kalvor";
            ASSERT_TRUE(cloud->store().updateAccount(account));
        }
        // The owner's other phone, on a session of its own.
        auto session = cloud->openSession("owner-uid", kAppKey);
        ASSERT_TRUE(session);
        otherSession = *session;
        // Two phones of one owner are two sessions; with the same sid the second client would just
        // be this app again.
        ASSERT_NE(otherSession.sid, owner.sid);
        ASSERT_TRUE(cloud->brokerAccess()->refresh());
        broker = startCloudBroker(*cloud->brokerAccess(), dir / "broker-run", brokerOptions.port);
        // News published before the cloud's publisher is connected would not reach the broker, so
        // everything that publishes has to come after this wait.
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->publisher() && cloud->publisher()->isConnected(); }, 60.0))
            << broker->log();
        otherPhone = std::make_unique<CloudTestClient>(*cloud, *cloud->store().app(kAppKey));
        otherPhone->setSession(otherSession.sid, otherSession.ecode);
        JVMessageHandleService::sharedInstance()->setCloud(std::make_shared<JVDeviceKitCloud>());
        ASSERT_NO_FATAL_FAILURE(connectChannel());
    }

    void TearDown() override
    {
        // SetUp may have stopped before a channel was made, and TearDown runs even then.
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        JVMessageHandleService::sharedInstance()->setCloud(nullptr);
        NSRunLoop::runUntilIdle();
        // The second client was built on the cloud by reference, so it goes before the base takes
        // the cloud down. The broker goes last, after those who were connected to it.
        otherPhone.reset();
        SceneTabFixture::TearDown();
        broker.reset();
    }

    // Returns void because ASSERT needs that. The caller wraps it in ASSERT_NO_FATAL_FAILURE,
    // since a failure in here would otherwise not stop SetUp.
    void connectChannel()
    {
        Value user = cloud->loginResult(*cloud->store().account("owner-uid"), owner);
        channel = devicekit::connectChannel(user,
            { cloud->caCertificatePem(), brokerOptions.address, brokerOptions.port,
                cloudMqttLogin(*cloud->store().app(kAppKey), user), "iOS_scene_owner" },
            JVHomeCacheService::sharedInstance());
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return channel->isConnected(); }, 60.0)) << broker->log();
        channel->subscribeToTopic(JVHomeCacheTopics::homeTopic(homeId), Value(), nullptr, nullptr);
        // A protocol the kit does not read, until one arrives on the home's topic.
        ASSERT_TRUE(hometest::waitUntilTheChannelHears(*channel, JVHomeCacheTopics::homeTopic(homeId), [&] {
            cloud->publisher()->publishToHome(homeId, 9999, "probe", Value::dict());
            return true;
        })) << "nothing on the home's topic reached the app\n" << broker->log();
    }

    // Declared ahead of the broker and so destroyed after it, as the broker's files lie in this
    // directory.
    testsupport::TempDir dir;
    CloudBrokerOptions brokerOptions;
    std::unique_ptr<DeviceSimBroker> broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::unique_ptr<CloudTestClient> otherPhone;
    CloudSession otherSession;
};

TEST_F(SceneSecondPhone, AnAutomationSwitchedOnAnotherPhoneTurnsInTheListOverMqtt)
{
    auto rule = automation("Follow the plug");
    ASSERT_TRUE(rule);
    ASSERT_EQ(load().successes, 1);
    // The rule has to start switched off, or the "enable" below would change nothing and there
    // would be no news to wait for.
    ASSERT_FALSE(store()->ownRule(rule->sceneId)->enabled) << "made switched off";
    std::vector<std::string> changed;
    store()->setOnChange([&](const std::string& id) { changed.push_back(id); });
    store()->followCloudChanges();

    // The call goes out on the other session and past this app's store, so the store cannot learn
    // of the switch from a request of its own.
    auto on = otherPhone->call("jarvo.m.linkage.rule.enable", "1.0", Value::dict({ { "ruleId", rule->sceneId } }));
    ASSERT_TRUE(on.envelope["success"].boolValue()) << on.envelope.toJSON();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return store()->ownRule(rule->sceneId)->enabled; }, 30.0))
        << "the other phone's switch never reached this one";
    EXPECT_EQ(changed, (std::vector<std::string> { rule->sceneId })) << "that rule alone changed";

    auto off = otherPhone->call("jarvo.m.linkage.rule.disable", "1.0", Value::dict({ { "ruleId", rule->sceneId } }));
    ASSERT_TRUE(off.envelope["success"].boolValue()) << off.envelope.toJSON();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !store()->ownRule(rule->sceneId)->enabled; }, 30.0));
    // One entry for each of the two switches: a repeated report of the same change would make it
    // more.
    EXPECT_EQ(changed.size(), 2u);
}

} // namespace second_phone
