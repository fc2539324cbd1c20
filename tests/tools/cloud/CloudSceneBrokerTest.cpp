// The cloud's scene engine against a real broker and simulated devices: a
// run switches the simulated lamp and plug through the cloud's own broker
// client, an automation fires on a device's own report, and every change of
// a rule reaches the home's signed-in apps as MQTT 401.

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "platform/foundation/WorkerPool.h"
#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tests/tools/cloud/CloudSceneTestSupport.h"
#include "tools/cloud/CloudSceneEngine.h"
#include "tools/cloud/CloudTimerCalls.h"

namespace st = scenetest;

namespace {

// Fixture and tests that watch a rule from both ends: the commands a simulated device receives
// over the broker, and the run logs the cloud stores. SetUp brings the cloud's own client online
// before a test starts; a test then logs in, starts its simulators, saves rules through the app
// API and sets them off by a trigger call or a device report. Results arrive asynchronously, so
// the tests poll with eventually() and read counts only after a run has ended or a later event has
// shown up. Checks that nothing happened therefore follow a wait for something that did.
class CloudSceneBrokerTest : public CloudBrokerTestFixture {
protected:
    void SetUp() override
    {
        CloudBrokerTestFixture::SetUp();
        broker = startBroker();
        // The cloud connects in the background, and commands sent before that would have no way
        // out. A fatal failure here makes the test framework skip the test body.
        ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
        // The demo account must own at least one home; the first is used throughout.
        homeId = cloud.store().homes(demo.uid)[0].homeId;
        // The tests count commands and logs exactly, so no other rule may react to the same
        // reports.
        st::clearRules(cloud);
    }

    void TearDown() override
    {
        // Stopped while the broker still runs, since the broker member is destroyed only after
        // TearDown. Some tests have already stopped the cloud, so this may be the second call.
        cloud.stop();
        CloudBrokerTestFixture::TearDown();
    }

    // Logs the device in with the credentials the cloud issues for its id and waits until it is
    // ready. Returns null if the device could not be started, so callers assert the result before
    // using it.
    std::unique_ptr<DeviceSimMqttDevice> startSim(const std::string& devId)
    {
        auto sim = startDevice(devId, access().deviceLogin(devId));
        if (auto* device = sim.get()) {
            // Non-fatal because the fatal assertions only compile in functions returning void. A
            // device that never gets ready fails the test but is still returned.
            EXPECT_TRUE(eventually([device] { return device->isReady(); })) << broker->log();
        }
        return sim;
    }

    // Saves a rule through the app API and returns its id. Needs login() first. A refused save is
    // recorded as a failure and the test goes on with whatever id the reply holds.
    std::string saved(const Value& expr)
    {
        Value reply = st::save(*client, homeId, expr);
        EXPECT_TRUE(reply["success"].boolValue()) << reply.toJSON();
        return reply["result"]["id"].stringValue();
    }

    // Reads the store afresh on each call, so it can be polled inside eventually(). It goes
    // through the logs of all homes and keeps those of the one rule; a rule that never ran gives
    // an empty list.
    std::vector<Value> logsOf(const std::string& ruleId)
    {
        std::vector<Value> logs;
        for (auto& [id, log] : cloud.store().documents(CloudSceneEngine::kLogKind))
            if (log["ruleId"].stringValue() == ruleId)
                logs.push_back(log);
        return logs;
    }

    std::unique_ptr<DeviceSimBroker> broker;
    std::int64_t homeId { 0 };
};

} // namespace

TEST_F(CloudSceneBrokerTest, ARunSwitchesTheSimulatedLampAndPlugAndIsLogged)
{
    login();
    auto lamp = startSim(st::kLamp);
    auto plug = startSim(st::kPlug);
    ASSERT_TRUE(lamp && plug);
    // What the program hands to the lamp's LAN side.
    std::mutex heardLock;
    // Filled by the observer and read by the test, both under heardLock.
    std::vector<Value> heardByLan;
    lamp->setCommandObserver([&](const Value& changed) {
        std::lock_guard guard(heardLock);
        heardByLan.push_back(changed);
    });
    // The two actions set opposite values, so a command sent to the wrong device would show.
    std::string id = saved(st::tapToRun("Good night", Value::array({ st::switchAction(st::kLamp, false), st::switchAction(st::kPlug, true) })));
    Value reply = st::call(*client, "jarvo.m.linkage.rule.trigger", "1.0", Value::dict({ { "ruleId", id } }));
    ASSERT_TRUE(reply["success"].boolValue()) << reply.toJSON();
    // A successful trigger reply does not mean the run is over; the commands and the log are read
    // only once no run is active.
    ASSERT_TRUE(eventually([&] { return cloud.scenes().activeRuns() == 0; }));
    EXPECT_FALSE(lamp->dps()["1"].boolValue());
    EXPECT_TRUE(plug->dps()["1"].boolValue());
    ASSERT_EQ(lamp->commands().size(), 1u);
    ASSERT_EQ(plug->commands().size(), 1u);
    EXPECT_EQ(lamp->commands()[0].body["dps"], Value::dict({ { "1", false } }));
    EXPECT_EQ(plug->commands()[0].body["dps"], Value::dict({ { "1", true } }));
    {
        std::lock_guard guard(heardLock);
        EXPECT_EQ(heardByLan, (std::vector<Value> { Value::dict({ { "1", false } }) }));
    }
    // The observer refers to heardByLan and heardLock, which are destroyed before the lamp because
    // they were declared after it. Left in place, it could touch them after they are gone.
    lamp->setCommandObserver(nullptr);
    auto logs = logsOf(id);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["execResult"].intValue(), CloudSceneEngine::Succeeded) << logs[0].toJSON();
    // The stored points are the devices' reports.
    EXPECT_FALSE(cloud.store().device(st::kLamp)->dps["1"].boolValue());
    EXPECT_TRUE(cloud.store().device(st::kPlug)->dps["1"].boolValue());
}

TEST_F(CloudSceneBrokerTest, AnAutomationFiresOnASimulatedReportADisabledOneDoesNot)
{
    login();
    auto lamp = startSim(st::kLamp);
    auto plug = startSim(st::kPlug);
    ASSERT_TRUE(lamp && plug);
    std::string fires = saved(st::automation("Plug on, lamp off", Value::array({ st::switchCondition(st::kPlug, true) }),
        Value::array({ st::switchAction(st::kLamp, false) })));
    Value brighten = Value::dict({ { "actionExecutor", "dpIssue" }, { "entityId", st::kLamp },
        { "executorProperty", Value::dict({ { "2", 900 } }) } });
    // Shares its condition with the rule above but is saved disabled. It sets point 2 instead of
    // point 1, so if it fired, its command could not be mistaken for the other rule's.
    std::string quiet = saved(st::automation("Disabled", Value::array({ st::switchCondition(st::kPlug, true) }), Value::array({ brighten }), 1, false));

    ASSERT_TRUE(plug->publishReport(Value::dict({ { "1", true } })));
    ASSERT_TRUE(eventually([&] { return lamp->commands().size() == 1; })) << "the automation switched the lamp off";
    EXPECT_EQ(lamp->commands()[0].body["dps"], Value::dict({ { "1", false } }));
    ASSERT_TRUE(eventually([&] { return cloud.scenes().activeRuns() == 0 && logsOf(fires).size() == 1; }));
    EXPECT_EQ(logsOf(fires)[0]["trigger"].stringValue(), "automation");
    EXPECT_TRUE(logsOf(quiet).empty());

    // The same value reported again is no change: nothing more is sent.
    std::size_t acked = plug->acknowledgedCount();
    ASSERT_TRUE(plug->publishReport(Value::dict({ { "1", true } })));
    ASSERT_TRUE(eventually([&] { return plug->acknowledgedCount() > acked; }));
    // A marker: point 3 is in neither rule, and the report goes out only after the plug's repeat
    // was acknowledged. Waiting until it is stored gives the repeat time to be handled before the
    // counts are read.
    ASSERT_TRUE(lamp->publishReport(Value::dict({ { "3", "white" } })));
    ASSERT_TRUE(eventually([&] { return cloud.store().device(st::kLamp)->dps["3"].stringValue() == "white"; }));
    EXPECT_EQ(logsOf(fires).size(), 1u);
    EXPECT_EQ(lamp->commands().size(), 1u);
}

TEST_F(CloudSceneBrokerTest, RuleChangesReachASecondAppAs401)
{
    // Counted before login(), so that awaitReload can tell the reload that follows the login from
    // earlier ones.
    std::size_t reloads = brokerLogOccurrences(broker->log(), "Reloading config");
    Value owner = login();
    awaitReload(*broker, reloads);
    auto app = connectApp(owner, mqttLogin(owner).second);
    ASSERT_EQ(app->delegate->states.front(), 2) << broker->log();
    // Subscribed before the first rule change so that no message is missed. Home 42 would give the
    // topic "m/ug/42".
    subscribe(*app->channel, "m/ug/" + std::to_string(homeId), Value::dict());

    std::string id = saved(st::automation("Auto", Value::array({ st::switchCondition(st::kPlug, true) }), Value::array({ st::switchAction(st::kLamp, true) })));
    ASSERT_TRUE(st::call(*client, "jarvo.m.linkage.rule.disable", "1.0", Value::dict({ { "ruleId", id } }))["success"].boolValue());
    ASSERT_TRUE(st::call(*client, "jarvo.m.linkage.rule.remove", "1.0", Value::dict({ { "ruleId", id } }))["success"].boolValue());
    // Waits for at least three; the exact comparison below would then also show a fourth that had
    // arrived.
    ASSERT_TRUE(eventually([&] { return app->delegate->messages.size() >= 3; }));
    std::vector<std::string> heard;
    for (const auto& m : app->delegate->messages)
        heard.push_back(std::to_string(m.model.protocol()) + " " + m.model.type() + " " + m.model.message()["type"].stringValue()
            + " " + m.model.message()["ruleId"].stringValue());
    // Save, disable and remove, in that order. A removal is announced as "update", just like a
    // save; only disabling has a type of its own.
    EXPECT_EQ(heard, (std::vector<std::string> { "401 update update " + id, "401 update disable " + id, "401 update update " + id }));
}

namespace {

// The threads of this process now.
std::size_t threadCount()
{
    // Linux lists one directory per thread here. The count covers the whole process, simulators
    // and clients included, so only a difference between two counts says anything about the rules.
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

} // namespace

TEST_F(CloudSceneBrokerTest, ALampPairedIntoAnotherAccountsHomeHearsNothingOfItsOldHome)
{
    login();
    auto plug = startSim(st::kPlug);
    ASSERT_TRUE(plug);
    std::string byHand = saved(st::tapToRun("Lamp off", Value::array({ st::switchAction(st::kLamp, false) })));
    // Keeps a plug action besides the lamp's, so it still has work to do once the lamp is taken
    // out. The next rule has the lamp as its only condition.
    std::string byPlug = saved(st::automation("Plug on, lamp off", Value::array({ st::switchCondition(st::kPlug, true) }),
        Value::array({ st::switchAction(st::kLamp, false), st::switchAction(st::kPlug, false) })));
    std::string byLamp = saved(st::automation("Lamp on, plug on", Value::array({ st::switchCondition(st::kLamp, true) }),
        Value::array({ st::switchAction(st::kPlug, true) })));
    // Read before the reset: it shows that the lamp had a timer, so the empty list further down
    // means removal.
    Value dayTimer = cloud.timers().linkage().timersOf(st::kLamp, "device").at(0);

    // The lamp is sold: reset in the old home, paired into a buyer's with its id.
    ASSERT_TRUE(st::call(*client, "s.m.gw.reset", "1.0", Value::dict({ { "gwId", st::kLamp } }))["success"].boolValue());
    CloudAccount buyer;
    buyer.username = "buyer@kalvor.test";
    auto account = cloud.createAccount(buyer, "pw-buyer");
    ASSERT_TRUE(account);
    CloudHome home;
    home.ownerUid = account->uid;
    home.name = "Buyer's flat";
    auto buyersHome = cloud.store().createHome(home);
    ASSERT_TRUE(buyersHome);
    CloudDevice lampRecord;
    lampRecord.devId = st::kLamp;
    lampRecord.homeId = *buyersHome;
    lampRecord.productId = "demo-lamp";
    lampRecord.name = "Lamp";
    lampRecord.localKey = "fedcba9876543210";
    ASSERT_TRUE(cloud.store().putDevice(lampRecord));
    auto lamp = startSim(st::kLamp);
    ASSERT_TRUE(lamp);
    // The lamp must be online in its new home; otherwise a missing command could just mean that it
    // was unreachable.
    ASSERT_TRUE(eventually([&] { return cloud.store().device(st::kLamp)->online; }));

    // The old home's rules no longer name it; the one that only watched it is gone, and so are its timers.
    auto rule = CloudSceneRules::rule(cloud.store(), byHand);
    ASSERT_TRUE(rule);
    EXPECT_TRUE((*rule)["actions"].arrayValue().empty()) << rule->toJSON();
    // Searches the rule's whole JSON, so the lamp's id may not remain in a condition, an action or
    // anywhere else.
    EXPECT_EQ(CloudSceneRules::rule(cloud.store(), byPlug)->toJSON().find(st::kLamp), std::string::npos);
    EXPECT_FALSE(CloudSceneRules::rule(cloud.store(), byLamp));
    EXPECT_TRUE(cloud.timers().linkage().timersOf(st::kLamp, "device").empty()) << dayTimer.toJSON();

    ASSERT_TRUE(st::call(*client, "jarvo.m.linkage.rule.trigger", "1.0", Value::dict({ { "ruleId", byHand } }))["success"].boolValue());
    ASSERT_TRUE(plug->publishReport(Value::dict({ { "1", true } })));
    ASSERT_TRUE(eventually([&] { return logsOf(byPlug).size() == 1; }));
    std::size_t acked = lamp->acknowledgedCount();
    // This report would have fired byLamp in the old home and sent the plug a second command,
    // switching it on.
    ASSERT_TRUE(lamp->publishReport(Value::dict({ { "1", true } })));
    ASSERT_TRUE(eventually([&] { return lamp->acknowledgedCount() > acked; }));
    ASSERT_TRUE(eventually([&] { return cloud.scenes().activeRuns() == 0 && plug->commands().size() == 1; }));
    // The message is evaluated only when the check fails, so the first command is not read from an
    // empty list.
    EXPECT_TRUE(lamp->commands().empty()) << lamp->commands()[0].body.toJSON();
    // Only the plug's own automation commanded it (switching it off).
    EXPECT_EQ(plug->commands()[0].body["dps"], Value::dict({ { "1", false } }));
}

TEST_F(CloudSceneBrokerTest, ARuleStillNamingADeviceOfAnotherHomeNeitherCommandsItNorFiresOnIt)
{
    login();
    auto plug = startSim(st::kPlug);
    ASSERT_TRUE(plug);
    std::string byHand = saved(st::tapToRun("Lamp off", Value::array({ st::switchAction(st::kLamp, false) })));
    std::string byLamp = saved(st::automation("Lamp on, plug on", Value::array({ st::switchCondition(st::kLamp, true) }),
        Value::array({ st::switchAction(st::kPlug, true) })));
    // The lamp moves to another account's home without the rules hearing of it.
    CloudDevice moved = strangersDevice();
    // Copies the stored record and changes only its home. Without a reset the rules keep naming
    // the lamp, so the home has to be checked when a rule runs or a report comes in.
    CloudDevice lampRecord = *cloud.store().device(st::kLamp);
    lampRecord.homeId = moved.homeId;
    ASSERT_TRUE(cloud.store().putDevice(lampRecord));
    auto lamp = startSim(st::kLamp);
    ASSERT_TRUE(lamp);
    ASSERT_TRUE(eventually([&] { return cloud.store().device(st::kLamp)->online; }));

    ASSERT_TRUE(st::call(*client, "jarvo.m.linkage.rule.trigger", "1.0", Value::dict({ { "ruleId", byHand } }))["success"].boolValue());
    ASSERT_TRUE(eventually([&] { return cloud.scenes().activeRuns() == 0 && logsOf(byHand).size() == 1; }));
    Value log = logsOf(byHand)[0];
    // The result is SomeFailed even though the rule's only action failed.
    EXPECT_EQ(log["execResult"].intValue(), CloudSceneEngine::SomeFailed);
    EXPECT_EQ(log["details"][0]["errorCode"].stringValue(), "NOT_EXISTS") << log.toJSON();

    std::size_t acked = lamp->acknowledgedCount();
    ASSERT_TRUE(lamp->publishReport(Value::dict({ { "1", true } })));
    ASSERT_TRUE(eventually([&] { return lamp->acknowledgedCount() > acked; }));
    // An acknowledgement alone does not show that the cloud has handled the report; the stored
    // point does. Only then do the empty logs below mean that the rule did not fire.
    ASSERT_TRUE(eventually([&] { return cloud.store().device(st::kLamp)->dps["1"].boolValue(); }));
    ASSERT_TRUE(eventually([&] { return cloud.scenes().activeRuns() == 0; }));
    EXPECT_TRUE(logsOf(byLamp).empty());
    EXPECT_TRUE(plug->commands().empty());
    EXPECT_TRUE(lamp->commands().empty());
}

TEST_F(CloudSceneBrokerTest, AFloodOfReportsParksDelaysWithoutThreadsCapsTheLogsAndTheCloudKeepsAnswering)
{
    login();
    auto plug = startSim(st::kPlug);
    ASSERT_TRUE(plug);
    // Every "on" starts a run that waits five hours.
    std::string id = saved(st::automation("Plug on, later lamp off", Value::array({ st::switchCondition(st::kPlug, true) }),
        Value::array({ st::delayAction(300, 0), st::switchAction(st::kLamp, false) })));
    // The platform's shared workers start at their first job, which can come
    // in the flood when this test runs first: they are not the rules' threads.
    WorkerPool::shared();
    std::size_t before = threadCount();
    // Half the reports are "on", which gives 50 runs more than a home keeps logs. With a cap of
    // 100 that would be 300 reports and 150 runs.
    constexpr std::size_t kReports = 2 * (CloudSceneEngine::kLogsPerHome + 50);
    std::size_t acked = plug->acknowledgedCount();
    std::size_t most = 0;
    for (std::size_t i = 0; i < kReports; ++i) {
        // Even reports say on, odd ones off. The "off" is needed because a repeated value is no
        // change and would not fire the rule again.
        ASSERT_TRUE(plug->publishReport(Value::dict({ { "1", i % 2 == 0 } })));
        if (i % 50 == 0)
            most = std::max(most, threadCount());
    }
    ASSERT_TRUE(eventually([&] { return plug->acknowledgedCount() >= acked + kReports; }));
    // Each "on" must end up either waiting or refused, so the sum also shows that no report was
    // lost.
    ASSERT_TRUE(eventually([&] { return cloud.scenes().waitingDelays() + cloud.scenes().refusedCount() == kReports / 2; }))
        << cloud.scenes().waitingDelays() << " waiting, " << cloud.scenes().refusedCount() << " refused";
    most = std::max(most, threadCount());
    // Leaves room for the engine's fixed workers, which may start during the flood, but for
    // nothing that grows with the waiting runs.
    EXPECT_LE(most, before + CloudSceneEngine::kWorkers) << "a delay holds no thread";
    // Dropping old logs does not end their runs: more runs wait than logs are kept.
    EXPECT_GT(cloud.scenes().waitingDelays(), CloudSceneEngine::kLogsPerHome);
    EXPECT_EQ(cloud.scenes().workerCount(), CloudSceneEngine::kWorkers);

    // The cloud answers, and the home keeps its newest logs only.
    Value page = st::call(*client, "jarvo.m.linkage.log.info.query", "1.0",
        Value::dict({ { "startTime", 0 }, { "endTime", 0 }, { "size", 10 } }), homeId);
    ASSERT_TRUE(page["success"].boolValue()) << page.toJSON();
    EXPECT_EQ(page["result"]["totalCount"].intValue(), std::int64_t(CloudSceneEngine::kLogsPerHome));
    // The store itself holds no more than the cap, so the surplus is deleted and not just left out
    // of the query.
    EXPECT_EQ(logsOf(id).size(), CloudSceneEngine::kLogsPerHome);

    // Stopping ends every waiting run, logged as stopped, and leaves no rule thread.
    cloud.stop();
    // Checked without polling: stop() must have ended the runs and workers by the time it returns.
    EXPECT_EQ(cloud.scenes().activeRuns(), 0u);
    EXPECT_EQ(cloud.scenes().workerCount(), 0u);
    for (const auto& log : logsOf(id))
        EXPECT_EQ(log["failureCause"].stringValue(), "the cloud stopped") << log.toJSON();
    EXPECT_TRUE(plug->commands().empty());
}

TEST_F(CloudSceneBrokerTest, RunsPastTheQueuesLimitAreRefusedAndStopEndsTheRest)
{
    login();
    // The lamp reads online but nothing plays it: each command holds its worker.
    CloudDevice lamp = *cloud.store().device(st::kLamp);
    lamp.online = true;
    ASSERT_TRUE(cloud.store().putDevice(lamp));
    std::string id = saved(st::tapToRun("Lamp off", Value::array({ st::switchAction(st::kLamp, false) })));
    Value rule = *CloudSceneRules::rule(cloud.store(), id);
    // The workers and the queue can hold kWorkers + kQueueLimit runs, so 40 are left over. With 4
    // workers and a queue of 100, 144 are asked for and at least 40 refused; more if the queue
    // fills before the workers have taken their first runs.
    constexpr std::size_t kAsked = CloudSceneEngine::kWorkers + CloudSceneEngine::kQueueLimit + 40;
    std::size_t refused = 0;
    // Calls the engine directly; an empty result from run() means the run was refused.
    for (std::size_t i = 0; i < kAsked; ++i)
        refused += cloud.scenes().run(rule, "manual", demo.uid).empty() ? 1 : 0;
    EXPECT_GE(refused, 40u);
    // Compared before the trigger call below, which is refused as well.
    EXPECT_EQ(cloud.scenes().refusedCount(), refused);
    Value reply = st::call(*client, "jarvo.m.linkage.rule.trigger", "1.0", Value::dict({ { "ruleId", id } }));
    EXPECT_EQ(reply["errorMsg"].stringValue(), "the cloud is stopping or has too many runs waiting") << reply.toJSON();

    cloud.stop();
    EXPECT_EQ(cloud.scenes().activeRuns(), 0u);
    std::size_t logged = logsOf(id).size();
    // Accepted runs are logged up to the home's cap, refused ones not at all. If 104 were accepted
    // with a cap of 100, 100 logs would remain.
    EXPECT_EQ(logged, std::min(kAsked - refused, CloudSceneEngine::kLogsPerHome));
    for (const auto& log : logsOf(id))
        EXPECT_EQ(log["execResult"].intValue(), CloudSceneEngine::SomeFailed) << log.toJSON();
}
