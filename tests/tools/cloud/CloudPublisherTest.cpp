// The local cloud as a client of its own broker: a data-point publish on
// the cloud road reaches the simulated device and answers by its report,
// and home, member, group and share changes reach the signed-in apps of the
// accounts concerned, and no one else.

#include <atomic>
#include <future>
#include <thread>

#include "tests/tools/cloud/BrokerRawSubscriber.h"
#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tools/cloud/CloudAlarms.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudMessageCalls.h"
#include "tools/cloud/CloudPublisher.h"
#include "tools/cloud/CloudPublisherEnvelope.h"

namespace {

// Runs the cloud as a client of its own broker and watches what its calls cause there: commands to
// simulated devices and messages to signed-in apps. SetUp() waits for the publisher's connection,
// without which the calls would have no way to the devices. Tests about apps wait for the broker
// to reload after a login, connect, subscribe, and note how many messages an app has before they
// make a call. A publish to a device blocks until it is reported or times out, so tests that move
// the clock send it from a second thread. That something was not heard is checked after a later
// message has arrived.
constexpr const char* kPublishedLamp = "demo-lamp-0001";

// Holds the broker and the demo account's first home for each test, and the helpers for sending a
// publish, signing in further accounts and listing what an app heard.
class CloudPublisherTest : public CloudBrokerTestFixture {
protected:
    void SetUp() override
    {
        CloudBrokerTestFixture::SetUp();
        broker = startBroker();
        ASSERT_TRUE(eventually([&] { return publisher().isConnected(); })) << broker->log();
        // The calls in these tests act on this home, and its number is part of the home topic and
        // of the bodies compared.
        homeId = cloud.store().homes(demo.uid)[0].homeId;
    }

    void TearDown() override
    {
        // A call still waiting for a device ends before the clock goes.
        cloud.stop();
        CloudBrokerTestFixture::TearDown();
    }

    CloudPublisher& publisher() { return *cloud.publisher(); }

    // The demo account's login, once the broker took in its MQTT login.
    Value loginForMqtt()
    {
        // Taken ahead of the login so that the reload the login causes is counted as new by
        // awaitReload().
        std::size_t reloads = brokerLogOccurrences(broker->log(), "Reloading config");
        Value user = login();
        awaitReload(*broker, reloads);
        return user;
    }

    std::unique_ptr<DeviceSimMqttDevice> startLamp()
    {
        auto lamp = startDevice(kPublishedLamp, access().deviceLogin(kPublishedLamp));
        if (auto* device = lamp.get()) {
            // EXPECT, because this function returns a value and a fatal assertion needs a void
            // one. The lamp is handed back even if it did not get ready; the readiness check then
            // has already failed the test.
            EXPECT_TRUE(eventually([device] { return device->isReady(); })) << broker->log();
        }
        return lamp;
    }

    // The cloud-road publish the app makes when MQTT is down: "dps" as JSON text.
    CloudTestRequest publishRequest(const Value& dps)
    {
        return client->make("jarvo.m.device.dp.publish", "1.0",
            Value::dict({ { "gwId", kPublishedLamp }, { "devId", kPublishedLamp }, { "dps", dps.toJSON() } }));
    }

    // Sent from another thread, since the cloud answers only once the
    // device's fate is known.
    std::future<CloudTestReply> publishInBackground(const Value& dps)
    {
        // Built on the calling thread and copied into the task, so the second thread does nothing
        // but send. The future has to be collected: the destructor of one from std::async waits
        // until the call has returned.
        CloudTestRequest request = publishRequest(dps);
        return std::async(std::launch::async, [this, request] { return client->sendFromAnyThread(request); });
    }

    // Another account of the same app, signed in, its app connected and
    // listening on its user topic.
    struct SignedInApp {
        CloudAccount account;
        Value user;
        std::unique_ptr<AppConnection> connection;
    };

    SignedInApp signInOther(const std::string& name, const std::string& partnerIdentity = "kalvor")
    {
        // Made straight in the cloud rather than by a registration call, with the name doubling as
        // e-mail address so that other accounts can invite it or share with it.
        CloudAccount account;
        account.username = name;
        account.email = name;
        account.countryCode = CloudDemo::kCountryCode;
        // The demo's neighbours: one region, so shares between them go through.
        account.regionCode = demo.regionCode;
        account.partnerIdentity = partnerIdentity;
        SignedInApp other;
        other.account = *cloud.createAccount(account, "pw-" + name);
        // Same order as in loginForMqtt(): count, open the session, wait for the reload. If the
        // app connected before the reload, the broker would not know its login yet.
        std::size_t reloads = brokerLogOccurrences(broker->log(), "Reloading config");
        auto session = cloud.openSession(other.account.uid, app.appKey);
        other.user = cloud.loginResult(other.account, *session);
        awaitReload(*broker, reloads);
        other.connection = connectApp(other.user, mqttLogin(other.user).second);
        EXPECT_EQ(other.connection->delegate->states.front(), 2) << broker->log();
        // Subscribed before the function returns, so a test can cause a change right away without
        // losing the message about it.
        subscribe(*other.connection->channel, userTopic(other.account.uid, partnerIdentity), Value::dict());
        return other;
    }

    // As another maker's app names it: the partner identity, however empty.
    static std::string userTopic(const std::string& uid, const std::string& prefix = "kalvor")
    {
        // For uid "u1" this gives "kalvor/mb/u1", and with an empty prefix "/mb/u1", the leading
        // slash staying.
        return prefix + "/mb/" + uid;
    }

    // The messages an app heard, from `from` on, as "topic protocol type body".
    static std::vector<std::string> heard(const AppConnection& app, std::size_t from = 0)
    {
        // A message without a type leaves nothing between two spaces, which is why some expected
        // lines read " 0  {}". Passing the message count from before a call as `from` lists what
        // came after it.
        std::vector<std::string> lines;
        const auto& messages = app.delegate->messages;
        for (std::size_t i = from; i < messages.size(); ++i)
            lines.push_back(messages[i].topic + " " + std::to_string(messages[i].model.protocol()) + " "
                + messages[i].model.type() + " " + messages[i].model.message().toJSON());
        return lines;
    }

    std::unique_ptr<DeviceSimBroker> broker;
    std::int64_t homeId { 0 };
};

} // namespace

// The whole way of a command: the call publishes it, the lamp switches and reports, the cloud
// stores the report, and then the call answers. This is why the lamp and the record are read right
// after send() with no polling.
TEST_F(CloudPublisherTest, APublishSwitchesTheLampAndAnswersAfterItsReport)
{
    login();
    auto lamp = startLamp();
    ASSERT_TRUE(lamp);
    // The lamp has to be on to begin with. If it were off already, the checks for "off" below
    // would pass without a command having reached it.
    ASSERT_TRUE(cloud.store().device(kPublishedLamp)->dps["1"].boolValue()) << "the demo lamp starts on";

    auto reply = client->send(publishRequest(Value::dict({ { "1", false } })));
    ASSERT_TRUE(reply.signValid) << reply.body;
    EXPECT_TRUE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
    EXPECT_FALSE(lamp->dps()["1"].boolValue()) << "the simulated lamp switched off";
    // The call no longer writes the record itself: the stored value is
    // the report's, taken before the answer went out.
    EXPECT_FALSE(cloud.store().device(kPublishedLamp)->dps["1"].boolValue());

    auto commands = lamp->commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].protocol, 5);
    EXPECT_EQ(commands[0].meta["devId"].stringValue(), kPublishedLamp);
    EXPECT_EQ(commands[0].body["dps"], Value::dict({ { "1", false } }));
    // An answered command is taken off the waiting list; one left behind would still be there when
    // its time-out came.
    EXPECT_EQ(publisher().waitingCommandCount(), 0u);

    // A report the lamp makes on its own keeps the record too.
    ASSERT_TRUE(lamp->publishReport(Value::dict({ { "2", 120 } })));
    EXPECT_TRUE(eventually([&] { return cloud.store().device(kPublishedLamp)->dps["2"].intValue() == 120; }));
}

TEST_F(CloudPublisherTest, ASubDevicesPublishGoesThroughItsGateway)
{
    login();
    CloudHomeStore homes(cloud.store());
    // Put straight into the store with separate local keys. What makes the sensor a child of the
    // gateway is the record written next, which names its parent and its node number on it.
    CloudDevice gateway { .devId = "demo-gw-0001", .homeId = homeId, .name = "Hub", .localKey = "0123456789abcdef" };
    CloudDevice sensor { .devId = "demo-gw-0001-s7", .homeId = homeId, .name = "Siren", .localKey = "fedcba9876543210" };
    ASSERT_TRUE(cloud.store().putDevice(gateway));
    ASSERT_TRUE(cloud.store().putDevice(sensor));
    ASSERT_TRUE(homes.putDeviceExtras(sensor.devId, Value::dict({ { "parentId", gateway.devId }, { "nodeId", "7" } })));
    // One simulated device logs in, the gateway, and carries the sensor as node "7" with point 1
    // off. The sensor has no connection of its own, so a command for it can arrive in no other
    // way.
    auto hub = startDevice(gateway.devId, access().deviceLogin(gateway.devId),
        { DeviceSimProfile::SubDevice { sensor.devId, "7", Value::dict({ { "1", false } }) } });
    ASSERT_TRUE(eventually([&] { return hub->isReady(); })) << broker->log();

    // The gateway goes in as "gwId" and the sensor as "devId"; where the two differ, the command
    // is for the node behind the gateway.
    auto reply = client->send(client->make("jarvo.m.device.dp.publish", "1.0",
        Value::dict({ { "gwId", gateway.devId }, { "devId", sensor.devId }, { "dps", Value::dict({ { "1", true } }).toJSON() } })));
    EXPECT_TRUE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
    EXPECT_TRUE(hub->subDeviceDps("7")["1"].boolValue()) << "the gateway switched its node";
    auto commands = hub->commands();
    ASSERT_EQ(commands.size(), 1u);
    // The command names the node by its number, "cid" 7, and not by the sensor's device id. The
    // gateway needs that to tell its nodes apart.
    EXPECT_EQ(commands[0].body, Value::dict({ { "cid", "7" }, { "ctype", 0 }, { "dps", Value::dict({ { "1", true } }) } }));
    EXPECT_TRUE(cloud.store().device(sensor.devId)->dps["1"].boolValue()) << "the node's report is the sensor's";
    // Its node's report came in over the gateway's connection, yet the gateway's own record must
    // stay without the point.
    EXPECT_FALSE(cloud.store().device(gateway.devId)->dps.contains("1"));
}

TEST_F(CloudPublisherTest, OfflineAndSilentDevicesFailAsDocumented)
{
    login();
    // A case sets up its lamp in arrange(). An answer of 0 means the call must fail without
    // waiting; a larger one is the time-out to run through on the manual clock.
    struct Case {
        const char* name;
        // Makes the lamp offline or silent; answers the time to move the clock.
        std::function<double()> arrange;
        std::string errorCode;
        // The lamp hears the command and reports before the time-out.
        bool answered { false };
    };
    // Atomic because the listener may be called from another thread than the one polling the
    // count.
    std::atomic<int> reports { 0 };
    // The listener refers to a local variable, so it is removed again at the end, before that
    // variable goes.
    std::size_t hearer = publisher().addReportListener([&](const std::string&, const Value&) { ++reports; });
    std::unique_ptr<DeviceSimMqttDevice> lamp;
    std::shared_ptr<ManualClock> clock;
    const Case cases[] = {
        { "stored offline",
            [&] {
                auto device = *cloud.store().device(kPublishedLamp);
                device.online = false;
                EXPECT_TRUE(cloud.store().putDevice(device));
                return 0.0;
            },
            "GW_OFFLINE" },
        { "the device said it went offline",
            [&] {
                // The lamp itself stays connected and sends an ordinary message, sealed with its
                // own local key, that says it is offline. The cloud has to believe the message and
                // not the open connection.
                lamp = startLamp();
                CloudPublisherEnvelope::Message offline;
                offline.meta = Value::dict({ { "devId", kPublishedLamp }, { "protocol", 1 }, { "pv", "2.2" }, { "t", 0 } });
                offline.body = Value::dict({ { "online", false } });
                auto sealed = CloudPublisherEnvelope::seal(offline, kPublishedLamp,
                    CloudPublisherEnvelope::Key::localKey(cloud.store().device(kPublishedLamp)->localKey));
                EXPECT_TRUE(sealed && lamp->publishRaw(std::string("smart/mb/in/") + kPublishedLamp, *sealed));
                // The command must not be sent before the cloud has taken this in, or it would
                // still find the lamp online and publish to it.
                EXPECT_TRUE(eventually([&] { return !cloud.store().device(kPublishedLamp)->online; }));
                return 0.0;
            },
            "GW_OFFLINE" },
        { "online, but no one answers",
            [&] {
                // Installed before the command is sent, so that the command's deadline is set on
                // the clock the test moves.
                clock = ManualClock::install();
                return publisher().options().commandTimeout;
            },
            "DEVICE_NO_RESPONSE" },
        // Its report carries the commanded point, but the old value: the
        // command failed, whatever the report's timing.
        { "a stuck lamp reports the value it kept",
            [&] {
                lamp = startDevice(kPublishedLamp, access().deviceLogin(kPublishedLamp), {}, false, [](DeviceSimProfile& profile) {
                    profile.dps = Value::dict({ { "1", true } });
                    profile.stuckPoints = { "1" };
                });
                // The lamp gets ready first and the manual clock comes after, so the connection is
                // made while time still runs by itself.
                EXPECT_TRUE(eventually([&] { return lamp->isReady(); })) << broker->log();
                clock = ManualClock::install();
                return publisher().options().commandTimeout;
            },
            "DEVICE_NO_RESPONSE", true },
    };
    for (const auto& c : cases) {
        // The first two cases leave the record offline. Each case therefore starts from an online
        // one, and arrange() changes it as needed.
        auto device = *cloud.store().device(kPublishedLamp);
        device.online = true;
        ASSERT_TRUE(cloud.store().putDevice(device));
        double wait = c.arrange();
        CloudTestReply reply;
        if (wait > 0) {
            auto pending = publishInBackground(Value::dict({ { "1", false } }));
            // The clock may move only once the command is waiting. Moved earlier, the deadline
            // would be counted from the later time and the steps below would not reach it.
            ASSERT_TRUE(eventually([&] { return publisher().waitingCommandCount() == 1; })) << c.name;
            if (c.answered) {
                ASSERT_TRUE(eventually([&] { return reports > 0; })) << c.name << ": the lamp's report came in";
            }
            // Stops half a second short of the deadline and then goes the rest. With a time-out of
            // 5 the clock moves by 4.5, where the command must still wait, and then by 0.5, where
            // it must fail.
            clock->advance(wait - 0.5);
            EXPECT_EQ(publisher().waitingCommandCount(), 1u) << c.name << ": still waiting before the time-out";
            clock->advance(0.5);
            reply = pending.get();
        } else {
            // No second thread is needed here: an offline device is refused at once, so the call
            // does not block.
            reply = client->send(publishRequest(Value::dict({ { "1", false } })));
        }
        ASSERT_TRUE(reply.signValid) << c.name << ": " << reply.body << (reply.error ? reply.error->description() : "");
        EXPECT_FALSE(reply.envelope["success"].boolValue()) << c.name;
        EXPECT_EQ(reply.envelope["errorCode"].stringValue(), c.errorCode) << c.name;
        EXPECT_EQ(publisher().waitingCommandCount(), 0u) << c.name;
        if (lamp) {
            // The lamp that said it is offline must have heard 0 commands and the stuck one 1: the
            // same kind of failure is told apart by whether anything was sent.
            EXPECT_EQ(lamp->commands().size(), c.answered ? 1u : 0u) << c.name << ": nothing is sent to an offline device";
            lamp.reset();
        }
        // Clock and report count are put back so that the next case does not begin with this one's
        // time or find reports it did not cause.
        clock.reset();
        reports = 0;
    }
    publisher().removeReportListener(hearer);
}

TEST_F(CloudPublisherTest, ChangesReachTheAppsOfTheirAccountsAndNoOneElse)
{
    // The broker must have taken in the owner's login before its app connects, hence
    // loginForMqtt() and not login().
    Value owner = loginForMqtt();
    auto ownerApp = connectApp(owner, mqttLogin(owner).second);
    ASSERT_EQ(ownerApp->delegate->states.front(), 2) << broker->log();
    std::string homeTopic = "m/ug/" + std::to_string(homeId);
    // The app listens on both of its topics, home and user, so the count at the end of the test
    // covers whatever it could have been told.
    subscribe(*ownerApp->channel, homeTopic, Value::dict());
    subscribe(*ownerApp->channel, userTopic(demo.uid), Value::dict());
    SignedInApp friendApp = signInOther("friend@kalvor.test");
    SignedInApp stranger = signInOther("stranger@kalvor.test");
    // The broker refuses the subscription, and would keep the home's messages from it anyway.
    expectRefused(*stranger.connection->channel, homeTopic);

    // params is a function and not a value, because removing the member needs memberId, which is
    // known only after an earlier case has run. A case with no listener just makes its call.
    struct Case {
        const char* name;
        std::string api;
        std::string version;
        std::function<Value()> params;
        AppConnection* listener;
        std::string expected;
    };
    std::int64_t memberId = 0;
    const std::string id = std::to_string(homeId);
    // The order counts: the friend joins before the removal that needs its number. Being a member,
    // it can also be removed by that number, and the removal leaves it free to be invited again
    // after the loop.
    const Case cases[] = {
        { "a home renamed", "jarvo.m.location.update", "2.0",
            [&] { return Value::dict({ { "gid", homeId }, { "name", "Town house" }, { "geoName", "New York" } }); },
            ownerApp.get(), homeTopic + " 40 update {\"id\":" + id + ",\"name\":\"Town house\"}" },
        { "a group made", "s.m.dev.group.add", "2.1",
            [&] { return Value::dict({ { "gid", homeId }, { "name", "Lights" }, { "productId", "demo.lamp" }, { "devIds", Value::array({ kPublishedLamp }) } }); },
            ownerApp.get(), homeTopic + " 37 add {\"id\":1001}" },
        { "a member joined", "jarvo.m.group.member.add", "2.0",
            [&] { return Value::dict({ { "groupId", homeId }, { "countryCode", CloudDemo::kCountryCode }, { "userAccount", "friend@kalvor.test" }, { "name", "Friend" }, { "admin", false } }); },
            nullptr, "" },
        { "a device shared", "jarvo.m.sharing.device.account.add", "2.0",
            [&] { return Value::dict({ { "groupId", homeId }, { "countryCode", CloudDemo::kCountryCode }, { "userAccount", "friend@kalvor.test" }, { "devIds", Value::array({ kPublishedLamp }) } }); },
            friendApp.connection.get(), userTopic(friendApp.account.uid) + " 0  {}" },
        { "a member removed", "jarvo.m.group.member.remove", "3.0",
            [&] { return Value::dict({ { "id", memberId } }); },
            friendApp.connection.get(), userTopic(friendApp.account.uid) + " 39 del {\"id\":" + id + "}" },
    };
    for (const auto& c : cases) {
        // The count before the call is the index of the first message that comes after it, which
        // is the one compared below.
        std::size_t before = c.listener ? c.listener->delegate->messages.size() : 0;
        // Calls on a home's things name it as the common "gid" too.
        CloudTestRequest request = client->make(c.api, c.version, c.params());
        request.common.set("gid", std::to_string(homeId));
        auto reply = client->send(request);
        ASSERT_TRUE(reply.envelope["success"].boolValue()) << c.name << ": " << reply.envelope.toJSON();
        // The number of the new member, which the last case reads through its captured reference.
        if (c.api == "jarvo.m.group.member.add")
            memberId = reply.envelope["result"].intValue();
        if (!c.listener)
            continue;
        ASSERT_TRUE(eventually([&] { return c.listener->delegate->messages.size() > before; })) << c.name;
        EXPECT_EQ(heard(*c.listener, before)[0], c.expected) << c.name;
    }

    // The friend accepts an invitation from its own app: its other clients
    // learn of the home on its user topic.
    CloudTestClient friendClient(cloud, app);
    friendClient.setSession(friendApp.user["sid"].stringValue(), friendApp.user["ecode"].stringValue());
    // Reuses the parameters of the case "a member joined", so its place at index 2 in the table
    // must stay as it is.
    ASSERT_TRUE(client->call("jarvo.m.group.member.add", "2.0", cases[2].params()).envelope["success"].boolValue());
    std::size_t before = friendApp.connection->delegate->messages.size();
    auto accepted = friendClient.call("jarvo.m.group.member.process", "1.0",
        Value::dict({ { "gid", homeId }, { "action", true } }));
    ASSERT_TRUE(accepted.envelope["success"].boolValue()) << accepted.envelope.toJSON();
    ASSERT_TRUE(eventually([&] { return friendApp.connection->delegate->messages.size() > before; }));
    EXPECT_EQ(heard(*friendApp.connection, before)[0], userTopic(friendApp.account.uid) + " 39 add {\"id\":" + id + "}");

    // The stranger heard nothing of it; a share of its own is the first
    // thing it hears, so nothing earlier was merely late.
    auto shared = client->call("jarvo.m.sharing.device.account.add", "2.0",
        Value::dict({ { "groupId", homeId }, { "countryCode", CloudDemo::kCountryCode },
            { "userAccount", "stranger@kalvor.test" }, { "devIds", Value::array({ kPublishedLamp }) } }));
    ASSERT_TRUE(shared.envelope["success"].boolValue()) << shared.envelope.toJSON();
    ASSERT_TRUE(eventually([&] { return !stranger.connection->delegate->messages.empty(); }));
    EXPECT_EQ(heard(*stranger.connection), std::vector<std::string> { userTopic(stranger.account.uid) + " 0  {}" });
    // Two messages: the new home name and the new group. The member, the sharing and the accepted
    // invitation added nothing to its topics, as their messages went to the other accounts.
    EXPECT_EQ(heard(*ownerApp).size(), 2u) << "the owner's app heard its home's changes only";
}

TEST_F(CloudPublisherTest, ThePublisherComesBackWithTheBrokerAndSendsWhatWaited)
{
    login();
    broker->stop();
    // The publisher has to have noticed the loss first. Otherwise the message about the new name
    // could go into the dying connection and not into the queue.
    ASSERT_TRUE(eventually([&] { return !publisher().isConnected(); }));

    auto renamed = client->call("jarvo.m.location.update", "2.0",
        Value::dict({ { "gid", homeId }, { "name", "Renamed while away" }, { "geoName", "" } }));
    ASSERT_TRUE(renamed.envelope["success"].boolValue()) << renamed.envelope.toJSON();
    // A new home name makes one message. The call itself succeeds without the broker, since the
    // change is stored whether or not it can be told to anyone yet.
    EXPECT_EQ(publisher().queuedCount(), 1u) << "kept for the broker's return" << renamed.envelope.toJSON() << renamed.body;

    ASSERT_TRUE(broker->start()) << broker->log();
    // The second connection after the one made in SetUp(), with nothing left in the queue. Both
    // are polled together, since the queue is sent after the connection stands.
    ASSERT_TRUE(eventually([&] { return publisher().connectCount() == 2 && publisher().queuedCount() == 0; }))
        << broker->log();

    // Subscribed to the reports again: a command is answered as before.
    auto lamp = startLamp();
    ASSERT_TRUE(lamp);
    // A publish answers successfully only when the device's report comes back, so this one call
    // shows sending and hearing at once.
    auto reply = client->send(publishRequest(Value::dict({ { "1", false } })));
    EXPECT_TRUE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
    EXPECT_FALSE(lamp->dps()["1"].boolValue());
}

TEST_F(CloudPublisherTest, AnAlarmIsListedForItsAccountAndReachesItsAppsAs802)
{
    Value owner = loginForMqtt();
    auto ownerApp = connectApp(owner, mqttLogin(owner).second);
    ASSERT_EQ(ownerApp->delegate->states.front(), 2) << broker->log();
    subscribe(*ownerApp->channel, userTopic(demo.uid), Value::dict());
    SignedInApp stranger = signInOther("stranger@kalvor.test");

    // Both counts are taken before the alarm, so neither the messages the app already heard nor
    // those already listed for the account are mistaken for it.
    std::size_t before = ownerApp->delegate->messages.size();
    std::size_t listed = cloud.messages().messagesOf(demo.uid).size();
    // raise() answers the accounts it reached. The lamp belongs to the demo home, whose one member
    // here is the demo account.
    auto reached = CloudAlarms::raise(cloud, CloudAlarm { .devId = kPublishedLamp, .title = "Lamp overheated",
        .eventType = "Over temperature", .link = std::string("kalvorsmart://panelEx?devId=") + kPublishedLamp });
    EXPECT_EQ(reached, (std::vector<std::string> { demo.uid }));
    ASSERT_TRUE(eventually([&] { return ownerApp->delegate->messages.size() > before; }));
    // A reference into the app's list, good as long as no further message is added to it; the
    // checks below cause none.
    const auto& message = ownerApp->delegate->messages[before];
    EXPECT_EQ(message.topic, userTopic(demo.uid));
    EXPECT_EQ(message.model.protocol(), 802);
    const Value& body = message.model.message();
    EXPECT_EQ(body["bizType"].stringValue(), "securityMsg");
    EXPECT_EQ(body["title"].stringValue(), "Lamp overheated");
    EXPECT_EQ(body["devId"].stringValue(), kPublishedLamp);
    EXPECT_EQ(body["gn"].stringValue(), cloud.store().home(homeId)->name);
    // The form is checked by its length, 10 for the date, 1 for the space and 8 for the time, 19
    // in all, since the time itself varies from run to run.
    EXPECT_EQ(body["t"].stringValue().size(), std::string("yyyy-MM-dd HH:mm:ss").size());
    EXPECT_EQ(cloud.messages().messagesOf(demo.uid).size(), listed + 1);
    // The newest message stands first, so front() is this alarm even if the account had others
    // before.
    EXPECT_EQ(cloud.messages().messagesOf(demo.uid).front()["msgSrcId"].stringValue(), kPublishedLamp);
    EXPECT_EQ(cloud.messages().messagesOf(demo.uid).front()["icon"].stringValue(),
        CloudHomeStore(cloud.store()).deviceJSON(*cloud.store().device(kPublishedLamp))["iconUrl"].stringValue())
        << "the lamp's own icon, as its tile shows it";
    EXPECT_FALSE(cloud.messages().messagesOf(demo.uid).front()["icon"].stringValue().empty());
    // Looked at after the owner's app has heard the alarm, so it had been sent out by then.
    EXPECT_TRUE(cloud.messages().messagesOf(stranger.account.uid).empty()) << "not the stranger's device";
    EXPECT_TRUE(heard(*stranger.connection).empty());
}

TEST_F(CloudPublisherTest, RoomChangesAndAHandOverReachTheOtherMembersOnly)
{
    Value owner = loginForMqtt();
    auto ownerApp = connectApp(owner, mqttLogin(owner).second);
    ASSERT_EQ(ownerApp->delegate->states.front(), 2) << broker->log();
    subscribe(*ownerApp->channel, userTopic(demo.uid), Value::dict());
    SignedInApp friendApp = signInOther("friend@kalvor.test");
    SignedInApp stranger = signInOther("stranger@kalvor.test");
    // With autoAccept the friend is a member at once and hears the changes from the first case on.
    // The answer is its member number, which the hand-over needs.
    auto added = client->call("jarvo.m.group.member.add", "4.0",
        Value::dict({ { "groupId", homeId }, { "countryCode", CloudDemo::kCountryCode }, { "userAccount", "friend@kalvor.test" },
            { "name", "Friend" }, { "role", 0 }, { "autoAccept", true } }));
    ASSERT_TRUE(added.envelope["success"].boolValue()) << added.envelope.toJSON();
    std::int64_t friendNumber = added.envelope["result"].intValue();

    // Filled in by the first case. The later ones read it through their captured reference when
    // their params() is called, which is why these are functions.
    std::int64_t roomId = 0;
    struct Case {
        const char* name;
        std::string api;
        std::string version;
        std::function<Value()> params;
    };
    // Each case builds on the ones before: the room is added, then renamed, ordered, filled and
    // removed. The hand-over has to come last, as it takes the owner's rights from the account
    // making the calls.
    const Case cases[] = {
        { "a room added", "jarvo.m.room.add", "2.0", [&] { return Value::dict({ { "gid", homeId }, { "name", "Den" } }); } },
        { "a room renamed", "jarvo.m.room.update", "1.0", [&] { return Value::dict({ { "roomId", roomId }, { "name", "Study" } }); } },
        { "rooms ordered", "jarvo.m.room.sort", "1.0", [&] { return Value::dict({ { "ids", Value::array({ roomId }) } }); } },
        { "a room filled", "jarvo.m.device.relations.selected.save", "2.0", [&] {
             return Value::dict({ { "parentId", roomId }, { "parentType", 4 }, { "onlyParent", true },
                 { "bizs", Value::array({ Value::dict({ { "id", kPublishedLamp }, { "type", 6 } }) }).toJSON() } });
         } },
        { "a room removed", "jarvo.m.room.dismiss", "2.0", [&] { return Value::dict({ { "roomId", roomId } }); } },
        { "the home handed over", "jarvo.m.group.member.update", "3.2", [&] { return Value::dict({ { "id", friendNumber }, { "role", 2 } }); } },
    };
    // Whatever changed, the member is told the same thing: the home's number with "add" on its
    // user topic. One expected line therefore does for the six cases.
    const std::string expected = userTopic(friendApp.account.uid) + " 39 add {\"id\":" + std::to_string(homeId) + "}";
    for (const auto& c : cases) {
        std::size_t before = friendApp.connection->delegate->messages.size();
        auto reply = client->call(c.api, c.version, c.params());
        ASSERT_TRUE(reply.envelope["success"].boolValue()) << c.name << ": " << reply.envelope.toJSON();
        if (c.api == "jarvo.m.room.add")
            roomId = reply.envelope["result"]["id"].intValue();
        ASSERT_TRUE(eventually([&] { return friendApp.connection->delegate->messages.size() > before; })) << c.name;
        // The whole list is compared and not just its first entry, so a change that had been told
        // twice by then would fail.
        EXPECT_EQ(heard(*friendApp.connection, before), std::vector<std::string> { expected }) << c.name;
    }
    EXPECT_EQ(cloud.store().home(homeId)->ownerUid, friendApp.account.uid);

    // A refused change tells no one: the former owner may no longer
    // remove the home; the new owner's next change is what its app hears.
    std::size_t before = friendApp.connection->delegate->messages.size();
    EXPECT_FALSE(client->call("jarvo.m.location.dismiss", "2.0", Value::dict({ { "gid", homeId } })).envelope["success"].boolValue());
    CloudTestClient friendClient(cloud, app);
    friendClient.setSession(friendApp.user["sid"].stringValue(), friendApp.user["ecode"].stringValue());
    std::size_t ownerBefore = ownerApp->delegate->messages.size();
    ASSERT_TRUE(friendClient.call("jarvo.m.room.add", "2.0", Value::dict({ { "gid", homeId }, { "name", "Attic" } }))
                    .envelope["success"].boolValue());
    // The owner's message is the marker. Once it is here, anything the refused removal had sent
    // would have gone out before it, and the comparison below would show it as an extra line.
    ASSERT_TRUE(eventually([&] { return ownerApp->delegate->messages.size() > ownerBefore; }));
    EXPECT_EQ(heard(*ownerApp, ownerBefore), std::vector<std::string> { userTopic(demo.uid) + " 39 add {\"id\":" + std::to_string(homeId) + "}" });
    EXPECT_EQ(friendApp.connection->delegate->messages.size(), before) << "the one who changes hears nothing";
    EXPECT_TRUE(heard(*stranger.connection).empty());
}


// A group's publish is reported on the group's own topic to the apps of its
// home, so a group tile shows the state it was set to (and its next tap asks
// for the other one); nobody else hears it. The report is sealed under the
// group's own key (key mode 1), which the app subscribes the topic with.
TEST_F(CloudPublisherTest, AGroupsPublishIsReportedOnItsOwnTopicToItsHomesApps)
{
    Value owner = loginForMqtt();
    auto ownerApp = connectApp(owner, mqttLogin(owner).second);
    ASSERT_EQ(ownerApp->delegate->states.front(), 2) << broker->log();
    // The member takes each publish: the group keeps only what it took.
    auto lamp = startLamp();
    ASSERT_TRUE(lamp);
    SignedInApp stranger = signInOther("stranger@kalvor.test");
    // The home is named twice, in the call's parameters and among the common ones, as for the
    // other calls on a home's things.
    CloudTestRequest add = client->make("s.m.dev.group.add", "2.1",
        Value::dict({ { "gid", homeId }, { "name", "Lights" }, { "productId", "demo.lamp" }, { "devIds", Value::array({ kPublishedLamp }) } }));
    add.common.set("gid", std::to_string(homeId));
    auto made = client->send(add);
    ASSERT_TRUE(made.envelope["success"].boolValue()) << made.envelope.toJSON();
    std::string groupId = made.envelope["result"]["id"].stringValue();
    ASSERT_FALSE(groupId.empty());
    std::string groupTopic = "m/dg/" + groupId;
    std::string groupKey = made.envelope["result"]["localKey"].stringValue();
    // As long as the other local keys in these tests, 16 characters. The comparison after it makes
    // sure that the key does not follow from the home's number, which others may know.
    ASSERT_EQ(groupKey.size(), 16u) << made.envelope.toJSON();
    EXPECT_NE(groupKey, "groupkey" + std::to_string(homeId)) << "nobody outside the home can compute it";
    // The app can open a group's messages only with the group's key, so the key goes in with the
    // subscription and not just the topic.
    subscribe(*ownerApp->channel, groupTopic, Value::dict({ { "gwId", groupId }, { "localKey", groupKey }, { "pv", 2.2 } }));
    expectRefused(*stranger.connection->channel, groupTopic);
    std::string caFile = (dir / "raw-ca.pem").string();
    testsupport::writeFile(caFile, cloud.caCertificatePem());
    // A client of its own with the owner's login that keeps the payloads as they came. The app's
    // channel hands out messages already opened, from which the envelope's bytes could no longer
    // be checked.
    BrokerRawSubscriber raw(brokerOptions.address, brokerOptions.port, caFile, mqttLogin(owner).first,
        mqttLogin(owner).second, groupTopic);
    // Waited for before the first publish; a payload sent earlier would be missed and the count of
    // 2 below never reached.
    ASSERT_TRUE(eventually([&] { return raw.granted() == 1; })) << broker->log();

    for (bool on : { true, false }) {
        std::size_t before = ownerApp->delegate->messages.size();
        std::size_t strangerBefore = stranger.connection->delegate->messages.size();
        auto published = client->call("s.m.dev.group.dp.publish", "1.0",
            Value::dict({ { "groupId", groupId }, { "dps", Value::dict({ { "1", on } }).toJSON() } }));
        ASSERT_TRUE(published.envelope["success"].boolValue()) << published.envelope.toJSON();
        ASSERT_TRUE(eventually([&] {
            // A line counts if it begins with the topic and a space. Without the space, the topic
            // of group 100 would also match that of group 1001.
            for (const auto& line : heard(*ownerApp, before))
                if (line.rfind(groupTopic + " ", 0) == 0)
                    return true;
            return false;
        })) << on;
        // Listed again after the wait, which ended at the first match. This way a second report
        // that is there by now is seen as well.
        std::vector<std::string> onGroupTopic;
        for (const auto& line : heard(*ownerApp, before))
            if (line.rfind(groupTopic + " ", 0) == 0)
                onGroupTopic.push_back(line);
        ASSERT_EQ(onGroupTopic.size(), 1u) << on;
        EXPECT_EQ(onGroupTopic[0], groupTopic + " 47  {\"dps\":{\"1\":" + (on ? "true" : "false") + "}}");
        // Compared with the count from the start of the round, and read after the owner has heard
        // the report.
        EXPECT_EQ(stranger.connection->delegate->messages.size(), strangerBefore) << "not the stranger's home";
    }

    // On the wire: one envelope per publish, key mode 1, direction 2, that
    // opens with the group's key under the group id and not with the app's.
    ASSERT_TRUE(eventually([&] { return raw.payloads().size() == 2; }));
    Bytes wire = raw.payloads()[0];
    // Makes sure that there are eight bytes to compare in the next line and something behind them.
    ASSERT_GT(wire.size(), 8u);
    EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 8), (Bytes { 0x4A, 0x4D, 0x01, 0x01, 0x01, 0x02, 0x00, 0x00 }));
    auto opened = CloudPublisherEnvelope::open(wire, groupId, CloudPublisherEnvelope::Key::localKey(groupKey));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->meta["protocol"].intValue(), 47);
    EXPECT_EQ(opened->meta["devId"].stringValue(), groupId);
    EXPECT_EQ(opened->body.toJSON(), "{\"dps\":{\"1\":true}}");
    Bytes kApp = CloudCrypto::appKeyMaterial(app.appSecret, app.imageSecret, app.appKey, app.bundleId);
    // The counterpart to the successful opening: same bytes and same channel, but the app's
    // material in place of the group's key.
    EXPECT_FALSE(CloudPublisherEnvelope::open(wire, groupId, CloudPublisherEnvelope::Key::appMaterial(kApp)));
}

// An account without a partner identity (a registration's) is told of its
// changes on "/mb/<uid>", where another maker's app listens for it.
TEST_F(CloudPublisherTest, AnAccountWithoutAPartnerIdentityHearsItsEmptyPrefixedUserTopic)
{
    // The empty identity also reaches signInOther()'s subscription, so this app already listens on
    // the topic with the empty prefix.
    SignedInApp plain = signInOther("plain@kalvor.test", "");
    EXPECT_EQ(plain.user["partnerIdentity"].stringValue(), "");
    // The home must be added by the plain account itself, so the call goes through a client with
    // that account's session.
    CloudTestClient plainClient(cloud, app);
    plainClient.setSession(plain.user["sid"].stringValue(), plain.user["ecode"].stringValue());
    auto made = plainClient.call("jarvo.m.location.add", "2.0", Value::dict({ { "name", "Cabin" } }));
    ASSERT_TRUE(made.envelope["success"].boolValue()) << made.envelope.toJSON();
    std::string homeIdText = std::to_string(made.envelope["result"]["gid"].intValue());
    ASSERT_TRUE(eventually([&] { return !plain.connection->delegate->messages.empty(); })) << broker->log();
    EXPECT_EQ(heard(*plain.connection)[0], "/mb/" + plain.account.uid + " 39 add {\"id\":" + homeIdText + "}");
    // The broker's access file must hold the matching read rule. The line break at the end of the
    // text searched for keeps a longer topic with the same beginning from passing.
    EXPECT_NE(testsupport::readFile(access().aclFile()).find("topic read /mb/" + plain.account.uid + "\n"),
        std::string::npos);
}

// A point commanded as JSON text of an object is answered by a report of
// an object that holds each commanded member as commanded, whatever the
// device adds (what it made of the order); a member changed or left out,
// or text that is no object, is no answer.
TEST_F(CloudPublisherTest, AnObjectReportedWithMoreAddedAnswersItsCommandAndOneChangedDoesNot)
{
    login();
    const std::string commanded = R"({"line":[20,0,20,40],"room":"Kitchen"})";
    struct Case {
        const char* name;
        std::string reported;
        bool answers;
    };
    // The five reported texts all differ. The wait below compares the stored value with the case's
    // own text, so a value left by the case before cannot satisfy it.
    const Case cases[] = {
        { "as commanded", commanded, true },
        { "with what the device made of it", R"({"cuts":[[1,"x",20]],"line":[20,0,20,40],"room":"Kitchen"})", true },
        { "a member changed", R"({"cuts":[],"line":[21,0,21,40],"room":"Kitchen"})", false },
        { "a member left out", R"({"room":"Kitchen"})", false },
        { "no object", R"(["Kitchen"])", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lamp = startLamp();
        ASSERT_TRUE(lamp);
        // Replaces what the lamp would report for point 24 by the case's text; for another point
        // it has nothing to say. The lambda refers to c, which outlives the lamp of its round.
        lamp->setPointAnswerer([&](const std::string& dp, const Value&) -> std::optional<Value> {
            return dp == "24" ? std::optional<Value>(Value(c.reported)) : std::nullopt;
        });
        // After the lamp is ready and before the command goes out: the connection is made in
        // ordinary time, and the deadline is set on the clock moved below.
        auto clock = ManualClock::install();
        auto pending = publishInBackground(Value::dict({ { "24", commanded } }));
        if (!c.answers) {
            // The report has to be in before the waiting count means anything; until then the
            // command would be waiting in any case. With "line" starting at 21 where 20 was
            // commanded, the value is stored and the command still waits.
            ASSERT_TRUE(eventually([&] { return cloud.store().device(kPublishedLamp)->dps["24"] == Value(c.reported); }))
                << "the report came in";
            EXPECT_EQ(publisher().waitingCommandCount(), 1u) << "and answered nothing";
            // Moves straight to the deadline, so the call fails now. In the cases that answer, the
            // clock stands still and the report alone ends the call.
            clock->advance(publisher().options().commandTimeout);
        }
        auto reply = pending.get();
        ASSERT_TRUE(reply.signValid) << reply.body;
        EXPECT_EQ(reply.envelope["success"].boolValue(), c.answers) << reply.envelope.toJSON();
        // Holds for the failed commands too: the record follows what the device reports and not
        // what it was told.
        EXPECT_EQ(cloud.store().device(kPublishedLamp)->dps["24"], Value(c.reported)) << "the device's value is kept";
        // Let go before the next round starts a lamp, which again connects in ordinary time.
        clock.reset();
    }
}
