#include <gtest/gtest.h>

#include "platform/foundation/NSURLSession.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/base/core/JVCoreSecurityImage.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/entry/JVCloudEndpoint.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "sdk/base/pinning/JarvoCertificateManager.h"
#include "tests/sdk/base/entry/SdkTestState.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudSecurityImage.h"
#include "tools/cloud/LocalCloud.h"

namespace {

class JVCloudEndpointTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(cloud.start()); }

    void TearDown() override
    {
        JarvoSmartHTTPDNS::sharedInstance()->resetServiceSettings();
        JarvoCertificateManager::sharedInstance()->resetServiceSettings();
        ProcessInfo::processInfo()->setArguments(std::vector<std::string> { "tests" });
    }

    // The cloud's ready line, as kalvorcloud prints it, in a file.
    std::string writeDescription(Value description)
    {
        testsupport::writeFile(state.root() / "cloud-ca.pem", cloud.caCertificatePem());
        if (!description.contains("caFile"))
            description.set("caFile", (state.root() / "cloud-ca.pem").string());
        auto path = state.root() / "ready.json";
        testsupport::writeFile(path, description.toJSON());
        return path.string();
    }

    Value readyLine() const
    {
        return Value::dict({ { "port", int(cloud.port()) }, { "apiUrl", cloud.apiUrl() }, { "address", "127.0.0.1" } });
    }

    // Status of a POST to the API over the SDK's session settings, or the
    // transport error.
    std::variant<int, NSError> post(const std::string& url)
    {
        std::optional<std::variant<int, NSError>> outcome;
        auto request = NSMutableURLRequest::requestWithURL(url);
        request->setHTTPMethod("POST");
        NSURLSession::sessionWithConfiguration(JarvoSmartSDK::sharedInstance()->sessionConfiguration())
            ->dataTaskWithRequest_completionHandler(request,
                [&](const Bytes&, const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error) {
                    if (error)
                        outcome = *error;
                    else
                        outcome = std::dynamic_pointer_cast<NSHTTPURLResponse>(response)->statusCode();
                })
            ->resume();
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(0);
    }

    SdkTestState state;
    LocalCloud cloud;
};

TEST_F(JVCloudEndpointTest, TheLaunchOptionPointsTheSdkAtTheCloud)
{
    ProcessInfo::processInfo()->setArguments(
        std::vector<std::string> { "kalvorsmart", "--cloud", writeDescription(readyLine()) });
    auto endpoint = JVCloudEndpoint::fromLaunch();
    ASSERT_TRUE(endpoint && *endpoint) << (endpoint ? endpoint->error().description() : "no launch option");
    (*endpoint)->apply();

    EXPECT_EQ(JVEnvConfig::apiConfig().mbUrl, cloud.apiUrl());
    auto reached = post(cloud.apiUrl());
    ASSERT_TRUE(std::holds_alternative<int>(reached)) << std::get<NSError>(reached).description();
    EXPECT_EQ(cloud.receivedCount("/api.json"), 1u);
    EXPECT_EQ(cloud.receivedCalls("/api.json").front().serverName, cloud.apiHost());

    JVEnvConfig::sharedInstance()->setAreaCode("AY");
    auto dns = JarvoSmartHTTPDNS::sharedInstance();
    EXPECT_EQ(dns->dnsServerIp(), "127.0.0.1:" + std::to_string(cloud.port()));
    EXPECT_EQ(dns->serviceHost(), cloud.apiHost());
    EXPECT_EQ(JarvoCertificateManager::sharedInstance()->certificateServiceURL(), cloud.url("/v1/certs_query"));
    EXPECT_EQ(JarvoSmartMQTTChannel::sharedInstance()->trustedCertificatesPEM(), (*endpoint)->caCertificatePem())
        << "the local broker's certificate is trusted too";
}

TEST_F(JVCloudEndpointTest, TheOtherHostsOfTheReadyLineAreReachedAtItsAddress)
{
    Value ready = readyLine();
    ready.set("hostNames", Value::array({ "kalvor-robot.store.kalvor.test", "evil.test/x", "a@b", "" }));
    ProcessInfo::processInfo()->setArguments(std::vector<std::string> { "kalvorsmart", "--cloud", writeDescription(ready) });
    auto endpoint = JVCloudEndpoint::fromLaunch();
    ASSERT_TRUE(endpoint && *endpoint);
    (*endpoint)->apply();
    auto overrides = JarvoSmartSDK::sharedInstance()->hostAddressOverrides();
    EXPECT_EQ(overrides["kalvor-robot.store.kalvor.test"], "127.0.0.1");
    EXPECT_EQ(overrides.count("evil.test/x") + overrides.count("a@b") + overrides.count(""), 0u);
    EXPECT_EQ(overrides[cloud.apiHost()], "127.0.0.1");
}

// What the run command sets up: the bundle's security image, the demo app's
// credentials and the cloud's ready line.
TEST_F(JVCloudEndpointTest, TheBundleImageAndDemoCredentialsAreAcceptedByTheCloud)
{
    Bytes image = bytesFromString(testsupport::readFile(testsupport::sourceDir() / "app/bundle/t_s.bmp"));
    auto secret = JVCoreSecurityImage::imageSecret(image, CloudDemo::kAppKey);
    ASSERT_TRUE(secret) << "app/bundle/t_s.bmp is no security image for the demo app key";
    EXPECT_EQ(CloudSecurityImage::read(image, CloudDemo::kAppKey), secret);
    EXPECT_FALSE(JVCoreSecurityImage::imageSecret(image, "anotherappkey"));
    ASSERT_TRUE(cloud.registerApp(CloudApp { CloudDemo::kAppKey, CloudDemo::kAppSecret, CloudDemo::kBundleId, *secret }));

    JarvoSmartCore::reset();
    JarvoSmartCore::setBundleId(CloudDemo::kBundleId);
    JarvoSmartCore::setAppKey_imageData(CloudDemo::kAppKey, CloudDemo::kAppSecret, image);
    auto env = JVEnvConfig::sharedInstance();
    env->setAppKey(CloudDemo::kAppKey);
    env->setSecretKey(CloudDemo::kAppSecret);
    env->setBundleId(CloudDemo::kBundleId);
    auto endpoint = JVCloudEndpoint::fromFile(writeDescription(readyLine()));
    ASSERT_TRUE(endpoint) << endpoint.error().description();
    endpoint->apply();

    std::optional<Value> result;
    std::optional<NSError> failure;
    std::make_shared<JarvoSmartRequest>()->requestWithApiName("jarvo.p.time.get", Value(), "1.0",
        [&](const Value& value) { result = value; }, [&](const NSError& error) { failure = error; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return result || failure; }, 20.0));
    JarvoSmartCore::reset();
    ASSERT_TRUE(result) << failure->description();
    auto calls = cloud.receivedCalls("jarvo.p.time.get");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].signatureValid);
    EXPECT_EQ(calls[0].outcome, "success");
}

TEST_F(JVCloudEndpointTest, LaunchOptionFormsAndItsAbsence)
{
    if (ProcessInfo::environmentValue(JVCloudEndpoint::kLaunchEnvironment))
        GTEST_SKIP() << "the environment names a cloud";
    ProcessInfo::processInfo()->setArguments(std::vector<std::string> { "kalvorsmart", "--bundle", "b" });
    EXPECT_FALSE(JVCloudEndpoint::fromLaunch());

    ProcessInfo::processInfo()->setArguments(
        std::vector<std::string> { "kalvorsmart", "--cloud=" + writeDescription(readyLine()) });
    auto endpoint = JVCloudEndpoint::fromLaunch();
    ASSERT_TRUE(endpoint && *endpoint);
    EXPECT_EQ((*endpoint)->apiUrl(), cloud.apiUrl());

    ProcessInfo::processInfo()->setArguments(std::vector<std::string> { "kalvorsmart", "--cloud", "/nonexistent/ready.json" });
    endpoint = JVCloudEndpoint::fromLaunch();
    ASSERT_TRUE(endpoint);
    EXPECT_FALSE(*endpoint) << "a named file that cannot be read is an error, not silence";
}

TEST_F(JVCloudEndpointTest, RefusesDescriptionsItCannotUse)
{
    auto with = [&](std::string key, Value value) {
        Value description = readyLine();
        description.set(key, std::move(value));
        return description;
    };
    testsupport::writeFile(state.root() / "empty.pem", "not a certificate");
    struct Case {
        const char* what;
        Value description;
    };
    const Case cases[] = {
        { "plain http", with("apiUrl", "http://api.kalvor.test:8443/api.json") },
        { "no host", with("apiUrl", "https:///api.json") },
        { "user in the URL", with("apiUrl", "https://me@api.kalvor.test/api.json") },
        { "port out of range", with("apiUrl", "https://api.kalvor.test:70000/api.json") },
        { "a name as address", with("address", "evil.test") },
        { "missing authority file", with("caFile", (state.root() / "none.pem").string()) },
        { "authority file without a certificate", with("caFile", (state.root() / "empty.pem").string()) },
        { "not an object", Value::array({ 1 }) },
        { "broker port zero", with("mqttPort", 0) },
        { "broker port out of range", with("mqttPort", 70000) },
        { "broker port as text", with("mqttPort", "8883") },
        { "broker port with a fraction", with("mqttPort", 8883.5) },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(JVCloudEndpoint::fromDescription(c.description)) << c.what;

    auto bound = JVCloudEndpoint::fromDescription(with("address", "0.0.0.0"));
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->address(), "127.0.0.1") << "a cloud on every address is reached on loopback";
    EXPECT_EQ(bound->port(), cloud.port());
    EXPECT_EQ(bound->mqttPort(), 0) << "a cloud without a broker names no port";

    // The broker's name is reached at an address, never at another name.
    Value broker = with("mqttHost", "mqtt.kalvor.test");
    broker.set("mqttAddress", "evil.test");
    EXPECT_FALSE(JVCloudEndpoint::fromDescription(broker)) << "a name as the broker's address";
    broker.set("mqttAddress", "0.0.0.0");
    auto everyAddress = JVCloudEndpoint::fromDescription(broker);
    ASSERT_TRUE(everyAddress);
    EXPECT_EQ(everyAddress->mqttHost(), "mqtt.kalvor.test");
    EXPECT_EQ(everyAddress->mqttAddress(), "127.0.0.1") << "a broker on every address is reached on loopback";
    EXPECT_EQ(bound->mqttHost(), "") << "a cloud without a broker names none";

    testsupport::writeFile(state.root() / "broken.json", "{\"apiUrl\":");
    EXPECT_FALSE(JVCloudEndpoint::fromFile((state.root() / "broken.json").string()));
}

} // namespace
