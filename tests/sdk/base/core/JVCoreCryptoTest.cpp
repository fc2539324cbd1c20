/*
 * Checks the SDK's cryptographic helpers and the image file that carries the app's secret. The key
 * derivation and the checksum are held against published values; seal() and open() are tested as a
 * pair, with one input changed at a time. open() returns nothing when a key, label, header or byte
 * does not fit, and the tests rely on that instead of on exceptions. The image tests write a
 * record with makeImage(), damage chosen bytes and read it back with imageSecret().
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/foundation/Hex.h"
#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/base/core/JVCoreSecurityImage.h"

namespace {

Bytes hex(std::string_view text) { return hexDecode(text).value(); }

// Two of the RFC's SHA-256 cases, the second with empty salt and info. The 42 bytes asked for are
// more than one 32-byte hash, so the output needs a second round, cut to 10 bytes.
TEST(JVCoreCrypto, HKDFMatchesRFC5869)
{
    struct Case {
        const char* ikm;
        const char* salt;
        const char* info;
        std::size_t length;
        const char* okm;
    };
    const Case cases[] = {
        { "0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b", "000102030405060708090a0b0c", "f0f1f2f3f4f5f6f7f8f9", 42,
            "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865" },
        { "0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b", "", "", 42,
            "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(hexEncode(JVCoreCrypto::hkdf(hex(c.ikm), hex(c.salt), hex(c.info), c.length)), c.okm);
}

// "123456789" is the customary check text for CRC-32, and the expected number is its published
// result.
TEST(JVCoreCrypto, CRC32IsTheIEEECheckValue)
{
    std::string text = "123456789";
    EXPECT_EQ(JVCoreCrypto::crc32(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0xCBF43926u);
}

// A shorter input is unequal even when it matches as far as it goes.
TEST(JVCoreCrypto, ConstantTimeEqualsComparesLengthAndEveryByte)
{
    EXPECT_TRUE(JVCoreCrypto::constantTimeEquals(Bytes { 1, 2, 3 }, Bytes { 1, 2, 3 }));
    EXPECT_FALSE(JVCoreCrypto::constantTimeEquals(Bytes { 1, 2, 3 }, Bytes { 1, 2, 4 }));
    EXPECT_FALSE(JVCoreCrypto::constantTimeEquals(Bytes { 1, 2, 3 }, Bytes { 1, 2 }));
    EXPECT_TRUE(JVCoreCrypto::constantTimeEquals(std::string_view("ab"), std::string_view("ab")));
    EXPECT_FALSE(JVCoreCrypto::constantTimeEquals(std::string_view("ab"), std::string_view("aB")));
}

// Each of the four inputs to open() is changed alone, so a failure points at the one that was not
// taken into account.
TEST(JVCoreCrypto, SealOpensOnlyWithTheSameKeyLabelAndAAD)
{
    Bytes ikm = bytesFromString("local-key-123456");
    Bytes salt = bytesFromString("salt");
    Bytes aad = bytesFromString("header");
    Bytes plain = bytesFromString("{\"dps\":{\"1\":true}}");
    Bytes sealed = JVCoreCrypto::seal(ikm, salt, "label", aad, plain);
    // 80 bytes: the 16-byte IV, the 18-byte text filled up to two 16-byte blocks, and 32 bytes
    // more.
    ASSERT_EQ(sealed.size(), 16 + 32 + 32u);
    EXPECT_EQ(JVCoreCrypto::open(ikm, salt, "label", aad, sealed), plain);

    EXPECT_FALSE(JVCoreCrypto::open(bytesFromString("other"), salt, "label", aad, sealed));
    EXPECT_FALSE(JVCoreCrypto::open(ikm, bytesFromString("other"), "label", aad, sealed));
    EXPECT_FALSE(JVCoreCrypto::open(ikm, salt, "other", aad, sealed));
    EXPECT_FALSE(JVCoreCrypto::open(ikm, salt, "label", bytesFromString("headeR"), sealed));
    // Steps of 7 touch 12 of the 80 bytes, from 0 to 77, with several in the IV, in the encrypted
    // text and in the last 32 bytes.
    for (std::size_t i = 0; i < sealed.size(); i += 7) {
        Bytes damaged = sealed;
        damaged[i] ^= 0x01;
        EXPECT_FALSE(JVCoreCrypto::open(ikm, salt, "label", aad, damaged)) << "byte " << i;
    }
    // One byte too few, then a message shorter than the IV alone: both must be refused by length
    // or content, not read beyond their end.
    EXPECT_FALSE(JVCoreCrypto::open(ikm, salt, "label", aad, Bytes(sealed.begin(), sealed.end() - 1)));
    EXPECT_FALSE(JVCoreCrypto::open(ikm, salt, "label", aad, Bytes(10, 0)));
}

// All inputs are the same, so the first 16 bytes, the IV, can differ only if each call draws a new
// one. Empty salt and header are accepted.
TEST(JVCoreCrypto, SealUsesAFreshIVEachTime)
{
    Bytes a = JVCoreCrypto::seal(Bytes { 1 }, {}, "l", {}, Bytes { 9 });
    Bytes b = JVCoreCrypto::seal(Bytes { 1 }, {}, "l", {}, Bytes { 9 });
    EXPECT_NE(Bytes(a.begin(), a.begin() + 16), Bytes(b.begin(), b.begin() + 16));
}

// Keys derived once are kept per thread; many devices' keys in turn, more
// than are kept, and other threads must still each open only their own.
TEST(JVCoreCrypto, ManyKeysInTurnEachOpenOnlyTheirOwn)
{
    Bytes salt = bytesFromString("salt");
    Bytes aad = bytesFromString("header");
    auto keyOf = [](int i) { return bytesFromString("local-key-" + std::to_string(1000 + i)); };
    auto plainOf = [](int i) { return bytesFromString("{\"dps\":{\"1\":" + std::to_string(i) + "}}"); };
    constexpr int kKeys = 40;
    std::vector<Bytes> sealed;
    for (int i = 0; i < kKeys; ++i)
        sealed.push_back(JVCoreCrypto::seal(keyOf(i), salt, "label", aad, plainOf(i)));
    // The second round returns to keys that many others have followed since, so a key derived
    // again must work as it did at first.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < kKeys; ++i) {
            EXPECT_EQ(JVCoreCrypto::open(keyOf(i), salt, "label", aad, sealed[i]), plainOf(i)) << i;
            // The neighbour's key was in use a moment before or comes next; the remainder pairs
            // key 39 with key 0.
            EXPECT_FALSE(JVCoreCrypto::open(keyOf((i + 1) % kKeys), salt, "label", aad, sealed[i])) << i;
        }
    }
    // Sized before the thread starts, so the thread only fills existing places. They are read
    // after join(), when its writes are complete.
    std::vector<std::optional<Bytes>> opened(kKeys);
    std::thread other([&] {
        for (int i = 0; i < kKeys; ++i)
            opened[i] = JVCoreCrypto::open(keyOf(i), salt, "label", aad, sealed[i]);
    });
    other.join();
    for (int i = 0; i < kKeys; ++i)
        EXPECT_EQ(opened[i], plainOf(i)) << i;

    // The span form opens in place.
    Bytes plain = bytesFromString("stale");
    // This form reports success as a bool and must replace the old content entirely, so nothing of
    // "stale" is left.
    EXPECT_TRUE(JVCoreCrypto::open(keyOf(3), salt, "label", aad, sealed[3], plain));
    EXPECT_EQ(plain, plainOf(3));
    EXPECT_FALSE(JVCoreCrypto::open(keyOf(3), salt, "label", aad, sealed[4], plain));
}

// The secret has 32 bytes, the length makeImage() is given throughout except where a shorter one
// must be refused.
class SecurityImageTest : public ::testing::Test {
protected:
    Bytes secret = hex("000819304d06603ce44daf5fc05ed62e689b1ee62bc7f7831c7e8cec6557a7c0");
};

// The file is a real BMP: it starts with 'B', its headers take 54 bytes, and byte 28 holds the 24
// bits per pixel. A wrong last letter of the app key and a mere beginning of it are both refused.
TEST_F(SecurityImageTest, RecordReadsBackForItsAppKeyOnly)
{
    Bytes image = JVCoreSecurityImage::makeImage("demoappkey", secret);
    ASSERT_GT(image.size(), 54u);
    EXPECT_EQ(image[0], 'B');
    EXPECT_EQ(image[28], 24);
    EXPECT_EQ(JVCoreSecurityImage::imageSecret(image, "demoappkey"), secret);
    EXPECT_FALSE(JVCoreSecurityImage::imageSecret(image, "demoappkeX"));
    EXPECT_FALSE(JVCoreSecurityImage::imageSecret(image, "demo"));
}

TEST_F(SecurityImageTest, DamagedOrForeignFilesGiveNoSecret)
{
    Bytes image = JVCoreSecurityImage::makeImage("k", secret, 2, 2);
    struct Case {
        const char* what;
        std::size_t at;
    };
    // The offsets hold for the one-letter app key "k". The record starts after the 54 header bytes
    // and its secret 7 bytes later, so 66 lies inside the secret (61 to 92) and 95 in the check
    // behind it.
    const Case cases[] = { { "signature", 0 }, { "pixel offset", 10 }, { "magic", 54 }, { "version", 58 },
        { "secret", 54 + 7 + 5 }, { "check", 54 + 7 + 32 + 2 } };
    for (const auto& c : cases) {
        Bytes damaged = image;
        damaged[c.at] ^= 0x5A;
        EXPECT_FALSE(JVCoreSecurityImage::imageSecret(damaged, "k")) << c.what;
    }
    // 70 bytes end in the middle of the secret.
    EXPECT_FALSE(JVCoreSecurityImage::imageSecret(Bytes(image.begin(), image.begin() + 70), "k"));
    EXPECT_FALSE(JVCoreSecurityImage::imageSecret({}, "k"));
    // makeImage() reports input it cannot take with an empty result: here an app key of 256
    // letters, then a secret one byte short of 32.
    EXPECT_TRUE(JVCoreSecurityImage::makeImage(std::string(256, 'k'), secret).empty());
    EXPECT_TRUE(JVCoreSecurityImage::makeImage("k", Bytes(31, 0)).empty());
}

} // namespace
