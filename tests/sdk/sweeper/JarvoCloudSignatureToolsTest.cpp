/*
 * Checks how object store addresses are encoded, signed and limited in time, using fixed
 * credentials and a fixed present moment so that each signature can be reproduced. A path is first
 * checked and percent-encoded, then signed in the way its provider asks for, and the resulting
 * address carries no scheme. The tests split that address back into its query parameters and
 * compare them with what openssl and botocore compute from the same inputs. A refused path gives
 * no value at all, while an unknown provider gives an empty address.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"
#include "sdk/sweeper/JarvoCloudSignatureTools.h"
#include "tests/sdk/sweeper/SweeperToolRun.h"

namespace {

constexpr double kSignNow = 1'700'000'000.0; // 2023-11-14T22:13:20Z

// The token and the secret contain characters such as +, / and =, so a step that forgets to encode
// them, or encodes them twice, shows up. The credentials last 7200 seconds from kSignNow, longer
// than the 3600 an OSS address gets, so by default they do not shorten it.
JarvoSmartSweeperConfigModel signingConfig(const std::string& provider)
{
    JarvoSmartSweeperConfigModel config;
    config.provider = provider;
    config.ak = "KVACCESSKEY01";
    config.sk = "sEcReT/key+42";
    config.token = "tok+en~with/odd=chars*";
    config.bucket = "kalvor-robot";
    config.endpoint = "store.kalvor.test:8443";
    config.region = "kv-local-1";
    config.expiration = std::to_string(static_cast<long long>(kSignNow) + 7200);
    return config;
}

// name -> raw value of a URL's query.
std::map<std::string, std::string> queryOf(const std::string& url)
{
    std::map<std::string, std::string> out;
    // Without a '?' find gives npos, and npos + 1 wraps to 0, so the whole text would be read as
    // the query.
    std::string query = url.substr(url.find('?') + 1);
    std::size_t start = 0;
    while (start < query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        std::string item = query.substr(start, end - start);
        // Splits at the first '=', so later ones stay in the value. An item without '=' becomes
        // its own value, by the same wrap to 0, and a repeated name keeps its last value.
        out[item.substr(0, item.find('='))] = item.substr(item.find('=') + 1);
        start = end + 1;
    }
    return out;
}

TEST(JarvoCloudSignatureTools, EncodesAllButTheUnreservedSet)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // A space must become %20 and not '+', and '*' is encoded although some URL encoders leave it.
    // Encoding works on bytes: the two UTF-8 bytes C3 A9 give two escapes, with upper-case hex
    // digits.
    const Case cases[] = {
        { "AZaz09-._~", "AZaz09-._~" },
        { "*", "%2A" },
        { "/", "%2F" },
        { "+", "%2B" },
        { "=", "%3D" },
        { " ", "%20" },
        { "?#&", "%3F%23%26" },
        { "\xC3\xA9", "%C3%A9" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JarvoCloudSignatureUrlEncode(c.in), c.out) << c.in;
}

TEST(JarvoCloudSignatureTools, ObjectPathsKeepTheirHostAndFolders)
{
    struct Case {
        const char* path;
        const char* encoded; // nullptr: refused
    };
    // The path follows the host directly, so without a leading slash its start would be read as
    // part of the host. Slashes stay as folder separators, and '.' or '..' segments are refused
    // because a client may resolve them into another folder.
    const Case cases[] = {
        { "/dev1/layout/lay.bin", "/dev1/layout/lay.bin" },
        { "/dev1/a b/c~d", "/dev1/a%20b/c~d" },
        { "/dev1/x?y#z", "/dev1/x%3Fy%23z" },
        { "/dev1/@evil.test/x", "/dev1/%40evil.test/x" },
        { "@evil.test/dev1/x", nullptr },
        { "dev1/layout/lay.bin", nullptr },
        { ".evil.test/x", nullptr },
        { "/", nullptr },
        { "", nullptr },
        { "/dev1/../dev2/lay.bin", nullptr },
        { "/dev1/./lay.bin", nullptr },
    };
    for (const auto& c : cases) {
        auto encoded = JarvoCloudSignatureEncodePath(c.path);
        if (c.encoded) {
            ASSERT_TRUE(encoded) << c.path;
            EXPECT_EQ(*encoded, c.encoded);
        } else {
            EXPECT_FALSE(encoded) << c.path;
        }
        // The signer must refuse exactly the paths that the encoder refuses.
        auto url = JarvoCloudSignatureTools::generateSignedUrlWithPath(c.path, signingConfig("oss"), kSignNow);
        EXPECT_EQ(url.has_value(), c.encoded != nullptr) << c.path;
        if (url) {
            EXPECT_TRUE(url->starts_with("kalvor-robot.store.kalvor.test:8443/")) << *url;
        }
    }
}

TEST(JarvoCloudSignatureTools, OnlyTheTwoStoreKindsGiveAnAddress)
{
    // Provider names are matched by case, so "OSS" is not "oss".
    for (const char* provider : { "OSS", "S3", "", "gcs" }) {
        auto url = JarvoCloudSignatureTools::generateSignedUrlWithPath("/dev1/x", signingConfig(provider), kSignNow);
        ASSERT_TRUE(url) << provider;
        EXPECT_EQ(*url, "") << provider;
    }
}

TEST(JarvoCloudSignatureTools, OssSignatureEqualsOpensslHmacSha1)
{
    auto config = signingConfig("oss");
    auto url = JarvoCloudSignatureTools::generateSignedUrlWithPath("/dev1/layout/lay bin", config, kSignNow);
    ASSERT_TRUE(url);
    auto query = queryOf(*url);
    // An hour from now, 1700000000 + 3600, since the credentials last until 1700007200.
    EXPECT_EQ(query["Expires"], "1700003600");
    EXPECT_EQ(query["OSSAccessKeyId"], "KVACCESSKEY01");
    EXPECT_EQ(query["security-token"], JarvoCloudSignatureUrlEncode(config.token));
    // What is signed holds the bucket, the path and the token unencoded, while the address carries
    // the path and the token encoded. The blank lines stand for an empty Content-MD5 and
    // Content-Type.
    std::string toSign = "GET\n\n\n1700003600\n/kalvor-robot/dev1/layout/lay bin?security-token=" + config.token;
    auto mac = sweepertest::runTool("openssl dgst -sha1 -binary -hmac '" + config.sk + "'",
        Bytes(toSign.begin(), toSign.end()));
    ASSERT_TRUE(mac);
    ASSERT_EQ(mac->size(), 20u);
    std::string signature = base64Encode(*mac);
    // 20 bytes are six groups of three and two left over: seven groups of four characters, the
    // last padded with one '='.
    EXPECT_EQ(signature.size(), 28u);
    EXPECT_EQ(signature.back(), '=');
    EXPECT_EQ(query["Signature"], JarvoCloudSignatureUrlEncode(signature));
    EXPECT_TRUE(url->find("/dev1/layout/lay%20bin?") != std::string::npos) << *url;
}

TEST(JarvoCloudSignatureTools, OssExpiryNeverOutlivesTheCredentials)
{
    auto config = signingConfig("oss");
    config.expiration = std::to_string(static_cast<long long>(kSignNow) + 600);
    auto url = JarvoCloudSignatureTools::generateSignedUrlWithPath("/dev1/x", config, kSignNow);
    ASSERT_TRUE(url);
    // The credentials end after 600 seconds, before the usual 3600, so the earlier moment wins.
    EXPECT_EQ(queryOf(*url)["Expires"], "1700000600");
}

TEST(JarvoCloudSignatureTools, S3AddressesEqualBotocoresAtAFrozenClock)
{
    // expectedExpires is the credentials' remaining time, capped at one day: 200000 becomes 86400,
    // while 30 stays 30. S3 takes a duration here, where the OSS query has an absolute time.
    struct Case {
        const char* path;
        long credentialsLeft;
        long expectedExpires;
    };
    const Case cases[] = {
        { "/dev1/layout/lay.bin", 7200, 7200 },
        { "/dev1/route/rou bin~x", 200000, 86400 },
        { "/dev1/a+b=c", 30, 30 },
    };
    for (const auto& c : cases) {
        auto config = signingConfig("s3");
        config.expiration = std::to_string(static_cast<long long>(kSignNow) + c.credentialsLeft);
        auto url = JarvoCloudSignatureTools::generateSignedUrlWithPath(c.path, config, kSignNow);
        ASSERT_TRUE(url) << c.path;
        // The host and the already encoded path, handed to botocore so that both sides sign the
        // same address.
        std::string base = url->substr(0, url->find('?'));
        // The Frozen class replaces the clock inside botocore's auth module, since its signature
        // depends on the time and would otherwise differ on every run.
        std::string script = R"PY(
import sys, json, datetime
import botocore.auth as auth
from botocore.credentials import Credentials
from botocore.awsrequest import AWSRequest
inp = json.load(sys.stdin)
class Frozen(datetime.datetime):
    @classmethod
    def utcnow(cls):
        return datetime.datetime.utcfromtimestamp(inp["now"])
auth.datetime.datetime = Frozen
req = AWSRequest(method="GET", url=inp["url"])
auth.S3SigV4QueryAuth(Credentials(inp["ak"], inp["sk"], inp["token"]), "s3", inp["region"],
                      expires=inp["expires"]).add_auth(req)
print(req.url)
)PY";
        std::string input = Value::dict({ { "now", kSignNow }, { "ak", config.ak }, { "sk", config.sk },
            { "token", config.token }, { "region", config.region }, { "expires", c.expectedExpires },
            { "url", "https://" + base } }).toJSON();
        // The script goes through a file because standard input is taken by its JSON; the process
        // id keeps parallel runs apart.
        auto scriptFile = std::filesystem::temp_directory_path() / ("sweeper-boto-" + std::to_string(::getpid()) + ".py");
        {
            // The inner scope closes the stream, so the script is fully written before Python
            // opens it.
            std::ofstream out(scriptFile);
            out << script;
        }
        auto reference = sweepertest::runToolText(std::string(sweepertest::kPython) + " " + scriptFile.string(), input);
        // Removed before the assertions, which leave the test on failure and would leave the file
        // behind.
        std::filesystem::remove(scriptFile);
        ASSERT_TRUE(reference) << "python3-botocore did not run";
        ASSERT_TRUE(reference->starts_with("https://" + base + "?")) << *reference;
        auto ours = queryOf(*url);
        auto theirs = queryOf(*reference);
        // As maps, the two queries compare without regard to order, but with their values still
        // encoded, signature included.
        EXPECT_EQ(ours, theirs) << c.path;
        EXPECT_EQ(ours["X-Amz-Expires"], std::to_string(c.expectedExpires));
        EXPECT_EQ(ours["X-Amz-Signature"].size(), 64u);
        // 64 hex digits and the 17 characters of "&X-Amz-Signature=".
        EXPECT_TRUE(url->rfind("&X-Amz-Signature=") == url->size() - 64 - 17) << "the signature comes last";
    }
}

TEST(JarvoCloudSignatureTools, TheExpirationTextReadsBothForms)
{
    JarvoSmartSweeperConfigModel config;
    // Seconds as digits and UTC text ending in Z name the same moment. Text without the Z, like
    // any other case here that cannot be read, gives 0.
    const std::pair<const char*, double> cases[] = {
        { "1700000000", 1700000000 },
        { "2023-11-14T22:13:20Z", 1700000000 },
        { "2023-11-14T22:13:20", 0 },
        { "soon", 0 },
        { "", 0 },
    };
    for (const auto& [text, expected] : cases) {
        config.expiration = text;
        EXPECT_EQ(config.expiresAt(), expected) << text;
    }
}

TEST(JarvoCloudSignatureTools, DigestsAndEncodings)
{
    // RFC 4231 test case 2 and FIPS 180 "abc".
    Bytes key = { 'J', 'e', 'f', 'e' };
    EXPECT_EQ(JarvoCloudSignatureBase16Encode(JarvoCloudSignatureHmacSHA256("what do ya want for nothing?", key)),
        "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(JarvoCloudSignatureBase16Encode(JarvoCloudSignatureSHA256("abc")),
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(JarvoCloudSignatureBase16Encode(JarvoCloudSignatureHmacSHA1("what do ya want for nothing?", key)),
        "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    EXPECT_EQ(JarvoCloudSignatureBase64encode(Bytes(20, 0xFF)).size(), 28u);
}

} // namespace
