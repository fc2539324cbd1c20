// The toolbox against published vectors: RFC 4493 for AES-CMAC, RFC 3610
// for AES-CCM, and the Bluetooth Mesh Profile's sample data for s1, k1-k4,
// the nonces, the network keys and the header obfuscation.

#include <gtest/gtest.h>

#include "sdk/mesh/sig/MeshBytes.h"
#include "sdk/mesh/sig/MeshKeyCache.h"
#include "sdk/mesh/sig/OpenSSLHelper.h"
#include "sdk/mesh/sig/TransportNonce.h"
#include "tests/sdk/mesh/MeshTestSupport.h"

using meshtest::hx;
using meshtest::kSampleAppKey;
using meshtest::kSampleIV;
using meshtest::kSampleNetKey;

namespace {

TEST(MeshCryptoTest, CMACMatchesRFC4493)
{
    const Bytes key = hx("2b7e151628aed2a6abf7158809cf4f3c");
    struct Row {
        const char* message;
        const char* mac;
    } rows[] = {
        { "", "bb1d6929e95937287fa37d129b756746" },
        { "6bc1bee22e409f96e93d7e117393172a", "070a16b46b4d4144f79bdd9dd04a287c" },
        { "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411",
            "dfa66747de9ae63030ca32611497c827" },
        { "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411"
          "e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710",
            "51f0bebf7e3b9d92fc49741779363cfe" },
    };
    for (const Row& row : rows)
        EXPECT_EQ(hexEncode(OpenSSLHelper::calculateCMAC(hx(row.message), key)), row.mac) << row.message;
    EXPECT_TRUE(OpenSSLHelper::calculateCMAC(hx("00"), hx("0011")).empty()) << "a short key gives nothing";
}

TEST(MeshCryptoTest, SaltAndKeyDerivationsMatchMeshSampleData)
{
    EXPECT_EQ(hexEncode(OpenSSLHelper::calculateSalt(bytesFromString("test"))), "b73cefbd641ef2ea598c2b6efb62f79c");
    EXPECT_EQ(hexEncode(OpenSSLHelper::calculateSalt(bytesFromString("smk2"))), "4f90480c1871bfbffd16971f4d8d10b1");
    EXPECT_EQ(hexEncode(OpenSSLHelper::calculateK1(hx("3216d1509884b533248541792b877f98"),
                  hx("2ba14ffa0df84a2831938d57d276cab4"), hx("5a09d60797eeb4478aada59db3352a0d"))),
        "f6ed15a8934afbe7d83e8dcb57fcf5d7");

    struct K2Row {
        const char* n;
        const char* p;
        std::uint8_t nid;
        const char* encryption;
        const char* privacy;
    } k2Rows[] = {
        { "f7a2a44f8e8a8029064f173ddc1e2b00", "00", 0x7f, "9f589181a0f50de73c8070c7a6d27f46",
            "4c715bd4a64b938f99b453351653124f" },
        { "7dd7364cd842ad18c17c2b820c84c3d6", "00", 0x68, "0953fa93e7caac9638f58820220a398e",
            "8b84eedec100067d670971dd2aa700cf" },
    };
    for (const K2Row& row : k2Rows) {
        MeshK2 k2 = OpenSSLHelper::calculateK2(hx(row.n), hx(row.p));
        EXPECT_EQ(k2.nid, row.nid) << row.n << " " << row.p;
        EXPECT_EQ(hexEncode(k2.encryptionKey), row.encryption);
        EXPECT_EQ(hexEncode(k2.privacyKey), row.privacy);
        Bytes whole = k2.toBytes();
        ASSERT_EQ(whole.size(), 33u);
        EXPECT_EQ(whole[0], row.nid);
        EXPECT_EQ(hexEncode(meshSubFrom(whole, 1, 17)), row.encryption);
    }

    struct K3Row {
        const char* n;
        const char* id;
    } k3Rows[] = {
        { "f7a2a44f8e8a8029064f173ddc1e2b00", "ff046958233db014" },
        { "7dd7364cd842ad18c17c2b820c84c3d6", "3ecaff672f673370" },
    };
    for (const K3Row& row : k3Rows)
        EXPECT_EQ(hexEncode(OpenSSLHelper::calculateK3(hx(row.n))), row.id);

    EXPECT_EQ(OpenSSLHelper::calculateK4(hx("3216d1509884b533248541792b877f98")), 0x38);
    EXPECT_EQ(OpenSSLHelper::calculateK4(kSampleAppKey), 0x26);
}

TEST(MeshCryptoTest, KeyCacheGivesTheDerivedKeysOfEachNetwork)
{
    auto keysRef = MeshKeyCache::shared().networkKeys(kSampleNetKey);
    const MeshNetworkKeys& keys = *keysRef;
    EXPECT_EQ(keys.nid, 0x68);
    EXPECT_EQ(hexEncode(keys.encryptionKey), "0953fa93e7caac9638f58820220a398e");
    EXPECT_EQ(hexEncode(keys.networkID), "3ecaff672f673370");
    EXPECT_EQ(MeshKeyCache::shared().networkKeys(kSampleNetKey), keysRef) << "derived once";
    EXPECT_EQ(MeshKeyCache::shared().networkKeys(hx("f7a2a44f8e8a8029064f173ddc1e2b00"))->nid, 0x7f);
    MeshKeyCache::shared().clear();
    EXPECT_EQ(keys.nid, 0x68) << "a caller's copy outlives the cache's";
    EXPECT_NE(MeshKeyCache::shared().networkKeys(kSampleNetKey), keysRef) << "derived again after a clear";
    EXPECT_EQ(MeshKeyCache::shared().aid(kSampleAppKey), 0x26);
}

TEST(MeshCryptoTest, CCMEncryptsAndRefusesForgeries)
{
    // RFC 3610, packet vector 1 (8-byte MIC, additional data).
    const Bytes key = hx("c0c1c2c3c4c5c6c7c8c9cacbcccdcecf");
    const Bytes nonce = hx("00000003020100a0a1a2a3a4a5");
    const Bytes aad = hx("0001020304050607");
    const Bytes plain = hx("08090a0b0c0d0e0f101112131415161718191a1b1c1d1e");
    auto sealed = OpenSSLHelper::calculateCCM(plain, key, nonce, 8, aad);
    ASSERT_TRUE(sealed.has_value());
    EXPECT_EQ(hexEncode(*sealed), "588c979a61c663d2f066d0c2c0f989806d5f6b61dac38417e8d12cfdf926e0");

    Bytes cipher(sealed->begin(), sealed->end() - 8);
    Bytes mic(sealed->end() - 8, sealed->end());
    EXPECT_EQ(OpenSSLHelper::calculateDecryptedCCM(cipher, key, nonce, mic, aad), plain);

    // Mesh sample message #6: the device-key upper transport PDU, 4-byte TransMIC.
    const Bytes deviceKey = hx("9d6dd0e96eb25dc19a40ed9914f8f03f");
    const Bytes deviceNonce = hx("02003129ab0003120112345678");
    const Bytes access = hx("0056341263964771734fbd76e3b40519d1d94a48");
    auto upper = OpenSSLHelper::calculateCCM(access, deviceKey, deviceNonce, 4);
    ASSERT_TRUE(upper.has_value());
    EXPECT_EQ(hexEncode(*upper), "ee9dddfd2169326d23f3afdfcfdc18c52fdef772e0e17308");

    struct Negative {
        const char* what;
        Bytes cipher;
        Bytes key;
        Bytes nonce;
        Bytes mic;
    };
    Bytes upperCipher(upper->begin(), upper->end() - 4);
    Bytes upperMIC(upper->end() - 4, upper->end());
    Bytes flippedMIC = upperMIC;
    flippedMIC[3] ^= 0x01;
    Bytes flippedCipher = upperCipher;
    flippedCipher[0] ^= 0x80;
    Bytes otherIV = deviceNonce;
    otherIV[12] ^= 0x01;
    Bytes otherKey = deviceKey;
    otherKey[15] ^= 0x01;
    Negative rows[] = {
        { "flipped MIC bit", upperCipher, deviceKey, deviceNonce, flippedMIC },
        { "flipped ciphertext bit", flippedCipher, deviceKey, deviceNonce, upperMIC },
        { "wrong IV index in the nonce", upperCipher, deviceKey, otherIV, upperMIC },
        { "wrong key", upperCipher, otherKey, deviceNonce, upperMIC },
        { "MIC of an impossible size", upperCipher, deviceKey, deviceNonce, Bytes(5, 0) },
        { "short key", upperCipher, Bytes(8, 1), deviceNonce, upperMIC },
    };
    EXPECT_EQ(OpenSSLHelper::calculateDecryptedCCM(upperCipher, deviceKey, deviceNonce, upperMIC), access);
    for (const Negative& row : rows) {
        EXPECT_FALSE(OpenSSLHelper::calculateDecryptedCCM(row.cipher, row.key, row.nonce, row.mic).has_value())
            << row.what;
        EXPECT_EQ(OpenSSLHelper::calculateDecryptedCCM(upperCipher, deviceKey, deviceNonce, upperMIC), access)
            << "a good PDU right after: " << row.what;
    }

    auto eight = OpenSSLHelper::calculateCCM(Bytes(11, 0x42), deviceKey, deviceNonce, 8);
    ASSERT_TRUE(eight.has_value());
    EXPECT_EQ(eight->size(), 19u);
    EXPECT_FALSE(OpenSSLHelper::calculateCCM(access, deviceKey, deviceNonce, 5).has_value());
    EXPECT_FALSE(OpenSSLHelper::calculateCCM(access, Bytes(15, 0), deviceNonce, 4).has_value());
}

TEST(MeshCryptoTest, NoncesLayOutTheirFields)
{
    const Bytes seq = hx("3129ab");
    const Bytes src = hx("0003");
    const Bytes dst = hx("1201");
    struct Row {
        const char* what;
        TransportNonce nonce;
        TransportNonce::Type type;
        const char* data;
    } rows[] = {
        { "network, sample message #1", TransportNonce::networkNonce(kSampleIV, hx("01"), hx("00"), hx("000001"), hx("1201")),
            TransportNonce::Network, "00800000011201000012345678" },
        { "network, CTL 1 TTL 4", TransportNonce::networkNonce(kSampleIV, hx("01"), hx("04"), seq, src),
            TransportNonce::Network, "00843129ab0003000012345678" },
        { "network, TTL 0xFF keeps 7 bits", TransportNonce::networkNonce(kSampleIV, hx("00"), hx("ff"), seq, src),
            TransportNonce::Network, "007f3129ab0003000012345678" },
        { "device, sample message #6", TransportNonce::deviceNonce(kSampleIV, true, 0, seq, src, dst),
            TransportNonce::Device, "02003129ab0003120112345678" },
        { "device, segmented with SZMIC 1", TransportNonce::deviceNonce(kSampleIV, true, 1, seq, src, dst),
            TransportNonce::Device, "02803129ab0003120112345678" },
        { "device, unsegmented SZMIC 1", TransportNonce::deviceNonce(kSampleIV, false, 1, seq, src, dst),
            TransportNonce::Device, "02003129ab0003120112345678" },
        { "application, segmented SZMIC 0", TransportNonce::appNonce(kSampleIV, true, 0, seq, src, dst),
            TransportNonce::Application, "01003129ab0003120112345678" },
        { "application, segmented SZMIC 1 sets ASZMIC", TransportNonce::appNonce(kSampleIV, true, 1, seq, src, dst),
            TransportNonce::Application, "01803129ab0003120112345678" },
        { "proxy", TransportNonce::proxyNonce(kSampleIV, seq, src), TransportNonce::Proxy,
            "03003129ab0003000012345678" },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.nonce.type(), row.type) << row.what;
        EXPECT_EQ(hexEncode(row.nonce.data()), row.data) << row.what;
    }
}

TEST(MeshCryptoTest, ObfuscationMatchesSampleMessageOne)
{
    const Bytes pdu = hx("68eca487516765b5e5bfdacbaf6cb7fb6bff871f035444ce83a670df");
    const Bytes privacy = hx("8b84eedec100067d670971dd2aa700cf");
    Bytes encrypted(pdu.begin() + 7, pdu.end());
    Bytes header = OpenSSLHelper::obfuscate(encrypted, 0x80, hx("000001"), kSampleIV, privacy, hx("1201"));
    EXPECT_EQ(hexEncode(header), "eca487516765");
    auto clear = OpenSSLHelper::deobfuscate(pdu, kSampleIV, privacy);
    ASSERT_TRUE(clear.has_value());
    EXPECT_EQ(hexEncode(*clear), "800000011201");

    Bytes otherIV = hx("12345679");
    EXPECT_NE(OpenSSLHelper::deobfuscate(pdu, otherIV, privacy), clear) << "the IV index is in PECB";
    EXPECT_FALSE(OpenSSLHelper::deobfuscate(Bytes(pdu.begin(), pdu.begin() + 13), kSampleIV, privacy).has_value());
    EXPECT_TRUE(OpenSSLHelper::obfuscate(Bytes(6, 0), 0x80, hx("000001"), kSampleIV, privacy, hx("1201")).empty());
}

TEST(MeshCryptoTest, ByteHelpersCutWithinTheData)
{
    Bytes thirtyThree(33);
    for (std::size_t i = 0; i < thirtyThree.size(); ++i)
        thirtyThree[i] = std::uint8_t(i);
    EXPECT_EQ(meshSubFrom(thirtyThree, 1, 17), Bytes(thirtyThree.begin() + 1, thirtyThree.begin() + 17));
    EXPECT_EQ(meshSubFrom(thirtyThree, 0, 1, true), (Bytes { 0, 1 }));
    EXPECT_TRUE(meshSubFrom(thirtyThree, 5, 4).empty());
    EXPECT_TRUE(meshSubFrom(thirtyThree, 30, 34).empty());
    EXPECT_TRUE(meshSubFrom(thirtyThree, 0, 32, true).size() == 33);

    struct Row {
        std::size_t length;
        std::int32_t size;
        std::vector<Range> ranges;
    } rows[] = {
        { 25, 12, { { 0, 12 }, { 12, 24 }, { 24, 25 } } },
        { 24, 12, { { 0, 12 }, { 12, 24 } } },
        { 0, 12, {} },
        { 45, 19, { { 0, 19 }, { 19, 38 }, { 38, 45 } } },
        { 5, 0, {} },
    };
    for (const Row& row : rows)
        EXPECT_EQ(Range::calculateDataRanges(Bytes(row.length), row.size), row.ranges) << row.length << "/" << row.size;

    EXPECT_EQ(meshLeftPad(hx("0102"), 4), hx("00000102"));
    EXPECT_EQ(meshFirst(Bytes {}), 0);
    EXPECT_EQ(meshReadBE(hx("0102"), 1, 2), 0u) << "out of range reads nothing";
}

} // namespace
