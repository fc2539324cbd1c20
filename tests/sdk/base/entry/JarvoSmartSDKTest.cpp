/*
 * Drives the shared JarvoSmartSDK object through its key/value entry point and its typed setters,
 * then reads the effect back from the SDK, JVEnvConfig and JVSDKStorageKeys. These objects are
 * shared by the whole process, so each test runs inside a fixture whose SdkTestState resets them
 * and supplies a private data root. The last fixture goes one step further: it hands the SDK's
 * session configuration to NSURLSession and makes HTTPS requests to a local server.
 */
#include <gtest/gtest.h>

#include "foundation/sdk/JVSDKDevice.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/NSUserDefaults.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/settings/JVSDKStorageKeys.h"
#include "tests/sdk/base/entry/SdkTestState.h"
#include "tests/support/HttpsTestServer.h"

namespace {

class JarvoSmartSDKTest : public ::testing::Test {
protected:
    // Isolation between tests rests on this member, since sdk points at the same shared object in
    // each test. It comes first so that the reset has run before a test body uses the SDK, and its
    // destructor resets again afterwards.
    SdkTestState state;
    std::shared_ptr<JarvoSmartSDK> sdk = JarvoSmartSDK::sharedInstance();
};

// Only 0 and 1 have strings of their own; the other numbers tried, negative ones included, select
// release. The number itself is kept as given: after setEnv(5), env() is 5 although the
// environment string is APP_ENV_RELEASE.
TEST_F(JarvoSmartSDKTest, EnvironmentNumberSetsTheEnvironmentString)
{
    struct Case {
        std::int64_t env;
        const char* appEnv;
    };
    for (const Case& c : { Case { 0, "APP_ENV_DAILY" }, Case { 1, "APP_ENV_PREPARE" }, Case { 2, "APP_ENV_RELEASE" },
             Case { 5, "APP_ENV_RELEASE" }, Case { -1, "APP_ENV_RELEASE" } }) {
        sdk->setEnv(c.env);
        EXPECT_EQ(sdk->env(), c.env);
        EXPECT_EQ(JVEnvConfig::sharedInstance()->appEnv(), c.appEnv) << c.env;
    }
}

// A recognised key such as latitude is written twice, to the typed property and to the extra
// parameters, and valueForKey sees only the second copy. updateLatitude(10, 20) changes the
// properties alone, so the key still reads "31.2" and longitude stays nil.
TEST_F(JarvoSmartSDKTest, ValueForKeyReadsOnlyTheExtraParameters)
{
    sdk->setValue(Value("31.2"), "latitude");
    EXPECT_DOUBLE_EQ(sdk->latitude(), 31.2);
    EXPECT_EQ(sdk->valueForKey("latitude"), Value("31.2"));
    sdk->updateLatitude(10, 20);
    EXPECT_EQ(sdk->valueForKey("latitude"), Value("31.2"));
    EXPECT_TRUE(sdk->valueForKey("longitude").isNil());
    EXPECT_TRUE(sdk->valueForKey("neverSet").isNil());

    sdk->setValue(Value("0.72"), "appRnVersion");
    EXPECT_EQ(sdk->valueForKey("appRnVersion"), Value("0.72"));
    // A nil value is ignored and does not erase the stored one, so "0.72" survives. An explicit
    // Value::null() behaves differently, as the logEnable step of the next test shows.
    sdk->setValue(Value(), "appRnVersion");
    EXPECT_EQ(sdk->valueForKey("appRnVersion"), Value("0.72"));
    sdk->setValue(Value("x"), "");
    // The two entries are latitude and appRnVersion; the value given under the empty key was
    // dropped.
    EXPECT_EQ(sdk->extraParams().count(), 2u);
}

TEST_F(JarvoSmartSDKTest, ConfigurationKeysApplyAndAreKept)
{
    auto env = JVEnvConfig::sharedInstance();
    sdk->setValue(Value("APP_ENV_DAILY"), "appEnv");
    EXPECT_EQ(env->appEnv(), "APP_ENV_DAILY");
    // The appEnv key sets only the string in JVEnvConfig. The SDK's own number still reads 2, so
    // the two can differ after this route, unlike after setEnv.
    EXPECT_EQ(sdk->env(), 2);

    sdk->setValue(Value("group.com.kalvor.test"), "appGroupName");
    EXPECT_EQ(env->appGroupName(), "group.com.kalvor.test");
    EXPECT_EQ(sdk->appGroupId(), "group.com.kalvor.test");

    sdk->setValue(Value("yes"), "bleMeshEnable");
    EXPECT_TRUE(env->supportBleMesh());
    // Text is accepted as a boolean: "yes" switches the option on, and the word "NULL" counts as
    // off.
    sdk->setValue(Value("NULL"), "bleMeshEnable");
    EXPECT_FALSE(env->supportBleMesh());
    sdk->setValue(Value(1), "logEnable");
    EXPECT_TRUE(sdk->debugMode());
    sdk->setValue(Value::null(), "logEnable");
    EXPECT_FALSE(sdk->debugMode());

    sdk->setValue(Value("ab01ff"), "deviceToken");
    // The token arrives as hex text and is stored as bytes, two digits each: "ab01ff" becomes
    // three bytes.
    EXPECT_EQ(sdk->deviceToken(), (Bytes { 0xab, 0x01, 0xff }));
    sdk->setValue(Value(121.5), "longitude");
    EXPECT_DOUBLE_EQ(sdk->longitude(), 121.5);

    sdk->setValue(Value("com.kalvor.test"), "bundleId");
    EXPECT_EQ(env->bundleId(), "com.kalvor.test");
    EXPECT_EQ(JarvoSmartCore::bundleId(), "com.kalvor.test");
    // The bundleId key also reached JarvoSmartCore, which SdkTestState does not reset by a call of
    // its own, so the test clears it here.
    JarvoSmartCore::reset();

    sdk->setValue(Value("https://127.0.0.1:9443/"), "baseApiUrl");
    EXPECT_EQ(env->baseApiUrl(), "https://127.0.0.1:9443/");
    sdk->setValue(Value("AZ"), "areaCode");
    EXPECT_EQ(env->areaCode(), "AZ");
    sdk->setValue(Value("/tmp/t_s.bmp"), "configPath");
    EXPECT_EQ(sdk->configPath(), "/tmp/t_s.bmp");

    sdk->setValue(Value(7), "somethingElse");
    EXPECT_EQ(sdk->valueForKey("somethingElse"), Value(7));
    // Thirteen setValue calls leave eleven entries, because bleMeshEnable and logEnable were each
    // set twice. Keys that configure something are kept as well as applied, and so is an unknown
    // key.
    EXPECT_EQ(sdk->extraParams().count(), 11u);
}

// Before a token is set the answer is nullopt, not an empty string. Each byte gives two digits, so
// 0x01 keeps its leading zero.
TEST_F(JarvoSmartSDKTest, PushTokenIsTheTokenInLowerCaseHex)
{
    EXPECT_EQ(sdk->pushToken(), std::nullopt);
    sdk->setDeviceToken(Bytes { 0xAB, 0x01 });
    EXPECT_EQ(sdk->pushToken(), "ab01");
}

TEST_F(JarvoSmartSDKTest, DeviceIdentifierIsStableAndReachesTheAppGroup)
{
    sdk->setAppGroupId("group.com.kalvor.test");
    auto first = sdk->uuid();
    ASSERT_TRUE(first);
    // A UUID in text form has 32 hex digits and 4 hyphens.
    EXPECT_EQ(first->size(), 36u);
    EXPECT_EQ(sdk->uuid(), first);
    EXPECT_EQ(JVSDKDevice::jvsdk_UUID(), first);
    EXPECT_EQ(NSUserDefaults::initWithSuiteName("group.com.kalvor.test")->stringForKey("JVUniqueIdentifier"), first);
}

TEST_F(JarvoSmartSDKTest, StorageKeysDefaultAndComeBackWhenCleared)
{
    EXPECT_EQ(JVSDKStorageKeys::certificateStoreKey(), "9D3B7E0C51F8A2C6E4B09D7F3A1C5E82");
    EXPECT_FALSE(JVSDKStorageKeys::sessionStorageKey().empty());
    // The two defaults must stay distinct, so a change to one constant must not make it equal to
    // the other.
    EXPECT_NE(JVSDKStorageKeys::sessionStorageKey(), JVSDKStorageKeys::storeKeyText());
    JVSDKStorageKeys::setSessionStorageKey("brand-session-key");
    EXPECT_EQ(JVSDKStorageKeys::sessionStorageKey(), "brand-session-key");
    JVSDKStorageKeys::setSessionStorageKey("");
    EXPECT_EQ(JVSDKStorageKeys::sessionStorageKey(), JVSDKStorageKeys::kDefaultSessionStorageKey);
}

TEST_F(JarvoSmartSDKTest, PinningAndKeyTextsAreSettingsOfTheConfiguration)
{
    EXPECT_FALSE(sdk->useSSLPinning());
    sdk->setValue(Value(true), JarvoSmartSDK::kSSLPinningKey);
    EXPECT_TRUE(sdk->useSSLPinning());

    struct Case {
        const char* key;
        // A pointer to a static getter lets one loop body put all three settings through the same
        // cycle: default, override, hidden from valueForKey, cleared.
        std::string (*read)();
        std::string_view fallback;
    };
    for (const Case& c : { Case { JarvoSmartSDK::kDnsStoreKeyKey, &JVSDKStorageKeys::storeKeyText,
                               JVSDKStorageKeys::kDefaultStoreKeyText },
             Case { JarvoSmartSDK::kCertificateStoreKeyKey, &JVSDKStorageKeys::certificateStoreKey,
                 JVSDKStorageKeys::kDefaultCertificateStoreKey },
             Case { JarvoSmartSDK::kSessionStorageKeyKey, &JVSDKStorageKeys::sessionStorageKey,
                 JVSDKStorageKeys::kDefaultSessionStorageKey } }) {
        EXPECT_EQ(c.read(), c.fallback) << c.key;
        sdk->setValue(Value("brand-key-0123456789abcdef"), c.key);
        EXPECT_EQ(c.read(), "brand-key-0123456789abcdef") << c.key;
        EXPECT_TRUE(sdk->valueForKey(c.key).isNil()) << c.key << " is a secret, not a free-form parameter";
        sdk->setValue(Value(""), c.key);
        EXPECT_EQ(c.read(), c.fallback) << c.key;
    }
}

class SessionConfigurationTest : public JarvoSmartSDKTest {
protected:
    // Turns the asynchronous request into a blocking call by running the run loop until the
    // handler has fired; the handler writes to locals of this function, so the wait has to come
    // before the return. A nullopt means the request ended without an error. The session
    // configuration is fetched on each call, so a setting changed between two calls applies to the
    // second.
    std::optional<NSError> get(const std::string& url)
    {
        bool done = false;
        std::optional<NSError> result;
        NSURLSession::sessionWithConfiguration(sdk->sessionConfiguration())
            ->dataTaskWithRequest_completionHandler(NSMutableURLRequest::requestWithURL(url),
                [&](const Bytes&, const std::shared_ptr<NSURLResponse>&, const std::optional<NSError>& error) {
                    result = error;
                    done = true;
                })
            ->resume();
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return done; }));
        return result;
    }

    // Must be declared before server, whose initialiser uses it to issue the certificate for
    // api.kalvor.test.
    testsupport::TestCertificateAuthority ca;
    testsupport::HttpsTestServer server { ca.issueServerIdentity({ "api.kalvor.test" }) };
};

TEST_F(SessionConfigurationTest, CarriesTheTimeOutAuthoritiesAndAddresses)
{
    JVEnvConfig::sharedInstance()->setTimeoutInterval(7);
    EXPECT_EQ(sdk->sessionConfiguration().timeoutIntervalForRequest(), 7);

    server.route("/ping", testsupport::HttpTestResponse::text(200, "pong"));
    const std::string url = server.url("/ping", "api.kalvor.test");
    // Sends the host name to the loopback address while the URL keeps the name, so the certificate
    // is still checked against api.kalvor.test. The first request then fails only for want of a
    // known authority, and the second, to the same URL, succeeds once the authority is added.
    sdk->setHostAddressOverrides({ { "api.kalvor.test", "127.0.0.1" } });
    auto untrusted = get(url);
    ASSERT_TRUE(untrusted);
    EXPECT_EQ(untrusted->code(), NSURLErrorServerCertificateUntrusted);

    sdk->setAdditionalTrustedCertificatesPEM(ca.certificatePem());
    auto trusted = get(url);
    // The message is evaluated only when the expectation fails, which is when trusted holds an
    // error to describe.
    EXPECT_FALSE(trusted) << trusted->description();
    EXPECT_EQ(server.requests().back().serverName, "api.kalvor.test");
}

} // namespace
