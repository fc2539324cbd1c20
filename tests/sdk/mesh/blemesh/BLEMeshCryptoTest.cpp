// The link cipher against FIPS-197 (with its byte reversal) and the worked
// examples of docs/protocols.md 41.2: pairing proofs, the session key,
// one command written and one report notified.

#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/foundation/Hex.h"
#include "sdk/mesh/blemesh/JVBLEMeshContext.h"
#include "sdk/mesh/blemesh/JVCryptoAction.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMeshChannel.h"

namespace {

Bytes hex(std::string_view text)
{
    return hexDecode(text).value();
}

std::string hexOf(const std::uint8_t* p, std::size_t n)
{
    return hexEncode(Bytes(p, p + n));
}

Bytes reversed(Bytes b)
{
    return Bytes(b.rbegin(), b.rend());
}

const Bytes kSession = hex("47a0cfd9e8283eb1d0f36779aa569156");

} // namespace

TEST(BLEMeshCrypto, BlockCipherIsAesWithEveryInputAndTheOutputReversed)
{
    // FIPS-197 C.1, fed reversed: the answer comes back reversed.
    Bytes key = hex("000102030405060708090a0b0c0d0e0f"), plain = hex("00112233445566778899aabbccddeeff");
    Bytes rk = reversed(key), rp = reversed(plain);
    std::uint8_t out[16];
    aes_att_encryption(rk.data(), rp.data(), out);
    EXPECT_EQ(hexOf(out, 16), hexEncode(reversed(hex("69c4e0d86a7b0430d8cdb78070b4c55a"))));
    // In place.
    aes_att_encryption(rk.data(), rp.data(), rp.data());
    EXPECT_EQ(hexEncode(rp), hexOf(out, 16));
}

TEST(BLEMeshCrypto, PairingProofsAndSessionKeyOfTheWorkedLogin)
{
    Bytes phone = hex("0102030405060708"), node = hex("1112131415161718");
    std::uint8_t proof[16];
    Bytes own = phone;
    own.resize(16, 0xAA);   // the phone's own proof: whatever follows its random
    EXPECT_FALSE(JVCryptoAction::encryptPair("KalvorNet", "mesh-pass", own.data(), proof));
    EXPECT_EQ(hexOf(proof, 16), "010203040506070806671c4f36198cc7");

    Bytes answer = hex("11121314151617186fb7b34c851c845f");
    EXPECT_TRUE(JVCryptoAction::encryptPair("KalvorNet", "mesh-pass", answer.data(), proof));
    struct Case { const char* answer; const char* name; const char* password; };
    for (const Case& c : { Case { "11121314151617186fb7b34c851c845e", "KalvorNet", "mesh-pass" },   // proof off by one bit
             Case { "11121314151617196fb7b34c851c845f", "KalvorNet", "mesh-pass" },                   // random changed
             Case { "11121314151617186fb7b34c851c845f", "KalvorNet", "mesh-pasS" } }) {               // other password
        Bytes wrong = hex(c.answer);
        EXPECT_FALSE(JVCryptoAction::encryptPair(c.name, c.password, wrong.data(), proof)) << c.answer;
    }

    std::uint8_t key[16];
    ASSERT_TRUE(JVCryptoAction::getSectionKey("KalvorNet", "mesh-pass", phone.data(), node.data(), key));
    EXPECT_EQ(hexOf(key, 16), hexEncode(kSession));
}

TEST(BLEMeshCrypto, TextsArePaddedWithZerosAndLongerThanABlockAreRefused)
{
    auto ab = JVCryptoAction::padded("ab").value();
    EXPECT_EQ(hexEncode(Bytes(ab.begin(), ab.end())), "61620000000000000000000000000000");
    EXPECT_TRUE(JVCryptoAction::padded("0123456789abcdef").has_value());
    EXPECT_FALSE(JVCryptoAction::padded("0123456789abcdefg").has_value());
    std::uint8_t random[16] {}, out[16];
    EXPECT_FALSE(JVCryptoAction::getSectionKey("0123456789abcdefg", "pw", random, random, out));
    EXPECT_FALSE(JVCryptoAction::encryptPair("name", "0123456789abcdefg", random, out));
}

TEST(BLEMeshCrypto, TheWorkedCommandAndReportEncryptAndDecrypt)
{
    struct Case {
        const char* plain;
        const char* iv;
        std::size_t at;      // MIC position; the payload follows it
        const char* sealed;
    };
    for (const Case& c : {
             Case { "01020300000500d0000101000000000000000000", "1122334401010203", 3,
                 "010203220abfadc65016fec0e5aa17eed8006558" },
             Case { "0a0b0c05000000db1101ff804000008000e00000", "1122330a0b0c0500", 5,
                 "0a0b0c05002aab9119e7040dff3e864c23722089" } }) {
        Bytes frame = hex(c.plain), iv = hex(c.iv);
        std::size_t payload = c.at + 2, n = 20 - payload;
        ASSERT_TRUE(JVCryptoAction::encryptionPpacket(kSession.data(), iv.data(), frame.data() + c.at, 2,
            frame.data() + payload, n));
        EXPECT_EQ(hexEncode(frame), c.sealed);
        std::uint8_t mic[2] = { frame[c.at], frame[c.at + 1] };
        EXPECT_TRUE(JVCryptoAction::decryptionPpacket(kSession.data(), iv.data(), mic, 2, frame.data() + payload, n));
        Bytes plain = hex(c.plain);
        EXPECT_TRUE(std::equal(frame.begin() + payload, frame.end(), plain.begin() + payload)) << c.plain;

        // A wrong MIC is reported, and the payload is decrypted all the same.
        Bytes again = hex(c.sealed);
        std::uint8_t bad[2] = { std::uint8_t(again[c.at] ^ 1), again[c.at + 1] };
        EXPECT_FALSE(JVCryptoAction::decryptionPpacket(kSession.data(), iv.data(), bad, 2, again.data() + payload, n));
        EXPECT_TRUE(std::equal(again.begin() + payload, again.end(), plain.begin() + payload));
    }
}

TEST(BLEMeshCrypto, PacketsOfEveryLengthRoundTripAndAnEmptyOneTouchesNothing)
{
    Bytes iv = hex("1122334401010203");
    std::uint8_t mic[4], expected[16], b0[16] {};
    std::memcpy(b0, iv.data(), 8);
    aes_att_encryption(kSession.data(), b0, expected);
    std::uint8_t none = 0x5A;
    ASSERT_TRUE(JVCryptoAction::encryptionPpacket(kSession.data(), iv.data(), mic, 2, &none, 0));
    EXPECT_EQ(hexOf(mic, 2), hexOf(expected, 2));
    EXPECT_EQ(none, 0x5A);

    for (std::size_t n : { 1u, 13u, 15u, 16u, 17u, 32u, 33u, 255u }) {
        Bytes p(n);
        for (std::size_t i = 0; i < n; ++i)
            p[i] = std::uint8_t(i * 7 + 3);
        Bytes sealed = p;
        ASSERT_TRUE(JVCryptoAction::encryptionPpacket(kSession.data(), iv.data(), mic, 4, sealed.data(), n));
        EXPECT_NE(sealed, p) << n;
        EXPECT_TRUE(JVCryptoAction::decryptionPpacket(kSession.data(), iv.data(), mic, 4, sealed.data(), n)) << n;
        EXPECT_EQ(sealed, p) << n;
    }
    Bytes big(256);
    EXPECT_FALSE(JVCryptoAction::encryptionPpacket(kSession.data(), iv.data(), mic, 2, big.data(), 256));
}

TEST(BLEMeshCrypto, NetworkInfoBlocksAndTheRandomSource)
{
    std::uint8_t out[17];
    ASSERT_TRUE(JVCryptoAction::getNetworkInfo(out, 4, "NewNet", kSession.data()));
    EXPECT_EQ(hexOf(out, 17), "04232c5600fe88fda8eccf3600e1d3ef7d");
    auto block = JVCryptoAction::padded("NewNet");
    std::uint8_t same[17];
    JVCryptoAction::getNetworkInfoByte(same, 4, block->data(), kSession.data());
    EXPECT_EQ(hexOf(same, 17), hexOf(out, 17));

    std::array<std::uint8_t, 4096> random;
    ASSERT_TRUE(JVCryptoAction::getRandPro(random.data(), random.size()));
    std::array<int, 256> seen {};
    for (auto b : random)
        seen[b]++;
    EXPECT_EQ(seen[255], 0);
    EXPECT_GT(seen[0] + seen[254], 0) << "both ends of 0-254 occur in 4096 draws";
    std::array<std::uint8_t, 8> a, b;
    JVCryptoAction::getRandPro(a.data(), 8);
    JVCryptoAction::getRandPro(b.data(), 8);
    EXPECT_NE(a, b) << "two logins in the same second draw different randoms";
}

namespace {

class FrameSink : public JarvoSmartBleMeshChannelDelegate {
public:
    void channelDidReceiveData(const Bytes& frame) override { frames.push_back(frame); }
    std::vector<Bytes> frames;
};

} // namespace

TEST(BLEMeshChannel, NotificationsWithABadMICOrARepeatedSequenceAreDropped)
{
    auto context = JVBLEMeshContext::sharedInstance();
    context->reset();
    auto channel = JarvoSmartBleMeshChannel::create();
    auto sink = std::make_shared<FrameSink>();
    channel->setDelegate(sink);
    auto node = std::make_shared<JVBleMeshDeviceModel>();
    node->mac = 0x11223344;
    channel->setCurrentPeripheralForTesting(node);
    Bytes sealed = hex("0a0b0c05002aab9119e7040dff3e864c23722089");

    channel->received(sealed);
    EXPECT_TRUE(sink->frames.empty()) << "no login, no key: nothing opens";
    JVMeshBlock key;
    std::copy(kSession.begin(), kSession.end(), key.begin());
    context->setSessionKey(key);
    channel->received(sealed);
    ASSERT_EQ(sink->frames.size(), 1u);
    EXPECT_EQ(hexEncode(sink->frames[0]), "0a0b0c05002aabdb1101ff804000008000e00000") << "opened, its MIC kept";
    channel->received(sealed);
    EXPECT_EQ(sink->frames.size(), 1u) << "a repeated sequence is a replay";
    Bytes tampered = sealed;
    tampered[2] = 0x0d;   // a new sequence, so the MIC no longer fits
    channel->received(tampered);
    EXPECT_EQ(sink->frames.size(), 1u);
    Bytes plain(20, 0);
    plain[7] = 0xDB;
    channel->received(plain);
    EXPECT_EQ(sink->frames.size(), 2u) << "a frame without a sequence is not sealed";
    channel->received(Bytes(19, 1));
    EXPECT_EQ(sink->frames.size(), 2u);

    auto frame = JarvoSmartBleMeshChannel::seal(hex("01020300000500d0000101"), key, 0x11223344);
    ASSERT_TRUE(frame);
    EXPECT_EQ(hexEncode(*frame), "010203220abfadc65016fec0e5aa17eed8006558");
    EXPECT_FALSE(JarvoSmartBleMeshChannel::seal(Bytes(21, 1), key, 0x11223344));
    context->reset();
}

namespace {

class ConnectSink : public JarvoSmartBleMeshChannelDelegate {
public:
    void channelDidFailToConnect(const std::shared_ptr<JVBleMeshDeviceModel>& node, const NSError& error) override
    {
        failed.push_back({ node, error });
    }
    std::vector<std::pair<std::shared_ptr<JVBleMeshDeviceModel>, NSError>> failed;
};

} // namespace

// Without a connected node every write and read ends at once with the
// channel's own error, and a node without a radio fails its connection so.
TEST(BLEMeshChannel, WithoutALinkWritesAndReadsEndWithTheChannelsError)
{
    auto channel = JarvoSmartBleMeshChannel::create();
    auto sink = std::make_shared<ConnectSink>();
    channel->setDelegate(sink);
    auto node = std::make_shared<JVBleMeshDeviceModel>();
    node->mac = 0x11223344;
    auto lost = [](const std::optional<NSError>& e) {
        return e && e->domain() == kBLEMeshChannelErrorDomain && e->code() == 5089
            && e->message() == "channel lose connection! Please check and re-connect.";
    };
    for (bool withNode : { false, true }) {
        SCOPED_TRACE(withNode ? "a node without a link" : "no node");
        if (withNode)
            channel->setCurrentPeripheralForTesting(node);
        EXPECT_FALSE(channel->isConnected());
        for (bool encrypt : { false, true }) {
            int calls = 0;
            std::optional<NSError> error;
            channel->write(Bytes { 1, 2, 3 }, encrypt, JarvoSmartBleMeshChannel::Command, [&](const std::optional<NSError>& e) {
                calls++;
                error = e;
            });
            EXPECT_EQ(calls, 1);
            EXPECT_TRUE(lost(error));
        }
        for (int type : { 1, 3 }) {
            int calls = 0;
            std::optional<NSError> error;
            Bytes got { 9 };
            channel->read(type, [&](const Bytes& data, const std::optional<NSError>& e) {
                calls++;
                got = data;
                error = e;
            });
            EXPECT_EQ(calls, 1);
            EXPECT_TRUE(got.empty());
            EXPECT_TRUE(lost(error));
        }
    }
    int calls = 0;
    std::optional<NSError> error;
    channel->connect(node, [&](const std::optional<NSError>& e) {
        calls++;
        error = e;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(lost(error));
    ASSERT_EQ(sink->failed.size(), 1u);
    EXPECT_EQ(sink->failed[0].first, node);
}
