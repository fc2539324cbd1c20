#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Dispatch.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudCrypto.h"

namespace {

class LocalCloudApi : public CloudTestFixture { };

const Value kNoParams = Value(Value::Dictionary {});

} // namespace

TEST_F(LocalCloudApi, AnswersATimeCallWithASealedSignedReply)
{
    auto reply = client->call("jarvo.p.time.get", "1.0", kNoParams);
    ASSERT_FALSE(reply.error) << reply.error->description();
    EXPECT_EQ(reply.status, 200);
    ASSERT_TRUE(reply.sealed) << reply.body;
    EXPECT_TRUE(reply.signValid);
    EXPECT_TRUE(reply.json["success"].boolValue());
    EXPECT_TRUE(reply.json["result"].isString()) << "the outer result is the sealed inner envelope";
    EXPECT_TRUE(reply.envelope["success"].boolValue());
    EXPECT_NEAR(reply.envelope["result"]["time"].doubleValue(), Clock::current().wallNow(), 2);
    EXPECT_EQ(reply.envelope["t"].intValue(), reply.json["t"].intValue());

    auto calls = cloud.receivedCalls("jarvo.p.time.get");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].signatureValid);
    EXPECT_TRUE(calls[0].timeValid);
    EXPECT_TRUE(calls[0].encrypted);
    EXPECT_EQ(calls[0].outcome, "success");
    EXPECT_EQ(calls[0].hostHeader.substr(0, cloud.apiHost().size()), cloud.apiHost());
    EXPECT_EQ(calls[0].serverName, cloud.apiHost()) << "TLS named the host, not the address";
}

// Every call family registers its calls once: a second handler for a call
// and version is refused, and the first keeps answering.
TEST_F(LocalCloudApi, EachCallHasOneHandlerAndASecondRegistrationIsRefused)
{
    EXPECT_EQ(cloud.refusedRegistrations(), std::vector<std::string> {});
    EXPECT_FALSE(cloud.registerApi("jarvo.p.time.get", CloudApiEntry { { "1.0" }, false, [](CloudCallContext&) {
        return CloudReply::error("TAKEN_OVER", "a second handler");
    } }));
    EXPECT_EQ(cloud.refusedRegistrations(), std::vector<std::string> { "jarvo.p.time.get" });
    auto reply = client->call("jarvo.p.time.get", "1.0", kNoParams);
    EXPECT_TRUE(reply.envelope["success"].boolValue()) << reply.body;
}

TEST_F(LocalCloudApi, DecryptsBusinessParametersAndRecordsThem)
{
    signIn();
    cloud.registerApi("test.echo", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        return CloudReply::ok(Value::dict({ { "params", call.params }, { "gid", call.common["gid"] } }));
    } });
    Value params = Value::dict({ { "name", "Küche & Bad = 100%" }, { "dps", Value::dict({ { "1", true } }) } });
    CloudTestRequest request = client->make("test.echo", "1.0", params);
    request.common.set("gid", "42");
    auto reply = client->send(request);
    ASSERT_TRUE(reply.signValid) << reply.body;
    EXPECT_EQ(reply.envelope["result"]["params"], params);
    EXPECT_EQ(reply.envelope["result"]["gid"].stringValue(), "42");
    auto calls = cloud.receivedCalls("test.echo");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].params, params);
    EXPECT_TRUE(calls[0].common["postData"].isString());
}

// Each row breaks one thing of a good request and names the error the
// cloud must answer; every answer but the unknown client's is sealed with
// the request's own key.
TEST_F(LocalCloudApi, ChecksTheRequestInTheDocumentedOrder)
{
    // The time-check row compares the cloud's answer with its clock: a
    // still clock keeps that exact on a loaded machine.
    auto clock = ManualClock::install(std::floor(Clock::current().wallNow()));
    CloudSession session = signIn();
    CloudSession ended = *cloud.openSession(session.uid, app.appKey);
    ASSERT_TRUE(cloud.endSession(ended.sid));

    struct Case {
        const char* name;
        std::function<std::string(CloudTestRequest&)> build; // returns the body
        std::string errorCode;
    };
    auto flipSign = [&](CloudTestRequest& r) {
        std::string body = client->encode(r);
        std::size_t at = body.find("sign=") + 5;
        body[at] = body[at] == '0' ? '1' : '0';
        return body;
    };
    const Case cases[] = {
        { "a good request", [&](CloudTestRequest& r) { return client->encode(r); }, "" },
        { "an unknown client id",
            [&](CloudTestRequest& r) {
                r.common.set("clientId", "nobody");
                return client->encode(r);
            },
            "ILLEGAL_CLIENT_ID" },
        { "an ended session",
            [&](CloudTestRequest& r) {
                r.common.set("sid", ended.sid);
                r.ecode = ended.ecode;
                return client->encode(r);
            },
            "USER_SESSION_LOSS" },
        { "a wrong sign", flipSign, "SING_VALIDATE_FALED" },
        { "a parameter changed after signing",
            [&](CloudTestRequest& r) {
                std::string body = client->encode(r);
                return body.replace(body.find("lang=en"), 7, "lang=de");
            },
            "SING_VALIDATE_FALED" },
        { "a sign made without the session's ecode",
            [&](CloudTestRequest& r) {
                CloudTestRequest signedOut = r;
                signedOut.ecode.clear();
                return client->encode(signedOut);
            },
            "SING_VALIDATE_FALED" },
        { "a time 301 s behind",
            [&](CloudTestRequest& r) {
                r.common.set("time", std::to_string(std::int64_t(std::floor(cloud.now())) - 301));
                return client->encode(r);
            },
            "TIME_VALIDATE_FAILED" },
        { "an unknown API",
            [&](CloudTestRequest& r) {
                r.common.set("a", "jarvo.m.no.such.call");
                return client->encode(r);
            },
            "API_NOT_FOUND" },
        { "a known API in an unknown version",
            [&](CloudTestRequest& r) {
                r.common.set("v", "9.9");
                return client->encode(r);
            },
            "API_NOT_FOUND" },
    };
    for (const auto& c : cases) {
        CloudTestRequest request = client->make("jarvo.p.time.get", "1.0", kNoParams);
        std::string body = c.build(request);
        auto reply = client->send(request, body);
        ASSERT_FALSE(reply.error) << c.name;
        EXPECT_EQ(reply.status, 200) << c.name;
        if (c.errorCode == "ILLEGAL_CLIENT_ID") {
            EXPECT_FALSE(reply.sealed) << "no key to seal with";
            EXPECT_EQ(reply.json["errorCode"].stringValue(), c.errorCode);
            continue;
        }
        ASSERT_TRUE(reply.signValid) << c.name << ": " << reply.body;
        const Value& envelope = reply.envelope;
        if (c.errorCode.empty()) {
            EXPECT_TRUE(envelope["success"].boolValue()) << c.name << ": " << envelope.toJSON();
            continue;
        }
        EXPECT_FALSE(envelope["success"].boolValue()) << c.name;
        EXPECT_EQ(envelope["errorCode"].stringValue(), c.errorCode) << c.name;
        EXPECT_FALSE(envelope["errorMsg"].stringValue().empty()) << c.name;
        if (c.errorCode == "TIME_VALIDATE_FAILED")
            EXPECT_NEAR(envelope["timestamp"].doubleValue(), cloud.now(), 2) << "whole seconds of the cloud's clock";
        else
            EXPECT_FALSE(envelope.contains("timestamp")) << c.name;
        EXPECT_EQ(cloud.received().back().outcome, c.errorCode) << c.name;
    }
}

TEST_F(LocalCloudApi, AnUnknownSidIsAnsweredUnderTheEmptyEcodesKey)
{
    signIn();
    CloudTestRequest request = client->make("jarvo.p.time.get", "1.0", kNoParams);
    request.common.set("sid", "unknown-sid");
    auto reply = client->send(request);
    ASSERT_TRUE(reply.sealed);
    EXPECT_FALSE(reply.signValid) << "the app, holding its own ecode, refuses it";
    CloudTestRequest signedOut = request;
    signedOut.ecode.clear();
    std::string key = client->dataKey(signedOut);
    EXPECT_EQ(CloudCrypto::replySignature(reply.json["result"].stringValue(), reply.json["t"].intValue(), key),
        reply.json["sign"].stringValue());
    EXPECT_EQ(cloud.received().back().outcome, "USER_SESSION_INVALID");
}

TEST_F(LocalCloudApi, TimeIsCheckedAgainstTheCloudClockWithinFiveMinutes)
{
    auto clock = ManualClock::install(1'800'000'000);
    for (double skew : { -300.0, 300.0 }) {
        cloud.setClockSkew(skew);
        auto reply = client->call("jarvo.p.time.get", "1.0", kNoParams);
        EXPECT_TRUE(reply.envelope["success"].boolValue()) << "skew " << skew << ": " << reply.envelope.toJSON();
    }
    cloud.setClockSkew(301);
    auto late = client->call("jarvo.p.time.get", "1.0", kNoParams);
    EXPECT_EQ(late.envelope["errorCode"].stringValue(), "TIME_VALIDATE_FAILED")
        << late.body << (late.error ? late.error->description() : "");
    EXPECT_EQ(late.envelope["timestamp"].intValue(), 1'800'000'301);
}

TEST_F(LocalCloudApi, ARequestSentTwiceRunsOnceAndGetsTheSameReply)
{
    auto runs = std::make_shared<int>(0);
    cloud.registerApi("test.count", CloudApiEntry { { "1.0" }, false, [runs](CloudCallContext&) {
        return CloudReply::ok(Value::dict({ { "run", ++*runs } }));
    } });
    // Sent again within the same second, as the app's fallback does, or
    // captured and replayed: byte for byte the same request.
    CloudTestRequest request = client->make("test.count", "1.0", Value::dict({ { "x", 1 } }));
    std::string body = client->encode(request);
    auto first = client->send(request, body);
    auto again = client->send(request, body);
    ASSERT_TRUE(first.signValid) << first.body;
    EXPECT_EQ(first.envelope["result"]["run"].intValue(), 1);
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(*runs, 1);
    auto calls = cloud.receivedCalls("test.count");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].outcome, "success");
    EXPECT_EQ(calls[1].outcome, "repeat");

    // The same request id rebuilt with a new time signs anew and runs.
    request.common.set("time", std::to_string(std::int64_t(std::floor(cloud.now())) + 1));
    auto rebuilt = client->send(request);
    EXPECT_EQ(rebuilt.envelope["result"]["run"].intValue(), 2) << rebuilt.body;
}

TEST_F(LocalCloudApi, PostDataThatDoesNotDecryptToAnObjectIsRefused)
{
    CloudTestRequest request = client->make("jarvo.p.time.get", "1.0", Value::dict({ { "x", 1 } }));
    std::string body = client->encode(request);
    // Replace postData by another request key's encryption, keeping a valid
    // sign: sign again over the foreign payload.
    CloudTestRequest foreign = request;
    foreign.common.set("requestId", "FOREIGN-ID");
    std::string foreignData = client->postData(foreign);
    Value all = request.common;
    all.set("et", "0.0.2");
    all.set("postData", foreignData);
    all.set("sign", CloudCrypto::requestSignature(client->appKeyMaterial(), "", all, foreignData));
    std::string tampered;
    for (const auto& [key, value] : all.dictionaryValue())
        tampered += cloudTestEncode(key) + "=" + cloudTestEncode(value.stringValue()) + "&";
    auto reply = client->send(request, tampered);
    ASSERT_TRUE(reply.signValid) << reply.body;
    EXPECT_EQ(reply.envelope["errorCode"].stringValue(), "DECRYPT_FAILED");
}

TEST_F(LocalCloudApi, SessionCallsNeedALiveSession)
{
    auto anonymous = client->call("jarvo.m.user.info.get", "1.0", kNoParams);
    EXPECT_EQ(anonymous.envelope["errorCode"].stringValue(), "USER_SESSION_LOSS");

    signIn();
    auto info = client->call("jarvo.m.user.info.get", "1.0", kNoParams);
    EXPECT_TRUE(info.envelope["success"].boolValue()) << info.envelope.toJSON();
    EXPECT_EQ(info.envelope["result"]["email"].stringValue(), "tester@kalvor.test");
    EXPECT_FALSE(info.envelope["result"].contains("ecode"));
}

TEST_F(LocalCloudApi, PlainModeAnswersTheBareEnvelope)
{
    CloudTestRequest request = client->make("jarvo.p.time.get", "1.0", kNoParams);
    request.encrypted = false;
    auto reply = client->send(request);
    EXPECT_FALSE(reply.sealed);
    EXPECT_FALSE(reply.json.contains("sign"));
    EXPECT_TRUE(reply.json["success"].boolValue());
    EXPECT_TRUE(reply.json["result"]["time"].isInteger());
    EXPECT_FALSE(cloud.receivedCalls("jarvo.p.time.get")[0].encrypted);
}

TEST_F(LocalCloudApi, LogUploadsOpenTheirSealedData)
{
    Value events = Value::dict({ { "events", Value::array({ Value::dict({ { "id", "e1" } }) }) } });
    cloud.replaceApi("jarvo.m.app.log.upload", CloudApiEntry { {}, false, [](CloudCallContext& call) {
        return CloudReply::ok(call.params);
    } });
    CloudTestRequest request = client->make("jarvo.m.app.log.upload", "1.0", events);
    request.encrypted = false;
    request.path = "/log.json";
    auto reply = client->send(request);
    EXPECT_EQ(reply.json["result"], events) << reply.body;
    auto calls = cloud.receivedCalls("jarvo.m.app.log.upload");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].path, "/log.json");
    EXPECT_TRUE(calls[0].signatureValid);
    // Log data travels sealed, as Base64, never as the JSON text.
    const std::string postData = calls[0].common["postData"].stringValue();
    EXPECT_TRUE(base64Decode(postData)) << postData;
    EXPECT_FALSE(Value::fromJSON(postData)) << postData;
    EXPECT_EQ(postData.find("events"), std::string::npos) << postData;
}

TEST_F(LocalCloudApi, OtherMethodsAndPathsAreNotTheApi)
{
    auto get = client->raw("GET", cloud.apiUrl(), "");
    EXPECT_EQ(get.status, 405);
    auto missing = client->raw("POST", cloud.url("/nothing.json"), "a=b&");
    EXPECT_EQ(missing.status, 404);
    auto garbage = client->raw("POST", cloud.apiUrl(), "a=%zz&");
    EXPECT_EQ(garbage.status, 200);
    EXPECT_EQ(garbage.json["errorCode"].stringValue(), "PARAM_ERROR");
}
