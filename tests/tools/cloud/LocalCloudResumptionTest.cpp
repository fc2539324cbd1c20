#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>

#include "platform/foundation/Dispatch.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tests/tools/cloud/PinnedCloudCalls.h"

// Named, not anonymous: this file shares a unity unit with other cloud
// tests.
namespace cloudresumption {

// "Connection: close" on every reply, so every call is a new connection.
class LocalCloudResumption : public CloudTestFixture, protected PinnedCloudCalls {
protected:
    LocalCloudResumption()
        : CloudTestFixture(LocalCloudOptions { .keepAliveSeconds = 0 })
    {
    }

    std::string identity(const std::string& name) const
    {
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/" + name;
    }

    std::optional<NSError> post(const std::string& trustIdentity)
    {
        return postTo(cloud, trustIdentity);
    }

    std::vector<bool> resumedCalls()
    {
        std::vector<bool> resumed;
        for (const auto& call : cloud.receivedCalls("/v1/certs_query"))
            resumed.push_back(call.tlsResumed);
        return resumed;
    }
};

TEST_F(LocalCloudResumption, CallsFromNewSessionsResumeTheCloudsTLSSession)
{
    std::string digest = cloud.serverIdentity().sha256;
    pin({ digest });
    std::size_t fullBefore = cloud.fullHandshakes();
    for (int call = 0; call < 3; ++call)
        ASSERT_FALSE(post(identity("cloud pins")));
    EXPECT_EQ(cloud.fullHandshakes() - fullBefore, 1u);
    EXPECT_EQ(cloud.resumedHandshakes(), 2u);
    EXPECT_EQ(resumedCalls(), (std::vector<bool> { false, true, true }));
    EXPECT_EQ(seen(), (std::vector<std::string>(3, digest))) << "the handler is asked on every connection";
}

// Pins refreshed while a session is kept, and a rotated certificate: the
// resumed connection is refused and sends nothing; after the rotation no
// earlier session resumes, so the old pin meets the new certificate.
TEST_F(LocalCloudResumption, RefreshedPinsAndARotatedCertificateRefuse)
{
    std::string oldDigest = cloud.serverIdentity().sha256;
    std::string trustIdentity = identity("cloud pins");
    pin({ oldDigest });
    ASSERT_FALSE(post(trustIdentity));

    pin({ std::string(64, 'a') });
    auto refused = post(trustIdentity);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code(), NSURLErrorServerCertificateUntrusted);
    // The server ends its side of the handshake on its own thread.
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return cloud.resumedHandshakes() == 1; }, 30))
        << "the refused connection was not resumed";
    EXPECT_EQ(cloud.receivedCount("/v1/certs_query"), 1u) << "the refused connection sent its request";

    pin({ oldDigest });
    ASSERT_FALSE(post(trustIdentity)) << "the refused session is gone: a full handshake";
    ASSERT_FALSE(post(trustIdentity));
    EXPECT_EQ(cloud.resumedHandshakes(), 2u);

    ASSERT_TRUE(cloud.rotateServerIdentity());
    std::string newDigest = cloud.serverIdentity().sha256;
    ASSERT_NE(newDigest, oldDigest);
    auto stale = post(trustIdentity);
    ASSERT_TRUE(stale) << "a session of the old certificate resumed after the rotation";
    EXPECT_EQ(stale->code(), NSURLErrorServerCertificateUntrusted);
    EXPECT_EQ(seen().back(), newDigest) << "only a full handshake shows the new certificate";
    EXPECT_EQ(cloud.resumedHandshakes(), 2u);

    pin({ newDigest });
    ASSERT_FALSE(post(trustIdentity));
    ASSERT_FALSE(post(trustIdentity));
    EXPECT_EQ(cloud.resumedHandshakes(), 3u) << "the new certificate's session resumes";
    EXPECT_EQ(resumedCalls(), (std::vector<bool> { false, false, true, false, true }));
}

} // namespace cloudresumption
