#include <gtest/gtest.h>

#include "foundation/crypto/NSStringJVSDKCrypto.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudMeTabCalls.h"
#include "tools/cloud/CloudMessageCalls.h"

namespace {

class LocalCloudMeTab : public CloudTestFixture {
protected:
    void SetUp() override
    {
        CloudTestFixture::SetUp();
        CloudAccount account;
        account.username = "ann@kalvor.test";
        account.email = "ann@kalvor.test";
        account.countryCode = "49";
        account.mobile = "15112345678";
        auto created = cloud.createAccount(account, "pw-ann-1");
        ASSERT_TRUE(created);
        ann = *created;
        auto session = cloud.openSession(ann.uid, app.appKey);
        ASSERT_TRUE(session);
        client->setSession(session->sid, session->ecode);
    }

    Value ok(const CloudTestReply& reply)
    {
        EXPECT_TRUE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
        return reply.envelope["result"];
    }

    std::string errorOf(const CloudTestReply& reply)
    {
        EXPECT_FALSE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
        return reply.envelope["errorCode"].stringValue();
    }

    // The lock's check: a token for the uid, then the MD5 text under its key.
    CloudTestReply checkPassword(const std::string& password)
    {
        Value token = ok(client->call("jarvo.m.user.username.token.get", "2.0",
            Value::dict({ { "username", ann.uid }, { "countryCode", ann.countryCode }, { "isUid", true } })));
        auto encrypted = jvsdk_hexRSAEncryptWithPublicKey(jvsdk_md5String(password), token["pbKey"].stringValue());
        EXPECT_TRUE(encrypted);
        return client->call("jarvo.m.user.password.check", "1.0",
            Value::dict({ { "passwd", encrypted.value_or("") }, { "token", token["token"].stringValue() },
                { "ifencrypt", 1 } }));
    }

    CloudAccount ann;
};

TEST_F(LocalCloudMeTab, RedDotsAnswerWhatWasSetForTheCallingAccountOnly)
{
    CloudMeTabCalls::RedDots dots;
    cloud.messages().addMessage(ann.uid, Value::dict({ { "id", "m1" }, { "msgType", 2 }, { "time", 1000 }, { "hasNotRead", true } }));
    cloud.messages().addMessage("someone-else", Value::dict({ { "id", "m2" }, { "msgType", 1 }, { "time", 1000 }, { "hasNotRead", true } }));
    dots.feedbackUnread = 3;
    dots.userMessageNew = 1;
    cloud.meTab().setRedDots(ann.uid, dots);
    cloud.meTab().setRedDots("someone-else", CloudMeTabCalls::RedDots {});

    Value kinds = ok(client->call("jarvo.m.msg.new", "1.0", Value::dict()));
    EXPECT_TRUE(kinds["family"].boolValue());
    EXPECT_FALSE(kinds["alarm"].boolValue()) << "another account's alarm";
    EXPECT_EQ(ok(client->call("jarvo.council.feedback.unread.count", "1.0", Value::dict())).intValue(), 3);
    EXPECT_EQ(ok(client->call("jarvo.m.user.msg.new", "1.0", Value::dict())).intValue(), 1);

    client->setSession("", "");
    EXPECT_EQ(errorOf(client->call("jarvo.m.user.msg.new", "1.0", Value::dict())), "USER_SESSION_LOSS");
}

TEST_F(LocalCloudMeTab, TheTimeZoneListIsTheFullSortedListAndUpdatesRefuseUnknownIds)
{
    Value list = ok(client->call("jarvo.m.timezone.list", "1.0", Value()));
    ASSERT_GT(list.arrayValue().size(), 300u);
    bool berlin = false;
    for (const auto& zone : list.arrayValue())
        berlin = berlin
            || (zone["timezoneId"].stringValue() == "Europe/Berlin"
                && zone["display"].stringValue() == "(UTC+01:00) Berlin, Europe");
    EXPECT_TRUE(berlin);
    // By standard offset: "(UTC-05:00)" -> -300 minutes.
    int previous = -24 * 60;
    for (const auto& zone : list.arrayValue()) {
        std::string text = zone["display"].stringValue();
        ASSERT_TRUE(text.starts_with("(UTC")) << text;
        int minutes = std::stoi(text.substr(5, 2)) * 60 + std::stoi(text.substr(8, 2));
        minutes = text[4] == '-' ? -minutes : minutes;
        EXPECT_GE(minutes, previous) << text;
        previous = minutes;
    }

    struct Case {
        const char* id;
        bool accepted;
    } cases[] = { { "Europe/Berlin", true }, { "America/Argentina/Buenos_Aires", true }, { "Asia/Kolkata", true },
        { "Mars/Olympus", false },
        { "", false }, { "../../etc/passwd", false } };
    for (const auto& c : cases) {
        auto reply = client->call("jarvo.m.user.timezone.update", "1.0", Value::dict({ { "timezoneId", c.id } }));
        EXPECT_EQ(reply.envelope["success"].boolValue(), c.accepted) << c.id;
    }
    EXPECT_EQ(cloud.store().account(ann.uid)->timezoneId, "Asia/Kolkata");
}

TEST_F(LocalCloudMeTab, TheDashboardUnitListKnowsTemperatureOnly)
{
    Value units = ok(client->call("jarvo.m.location.dashboard.unit.list.get", "1.0",
        Value::dict({ { "fieldName", "temp" } })));
    EXPECT_EQ(units["map"]["\xC2\xB0" "C"].intValue(), 1);
    EXPECT_EQ(units["map"]["\xC2\xB0" "F"].intValue(), 2);
    EXPECT_EQ(errorOf(client->call("jarvo.m.location.dashboard.unit.list.get", "1.0",
                  Value::dict({ { "fieldName", "humidity" } }))),
        "PARAM_ERROR");
}

TEST_F(LocalCloudMeTab, ThePasswordCheckTakesTheAccountsPasswordOnceperToken)
{
    EXPECT_TRUE(ok(checkPassword("pw-ann-1")).boolValue());
    EXPECT_EQ(errorOf(checkPassword("pw-ann-2")), "USER_PASSWD_WRONG");
    EXPECT_EQ(errorOf(client->call("jarvo.m.user.password.check", "1.0",
                  Value::dict({ { "passwd", "00" }, { "token", "made-up" }, { "ifencrypt", 1 } }))),
        "USER_PASSWD_WRONG");
}

TEST_F(LocalCloudMeTab, TheMobileCodeCheckTakesOnlyACodeSentToTheAccountsOwnNumber)
{
    std::string code = cloud.verificationCodes().issue("49", ann.mobile, cloud.now()).value_or("");
    std::string strangerCode = cloud.verificationCodes().issue("49", "15199999999", cloud.now()).value_or("");
    ASSERT_FALSE(code.empty());
    ASSERT_FALSE(strangerCode.empty());
    auto check = [&](const std::string& country, const std::string& mobile, const std::string& entered) {
        return client->call("s.m.user.mobile.check.code", "1.0",
            Value::dict({ { "countryCode", country }, { "mobile", mobile }, { "code", entered } }));
    };
    EXPECT_EQ(errorOf(check("49", "15199999999", strangerCode)), "PARAM_ERROR") << "another number";
    EXPECT_EQ(errorOf(check("86", ann.mobile, code)), "PARAM_ERROR") << "another country";
    EXPECT_EQ(errorOf(check("49", ann.mobile, code == "000000" ? "111111" : "000000")), "USER_REG_PHONE_CODE_ERROR");
    EXPECT_TRUE(ok(check("49", ann.mobile, code)).boolValue());
    EXPECT_FALSE(check("49", ann.mobile, code).envelope["success"].boolValue()) << "used up";
}

TEST_F(LocalCloudMeTab, AHeadPictureMustBeAnUploadOfTheSameAccount)
{
    // Bob signs an upload address and stores a picture.
    CloudAccount bob;
    bob.username = "bob@kalvor.test";
    bob.email = "bob@kalvor.test";
    auto createdBob = cloud.createAccount(bob, "pw-bob-1");
    ASSERT_TRUE(createdBob);
    auto bobSession = cloud.openSession(createdBob->uid, app.appKey);
    ASSERT_TRUE(bobSession);
    CloudTestClient bobClient(cloud, app);
    bobClient.setSession(bobSession->sid, bobSession->ecode);
    Value sign = ok(bobClient.call("jarvo.m.storage.upload.sign", "2.0",
        Value::dict({ { "uploadFileName", "face.png" }, { "type", "image" }, { "method", "PUT" }, { "biz", "avatar" } })));
    auto put = bobClient.raw("PUT", sign["url"].stringValue(), "png-bytes", { { "Content-Type", "image" } });
    ASSERT_EQ(put.status, 200);
    std::string key = sign["cloudKey"].stringValue();
    std::string name = key.substr(key.rfind('/') + 1);

    EXPECT_EQ(errorOf(client->call("jarvo.m.user.update", "3.1", Value::dict({ { "headImg", name } }))), "PARAM_ERROR")
        << "Ann may not take Bob's picture";
    Value url = ok(bobClient.call("jarvo.m.user.update", "3.1", Value::dict({ { "headImg", name } })));
    EXPECT_EQ(url.stringValue(), cloud.url("/storage/" + key));
    EXPECT_EQ(cloud.store().account(createdBob->uid)->headPic, url.stringValue());
    EXPECT_TRUE(cloud.store().account(ann.uid)->headPic.empty());
}

} // namespace
