// What the local cloud keeps of a home's scenes beyond the rules' run: the
// flags a rule was saved with, a gateway's local scene numbers (taken while
// a rule or a fresh lease holds them) and the collected templates.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "tests/tools/cloud/CloudSceneTestSupport.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudGatewaySceneIds.h"
#include "tools/cloud/CloudSceneRules.h"

namespace st = scenetest;

namespace {

// Each test starts signed in to a freshly seeded demo account whose rules have been cleared, so
// any number or flag it sees comes from its own calls. The helpers go through the client like an
// app would; only the setup and one final check reach into the cloud's store directly.
class CloudSceneKeptRecords : public CloudTestFixture {
protected:
    void SetUp() override
    {
        // Installed ahead of the base setup and the seeding, so both already run at this fixed
        // time. Leases then end only when a test calls advance().
        clock = ManualClock::install(1'797'508'800.0);
        CloudTestFixture::SetUp();
        auto seeded = CloudDemo::seed(cloud);
        // A failed seed ends the setup here, before the result is dereferenced, and gtest then
        // skips the test body.
        ASSERT_TRUE(seeded);
        demo = *seeded;
        homeId = cloud.store().homes(demo.uid)[0].homeId;
        auto session = cloud.openSession(demo.uid, app.appKey);
        ASSERT_TRUE(session);
        client->setSession(session->sid, session->ecode);
        // A seeded rule left in place could hold gateway numbers or turn up in the rule list.
        st::clearRules(cloud);
    }

    void TearDown() override { cloud.stop(); }

    Value saveRule(const Value& expr) { return st::save(*client, homeId, expr); }

    // The gateway's next number, "" when the call failed (code in `failure`).
    std::string allocate(const std::string& gwId, std::string* failure = nullptr)
    {
        // One gateway is asked for per call, so its answer is the first entry of the result. No
        // home id is passed, so the request carries no "gid".
        Value reply = st::call(*client, "jarvo.m.device.scene", "1.0",
            Value::dict({ { "gwIds", Value::array({ gwId }) } }));
        if (!reply["success"].boolValue()) {
            if (failure)
                *failure = reply["errorCode"].stringValue();
            // The empty string can't be mistaken for a number. `failure` is written only on this
            // path, so after a success it still holds the code of an earlier failure.
            return {};
        }
        EXPECT_EQ(reply["result"][0]["gid"], reply["result"][0]["sid"]);
        return reply["result"][0]["sid"].stringValue();
    }

    // A scene whose lamp action the gateway holds as local scene `sid`.
    Value heldScene(const std::string& gwId, const std::string& sid)
    {
        // The action switches the lamp whichever gateway holds the scene; the gateway is named
        // only in the extra property.
        Value action = st::switchAction(st::kLamp, true);
        // This property ties the number to the rule. For the plug and "2" it reads gwId
        // "demo-plug-0001", sid "2", gid "2", with both ids equal as in the allocation reply.
        action.set("extraProperty", Value::dict({ { "gwId", gwId }, { "sid", sid }, { "gid", sid } }));
        return st::tapToRun("Held " + sid, Value::array({ action }));
    }

    // Names come back in reply order, so comparing them with a vector checks the order as well as
    // the contents.
    std::vector<std::string> templateNames(const std::string& api, const std::string& version)
    {
        Value reply = st::call(*client, api, version, Value::dict(), homeId);
        EXPECT_TRUE(reply["success"].boolValue()) << reply.toJSON();
        std::vector<std::string> names;
        for (const auto& t : reply["result"].arrayValue())
            names.push_back(t["name"].stringValue());
        return names;
    }

    // Returns the whole envelope, so a caller can check either the success flag or the error code.
    Value handle(const std::string& action, std::int64_t template_)
    {
        return st::call(*client, "jarvo.m.linkage.recom.rule.handle", "1.0",
            Value::dict({ { "recomRuleId", template_ }, { "action", action } }), homeId);
    }

    std::shared_ptr<ManualClock> clock;
    CloudAccount demo;
    std::int64_t homeId { 0 };
};

} // namespace

TEST_F(CloudSceneKeptRecords, ARuleKeepsTheFlagsItWasSavedWithAndAReplacementWithoutThemKeepsTheOldOnes)
{
    // A nil `first` or `second` yields no entries in the loops below, so that save carries no
    // flags at all. This differs from sending false, which must clear a flag.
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
    // Rules from earlier cases stay in the home, which is why the listed rule is looked up by id
    // and not by position.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value expr = st::tapToRun(c.name, Value::array({ st::switchAction(st::kLamp, true) }));
        for (const auto& [flag, value] : c.first.dictionaryValue())
            expr.set(flag, value);
        Value first = saveRule(expr);
        ASSERT_TRUE(first["success"].boolValue()) << first.toJSON();
        Value again = st::tapToRun(c.name, Value::array({ st::switchAction(st::kLamp, false) }));
        // Carrying the first save's id makes this save a replacement instead of a second rule.
        again.set("id", first["result"]["id"]);
        for (const auto& [flag, value] : c.second.dictionaryValue())
            again.set(flag, value);
        Value second = saveRule(again);
        ASSERT_TRUE(second["success"].boolValue()) << second.toJSON();

        Value listed;
        Value list = st::call(*client, "jarvo.m.linkage.rule.query", "5.0", Value::dict(), homeId);
        for (const auto& rule : list["result"].arrayValue())
            if (rule["id"] == first["result"]["id"])
                listed = rule;
        // Both the save's own reply and a later query must agree. In "one set, replaced without",
        // newLocalScene is sent once, left out the second time, and still has to read true in
        // both.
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
        // The clock never moves here, so the number must come back through the removal and not
        // through a lease running out. Otherwise round 1 would already get "2".
        ASSERT_EQ(sid, "1") << "round " << round;
        Value saved = saveRule(heldScene(gw, sid));
        ASSERT_TRUE(saved["success"].boolValue()) << saved.toJSON();
        Value removed = st::call(*client, "jarvo.m.linkage.rule.remove", "1.0",
            Value::dict({ { "ruleId", saved["result"]["id"] } }), homeId);
        ASSERT_TRUE(removed["success"].boolValue()) << removed.toJSON();
    }

    // Kept rules keep theirs; the next is the lowest no one holds.
    Value one = saveRule(heldScene(gw, allocate(gw)));
    // The allocation runs before the save as its argument. Rule one holds 1 by then, so this scene
    // gets 2.
    Value two = saveRule(heldScene(gw, allocate(gw)));
    ASSERT_TRUE(one["success"].boolValue() && two["success"].boolValue());
    // This 3 is leased but never saved, so it stays taken without belonging to a rule.
    EXPECT_EQ(allocate(gw), "3");
    ASSERT_TRUE(st::call(*client, "jarvo.m.linkage.rule.remove", "1.0", Value::dict({ { "ruleId", one["result"]["id"] } }),
        homeId)["success"]
            .boolValue());
    EXPECT_EQ(allocate(gw), "1");
    // Only saved rules count here: 3 and the reissued 1 are mere leases, which leaves 2.
    EXPECT_EQ(CloudGatewaySceneIds::heldByRules(cloud.store(), gw, homeId), (std::set<std::int64_t> { 2 }));
}

TEST_F(CloudSceneKeptRecords, NumbersHandedOutButNeverSavedComeBackWhenTheirLeaseEnds)
{
    const std::string gw = st::kPlug;
    // With the clock standing still, all 255 leases start at the same moment and so end together.
    for (int n = 1; n <= 255; ++n)
        ASSERT_EQ(allocate(gw), std::to_string(n));
    std::string failure;
    EXPECT_EQ(allocate(gw, &failure), "");
    EXPECT_EQ(failure, "SCENE_LIMIT_EXCEEDED");

    // One second short of the end. The refused requests must not renew anything, since the numbers
    // are expected back a second later.
    clock->advance(CloudGatewaySceneIds::kLeaseSeconds - 1);
    EXPECT_EQ(allocate(gw, &failure), "") << "the leases still run";
    // Now exactly kLeaseSeconds have passed, which pins the boundary: a lease is over at that
    // second, not after it.
    clock->advance(1);
    EXPECT_EQ(allocate(gw), "1");
    // The 1 just handed out has a fresh lease, so the next lowest is 2.
    EXPECT_EQ(allocate(gw), "2");
    // Another gateway counts on its own.
    EXPECT_EQ(allocate(st::kLamp), "1");
}

TEST_F(CloudSceneKeptRecords, ACollectedTemplateIsListedAsCollectedNotRecommendedUntilRemoved)
{
    const std::vector<std::string> both { "All off", "All on" };
    ASSERT_EQ(templateNames("jarvo.m.linkage.recom.rule.list", "2.0"), both);
    ASSERT_EQ(templateNames("jarvo.m.linkage.recom.query.collection", "1.0"), std::vector<std::string> {});

    ASSERT_TRUE(handle("collect", 2)["success"].boolValue());
    ASSERT_TRUE(handle("collect", 2)["success"].boolValue()) << "collecting twice keeps one";
    EXPECT_EQ(templateNames("jarvo.m.linkage.recom.query.collection", "1.0"), std::vector<std::string> { "All on" });
    // Collecting moves a template out of the recommendations, so no template appears in both
    // lists.
    EXPECT_EQ(templateNames("jarvo.m.linkage.recom.rule.list", "2.0"), std::vector<std::string> { "All off" });
    Value collected = st::call(*client, "jarvo.m.linkage.recom.query.collection", "1.0", Value::dict(), homeId);
    // The id went in as the number 2 and comes back as a string.
    EXPECT_EQ(collected["result"][0]["id"], Value("2"));
    EXPECT_FALSE(collected["result"][0]["actions"].arrayValue().empty());

    ASSERT_TRUE(handle("remove", 2)["success"].boolValue());
    EXPECT_EQ(templateNames("jarvo.m.linkage.recom.query.collection", "1.0"), std::vector<std::string> {});
    // Removing empties the collection but doesn't bring "All on" back among the recommendations.
    EXPECT_EQ(templateNames("jarvo.m.linkage.recom.rule.list", "2.0"), std::vector<std::string> { "All off" });

    Value unknown = handle("collect", 9);
    EXPECT_EQ(unknown["errorCode"], Value("NOT_EXISTS"));
}
