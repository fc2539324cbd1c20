// The link's handshake and sealing against vectors printed by an
// independent implementation (Python's cryptography package), as the
// protocol page lists them.

#include <gtest/gtest.h>

#include "platform/foundation/Hex.h"
#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/camera/framework/link/JVLinkCipher.h"
#include "sdk/camera/framework/link/JVLinkHandshake.h"
#include "sdk/camera/framework/link/JVLinkMessages.h"

namespace {

Bytes hex(const std::string& text)
{
    Bytes out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(std::uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

std::string hexOf(const Bytes& b)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (auto byte : b) {
        out.push_back(digits[byte >> 4]);
        out.push_back(digits[byte & 15]);
    }
    return out;
}

const char* kClientPrivate = "0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20";
const char* kCameraPrivate = "4142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f60";
const char* kCredential = "da30a400047389d3f256cbcd1d17a76c"; // hex(MD5("pw-std||0123456789abcdef"))
constexpr std::uint32_t kSession = 0x01020304;

struct Vectors {
    JVLinkKeyPair client = *JVLinkKeyPair::fromPrivateKey(hex(kClientPrivate));
    JVLinkKeyPair camera = *JVLinkKeyPair::fromPrivateKey(hex(kCameraPrivate));
    JVLinkHello hello { "JVCS-000001", client.publicKey, hex("a0a1a2a3a4a5a6a7a8a9aaabacadaeaf") };
    Bytes cameraNonce = hex("b0b1b2b3b4b5b6b7b8b9babbbcbdbebf");
    Bytes transcript = JVLinkHandshake::transcript(kSession, hello, camera.publicKey, cameraNonce);
    JVLinkSessionKeys keys = JVLinkHandshake::derive(*client.agree(camera.publicKey), kCredential, transcript);
};

} // namespace

TEST(LinkHandshakeTest, MatchesThePublishedVectors)
{
    Vectors v;
    EXPECT_EQ(hexOf(v.client.publicKey), "07a37cbc142093c8b755dc1b10e86cb426374ad16aa853ed0bdfc0b2b86d1c7c");
    EXPECT_EQ(hexOf(v.camera.publicKey), "64b101b1d0be5a8704bd078f9895001fc03e8e9f9522f188dd128d9846d48466");
    EXPECT_EQ(hexOf(*v.camera.agree(v.client.publicKey)),
        "26c2c17fdb82161cb21ad16e721315355b64d1763119b10bfc962530dc7cc163");
    EXPECT_EQ(hexOf(v.hello.encode()),
        "0b4a5643532d30303030303107a37cbc142093c8b755dc1b10e86cb426374ad16aa853ed0bdfc0b2b86d1c7c"
        "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf");
    EXPECT_EQ(hexOf(v.transcript), "6fe6356fc998a220569bc9a5185a8775ce3bb7b6c696f3c3a643ad6a773551c9");
    EXPECT_EQ(hexOf(v.keys.proofKey), "6fde76f8b77ac6861dbccfd56590906db53db24455c72cf2daba748ca3930542");
    EXPECT_EQ(hexOf(v.keys.clientToCamera), "5f0d312587581548c2063598a40df4907cfc3ccd148e4107324ccd5a3f242eb4");
    EXPECT_EQ(hexOf(v.keys.cameraToClient), "d67a8e73f0d28d6d522e765349d6a7c3cefeef4f973c7f354f0277d39b196a46");
    EXPECT_EQ(hexOf(JVLinkHandshake::proof(v.keys, JVLinkHandshake::Role::Camera, v.transcript)),
        "54cc7d2c21f20dbac46ea7b47d8449ad4e6e24386497850e417e25ce341bf326");
    EXPECT_EQ(hexOf(JVLinkHandshake::proof(v.keys, JVLinkHandshake::Role::Client, v.transcript)),
        "41706a2995c5683b07c7034f7ffa985b5ee6b3870d17bd60580b0f24d73453d3");

    JVLinkControl control { 1, JVLinkControl::Kind::Request,
        Value::dict({ { "op", "preview.start" }, { "clarity", 4 } }) };
    JVLinkCipher out(v.keys.clientToCamera, v.transcript, JVLinkCipher::kClientToCamera);
    Bytes wire = out.sealWithIV(JVLinkPacket { JVLinkPacket::Type::Control, kSession, 0, control.encode() },
        hex("000102030405060708090a0b0c0d0e0f"));
    EXPECT_EQ(hexOf(wire),
        "4a4c01100102030400000001000102030405060708090a0b0c0d0e0f435cc9fac8a21c3375ca779c074fd780b6bc9368"
        "7ce82a282676f5d1d4f9d1335c03ce3467bc61cff0c140bbd8439a720fd1b35c1a95bdd34194b2b60c4680a5a86abdbc"
        "9e5dd5c6503e3113f1cbb07e");
}

TEST(LinkHandshakeTest, AnotherCredentialGivesProofsThatDoNotCheck)
{
    Vectors v;
    auto other = JVLinkHandshake::derive(*v.camera.agree(v.client.publicKey), "not-the-credential", v.transcript);
    Bytes cameraProof = JVLinkHandshake::proof(other, JVLinkHandshake::Role::Camera, v.transcript);
    EXPECT_FALSE(JVLinkHandshake::checkProof(v.keys, JVLinkHandshake::Role::Camera, v.transcript, cameraProof));
    // A proof is bound to its role: the client's does not pass as the camera's.
    Bytes clientProof = JVLinkHandshake::proof(v.keys, JVLinkHandshake::Role::Client, v.transcript);
    EXPECT_FALSE(JVLinkHandshake::checkProof(v.keys, JVLinkHandshake::Role::Camera, v.transcript, clientProof));
    EXPECT_TRUE(JVLinkHandshake::checkProof(v.keys, JVLinkHandshake::Role::Client, v.transcript, clientProof));
    // An all-zero public key (a low-order point) gives no secret.
    EXPECT_FALSE(v.client.agree(Bytes(32, 0)).has_value());
    EXPECT_FALSE(v.client.agree(Bytes(31, 7)).has_value());
}

TEST(LinkHandshakeTest, BadHandshakeBodiesAreRefusedWithTheirReason)
{
    struct Case {
        const char* name;
        Bytes body;
        int which; // 0 hello, 1 challenge, 2 refusal
        const char* message;
    };
    const Case cases[] = {
        { "empty hello", {}, 0, "without a camera id" },
        { "hello with an empty id", Bytes(49, 0), 0, "empty camera id" },
        { "hello cut short", Bytes { 3, 'a', 'b', 'c', 1, 2 }, 0, "bytes for a camera id of 3" },
        { "short challenge", Bytes(79, 1), 1, "not 80" },
        { "refusal without code", Bytes { 0xff, 0xff }, 2, "has no code" },
        { "refusal without its tag", Bytes { 0xff, 0xff, 0xff, 0xfc, 'b', 'u', 's', 'y' }, 2, "has no code and tag" },
        { "refusal with a success code", Bytes(36, 0), 2, "not below 0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        if (c.which == 0)
            message = JVLinkHello::parse(c.body).error().message();
        else if (c.which == 1)
            message = JVLinkChallenge::parse(c.body).error().message();
        else
            message = JVLinkRefusal::parse(c.body).error().message();
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    auto refusal = JVLinkRefusal::parse(JVLinkRefusal { -4, Bytes(32, 9), "busy" }.encode());
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->code, -4);
    EXPECT_EQ(refusal->tag, Bytes(32, 9));
    EXPECT_EQ(refusal->reason, "busy");
}

// The camera proves a clear Refuse with a tag keyed from the credential and
// the Hello's nonce (Python's hmac printed these); any other credential,
// nonce, session or code gives another tag.
TEST(LinkHandshakeTest, ARefusalsTagMatchesThePublishedVectorAndOnlyItsOwnHello)
{
    Vectors v;
    const char* kBusyTag = "72ac74a7b71289e14a5c0d38285b425107759615995b1f0977a5d86731bd6ec4";
    EXPECT_EQ(hexOf(JVLinkHandshake::refusalTag(kCredential, v.hello.nonce, kSession, -4)), kBusyTag);
    EXPECT_EQ(hexOf(JVLinkHandshake::refusalTag(kCredential, v.hello.nonce, kSession, -5)),
        "737cd2f986c1cc18d8d94190d2bb9f810b75c2c41b146c4f1cbd81acedfbb633");
    JVLinkRefusal busy { -4, hex(kBusyTag), "busy" };
    EXPECT_TRUE(JVLinkHandshake::checkRefusal(kCredential, v.hello.nonce, kSession, busy));
    struct Case {
        const char* what;
        std::string credential;
        Bytes nonce;
        std::uint32_t session;
        std::int32_t code;
    } cases[] = {
        { "another credential", "00000000000000000000000000000000", v.hello.nonce, kSession, -4 },
        { "another Hello's nonce", kCredential, Bytes(16, 0xa0), kSession, -4 },
        { "another session", kCredential, v.hello.nonce, kSession + 1, -4 },
        { "another code", kCredential, v.hello.nonce, kSession, -5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JVLinkRefusal refusal = busy;
        refusal.code = c.code;
        EXPECT_FALSE(JVLinkHandshake::checkRefusal(c.credential, c.nonce, c.session, refusal));
    }
    JVLinkRefusal cut = busy;
    cut.tag.pop_back();
    EXPECT_FALSE(JVLinkHandshake::checkRefusal(kCredential, v.hello.nonce, kSession, cut));
}

TEST(LinkHandshakeTest, KeysComeFromTheSecretAndTheCredentialsHexText)
{
    // The page's derivation by plain HKDF: the shared secret followed by the
    // 32 ASCII characters of the credential, not its 16 digest bytes.
    Vectors v;
    Bytes ikm = *v.client.agree(v.camera.publicKey);
    std::string text = kCredential;
    ikm.insert(ikm.end(), text.begin(), text.end());
    EXPECT_EQ(hexOf(Bytes(ikm.begin() + 32, ikm.end())),
        "6461333061343030303437333839643366323536636263643164313761373663");
    Bytes okm = JVCoreCrypto::hkdf(ikm, v.transcript, bytesFromString("jv/cam/link/keys"), 96);
    Bytes keys = v.keys.proofKey;
    keys.insert(keys.end(), v.keys.clientToCamera.begin(), v.keys.clientToCamera.end());
    keys.insert(keys.end(), v.keys.cameraToClient.begin(), v.keys.cameraToClient.end());
    EXPECT_EQ(hexOf(okm), hexOf(keys));

    Bytes digest = hex(kCredential);
    Bytes fromDigest = *v.client.agree(v.camera.publicKey);
    fromDigest.insert(fromDigest.end(), digest.begin(), digest.end());
    EXPECT_NE(hexOf(JVCoreCrypto::hkdf(fromDigest, v.transcript, bytesFromString("jv/cam/link/keys"), 96)), hexOf(keys))
        << "the digest's bytes are not the credential";
}
