// A home load answered after its account signed out and another signed in:
// nothing of the first account reaches the second one's cache, MQTT
// subscriptions or archives, and the load ends once, in its failure block.

#include "tests/sdk/base/mqtt/MqttAppConfig.h"
#include "tests/sdk/device/DeviceCloudFixture.h"

#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"
#include "sdk/device/Service/JVHomeService.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tools/cloud/CloudFault.h"

namespace {

// Holds a cloud answer back while the signed-in account changes, then checks what the late answer
// left behind. The fixture connects a kit channel to a real test broker and shares the
// process-wide home cache with the code under test. Each test notes the first session's tag, holds
// one API call, starts a load, switches accounts, releases the answer and waits for a callback.
// The checks run after queued work has settled, because something missing proves nothing while
// work is still pending.
class JVHomeLoadSessionTest : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        DeviceCloudFixture::SetUp();
        devicekit::resetKit();
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, cache);
        auto config = mqttAppConfig(broker, "iOS_test_homeload");
        channel->startConnectToHostWithMqttConfig(config);
        // Connecting is asynchronous. The subscription marker used later needs a live connection
        // to be answered, so setup stops here if there is none.
        ASSERT_TRUE(eventually([&] { return channel->isConnected(); }));
    }

    void TearDown() override
    {
        channel->close();
        jvSetDeviceKitChannel(nullptr);
        DeviceCloudFixture::TearDown();
    }

    // Every subscription asked so far has been handled once this one is
    // answered: the channel takes them in order.
    void settleSubscriptions()
    {
        // The callbacks share ownership of the marker, so one that arrives after the wait has
        // timed out still writes to live memory. An empty optional means unanswered; true and
        // false both count as an answer.
        auto marker = std::make_shared<std::optional<bool>>();
        channel->subscribeToTopic("m/ug/999999", Value::dict(), [marker] { *marker = true; },
            [marker](const NSError&) { *marker = false; });
        ASSERT_TRUE(eventually([&] { return marker->has_value(); }));
    }

    // The first account signs out and a stranger signs in, as the login
    // and logout notifications run them.
    void switchToAStranger()
    {
        // The steps keep the order of a real switch: the user record goes before the cache logs
        // out, and the stranger is signed in before the cache's login action runs.
        JarvoUser::clearUserInfo();
        cache->logoutAction();
        signIn("stranger-uid");
        cache->loginAction();
    }

    void expectNothingOfTheFirstAccount(const JVSessionTag& first)
    {
        cache->drain();
        NSRunLoop::runUntilIdle();
        settleSubscriptions();
        EXPECT_TRUE(cache->getHomeList().empty());
        EXPECT_EQ(cache->getHomeInfoWithHomeId(homeId), nullptr);
        EXPECT_TRUE(cache->getAllDeviceList().empty());
        for (const char* devId : { kLamp, kPlug })
            EXPECT_TRUE(channel->devInfoForKey(devId).isNil()) << devId << "'s topic and key";
        JVSessionTag second = JVSessionTag::current();
        // With equal accounts the loop below would look at one archive twice and say nothing about
        // the other.
        ASSERT_NE(second.account(), first.account());
        for (const std::string& account : { first.account(), second.account() }) {
            EXPECT_FALSE(JVHomeCacheArchive::readHomeList(account)) << account;
            EXPECT_FALSE(JVHomeCacheArchive::readHomeDetail(account)) << account;
        }
    }

    MqttTestBroker broker;
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
};

TEST_F(JVHomeLoadSessionTest, AHomeDetailInFlightAcrossLogoutAndAnotherLoginLeavesNothingOfTheFirstAccount)
{
    // Taken before the switch, because current() names the stranger afterwards.
    JVSessionTag first = JVSessionTag::current();
    ASSERT_TRUE(first.isSignedIn());
    cloud->injectFault(CloudFault::make("jarvo.m.api.batch.invoke", CloudFault::Kind::Hold));
    auto answer = std::make_shared<Answer>();
    JarvoSmartHome::homeWithHomeId(homeId)->getHomeDetailWithSuccess([answer](const auto&) { answer->successes++; },
        [answer](const NSError& e) {
            answer->failures++;
            answer->error = e;
        });
    // The request must have reached the cloud before the accounts change, otherwise the load might
    // not be in flight during the switch.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 20.0));

    switchToAStranger();
    cloud->releaseHeld();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return answer->calls() > 0; }, 20.0));
    expectNothingOfTheFirstAccount(first);
    // Counted again after everything has settled: the wait above ended at the first callback, so a
    // second one would show only here.
    EXPECT_EQ(answer->calls(), 1);
    ASSERT_TRUE(answer->error);
    EXPECT_EQ(answer->error->code(), JVHomeService::kErrorSessionEnded);
}

TEST_F(JVHomeLoadSessionTest, AHomeListInFlightAcrossLogoutAndAnotherLoginLeavesNothingOfTheFirstAccount)
{
    JVSessionTag first = JVSessionTag::current();
    cloud->injectFault(CloudFault::make("jarvo.m.location.list", CloudFault::Kind::Hold));
    auto manager = std::make_shared<JarvoSmartHomeManager>();
    auto outcome = std::make_shared<Answer>();
    manager->getHomeListWithSuccess([outcome](const auto&) { outcome->successes++; },
        [outcome](const NSError& e) {
            outcome->failures++;
            outcome->error = e;
        });
    // One held call shows that the list request left under the first account.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 20.0));

    switchToAStranger();
    cloud->releaseHeld();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return outcome->calls() > 0; }, 20.0));
    expectNothingOfTheFirstAccount(first);
    EXPECT_EQ(outcome->calls(), 1);
    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(outcome->error->code(), JVHomeService::kErrorSessionEnded);
}

} // namespace
