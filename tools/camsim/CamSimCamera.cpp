/*
 * Plays a camera towards its clients: it answers the handshake, runs sealed requests and streams
 * drawn video and sound, while control commands bend its behaviour. receive sorts what comes in: a
 * Hello makes a waiting Session with its keys, a good Proof brings it up through accept, and from
 * then on handleSealed opens its packets and runRequest changes the session's state. tick, which
 * must be called often, turns that state into frames and sound packets and drops silent clients.
 * Packets go out through send, where loss and delay apply. The caller passes the clock in as
 * nowMs.
 */
#include "tools/camsim/CamSimCamera.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "sdk/base/core/JVCoreCrypto.h"

using namespace camsim;
namespace {
constexpr std::int32_t kWrongPassword = -3;
constexpr std::int32_t kBusy = -4;
constexpr std::int32_t kSleeping = -5;
constexpr std::int32_t kNotFound = -6;
constexpr std::int32_t kRefused = -7;
// Counts viewers whose Proof was accepted; waiting handshakes have their own limits in
// makeRoomForWaiting.
constexpr std::size_t kMaxSessions = 4;
// Video bytes in one packet. The usual Ethernet frame carries a UDP payload of 1,472 bytes, so 272
// are left for the headers and the seal.
constexpr std::size_t kFragment = 1200;
// Also ends a handshake whose client stopped sending, not just a session that is up.
constexpr std::int64_t kClientSilenceMs = 10000;
} // namespace

// One client's connection, keyed in m_sessions by the id from its Hello. It exists from that Hello
// on with up false, and its wire already has the keys then. drop, or a disconnect command,
// destroys it, so no reference to it may be used past those.
struct CamSimCamera::Session {
    std::uint32_t id { 0 };
    // A packet that names this session from elsewhere is ignored, so the session does not follow a
    // client to a new address.
    CamSimEndpoint endpoint;
    // 0 uses the first card and the camera's name without a number.
    int channel { 0 };
    bool up { false };
    Bytes clientPublic;
    Bytes clientNonce; // keys the refusal of a bad Proof
    Bytes challenge; // sent again for a repeated Hello
    Bytes accept;    // sent again for a repeated Proof
    std::unique_ptr<WireSession> wire;
    std::int64_t lastHeardMs { 0 };
    std::int64_t lastSentMs { 0 }; // KeepAlive fills a second of silence
    std::map<std::uint16_t, Bytes> answers; // control id -> the sealed answer
    // live and playback.on are not set together: preview.start clears the playback and
    // playback.start clears live.
    bool live { false };
    // 4 streams the profile's full size, 2 half of it each way.
    int clarity { 4 };
    bool audio { true };
    bool talking { false };
    bool iva { false };
    struct Playback {
        bool on { false };
        bool paused { false };
        std::int64_t playMs { 0 };
        std::int64_t stopMs { 0 };
        // Where play began, not where its span starts; holdPlayback keeps drawing this time.
        std::int64_t startMs { 0 };
        std::int64_t audioMs { 0 }; // the recorded time of the next sound packet's first sample
    } playback;
    std::unique_ptr<CamSimScene> scene;
    // Null until the first frame and after a change of clarity; streamVideo then builds it
    // together with the scene, at the size now wanted.
    std::unique_ptr<CamSimVideoEncoder> encoder;
    std::uint32_t frameNumber { 0 };
    // When the next frame is due. Starting a stream sets it to now, so the next tick sends a
    // picture.
    std::int64_t nextFrameMs { 0 };
    std::int64_t nextAudioMs { 0 };
    std::uint16_t nextEventId { 0x8000 };
};

CamSimCamera::CamSimCamera(CamSimProfile profile, int index, std::int64_t nowMs, Sender sender, Reporter reporter)
    : m_profile(std::move(profile)), m_index(index), m_sender(std::move(sender)), m_reporter(std::move(reporter)),
      m_ptz(m_profile.kind == "ptz")
{
    // cardOf falls back on m_cards.front(), so the list must be filled before a request can come.
    writeCards(nowMs / 1000);
    // A fixed seed for each index, so a run with packet loss can be repeated.
    m_random.seed(std::uint32_t(12345 + index));
    if (!m_profile.classicPoints.isNil())
        m_classic.emplace(m_profile.classicPoints, m_profile.kind == "ptz");
    if (m_profile.kind == "station") {
        m_stationStorage.emplace(CamSimSdPoints::kStation);
        m_stationSiren.emplace();
    }
}

CamSimCamera::~CamSimCamera() = default;

// Card 0 belongs to the camera as a whole; with more than one channel, cards 1 to n follow, so
// that the index is the channel number. Three channels give four cards, where channel 1 has no
// shift and channel 3 has twice kChannelShift.
void CamSimCamera::writeCards(std::int64_t todaySeconds)
{
    m_cardsDay = CamSimSdCard::localDayStart(todaySeconds);
    m_cards.clear();
    // A card that follows the calendar has recorded up to now; one written
    // for a held day keeps that day's fixed spans, as pictures need.
    bool untilNow = !m_cardsPinned;
    m_cards.emplace_back(todaySeconds, 0, untilNow);
    for (int n = 1; m_profile.channels > 1 && n <= m_profile.channels; ++n)
        m_cards.emplace_back(todaySeconds, (n - 1) * kChannelShift, untilNow);
}

// Called before requests and commands look at the cards, so a camera left running past midnight
// gets cards of the new day. Cards pinned by sdToday are left alone.
void CamSimCamera::followTheCalendar(std::int64_t nowMs)
{
    if (!m_cardsPinned && CamSimSdCard::localDayStart(nowMs / 1000) != m_cardsDay)
        writeCards(nowMs / 1000);
}

std::string CamSimCamera::cardsDay() const
{
    std::time_t t = std::time_t(m_cardsDay);
    std::tm tm {};
    localtime_r(&t, &tm);
    char text[40]; // three ints of any size
    std::snprintf(text, sizeof text, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return text;
}

// A channel without a card of its own, such as channel 1 of a single-channel camera, reads card 0.
const CamSimSdCard& CamSimCamera::cardOf(int channel) const
{
    return channel >= 0 && std::size_t(channel) < m_cards.size() ? m_cards[std::size_t(channel)] : m_cards.front();
}

// candidates() puts these ports into the answer to an offer, so they must be set before signal()
// is asked.
void CamSimCamera::setAddresses(std::uint16_t udpPort, std::uint16_t tcpPort)
{
    m_udpPort = udpPort;
    m_tcpPort = tcpPort;
}

Value CamSimCamera::candidates() const
{
    Value list = Value::array();
    if (m_profile.udp)
        list.append("udp:127.0.0.1:" + std::to_string(m_udpPort));
    if (m_profile.tcp)
        list.append("tcp:127.0.0.1:" + std::to_string(m_tcpPort));
    return list;
}

// A packet is dropped when offline, dropped by chance on UDP, queued in m_delayed when a delay is
// set, or handed to m_sender at once. The draw lies in [0, 1), so a loss of 1 drops each UDP
// packet and a loss of 0 draws nothing.
void CamSimCamera::send(const CamSimEndpoint& to, Bytes bytes, std::int64_t nowMs)
{
    if (m_offline)
        return;
    // A TCP link loses nothing; its delay still applies.
    if (to.tcpFd < 0 && m_loss > 0 && std::uniform_real_distribution<double>(0, 1)(m_random) < m_loss)
        return;
    if (m_delayMs > 0) {
        // Kept in the order they fall due: after a shorter delay is set, its
        // packets do not wait behind those a longer one still holds.
        std::int64_t due = nowMs + std::int64_t(m_delayMs);
        // upper_bound keeps the order of packets due at the same time. With a delay of 500 a
        // packet sent at 1000 is due at 1500; one sent at 1100 with a delay of 100 is due at 1200
        // and goes in ahead of it.
        auto at = std::upper_bound(m_delayed.begin(), m_delayed.end(), due,
            [](std::int64_t d, const Delayed& queued) { return d < queued.dueMs; });
        m_delayed.insert(at, { due, to, std::move(bytes) });
        return;
    }
    m_sender(to, bytes);
}

// Works on a copy of the profile, so m_profile keeps its own password and a later command can go
// back to it.
std::string CamSimCamera::believedCredential() const
{
    CamSimProfile believed = m_profile;
    if (!m_wrongPassword.empty())
        believed.password = m_wrongPassword;
    return believed.credential();
}

// Needs no session, since a Hello may be refused before one exists. The tag is made from the
// believed credential and the client's nonce, so a client with the same credential can tell that
// the refusal answers its own Hello.
void CamSimCamera::refuse(const CamSimEndpoint& to, std::uint32_t session, const Bytes& clientNonce, std::int32_t code,
    const std::string& reason, std::int64_t nowMs)
{
    Bytes packet = wireHeader(kRefuse, session, 0);
    // Two's complement on the wire: -3 goes out as 4294967293.
    putU32(packet, std::uint32_t(code));
    Bytes tag = refusalTag(believedCredential(), clientNonce, session, code);
    packet.insert(packet.end(), tag.begin(), tag.end());
    packet.insert(packet.end(), reason.begin(), reason.end());
    send(to, std::move(packet), nowMs);
    m_reporter(Value::dict({ { "report", "refused" }, { "code", code } }));
}

// Notes the time even for a packet that send then loses, so KeepAlive counts from the last
// attempt.
void CamSimCamera::sendToSession(Session& session, Bytes bytes, std::int64_t nowMs)
{
    session.lastSentMs = nowMs;
    send(session.endpoint, std::move(bytes), nowMs);
}

void CamSimCamera::receive(const CamSimEndpoint& from, std::span<const std::uint8_t> bytes, std::int64_t nowMs)
{
    if (m_offline) {
        // Silent on the link; the control socket still hears what came.
        if (!bytes.empty() && bytes.size() > 3 && bytes[3] == kHello)
            m_reporter(Value::dict({ { "report", "unanswered" }, { "type", "hello" } }));
        return;
    }
    // Loss is drawn on the way in as well: at 0.5, a question and its answer both get through one
    // time in four.
    if (from.tcpFd < 0 && m_loss > 0 && std::uniform_real_distribution<double>(0, 1)(m_random) < m_loss)
        return;
    auto packet = parseWire(bytes);
    if (!packet)
        return;
    if (packet->type == kHello) {
        handleHello(from, *packet, nowMs);
        return;
    }
    // An unknown id or a wrong source gets no answer at all.
    auto it = m_sessions.find(packet->session);
    if (it == m_sessions.end() || it->second->endpoint != from)
        return;
    Session& session = *it->second;
    // Proof is taken whatever up says, since a client that missed the Accept repeats it to a
    // session already up. Other types need a proven session.
    if (packet->type == kProof)
        handleProof(session, *packet, nowMs);
    else if (session.up)
        handleSealed(session, *packet, nowMs);
}

// The body is one length byte, the camera id, a 32-byte public key and a 16-byte nonce, nothing
// more: an id of 10 characters makes 59 bytes. The checks go from which camera is meant, to a
// resend, to the camera's state, and a session is stored once they have passed.
void CamSimCamera::handleHello(const CamSimEndpoint& from, const WirePacket& packet, std::int64_t nowMs)
{
    const Bytes& b = packet.body;
    if (b.empty() || b.size() != 1 + std::size_t(b[0]) + 48 || b[0] == 0)
        return;
    std::string cameraId(b.begin() + 1, b.begin() + 1 + b[0]);
    Bytes clientPublic(b.begin() + 1 + b[0], b.begin() + 1 + b[0] + 32);
    Bytes clientNonce(b.begin() + 1 + b[0] + 32, b.end());
    int channel = 0;
    if (!m_profile.answersTo(cameraId, channel)) {
        // Keyed from this camera's own credential: a client that meant one
        // of its channels holds it, one that meant another camera cannot
        // tell this from a stranger's word.
        refuse(from, packet.session, clientNonce, kNotFound, "no camera " + cameraId + " here", nowMs);
        return;
    }
    // Looked up before sleep and busy, so a handshake under way goes on if either begins
    // meanwhile. The stored Challenge is sent, as a new key pair would not fit a Proof already on
    // its way. The same id with another key, from another endpoint or on a session that is up gets
    // silence.
    if (auto it = m_sessions.find(packet.session); it != m_sessions.end()) {
        // The client's own resend: its round trip is still under way.
        if (it->second->clientPublic == clientPublic && it->second->endpoint == from && !it->second->up) {
            it->second->lastHeardMs = nowMs;
            send(from, it->second->challenge, nowMs);
        }
        return;
    }
    if (m_asleep || m_ptz.isPrivate()) {
        refuse(from, packet.session, clientNonce, kSleeping, "the camera sleeps", nowMs);
        return;
    }
    std::size_t open = 0;
    for (const auto& [id, s] : m_sessions)
        open += s->up ? 1 : 0;
    if (m_busy || open >= kMaxSessions) {
        refuse(from, packet.session, clientNonce, kBusy, "the camera serves as many viewers as it can", nowMs);
        return;
    }
    auto [cameraPrivate, cameraPublic] = newKeyPair();
    // Comes before makeRoomForWaiting, so a Hello whose key yields no secret pushes nobody out.
    auto secret = sharedSecret(cameraPrivate, clientPublic);
    if (!secret)
        return;
    makeRoomForWaiting(from);
    Bytes cameraNonce = JVCoreCrypto::randomBytes(16);
    // Made from both public keys, both nonces, the id and the believed credential, so a client
    // with another password ends up with other keys and its Proof fails in handleProof.
    WireKeys keys = sessionKeys(packet.session, cameraId, clientPublic, clientNonce, cameraPublic, cameraNonce,
        *secret, believedCredential());
    auto session = std::make_unique<Session>();
    session->id = packet.session;
    session->endpoint = from;
    session->channel = channel;
    session->clientPublic = clientPublic;
    session->clientNonce = clientNonce;
    session->lastHeardMs = nowMs;
    Bytes challenge = wireHeader(kChallenge, packet.session, 0);
    challenge.insert(challenge.end(), cameraPublic.begin(), cameraPublic.end());
    challenge.insert(challenge.end(), cameraNonce.begin(), cameraNonce.end());
    // Shows the client that the camera holds the credential too.
    Bytes proof = proofOf(keys, "camera");
    challenge.insert(challenge.end(), proof.begin(), proof.end());
    session->challenge = challenge;
    // Moves the keys away, so the proof has to be made before this.
    session->wire = std::make_unique<WireSession>(std::move(keys));
    m_sessions[packet.session] = std::move(session);
    send(from, challenge, nowMs);
}

// Keeps waiting handshakes within kMaxPendingPerSource for one host and kMaxPending in all by
// dropping one before the new one is stored. A host at its own limit loses its own oldest;
// otherwise nothing happens until the total is full. Sessions that are up are not touched.
void CamSimCamera::makeRoomForWaiting(const CamSimEndpoint& from)
{
    // A host is one source whatever ports or connections it uses: a
    // stranger who sends from many ports still holds only its share.
    std::map<std::uint32_t, std::vector<std::pair<std::int64_t, std::uint32_t>>> waiting;
    std::size_t all = 0;
    for (const auto& [id, s] : m_sessions)
        if (!s->up) {
            // Pairs compare by time first, so min_element finds the handshake not heard from for
            // longest; the id settles ties.
            waiting[s->endpoint.host].emplace_back(s->lastHeardMs, id);
            ++all;
        }
    // operator[] adds an empty list for a host with none waiting. Map values stay in place, so the
    // pointer holds.
    const auto* fullest = &waiting[from.host];
    if (fullest->size() < kMaxPendingPerSource) {
        if (all < kMaxPending)
            return;
        // The address holding the most gives way; among equals the one
        // whose oldest has waited longest.
        for (const auto& [host, list] : waiting)
            if (list.size() > fullest->size()
                || (list.size() == fullest->size() && !list.empty() && *std::min_element(list.begin(), list.end())
                        < *std::min_element(fullest->begin(), fullest->end())))
                fullest = &list;
    }
    if (!fullest->empty())
        drop(std::min_element(fullest->begin(), fullest->end())->second, "replaced");
}

// Brings the session up once the client has shown the same credential. A repeat on a session
// already up gets the stored Accept, byte for byte, because the first may have been lost.
void CamSimCamera::handleProof(Session& session, const WirePacket& packet, std::int64_t nowMs)
{
    if (session.up) {
        sendToSession(session, session.accept, nowMs);
        return;
    }
    Bytes expected = proofOf(session.wire->keys(), "client");
    if (!JVCoreCrypto::constantTimeEquals(expected, packet.body)) {
        // Refused, but the session waits on: a packet anyone could have
        // sent must not end the client's connect.
        refuse(session.endpoint, session.id, session.clientNonce, kWrongPassword, "the proof does not check", nowMs);
        return;
    }
    session.lastHeardMs = nowMs;
    // A held connect stays not up, and the client hears nothing, until releaseHeld accepts or
    // refuses it. tick still drops it if the client is silent too long.
    if (m_heldRequests.keepConnect(session.id)) {
        m_reporter(Value::dict({ { "report", "held" }, { "op", CamSimHeldRequests::kConnect } }));
        return;
    }
    accept(session, nowMs);
}

// Reached from handleProof, or from releaseHeld for a connect whose proof was checked earlier.
// From here on the session counts as a viewer and its sealed packets are opened.
void CamSimCamera::accept(Session& session, std::int64_t nowMs)
{
    session.up = true;
    // The profile's full size, whatever clarity is streamed later.
    Value info = Value::dict({ { "channel", session.channel }, { "width", m_profile.width },
        { "height", m_profile.height }, { "fps", m_profile.fps } });
    std::string json = info.toJSON();
    session.accept = session.wire->seal(kAccept, session.id, Bytes(json.begin(), json.end()));
    sendToSession(session, session.accept, nowMs);
    m_reporter(Value::dict({ { "report", "session" }, { "state", "up" }, { "channel", session.channel } }));
}

// The body is two bytes of id, one of kind, then JSON. An answer is also kept by id, so a request
// sent again gets it back from handleSealed without running twice; kWorking and kEvent messages
// are not kept.
void CamSimCamera::sendControl(Session& session, std::uint16_t id, std::uint8_t kind, const Value& message,
    std::int64_t nowMs)
{
    Bytes body;
    putU16(body, id);
    body.push_back(kind);
    std::string json = message.toJSON();
    body.insert(body.end(), json.begin(), json.end());
    Bytes sealed = session.wire->seal(kControl, session.id, body);
    if (kind == kAnswer) {
        // At most 64 answers are kept; the map is sorted by id, so the lowest id makes room.
        if (session.answers.size() >= 64)
            session.answers.erase(session.answers.begin());
        session.answers[id] = sealed;
    }
    sendToSession(session, std::move(sealed), nowMs);
}

void CamSimCamera::handleSealed(Session& session, const WirePacket& packet, std::int64_t nowMs)
{
    // A packet that does not open is no sign of life, so lastHeardMs moves after this check.
    auto plain = session.wire->open(packet);
    if (!plain)
        return;
    session.lastHeardMs = nowMs;
    switch (packet.type) {
    case kControl: {
        // Two bytes of id and one of kind must be there before they are read.
        if (plain->size() < 3 || (*plain)[2] != kRequest)
            return;
        std::uint16_t id = readU16(plain->data());
        // Must come before the request is held or run: a repeated playback.start would otherwise
        // jump back to its first picture.
        if (auto cached = session.answers.find(id); cached != session.answers.end()) {
            sendToSession(session, cached->second, nowMs);
            return;
        }
        auto request = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(plain->data() + 3),
            plain->size() - 3));
        if (request && request->isDictionary() && m_heldRequests.keep(session.id, id, *request)) {
            // As a camera busy with a slow op: the app stops sending it
            // again and waits for the answer. Sent before the report, so a
            // test that reads the report finds it on its way.
            sendControl(session, id, kWorking, Value::dict(), nowMs);
            m_reporter(Value::dict({ { "report", "held" }, { "op", (*request)["op"].stringValue() } }));
            return;
        }
        Value answer = request && request->isDictionary()
            ? runRequest(session, *request, nowMs)
            : Value::dict({ { "code", -9 }, { "message", "the request is not a JSON object" } });
        sendControl(session, id, kAnswer, answer, nowMs);
        return;
    }
    case kTalk: {
        // Eight bytes of time and at least one of sound. Talk sent before talk.start is dropped.
        if (plain->size() < 9 || !session.talking)
            return;
        std::uint64_t timeMs = readU64(plain->data());
        // hear gives nothing for a packet that does not decode and an empty list for one without a
        // click; neither is reported.
        if (auto clicks = m_audio.hear(timeMs, plain->data() + 8, plain->size() - 8))
            for (auto ms : *clicks)
                m_reporter(Value::dict({ { "report", "talk-click" }, { "ms", std::int64_t(ms) } }));
        return;
    }
    case kBye:
        // Destroys the session this function holds a reference to, so nothing may use it
        // afterwards.
        drop(session.id, "bye");
        return;
    default:
        // Other types, a KeepAlive among them, have done their work by renewing lastHeardMs.
        return;
    }
}

// Returns the answer, with code 0 for success, and sends no packets itself: it changes the
// session's state and tick does the streaming. A request is reported and checked against
// m_refusedOps before its op is looked at, so a refused op leaves the session as it was.
Value CamSimCamera::runRequest(Session& session, const Value& request, std::int64_t nowMs)
{
    followTheCalendar(nowMs);
    const std::string op = request["op"].stringValue();
    auto ok = [] { return Value::dict({ { "code", 0 } }); };
    auto fail = [](int code, const std::string& message) {
        return Value::dict({ { "code", code }, { "message", message } });
    };
    m_reporter(Value::dict({ { "report", "request" }, { "op", op } }));
    if (m_refusedOps.contains(op))
        return fail(kRefused, "the camera was told to refuse \"" + op + "\"");
    if (op == "preview.start") {
        int clarity = request.contains("clarity") ? int(request["clarity"].intValue()) : 4;
        if (clarity != 2 && clarity != 4)
            return fail(kRefused, "clarity " + std::to_string(clarity) + " is neither 2 nor 4");
        // The asked value is checked first, then a fixed clarity takes its place without an error;
        // clarity.set refuses instead.
        clarity = m_fixedClarity.value_or(clarity);
        if (session.clarity != clarity)
            session.encoder.reset();
        session.clarity = clarity;
        session.playback = {};
        session.live = true;
        if (request.contains("audio"))
            session.audio = request["audio"].boolValue();
        session.nextFrameMs = nowMs;
        // The encoder may still be there from an earlier stream, and a viewer needs a key frame to
        // begin decoding.
        if (session.encoder)
            session.encoder->requestKeyFrame();
        return ok();
    }
    if (op == "preview.stop") {
        session.live = false;
        return ok();
    }
    if (op == "video.idr") {
        if (session.encoder)
            session.encoder->requestKeyFrame();
        return ok();
    }
    if (op == "clarity.set") {
        int clarity = int(request["clarity"].intValue());
        if (clarity != 2 && clarity != 4)
            return fail(kRefused, "clarity " + std::to_string(clarity) + " is neither 2 nor 4");
        if (m_fixedClarity && clarity != *m_fixedClarity)
            return fail(kRefused, "this camera streams clarity " + std::to_string(*m_fixedClarity) + " only");
        if (session.clarity != clarity)
            session.encoder.reset();
        session.clarity = clarity;
        return ok();
    }
    // reportedClarity can make this reply differ from what is streamed.
    if (op == "clarity.get")
        return Value::dict({ { "code", 0 }, { "clarity", m_reportedClarity.value_or(session.clarity) } });
    if (op == "audio") {
        session.audio = request["on"].boolValue();
        m_reporter(Value::dict({ { "report", "audio" }, { "on", session.audio } }));
        return ok();
    }
    if (op == "talk.start" || op == "talk.stop") {
        session.talking = op == "talk.start";
        m_reporter(Value::dict({ { "report", "talk" }, { "on", session.talking } }));
        return ok();
    }
    if (op == "iva") {
        session.iva = request["on"].boolValue();
        return ok();
    }
    if (op == "sd.days") {
        std::string month = request["month"].stringValue();
        if (month.size() != 6)
            return fail(kRefused, "month \"" + month + "\" is not yyyyMM");
        return Value::dict({ { "code", 0 }, { "mask", std::int64_t(cardOf(session.channel).daysOfMonth(month)) } });
    }
    if (op == "sd.fragments") {
        std::string day = request["day"].stringValue();
        if (day.size() != 8)
            return fail(kRefused, "day \"" + day + "\" is not yyyyMMdd");
        // sd.days does not look at this list, so a day can show as recorded and still fail here.
        if (m_unreadableDays.contains(day))
            return fail(kRefused, "the card cannot read day " + day);
        Value list = Value::array();
        for (const auto& span : cardOf(session.channel).spansOfDay(day))
            list.append(Value::dict({ { "startTime", span.start }, { "endTime", span.end } }));
        return Value::dict({ { "code", 0 }, { "fragments", list } });
    }
    if (op == "playback.start") {
        std::int64_t start = request["start"].intValue(), stop = request["stop"].intValue();
        std::int64_t play = request["play"].intValue();
        // The span is half open and in seconds: with start 100 and stop 160, play may be 100 to
        // 159.
        if (stop <= start || play < start || play >= stop)
            return fail(kRefused, "play time outside its span");
        // The span is the client's word, so the card itself is asked too.
        if (!cardOf(session.channel).isRecorded(play))
            return fail(kRefused, "nothing recorded at " + std::to_string(play));
        session.live = false;
        // In field order: on, paused, playMs, stopMs, startMs, audioMs, turned into milliseconds.
        // Pictures and sound begin at the same point: a play of 120 gives both 120000.
        session.playback = { true, false, play * 1000, stop * 1000, play * 1000, play * 1000 };
        if (request.contains("audio"))
            session.audio = request["audio"].boolValue();
        session.nextFrameMs = nowMs;
        if (session.encoder)
            session.encoder->requestKeyFrame();
        return ok();
    }
    if (op == "playback.pause" || op == "playback.resume") {
        if (!session.playback.on)
            return fail(kRefused, "no playback");
        // playMs and audioMs stand still during the pause, so play goes on from the same recorded
        // time.
        session.playback.paused = op == "playback.pause";
        if (!session.playback.paused && session.encoder)
            session.encoder->requestKeyFrame();
        return ok();
    }
    if (op == "playback.stop") {
        // Does not bring live pictures back: playback.start cleared live, and preview.start has to
        // set it again.
        session.playback = {};
        return ok();
    }
    return fail(kRefused, "unknown request \"" + op + "\"");
}

// Each fragment carries the frame number, time, flags, its index and the total, so a receiver can
// join fragments that come out of order and tell when one is missing.
void CamSimCamera::sendUnit(Session& session, const CamSimVideoEncoder::Unit& unit, std::uint64_t timeMs,
    bool playback, std::int64_t nowMs)
{
    // Rounds up: 2500 bytes give (2500 + 1199) / 1200 = 3 fragments, of 1200, 1200 and 100 bytes.
    std::size_t count = (unit.bytes.size() + kFragment - 1) / kFragment;
    std::uint32_t frame = ++session.frameNumber;
    for (std::size_t i = 0; i < count; ++i) {
        Bytes body;
        putU32(body, frame);
        putU64(body, timeMs);
        // Bit 0 marks a key frame and bit 1 playback, so a key frame of a playback carries 3.
        body.push_back(std::uint8_t((unit.keyFrame ? 1 : 0) | (playback ? 2 : 0)));
        putU16(body, std::uint16_t(i));
        putU16(body, std::uint16_t(count));
        std::size_t from = i * kFragment, to = std::min(unit.bytes.size(), from + kFragment);
        body.insert(body.end(), unit.bytes.begin() + std::ptrdiff_t(from), unit.bytes.begin() + std::ptrdiff_t(to));
        sendToSession(session, session.wire->seal(kVideo, session.id, body), nowMs);
        // A key frame is what a lossy link waits for: its fragments travel
        // twice, each copy sealed anew (a replayed sequence would be dropped).
        if (unit.keyFrame && session.endpoint.tcpFd < 0)
            sendToSession(session, session.wire->seal(kVideo, session.id, body), nowMs);
    }
    m_reporter(Value::dict({ { "report", "frame" }, { "key", unit.keyFrame }, { "fragments", std::int64_t(count) },
        { "ms", std::int64_t(timeMs) } }));
}

// Sends at most one picture a call, when one is due. Live and playback share this path and differ
// in the clock they draw; playback moves on by one step for each picture.
void CamSimCamera::streamVideo(Session& session, std::int64_t nowMs)
{
    bool playing = session.playback.on && !session.playback.paused;
    if (!session.live && !playing)
        return;
    if (nowMs < session.nextFrameMs)
        return;
    // Whole milliseconds: 15 frames a second give a step of 66. fps must be at least 1, as it
    // divides.
    std::int64_t step = 1000 / m_profile.fps;
    // Counts from the due time, not from now, so late ticks do not slow the rate. The second term
    // limits catching up: with step 66, a frame due at 1000 but sent at 6000 puts the next at
    // 5934, not 1066, so the lost seconds do not go out in a burst. The same holds after a pause.
    session.nextFrameMs = std::max(session.nextFrameMs + step, nowMs - step);
    int width = session.clarity == 4 ? m_profile.width : m_profile.width / 2;
    int height = session.clarity == 4 ? m_profile.height : m_profile.height / 2;
    if (!session.encoder) {
        // Channel 2 of a camera named "Yard" is drawn as "Yard 2".
        std::string name = m_profile.name + (session.channel ? " " + std::to_string(session.channel) : "");
        session.scene = std::make_unique<CamSimScene>(width, height, name);
        session.scene->setFisheye(m_profile.kind == "fisheye");
        session.encoder = std::make_unique<CamSimVideoEncoder>(width, height, m_profile.fps, width * height / 300);
    }
    // Privacy: the lens is covered, nothing goes out.
    if (m_ptz.isPrivate())
        return;
    CamSimSceneState state = m_ptz.pose();
    state.cameraIndex = std::uint8_t(m_index + session.channel);
    state.flipped = m_classic && m_classic->flipped();
    state.lit = m_classic && m_classic->lit();
    if (playing) {
        // With holdPlayback the picture stays at startMs while playMs runs on, so the playback
        // still ends at its stop.
        state.timeMs = std::uint64_t(m_holdPlayback ? session.playback.startMs : session.playback.playMs);
        session.playback.playMs += step;
    } else {
        // A held clock shows the same moment in each live frame, though frames keep their pace.
        state.timeMs = m_holdMs ? *m_holdMs : std::uint64_t(nowMs);
    }
    session.scene->draw(state);
    auto unit = session.encoder->encode(*session.scene);
    if (!unit.bytes.empty())
        sendUnit(session, unit, state.timeMs, playing, nowMs);
    // playMs is already the next picture's time: from 10000 to a stop at 10132 with step 66,
    // pictures show 10000 and 10066, and then the client is told that playback is over.
    if (playing && session.playback.playMs >= session.playback.stopMs) {
        session.playback = {};
        sendControl(session, session.nextEventId++, kEvent,
            Value::dict({ { "event", "playback.finish" }, { "status", 1 } }), nowMs);
        if (session.nextEventId == 0)
            session.nextEventId = 0x8000;
    }
}

void CamSimCamera::tick(std::int64_t nowMs)
{
    // m_delayed is sorted by due time, so the loop can stop at the first packet not yet due. These
    // go straight to m_sender, as send has already applied loss and delay.
    while (!m_delayed.empty() && m_delayed.front().dueMs <= nowMs) {
        m_sender(m_delayed.front().to, m_delayed.front().bytes);
        m_delayed.pop_front();
    }
    m_ptz.tick(nowMs);
    if (m_offline)
        return;
    // Ids are gathered first because drop erases from m_sessions, which the loop is walking.
    std::vector<std::uint32_t> silent;
    for (auto& [id, s] : m_sessions) {
        Session& session = *s;
        if (nowMs - session.lastHeardMs > kClientSilenceMs) {
            silent.push_back(id);
            continue;
        }
        if (!session.up)
            continue;
        // Not needed while video or sound flows, since each packet sent renews lastSentMs.
        if (nowMs - session.lastSentMs >= 1000)
            sendToSession(session, session.wire->seal(kKeepAlive, session.id, {}), nowMs);
        streamVideo(session, nowMs);
        // Worked out after streamVideo, which may have just ended the playback and with it the
        // sound.
        bool sounding = session.audio && !m_ptz.isPrivate() && (session.live || (session.playback.on && !session.playback.paused));
        if (sounding && nowMs >= session.nextAudioMs) {
            // Paced like the frames in streamVideo, in the 20 ms steps of a sound packet.
            session.nextAudioMs = std::max(session.nextAudioMs + 20, nowMs - 20);
            // The time of the packet's first sample: playback sound runs on
            // the recording's clock, 20 ms a packet, beside its pictures.
            std::uint64_t timeMs = session.playback.on ? std::uint64_t(session.playback.audioMs)
                : m_holdMs ? *m_holdMs : std::uint64_t(nowMs);
            if (session.playback.on)
                session.playback.audioMs += 20;
            Bytes body;
            putU64(body, timeMs);
            auto opus = m_audio.microphonePacket(timeMs);
            body.insert(body.end(), opus.begin(), opus.end());
            sendToSession(session, session.wire->seal(kAudio, session.id, body), nowMs);
        }
    }
    for (auto id : silent)
        drop(id, "silence");
}

// Held requests are forgotten together with their session, and an id without a session makes no
// report. The id is taken by value, so a caller may pass the dying session's own id field.
void CamSimCamera::drop(std::uint32_t session, const char* why)
{
    m_heldRequests.forget(session);
    if (m_sessions.erase(session))
        m_reporter(Value::dict({ { "report", "session" }, { "state", "closed" }, { "why", why } }));
}

// up is set in accept, so a waiting handshake does not count.
bool CamSimCamera::hasProvenSessionOn(const CamSimEndpoint& endpoint) const
{
    for (const auto& [id, s] : m_sessions)
        if (s->up && s->endpoint == endpoint)
            return true;
    return false;
}

// Ends waiting handshakes on the endpoint as well as sessions that are up.
void CamSimCamera::endpointClosed(const CamSimEndpoint& endpoint)
{
    std::vector<std::uint32_t> gone;
    for (auto& [id, s] : m_sessions)
        if (s->endpoint == endpoint)
            gone.push_back(id);
    for (auto id : gone)
        drop(id, "closed");
}

// Applies a command and returns the camera's state after it. Settings whose keys are not given
// stay as they are. One command may carry several keys, which take effect in the order of the
// code, not in the order they were written.
Value CamSimCamera::control(const Value& command, std::int64_t nowMs)
{
    followTheCalendar(nowMs);
    if (command.contains("loss"))
        m_loss = std::clamp(command["loss"].doubleValue(), 0.0, 1.0);
    // Given in seconds and kept in milliseconds, at most ten seconds: 0.25 becomes 250.
    if (command.contains("delay"))
        m_delayMs = std::clamp(command["delay"].doubleValue() * 1000, 0.0, 10000.0);
    if (command.contains("busy"))
        m_busy = command["busy"].boolValue();
    if (command.contains("sleep"))
        m_asleep = command["sleep"].boolValue();
    // Touches new handshakes and refusals through believedCredential; sessions that already have
    // their keys go on.
    if (command.contains("wrongPassword"))
        m_wrongPassword = command["wrongPassword"].boolValue() ? m_profile.password + "-changed" : "";
    if (command.contains("holdPlayback"))
        m_holdPlayback = command["holdPlayback"].boolValue();
    // 2 or 4 fixes the clarity, another value frees it. A running stream keeps its size until its
    // next preview.start or clarity.set.
    if (command.contains("fixedClarity")) {
        const Value& fixed = command["fixedClarity"];
        if (fixed.isNumber() && (fixed.intValue() == 2 || fixed.intValue() == 4))
            m_fixedClarity = int(fixed.intValue());
        else
            m_fixedClarity.reset();
    }
    if (command.contains("reportedClarity")) {
        const Value& reported = command["reportedClarity"];
        if (reported.isNumber())
            m_reportedClarity = int(reported.intValue());
        else
            m_reportedClarity.reset();
    }
    // Pictures of the SD pages must not follow the calendar: the card can be
    // written as if today were another day.
    if (command["sdToday"].isNumber()) {
        // Set before writeCards, which reads it to choose fixed spans. sdToday comes in
        // milliseconds, while the cards take seconds.
        m_cardsPinned = true;
        writeCards(command["sdToday"].intValue() / 1000);
    }
    if (command["sdUnreadableDays"].isArray()) {
        m_unreadableDays.clear();
        for (const auto& day : command["sdUnreadableDays"].arrayValue())
            m_unreadableDays.insert(day.stringValue());
    }
    if (command["refuseOps"].isArray()) {
        m_refusedOps.clear();
        for (const auto& op : command["refuseOps"].arrayValue())
            m_refusedOps.insert(op.stringValue());
    }
    // A number stops the clock of live pictures and sound at that millisecond; another value lets
    // it run again.
    if (command.contains("hold")) {
        if (command["hold"].isNumber())
            m_holdMs = std::uint64_t(command["hold"].intValue());
        else
            m_holdMs.reset();
    }
    // Empty for a key not given, so that a missing angle differs from an angle of zero.
    auto number = [&](const char* key) -> std::optional<std::int64_t> {
        return command.contains(key) ? std::optional(command[key].intValue()) : std::nullopt;
    };
    m_ptz.setPose(number("pan"), number("tilt"), number("zoom"));
    if (command.contains("calibrating"))
        m_ptz.setCalibrating(command["calibrating"].boolValue());
    if (command.contains("deafPoints")) {
        std::vector<std::string> deaf;
        for (const auto& id : command["deafPoints"].arrayValue())
            deaf.push_back(id.stringValue());
        m_ptz.setDeafPoints(std::move(deaf));
    }
    // Acts like a cut link: sessions vanish without a packet or a "closed" report, and delayed
    // packets are thrown away so that none comes out later. Clients have to notice the silence.
    if (command.contains("disconnect") && command["disconnect"].boolValue()) {
        m_offline = true;
        m_sessions.clear();
        m_delayed.clear();
        m_heldRequests.clear();
    }
    // Comes after disconnect, so a command with both ends online but without sessions, and clients
    // must start again with a Hello.
    if (command.contains("reconnect") && command["reconnect"].boolValue())
        m_offline = false;
    // Let go first: a command may release what was held and hold again.
    if (command.contains("releaseAnswers"))
        releaseHeld(command["releaseAnswers"], nowMs);
    if (command["holdAnswers"].isString())
        m_heldRequests.hold(command["holdAnswers"].stringValue());
    if (command.contains("event")) {
        Value event = Value::dict({ { "event", command["event"].stringValue() } });
        // A playback that ends otherwise than at its stop: the card stops
        // playing and says with what status.
        bool finish = command["event"].stringValue() == "playback.finish";
        if (finish)
            event.set("status", command["status"].isNumber() ? command["status"].intValue() : 0);
        for (auto& [id, s] : m_sessions)
            if (s->up) {
                // Cleared here, so tick makes no more pictures of a playback the client is told
                // has ended.
                if (finish)
                    s->playback = {};
                sendControl(*s, s->nextEventId++, kEvent, event, nowMs);
            }
    }
    m_sdPoints.control(command);
    if (m_stationStorage)
        m_stationStorage->control(command);
    // Stays empty without "moving", so the answer has "motion" only when it was asked about.
    std::optional<bool> motion;
    if (command["moving"].isDictionary())
        motion = movingObject(command["moving"], command["at"].stringValue(), nowMs);
    std::size_t up = 0;
    for (const auto& [id, s] : m_sessions)
        up += s->up ? 1 : 0;
    Value answer = Value::dict({ { "camera", m_profile.devId }, { "sessions", std::int64_t(up) }, { "loss", m_loss },
        { "busy", m_busy.load() }, { "sleep", m_asleep.load() }, { "offline", m_offline }, { "ptz", m_ptz.describe() },
        { "detection", m_detection.describe() }, { "sd", m_sdPoints.describe() }, { "sdDay", cardsDay() },
        { "held", std::int64_t(m_heldRequests.size()) } });
    if (m_classic)
        answer.set("classic", m_classic->describe());
    if (m_stationStorage)
        answer.set("storage", m_stationStorage->describe());
    if (m_stationSiren)
        answer.set("siren", m_stationSiren->sounding());
    if (motion)
        answer.set("motion", *motion);
    return answer;
}

// Answers what m_heldRequests kept, connects first and then requests. Given -4, each gets code -4;
// otherwise a connect is accepted and a request runs now, with the present clock and the present
// list of refused ops.
void CamSimCamera::releaseHeld(const Value& how, std::int64_t nowMs)
{
    // A non-zero integer refuses each with that code; anything else runs them.
    std::optional<std::int64_t> refusal;
    if (how.isInteger() && how.intValue() != 0)
        refusal = how.intValue();
    for (std::uint32_t id : m_heldRequests.heldConnects()) {
        // The session may have gone, or be up already, since its connect was held.
        auto it = m_sessions.find(id);
        if (it == m_sessions.end() || it->second->up)
            continue;
        if (refusal)
            refuse(it->second->endpoint, id, it->second->clientNonce, std::int32_t(*refusal), "refused after it was held", nowMs);
        else
            accept(*it->second, nowMs);
    }
    for (auto& held : m_heldRequests.release()) {
        auto it = m_sessions.find(held.session);
        if (it == m_sessions.end() || !it->second->up)
            continue;
        Value answer = refusal ? Value::dict({ { "code", *refusal }, { "message", "refused after it was held" } })
                               : runRequest(*it->second, held.request, nowMs);
        // Kept under the request's own id, so a resend after this gets the same answer.
        sendControl(*it->second, held.id, kAnswer, answer, nowMs);
    }
}

// Asks the detection settings whether an object in this box at this time of day raises the alarm,
// and if so sends the event to sessions that are up. The result is true even when nobody is
// connected to hear it.
bool CamSimCamera::movingObject(const Value& box, const std::string& at, std::int64_t nowMs)
{
    CamSimDetection::Region object { int(box["x"].intValue()), int(box["y"].intValue()), int(box["xlen"].intValue()),
        int(box["ylen"].intValue()) };
    int minute = 0;
    int h = 0, m = 0;
    // "07:30" gives minute 450. A text without two such numbers falls back on the local time of
    // nowMs.
    if (std::sscanf(at.c_str(), "%d:%d", &h, &m) == 2) {
        minute = h * 60 + m;
    } else {
        std::time_t t = std::time_t(nowMs / 1000);
        std::tm local {};
        localtime_r(&t, &local);
        minute = local.tm_hour * 60 + local.tm_min;
    }
    if (!m_detection.motionAlarm(object, minute))
        return false;
    for (auto& [id, s] : m_sessions)
        if (s->up)
            sendControl(*s, s->nextEventId++, kEvent, Value::dict({ { "event", "motion" } }), nowMs);
    return true;
}

// Answers an offer, before any Hello; other messages get nothing. The sid is sent back so the
// asker can pair answer and offer. A sleeping or private camera gives a code instead of addresses,
// while a busy one still gives them and refuses at the Hello.
std::optional<Value> CamSimCamera::signal(const Value& body)
{
    if (body["t"].stringValue() != "offer")
        return std::nullopt;
    Value answer = Value::dict({ { "t", "answer" }, { "sid", body["sid"].stringValue() } });
    if (m_asleep || m_ptz.isPrivate())
        answer.set("code", kSleeping);
    else
        answer.set("candidates", candidates());
    return answer;
}
