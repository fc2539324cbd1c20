// The app signed in against a cloud given at launch reaches that cloud's
// broker on the port its ready line names, not the standard 8883: a real
// mosquitto started on a free port, the kit's channel connected by the
// sign-in handler as the app connects it.

#include <gtest/gtest.h>

#include <mutex>
#include <utility>
#include <vector>

#include "platform/net/JVMosquittoClientSession.h"
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/entry/JVCloudEndpoint.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/pinning/JarvoCertificateManager.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/base/settings/JVSDKSettings.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "tests/tools/cloud/CloudBrokerTestFixture.h"

namespace {

// Feeds a cloud's ready line through JVCloudEndpoint, applies it, signs a user in and looks at
// which broker the kit's channel is then told to reach. The order matters: the endpoint is applied
// before the login record is set, and the channel is installed before loginAction(), which
// configures and connects it. Two tests use a channel of their own with a fixed resolver, and one
// uses the shared channel to see the address that apply() gave it. The endpoint changes
// process-wide singletons, so TearDown puts them back one by one.
class JVLaunchCloudBrokerPortTest : public CloudBrokerTestFixture {
protected:
    void SetUp() override
    {
        // The base must be set up first, since the broker and the app credentials used below come
        // from it.
        CloudBrokerTestFixture::SetUp();
        broker = startBroker();
        JVEnvConfig::sharedInstance()->reset();
        JVSDKSettings::sharedInstance()->setCredentials(app.appKey, app.appSecret);
    }

    void TearDown() override
    {
        // The channel stays null when a test stops before installing one, for example at a failed
        // endpoint assertion.
        if (channel) {
            channel->close();
            jvSetDeviceKitChannel(nullptr);
        }
        JarvoUser::clearUserInfo();
        JVEnvConfig::sharedInstance()->reset();
        JarvoSmartSDK::sharedInstance()->reset();
        JarvoSmartHTTPDNS::sharedInstance()->resetServiceSettings();
        JarvoCertificateManager::sharedInstance()->resetServiceSettings();
        // The shared channel is cleaned as well, even for tests that used their own, because
        // apply() and the third kind of setup leave certificates, an address or a session factory
        // on it. A leftover factory would also hold references to a finished test's locals.
        JarvoSmartMQTTChannel::sharedInstance()->setTrustedCertificatesPEM("");
        JarvoSmartMQTTChannel::sharedInstance()->setBrokerAddress("", "");
        JarvoSmartMQTTChannel::sharedInstance()->setSessionFactory(nullptr);
        CloudBrokerTestFixture::TearDown();
    }

    // The cloud's ready line as kalvorcloud prints it.
    Value readyLine(bool withBroker)
    {
        // The ready line carries a path and not the certificate itself, so the PEM text has to be
        // on disk before the line is parsed.
        std::string caFile = (dir / "launch-ca.pem").string();
        testsupport::writeFile(caFile, cloud.caCertificatePem());
        Value ready = Value::dict({ { "port", int(cloud.port()) }, { "apiUrl", cloud.apiUrl() },
            { "address", "127.0.0.1" }, { "caFile", caFile } });
        // Without a broker the three mqtt keys are absent altogether, not empty or zero, which is
        // what the standard-port test relies on.
        if (withBroker) {
            ready.set("mqttHost", access().options().hostName);
            ready.set("mqttAddress", brokerOptions.address);
            ready.set("mqttPort", int(brokerOptions.port));
        }
        return ready;
    }

    // The kit's channel as the app has it, its broker name resolved to the
    // broker's loopback address (HTTP-DNS's answer in the app).
    void installKitChannel()
    {
        channel = JarvoSmartMQTTChannel::create();
        channel->setTrustedCertificatesPEM(cloud.caCertificatePem());
        std::string address = brokerOptions.address;
        channel->setHostResolver(
            { [address](const std::string&) -> std::optional<std::string> { return address; }, [](const std::string&) {} });
        // Real mosquitto sessions are used, so a connected channel proves that the broker was
        // reached on the chosen port.
        channel->setSessionFactory([](JVMQTTClientSession::Options options, std::shared_ptr<DispatchQueue> queue) {
            return JVMosquittoClientSession::create(std::move(options), std::move(queue));
        });
        jvSetDeviceKitChannel(channel);
    }

    std::unique_ptr<DeviceSimBroker> broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
};

TEST_F(JVLaunchCloudBrokerPortTest, TheSignedInAppConnectsToTheBrokerPortTheCloudNames)
{
    ASSERT_NE(brokerOptions.port, 8883) << "the broker must not own the standard port for this to mean anything";
    auto endpoint = JVCloudEndpoint::fromDescription(readyLine(true));
    ASSERT_TRUE(endpoint) << endpoint.error().description();
    EXPECT_EQ(endpoint->mqttPort(), brokerOptions.port);
    endpoint->apply();

    JarvoUser::resetWithUserInfo(login(), 6);
    installKitChannel();
    JVMessageHandleService::sharedInstance()->loginAction();

    // The configuration is read right after loginAction(), without a wait; only the connection
    // itself takes time.
    ASSERT_TRUE(channel->mqttConfig());
    EXPECT_EQ(channel->mqttConfig()->port(), brokerOptions.port);
    EXPECT_EQ(channel->mqttConfig()->mbHost(), access().options().hostName);
    EXPECT_TRUE(eventually([&] { return channel->isConnected(); })) << broker->log();
}

TEST_F(JVLaunchCloudBrokerPortTest, TheFirstConnectReachesTheBrokersNameAtTheAddressTheCloudNames)
{
    // No name service knows the broker's name here, and HTTP-DNS has no
    // answer before the first connect: the ready line's address is used.
    auto endpoint = JVCloudEndpoint::fromDescription(readyLine(true));
    ASSERT_TRUE(endpoint) << endpoint.error().description();
    EXPECT_EQ(endpoint->mqttHost(), access().options().hostName);
    EXPECT_EQ(endpoint->mqttAddress(), brokerOptions.address);
    endpoint->apply();

    JarvoUser::resetWithUserInfo(login(), 6);
    // The app's own channel, which apply() told, with no resolver of its own.
    channel = JarvoSmartMQTTChannel::sharedInstance();
    // The factory gets a dispatch queue and may run off the test's thread, so the list of dials is
    // guarded on both sides.
    std::mutex lock;
    std::vector<std::pair<std::string, std::string>> dialled;
    channel->setSessionFactory([&](JVMQTTClientSession::Options options, std::shared_ptr<DispatchQueue> queue) {
        {
            std::lock_guard guard(lock);
            // Host and server name are noted before the options are moved into the session;
            // afterwards their content could not be relied on.
            dialled.emplace_back(options.host, options.serverName);
        }
        return JVMosquittoClientSession::create(std::move(options), std::move(queue));
    });
    jvSetDeviceKitChannel(channel);
    JVMessageHandleService::sharedInstance()->loginAction();

    EXPECT_TRUE(eventually([&] { return channel->isConnected(); })) << broker->log();
    // Closed before the list is read, so that reconnects do not add to the dials being counted.
    channel->close();
    std::lock_guard guard(lock);
    ASSERT_FALSE(dialled.empty());
    EXPECT_EQ(dialled.front().first, brokerOptions.address) << "the first connect goes to the address";
    // The address is used for the socket, while the certificate is still matched against the
    // broker's name. Passing the address as server name would make that check fail for a
    // certificate issued to the name.
    EXPECT_EQ(dialled.front().second, access().options().hostName) << "TLS still checks the broker's name";
    EXPECT_EQ(dialled.size(), 1u) << "no attempt by the name first";
}

TEST_F(JVLaunchCloudBrokerPortTest, ACloudThatNamesNoBrokerPortLeavesTheStandardOne)
{
    auto endpoint = JVCloudEndpoint::fromDescription(readyLine(false));
    ASSERT_TRUE(endpoint) << endpoint.error().description();
    endpoint->apply();
    JarvoUser::resetWithUserInfo(login(), 6);
    installKitChannel();
    JVMessageHandleService::sharedInstance()->loginAction();

    ASSERT_TRUE(channel->mqttConfig());
    // The configured port is all that is checked. The test's broker listens elsewhere, so no
    // connection is expected here.
    EXPECT_EQ(channel->mqttConfig()->port(), 8883);
}

} // namespace
