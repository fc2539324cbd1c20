#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "foundation/crypto/AESCipher.h"
#include "foundation/crypto/JVAESImpl.h"
#include "foundation/crypto/JVSDKAESImpl.h"
#include "foundation/crypto/NSDataJVCrypto.h"
#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/crypto/NSStringJVSDKCrypto.h"
#include "platform/foundation/Hex.h"

namespace {

Bytes hex(std::string_view text) { return hexDecode(text).value(); }

// NIST SP 800-38A, appendix F: four plaintext blocks under each mode.
const Bytes kPlain = hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                         "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const Bytes kKey128 = hex("2b7e151628aed2a6abf7158809cf4f3c");
const Bytes kKey256 = hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Bytes kIV = hex("000102030405060708090a0b0c0d0e0f");
const std::string kECB128 = "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
                            "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4";
const std::string kECB256 = "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
                            "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7";
const std::string kCBC128 = "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                            "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7";
const std::string kCBC256 = "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                            "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";
// AES-128 of a whole padding block (sixteen 0x10 bytes) under kKey128, as
// `openssl enc -aes-128-ecb` appends it.
const std::string kECB128PaddingBlock = "a254be88e037ddd9d79fb6411c3f9df8";

using Op = AESCipher::Operation;
using Mode = AESCipher::Mode;

TEST(CryptoAES, NISTVectorsBothWays)
{
    const struct {
        Mode mode;
        const Bytes& key;
        std::string cipher;
    } cases[] = {
        { Mode::ECB, kKey128, kECB128 },
        { Mode::ECB, kKey256, kECB256 },
        { Mode::CBC, kKey128, kCBC128 },
        { Mode::CBC, kKey256, kCBC256 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cipher.substr(0, 8));
        AESCipher::Options o { Op::Encrypt, c.mode, false, c.key.size(), kIV };
        EXPECT_EQ(hexEncode(AESCipher::run(o, kPlain, c.key).value()), c.cipher);
        o.operation = Op::Decrypt;
        EXPECT_EQ(AESCipher::run(o, hex(c.cipher), c.key), kPlain);
    }
}

TEST(CryptoAES, FIPS197SingleBlocks)
{
    const Bytes block = hex("00112233445566778899aabbccddeeff");
    AESCipher::Options o { Op::Encrypt, Mode::ECB, false, 16 };
    EXPECT_EQ(hexEncode(AESCipher::run(o, block, hex("000102030405060708090a0b0c0d0e0f")).value()),
        "69c4e0d86a7b0430d8cdb78070b4c55a");
    o.keyLength = 32;
    EXPECT_EQ(hexEncode(AESCipher::run(o, block,
                  hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"))
                            .value()),
        "8ea2b7ca516745bfeafc49904b496089");
}

TEST(CryptoAES, KeysAreZeroFilledOrCut)
{
    AESCipher::Options o { Op::Encrypt, Mode::ECB, true, 16 };
    const Bytes shortKey = hex("00112233445566778899");
    Bytes filled = shortKey;
    filled.resize(16, 0);
    EXPECT_EQ(AESCipher::run(o, kPlain, shortKey), AESCipher::run(o, kPlain, filled));

    Bytes longKey = kKey128;
    longKey.push_back(0xee);
    EXPECT_EQ(AESCipher::run(o, kPlain, longKey), AESCipher::run(o, kPlain, kKey128));
    // An empty key is sixteen zero bytes, not a failure.
    EXPECT_EQ(AESCipher::run(o, kPlain, {}), AESCipher::run(o, kPlain, Bytes(16, 0)));
}

TEST(CryptoAES, RejectsWhatCannotBeCiphered)
{
    const struct {
        const char* what;
        AESCipher::Options options;
        Bytes data;
    } cases[] = {
        { "key length not an AES size", { Op::Encrypt, Mode::ECB, true, 20 }, kPlain },
        { "key length zero", { Op::Encrypt, Mode::ECB, true, 0 }, kPlain },
        { "unpadded partial block", { Op::Encrypt, Mode::ECB, false, 16 }, Bytes(15, 1) },
        { "ciphertext not whole blocks", { Op::Decrypt, Mode::ECB, true, 16 }, Bytes(17, 1) },
        { "empty padded ciphertext", { Op::Decrypt, Mode::ECB, true, 16 }, {} },
        { "short IV", { Op::Encrypt, Mode::CBC, true, 16, Bytes(8, 0) }, kPlain },
        // The NIST plaintext ends in 0x10, which as a pad would need the
        // fifteen bytes before it to be 0x10 too.
        { "padding that does not check", { Op::Decrypt, Mode::ECB, true, 16 }, hex(kECB128) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AESCipher::run(c.options, c.data, kKey128), std::nullopt) << c.what;
}

TEST(JVAESImpl, ConfigurationsChooseKeyModeAndIV)
{
    // AES-128-ECB with PKCS #7: NIST blocks, then a whole padding block.
    const Bytes ecb = JVAESImpl::encryptData_keyData_config(kPlain, kKey128, JVAESConfig::default128Config()).value();
    EXPECT_EQ(hexEncode(ecb), kECB128 + kECB128PaddingBlock);
    EXPECT_EQ(JVAESImpl::decryptData_keyData_config(ecb, kKey128, JVAESConfig::default128Config()), kPlain);

    // AES-256-CBC with the NIST IV.
    auto cbc = JVAESConfig::default256Config();
    cbc->setCBCIV(kIV);
    const Bytes c = JVAESImpl::encryptData_keyData_config(kPlain, kKey256, cbc).value();
    EXPECT_EQ(hexEncode(c).substr(0, kCBC256.size()), kCBC256);
    EXPECT_EQ(c.size(), kPlain.size() + 16);
    EXPECT_EQ(JVAESImpl::decryptData_keyData_config(c, kKey256, cbc), kPlain);

    // Without an IV, CBC's first block is the plain ECB block (P xor 0).
    const Bytes zeroIV =
        JVAESImpl::encryptData_keyData_config(kPlain, kKey256, JVAESConfig::default256Config()).value();
    EXPECT_EQ(hexEncode(zeroIV).substr(0, 32), kECB256.substr(0, 32));
    EXPECT_NE(hexEncode(zeroIV).substr(32, 32), kECB256.substr(32, 32));

    // A missing configuration is AES-128-ECB.
    EXPECT_EQ(JVAESImpl::encryptData_keyData_config(kPlain, kKey128, nullptr), ecb);
}

TEST(JVAESImpl, UnknownCodes)
{
    auto config = JVAESConfig::default128Config();
    config->setKeySize(2);
    EXPECT_EQ(JVAESImpl::encryptData_keyData_config(kPlain, kKey128, config), std::nullopt);
    config = JVAESConfig::default128Config();
    config->setMode(2);
    EXPECT_EQ(JVAESImpl::encryptData_keyData_config(kPlain, kKey128, config), std::nullopt);

    // The key-size shortcut treats every code but 1 as 128-bit ECB.
    const auto ecb = JVAESImpl::encryptData_keyData_keySize(kPlain, kKey128, 0);
    ASSERT_TRUE(ecb);
    EXPECT_EQ(JVAESImpl::encryptData_keyData_keySize(kPlain, kKey128, 2), ecb);
    EXPECT_EQ(JVAESImpl::encryptData_keyData_keySize(kPlain, kKey128, -1), ecb);
    EXPECT_EQ(JVAESImpl::decryptData_keyData_keySize(*ecb, kKey128, 7), kPlain);
    EXPECT_EQ(JVAESImpl::encryptData_keyData_keySize(kPlain, kKey256, 1),
        JVAESImpl::encryptData_keyData_config(kPlain, kKey256, JVAESConfig::default256Config()));
}

TEST(JVAESImpl, SixteenBytesGainAWholePaddingBlock)
{
    const Bytes block(kPlain.begin(), kPlain.begin() + 16);
    const auto c = JVAESImpl::encryptData_keyData_keySize(block, kKey128, 0);
    ASSERT_TRUE(c);
    EXPECT_EQ(hexEncode(*c), kECB128.substr(0, 32) + kECB128PaddingBlock);
}

TEST(JVSDKAESImpl, ThreeModes)
{
    // Mode 1: NIST ECB exactly, no padding.
    EXPECT_EQ(hexEncode(JVSDKAESImpl::jvsdk_encryptData(kPlain, kKey128, 1).value()), kECB128);
    EXPECT_EQ(JVSDKAESImpl::jvsdk_decryptData(hex(kECB128), kKey128, 1), kPlain);
    EXPECT_EQ(JVSDKAESImpl::jvsdk_encryptData(Bytes(15, 0), kKey128, 1), std::nullopt);

    // Mode 0: one block in, two out.
    const Bytes block(kPlain.begin(), kPlain.begin() + 16);
    EXPECT_EQ(hexEncode(JVSDKAESImpl::jvsdk_encryptData(block, kKey128, 0).value()),
        kECB128.substr(0, 32) + kECB128PaddingBlock);

    // Mode 2: a 16-byte key is that key plus sixteen zero bytes, zero IV.
    Bytes filled = kKey128;
    filled.resize(32, 0);
    const auto c = JVSDKAESImpl::jvsdk_encryptData(kPlain, kKey128, 2);
    ASSERT_TRUE(c);
    EXPECT_EQ(c, JVSDKAESImpl::jvsdk_encryptData(kPlain, filled, 2));
    AESCipher::Options cbc { Op::Encrypt, Mode::CBC, true, 32 };
    EXPECT_EQ(c, AESCipher::run(cbc, kPlain, filled));
    EXPECT_EQ(JVSDKAESImpl::jvsdk_decryptData(*c, kKey128, 2), kPlain);

    for (std::int64_t mode : { 3, -1, 100 }) {
        EXPECT_EQ(JVSDKAESImpl::jvsdk_encryptData(kPlain, kKey128, mode), std::nullopt) << mode;
        EXPECT_EQ(JVSDKAESImpl::jvsdk_decryptData(hex(kECB128), kKey128, mode), std::nullopt) << mode;
    }
}

TEST(CryptoAESHelpers, SDKDataForms)
{
    EXPECT_EQ(jvsdk_aes128NoPaddingEncryptWithKeyData(kPlain, kKey128), hex(kECB128));
    EXPECT_EQ(jvsdk_aes128NoPaddingDecryptWithKeyData(hex(kECB128), kKey128), kPlain);
    const auto c0 = jvsdk_aes128EncryptWithKeyData(kPlain, kKey128);
    ASSERT_TRUE(c0);
    EXPECT_EQ(hexEncode(*c0), kECB128 + kECB128PaddingBlock);
    EXPECT_EQ(jvsdk_aes128DecryptWithKeyData(*c0, kKey128), kPlain);
    const auto c2 = jvsdk_aes256EncryptWithKeyData(kPlain, kKey256);
    ASSERT_TRUE(c2);
    EXPECT_EQ(hexEncode(*c2).substr(0, 32), kECB256.substr(0, 32));
    EXPECT_EQ(jvsdk_aes256DecryptWithKeyData(*c2, kKey256), kPlain);
}

TEST(CryptoAESHelpers, SDKStringFormsRoundTripThroughHex)
{
    const std::string text = "{\"devId\":\"vdevo1\",\"dps\":{\"1\":true}} 你好";
    const std::string key = "0123456789abcdef";
    const struct {
        std::optional<std::string> (*encrypt)(std::string_view, std::string_view);
        std::optional<std::string> (*decrypt)(std::string_view, std::string_view);
    } modes[] = {
        { jvsdk_aes128EncryptWithKey, jvsdk_aes128DecryptWithKey },
        { jvsdk_aes256EncryptWithKey, jvsdk_aes256DecryptWithKey },
    };
    for (const auto& m : modes) {
        const auto c = m.encrypt(text, key);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(m.decrypt(*c, key), text);
        // Upper-case hex with separators reads the same.
        std::string shouted;
        for (std::size_t i = 0; i < c->size(); i += 2)
            shouted += std::string(i ? ":" : "") + char(std::toupper((*c)[i])) + char(std::toupper((*c)[i + 1]));
        EXPECT_EQ(m.decrypt(shouted, key), text);
        EXPECT_EQ(m.decrypt("", key), std::nullopt);
        EXPECT_EQ(m.decrypt("zz", key), std::nullopt);
    }
    // No padding: 16 bytes of text only.
    const auto c1 = jvsdk_aes128NoPaddingEncryptWithKey("exactly16bytes!!", key);
    ASSERT_TRUE(c1);
    EXPECT_EQ(c1->size(), 32u);
    EXPECT_EQ(jvsdk_aes128NoPaddingDecryptWithKey(*c1, key), "exactly16bytes!!");
    EXPECT_EQ(jvsdk_aes128NoPaddingEncryptWithKey("short", key), std::nullopt);
}

TEST(CryptoAESHelpers, DecryptedBytesThatAreNotUTF8GiveNil)
{
    const std::string key = "k";
    const Bytes latin1 = { 'c', 'a', 'f', 0xe9 };
    const auto sdk = jvsdk_aes128EncryptWithKeyData(latin1, bytesFromString(key));
    ASSERT_TRUE(sdk);
    EXPECT_EQ(jvsdk_aes128DecryptWithKey(hexEncode(*sdk), key), std::nullopt);
    const auto app = jv_AES128EncryptWithKey(latin1, key);
    ASSERT_TRUE(app);
    EXPECT_EQ(jv_AES128DecryptWithKey(hexEncode(*app), key), std::nullopt);
}

TEST(CryptoAESHelpers, AppFormsUseTheKeyTextBytes)
{
    // The log line key is a 16-character text; its bytes are the AES key.
    const std::string key = "3c91d0a7b4e8f260";
    const std::string line = "{\"level\":1,\"msg\":\"hello\"}";
    const auto hexLine = jv_AES128EncryptWithKey(line, key);
    ASSERT_TRUE(hexLine);
    AESCipher::Options ecb { Op::Encrypt, Mode::ECB, true, 16 };
    EXPECT_EQ(*hexLine, hexEncode(AESCipher::run(ecb, bytesFromString(line), bytesFromString(key)).value()));
    EXPECT_EQ(jv_AES128DecryptWithKey(*hexLine, key), line);
    EXPECT_EQ(jv_AES128DecryptWithKey(*hexLine, "3c91d0a7b4e8f261"), std::nullopt);

    const auto blob = jv_AES256EncryptWithKey(bytesFromString(line), key);
    ASSERT_TRUE(blob);
    AESCipher::Options cbc { Op::Encrypt, Mode::CBC, true, 32 };
    EXPECT_EQ(blob, AESCipher::run(cbc, bytesFromString(line), bytesFromString(key)));
    EXPECT_EQ(jv_AES256DecryptWithKey(*blob, key), bytesFromString(line));
    EXPECT_EQ(jv_AES256DecryptWithKey(jv_AES256EncryptWithKey(line, key).value(), key), line);
    EXPECT_EQ(jv_AES128DecryptWithKey("", key), std::nullopt);
}

} // namespace
