#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <thread>

#include "foundation/sdk/JVSDKLogUtils.h"
#include "foundation/sdk/JVSDKNotification.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"

namespace {

struct Received {
    NSNotification notification;
    bool onMainThread;
};

// Records what reaches the default centre under the given names.
class DeviceFactsEventsTest : public testing::Test {
protected:
    void observe(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            NSNotificationCenter::defaultCenter().addObserver(m_owner, name, [this](const NSNotification& n) {
                m_received.push_back({ n, DispatchQueue::isMainThread() });
            });
        }
    }

    std::shared_ptr<int> m_owner = std::make_shared<int>(0);
    std::vector<Received> m_received;
};

TEST_F(DeviceFactsEventsTest, PostsArriveLaterOnTheMainQueue)
{
    observe({ "kNotificationTest" });
    auto sender = std::make_shared<NSObject>();

    JVSDKNotification::jvsdk_postNotificationName("kNotificationTest");
    JVSDKNotification::jvsdk_postNotificationName_object("kNotificationTest", sender);
    JVSDKNotification::jvsdk_postNotificationName_object_userInfo("kNotificationTest", sender,
        Value::dict({ { "devId", "abc" } }));
    EXPECT_TRUE(m_received.empty());   // not within the posting call, even on the main thread

    NSRunLoop::runUntilIdle();
    ASSERT_EQ(m_received.size(), 3u);
    EXPECT_EQ(m_received[0].notification.object, nullptr);
    EXPECT_TRUE(m_received[0].notification.userInfo.isNil());
    EXPECT_EQ(m_received[1].notification.object, sender);
    EXPECT_EQ(m_received[2].notification.userInfo["devId"].stringValue(), "abc");
    for (const auto& r : m_received)
        EXPECT_TRUE(r.onMainThread);
}

TEST_F(DeviceFactsEventsTest, PostFromAnotherThreadIsDeliveredOnMain)
{
    observe({ "kNotificationTest" });
    std::thread worker([] { JVSDKNotification::jvsdk_postNotificationName("kNotificationTest"); });
    worker.join();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !m_received.empty(); }));
    EXPECT_TRUE(m_received[0].onMainThread);
}

TEST_F(DeviceFactsEventsTest, AnalyticsEvents)
{
    observe({ JarvoSmartAPMEventNotification, JarvoSmartAPMBeginEventNotification,
        JarvoSmartAPMTrackEventNotification, JarvoSmartAPMEndEventNotification });
    const std::string type = "0ae0b0ee44eeae7bd7b503df8690e3d5";
    const Value attributes = Value::dict({ { "step", 1 } });

    JVSDKLogUtils::jvsdk_eventWithType_attribute(type, attributes);
    JVSDKLogUtils::jvsdk_eventWithType_attribute_identifier(type, Value(), "eid-1-abcd");
    JVSDKLogUtils::jvsdk_eventWithType_attribute_infos_trackType_identifier(type, attributes,
        Value::dict({ { "ms", 5 } }), "begin", "eid-1-abcd");
    JVSDKLogUtils::jvsdk_eventWithType_attribute_infos_trackType_identifier(type, attributes, Value(), "track", "id");
    JVSDKLogUtils::jvsdk_eventWithType_attribute_infos_trackType_identifier(type, attributes, Value(), "end", Value());
    JVSDKLogUtils::jvsdk_eventWithType_attribute_infos_trackType_identifier(type, attributes, Value(), "pause", "id");
    EXPECT_TRUE(m_received.empty());
    NSRunLoop::runUntilIdle();

    ASSERT_EQ(m_received.size(), 5u);   // the unknown track type posts nothing
    const auto& plain = m_received[0].notification;
    EXPECT_EQ(plain.name, JarvoSmartAPMEventNotification);
    EXPECT_EQ(plain.userInfo, Value::dict({ { "event", type }, { "attributes", attributes } }));

    const auto& withId = m_received[1].notification;
    EXPECT_EQ(withId.name, JarvoSmartAPMEventNotification);
    EXPECT_TRUE(withId.userInfo["attributes"].isNull());   // missing arguments travel as the null marker
    EXPECT_EQ(withId.userInfo["eventId"].stringValue(), "eid-1-abcd");

    EXPECT_EQ(m_received[2].notification.name, JarvoSmartAPMBeginEventNotification);
    EXPECT_EQ(m_received[2].notification.userInfo,
        Value::dict({ { "event", type }, { "attributes", attributes }, { "infos", Value::dict({ { "ms", 5 } }) },
            { "identifier", "eid-1-abcd" } }));
    EXPECT_EQ(m_received[3].notification.name, JarvoSmartAPMTrackEventNotification);
    EXPECT_TRUE(m_received[3].notification.userInfo["infos"].isNull());
    EXPECT_EQ(m_received[4].notification.name, JarvoSmartAPMEndEventNotification);
    EXPECT_TRUE(m_received[4].notification.userInfo["identifier"].isNull());
}

TEST(DeviceFactsEventIdTest, IdentifierFormat)
{
    auto clock = ManualClock::install(1'700'000'123.9);
    const std::regex form("eid-1700000123-[a-zA-Z0-9]{4}");
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string id = JVSDKLogUtils::jvsdk_eventIdentifiter();
        EXPECT_TRUE(std::regex_match(id, form)) << id;
        seen.insert(id);
    }
    EXPECT_GT(seen.size(), 15u);
}

TEST(DeviceFactsEventIdTest, RandomStrings)
{
    EXPECT_EQ(JVSDKLogUtils::jv_randomStringWithSet("abc", 0), "");
    EXPECT_EQ(JVSDKLogUtils::jv_randomStringWithSet("", 8), "");
    EXPECT_EQ(JVSDKLogUtils::jv_randomStringWithSet("x", 5), "xxxxx");

    const std::string drawn = JVSDKLogUtils::jv_randomStringWithSet("ab", 1000);
    ASSERT_EQ(drawn.size(), 1000u);
    EXPECT_EQ(drawn.find_first_not_of("ab"), std::string::npos);
    EXPECT_NE(drawn.find('a'), std::string::npos);
    EXPECT_NE(drawn.find('b'), std::string::npos);

    // Characters, not bytes, are drawn.
    const std::string accented = JVSDKLogUtils::jv_randomStringWithSet("éü", 50);
    EXPECT_EQ(accented.size(), 100u);
    for (std::size_t i = 0; i < accented.size(); i += 2) {
        const std::string c = accented.substr(i, 2);
        EXPECT_TRUE(c == "é" || c == "ü") << i;
    }
}

} // namespace
