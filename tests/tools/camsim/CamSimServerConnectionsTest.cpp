// camsim's TCP connections: a camera keeps a bounded number, a new one
// takes the place of the oldest without a proven session (one whose client
// passed its Proof), and one without a proven session closes after ten
// seconds of camsim's clock, Hellos or not. The test sees camsim's loop
// through its control socket: two answered lines there mean the loop ran
// past everything sent before them.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "sdk/base/core/JVCoreCrypto.h"
#include "tools/camsim/CamSimServer.h"
#include "tools/camsim/CamSimWire.h"

namespace {

using namespace camsim;

constexpr const char* kCameraId = "P-cam";

int connectTo(std::uint16_t port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    return fd;
}

// Whether camsim closed the connection by now (what it had sent is read
// and dropped).
bool closedByCamsim(int fd)
{
    char bytes[4096];
    for (;;) {
        ssize_t n = ::recv(fd, bytes, sizeof bytes, MSG_DONTWAIT);
        if (n == 0)
            return true;
        if (n < 0)
            return errno != EAGAIN && errno != EWOULDBLOCK;
    }
}

void sendFramed(int fd, const Bytes& packet)
{
    Bytes framed { std::uint8_t(packet.size() >> 8), std::uint8_t(packet.size()) };
    framed.insert(framed.end(), packet.begin(), packet.end());
    ASSERT_EQ(::send(fd, framed.data(), framed.size(), MSG_NOSIGNAL), ssize_t(framed.size()));
}

// One framed packet from camsim, waiting at most 10 s of real time (a
// bound for a camsim that never answers, not a wait the test relies on).
std::optional<WirePacket> receiveFramed(int fd)
{
    Bytes got;
    while (got.size() < 2 || got.size() < 2 + std::size_t((got[0] << 8) | got[1])) {
        pollfd p { fd, POLLIN, 0 };
        if (::poll(&p, 1, 10000) != 1)
            return std::nullopt;
        std::uint8_t byte;
        if (::recv(fd, &byte, 1, 0) != 1)
            return std::nullopt;
        got.push_back(byte);
    }
    return parseWire(std::span(got).subspan(2));
}

class Camsim {
public:
    Camsim()
    {
        auto profile = CamSimProfile::fromValue(Value::dict({ { "devId", "cam" }, { "p2pId", kCameraId },
            { "kind", "standard" }, { "password", "pw" }, { "localKey", "0123456789abcdef" } }));
        EXPECT_TRUE(profile);
        credential = profile->credential();
        CamSimServer::Options options;
        options.clock = [this] { return nowMs.load(); };
        server = std::make_unique<CamSimServer>(std::vector<CamSimProfile> { *profile }, options);
        auto ready = server->start();
        EXPECT_TRUE(ready) << ready.error().message();
        loop = std::thread([this] { server->run(); });
        port = std::uint16_t((*ready)["cameras"][0]["tcp"].intValue());
        control = connectTo(std::uint16_t((*ready)["control"].intValue()));
    }
    ~Camsim()
    {
        ::close(control);
        server->stop();
        loop.join();
    }

    // Returns once camsim's loop ran past all that came before the call.
    // Reports come on the control connection too: each line waits for the
    // answer that carries its own tag.
    void settled()
    {
        for (int round = 0; round < 2; ++round) {
            std::string tag = "barrier-" + std::to_string(++barriers);
            std::string line = "{\"camera\": \"cam\", \"tag\": \"" + tag + "\"}\n";
            ASSERT_EQ(::send(control, line.data(), line.size(), MSG_NOSIGNAL), ssize_t(line.size()));
            for (std::string got; got.find("\"" + tag + "\"") == std::string::npos;) {
                got.clear();
                for (char c = 0; c != '\n';) {
                    pollfd p { control, POLLIN, 0 };
                    ASSERT_EQ(::poll(&p, 1, 10000), 1) << "camsim's loop does not answer";
                    ASSERT_EQ(::recv(control, &c, 1, 0), 1);
                    got.push_back(c);
                }
            }
        }
    }

    // A Hello on `fd` for `session`; the keys to prove it when asked.
    std::optional<WireKeys> hello(int fd, std::uint32_t session, bool awaitChallenge)
    {
        auto [clientPrivate, clientPublic] = newKeyPair();
        Bytes nonce = JVCoreCrypto::randomBytes(16);
        std::string id = kCameraId;
        Bytes packet = wireHeader(kHello, session, 0);
        packet.push_back(std::uint8_t(id.size()));
        packet.insert(packet.end(), id.begin(), id.end());
        packet.insert(packet.end(), clientPublic.begin(), clientPublic.end());
        packet.insert(packet.end(), nonce.begin(), nonce.end());
        sendFramed(fd, packet);
        if (!awaitChallenge)
            return std::nullopt;
        auto challenge = receiveFramed(fd);
        if (!challenge || challenge->type != kChallenge || challenge->body.size() != 80)
            return std::nullopt;
        Bytes cameraPublic(challenge->body.begin(), challenge->body.begin() + 32);
        Bytes cameraNonce(challenge->body.begin() + 32, challenge->body.begin() + 48);
        return sessionKeys(session, id, clientPublic, nonce, cameraPublic, cameraNonce,
            *sharedSecret(clientPrivate, cameraPublic), credential);
    }

    // A viewer: Hello, Challenge, Proof, Accept on a new connection.
    int viewer(std::uint32_t session)
    {
        int fd = connectTo(port);
        auto keys = hello(fd, session, true);
        EXPECT_TRUE(keys);
        if (!keys)
            return fd;
        Bytes proof = wireHeader(kProof, session, 0);
        Bytes mine = proofOf(*keys, "client");
        proof.insert(proof.end(), mine.begin(), mine.end());
        sendFramed(fd, proof);
        auto accept = receiveFramed(fd);
        EXPECT_TRUE(accept && accept->type == kAccept);
        return fd;
    }

    std::atomic<std::int64_t> nowMs { 1797796800000 };
    std::unique_ptr<CamSimServer> server;
    std::thread loop;
    std::uint16_t port { 0 };
    int control { -1 };
    int barriers { 0 };
    std::string credential;
};

} // namespace

TEST(CamSimServerConnections, IdleConnectionsAreBoundedAndCloseWithoutASession)
{
    Camsim camsim;
    std::vector<int> fds;
    for (std::size_t i = 0; i < CamSimServer::kMaxConnectionsPerCamera; ++i) {
        fds.push_back(connectTo(camsim.port));
        camsim.settled();
        camsim.nowMs += 100; // each opened a little later than the last
    }
    EXPECT_FALSE(closedByCamsim(fds.front())) << "within the cap and not yet idle";
    // One more: the oldest without a session makes room.
    fds.push_back(connectTo(camsim.port));
    camsim.settled();
    EXPECT_TRUE(closedByCamsim(fds.front()));
    EXPECT_FALSE(closedByCamsim(fds[1]));

    // Ten seconds of camsim's clock without a session: every one closes.
    camsim.nowMs += CamSimServer::kIdleMs + 1000;
    camsim.settled();
    camsim.settled();
    for (std::size_t i = 1; i < fds.size(); ++i)
        EXPECT_TRUE(closedByCamsim(fds[i])) << i;
    for (int fd : fds)
        ::close(fd);
}

// Strangers holding every connection with a Hello every 4 s never prove
// anything: a viewer still gets in, and what it proved keeps it in.
TEST(CamSimServerConnections, HelloOnlyConnectionsAtTheCapShutNoViewerOut)
{
    Camsim camsim;
    std::vector<int> strangers;
    std::uint32_t session = 0x100;
    for (std::size_t i = 0; i < CamSimServer::kMaxConnectionsPerCamera; ++i) {
        strangers.push_back(connectTo(camsim.port));
        camsim.hello(strangers.back(), ++session, false);
        camsim.settled();
        camsim.nowMs += 100;
    }
    int viewer = camsim.viewer(0xbeef);
    camsim.settled();
    EXPECT_FALSE(closedByCamsim(viewer));
    EXPECT_TRUE(closedByCamsim(strangers.front())) << "the oldest stranger made room";

    // The strangers keep saying Hello; past ten seconds they are closed,
    // the viewer (which proved its password) is not.
    for (int round = 0; round < 3; ++round) {
        camsim.nowMs += 4000;
        for (std::size_t i = 1; i < strangers.size(); ++i)
            if (!closedByCamsim(strangers[i]))
                camsim.hello(strangers[i], ++session, false);
        camsim.settled();
        camsim.settled();
    }
    for (std::size_t i = 1; i < strangers.size(); ++i)
        EXPECT_TRUE(closedByCamsim(strangers[i])) << i;
    EXPECT_FALSE(closedByCamsim(viewer));

    for (int fd : strangers)
        ::close(fd);
    ::close(viewer);
}
