#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/crypto/JVDigestImpl.h"
#include "foundation/crypto/MD2.h"
#include "foundation/crypto/MessageDigest.h"
#include "platform/foundation/Hex.h"

namespace {

using A = MessageDigest::Algorithm;

const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz";
const std::string kAlphanumeric = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
const std::string kDigits = "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
const std::string kTwoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

struct DigestCase {
    A algorithm;
    std::string message;
    std::string hex;
};

// RFC 1319 (MD2), RFC 1320 (MD4), RFC 1321 (MD5), FIPS 180-4 examples.
const DigestCase kDigestCases[] = {
    { A::MD2, "", "8350e5a3e24c153df2275c9f80692773" },
    { A::MD2, "a", "32ec01ec4a6dac72c0ab96fb34c0b5d1" },
    { A::MD2, "abc", "da853b0d3f88d99b30283a69e6ded6bb" },
    { A::MD2, "message digest", "ab4f496bfb2a530b219ff33031fe06b0" },
    { A::MD2, kAlphabet, "4e8ddff3650292ab5a4108c3aa47940b" },
    { A::MD2, kAlphanumeric, "da33def2a42df13975352846c30338cd" },
    { A::MD2, kDigits, "d5976f79d83d3a0dc9806c3c66f3efd8" },
    { A::MD4, "", "31d6cfe0d16ae931b73c59d7e0c089c0" },
    { A::MD4, "a", "bde52cb31de33e46245e05fbdbd6fb24" },
    { A::MD4, "abc", "a448017aaf21d8525fc10ae87aa6729d" },
    { A::MD4, "message digest", "d9130a8164549fe818874806e1c7014b" },
    { A::MD4, kAlphabet, "d79e1c308aa5bbcdeea8ed63df412da9" },
    { A::MD4, kAlphanumeric, "043f8582f241db351ce627e153e7f0e4" },
    { A::MD4, kDigits, "e33b4ddc9c38f2199c3e7b164fcc0536" },
    { A::MD5, "", "d41d8cd98f00b204e9800998ecf8427e" },
    { A::MD5, "a", "0cc175b9c0f1b6a831c399e269772661" },
    { A::MD5, "abc", "900150983cd24fb0d6963f7d28e17f72" },
    { A::MD5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
    { A::MD5, kAlphabet, "c3fcd3d76192e4007dfb496cca67e13b" },
    { A::MD5, kAlphanumeric, "d174ab98d277d9f5a5611c2c9f419d9f" },
    { A::MD5, kDigits, "57edf4a22be3c955ac49da2e2107b67a" },
    { A::SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d" },
    { A::SHA1, kTwoBlocks, "84983e441c3bd26ebaae4aa1f95129e5e54670f1" },
    { A::SHA1, std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f" },
    { A::SHA224, "abc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7" },
    { A::SHA224, kTwoBlocks, "75388b16512776cc5dba5da1fd890150b0c6455cb4f58b1952522525" },
    { A::SHA256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
    { A::SHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
    { A::SHA256, kTwoBlocks, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
    { A::SHA256, std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0" },
    { A::SHA384, "abc",
        "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7" },
    { A::SHA384, kTwoBlocks,
        "3391fdddfc8dc7393707a65b1b4709397cf8b1d162af05abfe8f450de5f36bc6b0455a8520bc4e6f5fe95b1fe3c8452b" },
    { A::SHA512, "abc",
        "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
        "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f" },
    { A::SHA512, kTwoBlocks,
        "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c335"
        "96fd15c13b1b07f9aa1d3bea57789ca031ad85c7a71dd70354ec631238ca3445" },
};

TEST(CryptoDigest, PublishedVectors)
{
    for (const auto& c : kDigestCases) {
        SCOPED_TRACE(testing::Message() << "algorithm " << int(c.algorithm) << " message of " << c.message.size());
        const Bytes digest = MessageDigest::digest(c.algorithm, bytesFromString(c.message));
        EXPECT_EQ(hexEncode(digest), c.hex);
        EXPECT_EQ(digest.size(), MessageDigest::length(c.algorithm));
    }
}

TEST(CryptoDigest, MD2StreamsAcrossBlockBoundaries)
{
    // Split points on, before and after the 16-byte block edge.
    const Bytes message = bytesFromString(kDigits);
    const Bytes whole = MD2::digest(message);
    for (std::size_t split : { 0u, 1u, 15u, 16u, 17u, 32u, 79u, 80u }) {
        MD2 md;
        md.update(message.data(), split);
        md.update(message.data() + split, message.size() - split);
        EXPECT_EQ(md.finish(), whole) << "split at " << split;
    }
    // finish() starts the object over.
    MD2 md;
    md.update(bytesFromString("junk"));
    md.finish();
    md.update(bytesFromString("abc"));
    EXPECT_EQ(hexEncode(md.finish()), "da853b0d3f88d99b30283a69e6ded6bb");
}

TEST(CryptoDigest, MD2TableIsAPermutationStartingAsPublished)
{
    const auto& s = MD2::substitutionTable();
    EXPECT_EQ(std::set<std::uint8_t>(s.begin(), s.end()).size(), 256u);
    const std::uint8_t start[] = { 41, 46, 67, 201, 162, 216, 124, 1 };
    EXPECT_TRUE(std::equal(std::begin(start), std::end(start), s.begin()));
    EXPECT_EQ(s[255], 20);
}

struct HmacCase {
    A algorithm;
    Bytes key;
    std::string message;
    std::string hex;
};

// RFC 2202 (MD5, SHA-1) and RFC 4231 (SHA-2) cases 1, 2 and 6; HMAC-MD4 as
// `openssl mac -digest MD4` prints it.
const std::string kBigKeyMessage = "Test Using Larger Than Block-Size Key - Hash Key First";
const HmacCase kHmacCases[] = {
    { A::MD5, Bytes(16, 0x0b), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d" },
    { A::MD5, bytesFromString("Jefe"), "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738" },
    { A::MD5, Bytes(80, 0xaa), kBigKeyMessage, "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd" },
    { A::MD4, bytesFromString("Jefe"), "what do ya want for nothing?", "be192c588a8e914d8a59b474a828128f" },
    { A::SHA1, Bytes(20, 0x0b), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00" },
    { A::SHA1, bytesFromString("Jefe"), "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79" },
    { A::SHA1, Bytes(80, 0xaa), kBigKeyMessage, "aa4ae5e15272d00e95705637ce8a3b55ed402112" },
    { A::SHA224, Bytes(20, 0x0b), "Hi There", "896fb1128abbdf196832107cd49df33f47b4b1169912ba4f53684b22" },
    { A::SHA224, bytesFromString("Jefe"), "what do ya want for nothing?",
        "a30e01098bc6dbbf45690f3a7e9e6d0f8bbea2a39e6148008fd05e44" },
    { A::SHA224, Bytes(131, 0xaa), kBigKeyMessage, "95e9a0db962095adaebe9b2d6f0dbce2d499f112f2d2b7273fa6870e" },
    { A::SHA256, Bytes(20, 0x0b), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7" },
    { A::SHA256, bytesFromString("Jefe"), "what do ya want for nothing?",
        "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843" },
    { A::SHA256, Bytes(131, 0xaa), kBigKeyMessage, "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54" },
    { A::SHA384, Bytes(20, 0x0b), "Hi There",
        "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8b2fa9cb6" },
    { A::SHA384, bytesFromString("Jefe"), "what do ya want for nothing?",
        "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e69e2c78b3239ecfab21649" },
    { A::SHA384, Bytes(131, 0xaa), kBigKeyMessage,
        "4ece084485813e9088d2c63a041bc5b44f9ef1012a2b588f3cd11f05033ac4c60c2ef6ab4030fe8296248df163f44952" },
    { A::SHA512, Bytes(20, 0x0b), "Hi There",
        "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cde"
        "daa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f1702e696c203a126854" },
    { A::SHA512, bytesFromString("Jefe"), "what do ya want for nothing?",
        "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea250554"
        "9758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737" },
    { A::SHA512, Bytes(131, 0xaa), kBigKeyMessage,
        "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f352"
        "6b56d037e05f2598bd0fd2215d6a1e5295e64f73f63f0aec8b915a985d786598" },
};

TEST(CryptoHmac, PublishedVectors)
{
    for (const auto& c : kHmacCases) {
        SCOPED_TRACE(testing::Message() << "algorithm " << int(c.algorithm) << " key of " << c.key.size());
        EXPECT_EQ(hexEncode(MessageDigest::hmac(c.algorithm, c.key, bytesFromString(c.message))), c.hex);
    }
}

TEST(CryptoHmac, EmptyKeyAndMessageStillAuthenticate)
{
    // HMAC-SHA-256 with empty key and message, as libcrypto's CLI prints it.
    EXPECT_EQ(hexEncode(MessageDigest::hmac(A::SHA256, {}, {})),
        "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
    EXPECT_TRUE(MessageDigest::hmac(A::MD2, bytesFromString("k"), bytesFromString("m")).empty());
}

TEST(JVDigestImpl, DigestCodesPickTheirAlgorithm)
{
    // "abc" under each code; unknown codes fall back to MD5.
    const struct {
        std::int64_t code;
        std::string hex;
    } cases[] = {
        { 0, "da853b0d3f88d99b30283a69e6ded6bb" },
        { 1, "a448017aaf21d8525fc10ae87aa6729d" },
        { 2, "900150983cd24fb0d6963f7d28e17f72" },
        { 3, "a9993e364706816aba3e25717850c26c9cd0d89d" },
        { 4, "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7" },
        { 5, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
        { 6, "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7" },
        { 7, "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
             "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f" },
        { 8, "900150983cd24fb0d6963f7d28e17f72" },
        { 9, "900150983cd24fb0d6963f7d28e17f72" },
        { -1, "900150983cd24fb0d6963f7d28e17f72" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(hexEncode(JVDigestImpl::digestWithData(bytesFromString("abc"), c.code)), c.hex) << "code " << c.code;
}

TEST(JVDigestImpl, HmacCodesAreNumberedApartFromDigestCodes)
{
    // RFC 4231 case 2 / RFC 2202 case 2 under each HMAC code.
    const Bytes key = bytesFromString("Jefe");
    const Bytes message = bytesFromString("what do ya want for nothing?");
    const struct {
        std::int64_t code;
        std::size_t length;
        std::string prefix;
    } cases[] = {
        { 0, 16, "750c783e" },
        { 1, 20, "effcdf6a" },
        { 2, 28, "a30e0109" },
        { 3, 32, "5bdcc146" },
        { 4, 48, "af45d2e3" },
        { 5, 64, "164b7a7b" },
        { 6, 16, "750c783e" },
        { -3, 16, "750c783e" },
    };
    for (const auto& c : cases) {
        const Bytes mac = JVDigestImpl::hmacWithData(message, key, c.code);
        EXPECT_EQ(mac.size(), c.length) << "code " << c.code;
        EXPECT_EQ(hexEncode(mac).substr(0, 8), c.prefix) << "code " << c.code;
    }
    // The same code 2 is MD5 as a digest but SHA-224 as an HMAC.
    EXPECT_EQ(JVDigestImpl::digestWithData(message, 2).size(), 16u);
}

} // namespace
