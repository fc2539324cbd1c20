#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tests/tools/cloud/PinnedCloudCalls.h"

// Named, not anonymous: this file shares a unity unit with other cloud
// tests.
namespace cloudkept {

// More than loopback's socket buffers take in before the cloud reads the
// headers, so the client is still sending when its connection ends.
constexpr std::size_t kLongBody = 2 << 20;

// The cloud as tests start it: idle connections kept for the next call.
class LocalCloudKeptConnection : public CloudTestFixture, protected PinnedCloudCalls {
protected:
    std::string identity() const
    {
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/cloud pins";
    }

    std::optional<NSError> post(Bytes body = bytesFromString("[{}]"))
    {
        return postTo(cloud, identity(), std::move(body));
    }

    std::vector<std::string> outcomes(const std::string& path)
    {
        std::vector<std::string> seen;
        for (const auto& call : cloud.receivedCalls(path))
            seen.push_back(call.outcome == "fault:closed" ? "closed" : call.outcome.starts_with("fault:") ? "fault" : "served");
        return seen;
    }
};

TEST_F(LocalCloudKeptConnection, CallsFromNewSessionsShareOneConnectionEachHandlerCheckingIt)
{
    std::string digest = cloud.serverIdentity().sha256;
    pin({ digest });
    std::size_t fullBefore = cloud.fullHandshakes();
    for (int call = 0; call < 3; ++call)
        ASSERT_FALSE(post());
    EXPECT_EQ(cloud.fullHandshakes() - fullBefore, 1u);
    EXPECT_EQ(cloud.resumedHandshakes(), 0u);
    EXPECT_EQ(seen(), (std::vector<std::string>(3, digest))) << "each session's handler is asked";
    EXPECT_EQ(cloud.receivedCount("/v1/certs_query"), 3u);
}

TEST_F(LocalCloudKeptConnection, RefreshedPinsRefuseTheKeptConnection)
{
    std::string digest = cloud.serverIdentity().sha256;
    pin({ digest });
    ASSERT_FALSE(post());
    pin({ std::string(64, 'a') });
    auto refused = post();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code(), NSURLErrorServerCertificateUntrusted);
    EXPECT_EQ(cloud.receivedCount("/v1/certs_query"), 1u) << "a refused connection carried the request";
    pin({ digest });
    ASSERT_FALSE(post());
    EXPECT_EQ(cloud.receivedCount("/v1/certs_query"), 2u);
}

// A kept connection showed the old certificate: after a rotation the next
// call's handler meets the new one.
TEST_F(LocalCloudKeptConnection, ARotatedCertificateReachesTheNextCallsHandler)
{
    std::string oldDigest = cloud.serverIdentity().sha256;
    pin({ oldDigest });
    ASSERT_FALSE(post());
    ASSERT_TRUE(cloud.rotateServerIdentity());
    std::string newDigest = cloud.serverIdentity().sha256;
    ASSERT_NE(newDigest, oldDigest);
    pin({ oldDigest, newDigest });
    ASSERT_FALSE(post());
    EXPECT_EQ(seen().back(), newDigest);
    EXPECT_EQ(cloud.receivedCount("/v1/certs_query"), 2u);

    pin({ oldDigest });
    auto refused = post();
    ASSERT_TRUE(refused) << "a call went through under the old pins";
    EXPECT_EQ(refused->code(), NSURLErrorServerCertificateUntrusted);
}

// A dropped connection fails the call it meets even when the client had a
// connection kept: the drop meets a fresh one.
TEST_F(LocalCloudKeptConnection, ADroppedConnectionFailsTheCallThatMeetsIt)
{
    pin({ cloud.serverIdentity().sha256 });
    ASSERT_FALSE(post());
    cloud.injectFault(CloudFault::make("/v1/certs_query", CloudFault::Kind::DropConnection));
    auto dropped = post();
    ASSERT_TRUE(dropped) << "the dropped call went through";
    EXPECT_EQ(dropped->code(), NSURLErrorNetworkConnectionLost) << dropped->description();
    ASSERT_FALSE(post());
    EXPECT_EQ(cloud.receivedCount("/v1/certs_query"), 3u);
}

// The cloud closes a kept connection as a call goes out on it: nothing of
// the call was served, so it goes again, once, on a new connection. A short
// body waits for its reply when the connection ends; a long one is still
// being sent, and its next write, not a read, meets the end most times, so
// a few rounds make sure that way is met.
TEST_F(LocalCloudKeptConnection, ACallOnAKeptConnectionClosedUnderItGoesAgainOnANewOne)
{
    const struct {
        const char* what;
        std::size_t bodySize;
        int rounds;
    } cases[] = { { "a short body", 4, 1 }, { "a body still being sent", kLongBody, 6 } };
    pin({ cloud.serverIdentity().sha256 });
    ASSERT_FALSE(post());
    for (const auto& tc : cases) {
        for (int round = 0; round < tc.rounds; ++round) {
            SCOPED_TRACE(std::string(tc.what) + ", round " + std::to_string(round));
            std::size_t before = cloud.receivedCount("/v1/certs_query");
            std::size_t handshakes = cloud.fullHandshakes() + cloud.resumedHandshakes();
            cloud.injectFault(CloudFault::make("/v1/certs_query", CloudFault::Kind::CloseUnread));
            auto sent = post(Bytes(tc.bodySize, '['));
            EXPECT_FALSE(sent) << sent->description();
            auto calls = cloud.receivedCalls("/v1/certs_query");
            ASSERT_EQ(calls.size(), before + 2);
            EXPECT_EQ(calls[before].outcome, "fault:closed");
            EXPECT_FALSE(calls[before + 1].outcome.starts_with("fault:")) << calls[before + 1].outcome;
            EXPECT_EQ(cloud.fullHandshakes() + cloud.resumedHandshakes(), handshakes + 1)
                << "sent again on one new connection";
            ASSERT_FALSE(post()) << "the new connection is kept";
            EXPECT_EQ(cloud.fullHandshakes() + cloud.resumedHandshakes(), handshakes + 1);
        }
    }
}

// The call sent again meets the same close on its new connection: it fails
// there and is not sent a third time.
TEST_F(LocalCloudKeptConnection, ACallClosedOnItsNewConnectionTooFails)
{
    pin({ cloud.serverIdentity().sha256 });
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        ASSERT_FALSE(post());
        std::size_t before = cloud.receivedCount("/v1/certs_query");
        cloud.injectFault(CloudFault::make("/v1/certs_query", CloudFault::Kind::CloseUnread).repeat(3));
        auto failed = post(Bytes(kLongBody, '['));
        ASSERT_TRUE(failed) << "a call through two closed connections";
        EXPECT_EQ(failed->code(), NSURLErrorNetworkConnectionLost) << failed->description();
        auto seen = outcomes("/v1/certs_query");
        EXPECT_EQ(std::vector<std::string>(seen.begin() + std::ptrdiff_t(before), seen.end()),
            (std::vector<std::string> { "closed", "closed" }));
        cloud.clearFaults();
    }
}

// A reply began on the kept connection: the call was served, and is never
// sent again however the connection ends.
TEST_F(LocalCloudKeptConnection, AReplyCutShortOnAKeptConnectionFailsTheCall)
{
    pin({ cloud.serverIdentity().sha256 });
    ASSERT_FALSE(post());
    cloud.injectFault(CloudFault::make("/v1/certs_query", CloudFault::Kind::CutReply));
    auto cut = post();
    ASSERT_TRUE(cut) << "a call whose reply was cut short";
    EXPECT_EQ(cut->code(), NSURLErrorNetworkConnectionLost) << cut->description();
    EXPECT_EQ(outcomes("/v1/certs_query"), (std::vector<std::string> { "served", "fault" }));
}

TEST_F(LocalCloudKeptConnection, KeyExchangeOffersX25519FirstAndTakesIt)
{
    pin({ cloud.serverIdentity().sha256 });
    ASSERT_FALSE(post());
    auto calls = cloud.receivedCalls("/v1/certs_query");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].tlsGroup, "x25519");
    EXPECT_TRUE(calls[0].tlsOfferedGroups.starts_with("x25519,")) << calls[0].tlsOfferedGroups;
    EXPECT_NE(calls[0].tlsOfferedGroups.find("secp256r1"), std::string::npos) << "a NIST curve is still offered";
}

// A client that offers only a NIST curve still gets through.
TEST_F(LocalCloudKeptConnection, ANISTCurveStaysAccepted)
{
    const struct {
        const char* offered;
        int negotiated;
    } cases[] = { { "P-256", NID_X9_62_prime256v1 }, { "P-384", NID_secp384r1 } };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.offered);
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(cloud.port());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
        ASSERT_EQ(SSL_CTX_set1_groups_list(ctx, tc.offered), 1);
        SSL* ssl = SSL_new(ctx);
        SSL_set_fd(ssl, fd);
        SSL_set_tlsext_host_name(ssl, cloud.apiHost().c_str());
        EXPECT_EQ(SSL_connect(ssl), 1);
        EXPECT_EQ(SSL_get_negotiated_group(ssl), tc.negotiated);
        SSL_shutdown(ssl);
        SSL_free(ssl);
        SSL_CTX_free(ctx);
        ::close(fd);
    }
}

// One TLS connection of its own, kept between its requests.
class KeptLink {
public:
    KeptLink(std::uint16_t port, const std::string& host)
        : m_host(host)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_fd < 0)
            return;
        // A call the cloud never answers fails the test instead of hanging it.
        timeval limit { 10, 0 };
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return;
        m_ctx = SSL_CTX_new(TLS_client_method());
        m_ssl = SSL_new(m_ctx);
        SSL_set_fd(m_ssl, m_fd);
        SSL_set_tlsext_host_name(m_ssl, host.c_str());
        m_up = SSL_connect(m_ssl) == 1;
    }
    KeptLink(const KeptLink&) = delete;
    KeptLink& operator=(const KeptLink&) = delete;
    ~KeptLink()
    {
        if (m_ssl) {
            SSL_shutdown(m_ssl);
            SSL_free(m_ssl);
        }
        if (m_ctx)
            SSL_CTX_free(m_ctx);
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // The status line of the reply to one request, its body read past;
    // empty when the connection ended first.
    std::string call()
    {
        if (!m_up)
            return {};
        std::string request = "GET /kept-link HTTP/1.1\r\nHost: " + m_host + "\r\n\r\n";
        if (SSL_write(m_ssl, request.data(), int(request.size())) != int(request.size()))
            return {};
        std::string reply;
        std::size_t end = std::string::npos;
        while ((end = reply.find("\r\n\r\n")) == std::string::npos)
            if (!readMore(reply))
                return {};
        std::size_t length = 0;
        if (auto at = lower(reply.substr(0, end)).find("content-length:"); at != std::string::npos)
            length = std::stoul(reply.substr(at + 15));
        while (reply.size() < end + 4 + length)
            if (!readMore(reply))
                return {};
        return reply.substr(0, reply.find("\r\n"));
    }

private:
    static std::string lower(std::string text)
    {
        for (auto& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    bool readMore(std::string& into)
    {
        char buffer[4096];
        int n = SSL_read(m_ssl, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        into.append(buffer, std::size_t(n));
        return true;
    }

    std::string m_host;
    int m_fd { -1 };
    SSL_CTX* m_ctx { nullptr };
    SSL* m_ssl { nullptr };
    bool m_up { false };
};

// A world's programs keep more connections than a small machine has cores;
// each waits on its kept one and must find it still served, or a call sent
// as the cloud closes it is lost.
TEST_F(LocalCloudKeptConnection, KeptConnectionsOfAWholeWorldStayServed)
{
    constexpr std::size_t kLinks = 24;
    std::vector<std::unique_ptr<KeptLink>> links;
    for (std::size_t i = 0; i < kLinks; ++i) {
        links.push_back(std::make_unique<KeptLink>(cloud.port(), cloud.apiHost()));
        ASSERT_TRUE(links.back()->call().starts_with("HTTP/1.1 ")) << "link " << i;
    }
    for (std::size_t i = 0; i < kLinks; ++i)
        EXPECT_TRUE(links[i]->call().starts_with("HTTP/1.1 ")) << "link " << i << " lost its second call";
}

} // namespace cloudkept
