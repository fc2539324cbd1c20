// A clear Refuse or Challenge that is not the camera's own (sent by a LAN
// host that sees the clear session id, as often as it likes) does not
// break a connect or turn its time-out into another code; the camera's own
// proven Refuse still ends it long before the connect's deadline.

#include "tests/sdk/camera/framework/CameraLinkFixture.h"

#include <optional>

#include "platform/foundation/PeerActivity.h"
#include "platform/net/JVAsyncUdpSocket.h"
#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/camera/framework/JVLinkClient.h"
#include "sdk/camera/framework/link/JVLinkHandshake.h"
#include "tests/support/ClockWaits.h"

namespace {

enum class Spoof { BeforeChallenge, BeforeAccept, FromAnotherAddress, BadChallenge, AnotherHellosRefusal };

// Carries the client's datagrams to camsim's UDP port and back, and for
// each Hello (or Proof) the client sends, sends it a forged packet twice:
// from the address the client sent to (a host that also forges its
// source), or from another one.
class SpoofingRelay : public JVAsyncUdpSocketDelegate, public std::enable_shared_from_this<SpoofingRelay> {
public:
    // `holdSeconds`: the camera's answers reach the client that long (on
    // the platform clock) after its first packet, as from a slow camera.
    // `cameraSilent`: the camera answers nothing, so nothing is awaited.
    // `credential`: the camera's, for a refusal the camera made for some
    // other Hello.
    static std::shared_ptr<SpoofingRelay> start(std::uint16_t cameraPort, Spoof spoof, double holdSeconds = 0,
        bool cameraSilent = false, std::string credential = {})
    {
        auto relay = std::shared_ptr<SpoofingRelay>(new SpoofingRelay(cameraPort, spoof));
        relay->m_credential = std::move(credential);
        relay->m_holdSeconds = holdSeconds;
        relay->m_cameraSilent = cameraSilent;
        for (auto* socket : { &relay->m_front, &relay->m_back, &relay->m_stranger }) {
            *socket = JVAsyncUdpSocket::create(relay, DispatchQueue::main());
            EXPECT_TRUE((*socket)->bindToPort(0) && (*socket)->beginReceiving());
        }
        return relay;
    }
    ~SpoofingRelay() override
    {
        if (m_holdTimer)
            m_holdTimer->invalidate();
        for (auto& socket : { m_front, m_back, m_stranger }) {
            socket->setDelegate({});
            socket->closeAfterSending();
        }
    }
    std::uint16_t port() const { return m_front->localPort(); }
    // How many packets of the client's drew forgeries.
    int spoofed() const { return m_spoofed; }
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
            // camsim answered: what is left runs on the platform clock.
            m_answerDue.reset();
            if (Clock::current().monotonicNow() < m_releaseAt) {
                m_held.push_back(data);
                return;
            }
            m_front->sendData(data, m_clientHost, m_clientPort);
            return;
        }
        if (&socket != m_front.get())
            return;
        m_clientHost = host;
        m_clientPort = port;
        if (m_holdSeconds > 0 && !m_holdTimer) {
            m_releaseAt = Clock::current().monotonicNow() + m_holdSeconds;
            std::weak_ptr<SpoofingRelay> weak = weak_from_this();
            m_holdTimer = NSTimer::scheduledTimer(m_holdSeconds, false, DispatchQueue::main(), [weak] {
                if (auto self = weak.lock())
                    for (const Bytes& held : std::exchange(self->m_held, {}))
                        self->m_front->sendData(held, self->m_clientHost, self->m_clientPort);
            });
        }
        auto packet = JVLinkPacket::parse(data);
        if (packet && packet->type == (m_spoof == Spoof::BeforeAccept ? JVLinkPacket::Type::Proof : JVLinkPacket::Type::Hello)) {
            ++m_spoofed;
            // A tag that checks under no Hello of this connect.
            Bytes tag = JVCoreCrypto::randomBytes(32);
            if (m_spoof == Spoof::AnotherHellosRefusal)
                tag = JVLinkHandshake::refusalTag(m_credential, JVCoreCrypto::randomBytes(16), packet->session, JVLinkCode::kBusy);
            JVLinkPacket forged { JVLinkPacket::Type::Refuse, packet->session, 0,
                JVLinkRefusal { JVLinkCode::kBusy, tag, "busy" }.encode() };
            if (m_spoof == Spoof::BadChallenge) {
                // A Challenge keyed by no credential the client holds, the
                // same each time, as the camera repeats its own.
                if (m_challenge.publicKey.empty())
                    m_challenge = JVLinkChallenge { JVLinkKeyPair::generate().publicKey, JVCoreCrypto::randomBytes(16),
                        JVCoreCrypto::randomBytes(32) };
                forged = JVLinkPacket { JVLinkPacket::Type::Challenge, packet->session, 0, m_challenge.encode() };
            }
            for (int copy = 0; copy < 2; ++copy)
                (m_spoof == Spoof::FromAnotherAddress ? m_stranger : m_front)->sendData(forged.encode(), host, port);
        }
        // Until camsim answers (or the client speaks again), what camsim
        // makes of this is under way: the test's clock waits for it.
        m_answerDue.reset();
        if (!m_released && !m_cameraSilent)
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
    std::string m_credential;
    JVLinkChallenge m_challenge;
    int m_spoofed { 0 };
    bool m_released { false };
    std::string m_clientHost;
    std::uint16_t m_clientPort { 0 };
    std::optional<PeerActivity::Hold> m_answerDue;
    double m_holdSeconds { 0 };
    bool m_cameraSilent { false };
    double m_releaseAt { 0 };
    std::shared_ptr<NSTimer> m_holdTimer;
    std::vector<Bytes> m_held;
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
        double cameraAnswersAfter;
    };
    const Case cases[] = {
        { "a Refuse ahead of the camera's Challenge", Spoof::BeforeChallenge, 0 },
        { "a Refuse ahead of the camera's Accept", Spoof::BeforeAccept, 0 },
        { "a Refuse from another address", Spoof::FromAnotherAddress, 0 },
        // The camera's answers take longer than the grace: a Refuse said
        // once is a stranger's, not the camera's word.
        { "a Refuse ahead of a slow camera's Challenge", Spoof::BeforeChallenge, 2.5 * JVLinkClient::kRefuseGraceSeconds },
        { "a bad Challenge ahead of the camera's own", Spoof::BadChallenge, 0 },
        { "a bad Challenge ahead of a slow camera's own", Spoof::BadChallenge, 2.5 * JVLinkClient::kRefuseGraceSeconds },
        { "the camera's refusal of another Hello ahead of a slow camera's Challenge", Spoof::AnotherHellosRefusal,
            2.5 * JVLinkClient::kRefuseGraceSeconds },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto relay = SpoofingRelay::start(udpPort, c.spoof, c.cameraAnswersAfter, false,
            CamSimProcess::credential("pw-std", kLocalKey));
        auto result = connectOnMain(*clock, { JVLinkCandidate::Kind::Udp, "127.0.0.1", relay->port() }, "JVCS-000001", "pw-std",
            relay.get());
        EXPECT_GE(relay->spoofed(), 1);
        if (c.cameraAnswersAfter > 0) {
            EXPECT_GE(relay->spoofed(), 2) << "the forger repeated itself while the camera was slow";
        }
        EXPECT_EQ(result.code, JVLinkCode::kOk);
        // The Bye reached camsim: the next case finds the camera free.
        EXPECT_TRUE(NSRunLoop::runUntil(
            [] { return s_camsim->control("cam_std", Value::dict())["sessions"].intValue() == 0; }, 30));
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

// A camera that does not answer at all leaves a connect timed out, whatever
// a stranger sent meanwhile and however often: neither a bad Challenge nor
// a Refuse without the camera's tag is a wrong password or a busy camera.
TEST_F(CameraLinkTest, AStrangersPacketsToASilentCameraLeaveATimeOut)
{
    auto clock = ManualClock::install(1797796800);
    auto udpPort = std::uint16_t(s_camsim->cameraPorts("cam_std")["udp"].intValue());
    struct Case {
        const char* what;
        Spoof spoof;
    };
    const Case cases[] = {
        { "a bad Challenge", Spoof::BadChallenge },
        { "a Refuse without a tag that checks", Spoof::BeforeChallenge },
        { "the camera's refusal of another Hello", Spoof::AnotherHellosRefusal },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(s_camsim->control("cam_std", Value::dict({ { "disconnect", true } })).isNil());
        auto relay = SpoofingRelay::start(udpPort, c.spoof, 0, true, CamSimProcess::credential("pw-std", kLocalKey));
        auto result = connectOnMain(*clock, { JVLinkCandidate::Kind::Udp, "127.0.0.1", relay->port() }, "JVCS-000001",
            "pw-std", relay.get());
        ASSERT_FALSE(s_camsim->control("cam_std", Value::dict({ { "reconnect", true } })).isNil());
        EXPECT_GE(relay->spoofed(), 10) << "a forgery for every Hello the client resent";
        EXPECT_EQ(result.code, JVLinkCode::kTimeout);
        EXPECT_GE(result.took, JVLinkClient::kConnectSeconds);
    }
}
