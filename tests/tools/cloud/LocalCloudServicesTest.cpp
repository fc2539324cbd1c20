#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "foundation/crypto/MessageDigest.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "tests/tools/cloud/CloudTestFixture.h"

namespace {

class LocalCloudServices : public CloudTestFixture { };

std::string sha256Hex(const Bytes& der)
{
    return hexEncode(MessageDigest::digest(MessageDigest::Algorithm::SHA256, der));
}

} // namespace

TEST_F(LocalCloudServices, HttpDnsAnswersTheHostsItKnows)
{
    ASSERT_TRUE(cloud.setDnsRecord(CloudDnsRecord { "api.kalvor.test", { "127.0.0.2", "127.0.0.3" }, 120 }));
    ASSERT_TRUE(cloud.setDnsRecord(CloudDnsRecord { "mqtt.kalvor.test", { "127.0.0.4" }, 60 }));
    auto reply = client->raw("POST", cloud.url("/v1/dns_query"),
        R"([{"domain":"api.kalvor.test"},{"domain":"unknown.kalvor.test"},{"domain":"mqtt.kalvor.test"}])",
        HTTPHeaderFields { { "Content-Type", "application/json" } });
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.json, Value::dict({
        { "api.kalvor.test", Value::dict({ { "Ips", Value::array({ "127.0.0.2", "127.0.0.3" }) }, { "ttl", 120 } }) },
        { "mqtt.kalvor.test", Value::dict({ { "Ips", Value::array({ "127.0.0.4" }) }, { "ttl", 60 } }) },
    }));
    auto recorded = cloud.receivedCalls("/v1/dns_query");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_NE(recorded[0].body.find("unknown.kalvor.test"), std::string::npos);

    EXPECT_EQ(client->raw("POST", cloud.url("/v1/dns_query"), R"({"domain":"x"})").status, 400);
    cloud.injectFault(CloudFault::make("/v1/dns_query", CloudFault::Kind::ArrayReply));
    EXPECT_TRUE(client->raw("POST", cloud.url("/v1/dns_query"), "[]").json.isArray());
}

TEST_F(LocalCloudServices, PinListNamesTheCertificateTheServerPresents)
{
    auto empty = client->raw("POST", cloud.url("/v1/certs_query"), "[{}]");
    EXPECT_EQ(empty.json, Value(Value::Array {}));

    ASSERT_TRUE(cloud.pinServerCertificate());
    CloudServerIdentity identity = cloud.serverIdentity();
    EXPECT_EQ(identity.sha256, sha256Hex(identity.certificateDer));
    auto pins = client->raw("POST", cloud.url("/v1/certs_query"), "[{}]");
    ASSERT_EQ(pins.json.count(), cloud.hostNames().size());
    EXPECT_EQ(pins.json[0]["domain"].stringValue(), cloud.apiHost());
    EXPECT_EQ(pins.json[0]["certs"][0]["sha256"].stringValue(), identity.sha256);
    EXPECT_NEAR(pins.json[0]["certs"][0]["eTime"].doubleValue(), identity.notAfter, 1);
    EXPECT_GT(identity.notAfter, Clock::current().wallNow());
}

// A client that pins the digest the cloud lists gets through; after the
// cloud rotates its certificate the same pin refuses it.
TEST_F(LocalCloudServices, PinningAcceptsTheRightCertificateAndRefusesAnother)
{
    std::string pinned = cloud.serverIdentity().sha256;
    auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
    config.setAdditionalTrustedCertificatesPEM(cloud.caCertificatePem());
    config.setHostAddressOverrides(cloud.hostAddressOverrides());
    std::vector<std::string> seen;
    config.setServerTrustHandler([&](const NSURLServerTrust& trust) {
        std::string digest = sha256Hex(trust.certificateChain.front());
        seen.push_back(digest);
        return digest == pinned;
    });
    auto session = NSURLSession::sessionWithConfiguration(config);
    auto post = [&] {
        auto request = NSMutableURLRequest::requestWithURL(cloud.url("/v1/certs_query"));
        request->setHTTPMethod("POST");
        request->setHTTPBody(bytesFromString("[{}]"));
        std::optional<NSError> result;
        bool done = false;
        session
            ->dataTaskWithRequest_completionHandler(request,
                [&](const Bytes&, const std::shared_ptr<NSURLResponse>&, const std::optional<NSError>& error) {
                    result = error;
                    done = true;
                })
            ->resume();
        NSRunLoop::runUntil([&] { return done; }, 30);
        return result;
    };

    EXPECT_FALSE(post());
    ASSERT_TRUE(cloud.rotateServerIdentity());
    EXPECT_NE(cloud.serverIdentity().sha256, pinned);
    auto refused = post();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code(), NSURLErrorServerCertificateUntrusted);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], cloud.serverIdentity().sha256);
    EXPECT_EQ(cloud.receivedCount("/v1/certs_query"), 1u) << "the refused connection sent nothing";
}

// A cloud that keeps connections open, so a client may reuse them.
class LocalCloudKeptConnections : public CloudTestFixture {
protected:
    LocalCloudKeptConnections()
        : CloudTestFixture(LocalCloudOptions { .keepAliveSeconds = 30 })
    {
    }

    struct Pinned {
        std::shared_ptr<NSURLSession> session;
        std::shared_ptr<std::atomic<int>> asked = std::make_shared<std::atomic<int>>(0);
    };

    // A session that accepts only the certificate of `digest`; `trustCloud`
    // false leaves it with the system's authorities alone.
    Pinned pinnedSession(std::string digest, bool trustCloud = true)
    {
        Pinned pinned;
        auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
        if (trustCloud)
            config.setAdditionalTrustedCertificatesPEM(cloud.caCertificatePem());
        config.setHostAddressOverrides(cloud.hostAddressOverrides());
        config.setServerTrustHandler([asked = pinned.asked, digest = std::move(digest)](const NSURLServerTrust& trust) {
            ++*asked;
            return sha256Hex(trust.certificateChain.front()) == digest;
        });
        pinned.session = NSURLSession::sessionWithConfiguration(config);
        return pinned;
    }

    std::optional<NSError> post(const std::shared_ptr<NSURLSession>& session)
    {
        auto request = NSMutableURLRequest::requestWithURL(cloud.url("/v1/certs_query"));
        request->setHTTPMethod("POST");
        request->setHTTPBody(bytesFromString("[{}]"));
        auto result = std::make_shared<std::optional<NSError>>();
        auto done = std::make_shared<bool>(false);
        session
            ->dataTaskWithRequest_completionHandler(request,
                [result, done](const Bytes&, const std::shared_ptr<NSURLResponse>&, const std::optional<NSError>& error) {
                    *result = error;
                    *done = true;
                })
            ->resume();
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return *done; }, 30));
        return *result;
    }
};

TEST_F(LocalCloudKeptConnections, ASessionReusesTheConnectionItsHandlerAccepted)
{
    std::string digest = cloud.serverIdentity().sha256;
    auto first = pinnedSession(digest);
    EXPECT_FALSE(post(first.session));
    EXPECT_FALSE(post(first.session));
    EXPECT_EQ(*first.asked, 1) << "the second call made a new handshake";

    auto second = pinnedSession(digest);
    EXPECT_FALSE(post(second.session));
    EXPECT_EQ(*second.asked, 1) << "another session is asked on its own connection";

    auto foreign = pinnedSession(digest, false);
    auto refused = post(foreign.session);
    ASSERT_TRUE(refused) << "a session that does not trust the cloud's authority got a checked connection";
    EXPECT_EQ(refused->code(), NSURLErrorServerCertificateUntrusted);
    EXPECT_EQ(*foreign.asked, 0);

    EXPECT_FALSE(post(first.session));
    EXPECT_EQ(*first.asked, 1);
    EXPECT_EQ(cloud.receivedCount("/v1/certs_query"), 4u);
    first.session->invalidateAndCancel();
    second.session->invalidateAndCancel();
}

// A rotation closes the connections kept under the old certificate; every
// new connection meets its pin, and a refused one is never reused.
TEST_F(LocalCloudKeptConnections, ARotatedCertificateMeetsThePinOnEveryNewConnection)
{
    std::string oldDigest = cloud.serverIdentity().sha256;
    auto early = pinnedSession(oldDigest);
    EXPECT_FALSE(post(early.session));
    ASSERT_TRUE(cloud.rotateServerIdentity());
    auto afterRotation = post(early.session);
    ASSERT_TRUE(afterRotation) << "the connection checked before the rotation served again";
    EXPECT_EQ(afterRotation->code(), NSURLErrorServerCertificateUntrusted);
    EXPECT_EQ(*early.asked, 2) << "the new certificate did not meet the pin";

    auto stale = pinnedSession(oldDigest);
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto refused = post(stale.session);
        ASSERT_TRUE(refused) << "attempt " << attempt;
        EXPECT_EQ(refused->code(), NSURLErrorServerCertificateUntrusted);
    }
    EXPECT_EQ(*stale.asked, 2);

    auto updated = pinnedSession(cloud.serverIdentity().sha256);
    EXPECT_FALSE(post(updated.session));
    EXPECT_FALSE(post(updated.session));
    EXPECT_EQ(*updated.asked, 1);
    EXPECT_EQ(cloud.receivedCount("/v1/certs_query"), 3u);
    early.session->invalidateAndCancel();
    updated.session->invalidateAndCancel();
}

TEST_F(LocalCloudServices, StorageTakesOnlyUploadsItSigned)
{
    signIn();
    auto sign = client->call("jarvo.m.storage.upload.sign", "2.0",
        Value::dict({ { "uploadFileName", "../../etc/head pic.png" }, { "type", "image" }, { "method", "PUT" }, { "biz", "head" } }));
    ASSERT_TRUE(sign.envelope["success"].boolValue()) << sign.envelope.toJSON();
    const Value& result = sign.envelope["result"];
    std::string url = result["url"].stringValue();
    std::string cloudKey = result["cloudKey"].stringValue();
    EXPECT_EQ(result["headers"], Value::dict({ { "Content-Type", "image" } }));
    EXPECT_TRUE(cloudKey.starts_with("head/")) << cloudKey;
    EXPECT_EQ(cloudKey.find(".."), std::string::npos) << cloudKey;
    EXPECT_EQ(cloudKey.find(' '), std::string::npos) << cloudKey;
    EXPECT_NE(url.find("/storage/" + cloudKey + "?expires="), std::string::npos) << url;

    HTTPHeaderFields headers { { "Content-Type", "image" } };
    struct Case {
        const char* name;
        std::string url;
        HTTPHeaderFields headers;
        int status;
    };
    std::string otherKey = url;
    otherKey.replace(otherKey.find(cloudKey), cloudKey.size(), "head/other.png");
    std::string badSignature = url;
    badSignature.back() = badSignature.back() == '0' ? '1' : '0';
    const Case cases[] = {
        { "another content type", url, HTTPHeaderFields { { "Content-Type", "text/plain" } }, 403 },
        { "another path", otherKey, headers, 403 },
        { "a changed signature", badSignature, headers, 403 },
        { "no signature", cloud.url("/storage/" + cloudKey), headers, 403 },
        { "the signed upload", url, headers, 200 },
    };
    for (const auto& c : cases) {
        auto put = client->raw("PUT", c.url, "PNG-BYTES", c.headers);
        EXPECT_EQ(put.status, c.status) << c.name << ": " << put.body;
    }
    EXPECT_EQ(cloud.storedObject(cloudKey), bytesFromString("PNG-BYTES"));
    EXPECT_FALSE(cloud.storedObject("head/other.png"));
    EXPECT_EQ(client->raw("GET", cloud.url("/storage/" + cloudKey), "").body, "PNG-BYTES");

    cloud.setClockSkew(LocalCloud::kStorageUrlLifetime + 1);
    EXPECT_EQ(client->raw("PUT", url, "LATE", headers).status, 403) << "an expired address";
}

TEST_F(LocalCloudServices, UploadSigningNeedsASession)
{
    auto reply = client->call("jarvo.m.storage.upload.sign", "2.0", Value::dict({ { "uploadFileName", "a.png" } }));
    EXPECT_EQ(reply.envelope["errorCode"].stringValue(), "USER_SESSION_LOSS");
}
