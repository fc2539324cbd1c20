#pragma once
// JVLinkClient: the app's side of one camera link session. It finds the
// camera (candidates given, or a lookup at a rendezvous server), tries each
// candidate in turn (UDP first as listed), runs the handshake, then carries
// control requests with retries, video fragments back into frames, audio,
// talk-back and keep-alives. Silence from the camera for 5 s on the
// platform clock ends the session.
//
//   auto client = JVLinkClient::create(queue, handlers);
//   client->connect({.candidates = list, .cameraId = id, .credential = c}, [](int code) { ... });
//   client->request(Value::dict({{"op", "preview.start"}}), [](int code, const Value& answer) { ... });
//
// Thread-safety: every call and every callback on `queue` (the camera's
// framework thread). Each connect and request ends in exactly one callback.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/ClockStamp.h"
#include "platform/foundation/Dispatch.h"
#include "platform/net/JVAsyncTcpSocket.h"
#include "platform/net/JVAsyncUdpSocket.h"
#include "sdk/camera/framework/JVLinkCandidate.h"
#include "sdk/camera/framework/link/JVLinkCipher.h"
#include "sdk/camera/framework/link/JVLinkHandshake.h"
#include "sdk/camera/framework/link/JVLinkReassembler.h"

class JVLinkClient : public JVAsyncUdpSocketDelegate,
                     public JVAsyncTcpSocketDelegate,
                     public std::enable_shared_from_this<JVLinkClient> {
public:
    struct Handlers {
        std::function<void(JVLinkReassembler::Frame&&)> video;
        std::function<void(const JVLinkAudioPacket&)> audio;
        std::function<void(const Value& event)> event;
        // The session ended after it was up (silence, the camera's bye, a
        // closed TCP link); once.
        std::function<void(int code)> lost;
        // Fragments were lost: pictures wait for the next key frame.
        std::function<void()> discontinuity;
    };
    struct Target {
        std::vector<JVLinkCandidate> candidates;
        std::optional<JVLinkServer> server; // looked up when there are no candidates
        std::string cameraId;
        std::string credential;
        std::uint32_t session { 0 }; // 0: a random one
    };
    static constexpr double kConnectSeconds = 10.0;
    static constexpr double kResendSeconds = 0.5;
    static constexpr double kCandidateSeconds = 2.0;
    static constexpr double kRequestRetrySeconds = 0.3;
    static constexpr int kRequestTries = 8;
    // How long a request the camera said it is working on waits for its
    // answer, from the first Working.
    static constexpr double kWorkingSeconds = 30.0;
    static constexpr double kKeepAliveSeconds = 1.0;
    static constexpr double kSilenceSeconds = 5.0;
    // How long a proven Refuse waits for a Challenge that checks: two
    // resends, each of which the camera answers again.
    static constexpr double kRefuseGraceSeconds = 1.0;
    // The camera repeats its answers to the resends; a Refuse ends the
    // connect only once it came this many times.
    static constexpr int kRepeatsThatCount = 2;

    static std::shared_ptr<JVLinkClient> create(std::shared_ptr<DispatchQueue> queue, Handlers handlers);
    ~JVLinkClient() override;

    void connect(Target target, std::function<void(int code)> done);
    void request(Value message, std::function<void(int code, const Value& answer)> done);
    void sendTalk(std::uint64_t timeMs, const Bytes& opus);
    // Ends the session (a bye to the camera); pending calls answer kClosed.
    void close();
    // Ends every session that is up, each on its own queue, as lost with
    // kReset, and closes its sockets: after a long stay in the background
    // their addresses may no longer reach the camera, and the next connect
    // takes fresh ones. Connects still running keep going. Any thread.
    static void resetAll();
    // One session's part of resetAll(), on `queue`.
    void reset();
    bool isUp() const { return m_state == State::Up; }
    std::uint32_t session() const { return m_session; }
    bool usesTcp() const { return m_tcp != nullptr; }
    const std::shared_ptr<DispatchQueue>& queue() const { return m_queue; }

    void udpSocket_didReceiveData(JVAsyncUdpSocket&, const Bytes& data, const std::string& host, std::uint16_t port) override;
    void udpSocketDidClose(JVAsyncUdpSocket&, const std::optional<NSError>&) override { }
    void socket_didConnectToHost(JVAsyncTcpSocket&, const std::string&, std::uint16_t) override;
    void socket_didReadData(JVAsyncTcpSocket&, const Bytes& data, long) override;
    void socketDidDisconnect(JVAsyncTcpSocket&, const std::optional<NSError>&) override;

private:
    enum class State { Idle, LookingUp, Hello, Proof, Up, Closed };
    struct PendingRequest {
        Value message;
        int tries { 0 };
        bool working { false };
        std::function<void(int, const Value&)> done;
        // Tells this request from a later one that took its id.
        std::uint64_t serial { 0 };
    };
    JVLinkClient(std::shared_ptr<DispatchQueue> queue, Handlers handlers);
    void sendLookup();
    void tryCandidate(std::size_t index);
    void sendHello();
    void resend();
    void sendRaw(const Bytes& packet);
    void sendSealed(JVLinkPacket::Type type, const Bytes& body);
    void handlePacket(const Bytes& wire);
    void handleChallenge(const JVLinkPacket& packet);
    void handleRefusal(const JVLinkPacket& packet);
    void handleSealed(const JVLinkPacket& packet);
    void handleControl(const JVLinkControl& control);
    void finishConnect(int code);
    void sendRequest(std::uint16_t id);
    void requestWorking(std::uint16_t id);
    void failRequest(std::uint16_t id, std::uint64_t serial);
    void tick();
    void endSession(int code, bool notify);
    void closeTransports();
    std::shared_ptr<NSTimer> every(double seconds, void (JVLinkClient::*method)());

    std::shared_ptr<DispatchQueue> m_queue;
    Handlers m_handlers;
    Target m_target;
    State m_state { State::Idle };
    std::function<void(int)> m_connectDone;
    std::uint32_t m_session { 0 };
    std::size_t m_candidate { 0 };
    double m_candidateStarted { 0 };
    std::shared_ptr<JVAsyncUdpSocket> m_udp;
    std::shared_ptr<JVAsyncTcpSocket> m_tcp;
    bool m_tcpConnected { false };
    JVLinkStreamFramer m_framer;
    std::string m_peerHost;
    std::uint16_t m_peerPort { 0 };
    JVLinkKeyPair m_keys;
    JVLinkHello m_hello;
    Bytes m_transcript;
    Bytes m_proofPacket;
    std::unique_ptr<JVLinkCipher> m_out;
    std::unique_ptr<JVLinkCipher> m_in;
    JVLinkReassembler m_reassembler;
    std::map<std::uint16_t, PendingRequest> m_requests;
    std::uint16_t m_nextRequest { 1 };
    std::uint64_t m_requestSerial { 0 };
    // Stamps, not times: a span across a change of clock is no silence.
    ClockStamp m_lastHeard;
    ClockStamp m_lastSent;
    ClockStamp m_lastKeyRequest;
    // The camera's proven Refuses (their tags check), by code, and the
    // last code. One ends the connect only when no Challenge that checks
    // follows within the grace and its code came again; the grace goes on
    // until one has. A Refuse whose tag does not check is not counted: a
    // stranger may repeat it as often as the camera repeats its own.
    std::map<int, int> m_refusals;
    int m_lastRefusal { 0 };
    std::shared_ptr<NSTimer> m_refuseGrace;
    void startRefuseGrace();
    // The refusal the camera repeats (most often, then latest); none yet.
    std::optional<int> repeatedRefusal() const;
    std::shared_ptr<NSTimer> m_deadline;
    std::shared_ptr<NSTimer> m_resendTimer;
    std::shared_ptr<NSTimer> m_tickTimer;
};
