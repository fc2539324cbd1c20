// The reply check on hand-made replies, without a network.
#include <gtest/gtest.h>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/crypto/NSStringJVSDKCrypto.h"
#include "foundation/sdk/JVSDKUserDefault.h"
#include "foundation/sdk/NSDateJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/core/JVCoreHttpsSign.h"
#include "sdk/base/core/JVCoreSecurityImage.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/env/JVEnvConfig.h"

namespace {

// The tests hand replies straight to JarvoApi::handleSuccess(). The SDK core, JVEnvConfig and the
// user defaults are shared by the whole process, so each test sets them up anew and puts them
// back.
class ReplyCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock stands at 1700000000 s. The clock offset test counts from this value, so
        // changing it changes the offset expected there.
        clock = ManualClock::install(1'700'000'000.0);
        JarvoSmartCore::reset();
        JarvoSmartCore::setAppKey_imageData("k", "s", JVCoreSecurityImage::makeImage("k", Bytes(32, 1)));
        JVEnvConfig::sharedInstance()->setAppKey("k");
        JVEnvConfig::sharedInstance()->setSecretKey("s");
        // A nil value stands for no stored offset, so nothing an earlier test stored reaches this
        // one.
        JVSDKUserDefault::jvsdk_setUserDefault(Value(), JVTimeOffsetKey);
    }
    void TearDown() override
    {
        JVSDKUserDefault::jvsdk_setUserDefault(Value(), JVTimeOffsetKey);
        JVEnvConfig::sharedInstance()->reset();
        JarvoSmartCore::reset();
    }

    // Both callbacks raise the same counter, so calls == 1 means that exactly one of them ran, and
    // ran once.
    struct Answer {
        int calls { 0 };
        Value result;
        std::optional<NSError> error;
    };

    // Gives the reply to a new JarvoApi twice and returns what the callbacks recorded. The answer
    // is read without running a loop, so the tests count on the callbacks being done when
    // handleSuccess() returns.
    Answer check(const std::shared_ptr<JarvoRequest>& request, const Value& reply)
    {
        // Shared with both lambdas, so the record stays alive as long as either callback is held.
        auto answer = std::make_shared<Answer>();
        auto api = JarvoApi::create();
        api->setRequest(request, [answer](const Value& r) { answer->calls++; answer->result = r; },
            [answer](const NSError& e) { answer->calls++; answer->error = e; });
        api->handleSuccess(request, reply);
        // A second reply for the same call is never delivered.
        api->handleSuccess(request, reply);
        return *answer;
    }

    // A built request with one business parameter. build() returns an error or nothing, so false
    // means it succeeded.
    std::shared_ptr<JarvoRequest> encryptedRequest()
    {
        auto request = JarvoRequest::requestWithApiName("jarvo.m.x", "1.0");
        request->setPostParams(Value::dict({ { "a", 1 } }));
        EXPECT_FALSE(request->build());
        return request;
    }

    // Plays the cloud's side: the inner reply is AES encrypted under the request's data key and
    // Base64 encoded, then signed with an MD5 over result, t and that key. fractionInSign signs t
    // as it is written instead of its whole part.
    static Value sealedReply(const JarvoRequest& request, const Value& inner, const Value& t, bool fractionInSign = false)
    {
        std::string key = JVCoreHttpsSign::dataKey(request.ecode(), request.requestId());
        std::string result = jvsdk_stringWithBase64Encode(
            jvsdk_aes128EncryptWithKeyData(bytesFromString(inner.toJSON()), bytesFromString(key)).value());
        // The cast drops the fraction: 1700000000123.75 is signed as 1700000000123, while the
        // reply's t keeps the .75.
        std::string tText = fractionInSign ? t.stringValue() : std::to_string(std::int64_t(t.doubleValue()));
        std::string sign = jvsdk_md5String("result=" + result + "||t=" + tText + "||" + key);
        return Value::dict({ { "success", true }, { "result", result }, { "t", t }, { "sign", sign } });
    }

    std::shared_ptr<ManualClock> clock;
};

// A request with post encryption accepts a reply that has neither t nor sign. Success without a
// result still counts as success and delivers nil.
TEST_F(ReplyCheckTest, PlainRepliesOfPlainRequests)
{
    auto request = JarvoRequest::requestWithApiName("jarvo.m.log", "1.0");
    request->setPostEncrypt(true);
    EXPECT_FALSE(request->build());
    Answer withResult = check(request, Value::dict({ { "success", true }, { "result", Value::dict({ { "x", 1 } }) } }));
    EXPECT_EQ(withResult.calls, 1);
    EXPECT_EQ(withResult.result["x"].intValue(), 1);
    Answer without = check(request, Value::dict({ { "success", true } }));
    EXPECT_EQ(without.calls, 1);
    EXPECT_FALSE(without.error);
    EXPECT_TRUE(without.result.isNil());
}

TEST_F(ReplyCheckTest, SealedReplyWithAFractionalTimeIsSignedOverItsWholePart)
{
    auto request = encryptedRequest();
    Value inner = Value::dict({ { "success", true }, { "result", Value::dict({ { "homeId", 7 } }) } });
    Answer ok = check(request, sealedReply(*request, inner, Value(1700000000123.75)));
    ASSERT_FALSE(ok.error) << ok.error->description();
    EXPECT_EQ(ok.result["homeId"].intValue(), 7);

    // Same body, but signed over the text with its fraction, so the signature no longer fits.
    Answer fraction = check(request, sealedReply(*request, inner, Value(1700000000123.75), true));
    ASSERT_TRUE(fraction.error);
    EXPECT_EQ(fraction.error->message(), "https response sign error");
}

// Both requests are built alike, so it is the requestId that sets their data keys apart. The wrong
// key would spoil the decryption too; the sign error shows that the signature is checked first.
TEST_F(ReplyCheckTest, SealedReplyUnderAnotherRequestsKeyIsRefused)
{
    auto request = encryptedRequest();
    auto other = encryptedRequest();
    Answer answer = check(request, sealedReply(*other, Value::dict({ { "success", true } }), Value(1)));
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->code(), 1501);
    EXPECT_EQ(answer.error->message(), "https response sign error");
}

// The signature is correct for this result text, so the reply passes the sign check and fails at
// the decoding step after it.
TEST_F(ReplyCheckTest, SealedReplyThatDoesNotDecodeIsADecodeError)
{
    auto request = encryptedRequest();
    std::string key = JVCoreHttpsSign::dataKey(request->ecode(), request->requestId());
    std::string result = "bm90IGVuY3J5cHRlZA==";
    Value reply = Value::dict({ { "result", result }, { "t", 5 },
        { "sign", jvsdk_md5String("result=" + result + "||t=5||" + key) } });
    Answer answer = check(request, reply);
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->message(), "https response decode error");
}

// The stored offset is the reply's timestamp minus the local clock: 1700000100.9 - 1700000000 =
// 100.9. A timestamp of zero or none at all stores nothing, but the call still ends with 1504.
TEST_F(ReplyCheckTest, ClockOffsetFollowsTheTimestampOfA1504)
{
    auto request = encryptedRequest();
    struct Case {
        Value timestamp;
        Value offset;
    };
    const Case cases[] = { { Value(0), Value() }, { Value(), Value() }, { Value(1700000100.9), Value(100.9) } };
    for (const auto& c : cases) {
        // Cleared for each case, so a nil found afterwards means that this very reply stored
        // nothing.
        JVSDKUserDefault::jvsdk_setUserDefault(Value(), JVTimeOffsetKey);
        Value inner = Value::dict({ { "success", false }, { "errorCode", "TIME_VALIDATE_FAILED" }, { "errorMsg", "time" } });
        // A nil case leaves the key out altogether, which is a different reply from one with
        // timestamp 0.
        if (!c.timestamp.isNil())
            inner.set("timestamp", c.timestamp);
        Answer answer = check(request, sealedReply(*request, inner, Value(1)));
        ASSERT_TRUE(answer.error);
        EXPECT_EQ(answer.error->code(), 1504);
        Value offset = JVSDKUserDefault::jvsdk_getUserDefault(JVTimeOffsetKey);
        // Doubles near 1.7e9 lie about 2.4e-7 apart, so the difference cannot be exactly 100.9 and
        // is compared with a tolerance.
        if (c.offset.isNil())
            EXPECT_TRUE(offset.isNil()) << c.timestamp.toJSON();
        else
            EXPECT_NEAR(offset.doubleValue(), c.offset.doubleValue(), 1e-6);
    }
}

// An array, a text and a number are refused for their type, with a message of their own rather
// than a sign or decode error.
TEST_F(ReplyCheckTest, NotAnObjectIsAnError)
{
    auto request = encryptedRequest();
    for (const Value& reply : { Value::array({ 1 }), Value("text"), Value(3) }) {
        Answer answer = check(request, reply);
        ASSERT_TRUE(answer.error);
        EXPECT_EQ(answer.error->message(), "https response is error");
    }
}

} // namespace
