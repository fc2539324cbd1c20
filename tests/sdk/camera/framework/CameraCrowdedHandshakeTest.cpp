// A stranger on another host who floods the camera with Hellos from many
// ports while a viewer's handshake is under way (between the camera's
// Challenge and the viewer's Proof) takes only its own places among the
// connects waiting at the camera: the viewer connects.

#include "tests/sdk/camera/framework/CameraLinkFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

#include "platform/foundation/PeerActivity.h"
#include "platform/net/JVAsyncUdpSocket.h"
#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/camera/framework/JVLinkClient.h"
#include "sdk/camera/framework/link/JVLinkHandshake.h"
#include "tests/support/ClockWaits.h"

namespace {

// Hellos of sessions of its own, each from a port of its own on 127.0.0.2.
class Stranger {
public:
    explicit Stranger(std::uint16_t cameraPort) : m_cameraPort(cameraPort) { }
    ~Stranger()
    {
        for (int fd : m_fds)
            ::close(fd);
    }
    // Sends `count` Hellos and waits for the camera's answer to each; the
    // number answered with a Challenge.
    int flood(int count)
    {
        int challenged = 0;
        for (int i = 0; i < count; ++i) {
            int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            if (fd < 0)
                return challenged;
            m_fds.push_back(fd);
            sockaddr_in mine {};
            mine.sin_family = AF_INET;
            mine.sin_addr.s_addr = inet_addr("127.0.0.2");
            if (::bind(fd, reinterpret_cast<sockaddr*>(&mine), sizeof mine) != 0)
                return challenged;
            JVLinkHello hello { "JVCS-000001", JVLinkKeyPair::generate().publicKey, JVCoreCrypto::randomBytes(16) };
            Bytes packet = JVLinkPacket { JVLinkPacket::Type::Hello, std::uint32_t(0x5000 + i), 0, hello.encode() }.encode();
            sockaddr_in to {};
            to.sin_family = AF_INET;
            to.sin_port = htons(m_cameraPort);
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) != ssize_t(packet.size()))
                return challenged;
            // The camera's answer, so each Hello has been heard before the
            // viewer goes on.
            pollfd p { fd, POLLIN, 0 };
            if (::poll(&p, 1, 5000) != 1)
                return challenged;
            std::uint8_t buffer[1500];
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return challenged;
            auto answer = JVLinkPacket::parse(Bytes(buffer, buffer + n));
            if (answer && answer->type == JVLinkPacket::Type::Challenge)
                ++challenged;
        }
        return challenged;
    }

private:
    std::uint16_t m_cameraPort;
    std::vector<int> m_fds;
};

// Carries the viewer's datagrams to camsim and back; when the camera's
// Challenge comes, the stranger floods the camera before the viewer sees it.
class CrowdingRelay : public JVAsyncUdpSocketDelegate, public std::enable_shared_from_this<CrowdingRelay> {
public:
    static std::shared_ptr<CrowdingRelay> start(std::uint16_t cameraPort, int hellos)
    {
        auto relay = std::shared_ptr<CrowdingRelay>(new CrowdingRelay(cameraPort, hellos));
        for (auto* socket : { &relay->m_front, &relay->m_back }) {
            *socket = JVAsyncUdpSocket::create(relay, DispatchQueue::main());
            EXPECT_TRUE((*socket)->bindToPort(0) && (*socket)->beginReceiving());
        }
        return relay;
    }
    ~CrowdingRelay() override
    {
        for (auto& socket : { m_front, m_back }) {
            socket->setDelegate({});
            socket->closeAfterSending();
        }
    }
    std::uint16_t port() const { return m_front->localPort(); }
    int challenged() const { return m_challenged; }
    void release()
    {
        m_released = true;
        m_answerDue.reset();
    }

    void udpSocket_didReceiveData(JVAsyncUdpSocket& socket, const Bytes& data, const std::string& host,
        std::uint16_t port) override
    {
        if (&socket == m_back.get()) {
            m_answerDue.reset();
            auto packet = JVLinkPacket::parse(data);
            if (packet && packet->type == JVLinkPacket::Type::Challenge && m_challenged < 0)
                m_challenged = m_stranger.flood(m_hellos);
            m_front->sendData(data, m_clientHost, m_clientPort);
            return;
        }
        if (&socket != m_front.get())
            return;
        m_clientHost = host;
        m_clientPort = port;
        m_answerDue.reset();
        if (!m_released)
            m_answerDue.emplace(PeerLink::Lan);
        m_back->sendData(data, "127.0.0.1", m_cameraPort);
    }

private:
    CrowdingRelay(std::uint16_t cameraPort, int hellos) : m_cameraPort(cameraPort), m_hellos(hellos), m_stranger(cameraPort) { }
    std::uint16_t m_cameraPort;
    int m_hellos;
    Stranger m_stranger;
    int m_challenged { -1 };
    bool m_released { false };
    std::string m_clientHost;
    std::uint16_t m_clientPort { 0 };
    std::optional<PeerActivity::Hold> m_answerDue;
    std::shared_ptr<JVAsyncUdpSocket> m_front, m_back;
};

} // namespace

TEST_F(CameraLinkTest, AStrangersHellosFromManyPortsDuringTheHandshakeDoNotEndTheViewersConnect)
{
    auto clock = ManualClock::install(1797796800);
    auto udpPort = std::uint16_t(s_camsim->cameraPorts("cam_std")["udp"].intValue());
    // Twice as many as the camera keeps waiting in all.
    auto relay = CrowdingRelay::start(udpPort, int(2 * 8));
    auto client = JVLinkClient::create(DispatchQueue::main(), {});
    auto code = std::make_shared<int>(1);
    client->connect({ .candidates = { { JVLinkCandidate::Kind::Udp, "127.0.0.1", relay->port() } }, .cameraId = "JVCS-000001",
                        .credential = CamSimProcess::credential("pw-std", kLocalKey) },
        [code](int c) { *code = c; });
    EXPECT_TRUE(testsupport::waitMovingClock(*clock, [&] { return *code != 1; }, 0.05, 60));
    relay->release();
    EXPECT_EQ(relay->challenged(), 16) << "the camera heard and answered every stranger's Hello first";
    EXPECT_EQ(*code, JVLinkCode::kOk);
    client->close();
    testsupport::settleWork();
    EXPECT_TRUE(NSRunLoop::runUntil(
        [] { return s_camsim->control("cam_std", Value::dict())["sessions"].intValue() == 0; }, 30))
        << "the viewer's session went with its bye";
}
