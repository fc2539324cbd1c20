/*
 * Pins the text that the jvsdk_ and jv_ crypto helpers produce and accept: hex, Base64, digests
 * and HMAC. The tests share no state, so their order does not matter, and they compare results
 * with literal values, some of them published vectors. Helpers that look alike differ on empty,
 * non-ASCII and zero-containing input, so one cannot replace another unchecked. The s suffix on
 * literals keeps embedded zero bytes, where a plain literal would end at the first.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/crypto/NSDataJVCrypto.h"
#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/crypto/NSStringJVSDKCrypto.h"
#include "platform/foundation/Hex.h"

namespace {

using namespace std::string_literals;

TEST(CryptoTextForms, SDKHexOfBytes)
{
    EXPECT_EQ(jvsdk_hexString(Bytes { 0x0a, 0xff }), "0aff");
    EXPECT_EQ(jvsdk_hexString(Bytes {}), "");
    EXPECT_EQ(jvsdk_hexString(Bytes { 0x00, 0x01, 0x7f, 0x80 }), "00017f80");

    const std::uint8_t raw[] = { 0xde, 0xad, 0x0b };
    EXPECT_EQ(jvsdk_stringFromBytes(raw, 3), "dead0b");
    EXPECT_EQ(jvsdk_stringFromBytes(raw, 1), "de");
    EXPECT_EQ(jvsdk_stringFromBytes(raw, 0), "");
    // The length is signed: zero and negative values give empty text, as does a null pointer with
    // a length of 3.
    EXPECT_EQ(jvsdk_stringFromBytes(raw, -4), "");
    EXPECT_EQ(jvsdk_stringFromBytes(nullptr, 3), "");
}

TEST(CryptoTextForms, SDKHexReaderIsLenient)
{
    // A hex digit takes the next character with it, while a non-digit is skipped alone. "0x1F"
    // reads as "0x", giving 0x00, then "1F", giving 0x1f, so a 0x prefix adds a zero byte. In
    // "abc" the lone "c" at the end gives nothing.
    const struct {
        std::string text;
        Bytes bytes;
    } cases[] = {
        { "0A:1b", { 0x0a, 0x1b } },
        { "abc", { 0xab } },
        { "0x1F", { 0x00, 0x1f } },
        { "a", {} },
        { "", {} },
        { "de ad be ef", { 0xde, 0xad, 0xbe, 0xef } },
        { "a-b", { 0x0a } },          // a digit before a non-digit reads alone
        { "zz12", { 0x12 } },         // leading junk skipped one character at a time
        { "é12", { 0x12 } },          // so are the bytes of a non-ASCII character
        { "12é", { 0x12 } },
        { "1é", { 0x01 } },
        { "FFff", { 0xff, 0xff } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(jvsdk_dataFromHexString(c.text), c.bytes) << c.text;
}

TEST(CryptoTextForms, SDKHexOfCharacters)
{
    // Each UTF-16 code unit is written without leading zeros, so widths vary: "A\n" gives 41 then
    // a. Unlike the two-digit output for bytes, this text cannot be split back reliably.
    const struct {
        std::string text;
        std::string hex;
    } cases[] = {
        { "abc", "616263" },
        { "\n", "a" },
        { "A\n", "41a" },
        { "é", "e9" },
        { "你", "4f60" },
        { "😀", "d83dde00" }, // one character, two UTF-16 code units
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(jvsdk_hexString(std::string_view(c.text)), c.hex) << c.text;
}

TEST(CryptoTextForms, SDKTextFromHexPairs)
{
    EXPECT_EQ(jvsdk_stringFromHexString("48656c6c6f"), "Hello");
    EXPECT_EQ(jvsdk_stringFromHexString("48656c6c6f7"), "Hello"); // odd tail ignored
    EXPECT_EQ(jvsdk_stringFromHexString(""), "");
    EXPECT_EQ(jvsdk_stringFromHexString("4g"), "\x04"s);          // a pair reads up to its first non-digit
    // Junk is not skipped here as in jvsdk_dataFromHexString: pairs sit at fixed positions, so
    // "zz" yields a zero byte where the other reader yields none.
    EXPECT_EQ(jvsdk_stringFromHexString("zz41"), "\0A"s);
    EXPECT_EQ(jvsdk_stringFromHexString("41c3a9"), std::nullopt); // not ASCII
}

// Characters left after skipping must form valid groups. "Zm9vY" ends in one spare character, six
// bits and too few for a byte; "Zm9=v" has data after padding. Failure is nullopt, distinct from
// the empty bytes that empty text decodes to.
TEST(CryptoTextForms, Base64)
{
    // RFC 4648 section 10.
    const struct {
        std::string plain;
        std::string text;
    } cases[] = {
        { "", "" },
        { "f", "Zg==" },
        { "fo", "Zm8=" },
        { "foo", "Zm9v" },
        { "foob", "Zm9vYg==" },
        { "fooba", "Zm9vYmE=" },
        { "foobar", "Zm9vYmFy" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jvsdk_stringWithBase64Encode(bytesFromString(c.plain)), c.text);
        EXPECT_EQ(jvsdk_dataWithBase64Decode(c.text), bytesFromString(c.plain)) << c.text;
    }
    // Characters outside the alphabet are skipped, wherever they are.
    EXPECT_EQ(jvsdk_dataWithBase64Decode("Zm9v\r\nYmFy"), bytesFromString("foobar"));
    EXPECT_EQ(jvsdk_dataWithBase64Decode(" Z m 9 v Y g = = "), bytesFromString("foob"));
    EXPECT_EQ(jvsdk_dataWithBase64Decode("Zm9v*Ym$Fy"), bytesFromString("foobar"));
    // What is left must still decode.
    for (const char* bad : { "Zm9vY", "Zm9=v", "Zg===", "Z" })
        EXPECT_EQ(jvsdk_dataWithBase64Decode(bad), std::nullopt) << bad;
    // Bytes that are not text survive the round trip.
    const Bytes binary = { 0x00, 0xff, 0xfe, 0x80, 0x7f };
    EXPECT_EQ(jvsdk_dataWithBase64Decode(jvsdk_stringWithBase64Encode(binary)), binary);
}

TEST(CryptoTextForms, SDKDigestStrings)
{
    EXPECT_EQ(jvsdk_md5String(std::string_view("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(jvsdk_md5String(std::string_view("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(jvsdk_md5String(bytesFromString("abc")), "900150983cd24fb0d6963f7d28e17f72");

    EXPECT_EQ(jvsdk_sha1String("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(jvsdk_sha1String("abc\0def"s), "a9993e364706816aba3e25717850c26c9cd0d89d"); // C-string read
    // Not empty, so it avoids the nullopt of the next case, yet the read stops at once and the
    // result is the SHA-1 of zero bytes.
    EXPECT_EQ(jvsdk_sha1String("\0x"s), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(jvsdk_sha1String(""), std::nullopt);

    const std::string abc256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    EXPECT_EQ(jvsdk_sha256String(std::string_view("abc")), abc256);
    EXPECT_EQ(jvsdk_sha256String(bytesFromString("abc")), abc256);
    EXPECT_EQ(jvsdk_sha256String(std::string_view("")), std::nullopt);
    // The text form refuses empty and non-ASCII input, whereas the byte form hashes an empty
    // buffer like any other.
    EXPECT_EQ(jvsdk_sha256String(std::string_view("café")), std::nullopt);
    EXPECT_EQ(jvsdk_sha256String(Bytes {}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(CryptoTextForms, SDKHmacSHA256)
{
    // RFC 4231 test case 2.
    const std::string mac = "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843";
    EXPECT_EQ(jvsdk_hmacSHA256StringWithKey("what do ya want for nothing?", "Jefe"), mac);
    EXPECT_EQ(jvsdk_hmacSHA256StringWithKey("what do ya want for nothing?\0tail"s, "Jefe\0more"s), mac);
    const auto raw = jvsdk_hmacSHA256DataWithKey(bytesFromString("what do ya want for nothing?"), "Jefe");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->size(), 32u);
    EXPECT_EQ(hexEncode(*raw), mac);
    // The data form keeps zero bytes in the message but not in the key.
    EXPECT_EQ(jvsdk_hmacSHA256DataWithKey(bytesFromString("what do ya want for nothing?"), "Jefe\0x"s), raw);
    // The extra zero byte is hashed, so the MAC changes. In the key above, the x after the zero
    // matters: HMAC pads short keys with zeros, so "Jefe\0" would match even if it were not cut.
    EXPECT_NE(jvsdk_hmacSHA256DataWithKey(bytesFromString("what do ya want for nothing?\0"s), "Jefe"), raw);
    EXPECT_EQ(jvsdk_hmacSHA256DataWithKey(bytesFromString("m"), "clé"), std::nullopt);
}

TEST(CryptoTextForms, AppDigestStrings)
{
    EXPECT_EQ(jv_md5String(std::string_view("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(jv_md5String(bytesFromString("message digest")), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(jv_sha1String(std::string_view("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // The app twin hashes the whole text, zero bytes included.
    EXPECT_NE(jv_sha1String("abc\0def"s), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(jv_sha1String(std::string_view("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");

    // The last argument selects the hash: 3 reproduces the SHA-256 vector, while 0 and 2 are told
    // apart by output size, 16 and 28 bytes.
    const Bytes mac = jv_hmacWithKey("what do ya want for nothing?", "Jefe", 3);
    EXPECT_EQ(hexEncode(mac), "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(jv_hmacWithKey("what do ya want for nothing?", "Jefe", 0).size(), 16u);
    EXPECT_EQ(jv_hmacWithKey("what do ya want for nothing?", "Jefe", 2).size(), 28u);
}

} // namespace
