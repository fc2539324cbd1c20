// The local cloud's rules for the login screens: codes by kind with their
// refusals, limits and expiry; QR tokens for a waiting client; and the
// reason a session the cloud ended carries to its later calls.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudQRLogins.h"
#include "tools/cloud/CloudVerificationCodes.h"

namespace {

// Runs the login screens' calls against a local cloud whose time stands still until a test moves
// it. The fixture makes one account that owns both a mobile number and an email, then tests ask
// for a code through the client, read it from the cloud's own code records and spend it on a
// verify, login or reset call. Code and session state stays in the cloud between calls, so the
// order of calls within a test matters. The QR and session tests use a second client as the other
// device, while the fixture's client holds the session under test.
constexpr const char* kCountry = "49";
constexpr const char* kTaken = "15100000001";

class CloudLoginRules : public CloudTestFixture {
protected:
    // The manual clock goes in before the base setup, so whatever that setup reads of the time is
    // already manual time. The account is asserted before its uid is taken, because the QR and
    // session tests open sessions with that uid.
    void SetUp() override
    {
        clock = ManualClock::install(1'750'000'000.0);
        CloudTestFixture::SetUp();
        CloudAccount account;
        account.countryCode = kCountry;
        account.mobile = kTaken;
        account.email = "taken@kalvor.test";
        auto created = cloud.createAccount(account, "pw123456");
        ASSERT_TRUE(created);
        uid = created->uid;
    }

    // Kind 1 wants a name no account has; kinds 2 (login) and 3 (password reset) want one that
    // exists. The whole envelope is returned, so a test can read either "success" or "errorCode".
    Value askCode(const std::string& name, std::int64_t kind)
    {
        return client->call("jarvo.m.user.username.code.get", "3.0",
            Value::dict({ { "username", name }, { "countryCode", kCountry }, { "codeType", kind } })).envelope;
    }
    Value verify(const std::string& name, const std::string& code, std::int64_t kind)
    {
        return client->call("jarvo.m.user.username.code.verify", "1.0",
            Value::dict({ { "username", name }, { "countryCode", kCountry }, { "code", code }, { "codeType", kind } }))
            .envelope;
    }
    // Looks up by name alone, not by kind, and turns "nothing sent" into "", which the refusal
    // cases compare against.
    std::string sent(const std::string& name) { return cloud.verificationCodes().lastSentTo(name).value_or(""); }
    // Guarantees a code that differs from the real one yet keeps its six-digit form: "123456"
    // gives "000000", and "000000" itself gives "111111".
    static std::string wrongOf(const std::string& code) { return code == "000000" ? "111111" : "000000"; }

    std::shared_ptr<ManualClock> clock;
    std::string uid;
};

} // namespace

TEST_F(CloudLoginRules, CodeRequestsAnswerByKindAndAccount)
{
    // Row order matters. A refused row also checks that nothing was sent to its name, so kTaken
    // with kind 1 must run before kTaken with kind 2, which leaves a code behind; the same holds
    // for the taken email with kinds 1 and 3. The clock doesn't move here, so each name is sent at
    // most one code. The last two rows use a well-formed number, so only the kinds 0 and 4 can be
    // what is refused.
    struct Case {
        const char* name;
        std::int64_t kind;
        const char* error; // "" = sent
    } cases[] = {
        { "15100000002", 1, "" },
        { kTaken, 1, "IS_EXISTS" },
        { "taken@kalvor.test", 1, "IS_EXISTS" },
        { kTaken, 2, "" },
        { "15100000003", 2, "NOT_EXISTS" },
        { "taken@kalvor.test", 3, "" },
        { "nobody@kalvor.test", 3, "NOT_EXISTS" },
        { "151 000", 2, "USER_MOBILE_ILLEGAL" },
        { "+4915100000001", 1, "USER_MOBILE_ILLEGAL" },
        { "a@b", 1, "USER_EMAIL_ILLEGAL" },
        { "@kalvor.test", 1, "USER_EMAIL_ILLEGAL" },
        { "x@y@kalvor.test", 1, "USER_EMAIL_ILLEGAL" },
        { "15100000009", 0, "PARAM_ERROR" },
        { "15100000009", 4, "PARAM_ERROR" },
    };
    for (const auto& c : cases) {
        Value reply = askCode(c.name, c.kind);
        SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(c.kind));
        // An empty string's first character is the terminating zero, so "" takes the branch that
        // expects a sent code.
        if (*c.error) {
            EXPECT_EQ(reply["errorCode"].stringValue(), c.error);
            EXPECT_EQ(sent(c.name), "");
        } else {
            EXPECT_TRUE(reply["success"].boolValue()) << reply.toJSON();
            EXPECT_EQ(sent(c.name).size(), 6u);
        }
    }
}

TEST_F(CloudLoginRules, ACodeServesOnlyItsKindOnceAndWithinItsLifetime)
{
    ASSERT_TRUE(askCode(kTaken, 2)["success"].boolValue());
    std::string code = sent(kTaken);
    // A login code is no reset code, and checking it for another kind counts
    // as a wrong try.
    EXPECT_EQ(verify(kTaken, code, 3)["errorCode"].stringValue(), "USER_REG_PHONE_CODE_ERROR");
    auto login = [&](const std::string& c) {
        return client->call("jarvo.m.user.mobile.code.login", "3.0",
            Value::dict({ { "mobile", kTaken }, { "countryCode", kCountry }, { "code", c } })).envelope;
    };
    // The one wrong try above must not have spent the code: the right kind still logs in. That
    // success does spend it, so the same call fails next.
    EXPECT_TRUE(login(code)["success"].boolValue());
    EXPECT_EQ(login(code)["errorCode"].stringValue(), "USER_REG_PHONE_CODE_ERROR") << "used up";

    // A new code can be had only once the resend interval has passed since the last one.
    clock->advance(CloudVerificationCodes::kResendInterval);
    ASSERT_TRUE(askCode(kTaken, 2)["success"].boolValue());
    clock->advance(CloudVerificationCodes::kLifetime + 1);
    // The right code, one second too old, gets an error of its own, unlike a wrong or used code.
    EXPECT_EQ(login(sent(kTaken))["errorCode"].stringValue(), "USER_CODE_EXPIRED");
}

TEST_F(CloudLoginRules, WrongTriesThrowTheCodeAway)
{
    ASSERT_TRUE(askCode("new@kalvor.test", 1)["success"].boolValue());
    std::string code = sent("new@kalvor.test");
    // Starts at 1, so it makes one wrong try fewer than the limit: with a limit of 5, four.
    for (int i = 1; i < CloudVerificationCodes::kMaxWrongChecks; ++i)
        EXPECT_EQ(verify("new@kalvor.test", wrongOf(code), 1)["errorCode"].stringValue(), "EMAIL_CODE_WRONG");
    EXPECT_TRUE(verify("new@kalvor.test", code, 1)["success"].boolValue()) << "still good before the last try";
    // A full set of wrong tries follows the good check, so the limit is reached whether or not
    // that check set the count back.
    for (int i = 0; i < CloudVerificationCodes::kMaxWrongChecks; ++i)
        verify("new@kalvor.test", wrongOf(code), 1);
    // The right code now gets the same answer as a wrong one.
    EXPECT_EQ(verify("new@kalvor.test", code, 1)["errorCode"].stringValue(), "EMAIL_CODE_WRONG") << "thrown away";
}

TEST_F(CloudLoginRules, CodesAreSentAtMostOnceAMinuteAndTenTimesAnHour)
{
    ASSERT_TRUE(askCode(kTaken, 2)["success"].boolValue());
    std::string first = sent(kTaken);
    // One second short of the interval: the request is refused, and the code already sent stays
    // the last one.
    clock->advance(CloudVerificationCodes::kResendInterval - 1);
    EXPECT_EQ(askCode(kTaken, 2)["errorCode"].stringValue(), "USER_CODE_FREQUENTLY");
    EXPECT_EQ(sent(kTaken), first);
    int sentCount = 1;
    // With a 60 second interval the twelve tries fall 119 to 779 seconds after the first send, all
    // within its hour. Counting that first send, nine more pass and the last three are refused, so
    // sentCount ends at 10.
    for (int i = 0; i < 12; ++i) {
        clock->advance(CloudVerificationCodes::kResendInterval);
        if (askCode(kTaken, 2)["success"].boolValue())
            ++sentCount;
    }
    EXPECT_EQ(sentCount, CloudVerificationCodes::kMaxSendsPerHour);
    clock->advance(3600);
    EXPECT_TRUE(askCode(kTaken, 2)["success"].boolValue()) << "an hour later the count starts again";
}

TEST_F(CloudLoginRules, AQRTokenIsConfirmedOnceAndCollectedOnce)
{
    // The waiting device has no session; it knows only its token.
    CloudTestClient pad(cloud, app);
    Value created = pad.call("jarvo.m.user.qr.token.create", "1.0", Value::dict({ { "applicationName", "Kalvor Pad" } })).envelope;
    std::string token = created["result"]["token"].stringValue();
    ASSERT_FALSE(token.empty()) << created.toJSON();
    auto session = cloud.openSession(uid, app.appKey);
    ASSERT_TRUE(session);
    client->setSession(session->sid, session->ecode);

    Value info = client->call("jarvo.m.user.qr.token.info", "1.0", Value::dict({ { "token", token } })).envelope;
    EXPECT_EQ(info["result"]["applicationName"].stringValue(), "Kalvor Pad");
    // Polling before the confirmation answers false and leaves the token usable.
    EXPECT_EQ(pad.call("jarvo.m.user.qr.token.poll", "1.0", Value::dict({ { "token", token } })).envelope["result"]["confirmed"].boolValue(), false);
    EXPECT_TRUE(client->call("jarvo.m.user.qr.token.login", "1.0", Value::dict({ { "token", token } })).envelope["result"].boolValue());
    EXPECT_EQ(client->call("jarvo.m.user.qr.token.login", "1.0", Value::dict({ { "token", token } })).envelope["errorCode"].stringValue(),
        "QR_TOKEN_INVALID");
    // The poll after confirmation hands over a session for the account that confirmed, not for the
    // pad, and uses the token up: the next poll is refused.
    Value collected = pad.call("jarvo.m.user.qr.token.poll", "1.0", Value::dict({ { "token", token } })).envelope;
    EXPECT_TRUE(collected["result"]["confirmed"].boolValue());
    EXPECT_EQ(collected["result"]["session"]["uid"].stringValue(), uid);
    EXPECT_EQ(pad.call("jarvo.m.user.qr.token.poll", "1.0", Value::dict({ { "token", token } })).envelope["errorCode"].stringValue(),
        "QR_TOKEN_INVALID");

    // The first token is spent, so expiry needs a fresh one; otherwise the refusals below would
    // prove nothing about age.
    std::string late = pad.call("jarvo.m.user.qr.token.create", "1.0", Value::dict({ { "applicationName", "TV" } })).envelope["result"]["token"].stringValue();
    clock->advance(CloudQRLogins::kLifetime + 1);
    EXPECT_EQ(client->call("jarvo.m.user.qr.token.info", "1.0", Value::dict({ { "token", late } })).envelope["errorCode"].stringValue(),
        "QR_TOKEN_INVALID");
    EXPECT_EQ(client->call("jarvo.m.user.qr.token.login", "1.0", Value::dict({ { "token", late } })).envelope["errorCode"].stringValue(),
        "QR_TOKEN_INVALID");
}

TEST_F(CloudLoginRules, AnEndedSessionSaysWhy)
{
    auto other = cloud.openSession(uid, app.appKey);
    ASSERT_TRUE(other);
    client->setSession(other->sid, other->ecode);
    // A password reset by code elsewhere ends this session.
    CloudTestClient phone(cloud, app);
    ASSERT_TRUE(phone.call("jarvo.m.user.username.code.get", "3.0",
        Value::dict({ { "username", kTaken }, { "countryCode", kCountry }, { "codeType", 3 } })).envelope["success"].boolValue());
    Value reset = phone.call("jarvo.m.user.mobile.passwd.reset", "1.0",
        Value::dict({ { "mobile", kTaken }, { "countryCode", kCountry }, { "code", sent(kTaken) },
            { "newPasswd", "0123456789abcdef0123456789abcdef" } })).envelope;
    ASSERT_TRUE(reset["success"].boolValue()) << reset.toJSON();
    // This call needs a session, so it shows what the cloud tells a client whose session has gone:
    // the error code, and in "from" the reason.
    Value after = client->call("jarvo.m.user.info.get", "1.0", Value(Value::Dictionary {})).envelope;
    EXPECT_EQ(after["errorCode"].stringValue(), "USER_SESSION_LOSS");
    EXPECT_EQ(after["from"].stringValue(), "modifyPwd");

    // With single-device sign-in a second session ends the first.
    cloud.setSingleDeviceLogin(true);
    auto first = cloud.openSession(uid, app.appKey);
    client->setSession(first->sid, first->ecode);
    // The reset above already sent a code to this number, so the resend interval must pass before
    // the next.
    clock->advance(CloudVerificationCodes::kResendInterval);
    ASSERT_TRUE(phone.call("jarvo.m.user.username.code.get", "3.0",
        Value::dict({ { "username", kTaken }, { "countryCode", kCountry }, { "codeType", 2 } })).envelope["success"].boolValue());
    ASSERT_TRUE(phone.call("jarvo.m.user.mobile.code.login", "3.0",
        Value::dict({ { "mobile", kTaken }, { "countryCode", kCountry }, { "code", sent(kTaken) } })).envelope["success"].boolValue());
    Value pushedOut = client->call("jarvo.m.user.info.get", "1.0", Value(Value::Dictionary {})).envelope;
    EXPECT_EQ(pushedOut["from"].stringValue(), "denyLoginWithMultipleDevice");

    // A plain logout says nothing.
    auto plain = cloud.openSession(uid, app.appKey);
    ASSERT_TRUE(cloud.endSession(plain->sid));
    client->setSession(plain->sid, plain->ecode);
    Value ended = client->call("jarvo.m.user.info.get", "1.0", Value(Value::Dictionary {})).envelope;
    EXPECT_EQ(ended["errorCode"].stringValue(), "USER_SESSION_LOSS");
    // The error code is the same as for the other endings; only the missing "from" tells a logout
    // apart.
    EXPECT_TRUE(ended["from"].isNil());
}
