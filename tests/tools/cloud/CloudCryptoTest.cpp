/*
 * Checks key derivation, sealing, signing and random bytes against published vectors, against
 * OpenSSL's own result and by changing one input at a time. The key from appKeyMaterial is the
 * starting point for request signatures, data keys and log sealing, so a change to it also moves
 * the fixed values expected of the signatures and data keys. Sealed data has to open again with
 * the same inputs and be refused after a single change. The failing generator is tried in a child
 * process, because the expected outcome is that the program ends.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdio>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/foundation/Hex.h"
#include "tests/support/SelfChild.h"
#include "tools/cloud/CloudCrypto.h"

namespace {

// value() takes for granted that the text decodes, so this is for well-formed hex literals only.
Bytes hex(std::string_view text)
{
    return hexDecode(text).value();
}

} // namespace

// RFC 5869, appendix A: cases 1 and 3 (empty salt and info).
TEST(CloudCrypto, HkdfMatchesTheRfcVectors)
{
    // Both cases use the same key bytes. The 42 bytes asked for are more than one 32-byte SHA-256
    // output, so the second block is needed and is cut to 10 bytes.
    Bytes ikm(22, 0x0b);
    EXPECT_EQ(hexEncode(CloudCrypto::hkdf(ikm, hex("000102030405060708090a0b0c"), hex("f0f1f2f3f4f5f6f7f8f9"), 42)),
        "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865");
    // An empty salt and an empty info are valid input and have a defined result.
    EXPECT_EQ(hexEncode(CloudCrypto::hkdf(ikm, {}, {}, 42)),
        "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8");
}

// RFC 7914, section 11: PBKDF2-HMAC-SHA256, two blocks of output each.
TEST(CloudCrypto, Pbkdf2MatchesTheRfcVectors)
{
    // A single round, so an error here lies in the block set-up or the first HMAC and not in the
    // repetition.
    EXPECT_EQ(hexEncode(CloudCrypto::pbkdf2Sha256("passwd", bytesFromString("salt"), 1, 64)),
        "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
        "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    // With 80000 rounds this vector covers the repetition too. The 64 bytes are two whole 32-byte
    // blocks.
    EXPECT_EQ(hexEncode(CloudCrypto::pbkdf2Sha256("Password", bytesFromString("NaCl"), 80000, 64)),
        "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
        "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
}

// Against the library's own PBKDF2: keys shorter and longer than a digest
// block (a long key is hashed first), empty salts, lengths off the block.
TEST(CloudCrypto, Pbkdf2AgreesWithTheLibraryOnKeysSaltsAndLengths)
{
    // The lengths sit on the edges: keys of 64 and 65 bytes lie on either side of SHA-256's block
    // size, and an output of 70 bytes is two full blocks plus 6.
    struct Case {
        std::string password;
        std::string salt;
        int iterations;
        std::size_t length;
    };
    const Case cases[] = {
        { "5f4dcc3b5aa765d61d8327deb882cf99", "0123456789abcdef", 20000, 32 },
        { std::string(64, 'k'), "s", 3, 32 },
        { std::string(65, 'k'), "s", 3, 32 },
        { std::string(200, 'x'), "", 2, 70 },
        { "", "salt", 5, 1 },
    };
    for (const auto& c : cases) {
        Bytes salt = bytesFromString(c.salt);
        Bytes expected(c.length, 0);
        // OpenSSL returns 1 on success. Without the ASSERT a failed call could leave expected as
        // zeros, and the comparison would then blame the wrong side.
        ASSERT_EQ(PKCS5_PBKDF2_HMAC(c.password.data(), int(c.password.size()), salt.data(), int(salt.size()), c.iterations,
                      EVP_sha256(), int(expected.size()), expected.data()),
            1);
        EXPECT_EQ(hexEncode(CloudCrypto::pbkdf2Sha256(c.password, salt, c.iterations, c.length)), hexEncode(expected))
            << c.password.size() << "-byte key, " << c.iterations << " rounds, " << c.length << " bytes";
    }
}

TEST(CloudCrypto, SealOpensOnlyWithTheSameKeySaltLabelAndAad)
{
    Bytes ikm = bytesFromString("local-key-123456");
    Bytes salt = bytesFromString("jv/mq/v1");
    Bytes aad = bytesFromString("header");
    Bytes plain = bytesFromString("{\"1\":true}");
    Bytes sealed = CloudCrypto::seal(ikm, salt, "jv/mq/env/v1", aad, plain);
    // The plain text is 10 bytes long and takes up a full 16-byte block; with the other 16 and 32
    // bytes the result is 64.
    ASSERT_EQ(sealed.size(), 16u + 16u + 32u);
    EXPECT_EQ(CloudCrypto::open(ikm, salt, "jv/mq/env/v1", aad, sealed), plain);

    // Each of these four calls changes exactly one input, in the order key, salt, label and
    // additional data, so a failure points at the input that is not bound in.
    EXPECT_FALSE(CloudCrypto::open(bytesFromString("other-key"), salt, "jv/mq/env/v1", aad, sealed));
    EXPECT_FALSE(CloudCrypto::open(ikm, bytesFromString("x"), "jv/mq/env/v1", aad, sealed));
    EXPECT_FALSE(CloudCrypto::open(ikm, salt, "jv/mq/data/v1", aad, sealed));
    EXPECT_FALSE(CloudCrypto::open(ikm, salt, "jv/mq/env/v1", bytesFromString("headex"), sealed));
    // The offsets 0, 20 and 63 fall into the first 16 bytes, the next 16 and the last 32, so a
    // single changed bit is tried in each part.
    for (std::size_t at : { std::size_t(0), std::size_t(20), sealed.size() - 1 }) {
        Bytes flipped = sealed;
        flipped[at] ^= 0x01;
        EXPECT_FALSE(CloudCrypto::open(ikm, salt, "jv/mq/env/v1", aad, flipped)) << "byte " << at;
    }
    // One byte short, 63 in place of 64. Cut-off data has to be refused, not opened in part.
    EXPECT_FALSE(CloudCrypto::open(ikm, salt, "jv/mq/env/v1", aad, Bytes(sealed.begin(), sealed.end() - 1)));
}

TEST(CloudCrypto, DataKeyIsSixteenUrlSafeCharactersFixedByEcodeAndRequestId)
{
    Bytes kApp = CloudCrypto::appKeyMaterial("secret", Bytes(32, 7), "appkey", "com.kalvor.smart");
    std::string key = CloudCrypto::dataKey(kApp, "ecode1", "REQ-1");
    EXPECT_EQ(key.size(), 16u);
    // npos means that no character lies outside the set, so "+", "/" and "=" cannot occur in a
    // key.
    EXPECT_EQ(key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"), std::string::npos);
    // The same inputs give the same key again. Nothing random goes in, so two sides that know the
    // inputs arrive at one key.
    EXPECT_EQ(CloudCrypto::dataKey(kApp, "ecode1", "REQ-1"), key);
    EXPECT_NE(CloudCrypto::dataKey(kApp, "ecode2", "REQ-1"), key);
    EXPECT_NE(CloudCrypto::dataKey(kApp, "ecode1", "REQ-2"), key);
}

TEST(CloudCrypto, AppKeyMaterialDependsOnEveryCredential)
{
    Bytes secret(32, 1);
    Bytes base = CloudCrypto::appKeyMaterial("s", secret, "k", "b");
    // One credential changes per line. The last two only grow longer, which must count as much as
    // a different value.
    EXPECT_NE(CloudCrypto::appKeyMaterial("t", secret, "k", "b"), base);
    EXPECT_NE(CloudCrypto::appKeyMaterial("s", Bytes(32, 2), "k", "b"), base);
    EXPECT_NE(CloudCrypto::appKeyMaterial("s", secret, "kk", "b"), base);
    EXPECT_NE(CloudCrypto::appKeyMaterial("s", secret, "k", "bb"), base);
    // The separators keep "k" + "0b" and "k0" + "b" apart.
    EXPECT_NE(CloudCrypto::appKeyMaterial("s", secret, "k0", "b"), CloudCrypto::appKeyMaterial("s", secret, "k", "0b"));
}

TEST(CloudCrypto, SignatureCoversEveryParameterButSignAndPostData)
{
    Bytes kApp = CloudCrypto::appKeyMaterial("secret", Bytes(32, 7), "appkey", "");
    Value params = Value::dict({ { "a", "jarvo.p.time.get" }, { "time", "1700000000" }, { "sid", "s1" } });
    std::string base = CloudCrypto::requestSignature(kApp, "e", params, "payload");
    // The signature is hex text: 64 characters for 32 bytes.
    EXPECT_EQ(base.size(), 64u);

    Value withSign = params;
    withSign.set("sign", "anything");
    // sign cannot cover itself, and the payload already goes in as an argument of its own, so both
    // entries are skipped whatever they hold.
    withSign.set("postData", "anything");
    EXPECT_EQ(CloudCrypto::requestSignature(kApp, "e", withSign, "payload"), base);

    Value changed = params;
    changed.set("time", "1700000001");
    EXPECT_NE(CloudCrypto::requestSignature(kApp, "e", changed, "payload"), base);
    Value extra = params;
    // A parameter with an empty value still counts, so it cannot be added or dropped without
    // changing the signature.
    extra.set("gid", "");
    EXPECT_NE(CloudCrypto::requestSignature(kApp, "e", extra, "payload"), base);
    EXPECT_NE(CloudCrypto::requestSignature(kApp, "f", params, "payload"), base);
    EXPECT_NE(CloudCrypto::requestSignature(kApp, "e", params, "payloae"), base);
    // Lengths are framed: moving a byte from a key to its value changes it.
    Value shifted = Value::dict({ { "ab", "c" } });
    Value unshifted = Value::dict({ { "a", "bc" } });
    // Run together without lengths, both sets would read "abc" and share one signature.
    EXPECT_NE(CloudCrypto::requestSignature(kApp, "e", shifted, ""), CloudCrypto::requestSignature(kApp, "e", unshifted, ""));
}

TEST(CloudCrypto, LogDataOpensWithTheRequestIdItWasSealedWith)
{
    Bytes kApp = CloudCrypto::appKeyMaterial("secret", Bytes(32, 7), "appkey", "");
    std::string text = CloudCrypto::sealLogData(kApp, "REQ-9", bytesFromString("{\"events\":[]}"));
    EXPECT_EQ(CloudCrypto::openLogData(kApp, "REQ-9", text), bytesFromString("{\"events\":[]}"));
    // The request id takes part in the key, so log data cannot be opened under another request's
    // id.
    EXPECT_FALSE(CloudCrypto::openLogData(kApp, "REQ-8", text));
    // Far too short to hold a sealed message. It must come back as a refusal and not be read past
    // its end.
    EXPECT_FALSE(CloudCrypto::openLogData(kApp, "REQ-9", "AQ=="));
}

TEST(CloudCrypto, ReplySignatureIsTheMd5OfTheDocumentedText)
{
    // From md5sum of the same text.
    EXPECT_EQ(CloudCrypto::replySignature("abc", 1700000000123, "KEY"), "432904a74663e85631e17a7bcc20767c");
}

// The vectors of the wire-format page, which the app's code asserts too.
TEST(CloudCrypto, MatchesTheDocumentedVectors)
{
    // The bytes run from 0 to 31, all different, so a secret that is reversed, shifted or cut
    // short changes the result.
    Bytes imageSecret;
    for (int i = 0; i < 32; ++i)
        imageSecret.push_back(std::uint8_t(i));
    Bytes kApp = CloudCrypto::appKeyMaterial("demosecret", imageSecret, "demoappkey", "com.kalvor.smart");
    // Compared first, since the signatures and data keys below are built on it: when this one
    // fails, theirs fail with it.
    EXPECT_EQ(hexEncode(kApp), "99cdeafafb3c6e3e5033fa98ac66eb4cb1e037ef80958d6404ba2ccdac23a578");

    Value common = Value::dict({ { "a", "jarvo.p.time.get" }, { "v", "1.0" }, { "et", "0.0.2" }, { "time", "1700000000" },
        { "requestId", "REQ-1" }, { "clientId", "demoappkey" } });
    EXPECT_EQ(CloudCrypto::requestSignature(kApp, "ecode-1", common, "cGF5bG9hZA=="),
        "856ef8b9b7c1c4f7db8162c637a6b3b5251b57d133173ec0d562f903a2db23dc");
    // An empty ecode is valid input with a signature of its own. The payload is empty here as
    // well.
    EXPECT_EQ(CloudCrypto::requestSignature(kApp, "", common, ""),
        "bbde61a81da8fce2c9df19e567b76677c8e77f6c0589845115ec50ddce12410a");
    EXPECT_EQ(CloudCrypto::dataKey(kApp, "ecode-1", "REQ-1"), "2DQBvdbvv6wn8YUs");
    // The data key likewise has a fixed value for an empty ecode.
    EXPECT_EQ(CloudCrypto::dataKey(kApp, "", "REQ-1"), "7X5YNWPhpETI1TR8");

    // The same layout as in the sealing test: 16 + 16 + 32 bytes, here for a 7-byte text. Only
    // opening is compared with a fixed vector.
    Bytes sealed = hex("a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a59bc09acdc474f2f4d7f21a590d8615eba4f36054ce01707ea1ad7ca3619001afb024ef57963255c351feae25b5e38dc1");
    EXPECT_EQ(CloudCrypto::open(bytesFromString("localkey"), bytesFromString("jv/mq/v1"), "jv/mq/env/v1",
                  bytesFromString("aad"), sealed),
        bytesFromString("{\"a\":1}"));
}

namespace {

// Reports failure, which is 0 in OpenSSL's convention, and leaves the buffer untouched.
int failingRandomBytes(unsigned char*, int) { return 0; }
int failingRandomStatus() { return 0; }

} // namespace

// Run as a child: a generator with no entropy left to give.
TEST(CloudCryptoChild, DISABLED_AsksAGeneratorThatFails)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Static because OpenSSL keeps the pointer and not a copy, so the table must outlive this
    // function. The members not set below stay null.
    static RAND_METHOD failing {};
    failing.bytes = failingRandomBytes;
    failing.pseudorand = failingRandomBytes;
    failing.status = failingRandomStatus;
    // Replaces the generator for the whole process, which is why this must not run among the other
    // tests.
    ASSERT_EQ(RAND_set_rand_method(&failing), 1);
#pragma GCC diagnostic pop
    // The process is expected to end inside this call.
    Bytes made = CloudCrypto::randomBytes(16);
    // Reached only when the failure went unnoticed.
    std::printf("made %s\n", hexEncode(made).c_str());
}

// Ids, picture names and the storage secret come from here: zeros from a
// failed generator would repeat them all, so the cloud ends instead.
TEST(CloudCrypto, RandomBytesEndTheProgramWhenTheGeneratorFails)
{
    // Asking for nothing gives an empty result and is not treated as a failure.
    EXPECT_EQ(CloudCrypto::randomBytes(0).size(), 0u);
    // A working generator returns 32 zero bytes with a chance of 1 in 2 to the power of 256, so
    // equality means the buffer was never filled.
    EXPECT_NE(CloudCrypto::randomBytes(32), Bytes(32, 0));
    // The name must match the disabled test's suite and test name exactly, as it selects what the
    // child runs.
    int status = testsupport::runSelf("CloudCryptoChild.DISABLED_AsksAGeneratorThatFails");
    // A normal exit, with whatever code, means the child outlived the failed generator. The signal
    // number below is valid only once this holds.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with status " << status;
    // Only a deliberate abort will do; a crash such as a segmentation fault also ends by a signal,
    // but by another one.
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
}
