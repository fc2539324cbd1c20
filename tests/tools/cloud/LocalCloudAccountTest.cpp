#include <gtest/gtest.h>

#include "foundation/crypto/JVRSAKey.h"
#include "foundation/crypto/NSStringJVSDKCrypto.h"
#include "platform/foundation/Hex.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudAccountCalls.h"
#include "tools/cloud/CloudDemo.h"

namespace {

class LocalCloudAccount : public CloudTestFixture {
protected:
    // The app's two-step password road: token, then the login with the MD5
    // text RSA-encrypted under the token's key.
    CloudTestReply login(const std::string& email, const std::string& countryCode, const std::string& password)
    {
        auto token = client->call("jarvo.m.user.username.token.get", "2.0",
            Value::dict({ { "username", email }, { "countryCode", countryCode }, { "isUid", false } }));
        EXPECT_TRUE(token.envelope["success"].boolValue()) << token.envelope.toJSON();
        lastToken = token.envelope["result"]["token"].stringValue();
        auto encrypted = jvsdk_hexRSAEncryptWithPublicKey(jvsdk_md5String(password), token.envelope["result"]["pbKey"].stringValue());
        EXPECT_TRUE(encrypted);
        return client->call("jarvo.m.user.email.password.login", "3.0",
            Value::dict({ { "email", email }, { "countryCode", countryCode }, { "passwd", encrypted.value_or("") },
                { "token", lastToken }, { "ifencrypt", 1 }, { "options", Value::dict({ { "group", 1 } }) } }));
    }

    std::string lastToken;
};

} // namespace

TEST_F(LocalCloudAccount, TheDemoAccountSignsInAndGetsASessionForThisCloud)
{
    auto seeded = CloudDemo::seed(cloud);
    ASSERT_TRUE(seeded);
    auto reply = login(CloudDemo::kEmail, CloudDemo::kCountryCode, CloudDemo::kPassword);
    ASSERT_TRUE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
    const Value& user = reply.envelope["result"];
    EXPECT_EQ(user["uid"].stringValue(), seeded->uid);
    EXPECT_EQ(user["email"].stringValue(), CloudDemo::kEmail);
    EXPECT_EQ(user["domain"]["mobileApiUrl"].stringValue(), cloud.apiUrl());
    EXPECT_EQ(user["domain"]["regionCode"].stringValue(), "AZ");
    auto session = cloud.store().session(user["sid"].stringValue());
    ASSERT_TRUE(session);
    EXPECT_EQ(session->ecode, user["ecode"].stringValue());
    EXPECT_EQ(session->appKey, app.appKey);

    // The session works, and logging out ends it.
    client->setSession(session->sid, session->ecode);
    EXPECT_TRUE(client->call("jarvo.m.user.info.get", "1.0", Value(Value::Dictionary {})).envelope["success"].boolValue());
    EXPECT_TRUE(client->call("jarvo.m.user.loginout", "1.0", Value(Value::Dictionary {})).envelope["result"].boolValue());
    auto after = client->call("jarvo.m.user.info.get", "1.0", Value(Value::Dictionary {}));
    ASSERT_TRUE(after.signValid) << "an ended session's replies are still signed with its key";
    EXPECT_EQ(after.envelope["errorCode"].stringValue(), "USER_SESSION_LOSS");

    auto homes = cloud.store().homes(seeded->uid);
    ASSERT_EQ(homes.size(), 2u);
    EXPECT_EQ(homes[0].name, "Demo home");
    EXPECT_EQ(cloud.store().devices(homes[0].homeId).size(), 2u);
    EXPECT_EQ(homes[1].name, CloudDemo::kSecondHome);
    EXPECT_TRUE(cloud.store().devices(homes[1].homeId).empty());
    EXPECT_TRUE(CloudDemo::seed(cloud)) << "seeding twice keeps the first account";
    EXPECT_EQ(CloudDemo::seed(cloud)->uid, seeded->uid);
    EXPECT_EQ(cloud.store().homes(seeded->uid).size(), 2u) << "and its homes";
}

TEST_F(LocalCloudAccount, WrongPasswordsAndUnknownAccountsLookTheSame)
{
    ASSERT_TRUE(CloudDemo::seed(cloud));
    auto wrong = login(CloudDemo::kEmail, CloudDemo::kCountryCode, "not-it");
    auto unknown = login("nobody@kalvor.test", CloudDemo::kCountryCode, CloudDemo::kPassword);
    auto otherCountry = login(CloudDemo::kEmail, "86", CloudDemo::kPassword);
    for (const auto* reply : { &wrong, &unknown, &otherCountry }) {
        EXPECT_FALSE(reply->envelope["success"].boolValue());
        EXPECT_EQ(reply->envelope["errorCode"].stringValue(), "USER_PASSWD_WRONG");
        EXPECT_EQ(reply->envelope["errorMsg"], wrong.envelope["errorMsg"]);
    }
}

TEST_F(LocalCloudAccount, ATokenServesOneLoginForTheNameItWasAskedFor)
{
    ASSERT_TRUE(CloudDemo::seed(cloud));
    ASSERT_TRUE(login(CloudDemo::kEmail, CloudDemo::kCountryCode, CloudDemo::kPassword).envelope["success"].boolValue());

    auto token = client->call("jarvo.m.user.username.token.get", "2.0",
        Value::dict({ { "username", CloudDemo::kEmail }, { "countryCode", CloudDemo::kCountryCode } }));
    std::string pbKey = token.envelope["result"]["pbKey"].stringValue();
    std::string encrypted = *jvsdk_hexRSAEncryptWithPublicKey(jvsdk_md5String(CloudDemo::kPassword), pbKey);
    auto loginWith = [&](const std::string& tokenText) {
        return client->call("jarvo.m.user.email.password.login", "3.0",
            Value::dict({ { "email", CloudDemo::kEmail }, { "countryCode", CloudDemo::kCountryCode }, { "passwd", encrypted },
                { "token", tokenText }, { "ifencrypt", 1 } }));
    };
    EXPECT_FALSE(loginWith(lastToken).envelope["success"].boolValue()) << "a used token";
    EXPECT_FALSE(loginWith("").envelope["success"].boolValue()) << "no token";
    EXPECT_TRUE(loginWith(token.envelope["result"]["token"].stringValue()).envelope["success"].boolValue());
}

TEST_F(LocalCloudAccount, SeedingAgainGivesTheDemoDevicesTheKeysTheyLack)
{
    auto seeded = CloudDemo::seed(cloud);
    ASSERT_TRUE(seeded);
    auto lamp = cloud.store().device("demo-lamp-0001");
    auto plug = cloud.store().device("demo-plug-0001");
    ASSERT_TRUE(lamp && plug);
    EXPECT_EQ(lamp->localKey.size(), 16u);
    EXPECT_NE(lamp->localKey, plug->localKey);

    // A store from before the devices had keys.
    std::string plugKey = plug->localKey;
    lamp->localKey.clear();
    ASSERT_TRUE(cloud.store().putDevice(*lamp));
    ASSERT_TRUE(CloudDemo::seed(cloud));
    EXPECT_EQ(cloud.store().device("demo-lamp-0001")->localKey.size(), 16u);
    EXPECT_EQ(cloud.store().device("demo-plug-0001")->localKey, plugKey) << "a key once given stays";

    // Without a broker the device list carries no MQTT logins.
    Value list = CloudDemo::deviceList(cloud);
    ASSERT_EQ(list.count(), 2u);
    EXPECT_FALSE(list[0].contains("mqttUser"));
    EXPECT_NE(list[0]["ip"], list[1]["ip"]);
}

// A cloud hands out the login key it was given (test clouds share one per
// program), asked for at its first token only, or else one made for it
// alone; either decrypts what the app encrypted under the key the token
// came with.
TEST(LocalCloudLoginKey, TokensCarryTheGivenKeyOrOneMadeForTheCloud)
{
    const std::shared_ptr<JVRSAKey> sharedKey = LocalCloudOptions::testLoginKey();
    ASSERT_TRUE(sharedKey);
    EXPECT_EQ(LocalCloudOptions::testLoginKey(), sharedKey) << "made once";
    int asked = 0;
    LocalCloudOptions keyed;
    keyed.loginKey = [&] {
        ++asked;
        return LocalCloudOptions::testLoginKey();
    };
    LocalCloud givenCloud(keyed);
    LocalCloud ownCloud { LocalCloudOptions {} };
    auto given = CloudAccountCalls::registerInto(givenCloud, keyed.loginKey);
    auto own = CloudAccountCalls::registerInto(ownCloud);
    EXPECT_EQ(asked, 0) << "no key is wanted before a token";

    const std::string md5 = jvsdk_md5String("pw-login-key");
    auto [givenToken, givenKey] = given->issueToken("a@kalvor.test", "49", 100);
    auto [ownToken, ownKey] = own->issueToken("a@kalvor.test", "49", 100);
    ASSERT_FALSE(givenKey.empty());
    ASSERT_FALSE(ownKey.empty());
    EXPECT_NE(givenKey, ownKey);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(given->issueToken("b@kalvor.test", "49", 100).second.empty());
    EXPECT_EQ(asked, 1) << "the key is kept once given";

    auto underGiven = jvsdk_hexRSAEncryptWithPublicKey(md5, givenKey);
    ASSERT_TRUE(underGiven);
    auto cipher = hexDecode(*underGiven);
    ASSERT_TRUE(cipher);
    auto plain = sharedKey->decrypt(*cipher, JVRSAKey::kPaddingPKCS1);
    ASSERT_TRUE(plain) << "the handed-out key is the given one";
    EXPECT_EQ(stringFromBytes(*plain), md5);
    EXPECT_EQ(given->redeem(givenToken, "a@kalvor.test", "49", *underGiven, 101), md5);

    auto underOwn = jvsdk_hexRSAEncryptWithPublicKey(md5, ownKey);
    ASSERT_TRUE(underOwn);
    EXPECT_EQ(own->redeem(ownToken, "a@kalvor.test", "49", *underOwn, 101), md5);
    EXPECT_FALSE(own->redeem(ownToken, "a@kalvor.test", "49", *underOwn, 101)) << "a token serves once";
}
