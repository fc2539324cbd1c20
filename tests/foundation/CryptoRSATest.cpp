#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/crypto/JVRSAImpl.h"
#include "foundation/crypto/JVRSAKey.h"
#include "foundation/crypto/JVSDKRSAImpl.h"
#include "foundation/crypto/NSDataJVCrypto.h"
#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/crypto/NSStringJVSDKCrypto.h"
#include "foundation/log/JVLogger.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"
#include "tests/support/TestSupport.h"
#include "tests/support/LogLinesCapture.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;
using namespace std::string_literals;

// The text between a PEM block's marker lines, line breaks kept: what the
// cloud sends when it sends a bare key.
std::string pemBody(const std::string& pem)
{
    const std::size_t start = pem.find('\n') + 1;
    const std::size_t end = pem.find("-----END");
    return pem.substr(start, end - start);
}

std::shared_ptr<JVSDKRSAConfig> sdkConfig(std::uint32_t padding, bool keyWithHeader = false)
{
    auto config = JVSDKRSAConfig::defaultConfig();
    config->setPaddingType(padding);
    config->setKeyWithHeader(keyWithHeader);
    return config;
}

const char* paddingMode(std::uint32_t padding)
{
    switch (padding) {
    case 0: return "none";
    case 1: return "pkcs1";
    default: return "oaep";
    }
}

// Keys made by the openssl command line once for the suite, and a way to
// have it encrypt, decrypt, sign and verify for the tests.
class CryptoRSA : public testing::Test {
public:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<testsupport::TempDir>();
        ASSERT_EQ(openssl("genrsa -out " + path("pkcs8.pem") + " 2048"), 0);
        ASSERT_EQ(openssl("rsa -in " + path("pkcs8.pem") + " -traditional -out " + path("pkcs1.pem")), 0);
        ASSERT_EQ(openssl("rsa -in " + path("pkcs8.pem") + " -pubout -out " + path("spki.pem")), 0);
        ASSERT_EQ(openssl("rsa -in " + path("pkcs8.pem") + " -RSAPublicKey_out -out " + path("rsapub.pem")), 0);
        ASSERT_EQ(openssl("genrsa -out " + path("other.pem") + " 1024"), 0);
        ASSERT_EQ(openssl("rsa -in " + path("other.pem") + " -pubout -out " + path("other-spki.pem")), 0);
    }
    static void TearDownTestSuite() { s_dir.reset(); }

protected:
    static std::string path(const std::string& name) { return "'" + (*s_dir / name).string() + "'"; }
    static std::string file(const std::string& name) { return readFile(*s_dir / name); }
    static int openssl(const std::string& args) { return std::system(("openssl " + args + " >/dev/null 2>&1").c_str()); }

    static std::string spkiPEM() { return file("spki.pem"); }
    static std::string pkcs8PEM() { return file("pkcs8.pem"); }
    static std::string pkcs1PEM() { return file("pkcs1.pem"); }

    static std::optional<Bytes> opensslDecrypt(const Bytes& cipher, std::uint32_t padding)
    {
        writeFile(*s_dir / "c.bin", stringFromBytes(cipher));
        if (openssl("pkeyutl -decrypt -inkey " + path("pkcs8.pem") + " -pkeyopt rsa_padding_mode:"
                + paddingMode(padding) + " -in " + path("c.bin") + " -out " + path("p.bin"))
            != 0)
            return std::nullopt;
        return bytesFromString(file("p.bin"));
    }

    static std::optional<Bytes> opensslEncrypt(const Bytes& plain, std::uint32_t padding)
    {
        writeFile(*s_dir / "m.bin", stringFromBytes(plain));
        if (openssl("pkeyutl -encrypt -pubin -inkey " + path("spki.pem") + " -pkeyopt rsa_padding_mode:"
                + paddingMode(padding) + " -in " + path("m.bin") + " -out " + path("e.bin"))
            != 0)
            return std::nullopt;
        return bytesFromString(file("e.bin"));
    }

    static std::unique_ptr<testsupport::TempDir> s_dir;
};

std::unique_ptr<testsupport::TempDir> CryptoRSA::s_dir;

TEST_F(CryptoRSA, KeyTextForms)
{
    const std::string spki = spkiPEM();
    const struct {
        const char* what;
        std::string text;
        bool header;
        bool isPrivate;
        bool imports;
    } cases[] = {
        { "SPKI PEM", spki, true, false, true },
        { "SPKI body, line breaks inside", pemBody(spki), false, false, true },
        { "SPKI body, header flag but no markers", pemBody(spki), true, false, true },
        { "SPKI body with tabs and spaces", "\t " + pemBody(spki) + "  \r\n", false, false, true },
        { "SPKI PEM without the header flag", spki, false, false, false },
        { "PKCS#1 public key body", pemBody(file("rsapub.pem")), false, false, false },
        { "PKCS#1 public key PEM", file("rsapub.pem"), true, false, false },
        { "PKCS#8 PEM", pkcs8PEM(), true, true, true },
        { "PKCS#8 body", pemBody(pkcs8PEM()), false, true, true },
        { "PKCS#1 PEM", pkcs1PEM(), true, true, true },
        { "PKCS#1 body", pemBody(pkcs1PEM()), false, true, true },
        { "PKCS#1 PEM without the header flag", pkcs1PEM(), false, true, false },
        { "public key as a private key", spki, true, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto key = c.isPrivate ? JVRSAKey::importPrivateKey(c.text, c.header)
                               : JVRSAKey::importPublicKey(c.text, c.header);
        ASSERT_EQ(key != nullptr, c.imports);
        if (!key)
            continue;
        EXPECT_EQ(key->kind(), c.isPrivate ? JVRSAKey::Kind::Private : JVRSAKey::Kind::Public);
        EXPECT_EQ(key->blockSize(), 256u);
        // The very key openssl wrote.
        EXPECT_EQ(key->publicKeyPEM(), spki);
    }
}

TEST_F(CryptoRSA, BrokenKeyTextGivesNoKey)
{
    const std::string spki = spkiPEM();
    const std::string pkcs8 = pkcs8PEM();
    const struct {
        const char* what;
        std::string text;
        bool header;
        bool isPrivate;
    } cases[] = {
        { "empty", "", false, false },
        { "truncated public PEM", spki.substr(0, spki.size() / 2), true, false },
        { "public PEM missing its footer", spki.substr(0, spki.find("-----END")), true, false },
        { "public body cut short", pemBody(spki).substr(0, 200), false, false },
        { "bad base64", "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA5", false, false },
        { "not base64 at all", "%%%%", false, false },
        { "truncated private PEM", pkcs8.substr(0, pkcs8.size() / 2), true, true },
        { "private body cut short", pemBody(pkcs8).substr(0, 600), false, true },
        { "private PKCS#1 header with PKCS#8 footer",
            "-----BEGIN RSA PRIVATE KEY-----\n" + pemBody(pkcs8) + "-----END PRIVATE KEY-----\n", true, true },
    };
    for (const auto& c : cases) {
        auto key = c.isPrivate ? JVRSAKey::importPrivateKey(c.text, c.header)
                               : JVRSAKey::importPublicKey(c.text, c.header);
        EXPECT_EQ(key, nullptr) << c.what;
    }
}

TEST_F(CryptoRSA, OurCiphertextOpensslDecrypts)
{
    const Bytes message = bytesFromString("e10adc3949ba59abbe56e057f20f883e");
    for (std::uint32_t padding : { 0u, 1u, 2u }) {
        SCOPED_TRACE(paddingMode(padding));
        const auto cipher = JVSDKRSAImpl::jvsdk_encryptData(message, spkiPEM(), sdkConfig(padding, true));
        ASSERT_TRUE(cipher);
        EXPECT_EQ(cipher->size(), 256u);
        Bytes expected = message;
        if (padding == 0) // raw RSA: the number, written at full width
            expected.insert(expected.begin(), 256 - message.size(), 0);
        EXPECT_EQ(opensslDecrypt(*cipher, padding), expected);
    }
}

TEST_F(CryptoRSA, OpensslCiphertextWeDecryptWhole)
{
    // Zero bytes inside the plaintext come back; nothing is trimmed.
    const Bytes withZeros = { 0x00, 0x02, 0x41, 0x00, 0x42, 0x00 };
    Bytes fullBlock(256);
    for (std::size_t i = 0; i < fullBlock.size(); ++i)
        fullBlock[i] = std::uint8_t(i * 7 + 1);
    const struct {
        std::uint32_t padding;
        Bytes plain;
    } cases[] = {
        { 1, withZeros },
        { 2, withZeros },
        { 1, bytesFromString("plain text") },
        { 2, Bytes(214, 0xab) }, // the largest OAEP chunk of a 2048-bit key
        { 0, fullBlock },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << paddingMode(c.padding) << " " << hexEncode(c.plain).substr(0, 12));
        const auto cipher = opensslEncrypt(c.plain, c.padding);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(JVSDKRSAImpl::jvsdk_decryptData(*cipher, pkcs8PEM(), sdkConfig(c.padding, true)), c.plain);
        EXPECT_EQ(JVSDKRSAImpl::jvsdk_decryptData(*cipher, pemBody(pkcs1PEM()), sdkConfig(c.padding)), c.plain);
        auto appConfig = JVRSAConfig::defaultConfig();
        appConfig->setPaddingType(c.padding);
        EXPECT_EQ(JVRSAImpl::decryptData(*cipher, pemBody(pkcs8PEM()), appConfig), c.plain);
    }
}

TEST_F(CryptoRSA, LongDataGoesBlockByBlock)
{
    Bytes message(300);
    for (std::size_t i = 0; i < message.size(); ++i)
        message[i] = std::uint8_t(i);
    const std::string key = pemBody(spkiPEM());

    // PKCS #1: chunks of 245 and 55 bytes, two blocks of 256.
    const auto cipher = jvsdk_RSAEncryptWithPublicKey(message, key);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), 512u);
    EXPECT_EQ(opensslDecrypt(Bytes(cipher->begin(), cipher->begin() + 256), 1),
        Bytes(message.begin(), message.begin() + 245));
    EXPECT_EQ(opensslDecrypt(Bytes(cipher->begin() + 256, cipher->end()), 1), Bytes(message.begin() + 245, message.end()));
    EXPECT_EQ(jvsdk_RSADecryptWithPrivateKey(*cipher, pemBody(pkcs8PEM())), message);

    // OAEP: 214 + 86.
    const auto oaep = jvsdk_RSAEncryptWithPublicKey_config(message, key, sdkConfig(2));
    ASSERT_TRUE(oaep);
    EXPECT_EQ(oaep->size(), 512u);
    EXPECT_EQ(jvsdk_RSADecryptWithPrivateKey_config(*oaep, pemBody(pkcs8PEM()), sdkConfig(2)), message);

    // Raw: one block takes up to 256 bytes.
    const auto raw = jvsdk_RSAEncryptWithPublicKey_config(Bytes(256, 0x01), key, sdkConfig(0));
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->size(), 256u);
    // ...if the number stays below the modulus.
    EXPECT_EQ(jvsdk_RSAEncryptWithPublicKey_config(Bytes(256, 0xff), key, sdkConfig(0)), std::nullopt);
}

TEST_F(CryptoRSA, LoginPasswordForms)
{
    const std::string md5 = jvsdk_md5String(std::string_view("secret"));
    const std::string key = pemBody(spkiPEM());

    const auto hexCipher = jvsdk_hexRSAEncryptWithPublicKey(md5, key);
    ASSERT_TRUE(hexCipher);
    EXPECT_EQ(hexCipher->size(), 512u);
    EXPECT_EQ(hexCipher->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(opensslDecrypt(hexDecode(*hexCipher).value(), 1), bytesFromString(md5));
    EXPECT_EQ(jvsdk_RSADecryptHexWithPrivateKey(*hexCipher, pemBody(pkcs8PEM())), md5);

    const auto rawCipher = jvsdk_hexRSANoPaddingEncryptWithPublicKey(md5, key);
    ASSERT_TRUE(rawCipher);
    EXPECT_EQ(rawCipher->size(), 512u);
    Bytes widened(224, 0);
    widened.insert(widened.end(), md5.begin(), md5.end());
    EXPECT_EQ(opensslDecrypt(hexDecode(*rawCipher).value(), 0), widened);
    // Raw RSA is deterministic, PKCS #1 is not.
    EXPECT_EQ(jvsdk_hexRSANoPaddingEncryptWithPublicKey(md5, key), rawCipher);
    EXPECT_NE(jvsdk_hexRSAEncryptWithPublicKey(md5, key), hexCipher);
    EXPECT_EQ(jvsdk_RSADecryptHexWithPrivateKey_config(*rawCipher, pemBody(pkcs8PEM()), sdkConfig(0)), md5);
}

TEST_F(CryptoRSA, StringFormsOfBothKits)
{
    const std::string text = "温度 21.5 °C";
    const std::string pub = pemBody(spkiPEM());
    const std::string priv = pemBody(pkcs1PEM());

    // Base64 ciphertext survives line breaks on the way back.
    const auto b64 = jvsdk_base64RSAEncryptWithPublicKey(text, pub);
    ASSERT_TRUE(b64);
    EXPECT_EQ(b64->size(), 344u);
    std::string wrapped = *b64;
    wrapped.insert(64, "\r\n");
    EXPECT_EQ(jvsdk_RSADecryptBase64WithPrivateKey(wrapped, priv), text);
    EXPECT_EQ(jvsdk_RSADecryptBase64WithPrivateKey("Zm9vY", priv), std::nullopt);

    const auto oaep = jvsdk_base64RSAEncryptWithPublicKey_config(text, spkiPEM(), sdkConfig(2, true));
    ASSERT_TRUE(oaep);
    EXPECT_EQ(jvsdk_RSADecryptBase64WithPrivateKey_config(*oaep, pkcs1PEM(), sdkConfig(2, true)), text);
    EXPECT_EQ(jvsdk_hexRSAEncryptWithPublicKey_config(text, spkiPEM(), sdkConfig(1, false)), std::nullopt);

    auto app = JVRSAConfig::defaultConfig();
    app->setKeyWithHeader(true);
    const auto appHex = jv_hexRSAEncryptWithPublicKey_config(text, spkiPEM(), app);
    ASSERT_TRUE(appHex);
    EXPECT_EQ(jv_RSADecryptHexWithPrivateKey(*appHex, priv), text);
    EXPECT_EQ(jv_RSADecryptHexWithPrivateKey_config(*appHex, pkcs8PEM(), app), text);
    const auto appB64 = jv_base64RSAEncryptWithPublicKey(text, pub);
    ASSERT_TRUE(appB64);
    EXPECT_EQ(jv_RSADecryptBase64WithPrivateKey(*appB64, priv), text);
    EXPECT_EQ(jv_RSADecryptBase64WithPrivateKey_config("\n" + *appB64 + "\n", pkcs8PEM(), app), text);
    EXPECT_EQ(jv_hexRSAEncryptWithPublicKey(text, spkiPEM()), std::nullopt) << "PEM text without the header flag";
    const auto appRaw = jv_RSAEncryptWithPublicKey(bytesFromString(text), pub);
    ASSERT_TRUE(appRaw);
    EXPECT_EQ(jv_RSADecryptWithPrivateKey(*appRaw, priv), bytesFromString(text));
    EXPECT_EQ(jv_RSADecryptWithPrivateKey_config(*appRaw, pkcs8PEM(), app), bytesFromString(text));
    EXPECT_EQ(jv_RSAEncryptWithPublicKey_config(bytesFromString(text), spkiPEM(), app)->size(), 256u);

    // Plaintext that is not UTF-8 reads as nil through the text forms only.
    const Bytes latin1 = { 'c', 'a', 'f', 0xe9 };
    const auto c = jvsdk_RSAEncryptWithPublicKey(latin1, pub);
    ASSERT_TRUE(c);
    EXPECT_EQ(jvsdk_RSADecryptWithPrivateKey(*c, priv), latin1);
    EXPECT_EQ(jvsdk_RSADecryptHexWithPrivateKey(hexEncode(*c), priv), std::nullopt);
    EXPECT_EQ(jv_RSADecryptHexWithPrivateKey(hexEncode(*c), priv), std::nullopt);
}

TEST_F(CryptoRSA, BadCallsGiveNil)
{
    const std::string pub = pemBody(spkiPEM());
    const std::string priv = pemBody(pkcs8PEM());
    const Bytes data = bytesFromString("data");
    const auto cipher = jvsdk_RSAEncryptWithPublicKey_config(data, pub, sdkConfig(2));
    ASSERT_TRUE(cipher);

    EXPECT_EQ(JVSDKRSAImpl::jvsdk_encryptData({}, pub, sdkConfig(1)), std::nullopt);
    EXPECT_EQ(JVSDKRSAImpl::jvsdk_encryptData(data, "", sdkConfig(1)), std::nullopt);
    EXPECT_EQ(JVSDKRSAImpl::jvsdk_encryptData(data, pub, nullptr), std::nullopt);
    EXPECT_EQ(JVSDKRSAImpl::jvsdk_encryptData(data, pub, sdkConfig(7)), std::nullopt);
    EXPECT_EQ(JVSDKRSAImpl::jvsdk_decryptData({}, priv, sdkConfig(2)), std::nullopt);
    EXPECT_EQ(JVSDKRSAImpl::jvsdk_decryptData(*cipher, "", sdkConfig(2)), std::nullopt);
    EXPECT_EQ(JVSDKRSAImpl::jvsdk_decryptData(*cipher, priv, nullptr), std::nullopt);
    EXPECT_EQ(JVSDKRSAImpl::jvsdk_decryptData(*cipher, pub, sdkConfig(2)), std::nullopt) << "a public key";
    EXPECT_EQ(JVSDKRSAImpl::jvsdk_decryptData(*cipher, pemBody(file("other.pem")), sdkConfig(2)), std::nullopt)
        << "another key";
    Bytes tampered = *cipher;
    tampered[100] ^= 0x01;
    EXPECT_EQ(JVSDKRSAImpl::jvsdk_decryptData(tampered, priv, sdkConfig(2)), std::nullopt);
    EXPECT_EQ(JVRSAImpl::encryptData({}, pub, JVRSAConfig::defaultConfig()), std::nullopt);
    EXPECT_EQ(JVRSAImpl::encryptData(data, pub, nullptr), std::nullopt);
    EXPECT_EQ(JVRSAImpl::decryptData(*cipher, "", JVRSAConfig::defaultConfig()), std::nullopt);
    EXPECT_EQ(jvsdk_RSADecryptHexWithPrivateKey("", priv), std::nullopt);
    EXPECT_EQ(jv_RSADecryptHexWithPrivateKey("", priv), std::nullopt);
}

TEST_F(CryptoRSA, AFailedBlockIsLoggedOnceWithTheLibrarysCode)
{
    const std::string pub = pemBody(spkiPEM());
    const std::string priv = pemBody(pkcs8PEM());
    auto block = JVRSAKey::importPublicKey(spkiPEM(), true)->blockSize();
    struct Case {
        const char* name;
        std::function<std::optional<Bytes>()> run;
        std::size_t lines;
    };
    const Case cases[] = {
        // A raw block of all ones is larger than any modulus.
        { "encrypting a block too large for the key",
            [&] { return JVSDKRSAImpl::jvsdk_encryptData(Bytes(block, 0xFF), pub, sdkConfig(0)); }, 1 },
        { "decrypting bytes no key sealed",
            [&] { return JVSDKRSAImpl::jvsdk_decryptData(Bytes(block, 0x01), priv, sdkConfig(1)); }, 1 },
        { "a key that does not parse fails before any block",
            [&] { return JVSDKRSAImpl::jvsdk_encryptData(bytesFromString("x"), "not a key", sdkConfig(1)); }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogLinesCapture capture;
        EXPECT_EQ(c.run(), std::nullopt);
        std::vector<std::string> lines;
        for (const auto& message : capture.lines())
            if (message.starts_with("SecKeyEncrypt fail. Error Code: "))
                lines.push_back(message);
        ASSERT_EQ(lines.size(), c.lines);
        if (c.lines) {
            EXPECT_NE(lines.front(), "SecKeyEncrypt fail. Error Code: 0") << "the library's code";
        }
    }
}

TEST_F(CryptoRSA, SignaturesAgreeWithOpenssl)
{
    const Bytes message = bytesFromString("firmware image v1.2.3");
    writeFile(*s_dir / "msg.bin", stringFromBytes(message));
    auto priv = JVRSAKey::importPrivateKey(pkcs8PEM(), true);
    auto pub = JVRSAKey::importPublicKey(spkiPEM(), true);
    ASSERT_TRUE(priv && pub);

    const auto ours = priv->sign(message, MessageDigest::Algorithm::SHA256);
    ASSERT_TRUE(ours);
    writeFile(*s_dir / "ours.sig", stringFromBytes(*ours));
    EXPECT_EQ(openssl("dgst -sha256 -verify " + path("spki.pem") + " -signature " + path("ours.sig") + " "
                  + path("msg.bin")),
        0);

    ASSERT_EQ(openssl("dgst -sha1 -sign " + path("pkcs8.pem") + " -out " + path("theirs.sig") + " " + path("msg.bin")), 0);
    const Bytes theirs = bytesFromString(file("theirs.sig"));
    EXPECT_TRUE(pub->verify(message, theirs, MessageDigest::Algorithm::SHA1));
    EXPECT_TRUE(priv->verify(message, theirs, MessageDigest::Algorithm::SHA1));
    EXPECT_FALSE(pub->verify(message, theirs, MessageDigest::Algorithm::SHA256));
    EXPECT_FALSE(pub->verify(bytesFromString("firmware image v1.2.4"), theirs, MessageDigest::Algorithm::SHA1));
    EXPECT_FALSE(pub->verify(message, {}, MessageDigest::Algorithm::SHA1));
    EXPECT_EQ(pub->sign(message, MessageDigest::Algorithm::SHA256), std::nullopt) << "public keys do not sign";
    EXPECT_EQ(priv->sign(message, MessageDigest::Algorithm::MD2), std::nullopt);
}

TEST_F(CryptoRSA, GeneratedKeysWorkAndExport)
{
    std::shared_ptr<JVRSAKey> pub, priv;
    int calls = 0;
    JVSDKRSAImpl::jvsdk_generateKeyPairWithSize(1024, [&](auto p, auto q) {
        ++calls;
        pub = p;
        priv = q;
    });
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(pub && priv);
    EXPECT_EQ(pub->kind(), JVRSAKey::Kind::Public);
    EXPECT_EQ(priv->kind(), JVRSAKey::Kind::Private);
    EXPECT_EQ(pub->blockSize(), 128u);

    // Exported PEM goes back through the text import and through openssl.
    writeFile(*s_dir / "gen.pem", priv->pem());
    EXPECT_EQ(openssl("pkey -in " + path("gen.pem") + " -check -noout"), 0);
    const std::string pubPEM = pub->pem();
    EXPECT_EQ(pubPEM, priv->publicKeyPEM());
    const auto c = jvsdk_RSAEncryptWithPublicKey_config(bytesFromString("hi"), pubPEM, sdkConfig(1, true));
    ASSERT_TRUE(c);
    EXPECT_EQ(jvsdk_RSADecryptWithPrivateKey_config(*c, priv->pem(), sdkConfig(1, true)), bytesFromString("hi"));
    EXPECT_EQ(priv->decrypt(*pub->encrypt(bytesFromString("hi"), 2), 2), bytesFromString("hi"));
    EXPECT_EQ(pub->decrypt(*c, 1), std::nullopt);

    for (std::int64_t bits : { 0, 100, 511, 1 << 20 }) {
        JVRSAImpl::generateKeyPairWithSize(bits, [&](auto p, auto q) {
            ++calls;
            EXPECT_EQ(p, nullptr);
            EXPECT_EQ(q, nullptr);
        });
    }
    EXPECT_EQ(calls, 5);
    JVRSAImpl::generateKeyPairWithSize(512, nullptr);
}

TEST_F(CryptoRSA, ConcurrentCallsKeepTheirOwnKeys)
{
    // With one shared key slot, an import on one thread could swap the key
    // under another; here each thread must get its own answer every time.
    const std::string keys[2][2] = {
        { pemBody(spkiPEM()), pemBody(pkcs8PEM()) },
        { pemBody(file("other-spki.pem")), pemBody(file("other.pem")) },
    };
    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            const auto& [pub, priv] = keys[t % 2];
            for (int i = 0; i < 10; ++i) {
                const Bytes message = bytesFromString("thread " + std::to_string(t) + " round " + std::to_string(i));
                const auto c = jvsdk_RSAEncryptWithPublicKey(message, pub);
                if (!c || jvsdk_RSADecryptWithPrivateKey(*c, priv) != message)
                    ++failures;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(CryptoRSAKey, StripPublicHeader)
{
    const Bytes algorithm = { 0x30, 0x0D, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x01, 0x05, 0x00 };
    auto spki = [&](Bytes outer, Bytes bitStringHeader, Bytes key) {
        Bytes der = outer;
        der.insert(der.end(), algorithm.begin(), algorithm.end());
        der.insert(der.end(), bitStringHeader.begin(), bitStringHeader.end());
        der.insert(der.end(), key.begin(), key.end());
        return der;
    };
    Bytes wrongAlgorithm = spki({ 0x30, 0x10 }, { 0x03, 0x04, 0x00 }, { 0x30, 0x01, 0x02 });
    wrongAlgorithm[12] = 0x02;
    const struct {
        const char* what;
        Bytes der;
        std::optional<Bytes> key;
    } cases[] = {
        { "empty", {}, std::nullopt },
        { "not a sequence: used as it is", { 0x02, 0x01, 0x05 }, Bytes { 0x02, 0x01, 0x05 } },
        { "short lengths", spki({ 0x30, 0x16 }, { 0x03, 0x04, 0x00 }, { 0x30, 0x01, 0x02 }), Bytes { 0x30, 0x01, 0x02 } },
        { "long lengths", spki({ 0x30, 0x82, 0x01, 0x22 }, { 0x03, 0x82, 0x01, 0x0f, 0x00 }, { 0x30, 0x82 }),
            Bytes { 0x30, 0x82 } },
        { "a bare PKCS#1 key", { 0x30, 0x06, 0x02, 0x01, 0x05, 0x02, 0x01, 0x03 }, std::nullopt },
        { "wrong algorithm", wrongAlgorithm, std::nullopt },
        { "not a bit string", spki({ 0x30, 0x10 }, { 0x04, 0x04, 0x00 }, { 0x30 }), std::nullopt },
        { "unused bits", spki({ 0x30, 0x10 }, { 0x03, 0x04, 0x01 }, { 0x30 }), std::nullopt },
        { "cut inside the algorithm", Bytes { 0x30, 0x10, 0x30, 0x0D, 0x06 }, std::nullopt },
        { "cut before the unused-bits byte", spki({ 0x30, 0x10 }, { 0x03, 0x84 }, {}), std::nullopt },
        { "a single byte", { 0x30 }, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVRSAKey::stripPublicKeyHeader(c.der), c.key) << c.what;
}

TEST(CryptoRSAKey, StripPrivateHeader)
{
    // 22 bytes of PKCS#8 prefix, then the octet string's tag and length.
    auto pkcs8 = [](Bytes lengthAndKey) {
        Bytes der(22, 0x11);
        der.push_back(0x04);
        der.insert(der.end(), lengthAndKey.begin(), lengthAndKey.end());
        return der;
    };
    Bytes plain(30, 0x22);
    const struct {
        const char* what;
        Bytes der;
        std::optional<Bytes> key;
    } cases[] = {
        { "empty", {}, std::nullopt },
        { "shorter than 24 bytes", Bytes(23, 0x04), std::nullopt },
        { "no octet string: used as it is", plain, plain },
        { "short length", pkcs8({ 0x03, 0xaa, 0xbb, 0xcc, 0xdd }), Bytes { 0xaa, 0xbb, 0xcc } },
        { "long length", pkcs8({ 0x82, 0x00, 0x02, 0xaa, 0xbb, 0xcc }), Bytes { 0xaa, 0xbb } },
        { "zero length bytes", pkcs8({ 0x80, 0xaa }), Bytes {} },
        { "length past the end", pkcs8({ 0x05, 0xaa }), std::nullopt },
        { "long length past the end", pkcs8({ 0x82, 0x01, 0x00, 0xaa }), std::nullopt },
        { "length bytes past the end", pkcs8({ 0x84, 0x00 }), std::nullopt },
        { "huge length count", pkcs8({ 0xff, 0x01 }), std::nullopt },
        { "length that overflows", pkcs8({ 0x89, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff }), std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVRSAKey::stripPrivateKeyHeader(c.der), c.key) << c.what;
}

TEST(CryptoRSAKey, BlockIntervalByPadding)
{
    const struct {
        std::uint32_t padding;
        std::int32_t interval;
    } cases[] = { { 0, 0 }, { 1, 11 }, { 2, 42 }, { 3, 0 }, { 0x8002, 0 } };
    for (const auto& c : cases) {
        auto sdk = JVSDKRSAConfig::defaultConfig();
        sdk->setPaddingType(c.padding);
        auto app = JVRSAConfig::defaultConfig();
        app->setPaddingType(c.padding);
        EXPECT_EQ(sdk->blockInterval(), c.interval) << c.padding;
        EXPECT_EQ(app->blockInterval(), c.interval) << c.padding;
    }
    EXPECT_EQ(JVSDKRSAConfig::defaultConfig()->paddingType(), 1u);
    EXPECT_FALSE(JVSDKRSAConfig::defaultConfig()->keyWithHeader());
    EXPECT_EQ(JVRSAConfig::defaultConfig()->paddingType(), 1u);
    EXPECT_FALSE(JVRSAConfig::defaultConfig()->keyWithHeader());
}

} // namespace
