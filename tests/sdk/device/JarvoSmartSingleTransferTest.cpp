// Data channels and the cache's login: what reaches the transfer objects,
// and the archives an app update throws away.

#include <gtest/gtest.h>

#include "foundation/sdk/JVSDKUserDefault.h"
#include "platform/foundation/NSBundle.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "sdk/device/Service/JarvoSmartSingleTransfer.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

namespace {

class Listener : public JarvoSmartTransferDelegate {
public:
    bool respondsTo_transfer_didUpdateConnectState() const override { return true; }
    void transfer_didUpdateConnectState(JarvoSmartSingleTransfer&, std::int64_t state) override { states.push_back(state); }
    bool respondsTo_transfer_didReciveDataWithDevId_data() const override { return true; }
    void transfer_didReciveDataWithDevId_data(JarvoSmartSingleTransfer&, const std::string& devId,
        const Value& data) override
    {
        received.push_back({ devId, data });
    }
    std::vector<std::int64_t> states;
    std::vector<std::pair<std::string, Value>> received;
};

class Silent : public JarvoSmartTransferDelegate { };

} // namespace

TEST(JarvoSmartSingleTransferTest, EveryTransferHearsEveryDataChannel)
{
    devicekit::resetKit();
    auto first = JarvoSmartSingleTransfer::create();
    auto second = JarvoSmartSingleTransfer::create();
    auto third = JarvoSmartSingleTransfer::create();
    auto a = std::make_shared<Listener>();
    auto b = std::make_shared<Listener>();
    auto silent = std::make_shared<Silent>();
    first->setDelegate(a);
    second->setDelegate(b);
    third->setDelegate(silent);
    first->startConnect();
    EXPECT_EQ(a->states, std::vector<std::int64_t> { 2 }) << "not connected";

    JarvoSmartResponseMessageModel message;
    message.setProtocol(4);
    message.setMessage(Value::dict({ { "x", 1 } }));
    JVMessageHandleService::sharedInstance()->handleMessage(message, "m/m/i/devA");
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(a->received.size(), 1u);
    ASSERT_EQ(b->received.size(), 1u);
    EXPECT_EQ(a->received[0].first, "devA");
    EXPECT_EQ(b->received[0].second, Value::dict({ { "x", 1 } }));

    second.reset();
    JVMessageHandleService::sharedInstance()->handleMessage(message, "m/m/i/devB");
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(a->received.size(), 2u);
    EXPECT_EQ(b->received.size(), 1u) << "a released transfer hears nothing";
}

TEST(HomeCacheLoginTest, AnAppUpdateStartsFromAnEmptyCache)
{
    devicekit::resetKit();
    auto cache = JVHomeCacheService::sharedInstance();
    std::string version = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue();
    Value homes = Value::array({ Value::dict({ { "gid", 5 }, { "name", "Kept" } }) });

    JVSessionTag session = devicekit::signInSession("update-uid");
    ASSERT_TRUE(JVHomeCacheArchive::writeHomeList(session, homes));
    JVSDKUserDefault::jvsdk_setUserDefault(Value(version), JVHomeCacheService::kDefaultLastAppVersion);
    cache->loginAction();
    EXPECT_EQ(cache->getHomeList().size(), 1u) << "same version: replayed";

    JVSDKUserDefault::jvsdk_setUserDefault(Value("0.0.1-old"), JVHomeCacheService::kDefaultLastAppVersion);
    cache->loginAction();
    EXPECT_TRUE(cache->getHomeList().empty()) << "after an update the archives are gone before the replay";
    EXPECT_FALSE(JVHomeCacheArchive::readHomeList(session.account()).has_value());
    EXPECT_EQ(JVSDKUserDefault::jvsdk_getUserDefault(JVHomeCacheService::kDefaultLastAppVersion), Value(version));
    cache->logoutAction();
    devicekit::signOutSession();
}
