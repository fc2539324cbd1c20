// A device's offline reminder against a real mosquitto: the simulated lamp
// saying it went offline, or its connection dropping (the broker publishes
// its last will), becomes one alarm message for each account that sees it
// and switched the reminder on, none for the others, and none for an
// offline message repeated or a lamp coming back.

#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tools/cloud/CloudMessageCalls.h"
#include "tools/cloud/CloudOfflineReminder.h"

namespace {

constexpr const char* kReminderLamp = "demo-lamp-0001";

class CloudOfflineReminderTest : public CloudBrokerTestFixture {
protected:
    void SetUp() override
    {
        CloudBrokerTestFixture::SetUp();
        ASSERT_TRUE(CloudDemo::publishScenes(cloud));
        ASSERT_TRUE(CloudDemo::seedMembers(cloud));
        broker = startBroker();
        ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
        auto admin = cloud.store().accountByName(CloudDemo::kCountryCode, CloudDemo::kAdminEmail);
        ASSERT_TRUE(admin);
        adminUid = admin->uid;
        lamp = startDevice(kReminderLamp, access().deviceLogin(kReminderLamp), {}, true);
        ASSERT_TRUE(eventually([&] { return lamp->isReady(); })) << broker->log();
        ASSERT_TRUE(cloud.store().device(kReminderLamp)->online);
    }

    void TearDown() override
    {
        lamp.reset();
        cloud.stop();
        CloudBrokerTestFixture::TearDown();
    }

    // Switches the reminder as `uid` through the cloud call the settings
    // page's switch sends.
    void remind(const std::string& uid, bool on)
    {
        auto session = cloud.openSession(uid, app.appKey);
        ASSERT_TRUE(session);
        client->setSession(session->sid, session->ecode);
        auto reply = client->call("jarvo.m.linkage.quick.function.switch", "1.0",
            Value::dict({ { "enable", on }, { "devId", kReminderLamp }, { "dpId", 0 }, { "functionType", 2 } }));
        ASSERT_TRUE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
    }

    // The lamp says so and the cloud has taken it in. Its messages are
    // heard one after the other, so whatever an earlier one caused is done.
    void say(bool online)
    {
        ASSERT_TRUE(lamp->publishOnline(online));
        ASSERT_TRUE(eventually([&] { return cloud.store().device(kReminderLamp)->online == online; }));
    }

    std::vector<Value> offlineMessages(const std::string& uid)
    {
        std::vector<Value> found;
        for (const auto& m : cloud.messages().messagesOf(uid))
            if (m["msgTypeContent"] == Value(CloudOfflineReminder::kTitle))
                found.push_back(m);
        return found;
    }

    std::unique_ptr<DeviceSimBroker> broker;
    std::unique_ptr<DeviceSimMqttDevice> lamp;
    std::string adminUid;
};

} // namespace

TEST_F(CloudOfflineReminderTest, OnlyAccountsThatSwitchedItOnHearOfTheLampGoingOffline)
{
    // Nobody asked: going offline and back tells no one.
    say(false);
    say(true);
    EXPECT_TRUE(offlineMessages(demo.uid).empty());
    EXPECT_TRUE(offlineMessages(adminUid).empty());

    remind(demo.uid, true);
    say(false);
    ASSERT_TRUE(eventually([&] { return offlineMessages(demo.uid).size() == 1; }));
    Value message = offlineMessages(demo.uid)[0];
    EXPECT_EQ(message["msgType"].intValue(), 1);
    EXPECT_EQ(message["msgSrcId"], Value(kReminderLamp));
    EXPECT_NE(message["msgContent"].stringValue().find(cloud.store().device(kReminderLamp)->name), std::string::npos)
        << message.toJSON();
    EXPECT_TRUE(message["hasNotRead"].boolValue());
    EXPECT_TRUE(offlineMessages(adminUid).empty()) << "the administrator sees the lamp but did not ask";

    // A repeated offline message is no new departure; coming back says nothing.
    ASSERT_TRUE(lamp->publishOnline(false));
    say(true);
    EXPECT_EQ(offlineMessages(demo.uid).size(), 1u);

    // Both asked; the owner then switched it off again.
    remind(adminUid, true);
    remind(demo.uid, false);
    say(false);
    ASSERT_TRUE(eventually([&] { return offlineMessages(adminUid).size() == 1; }));
    EXPECT_EQ(offlineMessages(demo.uid).size(), 1u);
}

TEST_F(CloudOfflineReminderTest, ALampWhoseConnectionDropsIsToldByItsLastWill)
{
    remind(demo.uid, true);
    ASSERT_TRUE(lamp->dropConnection());
    ASSERT_TRUE(eventually([&] { return offlineMessages(demo.uid).size() == 1; })) << broker->log();
    EXPECT_FALSE(cloud.store().device(kReminderLamp)->online);
    // Powered again, it says on its own that it is back; that is no message.
    lamp->stop();
    ASSERT_TRUE(lamp->start());
    ASSERT_TRUE(eventually([&] { return lamp->isReady() && cloud.store().device(kReminderLamp)->online; }));
    EXPECT_EQ(offlineMessages(demo.uid).size(), 1u);
}
