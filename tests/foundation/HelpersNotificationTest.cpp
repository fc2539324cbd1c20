#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/helpers/NSNotificationCenterJV.h"
#include "foundation/runtime/JVCrashProtection.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"

namespace {

class JVNoteListener : public NSObject {
    JV_CLASS(JVNoteListener, NSObject)
public:
    void homeChanged(const NSNotification& note)
    {
        received.push_back(note.name + ":" + note.userInfo["homeId"].stringValue());
        onMain = DispatchQueue::isMainThread();
    }
    void refresh() { ++refreshes; }

    std::vector<std::string> received;
    int refreshes { 0 };
    bool onMain { false };
};
JV_REGISTER_CLASS(JVNoteListener);
JV_REGISTER_SELECTOR(JVNoteListener, "homeChanged:", &JVNoteListener::homeChanged);
JV_REGISTER_SELECTOR(JVNoteListener, "refreshHomeManagementList", &JVNoteListener::refresh);

class NotificationRecordingEvents : public JarvoSmartAPMEventProtocol {
public:
    void event(const std::string& eventId, const Value& attributes) override
    {
        events.push_back(eventId + " " + attributes["reason"].stringValue());
    }
    std::vector<std::string> events;
};

class HelpersNotificationTest : public ::testing::Test {
protected:
    void SetUp() override { NSRunLoop::runUntilIdle(); }
    void TearDown() override { JVCrashProtection::setServiceLookups(nullptr, nullptr); }
};

} // namespace

TEST_F(HelpersNotificationTest, ObserverBySelectorReceivesTheNotification)
{
    auto listener = std::make_shared<JVNoteListener>();
    jv_addObserver_withName_selector(listener, "test.homeChanged", "homeChanged:");
    NSNotificationCenter::defaultCenter().post("test.homeChanged", nullptr, Value::dict({ { "homeId", 7 } }));
    EXPECT_EQ(listener->received, (std::vector<std::string> { "test.homeChanged:7" }));
}

TEST_F(HelpersNotificationTest, DictionaryRegistersEveryTextEntry)
{
    auto listener = std::make_shared<JVNoteListener>();
    jv_addObserver_withDictionary(listener,
        Value::dict({ { "test.homeAdded", "refreshHomeManagementList" }, { "test.homeRemoved", "refreshHomeManagementList" },
            { "test.ignored", 5 } }));
    auto& center = NSNotificationCenter::defaultCenter();
    EXPECT_EQ(center.observerCount("test.ignored"), 0u);
    center.post("test.homeAdded");
    center.post("test.homeRemoved");
    EXPECT_EQ(listener->refreshes, 2);
}

TEST_F(HelpersNotificationTest, RegistrationEndsWithTheObserver)
{
    auto& center = NSNotificationCenter::defaultCenter();
    {
        auto listener = std::make_shared<JVNoteListener>();
        jv_addObserver_withName_selector(listener, "test.short", "refreshHomeManagementList");
        EXPECT_EQ(center.observerCount("test.short"), 1u);
    }
    center.post("test.short");
    EXPECT_EQ(center.observerCount("test.short"), 0u);
}

TEST_F(HelpersNotificationTest, UnansweredSelectorOfOurOwnClassIsLoggedAndSkipped)
{
    auto events = std::make_shared<NotificationRecordingEvents>();
    JVCrashProtection::setServiceLookups([events] { return events; }, nullptr);
    auto listener = std::make_shared<JVNoteListener>();
    jv_addObserver_withName_selector(listener, "test.typo", "homeChnaged:");
    NSNotificationCenter::defaultCenter().post("test.typo");
    ASSERT_EQ(events->events.size(), 1u);
    EXPECT_NE(events->events[0].find(JV_EVENT_CRASH_PROTECTION_LOG), std::string::npos);
    EXPECT_NE(events->events[0].find("-[JVNoteListener homeChnaged:]: unrecognized selector"), std::string::npos);
    EXPECT_TRUE(listener->received.empty());
}

TEST_F(HelpersNotificationTest, PostingOnMainDeliversBeforeReturning)
{
    auto listener = std::make_shared<JVNoteListener>();
    jv_addObserver_withName_selector(listener, "test.post", "homeChanged:");
    jv_postNotificationAsyncOnMain_withUserInfo("test.post", Value::dict({ { "homeId", 1 } }));
    EXPECT_EQ(listener->received.size(), 1u);
    JV_PostNotification("test.post", Value::dict({ { "homeId", 2 } }));
    jv_postNotificationAsyncOnMain("test.post");
    EXPECT_EQ(listener->received, (std::vector<std::string> { "test.post:1", "test.post:2", "test.post:" }));
}

TEST_F(HelpersNotificationTest, PostingFromAWorkerDeliversLaterOnMain)
{
    auto listener = std::make_shared<JVNoteListener>();
    jv_addObserver_withName_selector(listener, "test.worker", "homeChanged:");
    std::thread worker([] { JV_PostNotification("test.worker", Value::dict({ { "homeId", 3 } })); });
    worker.join();
    EXPECT_TRUE(listener->received.empty());
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !listener->received.empty(); }));
    EXPECT_EQ(listener->received, (std::vector<std::string> { "test.worker:3" }));
    EXPECT_TRUE(listener->onMain);
}
