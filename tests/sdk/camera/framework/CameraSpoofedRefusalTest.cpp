// A clear Refuse that is not the camera's own (sent by a LAN host that sees
// the clear session id) does not break a connect; the camera's own still
// ends it long before the connect's deadline.

#include "tests/sdk/camera/framework/CameraLinkFixture.h"

#include <optional>

#include "platform/foundation/PeerActivity.h"
#include "platform/net/JVAsyncUdpSocket.h"
#include "sdk/camera/framework/JVLinkClient.h"
#include "tests/support/ClockWaits.h"

namespace {

enum class Spoof { BeforeChallenge, BeforeAccept, FromAnotherAddress };

// Carries the client's datagrams to camsim's UDP port and back, and sends
// the client one Refuse of its own: from the address the client sent to
// (a host that also forges its source), or from another one.
class SpoofingRelay : public JVAsyncUdpSocketDelegate, public std::enable_shared_from_this<SpoofingRelay> {
public:
    static std::shared_ptr<SpoofingRelay> start(std::uint16_t cameraPort, Spoof spoof)
    {
        auto relay = std::shared_ptr<SpoofingRelay>(new SpoofingRelay(cameraPort, spoof));
        for (auto* socket : { &relay->m_front, &relay->m_back, &relay->m_stranger }) {
            *socket = JVAsyncUdpSocket::create(relay, DispatchQueue::main());
            EXPECT_TRUE((*socket)->bindToPort(0) && (*socket)->beginReceiving());
        }
        return relay;
    }
    ~SpoofingRelay() override
    {
        for (auto& socket : { m_front, m_back, m_stranger }) {
            socket->setDelegate({});
            socket->closeAfterSending();
        }
    }
    std::uint16_t port() const { return m_front->localPort(); }
    bool spoofed() const { return m_spoofed; }
    // The connect ended: nothing more is awaited (a Bye goes unanswered).
    void release()
    {
        m_released = true;
        m_answerDue.reset();
    }

    void udpSocket_didReceiveData(JVAsyncUdpSocket& socket, const Bytes& data, const std::string& host,
        std::uint16_t port) override
    {
        if (&socket == m_back.get()) {
            m_front->sendData(data, m_clientHost, m_clientPort);
            return;
        }
        if (&socket != m_front.get())
            return;
        m_clientHost = host;
        m_clientPort = port;
        auto packet = JVLinkPacket::parse(data);
        if (packet && !m_spoofed && packet->type == (m_spoof == Spoof::BeforeAccept ? JVLinkPacket::Type::Proof : JVLinkPacket::Type::Hello)) {
            m_spoofed = true;
            JVLinkPacket refuse { JVLinkPacket::Type::Refuse, packet->session, 0,
                JVLinkRefusal { JVLinkCode::kBusy, "busy" }.encode() };
            (m_spoof == Spoof::FromAnotherAddress ? m_stranger : m_front)->sendData(refuse.encode(), host, port);
        }
        // Until the client speaks again, what camsim makes of this is under
        // way: the test's clock waits for it.
        m_answerDue.reset();
        if (!m_released)
            m_answerDue.emplace(PeerLink::Lan);
        m_back->sendData(data, "127.0.0.1", m_cameraPort);
    }

private:
    SpoofingRelay(std::uint16_t cameraPort, Spoof spoof)
        : m_cameraPort(cameraPort), m_spoof(spoof)
    {
    }
    std::uint16_t m_cameraPort;
    Spoof m_spoof;
    bool m_spoofed { false };
    bool m_released { false };
    std::string m_clientHost;
    std::uint16_t m_clientPort { 0 };
    std::optional<PeerActivity::Hold> m_answerDue;
    std::shared_ptr<JVAsyncUdpSocket> m_front, m_back, m_stranger;
};

struct Connect {
    int code { 1 };
    double took { 0 };
};

Connect connectOnMain(ManualClock& clock, const JVLinkCandidate& candidate, const std::string& cameraId,
    const std::string& password, SpoofingRelay* relay = nullptr)
{
    auto client = JVLinkClient::create(DispatchQueue::main(), {});
    auto code = std::make_shared<int>(1);
    double started = clock.monotonicNow();
    client->connect({ .candidates = { candidate }, .cameraId = cameraId,
                        .credential = CamSimProcess::credential(password, kLocalKey) },
        [code](int c) { *code = c; });
    EXPECT_TRUE(testsupport::waitMovingClock(clock, [&] { return *code != 1; }, 0.05, 60));
    Connect result { *code, clock.monotonicNow() - started };
    if (relay)
        relay->release();
    client->close();
    testsupport::settleWork();
    return result;
}

} // namespace

TEST_F(CameraLinkTest, ARefuseFromAnyoneButTheCameraLeavesTheConnectStanding)
{
    auto clock = ManualClock::install(1797796800);
    auto udpPort = std::uint16_t(s_camsim->cameraPorts("cam_std")["udp"].intValue());
    struct Case {
        const char* what;
        Spoof spoof;
    };
    const Case cases[] = {
        { "a Refuse ahead of the camera's Challenge", Spoof::BeforeChallenge },
        { "a Refuse ahead of the camera's Accept", Spoof::BeforeAccept },
        { "a Refuse from another address", Spoof::FromAnotherAddress },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto relay = SpoofingRelay::start(udpPort, c.spoof);
        auto result = connectOnMain(*clock, { JVLinkCandidate::Kind::Udp, "127.0.0.1", relay->port() }, "JVCS-000001", "pw-std",
            relay.get());
        EXPECT_TRUE(relay->spoofed());
        EXPECT_EQ(result.code, JVLinkCode::kOk);
    }
}

TEST_F(CameraLinkTest, TheCamerasOwnRefuseEndsTheConnectWithinItsGrace)
{
    auto clock = ManualClock::install(1797796800);
    auto udpPort = std::uint16_t(s_camsim->cameraPorts("cam_bat")["udp"].intValue());
    struct Case {
        const char* what;
        const char* fault;
        int code;
    };
    const Case cases[] = {
        { "a busy camera", "busy", JVLinkCode::kBusy },
        { "a sleeping camera", "sleep", JVLinkCode::kSleeping },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(s_camsim->control("cam_bat", Value::dict({ { c.fault, true } })).isNil());
        auto result = connectOnMain(*clock, { JVLinkCandidate::Kind::Udp, "127.0.0.1", udpPort }, "JVCS-000004", "pw-bat");
        ASSERT_FALSE(s_camsim->control("cam_bat", Value::dict({ { c.fault, false } })).isNil());
        EXPECT_EQ(result.code, c.code);
        EXPECT_GE(result.took, JVLinkClient::kRefuseGraceSeconds);
        // The clock steps while the test waits for camsim, so the end lands
        // a step or two past the grace on a busy machine: the point is the
        // connect's deadline, which it must end far short of.
        EXPECT_LT(result.took, JVLinkClient::kConnectSeconds / 2) << "long before the connect's deadline";
    }
}
