/*
 * Checks which HTTP and MQTT endpoints JVEnvConfig hands out for a given environment, region and
 * signed-in session. Two parameterised suites set up one combination per case and compare the
 * whole answer, taking many of the built-in values from JVEndpointTable so that the choice of row
 * is tested. The remaining tests change settings between calls, to show that an answer follows the
 * current state. Settings and user are shared by the process, so each test holds an SdkTestState
 * while it runs.
 */
#include <gtest/gtest.h>

#include "sdk/base/env/JVEndpointTable.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/session/JarvoUser.h"
#include "tests/sdk/base/entry/SdkTestState.h"

namespace {

using Env = JVEndpointTable::Environment;

// The row is dereferenced without a check, so use this only for regions the table holds. Cases
// with region "XX" spell out their expected values instead.
std::string api(Env env, const char* region) { return std::string(JVEndpointTable::row(env, region)->apiUrl); }
std::string speech(Env env, const char* region) { return std::string(JVEndpointTable::row(env, region)->speechUrl); }

// Each host is different, so an expectation fails if the code picks the wrong field. The plain and
// the TLS broker, "m." and "ms.", are both present to show which one is preferred.
Value sessionDomain()
{
    return Value::dict({ { "mobileApiUrl", "https://api.session.test/api.json" }, { "gwApiUrl", "https://gw.session.test" },
        { "voxletHttpsUrl", "https://voice.session.test" }, { "mobileMqttUrl", "m.session.test" },
        { "mobileMqttsUrl", "ms.session.test" }, { "gwMqttUrl", "gwm.session.test" },
        { "mobileMediaMqttUrl", "media.session.test" }, { "regionCode", "EU" } });
}

// The user is shared state: it stays signed in until clearUserInfo, or until the next SdkTestState
// is constructed.
void signIn(Value domain)
{
    JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "sid-1" }, { "domain", std::move(domain) } }), 6);
}

struct ApiCase {
    const char* name;
    const char* appEnv;
    const char* areaCode;
    const char* baseApiUrl;
    Value domain; // nil: signed out
    // Filled in the order of the session fields gwApiUrl, mobileApiUrl and voxletHttpsUrl. The
    // first has no built-in value in these cases and is empty whenever nobody is signed in.
    JVApiConfig expected;
};

class ApiEndpointTest : public ::testing::TestWithParam<ApiCase> {
protected:
    SdkTestState state;
};

TEST_P(ApiEndpointTest, ChoosesByEnvironmentRegionAndSession)
{
    const ApiCase& c = GetParam();
    JVEnvConfig::setAppEnvConfig(c.appEnv);
    JVEnvConfig::sharedInstance()->setAreaCode(c.areaCode);
    JVEnvConfig::sharedInstance()->setBaseApiUrl(c.baseApiUrl);
    if (!c.domain.isNil())
        signIn(c.domain);
    EXPECT_EQ(JVEnvConfig::apiConfig(), c.expected);
}

// A session record comes first, then in release the base API URL, then the table row. Daily
// ignores the area code and takes its speech URL from the prepare row of "AY". Missing pieces
// differ by environment: prepare fills an absent voice URL from the table, while daily leaves it
// empty. For the unknown region "XX", prepare still has the "AY" speech URL, but release has
// nothing. A base API URL also replaces the speech URL with an empty one.
INSTANTIATE_TEST_SUITE_P(Table, ApiEndpointTest,
    ::testing::Values(
        ApiCase { "DailyIgnoresRegion", "APP_ENV_DAILY", "AZ", "", Value(),
            { "", api(Env::Daily, "AY"), speech(Env::Prepare, "AY") } },
        ApiCase { "DailySession", "APP_ENV_DAILY", "", "", sessionDomain(),
            { "https://gw.session.test", "https://api.session.test/api.json", "https://voice.session.test" } },
        // A record with every field empty still counts as present.
        ApiCase { "DailyEmptySessionRecord", "APP_ENV_DAILY", "", "", Value(Value::Dictionary {}), { "", "", "" } },
        ApiCase { "PrepareRegion", "APP_ENV_PREPARE", "AZ", "", Value(),
            { "", api(Env::Prepare, "AZ"), speech(Env::Prepare, "AZ") } },
        ApiCase { "PrepareUnknownRegion", "APP_ENV_PREPARE", "XX", "", Value(), { "", "", speech(Env::Prepare, "AY") } },
        ApiCase { "PrepareSessionWithoutVoice", "APP_ENV_PREPARE", "AZ", "",
            Value::dict({ { "mobileApiUrl", "https://api.session.test" } }),
            { "", "https://api.session.test", speech(Env::Prepare, "AZ") } },
        ApiCase { "ReleaseRegion", "APP_ENV_RELEASE", "EU", "", Value(),
            { "", api(Env::Release, "EU"), speech(Env::Release, "EU") } },
        ApiCase { "ReleaseBaseApiUrl", "APP_ENV_RELEASE", "EU", "https://local.test:8443/", Value(),
            { "", "https://local.test:8443/", "" } },
        ApiCase { "ReleaseSessionBeatsBaseApiUrl", "APP_ENV_RELEASE", "", "https://local.test:8443/", sessionDomain(),
            { "https://gw.session.test", "https://api.session.test/api.json", "https://voice.session.test" } },
        ApiCase { "UnknownEnvironmentIsRelease", "APP_ENV_STAGING", "AY", "", Value(),
            { "", api(Env::Release, "AY"), speech(Env::Release, "AY") } },
        ApiCase { "ReleaseUnknownRegion", "APP_ENV_RELEASE", "XX", "", Value(), { "", "", "" } }),
    [](const auto& info) { return std::string(info.param.name); });

struct MqttCase {
    const char* name;
    const char* appEnv;
    const char* areaCode;
    Value domain;
    const char* mbHost;
    const char* gwHost;
    // A std::string, unlike the other hosts, because some cases build it from a table row.
    std::string mqDataHost;
};

class MqttEndpointTest : public ::testing::TestWithParam<MqttCase> {
protected:
    SdkTestState state;
};

TEST_P(MqttEndpointTest, ChoosesByEnvironmentRegionAndSession)
{
    const MqttCase& c = GetParam();
    JVEnvConfig::setAppEnvConfig(c.appEnv);
    JVEnvConfig::sharedInstance()->setAreaCode(c.areaCode);
    if (!c.domain.isNil())
        signIn(c.domain);
    JVMqttConfig mqtt = JVEnvConfig::mqttConfig();
    EXPECT_EQ(mqtt.mbHost, c.mbHost);
    EXPECT_EQ(mqtt.gwHost, c.gwHost);
    EXPECT_EQ(mqtt.mqDataHost, c.mqDataHost);
    // No case sets a port, so each one, with or without a session, must give 8883, the registered
    // port for MQTT over TLS.
    EXPECT_EQ(mqtt.port, 8883);
    EXPECT_TRUE(mqtt.useSSL);
}

// Copied at start-up, before any fixture exists, so it does not depend on the settings a test
// makes.
const auto kReleaseEU = *JVEndpointTable::row(Env::Release, "EU");

// Follow ReleaseSessionWithoutMedia: the area code is empty, so "EU" comes from the session, and
// the media host is read from that region's row. The gateway host gets no such fallback and stays
// empty, because the session has no gwMqttUrl. In daily without a session, one built-in host
// serves as both mbHost and gwHost.
INSTANTIATE_TEST_SUITE_P(Table, MqttEndpointTest,
    ::testing::Values(
        MqttCase { "DailyBuiltIn", "APP_ENV_DAILY", "", Value(), "m1-daily.kalvorsmart.com", "m1-daily.kalvorsmart.com",
            "" },
        MqttCase { "SessionTlsHost", "APP_ENV_PREPARE", "", sessionDomain(), "ms.session.test", "gwm.session.test",
            "media.session.test" },
        // An empty TLS host falls back to the plain one, still on 8883 with TLS.
        MqttCase { "SessionWithoutTlsHost", "APP_ENV_DAILY", "",
            Value::dict({ { "mobileMqttUrl", "m.session.test" }, { "gwMqttUrl", "gw.session.test" } }), "m.session.test",
            "gw.session.test", "" },
        MqttCase { "ReleaseBuiltIn", "APP_ENV_RELEASE", "EU", Value(), "m1-eu.kalvorsmart.com", "mq-eu.kalvorsmart.com",
            std::string(kReleaseEU.mediaMqttHost) },
        // In release a session without a media host keeps the region's.
        MqttCase { "ReleaseSessionWithoutMedia", "APP_ENV_RELEASE", "",
            Value::dict({ { "mobileMqttsUrl", "ms.session.test" }, { "regionCode", "EU" } }), "ms.session.test", "",
            std::string(kReleaseEU.mediaMqttHost) },
        MqttCase { "ReleaseUnknownRegion", "APP_ENV_RELEASE", "XX", Value(), "", "", "" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MqttPortTest, ABrokerPortGivenAtLaunchHoldsInEveryEnvironmentAndSession)
{
    SdkTestState state;
    for (const char* env : { "APP_ENV_DAILY", "APP_ENV_PREPARE", "APP_ENV_RELEASE" }) {
        JVEnvConfig::setAppEnvConfig(env);
        JVEnvConfig::sharedInstance()->setAreaCode("EU");
        JVEnvConfig::sharedInstance()->setMqttPort(18883);
        EXPECT_EQ(JVEnvConfig::mqttConfig().port, 18883) << env;
        signIn(sessionDomain());
        EXPECT_EQ(JVEnvConfig::mqttConfig().port, 18883) << env << " signed in";
        // Proves that the session really took effect, so the port check above it covers a
        // signed-in state: host from the session, port from the launch setting.
        EXPECT_EQ(JVEnvConfig::mqttConfig().mbHost, "ms.session.test") << env;
        // Signing out lets the next environment begin without a session; otherwise its first port
        // check would no longer cover the signed-out case.
        JarvoUser::clearUserInfo();
        JVEnvConfig::sharedInstance()->setMqttPort(0);
        EXPECT_EQ(JVEnvConfig::mqttConfig().port, 8883) << env << ": 0 keeps the standard port";
    }
    // The loop ended with port 0, so a port has to be set again; without it the reset would have
    // nothing to forget.
    JVEnvConfig::sharedInstance()->setMqttPort(18883);
    JVEnvConfig::sharedInstance()->reset();
    EXPECT_EQ(JVEnvConfig::mqttConfig().port, 8883) << "a reset forgets the launch port";
}

// Each change is followed at once by a read, so an answer cached from an earlier call would fail
// here. No environment is set, which means release. After signing out the URL is that of "AZ"
// again: the area code outlives the session that covered it.
TEST(EndpointFreshnessTest, SignInAndRegionChangeApplyToTheNextCall)
{
    SdkTestState state;
    JVEnvConfig::sharedInstance()->setAreaCode("AY");
    EXPECT_EQ(JVEnvConfig::apiConfig().mbUrl, api(Env::Release, "AY"));
    JVEnvConfig::sharedInstance()->setAreaCode("AZ");
    EXPECT_EQ(JVEnvConfig::apiConfig().mbUrl, api(Env::Release, "AZ"));
    signIn(sessionDomain());
    EXPECT_EQ(JVEnvConfig::apiConfig().mbUrl, "https://api.session.test/api.json");
    JarvoUser::clearUserInfo();
    EXPECT_EQ(JVEnvConfig::apiConfig().mbUrl, api(Env::Release, "AZ"));
}

} // namespace
