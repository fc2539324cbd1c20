// The local cloud's scene rules without a broker (the cloud stands in for
// the devices): saving and its refusals, rights by role, runs in order with
// delays on the manual clock, automations fired by the runs' changes,
// chains cut, and the execution log; the flags, gateway numbers and
// collected templates the cloud keeps.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "tests/tools/cloud/CloudSceneTestSupport.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudGatewaySceneIds.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudMessageCalls.h"
#include "tools/cloud/CloudPushCalls.h"
#include "tools/cloud/CloudSceneEngine.h"
#include "tools/cloud/CloudSceneNotices.h"
#include "tools/cloud/CloudSceneRules.h"

namespace st = scenetest;

namespace {

// Drives the cloud's scene calls through a signed-in client and checks the outcome in three
// places: the reply, the cloud's store and the execution log. A test saves rules, triggers them
// through the API, waits for the engine's runs to settle and then reads device points and logs
// directly from the store. Time stands still on the manual clock, so delays and leases pass when a
// test advances it. The client has one session at a time, and the account behind it decides what
// the calls may do.
class CloudSceneCalls : public CloudTestFixture {
protected:
    void SetUp() override
    {
        // The manual clock goes in before the base SetUp and the seeding, so that times taken by
        // either come from it. Installed later, times from two clocks would mix, and checks such
        // as the run dated an hour back would not hold.
        clock = ManualClock::install(1'797'508'800.0);
        CloudTestFixture::SetUp();
        auto seeded = CloudDemo::seed(cloud);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with an
        // empty demo or a zero homeId.
        ASSERT_TRUE(seeded);
        demo = *seeded;
        // The home can be looked up after the seeding and not before; the demo user's first home
        // is the one the tests work in.
        homeId = cloud.store().homes(demo.uid)[0].homeId;
        useAccount(demo.uid);
        // Several tests count the home's rules and logs exactly, for example two rules after two
        // saves, so the demo's own rules must be gone when a test body begins.
        st::clearRules(cloud);
    }

    void TearDown() override { cloud.stop(); }

    // Replaces the session on the shared client: every call after it is made as `uid` until the
    // next useAccount. A failed assertion here leaves this helper and not the calling test.
    void useAccount(const std::string& uid)
    {
        auto session = cloud.openSession(uid, app.appKey);
        ASSERT_TRUE(session);
        client->setSession(session->sid, session->ecode);
    }

    // A joined member of the demo home with `role` (-1 custom).
    std::string addMember(const std::string& name, CloudHomeStore::Role role, bool custom = false)
    {
        CloudAccount account;
        account.username = name;
        account.email = name;
        auto created = cloud.createAccount(account, "pw-" + name);
        EXPECT_TRUE(created);
        CloudHomeStore homes(cloud.store());
        // The membership is made as an ordinary one first, since the custom role is set by editing
        // the record that this call creates.
        EXPECT_TRUE(homes.putMember(homeId, created->uid, role));
        if (custom) {
            // The -1 is put into the record itself, and the record goes back whole under its key,
            // the home's id, a slash and the uid: member u1 of home 12 would be "12/u1". The key
            // must match the one memberRecord reads, or the member would keep the role given
            // above.
            Value record = *homes.memberRecord(homeId, created->uid);
            record.set("role", -1);
            EXPECT_TRUE(cloud.store().putDocument("member", std::to_string(homeId) + "/" + created->uid, record));
        }
        return created->uid;
    }

    // Saves a rule that the test expects to be accepted and returns its id for later trigger,
    // remove or log lookups. It uses EXPECT because gtest's fatal assertions need a void function;
    // a refusal is reported with the whole reply. Tests that expect a refusal call st::save
    // themselves.
    std::string saved(const Value& expr)
    {
        Value reply = st::save(*client, homeId, expr);
        EXPECT_TRUE(reply["success"].boolValue()) << reply.toJSON();
        return reply["result"]["id"].stringValue();
    }

    // Reads the device's points from the store and not through an API call, so the answer does not
    // depend on the account in use. The id must be that of a stored device, as the result is
    // dereferenced unchecked.
    Value points(const std::string& devId) { return cloud.store().device(devId)->dps; }

    // Polls until the engine has no active run. A run waiting on a delay still counts as active,
    // so a test with a delay has to advance the clock first. Between two links of an automation
    // chain the count may be zero too, which is why the chain test waits for its cut before it
    // asks this.
    bool runsSettled()
    {
        return eventually([&] { return cloud.scenes().activeRuns() == 0; });
    }

    // Waits until the engine's runs all wait on a delay or are done.
    bool runsWaiting(std::size_t delays)
    {
        // The number must match exactly: with one delayed run the caller passes 1, and a second
        // waiting delay would make the wait fail.
        return eventually([&] { return cloud.scenes().waitingDelays() == delays; });
    }

    // Goes through the log records of all rules and keeps those of one, so that logs left by other
    // rules in the same test do not disturb the counts. A rule that has not run gives an empty
    // list.
    std::vector<Value> logsOf(const std::string& ruleId)
    {
        std::vector<Value> logs;
        for (auto& [id, log] : cloud.store().documents(CloudSceneEngine::kLogKind))
            if (log["ruleId"].stringValue() == ruleId)
                logs.push_back(log);
        return logs;
    }

    // Shared with the code under test: advancing it here is what lets a scene's delay or a gateway
    // number's lease end.
    std::shared_ptr<ManualClock> clock;
    // The seeded account, which owns the home and is the one signed in when a test body starts.
    CloudAccount demo;
    std::int64_t homeId { 0 };
};

} // namespace

// The delay of 1 minute 30 seconds is 90 seconds on the clock. The test stops at 89, where the
// plug must still be off, and adds the last second to let the run finish. In the log the same wait
// is 90000, as executeTime is text holding milliseconds.
TEST_F(CloudSceneCalls, ARunSwitchesInOrderWaitsOutItsDelayOnTheClockAndIsLogged)
{
    std::string id = saved(st::tapToRun("Good night",
        Value::array({ st::switchAction(st::kLamp, false), st::delayAction(1, 30), st::switchAction(st::kPlug, true) })));
    ASSERT_FALSE(id.empty());
    // The starting state matters: the lamp is on and the plug off, so the later checks for the
    // opposite can come true through the run alone.
    ASSERT_TRUE(points(st::kLamp)["1"].boolValue());
    ASSERT_FALSE(points(st::kPlug)["1"].boolValue());

    Value reply = st::call(*client, "jarvo.m.linkage.rule.trigger", "1.0", Value::dict({ { "ruleId", id } }));
    ASSERT_TRUE(reply["success"].boolValue()) << reply.toJSON();
    // The trigger's reply does not mean that the actions are done. Once one delay is waiting, the
    // action before it has had its turn and the one after it has not, so both devices can be
    // checked.
    ASSERT_TRUE(runsWaiting(1));
    EXPECT_FALSE(points(st::kLamp)["1"].boolValue());
    EXPECT_FALSE(points(st::kPlug)["1"].boolValue()) << "the plug waits for the delay";

    clock->advance(89);
    // Lets work that the clock's advance may have queued run first. Without this, a delay ending
    // too early could go unnoticed by the two checks that follow.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(cloud.scenes().waitingDelays(), 1u);
    EXPECT_FALSE(points(st::kPlug)["1"].boolValue());
    clock->advance(1);
    ASSERT_TRUE(runsSettled());
    EXPECT_TRUE(points(st::kPlug)["1"].boolValue());

    auto logs = logsOf(id);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["execResult"].intValue(), CloudSceneEngine::Succeeded);
    EXPECT_EQ(logs[0]["ruleName"].stringValue(), "Good night");
    const auto& details = logs[0]["details"].arrayValue();
    // A delay is an action like the others in the log, so two switches and one delay make three
    // entries, in the order they were saved.
    ASSERT_EQ(details.size(), 3u);
    EXPECT_EQ(details[0]["actionEntityId"].stringValue(), st::kLamp);
    EXPECT_EQ(details[1]["actionExecutor"].stringValue(), "delay");
    EXPECT_EQ(details[2]["actionEntityId"].stringValue(), st::kPlug);
    for (const auto& d : details)
        EXPECT_EQ(d["execStatus"].intValue(), CloudSceneEngine::Done) << d.toJSON();
    // The delay's wait shows in the times of the actions after it.
    EXPECT_EQ(std::stoll(details[2]["executeTime"].stringValue()) - std::stoll(details[0]["executeTime"].stringValue()), 90000);

    // Both times are zero and the run is still found, so zero sets no bound on the period here.
    // The page lists whole runs; their actions come from the detail call.
    Value page = st::call(*client, "jarvo.m.linkage.log.info.query", "1.0",
        Value::dict({ { "startTime", 0 }, { "endTime", 0 }, { "size", 10 } }), homeId);
    ASSERT_TRUE(page["success"].boolValue()) << page.toJSON();
    ASSERT_EQ(page["result"]["datas"].arrayValue().size(), 1u);
    EXPECT_EQ(page["result"]["totalCount"].intValue(), 1);
    // The eventId ties a listed run to its actions: it is taken from the page and handed to the
    // detail query, which answers with one entry for each of the three actions.
    std::string eventId = page["result"]["datas"][0]["eventId"].stringValue();
    Value detail = st::call(*client, "jarvo.m.linkage.log.detail.query", "1.0", Value::dict({ { "eventId", eventId } }), homeId);
    EXPECT_EQ(detail["result"].arrayValue().size(), 3u);
}

TEST_F(CloudSceneCalls, AFailedActionIsLoggedAndTheRunGoesOn)
{
    // This is a copy of the device, so going offline takes effect when putDevice stores it again.
    // That has to happen before the trigger.
    auto plug = *cloud.store().device(st::kPlug);
    plug.online = false;
    ASSERT_TRUE(cloud.store().putDevice(plug));
    // The action that fails is put first. The lamp, on at the start, can then be off at the end
    // only if the run went past the failure.
    std::string id = saved(st::tapToRun("Both", Value::array({ st::switchAction(st::kPlug, true), st::switchAction(st::kLamp, false) })));
    ASSERT_TRUE(st::call(*client, "jarvo.m.linkage.rule.trigger", "1.0", Value::dict({ { "ruleId", id } }))["success"].boolValue());
    ASSERT_TRUE(runsSettled());
    EXPECT_FALSE(points(st::kLamp)["1"].boolValue());
    auto logs = logsOf(id);
    ASSERT_EQ(logs.size(), 1u);
    // One failed action out of two is enough for the whole run to be logged as SomeFailed, while
    // the details keep the outcome of each action apart.
    EXPECT_EQ(logs[0]["execResult"].intValue(), CloudSceneEngine::SomeFailed);
    EXPECT_EQ(logs[0]["details"][0]["errorCode"].stringValue(), "GW_OFFLINE");
    EXPECT_EQ(logs[0]["details"][1]["execStatus"].intValue(), CloudSceneEngine::Done);
}

// The demo's log begins with a run of "Good night" an hour back whose plug
// was offline, listed and detailed as a real run is; seeding again adds none.
TEST_F(CloudSceneCalls, TheDemosLogHoldsAnEarlierRunWhosePlugWasOffline)
{
    // Published twice on purpose: the single run expected on the page below shows that the second
    // call added neither a new log nor a copy.
    ASSERT_TRUE(CloudDemo::publishScenes(cloud));
    ASSERT_TRUE(CloudDemo::publishScenes(cloud));
    Value page = st::call(*client, "jarvo.m.linkage.log.info.query", "1.0",
        Value::dict({ { "startTime", 0 }, { "endTime", 0 }, { "size", 10 } }), homeId);
    ASSERT_TRUE(page["success"].boolValue()) << page.toJSON();
    ASSERT_EQ(page["result"]["datas"].arrayValue().size(), 1u) << page.toJSON();
    Value run = page["result"]["datas"][0];
    EXPECT_EQ(run["ruleName"].stringValue(), "Good night");
    EXPECT_EQ(run["execResult"].intValue(), CloudSceneEngine::SomeFailed);
    EXPECT_EQ(run["execResultMsg"].stringValue(), "some actions failed");
    // execTime is in milliseconds and cloud.now() in seconds, hence the division. A run at
    // 1797505200000 belongs to a clock at 1797508800; one second of slack covers rounding.
    EXPECT_NEAR(double(run["execTime"].intValue()) / 1000, cloud.now() - 3600, 1);
    Value detail = st::call(*client, "jarvo.m.linkage.log.detail.query", "1.0",
        Value::dict({ { "eventId", run["eventId"] } }), homeId);
    ASSERT_TRUE(detail["success"].boolValue()) << detail.toJSON();
    const auto& actions = detail["result"].arrayValue();
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0]["execStatus"].intValue(), CloudSceneEngine::Done);
    EXPECT_EQ(actions[1]["actionExecutor"].stringValue(), "delay");
    EXPECT_EQ(actions[1]["execStatus"].intValue(), CloudSceneEngine::Done);
    EXPECT_EQ(actions[2]["actionEntityId"].stringValue(), "demo-plug-0001");
    // The logged name is compared with the stored device's and not with a literal, so renaming the
    // demo's plug does not break the test.
    EXPECT_EQ(actions[2]["actionEntityName"].stringValue(), cloud.store().device("demo-plug-0001")->name);
    EXPECT_EQ(actions[2]["execStatus"].intValue(), CloudSceneEngine::Failed);
    EXPECT_EQ(actions[2]["errorCode"].stringValue(), "GW_OFFLINE");
    EXPECT_EQ(actions[2]["errorMsg"].stringValue(), "the device is offline");
}

// Asked for, the demo also holds "Lights off" on its group, whose earlier
// run failed on the group's members: the action carries each member's
// result, named as the app's page shows it; seeding again adds none.
TEST_F(CloudSceneCalls, TheGroupSceneFailureLogsEachMemberOfTheGroup)
{
    ASSERT_FALSE(CloudDemo::publishGroupSceneFailure(cloud)) << "needs the demo group";
    // The group comes from publishSharing, so this call must stand between the refused attempt
    // above and the two that succeed. The second success must leave a single log.
    ASSERT_TRUE(CloudDemo::publishSharing(cloud, demo));
    ASSERT_TRUE(CloudDemo::publishGroupSceneFailure(cloud));
    ASSERT_TRUE(CloudDemo::publishGroupSceneFailure(cloud));
    Value page = st::call(*client, "jarvo.m.linkage.log.info.query", "1.0",
        Value::dict({ { "startTime", 0 }, { "endTime", 0 }, { "size", 10 } }), homeId);
    ASSERT_TRUE(page["success"].boolValue()) << page.toJSON();
    ASSERT_EQ(page["result"]["datas"].arrayValue().size(), 1u) << page.toJSON();
    Value run = page["result"]["datas"][0];
    EXPECT_EQ(run["ruleName"].stringValue(), "Lights off");
    EXPECT_EQ(run["execResult"].intValue(), CloudSceneEngine::SomeFailed);
    Value detail = st::call(*client, "jarvo.m.linkage.log.detail.query", "1.0",
        Value::dict({ { "eventId", run["eventId"] } }), homeId);
    ASSERT_TRUE(detail["success"].boolValue()) << detail.toJSON();
    const auto& actions = detail["result"].arrayValue();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]["actionExecutor"].stringValue(), "deviceGroupDpIssue");
    EXPECT_EQ(actions[0]["actionEntityName"].stringValue(), CloudDemo::kDemoGroup);
    // The action has one code for the group as a whole. What went wrong with a particular lamp is
    // found a level deeper, in the member entries under "detail".
    EXPECT_EQ(actions[0]["errorCode"].stringValue(), "GROUP_PARTLY_FAILED");
    const auto& members = actions[0]["detail"].arrayValue();
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0]["detailId"].stringValue(), "demo-lamp-0001");
    EXPECT_EQ(members[0]["detailName"].stringValue(), cloud.store().device("demo-lamp-0001")->name);
    EXPECT_EQ(members[0]["status"].intValue(), CloudSceneEngine::Failed);
    EXPECT_EQ(members[0]["msg"].stringValue(), "the device is offline");
    EXPECT_FALSE(members[0]["icon"].stringValue().empty()) << "the lamp's product picture";
}

// Each case breaks a single rule in an otherwise usable expression, so the symbol in the reply
// tells which check refused it. The two valid rules saved first serve as targets for the cases on
// rules that run or switch others.
TEST_F(CloudSceneCalls, SavesAreRefusedBySymbol)
{
    std::string other = saved(st::tapToRun("Other", Value::array({ st::switchAction(st::kLamp, true) })));
    // An automation is needed as a target because the kind of the other rule matters: ruleTrigger
    // on an automation is refused, and so is ruleEnable on a tap-to-run.
    std::string automationId = saved(st::automation("Auto", Value::array({ st::switchCondition(st::kPlug, true) }),
        Value::array({ st::switchAction(st::kLamp, true) })));
    // A device of another account's home.
    CloudAccount strangerAccount;
    strangerAccount.username = "stranger@kalvor.test";
    auto stranger = cloud.createAccount(strangerAccount, "pw-stranger");
    CloudHome strangerHome;
    strangerHome.ownerUid = stranger->uid;
    CloudDevice foreign;
    foreign.devId = "stranger-lamp";
    foreign.homeId = *cloud.store().createHome(strangerHome);
    // The lamp must really be stored, in the stranger's home. Otherwise the foreign cases would
    // repeat the unknown device case; both get the same symbol, so the reply does not tell whether
    // such a device exists elsewhere.
    ASSERT_TRUE(cloud.store().putDevice(foreign));

    Value manyActions = Value::array();
    // The actions are valid one by one and differ from their neighbours, on, off, on and so forth,
    // so their number is the one thing left to refuse.
    for (int i = 0; i < 31; ++i)
        manyActions.append(st::switchAction(st::kLamp, i % 2 == 0));
    // Builds a name from a multi-byte character, which std::string's fill constructor cannot do,
    // as it repeats a single char.
    auto repeated = [](const std::string& piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    Value badOperator = st::switchCondition(st::kPlug, true);
    badOperator.set("expr", Value::array({ Value::array({ "$dp1", "~", true }) }));
    // The condition names point 2 while its expression still speaks of $dp1; the two have to
    // agree.
    Value wrongPoint = st::switchCondition(st::kPlug, true);
    wrongPoint.set("entitySubIds", "2");
    // The operator is a known one this time, but a boolean point has no order, so ">" is refused
    // for the point's type.
    Value orderedBool = st::switchCondition(st::kPlug, true);
    orderedBool.set("expr", Value::array({ Value::array({ "$dp1", ">", true }) }));
    // A new rule that triggers "Other" would be fine. Setting the id makes this a replacement of
    // "Other" itself, and thereby a rule that runs itself.
    Value selfRun = st::tapToRun("Self", Value::array({ st::ruleAction("ruleTrigger", other) }));
    selfRun.set("id", other);

    // The limits are probed close to the edge. A delay of 300 minutes and 1 second is 18001
    // seconds, one more than five hours. A name of 91 letters is one too long, and so is one of 46
    // characters that take two UTF-16 units each, as that makes 92 against the 90 allowed.
    struct Case {
        const char* name;
        Value expr;
        const char* code;
    } cases[] = {
        { "foreign device", st::tapToRun("x", Value::array({ st::switchAction("stranger-lamp", true) })), "SCENE_DEVICE_NOT_IN_HOME" },
        { "unknown device", st::tapToRun("x", Value::array({ st::switchAction("nobody", true) })), "SCENE_DEVICE_NOT_IN_HOME" },
        { "foreign condition", st::automation("x", Value::array({ st::switchCondition("stranger-lamp", true) }),
              Value::array({ st::switchAction(st::kLamp, true) })), "SCENE_DEVICE_NOT_IN_HOME" },
        { "unknown executor", st::tapToRun("x", Value::array({ st::ruleAction("launchRocket", "x") })), "SCENE_EXECUTOR_UNKNOWN" },
        { "bad operator", st::automation("x", Value::array({ badOperator }), Value::array({ st::switchAction(st::kLamp, true) })), "SCENE_EXPR_INVALID" },
        { "variable of another point", st::automation("x", Value::array({ wrongPoint }), Value::array({ st::switchAction(st::kLamp, true) })), "SCENE_EXPR_INVALID" },
        { "ordered boolean", st::automation("x", Value::array({ orderedBool }), Value::array({ st::switchAction(st::kLamp, true) })), "SCENE_EXPR_INVALID" },
        { "no actions", st::tapToRun("x", Value::array()), "SCENE_EXPR_INVALID" },
        { "no name", st::tapToRun("", Value::array({ st::switchAction(st::kLamp, true) })), "SCENE_EXPR_INVALID" },
        { "empty points", st::tapToRun("x", Value::array({ Value::dict({ { "actionExecutor", "dpIssue" }, { "entityId", st::kLamp } }) })), "SCENE_EXPR_INVALID" },
        { "runs itself", selfRun, "SCENE_RULE_SELF_REFERENCE" },
        { "runs an unknown rule", st::tapToRun("x", Value::array({ st::ruleAction("ruleTrigger", "rule-none") })), "SCENE_RULE_NOT_IN_HOME" },
        { "runs an automation", st::tapToRun("x", Value::array({ st::ruleAction("ruleTrigger", automationId) })), "SCENE_EXPR_INVALID" },
        { "switches a tap-to-run", st::tapToRun("x", Value::array({ st::ruleAction("ruleEnable", other) })), "SCENE_EXPR_INVALID" },
        { "31 actions", st::tapToRun("x", manyActions), "SCENE_LIMIT_EXCEEDED" },
        { "long name", st::tapToRun(std::string(91, 'n'), Value::array({ st::switchAction(st::kLamp, true) })), "SCENE_LIMIT_EXCEEDED" },
        { "long name in two-unit characters", st::tapToRun(repeated("\xF0\x9F\x8F\xA0", 46), Value::array({ st::switchAction(st::kLamp, true) })), "SCENE_LIMIT_EXCEEDED" },
        { "delay over five hours", st::tapToRun("x", Value::array({ st::delayAction(300, 1) })), "SCENE_LIMIT_EXCEEDED" },
        { "delay of nothing", st::tapToRun("x", Value::array({ st::delayAction(0, 0) })), "SCENE_EXPR_INVALID" },
        { "unknown condition kind", st::automation("x", Value::array({ Value::dict({ { "entityType", 42 }, { "expr", Value::array({ 1 }) } }) }),
              Value::array({ st::switchAction(st::kLamp, true) })), "SCENE_CONDITION_UNSUPPORTED" },
    };
    // Uses EXPECT and the case's name, so that one wrong symbol is reported and the remaining
    // cases are still tried.
    for (const auto& c : cases) {
        Value reply = st::save(*client, homeId, c.expr);
        EXPECT_FALSE(reply["success"].boolValue()) << c.name;
        EXPECT_EQ(reply["errorCode"].stringValue(), c.code) << c.name << ": " << reply.toJSON();
    }
    // Nothing of them was kept.
    Value list = st::call(*client, "jarvo.m.linkage.rule.query", "5.0", Value::dict(), homeId);
    // The two are "Other" and "Auto", saved at the top; a refused save that left its rule behind
    // would raise the count.
    EXPECT_EQ(list["result"].arrayValue().size(), 2u);

    // The limit counts characters as the app does, not bytes: 90 of them in any script fit.
    for (const auto& name : { std::string(90, 'n'), repeated("\xE5\xAE\xA2", 90), repeated("\xF0\x9F\x8F\xA0", 45) }) {
        // All three names come to exactly 90 units: 90 letters, 90 characters of three bytes, and
        // 45 characters of four bytes that count twice. In bytes they are 90, 270 and 180, so a
        // limit on bytes would refuse the last two.
        Value reply = st::save(*client, homeId, st::tapToRun(name, Value::array({ st::switchAction(st::kLamp, true) })));
        EXPECT_TRUE(reply["success"].boolValue()) << reply.toJSON();
    }
}

// Tries the same calls as five accounts and compares them with a table of what each may list, run
// and change. The accounts take turns on the same two rules, so each round must leave the home as
// the next one expects it.
TEST_F(CloudSceneCalls, MembersRunAndReadCustomMembersOnlyTheirGrantedRulesAdminsChange)
{
    std::string granted = saved(st::tapToRun("Granted", Value::array({ st::switchAction(st::kLamp, false) })));
    std::string kept = saved(st::tapToRun("Kept", Value::array({ st::switchAction(st::kPlug, true) })));
    std::string member = addMember("member@kalvor.test", CloudHomeStore::Role::Member);
    std::string custom = addMember("custom@kalvor.test", CloudHomeStore::Role::Member, true);
    std::string admin = addMember("admin@kalvor.test", CloudHomeStore::Role::Admin);
    // A custom member's grants are a separate record, keyed by home and member. It names one rule
    // and no rooms, so the list for this account has one entry where the other members get two.
    ASSERT_TRUE(cloud.store().putDocument(CloudHomeStore::kRightsKind, CloudHomeStore::rightsKey(homeId, custom),
        Value::dict({ { "rooms", Value::array() }, { "ruleIds", Value::array({ granted }) } })));
    CloudAccount outsiderAccount;
    outsiderAccount.username = "outsider@kalvor.test";
    std::string outsider = cloud.createAccount(outsiderAccount, "pw-outsider")->uid;

    // `listed` counts the rules the query returns, and `changes` stands for both replacing an
    // existing rule and saving a new one. The outsider has an account but no membership, so
    // nothing is open to it.
    struct Case {
        std::string uid;
        std::size_t listed;
        bool runsGranted;
        bool runsKept;
        bool changes;
    } cases[] = {
        { demo.uid, 2, true, true, true },
        { admin, 2, true, true, true },
        { member, 2, true, true, false },
        { custom, 1, true, false, false },
        { outsider, 0, false, false, false },
    };
    for (const auto& c : cases) {
        useAccount(c.uid);
        Value list = st::call(*client, "jarvo.m.linkage.rule.query", "5.0", Value::dict(), homeId);
        EXPECT_EQ(list["result"].arrayValue().size(), c.listed) << c.uid << list.toJSON();
        EXPECT_EQ(st::call(*client, "jarvo.m.linkage.rule.trigger", "1.0", Value::dict({ { "ruleId", granted } }))["success"].boolValue(), c.runsGranted) << c.uid;
        Value keptRun = st::call(*client, "jarvo.m.linkage.rule.trigger", "1.0", Value::dict({ { "ruleId", kept } }));
        EXPECT_EQ(keptRun["success"].boolValue(), c.runsKept) << c.uid;
        // A rule the account may not see is answered as if it did not exist, and not with
        // PERMISSION_DENIED.
        if (!c.runsKept) {
            EXPECT_EQ(keptRun["errorCode"].stringValue(), "NOT_EXISTS") << c.uid;
        }
        // The runs started by this account must end before the next account's turn, so that rounds
        // do not overlap.
        ASSERT_TRUE(runsSettled());
        Value renamed = st::tapToRun("Renamed", Value::array({ st::switchAction(st::kLamp, false) }));
        // With the id set, the save replaces the rule instead of adding one. The id stays the same
        // through the renames by the owner and the administrator, so the custom member's grant
        // still fits in its later round.
        renamed.set("id", granted);
        Value change = st::save(*client, homeId, renamed);
        EXPECT_EQ(change["success"].boolValue(), c.changes) << c.uid << change.toJSON();
        Value fresh = st::save(*client, homeId, st::tapToRun("Fresh", Value::array({ st::switchAction(st::kLamp, false) })));
        EXPECT_EQ(fresh["success"].boolValue(), c.changes) << c.uid;
        // A new rule that was accepted has to go again. Left in place, it would make the next
        // account list three rules instead of two.
        if (fresh["success"].boolValue()) {
            Value removed = st::call(*client, "jarvo.m.linkage.rule.remove", "1.0", Value::dict({ { "ruleId", fresh["result"]["id"] } }));
            EXPECT_TRUE(removed["success"].boolValue());
        }
        // The outsider is left out because the table fixes only that its change fails, not with
        // which symbol.
        if (c.uid != outsider && !c.changes) {
            EXPECT_EQ(change["errorCode"].stringValue(), "PERMISSION_DENIED") << c.uid;
        }
    }
}

// Only the cloud marks a rule as its own: an expression claiming the mark
// saves a user's rule, which the predefined remove then refuses.
TEST_F(CloudSceneCalls, AUsersSaveCannotMarkItsRuleAsTheClouds)
{
    Value expr = st::tapToRun("Claims", Value::array({ st::switchAction(st::kLamp, true) }));
    // The mark is sent by the client as part of the expression, in the way a user's app could send
    // it.
    expr.set("predefined", true);
    std::string id = saved(expr);
    ASSERT_FALSE(id.empty());
    // Looks at the stored rule, since that is what the predefined remove acts on, and a reply
    // could differ from it.
    EXPECT_FALSE((*CloudSceneRules::rule(cloud.store(), id))["predefined"].boolValue());
    Value refused = st::call(*client, "jarvo.m.linkage.rule.predefined.remove", "1.0", Value::dict({ { "ruleId", id } }), homeId);
    EXPECT_EQ(refused["errorCode"].stringValue(), "PARAM_ERROR") << refused.toJSON();
    // The refused remove must also leave the rule in the store, not merely answer with an error.
    EXPECT_TRUE(CloudSceneRules::rule(cloud.store(), id));
}

// The automation is not triggered by a call here. A tap-to-run switches the plug, and the change
// of the plug's point fires it. The test repeats the same change with the automation disabled.
TEST_F(CloudSceneCalls, AnAutomationFiresOnTheChangeARunMakesNotWhenDisabled)
{
    std::string lampOn = saved(st::automation("Plug on, lamp on", Value::array({ st::switchCondition(st::kPlug, true) }),
        Value::array({ st::switchAction(st::kLamp, true) })));
    std::string plugOn = saved(st::tapToRun("Plug on", Value::array({ st::switchAction(st::kPlug, true) })));
    std::string plugOff = saved(st::tapToRun("Plug off", Value::array({ st::switchAction(st::kPlug, false) })));
    std::string lampOff = saved(st::tapToRun("Lamp off", Value::array({ st::switchAction(st::kLamp, false) })));
    // Keeps each tap together with the wait for its runs, so that the next tap does not start in
    // the middle of the last one.
    auto trigger = [&](const std::string& id) {
        ASSERT_TRUE(st::call(*client, "jarvo.m.linkage.rule.trigger", "1.0", Value::dict({ { "ruleId", id } }))["success"].boolValue());
        ASSERT_TRUE(runsSettled());
    };
    // The lamp is on in the demo. It has to be off before the plug is switched, or finding it on
    // afterwards would say nothing about the automation.
    trigger(lampOff);
    trigger(plugOn);
    EXPECT_TRUE(points(st::kLamp)["1"].boolValue()) << "fired by the plug's change";
    EXPECT_EQ(logsOf(lampOn).size(), 1u);
    // The log's trigger field tells a run fired by a change from one started by a tap; the chain
    // test relies on the same value to sort its logs.
    EXPECT_EQ(logsOf(lampOn)[0]["trigger"].stringValue(), "automation");

    // Disabled, the same change fires nothing.
    trigger(plugOff);
    // Both devices are back off by now, so switching the plug on is a real change again and a lit
    // lamp would betray the automation.
    trigger(lampOff);
    ASSERT_TRUE(st::call(*client, "jarvo.m.linkage.rule.disable", "1.0", Value::dict({ { "ruleId", lampOn } }))["success"].boolValue());
    trigger(plugOn);
    EXPECT_FALSE(points(st::kLamp)["1"].boolValue());
    // Still the one log from before: a disabled automation is not logged as skipped or failed, it
    // leaves no entry.
    EXPECT_EQ(logsOf(lampOn).size(), 1u);
    // A tap-to-run scene has no switch.
    Value refused = st::call(*client, "jarvo.m.linkage.rule.disable", "1.0", Value::dict({ { "ruleId", plugOn } }));
    EXPECT_EQ(refused["errorCode"].stringValue(), "PARAM_ERROR");
}

// Four automations form a circle that would go round without end. The engine must stop it at its
// depth limit and log the link it did not run, so the test counts the logs of both sorts.
TEST_F(CloudSceneCalls, AChainOfAutomationsIsCutAtTheFixedDepth)
{
    // Each change sets off the next, for ever: lamp on -> plug on -> lamp
    // off -> plug off -> lamp on ...
    auto lamp = *cloud.store().device(st::kLamp);
    // The lamp has to start off. If it were on, the tap's "Lamp on" would change nothing and the
    // circle would not begin.
    lamp.dps.set("1", false);
    ASSERT_TRUE(cloud.store().putDevice(lamp));
    saved(st::automation("A", Value::array({ st::switchCondition(st::kLamp, true) }), Value::array({ st::switchAction(st::kPlug, true) })));
    saved(st::automation("B", Value::array({ st::switchCondition(st::kPlug, true) }), Value::array({ st::switchAction(st::kLamp, false) })));
    saved(st::automation("C", Value::array({ st::switchCondition(st::kLamp, false) }), Value::array({ st::switchAction(st::kPlug, false) })));
    saved(st::automation("D", Value::array({ st::switchCondition(st::kPlug, false) }), Value::array({ st::switchAction(st::kLamp, true) })));
    std::string lampOn = saved(st::tapToRun("Lamp on", Value::array({ st::switchAction(st::kLamp, true) })));
    ASSERT_TRUE(st::call(*client, "jarvo.m.linkage.rule.trigger", "1.0", Value::dict({ { "ruleId", lampOn } }))["success"].boolValue());
    std::size_t ran = 0, cut = 0;
    // Counts afresh from the store and resets both numbers first, because the wait below calls it
    // again and again; without the reset the same logs would be added up each time.
    auto count = [&] {
        ran = cut = 0;
        for (auto& [id, log] : cloud.store().documents(CloudSceneEngine::kLogKind)) {
            // The tap-to-run that starts the chain has a log too, and it is left out of both
            // counts.
            if (log["trigger"].stringValue() != "automation")
                continue;
            // A link that was cut still gets a log, recognised by this message; the other
            // automation logs stand for links that ran.
            if (log["execResultMsg"].stringValue() == "not run")
                ++cut;
            else
                ++ran;
        }
    };
    // Each link of the chain starts from the device's report of the last
    // one, so no run may be under way between two links: wait for the cut.
    ASSERT_TRUE(eventually([&] {
        count();
        return cut > 0;
    }));
    // The cut has been logged by now, but the numbers are taken once more after the runs have
    // settled, so the final check does not use a count from the middle of things.
    ASSERT_TRUE(runsSettled());
    count();
    // One level of the depth is taken by the tap's own run. With a limit of, say, 5, the tap would
    // be followed by four automations that run and a fifth that is cut.
    EXPECT_EQ(ran, std::size_t(CloudSceneEngine::kMaxDepth - 1));
    // A cut link changes no device, so nothing further is set off and there is exactly one.
    EXPECT_EQ(cut, 1u);
}

TEST_F(CloudSceneCalls, ARuleRunsAndSwitchesOthersAndTheOrderIsSaved)
{
    std::string lampOff = saved(st::tapToRun("Lamp off", Value::array({ st::switchAction(st::kLamp, false) })));
    // Saved with its switch off, the last argument, so that finding it enabled later proves the
    // ruleEnable action worked.
    std::string autoId = saved(st::automation("Auto", Value::array({ st::switchCondition(st::kPlug, true) }),
        Value::array({ st::switchAction(st::kLamp, true) }), 1, false));
    // Both actions name another rule as their entity. One starts a tap-to-run, the other turns on
    // an automation's switch without running it.
    std::string both = saved(st::tapToRun("Both", Value::array({ st::ruleAction("ruleTrigger", lampOff), st::ruleAction("ruleEnable", autoId) })));
    ASSERT_TRUE(st::call(*client, "jarvo.m.linkage.rule.trigger", "1.0", Value::dict({ { "ruleId", both } }))["success"].boolValue());
    ASSERT_TRUE(runsSettled());
    EXPECT_FALSE(points(st::kLamp)["1"].boolValue());
    EXPECT_TRUE(CloudSceneRules::rule(cloud.store(), autoId).value()["enabled"].boolValue());

    // The reverse of the order in which the rules were saved, so a list still in saving order
    // would fail.
    Value order = Value::array({ both, autoId, lampOff });
    // The ids travel as a JSON text inside the parameter and not as an array, hence the toJSON.
    ASSERT_TRUE(st::call(*client, "jarvo.m.linkage.rule.sort", "1.0", Value::dict({ { "sortedRuleIds", order.toJSON() } }), homeId)["success"].boolValue());
    Value list = st::call(*client, "jarvo.m.linkage.rule.query", "5.0", Value::dict(), homeId);
    ASSERT_EQ(list["result"].arrayValue().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(list["result"][i]["id"].stringValue(), order[i].stringValue());
    Value unknown = st::call(*client, "jarvo.m.linkage.rule.sort", "1.0",
        Value::dict({ { "sortedRuleIds", Value::array({ "rule-none" }).toJSON() } }), homeId);
    // An id that is not among the home's rules makes the whole call fail.
    EXPECT_EQ(unknown["errorCode"].stringValue(), "PARAM_ERROR");
}

// The right to spend the owner's package is checked twice, when a rule is saved and again when it
// runs. In both places it depends on who saved the rule, not on who triggers it.
TEST_F(CloudSceneCalls, OnlyTheOwnersRulesSpendTheOwnersCallsAndSms)
{
    namespace notices = CloudSceneNotices;
    // Three messages in the package leave room for both rules to send, so a remainder of 2 means
    // that one was held back and not that the package ran dry.
    notices::setQuota(cloud.store(), demo.uid, notices::kSms, 3);
    Value sms = Value::dict({ { "actionExecutor", "smsSend" }, { "entityId", "sms" } });
    std::string admin = addMember("admin@kalvor.test", CloudHomeStore::Role::Admin);

    useAccount(admin);
    Value refused = st::save(*client, homeId, st::tapToRun("Text the owner", Value::array({ sms })));
    EXPECT_EQ(refused["errorCode"].stringValue(), "SCENE_NOTICE_OWNER_ONLY") << refused.toJSON();
    // A rule an administrator saved before, with the owner's package to spend.
    std::string adminsRule = saved(st::tapToRun("Admin's lamp", Value::array({ st::switchAction(st::kLamp, false) })));
    // The API refuses an administrator's notice action, so it is written into the stored rule
    // directly. That leaves the check made during the run as the one being tested.
    Value stored = *CloudSceneRules::rule(cloud.store(), adminsRule);
    Value actions = stored["actions"];
    actions.append(sms);
    stored.set("actions", actions);
    ASSERT_TRUE(cloud.store().putDocument(CloudSceneRules::kRuleKind, adminsRule, stored));

    useAccount(demo.uid);
    std::string ownersRule = saved(st::tapToRun("Text me", Value::array({ sms })));
    useAccount(admin);
    // The administrator triggers both rules. The owner's rule may still send, because the owner
    // saved it.
    for (const auto& id : { ownersRule, adminsRule })
        ASSERT_TRUE(st::call(*client, "jarvo.m.linkage.rule.trigger", "1.0", Value::dict({ { "ruleId", id } }))["success"].boolValue());
    ASSERT_TRUE(runsSettled());
    // 3 minus the one message of the owner's rule. The administrator's rule takes nothing from the
    // package, and the outbox holds a single entry.
    EXPECT_EQ(notices::quota(cloud.store(), demo.uid, notices::kSms)["remainingTimes"].intValue(), 2);
    ASSERT_EQ(notices::outbox(cloud.store()).size(), 1u);
    EXPECT_EQ(notices::outbox(cloud.store())[0]["ruleId"].stringValue(), ownersRule);
    Value log = logsOf(adminsRule).at(0);
    // Index 1 is the SMS action appended to the stored rule; index 0 is the lamp switch it was
    // saved with.
    EXPECT_EQ(log["details"][1]["errorCode"].stringValue(), "NOTICE_NOT_OWNERS_RULE") << log.toJSON();
    // Who saved a rule stays the cloud's.
    Value listed = st::call(*client, "jarvo.m.linkage.rule.query", "5.0", Value::dict(), homeId);
    // Searches the whole reply as text, so the owner's uid would be found under whatever field it
    // appeared.
    EXPECT_EQ(listed.toJSON().find(demo.uid), std::string::npos) << listed.toJSON();
}

// One run must reach the owner and another member and skip an account outside the home. It is
// checked both as a stored message and as a push to a phone.
TEST_F(CloudSceneCalls, ANoticeToThePhoneIsAHomeMessageForEveryoneInTheHomeThatLeadsToItsRule)
{
    std::string member = addMember("member@kalvor.test", CloudHomeStore::Role::Member);
    // Gives the member a phone to push to; the check of the sent pushes at the end looks for this
    // member's uid.
    cloud.pushes().registerToken(member, "phone-2", "token-2");
    auto stranger = cloud.createAccount(CloudAccount { .username = "stranger@kalvor.test" }, "pw");
    ASSERT_TRUE(stranger);
    // Clears what the set-up and the joining may have left, so that exactly one message per member
    // can be expected after the run.
    for (const auto& uid : { demo.uid, member, stranger->uid })
        cloud.messages().clearMessages(uid);
    std::string id = saved(st::tapToRun("Tell us", Value::array({ Value::dict({ { "actionExecutor", "appPushTrigger" } }) })));
    ASSERT_TRUE(st::call(*client, "jarvo.m.linkage.rule.trigger", "1.0", Value::dict({ { "ruleId", id } }))["success"].boolValue());
    ASSERT_TRUE(runsSettled());

    for (const auto& uid : { demo.uid, member }) {
        SCOPED_TRACE(uid);
        auto listed = cloud.messages().messagesOf(uid);
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0]["msgType"].intValue(), 2);
        EXPECT_EQ(listed[0]["msgTypeContent"].stringValue(), "Tell us");
        EXPECT_EQ(listed[0]["msgContent"].stringValue(), "\"Tell us\" ran");
        // The link carries the id of the rule that ran, so it must be built from the saved id and
        // cannot be a fixed text.
        EXPECT_EQ(listed[0]["actionURL"].stringValue(), "kalvorsmart://editScene?sceneId=" + id);
        EXPECT_TRUE(listed[0]["icon"].stringValue().ends_with("/pictures/message_automation.png")) << listed[0].toJSON();
    }
    EXPECT_TRUE(cloud.messages().messagesOf(stranger->uid).empty()) << "not in the home";
    auto sent = cloud.pushes().sent();
    // Other pushes may be in the list, for other accounts or from before the run, so it is enough
    // that one matches both the member and the title.
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [&](const auto& push) {
        return push.uid == member && push.payload["aps"]["alert"]["title"].stringValue() == "Tell us";
    })) << "pushed as any home message";
    EXPECT_EQ(logsOf(id).at(0)["details"][0]["execStatus"].intValue(), 1) << logsOf(id).at(0).toJSON();
}

namespace {

// What the cloud keeps of a home's scenes beyond the rules' run: the flags a
// rule was saved with, a gateway's local scene numbers (taken while a rule
// or a fresh lease holds them) and the collected templates.
class CloudSceneKeptRecords : public CloudSceneCalls {
protected:
    // Returns the whole reply and leaves success to the caller, unlike saved(), since these tests
    // need the result's id and flags.
    Value saveRule(const Value& expr) { return st::save(*client, homeId, expr); }

    // The gateway's next number, "" when the call failed (code in `failure`).
    std::string allocate(const std::string& gwId, std::string* failure = nullptr)
    {
        // The call takes a list of gateways and is given one, so the answer is read from the first
        // entry. On success the number is leased to the caller without a rule holding it yet.
        Value reply = st::call(*client, "jarvo.m.device.scene", "1.0",
            Value::dict({ { "gwIds", Value::array({ gwId }) } }));
        if (!reply["success"].boolValue()) {
            if (failure)
                *failure = reply["errorCode"].stringValue();
            return {};
        }
        // The gateway's group number and scene number are the same here, which is why returning
        // one of them is enough.
        EXPECT_EQ(reply["result"][0]["gid"], reply["result"][0]["sid"]);
        return reply["result"][0]["sid"].stringValue();
    }

    // A scene whose lamp action the gateway holds as local scene `sid`.
    Value heldScene(const std::string& gwId, const std::string& sid)
    {
        // The gateway and number sit in the action's extraProperty. Once such a rule is saved the
        // number counts as held, and removing the rule gives it back.
        Value action = st::switchAction(st::kLamp, true);
        action.set("extraProperty", Value::dict({ { "gwId", gwId }, { "sid", sid }, { "gid", sid } }));
        return st::tapToRun("Held " + sid, Value::array({ action }));
    }

    // Keeps the order of the reply, and the tests compare whole vectors, so a changed order fails
    // as much as a missing template.
    std::vector<std::string> templateNames(const std::string& api, const std::string& version)
    {
        Value reply = st::call(*client, api, version, Value::dict(), homeId);
        EXPECT_TRUE(reply["success"].boolValue()) << reply.toJSON();
        std::vector<std::string> names;
        for (const auto& t : reply["result"].arrayValue())
            names.push_back(t["name"].stringValue());
        return names;
    }

    // Collects a template or removes it from the collection, depending on `action`. The trailing
    // underscore is there because `template` is a C++ keyword.
    Value handle(const std::string& action, std::int64_t template_)
    {
        return st::call(*client, "jarvo.m.linkage.recom.rule.handle", "1.0",
            Value::dict({ { "recomRuleId", template_ }, { "action", action } }), homeId);
    }

};

} // namespace

// A flag missing from the first save counts as false. In a replacement a missing flag keeps its
// old value, while a flag sent, even as false, overrides it: newLocalScene set at first and then
// left out stays true, boundForPanel sent as false is cleared.
TEST_F(CloudSceneKeptRecords, ARuleKeepsTheFlagsItWasSavedWithAndAReplacementWithoutThemKeepsTheOldOnes)
{
    struct Case {
        const char* name;
        Value first; // flags of the first save (nil: none sent)
        Value second; // flags of the replacing save
        bool localLinkage, newLocalScene, boundForPanel;
    };
    const Case cases[] = {
        { "none sent", Value(), Value(), false, false, false },
        { "all set", Value::dict({ { "localLinkage", true }, { "newLocalScene", true }, { "boundForPanel", true } }), Value(),
            true, true, true },
        { "one set, replaced without", Value::dict({ { "newLocalScene", true } }), Value(), false, true, false },
        { "set, then cleared", Value::dict({ { "boundForPanel", true } }), Value::dict({ { "boundForPanel", false } }),
            false, false, false },
        { "set by the replacement", Value(), Value::dict({ { "localLinkage", true } }), true, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value expr = st::tapToRun(c.name, Value::array({ st::switchAction(st::kLamp, true) }));
        // Flags are added only if the case has them. Sending false for the others would hide the
        // difference between a missing flag and a cleared one.
        for (const auto& [flag, value] : c.first.dictionaryValue())
            expr.set(flag, value);
        Value first = saveRule(expr);
        ASSERT_TRUE(first["success"].boolValue()) << first.toJSON();
        Value again = st::tapToRun(c.name, Value::array({ st::switchAction(st::kLamp, false) }));
        // The id from the first save makes the second one a replacement; without it there would be
        // two rules and nothing to keep the flags from.
        again.set("id", first["result"]["id"]);
        for (const auto& [flag, value] : c.second.dictionaryValue())
            again.set(flag, value);
        Value second = saveRule(again);
        ASSERT_TRUE(second["success"].boolValue()) << second.toJSON();

        Value listed;
        Value list = st::call(*client, "jarvo.m.linkage.rule.query", "5.0", Value::dict(), homeId);
        // The rules of the earlier cases are still in the home, so the one under test is picked
        // out by its id.
        for (const auto& rule : list["result"].arrayValue())
            if (rule["id"] == first["result"]["id"])
                listed = rule;
        // The reply to the save and the later list must agree, which shows that the flags were
        // stored and not just echoed.
        for (const Value& rule : { second["result"], listed }) {
            EXPECT_EQ(rule["localLinkage"], Value(c.localLinkage));
            EXPECT_EQ(rule["newLocalScene"], Value(c.newLocalScene));
            EXPECT_EQ(rule["boundForPanel"], Value(c.boundForPanel));
        }
    }
}

TEST_F(CloudSceneKeptRecords, AGatewaysNumberReturnsOnceItsRuleIsRemovedSoSavingAndRemovingNeverRunsOut)
{
    const std::string gw = st::kPlug;
    // More scenes made and removed one after another than a gateway holds.
    for (int round = 0; round < 260; ++round) {
        std::string sid = allocate(gw);
        // Every round gets number 1 again although the clock does not move, so a number is free as
        // soon as its rule is removed, without waiting for its lease to end. With 255 numbers to a
        // gateway, 260 rounds would otherwise run out.
        ASSERT_EQ(sid, "1") << "round " << round;
        Value saved = saveRule(heldScene(gw, sid));
        ASSERT_TRUE(saved["success"].boolValue()) << saved.toJSON();
        Value removed = st::call(*client, "jarvo.m.linkage.rule.remove", "1.0",
            Value::dict({ { "ruleId", saved["result"]["id"] } }), homeId);
        ASSERT_TRUE(removed["success"].boolValue()) << removed.toJSON();
    }

    // Kept rules keep theirs; the next is the lowest no one holds.
    Value one = saveRule(heldScene(gw, allocate(gw)));
    // The number is asked for after the first rule was saved, so this rule gets 2. Number 1 is
    // held by then.
    Value two = saveRule(heldScene(gw, allocate(gw)));
    ASSERT_TRUE(one["success"].boolValue() && two["success"].boolValue());
    EXPECT_EQ(allocate(gw), "3");
    ASSERT_TRUE(st::call(*client, "jarvo.m.linkage.rule.remove", "1.0", Value::dict({ { "ruleId", one["result"]["id"] } }),
        homeId)["success"]
            .boolValue());
    // The lowest free number is handed out, not the one after the last: 2 is held by a rule and 3
    // is leased, but 1 came back with its rule.
    EXPECT_EQ(allocate(gw), "1");
    // Counts numbers held by saved rules alone. The leases on 3 and 1 from the calls above are not
    // in it.
    EXPECT_EQ(CloudGatewaySceneIds::heldByRules(cloud.store(), gw, homeId), (std::set<std::int64_t> { 2 }));
}

TEST_F(CloudSceneKeptRecords, NumbersHandedOutButNeverSavedComeBackWhenTheirLeaseEnds)
{
    const std::string gw = st::kPlug;
    // Takes all 255 numbers without saving a rule. The clock stands still meanwhile, so all the
    // leases start at the same moment and will end together.
    for (int n = 1; n <= 255; ++n)
        ASSERT_EQ(allocate(gw), std::to_string(n));
    std::string failure;
    // The 256th request fails with a symbol instead of reusing a number that is still leased.
    EXPECT_EQ(allocate(gw, &failure), "");
    EXPECT_EQ(failure, "SCENE_LIMIT_EXCEEDED");

    // One second short of the lease, nothing may have come back yet; the second added next ends
    // all the leases at once, and counting starts from 1 again.
    clock->advance(CloudGatewaySceneIds::kLeaseSeconds - 1);
    EXPECT_EQ(allocate(gw, &failure), "") << "the leases still run";
    clock->advance(1);
    EXPECT_EQ(allocate(gw), "1");
    EXPECT_EQ(allocate(gw), "2");
    // Another gateway counts on its own.
    EXPECT_EQ(allocate(st::kLamp), "1");
}

// Follows one template through collecting, collecting again and removing, and checks both lists
// after the steps, since a template must not stand in the two at the same time.
TEST_F(CloudSceneKeptRecords, ACollectedTemplateIsListedAsCollectedNotRecommendedUntilRemoved)
{
    const std::vector<std::string> all { "All off", "All on", "Plug lights the lamps" };
    ASSERT_EQ(templateNames("jarvo.m.linkage.recom.rule.list", "2.0"), all);
    // Each template has its colour and pictures; the automation's plug is the user's to choose.
    Value library = st::call(*client, "jarvo.m.linkage.recom.rule.list", "2.0", Value::dict(), homeId)["result"];
    // The trace adds the template's name to a failure, as the checks in the loop are the same for
    // all of them.
    for (const auto& t : library.arrayValue()) {
        SCOPED_TRACE(t["name"].stringValue());
        EXPECT_EQ(t["displayColor"].stringValue().size(), 6u);
        EXPECT_NE(t["coverIcon"].stringValue().find("/pictures/scene_icon_"), std::string::npos);
        EXPECT_NE(t["background"].stringValue().find("/pictures/scene_cover_"), std::string::npos);
    }
    const Value& plug = library[2]["conditions"][0];
    EXPECT_EQ(plug["entityId"], Value(""));
    EXPECT_FALSE(plug["productId"].stringValue().empty());
    EXPECT_NE(plug["productPic"].stringValue().find("device_plug.png"), std::string::npos);
    ASSERT_EQ(templateNames("jarvo.m.linkage.recom.query.collection", "1.0"), std::vector<std::string> {});

    ASSERT_TRUE(handle("collect", 2)["success"].boolValue());
    ASSERT_TRUE(handle("collect", 2)["success"].boolValue()) << "collecting twice keeps one";
    EXPECT_EQ(templateNames("jarvo.m.linkage.recom.query.collection", "1.0"), std::vector<std::string> { "All on" });
    // Collecting takes the template out of the recommended list, and the other two keep their
    // order.
    EXPECT_EQ(templateNames("jarvo.m.linkage.recom.rule.list", "2.0"), (std::vector<std::string> { "All off", "Plug lights the lamps" }));
    Value collected = st::call(*client, "jarvo.m.linkage.recom.query.collection", "1.0", Value::dict(), homeId);
    // The id is sent as the number 2 but comes back as text.
    EXPECT_EQ(collected["result"][0]["id"], Value("2"));
    // The collected entry must bring its actions along and not just a name and an id.
    EXPECT_FALSE(collected["result"][0]["actions"].arrayValue().empty());

    ASSERT_TRUE(handle("remove", 2)["success"].boolValue());
    EXPECT_EQ(templateNames("jarvo.m.linkage.recom.query.collection", "1.0"), std::vector<std::string> {});
    // Removing empties the collection, yet "All on" does not return to the recommended ones: after
    // this step it is in neither list.
    EXPECT_EQ(templateNames("jarvo.m.linkage.recom.rule.list", "2.0"), (std::vector<std::string> { "All off", "Plug lights the lamps" }));

    // There are three templates and none has the id 9, so the call is refused instead of recording
    // an empty entry.
    Value unknown = handle("collect", 9);
    EXPECT_EQ(unknown["errorCode"], Value("NOT_EXISTS"));
}
