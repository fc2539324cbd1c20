// The robot store's worked examples of docs/protocols.md (64.2 to 64.6):
// the kit signs the page's addresses byte for byte, the s3 signature
// follows from the canonical request the page prints, the cloud's store
// answers each address as the page's table of refusals says and takes the
// page's upload, and the page's map file reads back.

#include "tests/sdk/sweeper/SweeperCloudFixture.h"

#include "sdk/sweeper/JVSweeperDeviceService.h"
#include "sdk/sweeper/JarvoCloudSignatureTools.h"
#include "sdk/sweeper/JarvoSmartSweeperXMLReader.h"
#include "tests/sdk/sweeper/RobotFiles.h"

namespace {

constexpr double kNow = 1700000000;
constexpr const char* kDevice = "demo-robot-0001";
constexpr const char* kPath = "/demo-robot-0001/layout/lay.bin";

const std::string kOssAddress = "https://kalvor-robot.store.kalvor.test:8443/demo-robot-0001/layout/lay.bin?Expires=1700003600"
                                "&OSSAccessKeyId=KVACCESSKEY01&Signature=czpLz6w4f3iyCiimmWjARGsAyBk%3D"
                                "&security-token=tok%2Ben~x%2F%3D";
const std::string kS3Address = "https://kalvor-robot.store.kalvor.test:8443/demo-robot-0001/layout/lay.bin"
                               "?X-Amz-Algorithm=AWS4-HMAC-SHA256"
                               "&X-Amz-Credential=KVACCESSKEY01%2F20231114%2Fkv-local-1%2Fs3%2Faws4_request"
                               "&X-Amz-Date=20231114T221320Z&X-Amz-Expires=900&X-Amz-Security-Token=tok%2Ben~x%2F%3D"
                               "&X-Amz-SignedHeaders=host"
                               "&X-Amz-Signature=e452bb68ca91c8d2dfb3dc618382e8d13b8aa810f48728083503e7578f43c556";

JarvoSmartSweeperConfigModel pageConfig(const std::string& provider, double expiration)
{
    JarvoSmartSweeperConfigModel config;
    config.provider = provider;
    config.ak = "KVACCESSKEY01";
    config.sk = "sEcReT/key+42";
    config.token = "tok+en~x/=";
    config.bucket = "kalvor-robot";
    config.endpoint = "store.kalvor.test:8443";
    config.region = "kv-local-1";
    config.expiration = std::to_string(static_cast<long long>(expiration));
    return config;
}

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

class RobotStoreVectors : public SweeperCloudFixture {
protected:
    // The page's credentials as the store keeps them.
    void keep(const std::string& provider, double expires)
    {
        ASSERT_TRUE(cloud->store().putDocument("robot.credential", "KVACCESSKEY01",
            Value::dict({ { "ak", "KVACCESSKEY01" }, { "sk", "sEcReT/key+42" }, { "token", "tok+en~x/=" },
                { "devId", kDevice }, { "uid", "u" }, { "expires", expires }, { "provider", provider } })));
    }

    CloudHttpReply get(const std::string& address, double now)
    {
        std::string rest = address.substr(std::string("https://").size());
        CloudHttpRequest request;
        request.method = "GET";
        request.hostHeader = rest.substr(0, rest.find('/'));
        request.target = rest.substr(rest.find('/'));
        request.path = request.target.substr(0, request.target.find('?'));
        return cloud->robotStore().handle(request, now);
    }

    static std::string tag(const CloudHttpReply& reply, const std::string& name)
    {
        std::string open = "<" + name + ">", close = "</" + name + ">";
        std::size_t from = reply.body.find(open), to = reply.body.find(close);
        return from == std::string::npos || to == std::string::npos
            ? std::string()
            : reply.body.substr(from + open.size(), to - from - open.size());
    }
};

TEST_F(RobotStoreVectors, TheKitSignsThePagesAddresses)
{
    auto oss = JarvoCloudSignatureTools::generateSignedUrlWithPath(kPath, pageConfig("oss", kNow + 7200), kNow);
    ASSERT_TRUE(oss);
    EXPECT_EQ("https://" + *oss, kOssAddress);
    auto s3 = JarvoCloudSignatureTools::generateSignedUrlWithPath(kPath, pageConfig("s3", kNow + 900), kNow);
    ASSERT_TRUE(s3);
    EXPECT_EQ("https://" + *s3, kS3Address);
}

TEST_F(RobotStoreVectors, TheS3SignatureFollowsFromThePagesCanonicalRequest)
{
    std::string query = kS3Address.substr(kS3Address.find('?') + 1);
    query = query.substr(0, query.find("&X-Amz-Signature="));
    std::string canonical = "GET\n/demo-robot-0001/layout/lay.bin\n" + query
        + "\nhost:kalvor-robot.store.kalvor.test:8443\n\nhost\nUNSIGNED-PAYLOAD";
    std::string hash = hexEncode(MessageDigest::digest(MessageDigest::Algorithm::SHA256, bytesOf(canonical)));
    EXPECT_EQ(hash, "1bb18b484ee74c183dac15f4c3af31b8b08587e81538e47b12ae6f29cc398dd7");
    Bytes key = MessageDigest::hmac(MessageDigest::Algorithm::SHA256, bytesOf("AWS4sEcReT/key+42"), bytesOf("20231114"));
    for (const char* part : { "kv-local-1", "s3", "aws4_request" })
        key = MessageDigest::hmac(MessageDigest::Algorithm::SHA256, key, bytesOf(part));
    EXPECT_EQ(hexEncode(key), "9444a6f18b2230dbdb63a51f88c37ca096600f23b8eac6713490d2337cd0ad8f");
    std::string toSign = "AWS4-HMAC-SHA256\n20231114T221320Z\n20231114/kv-local-1/s3/aws4_request\n" + hash;
    EXPECT_EQ(hexEncode(MessageDigest::hmac(MessageDigest::Algorithm::SHA256, key, bytesOf(toSign))),
        kS3Address.substr(kS3Address.size() - 64));
}

TEST_F(RobotStoreVectors, TheStoreAnswersEachAddressAsThePageSays)
{
    storeFile(kPath, "hello map");
    std::string unknownKey = kOssAddress;
    unknownKey.replace(unknownKey.find("KVACCESSKEY01"), 13, "KVACCESSKEY02");
    struct Case {
        const char* what;
        const char* provider;
        double credentialsEnd;
        std::string address;
        double now;
        int status;
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        { "oss, good", "oss", kNow + 7200, kOssAddress, kNow, 200, "", "" },
        { "s3, good", "s3", kNow + 900, kS3Address, kNow, 200, "", "" },
        { "an s3 address of oss credentials", "oss", kNow + 900, kS3Address, kNow, 403, "AccessDenied",
            "These credentials sign oss addresses." },
        { "an oss address of s3 credentials", "s3", kNow + 7200, kOssAddress, kNow, 403, "AccessDenied",
            "These credentials sign s3 addresses." },
        { "an unknown key id", "oss", kNow + 7200, unknownKey, kNow, 403, "SignatureDoesNotMatch",
            "The OSS Access Key Id you provided does not exist in our records." },
        { "an oss address outliving its credentials", "oss", kNow + 900, kOssAddress, kNow, 403,
            "SignatureDoesNotMatch", "The address outlives its credentials." },
        { "an s3 address outliving its credentials", "s3", kNow + 600, kS3Address, kNow, 403,
            "SignatureDoesNotMatch", "The address outlives its credentials." },
        { "an oss address run out", "oss", kNow + 7200, kOssAddress, kNow + 3600, 403, "AccessDenied",
            "Request has expired." },
        { "an s3 address run out", "s3", kNow + 900, kS3Address, kNow + 900, 403, "AccessDenied",
            "Request has expired." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        keep(c.provider, c.credentialsEnd);
        auto reply = get(c.address, c.now);
        EXPECT_EQ(reply.status, c.status);
        if (c.status == 200) {
            EXPECT_EQ(reply.body, "hello map");
            continue;
        }
        EXPECT_EQ(reply.contentType, "application/xml");
        EXPECT_EQ(tag(reply, "Code"), c.code);
        EXPECT_EQ(tag(reply, "Message"), c.message);
        EXPECT_EQ(tag(reply, "BucketName"), "kalvor-robot");
        // The kit reads the same answer: its status, and the store's code and words.
        NSError error = JVSweeperDeviceService::storeRefusal(reply.status, reply.contentType, bytesOf(reply.body));
        EXPECT_EQ(error.code(), c.status);
        EXPECT_EQ(error.stringCode(), c.code);
        EXPECT_EQ(error.message(), std::string(c.code) + ": " + c.message);
        auto tree = JarvoSmartSweeperXMLReader::dictionaryForXMLData(bytesOf(reply.body));
        ASSERT_TRUE(tree) << tree.error().description();
        EXPECT_EQ((*tree)["Error"]["BucketName"]["text"].stringValue(), "kalvor-robot");
    }
}

TEST_F(RobotStoreVectors, TheRobotsUploadOfThePageIsStoredAndServed)
{
    CloudDevice robot;
    robot.devId = kDevice;
    robot.homeId = homeId;
    robot.name = "Hallway robot";
    robot.productId = "lamp.p";
    robot.localKey = "0123456789abcdef";
    ASSERT_TRUE(cloud->store().putDevice(robot));
    std::string hash = hexEncode(MessageDigest::digest(MessageDigest::Algorithm::SHA256, bytesOf("hello map")));
    EXPECT_EQ(hash, "1ab7921baed4921ab4738dd1a253f12d128391fdc9fc28a5f0da637d214855c8");
    std::string signature = hexEncode(MessageDigest::hmac(MessageDigest::Algorithm::SHA256, bytesOf("0123456789abcdef"),
        bytesOf(std::string("PUT\n") + kPath + "\n1700000000\n" + hash)));
    EXPECT_EQ(signature, "e09f81833eaa81441b295399df316a9f37c18aed38d894dc0e070004cef794d7");

    CloudHttpRequest put;
    put.method = "PUT";
    put.hostHeader = "kalvor-robot.store.kalvor.test:8443";
    put.target = put.path = kPath;
    put.body = "hello map";
    put.headers = { { "x-kalvor-device", kDevice }, { "x-kalvor-time", "1700000000" }, { "x-kalvor-signature", signature } };
    auto stored = cloud->robotStore().handle(put, kNow);
    EXPECT_EQ(stored.status, 200);
    EXPECT_EQ(stored.body, "stored");
    keep("oss", kNow + 7200);
    EXPECT_EQ(get(kOssAddress, kNow).body, "hello map");
}

TEST_F(RobotStoreVectors, ThePagesMapFileAndNoGoZones)
{
    auto layout = readRobotLayout(hexDecode("4b564c4d010106000200640001000100010001000132044861"
                                            "6c6c0c0000000d000000c0000000000000121313110000")
                                      .value());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->width, 6);
    EXPECT_EQ(layout->height, 2);
    EXPECT_EQ(layout->resolution, 100);
    EXPECT_EQ(layout->chargerX, 1);
    EXPECT_EQ(layout->robotY, 1);
    ASSERT_EQ(layout->rooms.size(), 1u);
    EXPECT_EQ(layout->rooms[0].id, 1);
    EXPECT_EQ(layout->rooms[0].coverage, 50);
    EXPECT_EQ(layout->rooms[0].name, "Hall");
    EXPECT_EQ(hexEncode(layout->cells), "000000000000121313110000");

    EXPECT_EQ(hexEncode(bytesOf(R"({"zones":[[30,4,35,9]],"walls":[[10,2,10,8]]})")),
        "7b227a6f6e6573223a5b5b33302c342c33352c395d5d2c2277616c6c73223a5b5b31302c322c31302c385d5d7d");
}

} // namespace
