// The condition kinds against a real broker and simulated devices: a
// fence crossing the phone reports switches the simulated plug through the
// cloud's broker client, a stranger's report of it switches nothing, and a
// weather change switches the simulated lamp, the simulated plug's meter
// crossing a power line turns the lamp on once, and the simulated motion
// sensor's movement turns it off.

#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tests/tools/cloud/CloudSceneTestSupport.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudSceneEngine.h"
#include "tools/devicesim/DeviceSimReadings.h"

namespace st = scenetest;

namespace {

// Adds a running broker and the demo user's first home to the base fixture. Each test stores
// rules, causes an event and then reads the simulated device's commands() list, so a pass covers
// the way through the broker as well as the decision to run the rule.
class CloudConditionBrokerTest : public CloudBrokerTestFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below already work on the cloud it
        // prepares.
        CloudBrokerTestFixture::SetUp();
        broker = startBroker();
        // The publisher connects in its own time. A rule that ran before the connection stood
        // could not reach a device, so no test body starts until it does; googletest skips the
        // body when an ASSERT fails in SetUp.
        ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
        // Takes the first home without a check, so the demo user must have at least one. saved()
        // puts its rules there.
        homeId = cloud.store().homes(demo.uid)[0].homeId;
        // Rules left in the cloud could send commands of their own, and the tests compare exact
        // command counts.
        st::clearRules(cloud);
    }

    void TearDown() override
    {
        // The cloud stops before the base class tears down. The broker is a member of this class,
        // so it outlives both and goes only with the fixture object.
        cloud.stop();
        CloudBrokerTestFixture::TearDown();
    }

    std::unique_ptr<DeviceSimMqttDevice> startSim(const std::string& devId)
    {
        auto sim = startDevice(devId, access().deviceLogin(devId));
        // A device that did not start is handed back as null, so callers check the pointer before
        // they use it.
        if (auto* device = sim.get()) {
            // EXPECT rather than ASSERT, since ASSERT returns without a value and this function
            // has one to return. A device that is not ready in time is therefore still returned,
            // with the failure recorded.
            EXPECT_TRUE(eventually([device] { return device->isReady(); })) << broker->log();
        }
        return sim;
    }

    Value saved(const Value& expr)
    {
        Value reply = st::save(*client, homeId, expr);
        EXPECT_TRUE(reply["success"].boolValue()) << reply.toJSON();
        // The result is the rule as the cloud stored it, including ids the cloud filled in, which
        // the fence test depends on.
        return reply["result"];
    }

    std::unique_ptr<DeviceSimBroker> broker;
    std::int64_t homeId { 0 };
};

} // namespace

TEST_F(CloudConditionBrokerTest, AFenceCrossingSwitchesTheSimulatedPlugAStrangersDoesNot)
{
    // The login reply is kept because its sid and ecode are needed again once the stranger has had
    // his turn.
    Value me = login();
    auto plug = startSim(st::kPlug);
    ASSERT_TRUE(plug);
    // The fence is sent without an entityId; the cloud assigns one on saving.
    Value fence = Value::dict({ { "entityType", 10 },
        { "expr", Value::array({ Value::array({ "$action", "==", "enter" }) }) },
        { "extraInfo", Value::dict({ { "center", Value::dict({ { "latitude", 31.23 }, { "longitude", 121.47 } }) },
                           { "radius", 200 } }) } });
    Value rule = saved(st::automation("Home again", Value::array({ fence }), Value::array({ st::switchAction(st::kPlug, true) })));
    std::string fenceId = rule["conditions"][0]["entityId"].stringValue();
    // Stops here on an empty id, since both reports below name the fence by it and would prove
    // nothing without it.
    ASSERT_FALSE(fenceId.empty());

    // A stranger's report.
    CloudAccount account;
    account.username = "stranger@kalvor.test";
    account.email = account.username;
    auto stranger = cloud.createAccount(account, "pw-stranger");
    ASSERT_TRUE(stranger);
    auto strangerSession = cloud.openSession(stranger->uid, app.appKey);
    ASSERT_TRUE(strangerSession);
    // From here the one client speaks as the stranger, until the session is set back after the
    // refusal.
    client->setSession(strangerSession->sid, strangerSession->ecode);
    Value refused = st::call(*client, "jarvo.m.linkage.pass.fence.report", "1.0",
        Value::dict({ { "fenceId", fenceId }, { "action", "enter" } }));
    EXPECT_EQ(refused["errorCode"].stringValue(), "NOT_EXISTS") << refused.toJSON();
    client->setSession(me["sid"].stringValue(), me["ecode"].stringValue());
    // An empty command list says something only when no run is still under way, so the runs are
    // waited out before the plug is looked at.
    ASSERT_TRUE(eventually([&] { return cloud.scenes().activeRuns() == 0; }));
    EXPECT_TRUE(plug->commands().empty());

    // The same call with the same parameters as the stranger's; only the session differs, so the
    // different outcome comes from who is asking.
    Value reply = st::call(*client, "jarvo.m.linkage.pass.fence.report", "1.0",
        Value::dict({ { "fenceId", fenceId }, { "action", "enter" } }));
    ASSERT_TRUE(reply["success"].boolValue()) << reply.toJSON();
    ASSERT_TRUE(eventually([&] { return plug->commands().size() == 1; }));
    EXPECT_EQ(plug->commands()[0].body["dps"], Value::dict({ { "1", true } }));
    // Receiving the command and taking over its value are separate steps in the plug, so its state
    // gets a wait of its own.
    EXPECT_TRUE(eventually([&] { return plug->dps()["1"].boolValue(); }));
}

TEST_F(CloudConditionBrokerTest, AWeatherChangeSwitchesTheSimulatedLamp)
{
    login();
    auto lamp = startSim(st::kLamp);
    ASSERT_TRUE(lamp);
    Value humid = Value::dict({ { "entityType", 3 }, { "entityId", "1002" }, { "entitySubIds", "humidity" },
        { "expr", Value::array({ Value::array({ "$humidity", ">", 80 }) }) } });
    saved(st::automation("Damp in Berlin", Value::array({ humid }), Value::array({ st::switchAction(st::kLamp, false) })));
    // 85 is above the rule's 80, so the condition becomes true and the rule runs once. The place
    // is the number 1002 here and the string "1002" in the condition.
    ASSERT_TRUE(cloud.scenes().setWeather(1002, "humidity", Value(85)));
    ASSERT_TRUE(eventually([&] { return lamp->commands().size() == 1; }));
    EXPECT_EQ(lamp->commands()[0].body["dps"], Value::dict({ { "1", false } }));
    // Still damp: no second run.
    ASSERT_TRUE(cloud.scenes().setWeather(1002, "humidity", Value(90)));
    // 90 also meets the condition, but it was already met at 85. The wait gives a wrongly started
    // second run time to show up in the count.
    ASSERT_TRUE(eventually([&] { return cloud.scenes().activeRuns() == 0; }));
    EXPECT_EQ(lamp->commands().size(), 1u);
}

TEST_F(CloudConditionBrokerTest, ThePlugsRisingPowerTurnsTheLampOnOnceAMovementTurnsItOff)
{
    login();
    ASSERT_TRUE(CloudDemo::seedSensors(cloud));
    auto lamp = startSim(st::kLamp);
    auto plug = startSim(st::kPlug);
    auto motion = startSim(CloudDemo::kMotionSensor);
    ASSERT_TRUE(lamp && plug && motion);
    // The choices the picker offers name the plug's power and its unit.
    Value choices = st::call(*client, "jarvo.m.linkage.condition.source", "3.0", Value::dict({ { "devId", st::kPlug } }))["result"];
    // Stays an empty Value when no choice has the id "19", and the name check after the loop then
    // fails with the whole list printed.
    Value power;
    for (const auto& choice : choices.arrayValue())
        if (choice["entitySubId"].stringValue() == "19")
            power = choice;
    ASSERT_EQ(power["entityName"].stringValue(), "Power") << choices.toJSON();
    EXPECT_EQ(power["dpModel"]["property"]["unit"].stringValue(), "W");
    // The limit is in the point's raw unit, tenths of a watt: 1000 stands for 100 W.
    Value above = Value::dict({ { "entityType", 1 }, { "entityId", st::kPlug }, { "entitySubIds", "19" },
        { "expr", Value::array({ Value::array({ "$dp19", ">", 1000 }) }) } });
    saved(st::automation("Plug busy", Value::array({ above }), Value::array({ st::switchAction(st::kLamp, true) })));
    Value moved = Value::dict({ { "entityType", 7 }, { "entityId", CloudDemo::kMotionSensor }, { "entitySubIds", "1" },
        { "expr", Value::array({ Value::array({ "$dp1", "==", "pir" }) }) } });
    saved(st::automation("Someone passed", Value::array({ moved }), Value::array({ st::switchAction(st::kLamp, false) })));

    // The plug is switched on; its meter then reports a rising load.
    Value dps = Value::dict({ { "1", true }, { "18", 0 }, { "19", 0 }, { "20", 2300 } });
    DeviceSimReadings meter(Value::dict({ { "meter",
        Value::dict({ { "switch", "1" }, { "current", "18" }, { "power", "19" }, { "voltage", "20" } }) } }));
    for (int tick = 0; tick < 5; ++tick) {
        Value change = meter.tick(dps);
        // The readings are folded back into dps so that the next tick is handed the state the plug
        // has just reported.
        for (const auto& [id, value] : change.dictionaryValue())
            dps.set(id, value);
        ASSERT_TRUE(plug->publishReport(change));
        // 40, 75, then 120 W crosses 100 W; 180 and 240 W stay above.
        std::size_t wanted = tick < 2 ? 0 : 1;
        // Waits for at least the wanted count with no run active; the exact comparison after it
        // then catches one command too many.
        ASSERT_TRUE(eventually([&] { return cloud.scenes().activeRuns() == 0 && lamp->commands().size() >= wanted; }))
            << "tick " << tick;
        ASSERT_EQ(lamp->commands().size(), wanted) << "tick " << tick;
    }
    EXPECT_EQ(lamp->commands()[0].body["dps"], Value::dict({ { "1", true } }));

    DeviceSimReadings sensor(Value::dict({ { "motion", Value::dict({ { "point", "1" } }) } }));
    Value pir = Value::dict({ { "1", "none" } });
    for (int tick = 0; tick < 3; ++tick) {
        Value change = sensor.tick(pir);
        for (const auto& [id, value] : change.dictionaryValue())
            pir.set(id, value);
        // A tick that changes nothing is not published, so the sensor reports only real changes
        // from its initial "none".
        if (!change.isEmpty()) {
            ASSERT_TRUE(motion->publishReport(change));
        }
    }
    // The switch-on from the power rule is still entry 0, so the movement's switch-off has to
    // arrive as entry 1.
    ASSERT_TRUE(eventually([&] { return lamp->commands().size() == 2; }));
    EXPECT_EQ(lamp->commands()[1].body["dps"], Value::dict({ { "1", false } }));
}
