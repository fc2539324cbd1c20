/*
 * Builds JarvoRequest objects and checks what they would send: common parameters, business
 * parameters, query string, body and URL. The requests are built but not sent; the fixture
 * supplies the address, the keys, the clock and, where a test signs in, the session. A test sets
 * the switches and parameters first, then calls build(), then reads the results, because build()
 * fills in the time, the sign and the encrypted postData. Expected signatures and keys are
 * recomputed with JVCoreHttpsSign from the request's own requestId.
 */
#include <map>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/crypto/NSStringJVSDKCrypto.h"
#include "sdk/base/api/JarvoRequest.h"
#include "foundation/sdk/JVSDKUserDefault.h"
#include "sdk/base/core/JVCoreHttpsSign.h"
#include "sdk/base/settings/JVSDKSettings.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"

namespace {

// Splits a query at '&' and at the first '=' of a piece: "a=1&b=2&" gives a -> 1 and b -> 2.
// Values stay percent-encoded, and a repeated key keeps its last value. The query must end with
// '&', as the request's own queryString() does.
std::map<std::string, std::string> pairsOf(const std::string& query)
{
    std::map<std::string, std::string> out;
    std::size_t at = 0;
    while (at < query.size()) {
        std::size_t end = query.find('&', at);
        std::string piece = query.substr(at, end - at);
        std::size_t eq = piece.find('=');
        out[piece.substr(0, eq)] = piece.substr(eq + 1);
        at = end + 1;
    }
    return out;
}

class JarvoRequestTest : public ApiCloudFixture { };

TEST_F(JarvoRequestTest, QueryStringEncodesValuesAndEndsWithAmpersand)
{
    auto request = JarvoRequest::requestWithApiName("jarvo.m.x", "1.0");
    struct Case {
        const char* key;
        Value value;
        const char* encoded;
    };
    // Reserved characters become upper-case percent codes, and letters, digits and -_.~ stay. Text
    // is encoded byte by byte, so é, two bytes in UTF-8, gives two codes. The word null as text
    // comes out empty, even in mixed case, and true is sent as 1.
    const Case cases[] = {
        { "space", Value("a b"), "a%20b" },
        { "amp", Value("a&b=c"), "a%26b%3Dc" },
        { "reserved", Value("!#$%'()*+,/:;?[]"), "%21%23%24%25%27%28%29%2A%2B%2C%2F%3A%3B%3F%5B%5D" },
        { "kept", Value("-_.~AZaz09"), "-_.~AZaz09" },
        { "utf8", Value("é"), "%C3%A9" },
        { "nullText", Value("NuLL"), "" },
        { "number", Value(42), "42" },
        { "fraction", Value(0.5), "0.5" },
        { "flag", Value(true), "1" },
    };
    for (const auto& c : cases)
        request->addCommonParam(c.value, c.key);
    // A nil value leaves no row at all, unlike the null text above.
    request->addCommonParam(Value(), "absent");
    EXPECT_FALSE(request->build());
    std::string query = request->queryString();
    EXPECT_EQ(query.back(), '&');
    auto pairs = pairsOf(query);
    for (const auto& c : cases)
        EXPECT_EQ(pairs[c.key], c.encoded) << c.key;
    // Asked with contains(), because pairs["absent"] would itself add the key to the map.
    EXPECT_FALSE(pairs.contains("absent"));
    // An ordinary request sends its query string as the body as well.
    EXPECT_EQ(stringFromBytes(request->HTTPBody()), query);
    // Pairs come in key order.
    std::vector<std::string> keys;
    for (const auto& [key, _] : pairs)
        keys.push_back(key);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

// Without a session there is no sid, and without business parameters there is no postData row. The
// et value is still the one of an encrypted call.
TEST_F(JarvoRequestTest, CommonParametersOfASignedOutCallWithoutBusinessParameters)
{
    auto request = JarvoRequest::requestWithApiName("jarvo.m.x", "2.0");
    EXPECT_FALSE(request->build());
    const Value& common = request->commonParams();
    for (const char* key : { "a", "v", "ttid", "appVersion", "sdkVersion", "channel", "lat", "lon", "requestId", "et",
             "clientId", "deviceId", "os", "osSystem", "platform", "timeZoneId", "time", "sign" })
        EXPECT_TRUE(common.contains(key)) << key;
    EXPECT_FALSE(common.contains("sid"));
    EXPECT_EQ(common["a"].stringValue(), "jarvo.m.x");
    EXPECT_EQ(common["et"].stringValue(), "0.0.2");
    EXPECT_EQ(common["ttid"].stringValue(), std::string("sdk_appstore@") + kAppKey);
    EXPECT_EQ(common["channel"].stringValue(), "sdk");
    EXPECT_EQ(common["time"].stringValue(), "1700000000");
    EXPECT_FALSE(pairsOf(request->queryString()).contains("postData"));
    // The parameters passed here already hold the sign row, so sign() has to give the same result
    // with its own output among them. The empty texts stand for the missing ecode and the missing
    // post data.
    EXPECT_EQ(common["sign"].stringValue(), JVCoreHttpsSign::sign(kAppKey, kSecret, "", common, Value("")));
    EXPECT_EQ(request->URL(), cloud->apiUrl());
}

// Three kinds of row: lang has a default that the caller may replace, gid is new and is kept, and
// time is written by build(), so the caller's 999 gives way to the clock's 1700000000.
TEST_F(JarvoRequestTest, ExtraParametersReplaceDefaultsButNotTheBuildRows)
{
    auto request = JarvoRequest::requestWithApiName("jarvo.m.x", "1.0");
    request->addCommonParam("fr", "lang");
    request->addCommonParam("999", "time");
    request->addCommonParam("7", "gid");
    EXPECT_FALSE(request->build());
    EXPECT_EQ(request->commonParams()["lang"].stringValue(), "fr");
    EXPECT_EQ(request->commonParams()["time"].stringValue(), "1700000000");
    EXPECT_EQ(request->commonParams()["gid"].stringValue(), "7");
}

// Undoes the encryption step by step: Base64, then AES under the key made from the session's ecode
// and the requestId. Both inputs are needed, so the requestId sent must be the one the key was
// made from.
TEST_F(JarvoRequestTest, PostDataIsTheBusinessParametersUnderTheDataKey)
{
    // Comes before build(), which takes the sid and the ecode from the current session.
    CloudSession session = signIn();
    auto request = JarvoRequest::requestWithApiName("jarvo.m.x", "1.0");
    Value params = Value::dict({ { "name", "Living room" }, { "gid", 7 } });
    request->setPostParams(params);
    EXPECT_FALSE(request->build());
    EXPECT_EQ(request->commonParams()["sid"].stringValue(), session.sid);
    EXPECT_EQ(request->ecode(), session.ecode);
    std::string postData = request->businessParams()["postData"].stringValue();
    std::string key = JVCoreHttpsSign::dataKey(session.ecode, request->requestId());
    auto plain = jvsdk_aes128DecryptWithKeyData(jvsdk_dataWithBase64Decode(postData).value(), bytesFromString(key));
    ASSERT_TRUE(plain);
    // The text is parsed before comparing, so the check does not hang on how the JSON is laid out.
    EXPECT_EQ(Value::fromJSON(stringFromBytes(*plain)).value(), params);
}

// Plain bodies need three things at once: debug mode, the app key kJarvoAppKey and a switch that
// reads as on. The first six cases vary the switch: true, "on" and 1 turn it on; "NULL", 0 and nil
// do not. The last two drop one of the other conditions while the switch is on.
TEST_F(JarvoRequestTest, OnlyTheMakersDebugBuildWithTheSwitchOnSendsPlainBodies)
{
    signIn();
    struct Case {
        bool debug;
        bool makersApp;
        Value switchValue;
        bool plain;
    };
    const Case cases[] = {
        { true, true, Value(true), true },
        { true, true, Value("on"), true },
        { true, true, Value(1), true },
        { true, true, Value("NULL"), false },
        { true, true, Value(0), false },
        { true, true, Value(), false },
        { false, true, Value(true), false },
        { true, false, Value(true), false },
    };
    const Value params = Value::dict({ { "gid", 7 } });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.debug ? "debug" : "release") + (c.makersApp ? ", maker's app, " : ", brand app, ")
            + (c.switchValue.isNil() ? "no switch" : c.switchValue.toJSON()));
        // All three are shared settings, so they are set anew for each case before its request is
        // made.
        JVSDKSettings::sharedInstance()->setDebugMode(c.debug);
        JVEnvConfig::sharedInstance()->setAppKey(c.makersApp ? std::string(JVEnvConfig::kJarvoAppKey) : kAppKey);
        JVSDKUserDefault::jvsdk_setUserDefault(c.switchValue, "kDefaultDebugRequestEnable");
        auto request = JarvoRequest::requestWithApiName("jarvo.m.x", "1.0");
        request->setPostParams(params);
        EXPECT_FALSE(request->build());
        EXPECT_EQ(request->requestShouldUseNormalEncrypt(), c.plain);
        EXPECT_EQ(request->commonParams()["et"].stringValue(), c.plain ? "0.0.1" : "0.0.2");
        // An encrypted request keeps a single postData row. The expected side borrows that row's
        // text from the request, so this line checks the shape; the text is the matter of the next
        // check.
        EXPECT_EQ(request->businessParams(), c.plain ? params : Value::dict({ { "postData", request->businessParams()["postData"] } }));
        // Works in both directions: a plain request must carry the parameters' JSON, and an
        // encrypted one must not.
        EXPECT_EQ(pairsOf(request->queryString())["postData"] == JarvoRequest::urlEncode(params.toJSON()), c.plain);
    }
    // Puts the shared settings back, so the tests that follow find the usual app key and encrypted
    // bodies.
    JVSDKSettings::sharedInstance()->setDebugMode(false);
    JVEnvConfig::sharedInstance()->setAppKey(kAppKey);
    JVSDKUserDefault::jvsdk_setUserDefault(Value(), "kDefaultDebugRequestEnable");
}

// postData is encrypted under a key made from the requestId, so the two must stay together over a
// second build(); a new id beside the old postData could not be decrypted. The time moves from
// 1700000000 to 1700000003, and the sign changes with it.
TEST_F(JarvoRequestTest, BuildingTwiceKeepsPostDataAndRenewsTimeAndSign)
{
    signIn();
    auto request = JarvoRequest::requestWithApiName("jarvo.m.x", "1.0");
    request->setPostParams(Value::dict({ { "k", "v" } }));
    EXPECT_FALSE(request->build());
    Value first = request->commonParams();
    std::string firstPostData = request->businessParams()["postData"].stringValue();
    clock->advance(3);
    EXPECT_FALSE(request->build());
    EXPECT_EQ(request->businessParams()["postData"].stringValue(), firstPostData);
    EXPECT_EQ(request->commonParams()["requestId"], first["requestId"]);
    EXPECT_EQ(request->commonParams()["time"].stringValue(), "1700000003");
    EXPECT_NE(request->commonParams()["sign"], first["sign"]);
}

// Log uploads take their own path: log.json instead of api.json, et 0.0.1, and a postData
// encrypted with the app secret and the requestId rather than the session's data key.
TEST_F(JarvoRequestTest, PostEncryptGoesToLogJsonWithLogData)
{
    auto request = JarvoRequest::requestWithApiName("jarvo.m.log.upload", "1.0");
    request->setPostEncrypt(true);
    Value params = Value::dict({ { "events", Value::array({ "a" }) } });
    request->setPostParams(params);
    EXPECT_FALSE(request->build());
    EXPECT_TRUE(request->URL().ends_with("/log.json"));
    EXPECT_EQ(request->commonParams()["et"].stringValue(), "0.0.1");
    auto pairs = pairsOf(request->queryString());
    std::string postData = pairs["postData"];
    // Percent-decoding the Base64 text.
    std::string decoded;
    for (std::size_t i = 0; i < postData.size(); ++i) {
        // A code such as %2B becomes one '+': its two hex digits are read here, i skips them, and
        // the loop's own step passes the percent sign.
        if (postData[i] == '%') {
            decoded += char(std::stoi(postData.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += postData[i];
        }
    }
    EXPECT_EQ(JVCoreHttpsSign::logDataDecrypt(decoded, kSecret, request->requestId()), params.toJSON());
    // The sign covers the parameters before encryption, not the postData text that is sent.
    EXPECT_EQ(request->commonParams()["sign"].stringValue(),
        JVCoreHttpsSign::sign(kAppKey, kSecret, "", request->commonParams(), params));
}

// The body is taken up by the voice bytes, so the query moves into the URL behind a '?'.
TEST_F(JarvoRequestTest, SpeechRequestCarriesItsQueryInTheURLAndTheVoiceAsBody)
{
    auto request = JarvoRequest::requestWithApiName("jarvo.m.voice.exec", "1.0");
    request->setForSpeech(true);
    request->setVoiceData(Bytes { 1, 2, 3 });
    EXPECT_FALSE(request->build());
    auto q = request->URL().find("api.json?");
    ASSERT_NE(q, std::string::npos);
    // 9 is the length of "api.json?", so the comparison starts at the first parameter.
    EXPECT_EQ(request->URL().substr(q + 9), request->queryString());
    EXPECT_EQ(request->HTTPBody(), (Bytes { 1, 2, 3 }));
    // Without voice bytes, even on a speech request, the body falls back to the query string.
    request->setVoiceData({});
    EXPECT_EQ(stringFromBytes(request->HTTPBody()), request->queryString());
}

TEST_F(JarvoRequestTest, URLResolutionTable)
{
    struct Case {
        const char* base;
        const char* url;
    };
    const Case cases[] = {
        { "https://a.example.com", "https://a.example.com/api.json" },
        { "https://a.example.com/", "https://a.example.com/api.json" },
        { "https://a.example.com/api.json", "https://a.example.com/api.json" },
        { "https://a.example.com:8443/v2/api.json", "https://a.example.com:8443/v2/api.json" },
        { "https://a.example.com/v2/", "https://a.example.com/v2/api.json" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JarvoRequest::resolveURL(c.base, "api.json"), c.url) << c.base;
    // The flag decides whether the port stays with the host.
    EXPECT_EQ(JarvoRequest::hostOfURL("https://a.example.com:8443/x", true), "a.example.com:8443");
    EXPECT_EQ(JarvoRequest::hostOfURL("https://a.example.com:8443/x", false), "a.example.com");
}

// Only the host changes; the port and /api.json stay. configuredBase() still gives the address
// with its original host, so both remain at hand after the replacement.
TEST_F(JarvoRequestTest, AnHTTPDNSAddressReplacesTheHostAndKeepsThePath)
{
    resolveApiHostTo("127.0.0.2");
    auto request = JarvoRequest::requestWithApiName("jarvo.m.x", "1.0");
    EXPECT_FALSE(request->build());
    EXPECT_EQ(request->URL(), "https://127.0.0.2:" + std::to_string(cloud->port()) + "/api.json");
    EXPECT_EQ(request->configuredBase(), cloud->apiUrl());
}

} // namespace
