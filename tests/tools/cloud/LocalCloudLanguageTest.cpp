// The cloud's own texts a screen shows follow the call's "lang": its
// failures' messages and the home's weather, over HTTPS as the app asks.

#include <gtest/gtest.h>

#include "foundation/crypto/JVRSAKey.h"
#include "foundation/crypto/NSStringJVSDKCrypto.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudFault.h"

namespace {

constexpr const char* kWrongPasswordEnglish = "the account or password is wrong";
constexpr const char* kWrongPasswordChinese = "账号或密码错误";

// Sends calls with a chosen "lang" among the common fields, so a test can repeat one request and
// compare only the texts that come back.
class LocalCloudLanguage : public CloudTestFixture {
protected:
    // The request as the app builds it, in the language given ("" sends none).
    CloudTestReply callIn(const std::string& lang, const std::string& api, const std::string& version, Value params)
    {
        CloudTestRequest request = client->make(api, version, std::move(params));
        // An empty lang removes the field, so that case tests a request without a language, not
        // one with an empty string.
        if (lang.empty())
            request.common.remove("lang");
        else
            request.common.set("lang", lang);
        return client->send(request);
    }

    // The app's password road, token then login, in the language given.
    CloudTestReply loginIn(const std::string& lang, const std::string& password)
    {
        // The login needs two things from this reply: the public key that encrypts the password
        // and the token that is sent back with it. Each login therefore asks for a token of its
        // own.
        auto token = callIn(lang, "jarvo.m.user.username.token.get", "2.0",
            Value::dict({ { "username", CloudDemo::kEmail }, { "countryCode", CloudDemo::kCountryCode }, { "isUid", false } }));
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and can't be
        // used in a function that returns one.
        EXPECT_TRUE(token.envelope["success"].boolValue()) << token.envelope.toJSON();
        // The password's MD5 string is what gets encrypted, not the password itself. If encryption
        // fails, value_or("") below still lets the login be sent and its reply be returned.
        auto encrypted = jvsdk_hexRSAEncryptWithPublicKey(jvsdk_md5String(password), token.envelope["result"]["pbKey"].stringValue());
        EXPECT_TRUE(encrypted);
        return callIn(lang, "jarvo.m.user.email.password.login", "3.0",
            Value::dict({ { "email", CloudDemo::kEmail }, { "countryCode", CloudDemo::kCountryCode },
                { "passwd", encrypted.value_or("") }, { "token", token.envelope["result"]["token"].stringValue() },
                { "ifencrypt", 1 }, { "options", Value::dict({ { "group", 1 } }) } }));
    }
};

} // namespace

TEST_F(LocalCloudLanguage, AWrongPasswordIsToldInTheCallersLanguage)
{
    // loginIn() signs in with the demo account, which exists only once it has been seeded.
    ASSERT_TRUE(CloudDemo::seed(cloud));
    // Hyphen and underscore forms read alike, and so does a bare "zh". The match isn't on the "zh"
    // prefix alone: zh-Hant-TW gets English, as does a request with no language.
    struct Case {
        const char* lang;
        const char* message;
    } cases[] = {
        { "zh-Hans-CN", kWrongPasswordChinese },
        { "zh_CN", kWrongPasswordChinese },
        { "zh", kWrongPasswordChinese },
        { "en", kWrongPasswordEnglish },
        { "en-US", kWrongPasswordEnglish },
        // Languages the cloud has no texts of read English.
        { "de_DE", kWrongPasswordEnglish },
        { "zh-Hant-TW", kWrongPasswordEnglish },
        { "", kWrongPasswordEnglish },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        auto reply = loginIn(c.lang, "not-it");
        // A refusal is sealed like a success; without a valid seal the envelope checked below
        // would prove nothing.
        ASSERT_TRUE(reply.signValid) << reply.body;
        EXPECT_FALSE(reply.envelope["success"].boolValue());
        EXPECT_EQ(reply.envelope["errorCode"].stringValue(), "USER_PASSWD_WRONG");
        EXPECT_EQ(reply.envelope["errorMsg"].stringValue(), c.message);
    }
    // The right password still signs in, whatever the language.
    EXPECT_TRUE(loginIn("zh-Hans-CN", CloudDemo::kPassword).envelope["success"].boolValue());
}

TEST_F(LocalCloudLanguage, EveryKindOfFailureFollowsTheLanguage)
{
    signIn();
    // One code stands for both languages, since only the message may change. The English text for
    // an unknown call names the API and its version, while the Chinese one is a fixed sentence.
    struct Case {
        const char* what;
        const char* api;
        const char* version;
        Value params;
        const char* code;
        const char* english;
        const char* chinese;
    } cases[] = {
        { "a handler's refusal", "jarvo.m.location.get", "3.0", Value::dict({ { "gid", 987654 } }), "NOT_EXISTS",
            "no such home", "内容不存在" },
        { "an unknown call", "jarvo.m.no.such.call", "1.0", Value::dict(), "API_NOT_FOUND",
            "no API jarvo.m.no.such.call 1.0", "不支持的接口" },
    };
    // The same call is sent twice with only the language changed, so any difference between the
    // replies comes from "lang".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto english = callIn("en-US", c.api, c.version, c.params);
        EXPECT_EQ(english.envelope["errorCode"].stringValue(), c.code) << english.envelope.toJSON();
        EXPECT_EQ(english.envelope["errorMsg"].stringValue(), c.english);
        auto chinese = callIn("zh-Hans-CN", c.api, c.version, c.params);
        EXPECT_EQ(chinese.envelope["errorCode"].stringValue(), c.code) << "the code stays the same";
        EXPECT_EQ(chinese.envelope["errorMsg"].stringValue(), c.chinese);
    }

    // A request the cloud refuses before any call runs.
    CloudTestRequest late = client->make("jarvo.m.user.info.get", "1.0", Value::dict());
    late.common.set("lang", "zh-Hans-CN");
    // The request claims a time 3600 behind the cloud's own clock. The cast drops the fraction, so
    // the field holds a whole number.
    late.common.set("time", std::to_string(std::int64_t(cloud.now()) - 3600));
    auto refused = client->send(late);
    EXPECT_EQ(refused.envelope["errorCode"].stringValue(), "TIME_VALIDATE_FAILED") << refused.envelope.toJSON();
    EXPECT_EQ(refused.envelope["errorMsg"].stringValue(), "请求时间无效，请检查手机时间");

    // A batch's entries answer in the batch's language.
    CloudTestRequest sub = client->make("jarvo.m.no.such.call", "1.0", Value::dict());
    // The entry has no language field of its own; only the outer call sets one. It also has no
    // "params", since the sub-request's are empty.
    Value entry = Value::dict({ { "a", "jarvo.m.no.such.call" }, { "v", "1.0" }, { "requestId", sub.common["requestId"] },
        { "t", sub.common["time"] }, { "et", "0.0.2" }, { "sign", client->sign(sub) } });
    auto batch = callIn("zh-Hans-CN", "jarvo.m.api.batch.invoke", "1.0", Value::dict({ { "apis", Value::array({ entry }) } }));
    // The batch succeeds although its only entry fails, so the message has to be read from the
    // entry's own result.
    ASSERT_TRUE(batch.envelope["success"].boolValue()) << batch.envelope.toJSON();
    EXPECT_EQ(batch.envelope["result"][0]["errorMsg"].stringValue(), "不支持的接口");
}

TEST_F(LocalCloudLanguage, APlantedFaultKeepsTheWordsItWasGiven)
{
    // The message is given in English and the call asks for Chinese, so a translated text would
    // show up as a mismatch.
    cloud.injectFault(CloudFault::serverError("jarvo.p.time.get", "SYSTEM_ERROR", "the test's own words"));
    auto reply = callIn("zh-Hans-CN", "jarvo.p.time.get", "1.0", Value::dict());
    EXPECT_EQ(reply.envelope["errorCode"].stringValue(), "SYSTEM_ERROR") << reply.envelope.toJSON();
    EXPECT_EQ(reply.envelope["errorMsg"].stringValue(), "the test's own words");
}

TEST_F(LocalCloudLanguage, TheWeatherNamesItsCityAndConditionInTheCallersLanguage)
{
    // The rows are filled by position, with longitude before latitude: New York is -74.0, 40.7. It
    // and Berlin appear in both languages with the same icon, which shows that only the words
    // change. The rows for fr_FR and for no language expect English.
    struct Case {
        double lon, lat;
        const char* lang;
        const char* city;
        const char* condition;
        const char* icon;
    } cases[] = {
        { -74.0, 40.7, "en", "New York", "Sunny", "sunny" },
        { -74.0, 40.7, "zh-Hans-CN", "纽约", "晴", "sunny" },
        { 13.4, 52.5, "en-US", "Berlin", "Light rain", "rain" },
        { 13.4, 52.5, "zh_CN", "柏林", "小雨", "rain" },
        { 139.7, 35.7, "zh-Hans", "东京", "多云", "cloudy" },
        { 151.2, -33.9, "fr_FR", "Sydney", "Clear", "clear" },
        { -0.1, 51.5, "", "London", "Overcast", "overcast" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.city) + " in " + c.lang);
        // The coordinates are the only parameters sent; the city's name is the cloud's own answer,
        // worked out from them.
        auto reply = callIn(c.lang, "jarvo.p.weather.city.aggregate", "2.0", Value::dict({ { "lon", c.lon }, { "lat", c.lat } }));
        ASSERT_TRUE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
        const Value& weather = reply.envelope["result"];
        EXPECT_EQ(weather["city"].stringValue(), c.city);
        EXPECT_EQ(weather["condition"].stringValue(), c.condition);
        // The pictures are the same in every language.
        EXPECT_TRUE(weather["iconUrl"].stringValue().ends_with(std::string("/weather_") + c.icon + ".png"))
            << weather["iconUrl"].stringValue();
    }
}
