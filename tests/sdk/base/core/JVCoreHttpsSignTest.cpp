// The signature, data key and log data, checked against a second
// computation made here with libcrypto's own HKDF and HMAC and a canonical
// message written out by hand, as docs/protocols.md describes them.
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"
#include "sdk/base/core/JVCoreHttpsSign.h"
#include "sdk/base/core/JVCoreSecurityImage.h"
#include "sdk/base/core/JarvoSmartCore.h"

namespace {

// Second implementation of HKDF-SHA256 that the expected keys come from. With no mode set,
// libcrypto runs extract and expand in a single derive call, so ikm is raw key material and not an
// already extracted key. It shares no code with the sources under test, which is what gives a
// match its meaning.
Bytes opensslHKDF(const Bytes& ikm, const Bytes& salt, const Bytes& info, std::size_t length)
{
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr);
    Bytes out(length);
    Bytes zero(32, 0);
    // HKDF treats a missing salt as a block of zeros as long as the hash, 32 bytes for SHA-256.
    // The signing key is derived that way, with {} passed as salt.
    const Bytes& s = salt.empty() ? zero : salt;
    EXPECT_EQ(EVP_PKEY_derive_init(ctx), 1);
    EXPECT_EQ(EVP_PKEY_CTX_set_hkdf_md(ctx, EVP_sha256()), 1);
    EXPECT_EQ(EVP_PKEY_CTX_set1_hkdf_salt(ctx, s.data(), int(s.size())), 1);
    EXPECT_EQ(EVP_PKEY_CTX_set1_hkdf_key(ctx, ikm.data(), int(ikm.size())), 1);
    EXPECT_EQ(EVP_PKEY_CTX_add1_hkdf_info(ctx, info.data(), int(info.size())), 1);
    // Goes in as the room in the buffer and comes back as the number of bytes written. out keeps
    // the requested length whatever happens, so a failed derive shows up through the EXPECT and
    // not through a shorter result.
    std::size_t n = length;
    EXPECT_EQ(EVP_PKEY_derive(ctx, out.data(), &n), 1);
    EVP_PKEY_CTX_free(ctx);
    return out;
}

Bytes opensslHMAC(const Bytes& key, const Bytes& message)
{
    // 32 bytes is the full size of a SHA-256 digest, and HMAC stores the written length in n.
    unsigned char out[32];
    unsigned int n = 0;
    HMAC(EVP_sha256(), key.data(), int(key.size()), message.data(), message.size(), out, &n);
    return Bytes(out, out + n);
}

// Joins the parts in order and puts nothing between them. Length prefixes and zero separators are
// therefore parts that the caller has to list itself.
Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes text(std::string_view s) { return bytesFromString(s); }
// Big-endian length prefix of the canonical message: u32(17) gives 00 00 00 11.
Bytes u32(std::uint32_t v) { return Bytes { std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v) }; }
// One zero byte, set between the text fields of an info string or message. Without it "ab" with
// "c" and "a" with "bc" would join to the same bytes.
Bytes zero() { return Bytes { 0 }; }

class HttpsSignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The core keeps its settings in static state, so each test starts and ends with a reset.
        // Otherwise a bundle id or secret set in one test would change the keys in the next.
        JarvoSmartCore::reset();
        JarvoSmartCore::setBundleId("com.kalvor.smart");
        JarvoSmartCore::setAppKey_imageData("demoappkey", "demosecret", JVCoreSecurityImage::makeImage("demoappkey", imageSecret));
        // A fatal failure in SetUp makes gtest skip the test body. If the image were not accepted,
        // the mismatches further down would only be confusing consequences of that.
        ASSERT_TRUE(JarvoSmartCore::hasImageSecret());
    }
    void TearDown() override { JarvoSmartCore::reset(); }

    // The root key as it should come out: the app secret is the key material, the image secret is
    // the salt, and the info binds a label, the app key and the bundle id. The signing, data and
    // MQTT keys are all expected to be derived from these 32 bytes, so the literals have to stay
    // in step with SetUp.
    Bytes appMaterial() const
    {
        return opensslHKDF(text("demosecret"), imageSecret,
            cat({ text("jv/app/v1"), zero(), text("demoappkey"), zero(), text("com.kalvor.smart") }), 32);
    }

    // 32 bytes, 00 to 1f. As a member initialiser it is ready before SetUp runs, which needs it to
    // make the image, and appMaterial uses the same value as salt.
    Bytes imageSecret = hexDecode("000819304d06603ce44daf5fc05ed62e689b1ee62bc7f7831c7e8cec6557a7c0").value();
};

TEST_F(HttpsSignTest, SignatureIsHMACOfTheCanonicalMessageUnderTheSessionKey)
{
    // The entries are out of order on purpose and mix the value types. Eight go in, but the
    // message counts seven because "sign" is left out.
    Value common = Value::dict({ { "v", "1.0" }, { "a", "jarvo.m.home.list" }, { "lat", 31.5 }, { "sign", "old" },
        { "et", "0.0.2" }, { "lang", "NULL" }, { "n", 7 }, { "on", true } });
    std::string payload = "cGF5bG9hZA==";

    // After the header line and the entry count, each name and value follows with its own length
    // in front, sorted by name. "NULL" counts as empty, so lang stays in the message with length 0
    // instead of being dropped. 31.5 is signed as four characters and true as "1". The payload
    // comes last, without a name, as 12 bytes.
    Bytes expectedMessage = cat({ text("jv-sign-v1\n"), u32(7),
        u32(1), text("a"), u32(17), text("jarvo.m.home.list"),
        u32(2), text("et"), u32(5), text("0.0.2"),
        u32(4), text("lang"), u32(0),
        u32(3), text("lat"), u32(4), text("31.5"),
        u32(1), text("n"), u32(1), text("7"),
        u32(2), text("on"), u32(1), text("1"),
        u32(1), text("v"), u32(3), text("1.0"),
        u32(12), text(payload) });
    EXPECT_EQ(JVCoreHttpsSign::canonicalMessage(common, payload), expectedMessage);

    // The ecode goes into the info and no salt is used. The data key also takes the ecode in its
    // info, but under another label and with the request id as salt.
    Bytes signKey = opensslHKDF(appMaterial(), {}, cat({ text("jv/sign/v1"), zero(), text("ecode-1") }), 32);
    std::string expected = hexEncode(opensslHMAC(signKey, expectedMessage));
    EXPECT_EQ(JVCoreHttpsSign::sign("demoappkey", "demosecret", "ecode-1", common, Value(payload)), expected);
}

// Changes one input at a time against a common base. The app key and secret passed as arguments
// count too, although SetUp has already installed a pair.
TEST_F(HttpsSignTest, EveryInputChangesTheSignature)
{
    Value common = Value::dict({ { "a", "x" }, { "time", 1700000000 } });
    std::string base = JVCoreHttpsSign::sign("demoappkey", "demosecret", "e", common, Value("p"));
    // The 32-byte digest written as hex, two characters a byte.
    EXPECT_EQ(base.size(), 64u);
    Value changed = common;
    changed.set("time", 1700000001);
    EXPECT_NE(JVCoreHttpsSign::sign("demoappkey", "demosecret", "e", changed, Value("p")), base);
    EXPECT_NE(JVCoreHttpsSign::sign("demoappkey", "demosecret", "f", common, Value("p")), base);
    EXPECT_NE(JVCoreHttpsSign::sign("demoappkey", "demosecret", "e", common, Value("q")), base);
    EXPECT_NE(JVCoreHttpsSign::sign("demoappkey", "other", "e", common, Value("p")), base);
    EXPECT_NE(JVCoreHttpsSign::sign("otherkey", "demosecret", "e", common, Value("p")), base);
    // "sign" and "postData" are never signed themselves.
    Value withSign = common;
    withSign.set("sign", "abc");
    withSign.set("postData", "zzz");
    EXPECT_EQ(JVCoreHttpsSign::sign("demoappkey", "demosecret", "e", withSign, Value("p")), base);
}

TEST_F(HttpsSignTest, PayloadFormsAgreeWithTheirText)
{
    Value common = Value::dict({ { "a", "x" } });
    Value params = Value::dict({ { "b", 2 }, { "a", "one" } });
    // A dictionary is signed as its JSON text with sorted keys, so b before a in the source still
    // matches the text with a first.
    EXPECT_EQ(JVCoreHttpsSign::sign("demoappkey", "demosecret", "", common, params),
        JVCoreHttpsSign::sign("demoappkey", "demosecret", "", common, Value("{\"a\":\"one\",\"b\":2}")));
    // An empty dictionary, a nil value and an empty string all sign as no payload. The empty
    // dictionary must not turn into the two characters "{}" here.
    EXPECT_EQ(JVCoreHttpsSign::sign("demoappkey", "demosecret", "", common, Value(Value::Dictionary {})),
        JVCoreHttpsSign::sign("demoappkey", "demosecret", "", common, Value()));
    EXPECT_EQ(JVCoreHttpsSign::sign("demoappkey", "demosecret", "", common, Value()),
        JVCoreHttpsSign::sign("demoappkey", "demosecret", "", common, Value("")));
}

TEST_F(HttpsSignTest, TextFormTable)
{
    struct Case {
        Value value;
        const char* text;
    };
    // The word null counts as empty in any of the spellings tested, but only as the whole text:
    // "nullx" is kept. A whole double loses its fraction, so 120.0 becomes "120". Containers turn
    // into compact JSON and raw bytes into Base64, where the two bytes of "hi" give "aGk=".
    const Case cases[] = { { Value("a b"), "a b" }, { Value("Null"), "" }, { Value("nullx"), "nullx" },
        { Value(42), "42" }, { Value(-3), "-3" }, { Value(0.5), "0.5" }, { Value(120.0), "120" },
        { Value(true), "1" }, { Value(false), "0" }, { Value(), "" }, { Value::null(), "" },
        { Value::array({ 1, "x" }), "[1,\"x\"]" }, { Value::dict({ { "k", 1 } }), "{\"k\":1}" },
        { Value(Bytes { 'h', 'i' }), "aGk=" } };
    for (const auto& c : cases)
        EXPECT_EQ(JVCoreHttpsSign::textForm(c.value), c.text) << c.value.toJSON();
}

TEST_F(HttpsSignTest, DataKeyIsDerivedFromEcodeAndRequestId)
{
    std::string key = JVCoreHttpsSign::dataKey("ecode-1", "REQ-1");
    // The request id is the salt and the ecode sits in the info. 12 bytes are 96 bits, which makes
    // exactly 16 Base64 characters and leaves no padding.
    Bytes raw = opensslHKDF(appMaterial(), text("REQ-1"), cat({ text("jv/data/v1"), zero(), text("ecode-1") }), 12);
    EXPECT_EQ(key, base64Encode(raw, Base64Alphabet::UrlSafe));
    EXPECT_EQ(key.size(), 16u);
    // Nothing random goes in: the same ecode and request id must lead to the same key again.
    EXPECT_EQ(JVCoreHttpsSign::dataKey("ecode-1", "REQ-1"), key);
    EXPECT_NE(JVCoreHttpsSign::dataKey("ecode-2", "REQ-1"), key);
    EXPECT_NE(JVCoreHttpsSign::dataKey("ecode-1", "REQ-2"), key);
}

TEST_F(HttpsSignTest, ImageAndBundleIdEnterTheKeys)
{
    std::string before = JVCoreHttpsSign::dataKey("e", "r");
    JarvoSmartCore::setBundleId("com.other.app");
    EXPECT_NE(JVCoreHttpsSign::dataKey("e", "r"), before);
    // The old key has to come back with the old bundle id. That shows the key follows the current
    // settings, and it also makes sure the image check below starts from an unchanged bundle id.
    JarvoSmartCore::setBundleId("com.kalvor.smart");
    EXPECT_EQ(JVCoreHttpsSign::dataKey("e", "r"), before);
    // The image is made for one app key and installed under another, so its secret is not taken
    // over. dataKey still returns a key, but a different one, since the image secret no longer
    // takes part.
    JarvoSmartCore::setAppKey_imageData("demoappkey", "demosecret", JVCoreSecurityImage::makeImage("someoneelse", imageSecret));
    EXPECT_FALSE(JarvoSmartCore::hasImageSecret());
    EXPECT_NE(JVCoreHttpsSign::dataKey("e", "r"), before);
}

TEST_F(HttpsSignTest, LogDataOpensOnlyForItsRequest)
{
    Value params = Value::dict({ { "events", Value::array({ "a", "b" }) } });
    std::string sealed = JVCoreHttpsSign::logDataEncrypt(params, "demosecret", "REQ-9");
    // The sealed text is Base64, and the data inside begins with a byte of 1 before anything else.
    EXPECT_EQ(base64Decode(sealed).value()[0], 1);
    EXPECT_EQ(JVCoreHttpsSign::logDataDecrypt(sealed, "demosecret", "REQ-9"), params.toJSON());
    // A wrong request id, a wrong secret and input that is not Base64 all end in an empty result,
    // so a caller has to test it before use.
    EXPECT_FALSE(JVCoreHttpsSign::logDataDecrypt(sealed, "demosecret", "REQ-8"));
    EXPECT_FALSE(JVCoreHttpsSign::logDataDecrypt(sealed, "other", "REQ-9"));
    EXPECT_FALSE(JVCoreHttpsSign::logDataDecrypt("not base64!", "demosecret", "REQ-9"));
}

TEST_F(HttpsSignTest, MqttCredentialsNameTheSessionByDigestOnly)
{
    std::string user = JarvoSmartCore::mqttUserName("demoappkey", "demosecret", "ec", "smart", "sid-123");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(user.rfind("jv1_demoappkey_", 0), 0u);
    // Behind the prefix stand 32 characters of digest. The session id itself must not be readable
    // in the name, as the next check confirms.
    EXPECT_EQ(user.size(), std::string("jv1_demoappkey_").size() + 32);
    EXPECT_EQ(user.find("sid-123"), std::string::npos);

    std::string password = JarvoSmartCore::mqttPassword("demoappkey", "demosecret", "ec", "smart", "sid-123");
    Bytes key = opensslHKDF(appMaterial(), text("sid-123"), cat({ text("jv/mqtt/v1"), zero(), text("ec") }), 32);
    // The password covers the user name as well as the last name part "smart", so it fits only the
    // user name it was made with. The session id enters through the key's salt and the ecode
    // through its info.
    Bytes message = cat({ text("jv/mqtt/password/v1"), zero(), text(user), zero(), text("smart") });
    EXPECT_EQ(password, hexEncode(opensslHMAC(key, message)));
    EXPECT_NE(JarvoSmartCore::mqttPassword("demoappkey", "demosecret", "ec", "other", "sid-123"), password);
    EXPECT_NE(JarvoSmartCore::mqttPassword("demoappkey", "demosecret", "ed", "smart", "sid-123"), password);
}

} // namespace
