// Pinning as the running app meets it: the brand turns it on, the cloud
// description (apiUrl, address, caFile) points the SDK at a cloud, and the
// shared manager starts each run from what the data root stored. A server
// that takes over the cloud's host name and port with a certificate from an
// authority the description trusts must not see the next run's requests.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/foundation/NSUserDefaults.h"
#include "sdk/base/entry/JVCloudEndpoint.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "sdk/base/pinning/JarvoCertificateManager.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/sdk/base/entry/SdkTestState.h"
#include "tests/sdk/base/pinning/PinEvents.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestSupport.h"

namespace {

class PinningAcrossRunsTest : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        brokerTrust = JarvoSmartMQTTChannel::sharedInstance()->trustedCertificatesPEM();
        // The local cloud as the run command starts it (--pin-certificates).
        ASSERT_TRUE(cloud->pinServerCertificate());
    }

    void TearDown() override
    {
        ApiCloudFixture::TearDown();
        // The description also trusted its authority for the broker.
        JarvoSmartMQTTChannel::sharedInstance()->setTrustedCertificatesPEM(brokerTrust);
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(JarvoCertificateManager::kStoreKey);
        pins()->reset();
    }

    static std::shared_ptr<JarvoCertificateManager> pins() { return JarvoCertificateManager::sharedInstance(); }

    // A cloud description as the cloud's ready file gives it, trusting `caPem`.
    std::string writeCloudFile(const std::string& name, const std::string& caPem)
    {
        auto caFile = state.root() / (name + "-ca.pem");
        testsupport::writeFile(caFile, caPem);
        auto file = state.root() / (name + ".json");
        testsupport::writeFile(file,
            Value::dict({ { "apiUrl", cloud->apiUrl() }, { "address", "127.0.0.1" }, { "caFile", caFile.string() } })
                .toJSON());
        return file.string();
    }

    // What a start of the app does with the same data root: the manager
    // loads the stored list, the brand turns pinning on, the description
    // points the SDK at the cloud.
    void startRun(const std::string& cloudFile)
    {
        pins()->reset();
        JarvoSmartSDK::sharedInstance()->setUseSSLPinning(true);
        auto endpoint = JVCloudEndpoint::fromFile(cloudFile);
        ASSERT_TRUE(endpoint) << endpoint.error().description();
        endpoint->apply();
    }

    bool waitForRefreshToEnd(const PinEventRecorder& recorder)
    {
        bool ended = NSRunLoop::runUntil([&] { return recorder.sawRefreshEnd(); }, 20.0);
        NSRunLoop::runUntilIdle();
        return ended;
    }

    SdkTestState state;
    std::string brokerTrust;
};

TEST_F(PinningAcrossRunsTest, ACertificateFromAnotherAuthorityIsRefusedOnTheNextRun)
{
    const std::string host = cloud->apiHost();
    const std::uint16_t port = cloud->port();
    ASSERT_FALSE(NSUserDefaults::standardUserDefaults()->stringForKey(JarvoCertificateManager::kStoreKey))
        << "a first start: nothing stored";

    // First run: signed in against the real cloud; the first contact
    // fetches the cloud's pins and stores them.
    {
        PinEventRecorder recorder;
        startRun(writeCloudFile("first", cloud->caCertificatePem()));
        CloudSession session = signIn();
        Outcome first = call(kEcho, Value::dict({ { "run", 1 } }));
        ASSERT_TRUE(first.result) << (first.error ? first.error->description() : "");
        ASSERT_TRUE(waitForRefreshToEnd(recorder));
        EXPECT_TRUE(recorder.saw({ 1, host })) << "the first contact found no entry";
        EXPECT_TRUE(recorder.saw({ 5, "" })) << "and fetched the list";
        EXPECT_EQ(pins()->certificates().at(host).sha256s(), std::vector<std::string> { cloud->serverIdentity().sha256 });

        Outcome second = call(kEcho, Value::dict({ { "run", 1 } }));
        ASSERT_TRUE(second.result) << (second.error ? second.error->description() : "");
        EXPECT_EQ(recorder.events().back(), (PinEvent { 2, host })) << "held to the fetched pins";
        EXPECT_EQ(cloud->receivedCount(kEcho), 2u);
        EXPECT_EQ(cloud->receivedCount("/v1/certs_query"), 1u);
    }
    ASSERT_TRUE(NSUserDefaults::standardUserDefaults()->stringForKey(JarvoCertificateManager::kStoreKey));
    cloud->stop();

    // Second run, same data root: another server on the same name and port,
    // its certificate from an authority the new description trusts. It
    // would also hand out an empty pin list.
    testsupport::TestCertificateAuthority otherAuthority("Impostor Root CA");
    testsupport::HttpsTestServer impostor(otherAuthority.issueServerIdentity(cloud->hostNames()), port);
    impostor.route("/api.json", testsupport::HttpTestResponse::echo());
    impostor.route("/v1/certs_query", testsupport::HttpTestResponse::text(200, "[]"));

    PinEventRecorder recorder;
    startRun(writeCloudFile("second", otherAuthority.certificatePem()));
    Outcome refused = call(kEcho, Value::dict({ { "run", 2 } }));
    ASSERT_TRUE(refused.error) << "the impostor answered";
    EXPECT_EQ(refused.error->code(), 1500);
    ASSERT_TRUE(waitForRefreshToEnd(recorder));
    EXPECT_TRUE(recorder.saw({ 3, host })) << "the mismatch event";
    EXPECT_FALSE(recorder.saw({ 1, host }) || recorder.saw({ 2, host }));
    EXPECT_TRUE(recorder.saw({ 6, "" })) << "the impostor's certificate service is held to the same pins";

    for (const auto& request : impostor.requests()) {
        EXPECT_NE(request.path, "/api.json") << "a signed request reached the impostor";
        EXPECT_NE(request.path, "/v1/certs_query") << "the impostor was asked for pins";
    }
    EXPECT_EQ(pins()->certificates().at(host).sha256s(), std::vector<std::string> { cloud->serverIdentity().sha256 })
        << "the stored pins are kept";
}

} // namespace
