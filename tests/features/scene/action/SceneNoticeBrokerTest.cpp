// The local cloud's side of the action pickers against a real broker: a
// rule's push notice is a home message pushed to the phone; SMS and
// phone calls spend the home owner's own quota and land in the outbox, a
// run without quota left is logged as failed; the quota, receiver and
// function calls answer the home's members only; a group's functions are
// its first member's, and its action reaches each simulated member.

#include "features/scene/action/JVSceneFunctionModels.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>
#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tests/tools/cloud/CloudSceneTestSupport.h"
#include "tools/cloud/CloudValueAddedCalls.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudMessageCalls.h"
#include "tools/cloud/CloudPushCalls.h"
#include "tools/cloud/CloudSceneEngine.h"
#include "tools/cloud/CloudSceneNotices.h"
#include "tools/cloud/CloudSceneRules.h"
#include "sdk/scene/Model/JarvoSmartSceneActionFactory.h"

namespace {

namespace nt = scenetest;

// Each test starts with a running broker, a cloud connected to it, the demo user's first home and
// no rules. Rules are run by calling the scene engine directly, so the plug condition in a saved
// automation never has to come true.
class SceneNoticeBroker : public CloudBrokerTestFixture {
protected:
    void SetUp() override
    {
        CloudBrokerTestFixture::SetUp();
        broker = startBroker();
        // A fatal failure here makes gtest skip the test body, so no test runs against a cloud
        // that is still connecting. TearDown still runs.
        ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
        homeId = cloud.store().homes(demo.uid)[0].homeId;
        nt::clearRules(cloud);
    }
    void TearDown() override
    {
        // The cloud stops while the broker is still there: the broker member goes only with the
        // fixture object, after TearDown, unless a test has dropped it earlier.
        cloud.stop();
        CloudBrokerTestFixture::TearDown();
    }

    // Saves a one-action automation through the client, so login() has to come first. The rule is
    // then read back from the store, which gives the tests the stored form with its id, the same
    // form the engine is handed.
    Value ruleWith(const std::string& name, const std::string& executor)
    {
        Value reply = nt::save(*client, homeId,
            nt::automation(name, Value::array({ nt::switchCondition(nt::kPlug, true) }),
                Value::array({ Value::dict({ { "actionExecutor", executor } }) })));
        EXPECT_TRUE(reply["success"].boolValue()) << reply.toJSON();
        return *CloudSceneRules::rule(cloud.store(), reply["result"]["id"].stringValue());
    }

    // Picks one rule's entries out of all run logs and sorts them by execTime, oldest first, so
    // that index 0 is the first run whatever order the store returns them in.
    std::vector<Value> logsOf(const std::string& ruleId)
    {
        std::vector<Value> logs;
        for (auto& [id, log] : cloud.store().documents(CloudSceneEngine::kLogKind))
            if (log["ruleId"].stringValue() == ruleId)
                logs.push_back(log);
        std::sort(logs.begin(), logs.end(), [](const Value& a, const Value& b) { return a["execTime"].intValue() < b["execTime"].intValue(); });
        return logs;
    }

    // Held by pointer so that a test can take the broker away in the middle with reset().
    std::unique_ptr<DeviceSimBroker> broker;
    std::int64_t homeId { 0 };
};

} // namespace

TEST_F(SceneNoticeBroker, APushNoticeIsAHomeMessagePushedToThePhoneWithOrWithoutTheBroker)
{
    login();
    cloud.pushes().registerToken(demo.uid, "phone-1", "token-1");
    Value rule = ruleWith("Tell me", "appPushTrigger");
    // The notice travels as a push, not over the broker.
    broker.reset();
    // The cloud learns of the lost connection with a delay. Without this wait the run could start
    // while the publisher still counts as connected, and the test would not show that the notice
    // does without the broker.
    ASSERT_TRUE(eventually([&] { return !cloud.publisher()->isConnected(); }));
    // Both baselines are taken after the rule is saved, so nothing from login or saving is
    // counted. Messages are emptied and must number exactly 1 afterwards; pushes are only counted,
    // so 3 earlier ones would have to become 4.
    cloud.messages().clearMessages(demo.uid);
    std::size_t pushed = cloud.pushes().sent().size();

    cloud.scenes().run(rule, "automation", "");
    // The run may outlast the call that starts it; log, message and push are read only once no run
    // is active.
    ASSERT_TRUE(eventually([&] { return cloud.scenes().activeRuns() == 0; }));
    EXPECT_EQ(logsOf(rule["id"].stringValue())[0]["execResult"].intValue(), CloudSceneEngine::Succeeded);
    auto listed = cloud.messages().messagesOf(demo.uid);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["msgType"].intValue(), 2);
    EXPECT_EQ(listed[0]["msgTypeContent"].stringValue(), "Tell me");
    // The link carries the id the save returned, so opening the message leads to this very rule.
    EXPECT_EQ(listed[0]["actionURL"].stringValue(), "kalvorsmart://editScene?sceneId=" + rule["id"].stringValue());
    auto sent = cloud.pushes().sent();
    ASSERT_EQ(sent.size(), pushed + 1);
    EXPECT_EQ(sent.back().uid, demo.uid);
    EXPECT_EQ(sent.back().payload["aps"]["alert"]["title"].stringValue(), "Tell me");
}

TEST_F(SceneNoticeBroker, WithOneSmsLeftTheSecondRunIsLoggedAsFailed)
{
    login();
    // The two quotas differ so that a mix-up would show: after two SMS runs the SMS count must be
    // 0 and the call count still 5.
    CloudSceneNotices::setQuota(cloud.store(), demo.uid, CloudSceneNotices::kSms, 1);
    CloudSceneNotices::setQuota(cloud.store(), demo.uid, CloudSceneNotices::kCall, 5);
    Value rule = ruleWith("Text me", "smsSend");
    std::string id = rule["id"].stringValue();
    for (int run = 0; run < 2; ++run) {
        // A second apart: two runs in one millisecond would log the same
        // time, and the logs could not be told apart by it.
        cloud.setClockSkew(run);
        cloud.scenes().run(rule, "automation", "");
        // Waiting for the log as well as for the idle engine keeps the runs apart: one entry after
        // the first pass, two after the second. The first run has therefore surely taken the only
        // SMS before the next begins.
        ASSERT_TRUE(eventually([&] { return cloud.scenes().activeRuns() == 0 && logsOf(id).size() == std::size_t(run + 1); }));
    }
    auto logs = logsOf(id);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0]["execResult"].intValue(), CloudSceneEngine::Succeeded) << logs[0].toJSON();
    // The rule has a single action, so SomeFailed is also the result when nothing succeeded. The
    // reason is in that action's own entry, details[0].
    EXPECT_EQ(logs[1]["execResult"].intValue(), CloudSceneEngine::SomeFailed) << logs[1].toJSON();
    EXPECT_EQ(logs[1]["details"][0]["errorCode"].stringValue(), "NOTICE_QUOTA_EXHAUSTED");
    auto sent = CloudSceneNotices::outbox(cloud.store());
    // Two runs but one entry: a run refused for lack of quota leaves nothing in the outbox.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["way"].stringValue(), "sms");
    EXPECT_EQ(sent[0]["ruleId"].stringValue(), id);
    EXPECT_EQ(sent[0]["uid"].stringValue(), demo.uid);

    // Each way reads its own quota: SMS are spent, calls are not.
    Value sms = nt::call(*client, "jarvo.m.notification.subscribe.info", "1.0", Value::dict({ { "notificationType", "sms_notification" } }));
    EXPECT_EQ(sms["result"]["remainingTimes"].intValue(), 0) << sms.toJSON();
    Value calls = nt::call(*client, "jarvo.m.mobile.voice.times.count", "1.0", Value::dict());
    EXPECT_EQ(calls["result"]["remainingTimes"].intValue(), 5) << calls.toJSON();
    Value receivers = nt::call(*client, "jarvo.m.notification.subscribe.linkage.usage", "1.0",
        Value::dict({ { "ruleId", id }, { "notificationType", "sms_notification" } }));
    ASSERT_TRUE(receivers["success"].boolValue()) << receivers.toJSON();
    EXPECT_EQ(receivers["result"]["userList"].count(), 1u);
    EXPECT_FALSE(receivers["result"]["packageUser"].stringValue().empty());
    // The packages are bought at the partner pages of the services list.
    ASSERT_TRUE(CloudValueAddedCalls::publishServices(cloud));
    Value list = nt::call(*client, "jarvo.m.app.third.party.info", "4.0",
        Value::dict({ { "appVersion", "1.0.0" }, { "appId", "demoappkey" } }));
    std::vector<std::string> packages;
    // Other services may be listed too; only names with this prefix are compared, and sorting them
    // makes the check independent of the list's order.
    for (const auto& item : list["result"].arrayValue())
        if (item["nameKey"].stringValue().starts_with("personal_push_")) {
            packages.push_back(item["nameKey"].stringValue());
            // rfind with position 0 can match only at the very start, so the result is 0 for an
            // https address and npos for anything else.
            EXPECT_EQ(item["url"].stringValue().rfind("https://", 0), 0u) << item.toJSON();
        }
    std::sort(packages.begin(), packages.end());
    EXPECT_EQ(packages, (std::vector<std::string> { "personal_push_call_service", "personal_push_sms_service" }))
        << list.toJSON();
}

TEST_F(SceneNoticeBroker, FunctionsAndDevicesAreAnsweredToTheHomesMembersOnly)
{
    login();
    // The member's own lamp and home are asked for first, which shows that the same two calls do
    // answer and that the refusals below depend on who asks.
    Value functions = nt::call(*client, "jarvo.m.linkage.function.list", "1.0", Value::dict({ { "devId", nt::kLamp } }));
    ASSERT_TRUE(functions["success"].boolValue()) << functions.toJSON();
    EXPECT_GT(functions["result"].count(), 0u);
    Value targets = nt::call(*client, "jarvo.m.linkage.dev.group.list", "3.0", Value::dict({ { "gid", homeId } }));
    ASSERT_TRUE(targets["success"].boolValue()) << targets.toJSON();
    bool listed = false;
    for (const auto& id : targets["result"]["deviceIds"].arrayValue())
        listed = listed || id.stringValue() == nt::kLamp;
    EXPECT_TRUE(listed) << targets.toJSON();

    // A device of someone else's home is no device to this account.
    CloudHome other;
    other.ownerUid = "stranger-uid";
    other.name = "Elsewhere";
    auto otherHome = cloud.store().createHome(other);
    ASSERT_TRUE(otherHome);
    CloudDevice theirs;
    theirs.devId = "their-lamp";
    theirs.homeId = *otherHome;
    theirs.name = "Their lamp";
    // The foreign lamp shares the product of the demo lamp and really is in the store, so neither
    // an unknown product nor a missing device can explain the refusal.
    theirs.productId = cloud.store().device(nt::kLamp)->productId;
    ASSERT_TRUE(cloud.store().putDevice(theirs));
    // The last case names a rule that does not exist. It gets the same NOT_EXISTS as the
    // stranger's device and home, so the answer does not reveal whether something exists
    // elsewhere.
    for (const auto& [api, version, params] : std::vector<std::tuple<const char*, const char*, Value>> {
             { "jarvo.m.linkage.function.list", "1.0", Value::dict({ { "devId", "their-lamp" } }) },
             { "jarvo.m.linkage.dev.group.list", "3.0", Value::dict({ { "gid", *otherHome } }) },
             { "jarvo.m.linkage.voice.config.user.query", "1.0", Value::dict({ { "ruleId", "rule-none" } }) } }) {
        Value refused = nt::call(*client, api, version, params);
        EXPECT_FALSE(refused["success"].boolValue()) << api;
        EXPECT_EQ(refused["errorCode"].stringValue(), "NOT_EXISTS") << api << refused.toJSON();
    }
}

TEST_F(SceneNoticeBroker, AGroupsFunctionsAreItsFirstMembersAndItsActionReachesEachMember)
{
    login();
    auto lamp = startDevice(nt::kLamp, access().deviceLogin(nt::kLamp));
    auto plug = startDevice(nt::kPlug, access().deviceLogin(nt::kPlug));
    ASSERT_TRUE(lamp && plug);
    // Both devices have to be ready before the group action runs, since each is expected to
    // receive its command.
    ASSERT_TRUE(eventually([&] { return lamp->isReady() && plug->isReady(); })) << broker->log();
    CloudHomeStore homes(cloud.store());
    // The order of devIds matters: the lamp comes first, so the functions asked for by groupId
    // must come back under the lamp's devId.
    auto groupId = homes.createGroup(Value::dict({ { "homeId", homeId }, { "name", "Both" },
        { "devIds", Value::array({ nt::kLamp, nt::kPlug }) }, { "productId", cloud.store().device(nt::kLamp)->productId } }));
    ASSERT_TRUE(groupId);
    Value functions = nt::call(*client, "jarvo.m.linkage.function.list", "1.0", Value::dict({ { "groupId", *groupId } }));
    ASSERT_TRUE(functions["success"].boolValue()) << functions.toJSON();
    ASSERT_GT(functions["result"].count(), 0u);
    EXPECT_EQ(functions["result"][0]["devId"].stringValue(), nt::kLamp);

    // The action the function list makes for the group's switch, saved and run.
    auto list = JarvoSmartSceneFeatureModel::listFromJSON(functions["result"], [](const std::string&) { return std::optional<std::string>(); });
    // Choosing row 0 of the first data point stands for the user's pick. The builder turns it into
    // the executorProperty, which the commands below show to be data point 1 set to true.
    list[0]->dataPoints[0]->selectedRow = 0;
    auto made = JVSceneActionBuilder::initWithSmartSceneFeatureModel(*list[0], "");
    auto action = JarvoSmartSceneActionFactory::createGroupDpActionWithGroupId(*groupId, "Both", made->executorProperty, made->extraProperty);
    // Only these three fields are saved with the rule; the extraProperty given to the factory is
    // not part of it.
    Value json = Value::dict({ { "actionExecutor", action->actionExecutor }, { "entityId", action->entityId },
        { "executorProperty", action->executorProperty } });
    Value reply = nt::save(*client, homeId, nt::tapToRun("Both on", Value::array({ json })));
    ASSERT_TRUE(reply["success"].boolValue()) << reply.toJSON();
    cloud.scenes().run(*CloudSceneRules::rule(cloud.store(), reply["result"]["id"].stringValue()), "manual", demo.uid);
    // Exactly one command each: a member left out or served twice would fail here. The plug gets
    // the same data point as the lamp, although the functions were read from the lamp.
    ASSERT_TRUE(eventually([&] { return lamp->commands().size() == 1 && plug->commands().size() == 1; })) << broker->log();
    EXPECT_EQ(lamp->commands()[0].body["dps"], Value::dict({ { "1", true } }));
    EXPECT_EQ(plug->commands()[0].body["dps"], Value::dict({ { "1", true } }));
    // Lets the run finish before TearDown stops the cloud.
    ASSERT_TRUE(eventually([&] { return cloud.scenes().activeRuns() == 0; }));
}
