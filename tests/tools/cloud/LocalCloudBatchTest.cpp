/*
 * Sends batch calls through the test client to the fixture's cloud and checks how the entries
 * inside are run, answered and recorded. Set-up signs in and registers two small handlers; entry()
 * signs one sub-request and encrypts its parameters, sendBatch() wraps the entries in an outer
 * call, and the tests read the result array by position. Planted faults and the record of received
 * calls both live in the cloud, so a fault has to be injected before the batch that should meet
 * it.
 */
#include <gtest/gtest.h>

#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudDemo.h"

namespace {

class LocalCloudBatch : public CloudTestFixture {
protected:
    void SetUp() override
    {
        // This override hides the base SetUp, which runs only because it is called here.
        CloudTestFixture::SetUp();
        session = signIn();
        cloud.registerApi("test.double", CloudApiEntry { { "1.0" }, false, [](CloudCallContext& call) {
            return CloudReply::ok(call.params["n"].intValue() * 2);
        } });
        // The handler dereferences call.session unchecked, so it relies on the call having one.
        // Answering the uid shows whose session an entry ran under.
        cloud.registerApi("test.session", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
            return CloudReply::ok(call.session->uid);
        } });
    }

    // A batch entry built as the app builds one from its own sub-request.
    Value entry(const std::string& api, const std::string& version, const Value& params)
    {
        // The entry must carry the same request id and time that sub was signed with, so both are
        // copied from sub.common instead of being generated again.
        CloudTestRequest sub = client->make(api, version, params);
        Value e = Value::dict({
            { "a", api },
            { "v", version },
            { "requestId", sub.common["requestId"] },
            { "t", sub.common["time"] },
            { "et", "0.0.2" },
            { "sign", client->sign(sub) },
        });
        // Empty parameters are left out altogether, so an entry such as test.session's has no
        // "params" member at all.
        if (!params.isEmpty())
            e.set("params", client->postData(sub));
        return e;
    }

    CloudTestReply sendBatch(Value::Array entries)
    {
        return client->call("jarvo.m.api.batch.invoke", "1.0", Value::dict({ { "apis", Value(std::move(entries)) } }));
    }

    CloudSession session;
};

} // namespace

TEST_F(LocalCloudBatch, RunsEveryEntryInOrderWithItsOwnKey)
{
    auto reply = sendBatch({
        entry("test.double", "1.0", Value::dict({ { "n", 21 } })),
        entry("test.session", "1.0", Value(Value::Dictionary {})),
        entry("test.double", "1.0", Value::dict({ { "n", -4 } })),
    });
    ASSERT_TRUE(reply.signValid) << reply.body;
    const Value& results = reply.envelope["result"];
    ASSERT_TRUE(results.isArray()) << reply.envelope.toJSON();
    ASSERT_EQ(results.count(), 3u);
    // The time can't be predicted, so "t" is taken from the result itself. Comparing the whole
    // dictionary still proves that no further member is present.
    EXPECT_EQ(results[0], Value::dict({ { "a", "test.double" }, { "success", true }, { "result", 42 }, { "t", results[0]["t"] } }));
    EXPECT_EQ(results[1]["result"].stringValue(), session.uid) << "entries run under the batch's session";
    EXPECT_EQ(results[2]["result"].intValue(), -8);
    EXPECT_FALSE(results[0].contains("sign")) << "elements are covered by the batch's own seal";

    auto all = cloud.received();
    // One record for the batch itself and one for each entry, 1 + 3 = 4, with the batch first. The
    // sign-in during set-up adds none.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].apiName, "jarvo.m.api.batch.invoke");
    EXPECT_FALSE(all[0].batchEntry);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_TRUE(all[i].batchEntry) << i;
    // The record holds the parameters decrypted, so they can be compared with what entry() was
    // given.
    EXPECT_EQ(all[1].params, Value::dict({ { "n", 21 } }));
    EXPECT_EQ(all[3].params, Value::dict({ { "n", -4 } }));
}

TEST_F(LocalCloudBatch, AnEntryFailsAloneWithItsOwnError)
{
    Value broken = entry("test.double", "1.0", Value::dict({ { "n", 1 } }));
    // The ciphertext comes from a second entry with the same call, version and parameters, while
    // broken keeps its own request id and sign. Only the key differs, which is what DECRYPT_FAILED
    // at index 1 shows.
    broken.set("params", entry("test.double", "1.0", Value::dict({ { "n", 1 } }))["params"]); // another entry's key
    cloud.injectFault(CloudFault::serverError("test.session", "USER_SESSION_LOSS"));
    // Three entries call test.double, and this fault fires once. The broken one fails at
    // decryption without using it up, the one with n = 5 meets it, and the one with n = 6 runs
    // normally and answers 12.
    cloud.injectFault(CloudFault::serverError("test.double", "TIME_VALIDATE_FAILED"));

    auto reply = sendBatch({
        entry("test.session", "1.0", Value(Value::Dictionary {})),
        broken,
        entry("jarvo.m.no.such.call", "1.0", Value(Value::Dictionary {})),
        entry("test.double", "1.0", Value::dict({ { "n", 5 } })),
        entry("test.double", "1.0", Value::dict({ { "n", 6 } })),
    });
    ASSERT_TRUE(reply.envelope["success"].boolValue()) << "the batch itself succeeds: " << reply.envelope.toJSON();
    const Value& results = reply.envelope["result"];
    ASSERT_EQ(results.count(), 5u);
    struct Expect {
        const char* errorCode;
    };
    // In entry order; nullptr marks the one entry that must succeed.
    const Expect expected[] = { { "USER_SESSION_LOSS" }, { "DECRYPT_FAILED" }, { "API_NOT_FOUND" }, { "TIME_VALIDATE_FAILED" }, { nullptr } };
    for (std::size_t i = 0; i < 5; ++i) {
        if (!expected[i].errorCode) {
            EXPECT_TRUE(results[i]["success"].boolValue()) << i;
            EXPECT_EQ(results[i]["result"].intValue(), 12);
            continue;
        }
        EXPECT_FALSE(results[i]["success"].boolValue()) << i;
        EXPECT_EQ(results[i]["errorCode"].stringValue(), expected[i].errorCode) << i;
    }
    // An entry's time failure carries the cloud's clock, just as a failed call of its own would; a
    // difference of up to 2 allows for the time the test takes.
    EXPECT_NEAR(results[3]["timestamp"].doubleValue(), cloud.now(), 2);
}

TEST_F(LocalCloudBatch, ResultShapeCanBeOverriddenForTheAppsEdgeCases)
{
    cloud.injectFault(CloudFault::overrideResult("jarvo.m.api.batch.invoke", Value::dict({ { "not", "a list" } })));
    // The entry is a valid one, so the zero count below comes from the override and not from a
    // refused entry.
    auto objectResult = sendBatch({ entry("test.double", "1.0", Value::dict({ { "n", 1 } })) });
    EXPECT_TRUE(objectResult.envelope["result"].isDictionary());
    EXPECT_EQ(cloud.receivedCount("test.double"), 0u) << "an overridden batch runs no entry";

    // The override was spent on the call before, so this is the cloud's own answer: no entries
    // give an empty array, not an error.
    auto empty = sendBatch({});
    EXPECT_EQ(empty.envelope["result"], Value(Value::Array {}));

    // A wrong type for "apis" fails the whole call, unlike a bad entry, which fails alone.
    auto notAList = client->call("jarvo.m.api.batch.invoke", "1.0", Value::dict({ { "apis", "x" } }));
    EXPECT_EQ(notAList.envelope["errorCode"].stringValue(), "PARAM_ERROR");
}

TEST_F(LocalCloudBatch, PlainBatchesCarryParameterObjects)
{
    // "params" is a plain object here, where entry() would put the encrypted post data.
    Value entries = Value::array({ Value::dict({ { "a", "test.double" }, { "v", "1.0" }, { "requestId", "R1" },
        { "t", "1" }, { "et", "0.0.1" }, { "sign", "s" }, { "params", Value::dict({ { "n", 8 } }) } }) });
    CloudTestRequest request = client->make("jarvo.m.api.batch.invoke", "1.0", Value::dict({ { "apis", entries } }));
    // Must be cleared before send(). The reply then comes back unsealed too, so the result is read
    // from reply.json instead of the envelope: 8 * 2 = 16.
    request.encrypted = false;
    auto reply = client->send(request);
    ASSERT_FALSE(reply.sealed);
    EXPECT_EQ(reply.json["result"][0]["result"].intValue(), 16) << reply.body;
}

TEST_F(LocalCloudBatch, TheBatchCallHasOneVersion)
{
    // The entry inside is valid in each round, so the refusal can only come from the outer call's
    // version. An empty version is refused like an unknown one.
    for (const char* version : { "9.9", "2.0", "" }) {
        auto reply = client->call("jarvo.m.api.batch.invoke", version,
            Value::dict({ { "apis", Value::array({ entry("test.double", "1.0", Value::dict({ { "n", 1 } })) }) } }));
        ASSERT_TRUE(reply.signValid) << reply.body;
        EXPECT_EQ(reply.envelope["errorCode"].stringValue(), "API_NOT_FOUND") << version;
    }
    // Nothing inside ran.
    EXPECT_EQ(cloud.receivedCalls("test.double").size(), 0u);
}

// The app's one batch for a home's detail: every entry reads the home from
// the batch's common "gid", and each answers only a member of it.
TEST_F(LocalCloudBatch, AHomesDetailAnswersEachEntryToMembersOnly)
{
    auto demo = CloudDemo::seed(cloud);
    ASSERT_TRUE(demo);
    // The home belongs to the seeded demo user, not to the user that set-up signed in.
    std::int64_t homeId = cloud.store().homes(demo->uid)[0].homeId;
    const std::pair<const char*, const char*> calls[] = {
        { "jarvo.m.my.group.mesh.list", "2.0" },
        { "jarvo.m.location.get", "3.0" },
        { "jarvo.m.my.group.device.group.list", "3.0" },
        { "jarvo.m.my.group.device.list", "1.0" },
        { "jarvo.m.my.rule.device.list", "1.0" },
        { "jarvo.m.device.ref.info.my.list", "5.0" },
        { "jarvo.m.my.group.device.relation.list", "2.0" },
        { "jarvo.m.my.group.device.sort.list", "1.0" },
        { "jarvo.m.my.shared.device.group.list", "2.0" },
        { "jarvo.m.my.shared.device.list", "1.0" },
    };
    // Entries and request are built anew on each run, so the same lambda asks once as a stranger
    // and once as a member, depending on the session the client holds at that moment.
    auto detail = [&] {
        Value::Array entries;
        for (const auto& [api, version] : calls) {
            Value params = std::string(api) == "jarvo.m.location.get" ? Value::dict({ { "gid", homeId } })
                : std::string(api) == "jarvo.m.device.ref.info.my.list" ? Value::dict({ { "zigbeeGroup", true } })
                : Value(Value::Dictionary {});
            entries.push_back(entry(api, version, params));
        }
        CloudTestRequest request = client->make("jarvo.m.api.batch.invoke", "1.0",
            Value::dict({ { "apis", Value(std::move(entries)) } }));
        // The home goes into the outer request's common fields, and has to be there before send().
        request.common.set("gid", std::to_string(homeId));
        auto reply = client->send(request);
        EXPECT_TRUE(reply.signValid) << reply.body;
        return reply.envelope["result"];
    };

    // The client still holds the session from set-up, whose user is no member of the home. Each
    // entry answers NOT_EXISTS, so a stranger isn't told that the home is there.
    Value stranger = detail();
    ASSERT_EQ(stranger.count(), std::size(calls)) << stranger.toJSON();
    for (std::size_t i = 0; i < std::size(calls); ++i)
        EXPECT_EQ(stranger[i]["errorCode"].stringValue(), "NOT_EXISTS") << calls[i].first << ": " << stranger[i].toJSON();

    auto owner = cloud.openSession(demo->uid, app.appKey);
    // From here the client speaks for the demo user, and the same ten calls must succeed.
    client->setSession(owner->sid, owner->ecode);
    Value member = detail();
    ASSERT_EQ(member.count(), std::size(calls));
    for (std::size_t i = 0; i < std::size(calls); ++i)
        EXPECT_TRUE(member[i]["success"].boolValue()) << calls[i].first << ": " << member[i].toJSON();
}
