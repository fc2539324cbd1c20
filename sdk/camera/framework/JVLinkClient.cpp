/*
 * Runs one encrypted session with a camera, from finding its address to the closing bye. connect()
 * takes the given candidates or asks the rendezvous server for them, then tries them one by one:
 * Hello, the camera's Challenge, the client's Proof, and an Accept that brings the session up.
 * From then on sealed packets carry control requests, video and sound, while tick() watches for
 * silence. The session state has no lock of its own; timers, sockets and posted tasks use m_queue,
 * so calls from elsewhere belong there too. A client serves one connect, and once Closed it stays
 * closed.
 */
#include "sdk/camera/framework/JVLinkClient.h"

#include <algorithm>
#include <mutex>

#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/camera/framework/link/JVLinkBytes.h"

namespace {
double now() { return Clock::current().monotonicNow(); }

// Every session made, for a reset of them all.
struct Sessions {
    std::mutex lock;
    std::vector<std::weak_ptr<JVLinkClient>> all;
};
Sessions& sessions()
{
    // Left allocated on purpose, so the list is still usable while other static objects are
    // destroyed at exit.
    static auto& s = *new Sessions();
    return s;
}
} // namespace

// Registers the client for resetAll() through a weak pointer, so the list does not keep it alive.
// Expired entries are removed here, which keeps the list from growing with each session.
std::shared_ptr<JVLinkClient> JVLinkClient::create(std::shared_ptr<DispatchQueue> queue, Handlers handlers)
{
    auto client = std::shared_ptr<JVLinkClient>(new JVLinkClient(std::move(queue), std::move(handlers)));
    auto& s = sessions();
    std::lock_guard guard(s.lock);
    std::erase_if(s.all, [](const auto& weak) { return weak.expired(); });
    s.all.push_back(client);
    return client;
}

// May run on any thread: it collects the clients under the list lock and posts each reset to that
// client's own queue after letting go of it. A client freed before its task runs is skipped.
void JVLinkClient::resetAll()
{
    std::vector<std::shared_ptr<JVLinkClient>> live;
    {
        auto& s = sessions();
        std::lock_guard guard(s.lock);
        for (const auto& weak : s.all)
            if (auto client = weak.lock())
                live.push_back(std::move(client));
    }
    for (const auto& client : live) {
        std::weak_ptr<JVLinkClient> weak = client;
        client->m_queue->async([weak] {
            if (auto self = weak.lock())
                self->reset();
        });
    }
}

// The bye has to go out before endSession(), which closes the transports. A client that is still
// connecting is left alone.
void JVLinkClient::reset()
{
    if (m_state != State::Up)
        return;
    // The bye may still reach the camera and free its session at once.
    sendSealed(JVLinkPacket::Type::Bye, {});
    endSession(JVLinkCode::kReset, true);
}

JVLinkClient::JVLinkClient(std::shared_ptr<DispatchQueue> queue, Handlers handlers)
    : m_queue(std::move(queue)), m_handlers(std::move(handlers))
{
}

// Stops timers and sockets without answering a pending connect or open requests; close() does
// answer them.
JVLinkClient::~JVLinkClient()
{
    for (auto* timer : { &m_deadline, &m_resendTimer, &m_tickTimer, &m_refuseGrace })
        if (*timer)
            (*timer)->invalidate();
    closeTransports();
}

// The timer holds the client weakly, so a repeating timer does not keep it alive.
std::shared_ptr<NSTimer> JVLinkClient::every(double seconds, void (JVLinkClient::*method)())
{
    std::weak_ptr<JVLinkClient> weak = weak_from_this();
    return NSTimer::scheduledTimer(seconds, true, m_queue, [weak, method] {
        if (auto self = weak.lock())
            ((*self).*method)();
    });
}

// Answers through done exactly as finishConnect() decides, possibly before returning. A second
// call fails, also after the session closed.
void JVLinkClient::connect(Target target, std::function<void(int code)> done)
{
    if (m_state != State::Idle) {
        done(JVLinkCode::kFailed);
        return;
    }
    m_target = std::move(target);
    m_connectDone = std::move(done);
    m_session = m_target.session;
    // Session 0 in the target asks for a random id, so a random 0 is drawn again.
    while (m_session == 0) {
        Bytes r = JVCoreCrypto::randomBytes(4);
        m_session = jvlink::getU32(r.data());
    }
    std::weak_ptr<JVLinkClient> weak = weak_from_this();
    m_refusals.clear();
    // One deadline covers the lookup and all candidates together; moving to the next candidate
    // does not restart it.
    m_deadline = NSTimer::scheduledTimer(kConnectSeconds, false, m_queue, [weak] {
        if (auto self = weak.lock())
            self->finishConnect(JVLinkCode::kTimeout);
    });
    // The same timer repeats the lookup, the Hello or the Proof, whichever the state calls for, as
    // any of them may be lost.
    m_resendTimer = every(kResendSeconds, &JVLinkClient::resend);
    if (!m_target.candidates.empty()) {
        tryCandidate(0);
        return;
    }
    if (!m_target.server) {
        finishConnect(JVLinkCode::kNotFound);
        return;
    }
    m_state = State::LookingUp;
    m_udp = JVAsyncUdpSocket::create(weak_from_this(), m_queue);
    if (!m_udp->bindToPort(0) || !m_udp->beginReceiving()) {
        finishConnect(JVLinkCode::kFailed);
        return;
    }
    m_peerHost = m_target.server->host;
    m_peerPort = m_target.server->port;
    sendLookup();
}

void JVLinkClient::sendLookup()
{
    JVLinkPacket packet { JVLinkPacket::Type::Lookup, m_session, 0, {} };
    std::string json = Value::dict({ { "id", m_target.cameraId }, { "key", m_target.server->key } }).toJSON();
    packet.body.assign(json.begin(), json.end());
    m_udp->sendData(packet.encode(), m_peerHost, m_peerPort);
}

// Delegates are removed first, so that closing on purpose does not come back as a lost connection.
// The new framer drops a half-read frame, which must not run into the next stream.
void JVLinkClient::closeTransports()
{
    if (m_udp) {
        m_udp->setDelegate({});
        m_udp->closeAfterSending();
        m_udp.reset();
    }
    if (m_tcp) {
        m_tcp->setDelegate(std::weak_ptr<JVAsyncTcpSocketDelegate>());
        m_tcp->disconnect();
        m_tcp.reset();
    }
    m_tcpConnected = false;
    m_framer = JVLinkStreamFramer();
}

// Starts over with one candidate, on a new socket and with a new key pair and nonce, so a
// Challenge made for an earlier Hello does not pass the proof check. Running past the end of the
// list ends the connect as not found.
void JVLinkClient::tryCandidate(std::size_t index)
{
    closeTransports();
    if (index >= m_target.candidates.size()) {
        finishConnect(JVLinkCode::kNotFound);
        return;
    }
    m_candidate = index;
    m_candidateStarted = now();
    const JVLinkCandidate& c = m_target.candidates[index];
    m_peerHost = c.host;
    m_peerPort = c.port;
    m_keys = JVLinkKeyPair::generate();
    m_hello = JVLinkHello { m_target.cameraId, m_keys.publicKey, JVCoreCrypto::randomBytes(16) };
    m_state = State::Hello;
    if (c.kind == JVLinkCandidate::Kind::Udp) {
        m_udp = JVAsyncUdpSocket::create(weak_from_this(), m_queue);
        if (!m_udp->bindToPort(0) || !m_udp->beginReceiving()) {
            tryCandidate(index + 1);
            return;
        }
        sendHello();
    } else {
        // Over TCP the Hello waits for socket_didConnectToHost(); UDP can send it right away.
        m_tcp = JVAsyncTcpSocket::create(weak_from_this(), m_queue);
        m_tcp->connectToHost(c.host, c.port);
    }
}

void JVLinkClient::sendHello()
{
    JVLinkPacket packet { JVLinkPacket::Type::Hello, m_session, 0, m_hello.encode() };
    sendRaw(packet.encode());
}

// A packet for a TCP link not yet connected is dropped, and the resend timer makes up for it. The
// send time is noted here because tick() counts it before adding a keep-alive.
void JVLinkClient::sendRaw(const Bytes& packet)
{
    if (packet.empty())
        return;
    m_lastSent = ClockStamp::now();
    if (m_tcp) {
        if (m_tcpConnected)
            m_tcp->writeData(JVLinkStreamFramer::frame(packet), 0);
    } else if (m_udp) {
        m_udp->sendData(packet, m_peerHost, m_peerPort);
    }
}

// Does nothing until a Challenge has been verified, since the outgoing cipher is made there.
void JVLinkClient::sendSealed(JVLinkPacket::Type type, const Bytes& body)
{
    if (!m_out)
        return;
    sendRaw(m_out->seal(JVLinkPacket { type, m_session, 0, body }));
}

void JVLinkClient::resend()
{
    switch (m_state) {
    case State::LookingUp:
        sendLookup();
        break;
    case State::Hello:
        // A silent candidate gives way to the next after kCandidateSeconds. The last one has no
        // successor, so its Hello is repeated until the deadline.
        if (now() - m_candidateStarted >= kCandidateSeconds && m_candidate + 1 < m_target.candidates.size())
            tryCandidate(m_candidate + 1);
        else if (!m_tcp || m_tcpConnected)
            sendHello();
        break;
    case State::Proof:
        // The stored packet goes out unchanged, so the camera gets the same Proof however often it
        // is sent.
        sendRaw(m_proofPacket);
        break;
    default:
        break;
    }
}

// The socket callbacks compare the sender with the current socket, so a late event from a replaced
// one cannot disturb the next attempt.
void JVLinkClient::socket_didConnectToHost(JVAsyncTcpSocket& socket, const std::string&, std::uint16_t)
{
    if (&socket != m_tcp.get())
        return;
    m_tcpConnected = true;
    if (m_state == State::Hello)
        sendHello();
}

void JVLinkClient::socket_didReadData(JVAsyncTcpSocket& socket, const Bytes& data, long)
{
    if (&socket != m_tcp.get())
        return;
    // A stream that the framer rejects is handled like a disconnect.
    if (!m_framer.append(data)) {
        socketDidDisconnect(socket, std::nullopt);
        return;
    }
    Bytes packet;
    // m_tcp is tested on each round because a packet may end the session and close the transport.
    while (m_tcp && m_framer.next(packet))
        handlePacket(packet);
}

void JVLinkClient::socketDidDisconnect(JVAsyncTcpSocket& socket, const std::optional<NSError>&)
{
    if (&socket != m_tcp.get())
        return;
    if (m_state == State::Up) {
        endSession(JVLinkCode::kClosed, true);
    } else if (m_state == State::Hello || m_state == State::Proof) {
        std::weak_ptr<JVLinkClient> weak = weak_from_this();
        std::size_t next = m_candidate + 1;
        // The switch is posted because it releases the socket whose callback is running. The
        // connect may have finished by the time the task runs, hence the second check.
        m_queue->async([weak, next] {
            if (auto self = weak.lock(); self && self->m_state != State::Closed && self->m_connectDone)
                self->tryCandidate(next);
        });
    }
}

void JVLinkClient::udpSocket_didReceiveData(JVAsyncUdpSocket& socket, const Bytes& data, const std::string& host,
    std::uint16_t port)
{
    // Datagrams count only from the current peer: the rendezvous server during lookup, then the
    // candidate being tried.
    if (&socket != m_udp.get() || host != m_peerHost || port != m_peerPort)
        return;
    handlePacket(data);
}

// Packets for another session, or of a kind that does not fit the state, are dropped without an
// answer.
void JVLinkClient::handlePacket(const Bytes& wire)
{
    auto packet = JVLinkPacket::parse(wire);
    if (!packet || packet->session != m_session)
        return;
    switch (packet->type) {
    case JVLinkPacket::Type::LookupAnswer: {
        if (m_state != State::LookingUp)
            return;
        auto answer = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(packet->body.data()),
            packet->body.size()));
        if (!answer || !answer->isDictionary())
            return;
        std::int64_t code = (*answer)["code"].intValue();
        m_target.candidates = JVLinkCandidate::fromList((*answer)["candidates"]);
        if (code != 0 || m_target.candidates.empty()) {
            // A negative code from the server reaches the caller as it is; a positive one, or an
            // empty list, becomes not found.
            finishConnect(code < 0 ? int(code) : JVLinkCode::kNotFound);
            return;
        }
        tryCandidate(0);
        return;
    }
    case JVLinkPacket::Type::Challenge:
        handleChallenge(*packet);
        return;
    case JVLinkPacket::Type::Refuse:
        handleRefusal(*packet);
        return;
    default:
        if (JVLinkPacket::isSealed(packet->type) && m_in)
            handleSealed(*packet);
        return;
    }
}

void JVLinkClient::handleRefusal(const JVLinkPacket& packet)
{
    // Once the camera's Challenge checked, the camera holds the session:
    // a refusal then answers someone else's Proof for it.
    if (m_state != State::Hello)
        return;
    auto refusal = JVLinkRefusal::parse(packet.body);
    if (!refusal || !JVLinkHandshake::checkRefusal(m_target.credential, m_hello.nonce, m_session, *refusal))
        return;
    // The camera refuses a Proof, never a Hello, with -3: while this
    // client waits for its Challenge, that Proof was a stranger's.
    if (refusal->code == JVLinkCode::kWrongPassword)
        return;
    // The camera's own refusal comes again for each resend.
    bool waiting = !m_refusals.empty();
    ++m_refusals[refusal->code];
    m_lastRefusal = refusal->code;
    // One grace timer is enough: it sets itself again as long as refusals are held.
    if (!waiting)
        startRefuseGrace();
}

// Puts off acting on a refusal, so that a valid Challenge arriving meanwhile can clear it and let
// the connect go on.
void JVLinkClient::startRefuseGrace()
{
    std::weak_ptr<JVLinkClient> weak = weak_from_this();
    m_refuseGrace = NSTimer::scheduledTimer(kRefuseGraceSeconds, false, m_queue, [weak] {
        auto self = weak.lock();
        if (!self || self->m_refusals.empty() || self->m_state == State::Up)
            return;
        // A Refuse said once may be a stranger's: wait on (the deadline
        // still ends the connect) while the camera's own packets may come.
        if (auto code = self->repeatedRefusal())
            self->finishConnect(*code);
        else
            self->startRefuseGrace();
    });
}

// Picks the code heard most often, if it came at least kRepeatsThatCount times. If two codes both
// reach 3 and that is enough, the one heard last wins. The test on best keeps a count one short of
// the limit from passing as a tie.
std::optional<int> JVLinkClient::repeatedRefusal() const
{
    std::optional<int> best;
    int most = kRepeatsThatCount - 1;
    for (const auto& [code, count] : m_refusals)
        if (count > most || (count == most && best && code == m_lastRefusal))
            best = code, most = count;
    return best;
}

// Checks that the camera knows the credential before the client proves the same. A second
// Challenge is ignored once in Proof, as it would replace ciphers already in use.
void JVLinkClient::handleChallenge(const JVLinkPacket& packet)
{
    if (m_state != State::Hello)
        return;
    auto challenge = JVLinkChallenge::parse(packet.body);
    if (!challenge)
        return;
    auto secret = m_keys.agree(challenge->publicKey);
    if (!secret)
        return;
    // The transcript ties the keys to this session, this Hello and this Challenge, so a proof made
    // for another exchange does not fit.
    m_transcript = JVLinkHandshake::transcript(m_session, m_hello, challenge->publicKey, challenge->nonce);
    JVLinkSessionKeys keys = JVLinkHandshake::derive(*secret, m_target.credential, m_transcript);
    if (!JVLinkHandshake::checkProof(keys, JVLinkHandshake::Role::Camera, m_transcript, challenge->proof)) {
        // Another credential keyed the proof: the camera's, or a stranger's
        // who saw the session id, as often as it likes. Nothing tells them
        // apart, so only the deadline ends the wait.
        return;
    }
    // The camera itself answered this Hello: a refusal before it was not its own.
    m_refusals.clear();
    if (m_refuseGrace)
        m_refuseGrace->invalidate();
    m_out = std::make_unique<JVLinkCipher>(keys.clientToCamera, m_transcript, JVLinkCipher::kClientToCamera);
    m_in = std::make_unique<JVLinkCipher>(keys.cameraToClient, m_transcript, JVLinkCipher::kCameraToClient);
    JVLinkPacket proof { JVLinkPacket::Type::Proof, m_session, 0,
        JVLinkHandshake::proof(keys, JVLinkHandshake::Role::Client, m_transcript) };
    m_proofPacket = proof.encode();
    m_state = State::Proof;
    sendRaw(m_proofPacket);
}

void JVLinkClient::handleSealed(const JVLinkPacket& packet)
{
    auto plain = m_in->open(packet);
    if (!plain)
        return;
    // Noted only after the packet opened under the session key, so forged traffic cannot hide that
    // the camera is gone.
    m_lastHeard = ClockStamp::now();
    switch (plain->type) {
    case JVLinkPacket::Type::Accept:
        // A repeated Accept changes nothing. The state becomes Up before finishConnect(), so the
        // caller's block can send requests straight away.
        if (m_state == State::Proof) {
            m_state = State::Up;
            m_reassembler.reset();
            finishConnect(JVLinkCode::kOk);
        }
        return;
    case JVLinkPacket::Type::Control:
        if (auto control = JVLinkControl::parse(plain->body))
            handleControl(*control);
        return;
    case JVLinkPacket::Type::Video: {
        auto fragment = JVLinkVideoFragment::parse(plain->body);
        if (!fragment || m_state != State::Up)
            return;
        bool wasWaiting = m_reassembler.needsKeyFrame();
        std::size_t droppedBefore = m_reassembler.droppedFrames();
        for (auto& frame : m_reassembler.add(*fragment))
            if (m_handlers.video)
                m_handlers.video(std::move(frame));
        if (m_reassembler.droppedFrames() != droppedBefore && m_handlers.discontinuity)
            m_handlers.discontinuity();
        auto sinceAsked = m_lastKeyRequest.secondsSince();
        // A new loss asks for a key frame at once unless one was asked for within 0.5 s; while
        // still waiting, the ask is repeated after 1 s. Asked at 0 s, a loss at 0.3 s sends
        // nothing and a packet after 1.0 s asks again. Waiting for the first key frame without a
        // drop does not ask.
        if (m_reassembler.needsKeyFrame() && (!wasWaiting || !sinceAsked || *sinceAsked > 1.0)
            && m_reassembler.droppedFrames() > 0 && (!sinceAsked || *sinceAsked > 0.5)) {
            m_lastKeyRequest = ClockStamp::now();
            request(Value::dict({ { "op", "video.idr" } }), [](int, const Value&) { });
        }
        return;
    }
    case JVLinkPacket::Type::Audio:
        if (auto audio = JVLinkAudioPacket::parse(plain->body); audio && m_handlers.audio)
            m_handlers.audio(*audio);
        return;
    case JVLinkPacket::Type::Bye:
        // During Proof a bye fails the connect instead, since endSession() reports a lost session
        // only if it was up.
        endSession(JVLinkCode::kClosed, true);
        return;
    default:
        return;
    }
}

void JVLinkClient::handleControl(const JVLinkControl& control)
{
    if (control.kind == JVLinkControl::Kind::Event) {
        if (m_handlers.event)
            m_handlers.event(control.message);
        return;
    }
    if (control.kind == JVLinkControl::Kind::Working) {
        requestWorking(control.id);
        return;
    }
    if (control.kind != JVLinkControl::Kind::Answer)
        return;
    auto it = m_requests.find(control.id);
    // A second answer, or one that comes after the timeout, finds no entry and is dropped.
    if (it == m_requests.end())
        return;
    // Taken out of the map before the call, because the block may send a request or close the
    // session and so change the map.
    auto done = std::move(it->second.done);
    m_requests.erase(it);
    int code = int(control.message["code"].intValue());
    done(code, control.message);
}

// Ends the connect phase once: later calls find no block and return, which lets endSession() call
// it in any state. The block is moved out first, so it may call back into the client. For kOk the
// caller has already set Up.
void JVLinkClient::finishConnect(int code)
{
    if (!m_connectDone)
        return;
    auto done = std::move(m_connectDone);
    m_connectDone = nullptr;
    if (m_deadline)
        m_deadline->invalidate();
    if (m_resendTimer)
        m_resendTimer->invalidate();
    if (m_refuseGrace)
        m_refuseGrace->invalidate();
    m_refusals.clear();
    if (code == JVLinkCode::kOk) {
        m_lastHeard = ClockStamp::now();
        m_tickTimer = every(0.25, &JVLinkClient::tick);
    } else {
        m_state = State::Closed;
        closeTransports();
    }
    done(code);
}

// Control packets may be lost, so a request is kept here and sent again until it is answered,
// reported as working or given up. done must be callable, as it is called without a check.
void JVLinkClient::request(Value message, std::function<void(int code, const Value& answer)> done)
{
    if (m_state != State::Up) {
        done(m_state == State::Closed ? JVLinkCode::kClosed : JVLinkCode::kNotConnected, Value());
        return;
    }
    std::uint16_t id = m_nextRequest++;
    // Ids run up to 0x7FFF and start again at 1. Because they come round again, the serial tells a
    // new request from an older one with the same id.
    if (m_nextRequest >= 0x8000)
        m_nextRequest = 1;
    m_requests[id] = PendingRequest { std::move(message), 0, false, std::move(done), ++m_requestSerial };
    sendRequest(id);
}

// Sends one try and sets the timer for the next. With 3 tries the request goes out after 0, 1 and
// 2 intervals and fails after 3. The id stays the same, so an answer to any try settles it.
void JVLinkClient::sendRequest(std::uint16_t id)
{
    auto it = m_requests.find(id);
    if (it == m_requests.end() || m_state != State::Up || it->second.working)
        return;
    if (it->second.tries >= kRequestTries) {
        failRequest(id, it->second.serial);
        return;
    }
    ++it->second.tries;
    sendSealed(JVLinkPacket::Type::Control, JVLinkControl { id, JVLinkControl::Kind::Request, it->second.message }.encode());
    std::weak_ptr<JVLinkClient> weak = weak_from_this();
    m_queue->after(kRequestRetrySeconds, [weak, id] {
        if (auto self = weak.lock())
            self->sendRequest(id);
    });
}

// The camera has the request and needs time, so resending stops and one longer limit takes over.
// Further notices do not extend it.
void JVLinkClient::requestWorking(std::uint16_t id)
{
    auto it = m_requests.find(id);
    if (it == m_requests.end() || it->second.working)
        return;
    it->second.working = true;
    std::weak_ptr<JVLinkClient> weak = weak_from_this();
    m_queue->after(kWorkingSeconds, [weak, id, serial = it->second.serial] {
        if (auto self = weak.lock())
            self->failRequest(id, serial);
    });
}

// The long timer may fire after its request was answered and the id given out again; the serial
// keeps it from failing the newer request.
void JVLinkClient::failRequest(std::uint16_t id, std::uint64_t serial)
{
    auto it = m_requests.find(id);
    if (it == m_requests.end() || it->second.serial != serial)
        return;
    auto done = std::move(it->second.done);
    m_requests.erase(it);
    done(JVLinkCode::kTimeout, Value());
}

// Sound spoken while the session is not up is dropped, not queued.
void JVLinkClient::sendTalk(std::uint64_t timeMs, const Bytes& opus)
{
    if (m_state != State::Up)
        return;
    sendSealed(JVLinkPacket::Type::Talk, JVLinkAudioPacket { timeMs, opus }.encode());
}

void JVLinkClient::tick()
{
    if (m_state != State::Up)
        return;
    auto silent = m_lastHeard.secondsSince();
    if (!silent) {
        // Heard on a clock no longer in force: silence counts from now.
        m_lastHeard = ClockStamp::now();
        silent = 0.0;
    }
    if (*silent >= kSilenceSeconds) {
        // The silence may be the way here, not the camera: a bye it still
        // hears frees its viewer slot now rather than when it gives up on us.
        sendSealed(JVLinkPacket::Type::Bye, {});
        endSession(JVLinkCode::kClosed, true);
        return;
    }
    // Other traffic counts as a sign of life, so this goes out only on a quiet link. The 0.99
    // absorbs timer jitter: with 1 s, a tick at 0.995 s sends instead of leaving it to the next,
    // 0.25 s later.
    if (auto quiet = m_lastSent.secondsSince(); !quiet || *quiet >= kKeepAliveSeconds * 0.99)
        sendSealed(JVLinkPacket::Type::KeepAlive, {});
}

// Closes once; a second call returns at the top. The state changes first, so a block that sends a
// new request gets kClosed. The answers follow in order: a pending connect, the open requests,
// then the lost handler.
void JVLinkClient::endSession(int code, bool notify)
{
    if (m_state == State::Closed)
        return;
    bool wasUp = m_state == State::Up;
    m_state = State::Closed;
    if (m_tickTimer)
        m_tickTimer->invalidate();
    // Moved aside because the blocks called below may reach back into m_requests.
    auto requests = std::move(m_requests);
    m_requests.clear();
    closeTransports();
    finishConnect(code);
    for (auto& [id, pending] : requests)
        pending.done(JVLinkCode::kClosed, Value());
    if (wasUp && notify && m_handlers.lost)
        m_handlers.lost(code);
}

// An end the caller asked for is not reported as lost, but open requests are still answered with
// kClosed. Closing before connect() uses the client up as well.
void JVLinkClient::close()
{
    if (m_state == State::Up)
        sendSealed(JVLinkPacket::Type::Bye, {});
    endSession(JVLinkCode::kClosed, false);
}
