// The Wi-Fi switch's cipher against the openssl tool: the transaction id
// (MD5), the key (HMAC-SHA256, first 16 bytes), the IV text of the random
// bytes, the password in AES-128-CBC or -ECB by the camera's version, and
// the Base64 text, each from fixed inputs; and the helper's request made
// from them, with its failures when the random source or the key fail.

#include <gtest/gtest.h>

#include <cstdlib>

#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiCrypto.h"
#include "platform/foundation/Hex.h"
#include "tests/support/TestSupport.h"

namespace {

// These inputs feed a chain in which each step needs the one before: the device id and time make
// the transaction id, that id and the local key make the AES key, and the key, IV text and version
// decide the password's cipher text. The fixture works out the same steps with the openssl command
// through files in a temporary directory, so a shell with openssl on its path is needed. The last
// test holds the chain to literal values instead.
constexpr const char* kWifiDevId = "cam_wifi";
constexpr std::int64_t kWifiMs = 1798376709123;
constexpr const char* kWifiLocalKey = "0123456789abcdef";

class CameraWifiCrypto : public ::testing::Test {
protected:
    // Runs a shell pipeline reading `input` from a file; its output, trimmed.
    std::string openssl(const std::string& input, const std::string& pipeline)
    {
        std::string in = (dir / "in").string(), out = (dir / "out").string();
        testsupport::writeFile(in, input);
        // The input redirection feeds the first command of the pipeline, and the output
        // redirections belong to the last. The status checked below is the last command's too, and
        // its error text lands in the output file, which the failure message prints.
        std::string command = "< '" + in + "' " + pipeline + " > '" + out + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command << ": " << testsupport::readFile(out);
        std::string text = testsupport::readFile(out);
        // The tool may end its output with a newline, which the values under test do not have.
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        return text;
    }
    // With -r, openssl prints the digest, a space and then the input's name. Text without a space
    // comes back whole, because substr accepts npos as a length.
    std::string firstField(const std::string& text) { return text.substr(0, text.find(' ')); }

    testsupport::TempDir dir;
};

} // namespace

TEST_F(CameraWifiCrypto, TransactionIdKeyAndIvMatchOpenssl)
{
    std::string tId = JarvoSmartCameraSwitchWifiCrypto::createTransactionID(kWifiDevId, kWifiMs);
    // The hashed text is the id followed directly by the milliseconds in decimal, with no
    // separator.
    EXPECT_EQ(tId, firstField(openssl(std::string(kWifiDevId) + std::to_string(kWifiMs), "openssl dgst -md5 -r")));
    EXPECT_EQ(tId.size(), 32u);

    Bytes key = JarvoSmartCameraSwitchWifiCrypto::AES_SecretKey(kWifiLocalKey, tId);
    std::string hmac = firstField(openssl(tId, std::string("openssl dgst -sha256 -r -hmac ") + kWifiLocalKey));
    ASSERT_EQ(hmac.size(), 64u);
    // The 64 hex digits stand for 32 bytes, so the first 32 digits are the 16 bytes that an
    // AES-128 key takes.
    EXPECT_EQ(hexEncode(key), hmac.substr(0, 32));
    // The cut keeps 16 bytes of anything longer and leaves shorter data whole.
    for (std::size_t size : { 0u, 10u, 16u, 32u }) {
        Bytes data(size);
        // Counting up from 1 makes each byte different, so a cut that kept the wrong end would
        // show.
        for (std::size_t i = 0; i < size; ++i)
            data[i] = std::uint8_t(i + 1);
        Bytes cut = JarvoSmartCameraSwitchWifiCrypto::clipDataTo128bit(data);
        EXPECT_EQ(cut, Bytes(data.begin(), data.begin() + long(std::min<std::size_t>(size, 16)))) << size;
    }

    struct Case {
        Bytes random;
        std::optional<std::string> iv;
    };
    // The IV text is the first eight bytes as 16 lowercase hex digits, so bytes 9 to 16 of the
    // first row leave no trace. Seven bytes are too few and give no IV.
    for (const auto& c : std::vector<Case> {
             { { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 }, "0102030405060708" },
             { { 0xAB, 0xCD, 0xEF, 0x00, 0xFF, 0x10, 0x9A, 0x7E }, "abcdef00ff109a7e" },
             { { 1, 2, 3, 4, 5, 6, 7 }, std::nullopt },
             { {}, std::nullopt },
         })
        EXPECT_EQ(JarvoSmartCameraSwitchWifiCrypto::AES_IV(c.random), c.iv);
}

TEST_F(CameraWifiCrypto, ThePasswordIsCBCUnderTheIvTextsAsciiOrECBForOtherVersions)
{
    std::string tId = JarvoSmartCameraSwitchWifiCrypto::createTransactionID(kWifiDevId, kWifiMs);
    Bytes key = JarvoSmartCameraSwitchWifiCrypto::AES_SecretKey(kWifiLocalKey, tId);
    std::string iv = "0102030405060708";
    // The 16 characters are themselves the 16 IV bytes, not the eight bytes they spell. As openssl
    // wants its IV in hex, they are encoded once more: "01" becomes 3031.
    std::string ivHex = hexEncode(Bytes(iv.begin(), iv.end()));
    EXPECT_EQ(ivHex, "30313032303330343035303630373038");
    struct Case {
        std::optional<std::string> version;
        bool cbc;
    };
    for (const auto& c : std::vector<Case> { { std::nullopt, true }, { "1", true }, { "2", true }, { "3", false },
             { "0", false }, { "abc", false } }) {
        SCOPED_TRACE(c.version.value_or("none"));
        EXPECT_EQ(JarvoSmartCameraSwitchWifiCrypto::usesCBC(c.version), c.cbc);
        for (const std::string& password : std::vector<std::string> { "garden-wifi-99", "", "pässwörd with spaces & quotes \" '", std::string(58, 'p') }) {
            auto pwd = JarvoSmartCameraSwitchWifiCrypto::aesCryptoPassword(password, key, iv, c.version);
            ASSERT_TRUE(pwd);
            std::string cipher = c.cbc ? "openssl enc -aes-128-cbc -K " + hexEncode(key) + " -iv " + ivHex
                                       : "openssl enc -aes-128-ecb -K " + hexEncode(key);
            // Without -A openssl would break the Base64 into lines of 64 characters. The
            // 58-character password pads to 64 bytes, which is 88 characters, and would no longer
            // match.
            EXPECT_EQ(*pwd, openssl(password, cipher + " | openssl base64 -A")) << password;
            if (password.empty()) {
                // Padding is added even to empty input, giving one 16-byte block, or 24 Base64
                // characters.
                EXPECT_EQ(pwd->size(), 24u) << "one padding block";
            }
        }
    }
}

TEST_F(CameraWifiCrypto, NoCipherTextWithoutAWholeKeyAndIv)
{
    Bytes key(16, 7);
    EXPECT_FALSE(JarvoSmartCameraSwitchWifiCrypto::aesCryptoPassword("pw", Bytes(15, 7), "0102030405060708", "2"));
    EXPECT_FALSE(JarvoSmartCameraSwitchWifiCrypto::aesCryptoPassword("pw", key, "01020304", "2"));
    EXPECT_FALSE(JarvoSmartCameraSwitchWifiCrypto::aesCryptoPassword("pw", key, "", std::nullopt));
    // The same password with a whole key and IV succeeds, so the refusals above come from the
    // lengths: a 15-byte key, an 8-character IV and an empty one.
    EXPECT_TRUE(JarvoSmartCameraSwitchWifiCrypto::aesCryptoPassword("pw", key, "0102030405060708", "2"));
}

TEST_F(CameraWifiCrypto, ThePagesWorkedExample)
{
    std::string tId = JarvoSmartCameraSwitchWifiCrypto::createTransactionID(kWifiDevId, kWifiMs);
    EXPECT_EQ(tId, "a2cea0a5c65457ee6545714d25645080");
    Bytes key = JarvoSmartCameraSwitchWifiCrypto::AES_SecretKey(kWifiLocalKey, tId);
    EXPECT_EQ(hexEncode(key), "4e1b54f0a09f5904ab2cc989dbf29f96");
    auto iv = JarvoSmartCameraSwitchWifiCrypto::AES_IV(Bytes { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 });
    ASSERT_TRUE(iv);
    EXPECT_EQ(*iv, "0102030405060708");
    EXPECT_EQ(JarvoSmartCameraSwitchWifiCrypto::aesCryptoPassword("office-pass-2", key, *iv, "2"),
        std::optional<std::string>("GDUKW5JIxBNeWfhyincA3g=="));
    // Version 3 selects ECB, which uses no IV, so the one passed here does not affect the text.
    EXPECT_EQ(JarvoSmartCameraSwitchWifiCrypto::aesCryptoPassword("office-pass-2", key, *iv, "3"),
        std::optional<std::string>("wJdhM7jKm/bte+mULe6c2g=="));
}
