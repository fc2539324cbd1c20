// The test calls of a cloud run as a program: its clock moved over HTTPS
// (so a pairing token's 600 s can be spent without waiting), the codes it
// sent read back, and nothing of it on a cloud that does not serve them.

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "platform/foundation/Hex.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudPairingCalls.h"

namespace {

// A function, because the options must be complete before the base fixture's constructor runs,
// ahead of anything in the derived class.
LocalCloudOptions withTestCalls()
{
    LocalCloudOptions options;
    options.testCalls = true;
    return options;
}

class CloudTestCallsTest : public CloudTestFixture {
protected:
    CloudTestCallsTest()
        : CloudTestFixture(withTestCalls())
    {
    }

    // Sends plain JSON through raw, without the common fields, signature or encryption of an app's
    // call.
    CloudTestReply post(const std::string& path, const Value& body)
    {
        return client->raw("POST", cloud.url(path), body.toJSON(), { { "Content-Type", "application/json" } });
    }

    // A device's activation as it signs it: the key's 64 hex digits are
    // the HMAC's 32 key bytes.
    CloudTestReply activate(const std::string& uuid, const std::string& factoryKey, const Value& token, std::int64_t t)
    {
        // The fields are joined in alphabetical order, for example
        // "secret=S&t=1000&token=T&uuid=clock0599". The HMAC covers these exact bytes, so another
        // order or separator gives another signature.
        std::string text = "secret=" + token["secret"].stringValue() + "&t=" + std::to_string(t)
            + "&token=" + token["token"].stringValue() + "&uuid=" + uuid;
        Bytes key = hexDecode(factoryKey).value_or(Bytes {});
        unsigned char mac[32];
        unsigned int length = 0;
        HMAC(EVP_sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
            mac, &length);
        // The body repeats the values that were signed, the time included; a different t here
        // would no longer fit the signature.
        return post(CloudPairingCalls::kActivatePath,
            Value::dict({ { "uuid", uuid }, { "token", token["token"] }, { "secret", token["secret"] }, { "t", t },
                { "sign", hexEncode(Bytes(mac, mac + length)) } }));
    }
};

} // namespace

// Each case makes a token, moves the clock by the case's age and then activates a device with that
// token. The ages lie on both sides of the limit: 599 is still accepted, 600 is already too old.
TEST_F(CloudTestCallsTest, AMovedClockSpendsAPairingTokensLifeAtSixHundredSeconds)
{
    CloudSession session = signIn();
    auto homeId = cloud.store().createHome(CloudHome { .ownerUid = session.uid, .name = "Flat" });
    ASSERT_TRUE(homeId);
    struct Case {
        const char* uuid;
        double age;
        const char* expected;
    } cases[] = {
        { "clock0599", 599, "" },
        { "clock0600", 600, "TOKEN_EXPIRED" },
        { "clock0900", 900, "TOKEN_EXPIRED" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        // The clock keeps its shift from case to case. Without this reset the advances would add
        // up, and the second case would stand at 599 + 600 = 1199 seconds. It also comes before
        // the token is made, so the token's age counts from the unshifted clock.
        ASSERT_EQ(post("/test/clock", Value::dict({ { "skew", 0 } })).status, 200);
        auto made = client->call("jarvo.m.device.token.create", "1.0", Value::dict({ { "homeId", *homeId } }));
        ASSERT_TRUE(made.envelope["success"].boolValue()) << made.envelope.toJSON();
        // Every case activates a device of its own, so no case depends on what an earlier
        // activation left behind.
        auto factoryKey = CloudPairingCalls::manufacture(cloud, c.uuid, "demo.lamp");
        ASSERT_TRUE(factoryKey);
        ASSERT_EQ(factoryKey->size(), 64u);

        double before = cloud.now();
        auto moved = post("/test/clock", Value::dict({ { "advance", c.age } }));
        ASSERT_EQ(moved.status, 200) << moved.body;
        ASSERT_TRUE(moved.json["result"]["now"].isInteger()) << moved.body;
        std::int64_t now = moved.json["result"]["now"].intValue();
        // The reply gives whole seconds and some real time passes between the two readings, hence
        // the tolerance of two seconds.
        EXPECT_NEAR(double(now), before + c.age, 2.0);
        EXPECT_NEAR(cloud.now(), before + c.age, 2.0);

        // The device signs with the moved time, so its t agrees with the cloud's clock and the
        // token's age is what decides the answer.
        auto answer = activate(c.uuid, *factoryKey, made.envelope["result"], now);
        // An empty expectation marks the case in which the activation must succeed.
        if (*c.expected) {
            EXPECT_EQ(answer.status, 403) << answer.body;
            EXPECT_EQ(answer.json["errorCode"].stringValue(), c.expected) << answer.body;
        } else {
            EXPECT_EQ(answer.status, 200) << answer.body;
            EXPECT_EQ(answer.json["result"]["devId"].stringValue(), CloudPairingCalls::deviceIdFor(c.uuid)) << answer.body;
        }
    }
}

TEST_F(CloudTestCallsTest, TheCodesSentAreReadBackAndBadInputIsRefused)
{
    // Issued directly on the cloud object, which returns the code, so the text read back over
    // HTTPS can be compared with the real one.
    auto code = cloud.verificationCodes().issue("1", "new@kalvor.test", cloud.now(), CloudVerificationCodes::kRegister);
    ASSERT_TRUE(code);
    // In a query the @ of the address is written %40, and the cloud has to decode it before it
    // looks the name up.
    auto read = client->raw("GET", cloud.url("/test/codes?to=new%40kalvor.test"), "");
    EXPECT_EQ(read.status, 200) << read.body;
    EXPECT_EQ(read.json["result"]["code"].stringValue(), *code);

    struct Case {
        const char* name;
        const char* method;
        const char* path;
        Value body;
        int status;
        const char* errorCode;
    } cases[] = {
        { "no code sent there", "GET", "/test/codes?to=other%40kalvor.test", Value(), 404, "NOT_EXISTS" },
        { "no name", "GET", "/test/codes", Value(), 400, "PARAM_ERROR" },
        { "a text for seconds", "POST", "/test/clock", Value::dict({ { "advance", "600" } }), 400, "PARAM_ERROR" },
        { "both at once", "POST", "/test/clock", Value::dict({ { "advance", 1 }, { "skew", 1 } }), 400, "PARAM_ERROR" },
        { "not JSON", "POST", "/test/clock", Value("{"), 400, "PARAM_ERROR" },
        { "an unknown test call", "POST", "/test/reset", Value::dict(), 404, "" },
    };
    // Taken before the cases, because several of them are clock calls that must be refused without
    // shifting anything.
    double skew = cloud.clockSkew();
    for (const auto& c : cases) {
        // A string is sent as it stands, so "{" arrives as broken JSON; toJSON would have quoted
        // it into a valid text. Nil sends no body, and anything else goes out as JSON.
        std::string body = c.body.isString() ? c.body.stringValue() : c.body.isNil() ? "" : c.body.toJSON();
        auto reply = client->raw(c.method, cloud.url(c.path), body, { { "Content-Type", "application/json" } });
        EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.body;
        // The unknown path is checked by its status alone.
        if (*c.errorCode) {
            EXPECT_EQ(reply.json["errorCode"].stringValue(), c.errorCode) << c.name;
        }
    }
    EXPECT_EQ(cloud.clockSkew(), skew) << "a refused call moves nothing";
}

// A cloud started without the test calls has none of them.
class CloudWithoutTestCallsTest : public CloudTestFixture { };

TEST_F(CloudWithoutTestCallsTest, TheTestCallsAreUnknownPaths)
{
    // A code has to exist first. Even a cloud that serves the test calls answers 404 for an
    // address without one, so otherwise the last check would prove nothing.
    ASSERT_TRUE(cloud.verificationCodes().issue("1", "new@kalvor.test", cloud.now()));
    auto moved = client->raw("POST", cloud.url("/test/clock"), R"({"advance": 600})", { { "Content-Type", "application/json" } });
    EXPECT_EQ(moved.status, 404);
    EXPECT_EQ(cloud.clockSkew(), 0);
    EXPECT_EQ(client->raw("GET", cloud.url("/test/codes?to=new%40kalvor.test"), "").status, 404);
}
