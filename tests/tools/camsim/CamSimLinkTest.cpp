// One camsim camera's link side on a clock the test moves, against a client
// written from the camera link's page: the Accept, KeepAlive only after a
// second of silence, a refusal reported for every Refuse, a key frame's
// second copy sealed anew, playback sound on the recording's clock, and
// answers of one op, of every op or of the connect held until the control
// socket lets them go.

#include <gtest/gtest.h>

#include "sdk/base/core/JVCoreCrypto.h"
#include "tools/camsim/CamSimCamera.h"
#include "tools/camsim/CamSimWire.h"

namespace {

using namespace camsim;

// 2026-12-28 10:00:00 UTC; the card records 08:00:00-08:10:00 that day.
constexpr std::int64_t kNowMs = 1798452000000;
constexpr std::int64_t kDayStart = 1798416000;
const CamSimEndpoint kClientAddress { -1, 0x0100007f, 40000 };

struct Sealed {
    std::uint8_t type { 0 };
    std::uint32_t sequence { 0 };
    Bytes wire;
    Bytes plain;
};

class CamSimLinkTest : public ::testing::Test {
protected:
    void make(Value extra = Value::dict())
    {
        Value v = Value::dict({ { "devId", "cam_std" }, { "p2pId", "JVCS-000001" }, { "password", "pw-std" },
            { "localKey", "0123456789abcdef" }, { "width", 320 }, { "height", 180 }, { "fps", 10 } });
        for (const auto& [key, value] : extra.dictionaryValue())
            v.set(key, value);
        auto profile = CamSimProfile::fromValue(v);
        ASSERT_TRUE(profile);
        camera = std::make_unique<CamSimCamera>(*profile, 0, kNowMs, [this](const CamSimEndpoint&, const Bytes& b) {
            sent.push_back(b);
        }, [this](Value r) { reports.push_back(std::move(r)); });
    }

    void hello(const std::string& cameraId, std::int64_t at)
    {
        auto pair = newKeyPair();
        clientPrivate = pair.first;
        clientPublic = pair.second;
        clientNonce = JVCoreCrypto::randomBytes(16);
        Bytes packet = wireHeader(kHello, kSession, 0);
        packet.push_back(std::uint8_t(cameraId.size()));
        packet.insert(packet.end(), cameraId.begin(), cameraId.end());
        packet.insert(packet.end(), clientPublic.begin(), clientPublic.end());
        packet.insert(packet.end(), clientNonce.begin(), clientNonce.end());
        camera->receive(kClientAddress, packet, at);
        this->cameraId = cameraId;
    }

    // Hello, Challenge, Proof; the Accept's body when the camera accepted.
    std::optional<Value> connect(std::optional<std::string> otherCredential = std::nullopt)
    {
        std::string credential = otherCredential.value_or(camera->profile().credential());
        hello("JVCS-000001", kNowMs);
        if (sent.empty())
            return std::nullopt;
        auto challenge = parseWire(sent.back());
        if (!challenge || challenge->type != kChallenge || challenge->body.size() != 80)
            return std::nullopt;
        Bytes cameraPublic(challenge->body.begin(), challenge->body.begin() + 32);
        Bytes cameraNonce(challenge->body.begin() + 32, challenge->body.begin() + 48);
        keys = sessionKeys(kSession, cameraId, clientPublic, clientNonce, cameraPublic, cameraNonce,
            *sharedSecret(clientPrivate, cameraPublic), credential);
        Bytes proof = wireHeader(kProof, kSession, 0);
        Bytes mine = proofOf(keys, "client");
        proof.insert(proof.end(), mine.begin(), mine.end());
        lastProof = proof;
        sent.clear();
        camera->receive(kClientAddress, proof, kNowMs);
        if (sent.size() == 1 && parseWire(sent[0]) && parseWire(sent[0])->type == kRefuse)
            return std::nullopt; // left in `sent` for the caller to read
        auto accepted = take();
        if (accepted.size() != 1 || accepted[0].type != kAccept)
            return std::nullopt;
        return Value::fromJSON(std::string(accepted[0].plain.begin(), accepted[0].plain.end())).value_or(Value());
    }

    void request(const Value& message, std::int64_t at) { requestWithId(++requestId, message, at); }

    // A client repeating a request it had no answer to sends its id again.
    void requestWithId(std::uint16_t id, const Value& message, std::int64_t at)
    {
        Bytes body { std::uint8_t(id >> 8), std::uint8_t(id), 0 };
        std::string json = message.toJSON();
        body.insert(body.end(), json.begin(), json.end());
        Bytes header = wireHeader(kControl, kSession, ++clientSequence);
        Bytes sealed = JVCoreCrypto::seal(keys.toCamera, keys.transcript, "jv/cam/link/c2s", header, body);
        header.insert(header.end(), sealed.begin(), sealed.end());
        camera->receive(kClientAddress, header, at);
    }

    // The sealed packets sent since the last call, opened.
    std::vector<Sealed> take()
    {
        std::vector<Sealed> out;
        for (const Bytes& wire : std::exchange(sent, {})) {
            auto packet = parseWire(wire);
            if (!packet)
                continue;
            Sealed s { packet->type, packet->sequence, wire, {} };
            if (packet->type < kAccept || packet->type == kRefuse) {
                out.push_back(std::move(s)); // a clear handshake packet
                continue;
            }
            auto plain = JVCoreCrypto::open(keys.toClient, keys.transcript, "jv/cam/link/s2c",
                wireHeader(packet->type, packet->session, packet->sequence), packet->body);
            EXPECT_TRUE(plain) << "packet of type " << int(packet->type) << " does not open";
            if (plain)
                s.plain = *plain;
            out.push_back(std::move(s));
        }
        return out;
    }

    // The answers to requests among the packets sent since the last call,
    // each with the id of the request it answers.
    std::vector<std::pair<std::uint16_t, Value>> answersById()
    {
        std::vector<std::pair<std::uint16_t, Value>> out;
        for (const auto& s : take())
            if (s.type == kControl && s.plain.size() > 3 && s.plain[2] == 1)
                out.emplace_back(readU16(s.plain.data()),
                    Value::fromJSON(std::string(s.plain.begin() + 3, s.plain.end())).value_or(Value()));
        return out;
    }
    std::vector<Value> answers()
    {
        std::vector<Value> out;
        for (auto& [id, answer] : answersById())
            out.push_back(std::move(answer));
        return out;
    }

    std::vector<Value> reportsOf(const std::string& kind) const
    {
        std::vector<Value> out;
        for (const auto& r : reports)
            if (r["report"].stringValue() == kind)
                out.push_back(r);
        return out;
    }

    static constexpr std::uint32_t kSession = 0x0a0b0c0d;
    std::unique_ptr<CamSimCamera> camera;
    std::vector<Bytes> sent;
    std::vector<Value> reports;
    std::string cameraId;
    Bytes clientPrivate, clientPublic, clientNonce;
    WireKeys keys;
    Bytes lastProof;
    std::uint16_t requestId { 0 };
    std::uint32_t clientSequence { 0 };
};

TEST_F(CamSimLinkTest, KeepAliveFillsASecondOfSilenceOnly)
{
    make();
    auto accept = connect();
    ASSERT_TRUE(accept);
    EXPECT_EQ(accept->toJSON(), R"({"channel":0,"fps":10,"height":180,"width":320})");
    for (std::int64_t at : { kNowMs, kNowMs + 500, kNowMs + 999 }) {
        camera->tick(at);
        EXPECT_TRUE(take().empty()) << "nothing before a second after the Accept, at +" << at - kNowMs;
    }
    camera->tick(kNowMs + 1000);
    auto keepAlive = take();
    ASSERT_EQ(keepAlive.size(), 1u);
    EXPECT_EQ(keepAlive[0].type, kKeepAlive);
    EXPECT_TRUE(keepAlive[0].plain.empty());

    // An answer is something sent: the next KeepAlive waits a second after it.
    request(Value::dict({ { "op", "lens.polish" } }), kNowMs + 1500);
    auto answer = take();
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(std::string(answer[0].plain.begin() + 3, answer[0].plain.end()),
        R"({"code":-7,"message":"unknown request \"lens.polish\""})");
    camera->tick(kNowMs + 2499);
    EXPECT_TRUE(take().empty());
    camera->tick(kNowMs + 2500);
    auto next = take();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].type, kKeepAlive);
}

TEST_F(CamSimLinkTest, EveryRefusalSentIsReportedWithItsCode)
{
    struct Case {
        const char* name;
        Value control;
        std::string cameraId;
        bool otherCredential;
        std::int32_t code;
    };
    const Case cases[] = {
        { "a camera id it does not have", Value::dict(), "JVCS-999999", false, -6 },
        { "asleep", Value::dict({ { "sleep", true } }), "JVCS-000001", false, -5 },
        { "busy", Value::dict({ { "busy", true } }), "JVCS-000001", false, -4 },
        { "a proof from another credential", Value::dict(), "JVCS-000001", true, -3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        reports.clear();
        sent.clear();
        camera->control(c.control, kNowMs);
        if (c.otherCredential)
            EXPECT_FALSE(connect("00000000000000000000000000000000"));
        else
            hello(c.cameraId, kNowMs);
        ASSERT_FALSE(sent.empty());
        auto refusal = parseWire(sent.back());
        ASSERT_TRUE(refusal);
        ASSERT_EQ(refusal->type, kRefuse);
        EXPECT_EQ(std::int32_t(readU32(refusal->body.data())), c.code);
        // The page's tag: keyed from the camera's credential and this
        // Hello's nonce, over the session and the code.
        ASSERT_GE(refusal->body.size(), 36u);
        Bytes key = JVCoreCrypto::hkdf(bytesFromString(camera->profile().credential()), clientNonce,
            bytesFromString("jv/cam/link/refuse"), 32);
        Bytes signedPart = bytesFromString("refuse");
        putU32(signedPart, kSession);
        putU32(signedPart, std::uint32_t(c.code));
        EXPECT_EQ(Bytes(refusal->body.begin() + 4, refusal->body.begin() + 36), JVCoreCrypto::hmacSHA256(key, signedPart));
        EXPECT_FALSE(std::string(refusal->body.begin() + 36, refusal->body.end()).empty()) << "a reason for people";
        auto refused = reportsOf("refused");
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0]["code"].intValue(), c.code);
    }
}

// Anyone can send a Proof for a session id they saw: a bad one is refused,
// but the session waits on for its client's own.
TEST_F(CamSimLinkTest, ABadProofIsRefusedAndTheSessionWaitsForTheClientsOwn)
{
    make();
    hello("JVCS-000001", kNowMs);
    ASSERT_EQ(sent.size(), 1u);
    auto challenge = parseWire(sent.back());
    ASSERT_TRUE(challenge && challenge->type == kChallenge && challenge->body.size() == 80);
    Bytes cameraPublic(challenge->body.begin(), challenge->body.begin() + 32);
    Bytes cameraNonce(challenge->body.begin() + 32, challenge->body.begin() + 48);
    keys = sessionKeys(kSession, cameraId, clientPublic, clientNonce, cameraPublic, cameraNonce,
        *sharedSecret(clientPrivate, cameraPublic), camera->profile().credential());
    Bytes mine = proofOf(keys, "client");
    for (int forged = 0; forged < 3; ++forged) {
        sent.clear();
        Bytes bad = wireHeader(kProof, kSession, 0);
        bad.insert(bad.end(), mine.size(), std::uint8_t(forged));
        camera->receive(kClientAddress, bad, kNowMs + 100);
        ASSERT_EQ(sent.size(), 1u);
        auto refusal = parseWire(sent[0]);
        ASSERT_TRUE(refusal && refusal->type == kRefuse);
        EXPECT_EQ(std::int32_t(readU32(refusal->body.data())), -3);
    }
    EXPECT_TRUE(reportsOf("session").empty()) << "no session ended";
    sent.clear();
    Bytes proof = wireHeader(kProof, kSession, 0);
    proof.insert(proof.end(), mine.begin(), mine.end());
    camera->receive(kClientAddress, proof, kNowMs + 200);
    auto accepted = take();
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0].type, kAccept);
}

// Connects that never prove anything are bounded: a source address holds
// two whatever ports it sends from, the camera eight; a further Hello takes
// the place of the oldest of its own address, else of the address holding
// the most, a client's resent Hello keeps its place, and a proven session
// counts no more.
TEST_F(CamSimLinkTest, ConnectsWaitingForTheirProofAreBoundedPerSourceAddressAndPerCamera)
{
    make();
    std::map<std::uint32_t, Bytes> hellos; // by session, for a resend
    auto send = [&](const CamSimEndpoint& from, const Bytes& packet, std::int64_t at) {
        sent.clear();
        camera->receive(from, packet, at);
        auto answer = sent.empty() ? std::nullopt : parseWire(sent.back());
        if (!answer)
            return std::string("nothing");
        if (answer->type == kRefuse)
            return "refused " + std::to_string(std::int32_t(readU32(answer->body.data())));
        return std::string(answer->type == kChallenge ? "challenge" : "other");
    };
    auto helloFrom = [&](const CamSimEndpoint& from, std::uint32_t session, std::int64_t at = kNowMs) {
        auto pair = newKeyPair();
        std::string id = "JVCS-000001";
        Bytes packet = wireHeader(kHello, session, 0);
        packet.push_back(std::uint8_t(id.size()));
        packet.insert(packet.end(), id.begin(), id.end());
        packet.insert(packet.end(), pair.second.begin(), pair.second.end());
        Bytes nonce = JVCoreCrypto::randomBytes(16);
        packet.insert(packet.end(), nonce.begin(), nonce.end());
        hellos[session] = packet;
        return send(from, packet, at);
    };
    // A bad Proof is refused only for a session that still waits.
    auto waits = [&](const CamSimEndpoint& from, std::uint32_t session) {
        Bytes proof = wireHeader(kProof, session, 0);
        proof.insert(proof.end(), 32, std::uint8_t(0));
        return send(from, proof, kNowMs + 20) == "refused -3";
    };
    auto replacedSessions = [&] {
        std::size_t n = 0;
        for (const auto& r : reportsOf("session"))
            n += r["why"] == Value("replaced") ? 1 : 0;
        return n;
    };
    auto at = [](std::uint32_t host, std::uint16_t port) { return CamSimEndpoint { -1, host, port }; };
    constexpr std::uint32_t kHostA = 0x0100007f, kHostB = 0x0200007f;

    // One address from three ports: the third takes the place of its oldest.
    for (std::uint32_t session : { 1u, 2u, 3u })
        EXPECT_EQ(helloFrom(at(kHostA, std::uint16_t(41000 + session)), session), "challenge") << session;
    EXPECT_EQ(replacedSessions(), 1u);
    // Session 2 resends its Hello: its own Challenge again, and it is fresh,
    // so the next Hello of that address replaces session 3, not it.
    reports.clear();
    EXPECT_EQ(send(at(kHostA, 41002), hellos[2], kNowMs + 500), "challenge");
    EXPECT_EQ(helloFrom(at(kHostA, 41004), 4, kNowMs + 600), "challenge");
    EXPECT_EQ(replacedSessions(), 1u);
    EXPECT_TRUE(waits(at(kHostA, 41002), 2)) << "session 2 still waits";
    EXPECT_FALSE(waits(at(kHostA, 41003), 3)) << "session 3 made room";

    // Full at eight: room is made from the address holding the most, even
    // when another address's waiting connect is older.
    make();
    reports.clear();
    EXPECT_EQ(helloFrom(at(0x0300007f, 42000), 100, kNowMs), "challenge");
    EXPECT_EQ(helloFrom(at(kHostB, 42001), 101, kNowMs + 1), "challenge");
    EXPECT_EQ(helloFrom(at(kHostB, 42002), 102, kNowMs + 2), "challenge");
    for (std::uint32_t host = 4; host < 9; ++host)
        EXPECT_EQ(helloFrom(at(0x0000007f | host << 24, 42000), 100 + host, kNowMs + host), "challenge") << host;
    EXPECT_EQ(replacedSessions(), 0u) << "eight wait";
    EXPECT_EQ(helloFrom(at(0x0900007f, 42000), 109, kNowMs + 10), "challenge") << "the ninth";
    EXPECT_EQ(replacedSessions(), 1u);
    EXPECT_FALSE(waits(at(kHostB, 42001), 101)) << "the fullest address's oldest went";
    EXPECT_TRUE(waits(at(kHostB, 42002), 102));
    EXPECT_TRUE(waits(at(0x0300007f, 42000), 100)) << "the oldest of all stays";

    // A viewer's round trip: a stranger's Hellos from many ports of one
    // host between its Challenge and its Proof take only their own places.
    make();
    reports.clear();
    sent.clear();
    hello("JVCS-000001", kNowMs);
    ASSERT_EQ(sent.size(), 1u);
    auto challenge = parseWire(sent.back());
    ASSERT_TRUE(challenge && challenge->type == kChallenge);
    for (std::uint16_t port = 43000; port < 43016; ++port)
        ASSERT_EQ(helloFrom(at(kHostB, port), port, kNowMs + 1), "challenge") << port;
    EXPECT_EQ(replacedSessions(), 14u) << "the stranger's own places only";
    Bytes cameraPublic(challenge->body.begin(), challenge->body.begin() + 32);
    Bytes cameraNonce(challenge->body.begin() + 32, challenge->body.begin() + 48);
    keys = sessionKeys(kSession, cameraId, clientPublic, clientNonce, cameraPublic, cameraNonce,
        *sharedSecret(clientPrivate, cameraPublic), camera->profile().credential());
    Bytes proof = wireHeader(kProof, kSession, 0);
    Bytes mine = proofOf(keys, "client");
    proof.insert(proof.end(), mine.begin(), mine.end());
    sent.clear();
    camera->receive(kClientAddress, proof, kNowMs + 2);
    auto accepted = take();
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0].type, kAccept);

    // Strangers waiting do not keep a viewer out, and the viewer that
    // proved is never the one that makes room.
    make();
    for (std::uint32_t host = 2; host < 10; ++host)
        ASSERT_EQ(helloFrom(at(0x0000007f | host << 24, 41001), host), "challenge") << host;
    ASSERT_TRUE(connect());
    reports.clear();
    for (std::uint32_t host = 10; host < 26; ++host)
        ASSERT_EQ(helloFrom(at(0x0000007f | host << 24, 41200), host), "challenge") << host;
    EXPECT_EQ(replacedSessions(), 15u) << "all but the first made room among the strangers";
    EXPECT_EQ(reportsOf("session").size(), 15u) << "and the viewer's session did not end";
    sent.clear();
    request(Value::dict({ { "op", "lens.polish" } }), kNowMs);
    auto answer = take();
    ASSERT_EQ(answer.size(), 1u) << "the viewer's session still answers";
}

TEST_F(CamSimLinkTest, FramesNumberOnFromLiveIntoPlaybackAndPlaybackSoundKeepsTheRecordingsClock)
{
    make();
    ASSERT_TRUE(connect());
    request(Value::dict({ { "op", "preview.start" }, { "clarity", 4 }, { "audio", false } }), kNowMs);
    take();
    camera->tick(kNowMs);
    std::map<Bytes, std::vector<Sealed>> copies; // a fragment's body -> the packets that carried it
    std::uint32_t liveFrame = 0;
    for (auto& p : take())
        if (p.type == kVideo) {
            liveFrame = readU32(p.plain.data());
            EXPECT_EQ(p.plain[12] & 1, 1) << "a preview opens on a key frame";
            copies[p.plain].push_back(std::move(p));
        }
    EXPECT_EQ(liveFrame, 1u);
    ASSERT_FALSE(copies.empty());
    for (const auto& [body, packets] : copies) {
        ASSERT_EQ(packets.size(), 2u) << "a key frame's fragment travels twice on UDP";
        EXPECT_NE(packets[0].sequence, packets[1].sequence);
        EXPECT_NE(packets[0].wire, packets[1].wire) << "each copy is sealed anew";
    }

    // The day's fixed morning span, as a card written for a held day keeps it.
    camera->control(Value::dict({ { "sdToday", kNowMs } }), kNowMs + 50);
    std::int64_t play = kDayStart + 8 * 3600 + 60;
    request(Value::dict({ { "op", "playback.start" }, { "start", kDayStart + 8 * 3600 },
                { "stop", kDayStart + 8 * 3600 + 600 }, { "play", play }, { "audio", true } }),
        kNowMs + 100);
    take();
    std::vector<std::uint64_t> sound, pictures;
    std::vector<std::uint32_t> frames;
    for (std::int64_t at = kNowMs + 100; at <= kNowMs + 400; at += 20) {
        camera->tick(at);
        for (const auto& p : take()) {
            if (p.type == kAudio)
                sound.push_back(readU64(p.plain.data()));
            if (p.type == kVideo && readU16(p.plain.data() + 13) == 0 && (frames.empty() || frames.back() != readU32(p.plain.data()))) {
                frames.push_back(readU32(p.plain.data()));
                pictures.push_back(readU64(p.plain.data() + 4));
                EXPECT_EQ(p.plain[12] & 2, 2) << "a playback frame";
            }
        }
    }
    ASSERT_GE(sound.size(), 10u);
    for (std::size_t i = 0; i < sound.size(); ++i)
        EXPECT_EQ(sound[i], std::uint64_t(play) * 1000 + 20 * i) << "packet " << i;
    ASSERT_GE(frames.size(), 3u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i], liveFrame + 1 + i) << "one counter per session";
        EXPECT_EQ(pictures[i], std::uint64_t(play) * 1000 + 100 * i);
    }
}

// The refusal switch: each op it names answers -7 and changes nothing,
// others go on as before, and an empty list lets go.
TEST_F(CamSimLinkTest, RequestsTheCameraIsToldToRefuseAnswerMinusSevenUntilLetGo)
{
    make();
    ASSERT_TRUE(connect());
    camera->control(Value::dict({ { "sdToday", kNowMs } }), kNowMs);
    std::int64_t start = kDayStart + 8 * 3600;
    request(Value::dict({ { "op", "playback.start" }, { "start", start }, { "stop", start + 600 }, { "play", start + 60 } }), kNowMs);
    auto started = answers();
    ASSERT_EQ(started.size(), 1u);
    ASSERT_EQ(started[0]["code"].intValue(), 0);

    camera->control(Value::dict({ { "refuseOps", Value::array({ "playback.pause", "playback.resume" }) } }), kNowMs + 10);
    struct Case {
        const char* op;
        std::int64_t code;
    };
    for (const auto& [op, code] : { Case { "playback.pause", -7 }, Case { "playback.resume", -7 }, Case { "clarity.get", 0 } }) {
        SCOPED_TRACE(op);
        request(Value::dict({ { "op", op } }), kNowMs + 20);
        auto got = answers();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0]["code"].intValue(), code);
    }
    EXPECT_EQ(reportsOf("request").back()["op"].stringValue(), "clarity.get") << "a refused request is still reported";
    // The refused pause held nothing: frames keep coming.
    camera->tick(kNowMs + 200);
    std::size_t frames = 0;
    for (const auto& p : take())
        frames += p.type == kVideo ? 1 : 0;
    EXPECT_GT(frames, 0u);

    camera->control(Value::dict({ { "refuseOps", Value::array() } }), kNowMs + 300);
    request(Value::dict({ { "op", "playback.pause" } }), kNowMs + 310);
    auto paused = answers();
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(paused[0]["code"].intValue(), 0) << "let go";
}

} // namespace

// A held op's requests wait, each once however often the client repeats
// it, while other ops are answered; the release answers them in order, run
// as usual or refused with the code it gives, and holds nothing after.
TEST_F(CamSimLinkTest, HeldAnswersWaitForTheReleaseWhichRunsOrRefusesThem)
{
    struct Case {
        const char* name;
        Value release;
        std::int64_t code;
        bool heard; // the camera ran the request: its sound switch turned
    };
    const Case cases[] = {
        { "let go", true, 0, true },
        { "let go with a zero", 0, 0, true },
        { "refused", -7, -7, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        ASSERT_TRUE(connect());
        reports.clear();
        EXPECT_EQ(camera->control(Value::dict({ { "holdAnswers", "audio" } }), kNowMs)["held"].intValue(), 0);
        request(Value::dict({ { "op", "audio" }, { "on", false } }), kNowMs);
        std::uint16_t first = requestId;
        requestWithId(first, Value::dict({ { "op", "audio" }, { "on", false } }), kNowMs + 300);
        request(Value::dict({ { "op", "audio" }, { "on", true } }), kNowMs + 400);
        request(Value::dict({ { "op", "clarity.get" } }), kNowMs + 500);
        auto early = answersById();
        ASSERT_EQ(early.size(), 1u) << "only the op not held is answered";
        EXPECT_EQ(early[0].first, requestId);
        EXPECT_EQ(early[0].second["code"].intValue(), 0);
        EXPECT_EQ(reportsOf("held").size(), 3u);
        EXPECT_TRUE(reportsOf("audio").empty()) << "a held request is not run yet";
        EXPECT_EQ(camera->control(Value::dict(), kNowMs + 600)["held"].intValue(), 2) << "the repeat is kept once";

        camera->control(Value::dict({ { "releaseAnswers", c.release } }), kNowMs + 700);
        auto late = answersById();
        ASSERT_EQ(late.size(), 2u);
        EXPECT_EQ(late[0].first, first) << "in the order they came";
        EXPECT_EQ(late[1].first, first + 1);
        for (const auto& [id, answer] : late)
            EXPECT_EQ(answer["code"].intValue(), c.code) << id;
        auto heard = reportsOf("audio");
        if (c.heard) {
            ASSERT_EQ(heard.size(), 2u);
            EXPECT_FALSE(heard[0]["on"].boolValue());
            EXPECT_TRUE(heard[1]["on"].boolValue());
        } else {
            EXPECT_TRUE(heard.empty()) << "a refused request changes nothing";
        }
        EXPECT_EQ(camera->control(Value::dict(), kNowMs + 800)["held"].intValue(), 0);
        request(Value::dict({ { "op", "audio" }, { "on", false } }), kNowMs + 900);
        EXPECT_EQ(answers().size(), 1u) << "nothing is held after the release";
    }
}

// A session that closes takes its held requests with it: the release has
// nobody to answer.
TEST_F(CamSimLinkTest, AClosedSessionsHeldRequestsAreForgotten)
{
    make();
    ASSERT_TRUE(connect());
    camera->control(Value::dict({ { "holdAnswers", "audio" } }), kNowMs);
    request(Value::dict({ { "op", "audio" }, { "on", false } }), kNowMs);
    EXPECT_EQ(camera->control(Value::dict(), kNowMs)["held"].intValue(), 1);
    camera->endpointClosed(kClientAddress);
    EXPECT_EQ(camera->control(Value::dict(), kNowMs)["held"].intValue(), 0);
    take();
    camera->control(Value::dict({ { "releaseAnswers", true } }), kNowMs);
    EXPECT_TRUE(answers().empty());
}

// Every op held: no request overtakes an earlier one, whatever its op, and
// the release answers them in the order they came.
TEST_F(CamSimLinkTest, EveryOpHeldIsAnsweredInTheOrderItCame)
{
    make();
    ASSERT_TRUE(connect());
    reports.clear();
    camera->control(Value::dict({ { "holdAnswers", "*" } }), kNowMs);
    request(Value::dict({ { "op", "audio" }, { "on", true } }), kNowMs + 100);
    request(Value::dict({ { "op", "clarity.get" } }), kNowMs + 200);
    request(Value::dict({ { "op", "audio" }, { "on", false } }), kNowMs + 300);
    EXPECT_TRUE(answers().empty()) << "nothing is answered while every op is held";
    auto held = reportsOf("held");
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[1]["op"], Value("clarity.get")) << "each report names the request's own op";
    EXPECT_EQ(camera->control(Value::dict(), kNowMs + 400)["held"].intValue(), 3);

    camera->control(Value::dict({ { "releaseAnswers", true } }), kNowMs + 500);
    auto late = answersById();
    ASSERT_EQ(late.size(), 3u);
    for (std::uint16_t i = 0; i < 3; ++i)
        EXPECT_EQ(late[i].first, requestId - 2 + i) << "in the order they came";
    auto heard = reportsOf("audio");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0]["on"].boolValue());
    EXPECT_FALSE(heard[1]["on"].boolValue()) << "the later switch stands";
}

// The connect held: a viewer's Proof that checks gets no Accept and its
// session is not up, however often the Proof comes; the release lets it up
// or refuses it with the code given.
TEST_F(CamSimLinkTest, AHeldConnectStaysShortOfUpUntilTheRelease)
{
    struct Case {
        const char* name;
        Value release;
        bool up;
    };
    const Case cases[] = { { "let go", true, true }, { "refused", -4, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        reports.clear();
        camera->control(Value::dict({ { "holdAnswers", "connect" } }), kNowMs);
        EXPECT_FALSE(connect()) << "no Accept while the connect is held";
        camera->receive(kClientAddress, lastProof, kNowMs + 500);
        EXPECT_TRUE(take().empty());
        EXPECT_TRUE(reportsOf("session").empty());
        EXPECT_EQ(reportsOf("held").size(), 2u);
        EXPECT_EQ(reportsOf("held")[0]["op"], Value("connect"));
        EXPECT_EQ(camera->control(Value::dict(), kNowMs + 600)["held"].intValue(), 1) << "the repeat is kept once";
        request(Value::dict({ { "op", "clarity.get" } }), kNowMs + 700);
        EXPECT_TRUE(answers().empty()) << "a session short of up is not served";

        camera->control(Value::dict({ { "releaseAnswers", c.release } }), kNowMs + 800);
        auto after = take();
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0].type, c.up ? kAccept : kRefuse);
        EXPECT_EQ(reportsOf("session").size(), c.up ? 1u : 0u);
        EXPECT_EQ(camera->control(Value::dict(), kNowMs + 900)["held"].intValue(), 0);
        if (c.up) {
            request(Value::dict({ { "op", "clarity.get" } }), kNowMs + 1000);
            EXPECT_EQ(answers().size(), 1u) << "nothing is held after the release";
        }
    }
}
