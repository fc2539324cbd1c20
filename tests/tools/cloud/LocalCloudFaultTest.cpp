/*
 * Plants faults in the fixture's cloud and checks what the client sees and what the cloud records
 * for the call that met them. A fault names an API, waits in the cloud until a matching call
 * arrives and is used up by it unless set to repeat, so each test injects first and calls
 * afterwards. Most calls go through client->call(), which hands back a finished reply; the held
 * call uses a data task and the run loop instead, because its reply comes only after a release.
 * The last fixture adds a second address to show that a fault can be tied to one of them.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLError.h"
#include "tests/tools/cloud/CloudTestFixture.h"

namespace {

class LocalCloudFaults : public CloudTestFixture { };

const Value kFaultNoParams = Value(Value::Dictionary {});

} // namespace

TEST_F(LocalCloudFaults, ServerErrorsAreSealedLikeRealOnes)
{
    struct Case {
        const char* symbol;
        bool timestamp;
    };
    // No timestamp is asked for here, yet the time error carries one by default and the two
    // session errors don't.
    for (const Case c : { Case { "TIME_VALIDATE_FAILED", true }, Case { "USER_SESSION_LOSS", false },
             Case { "USER_SESSION_INVALID", false } }) {
        cloud.injectFault(CloudFault::serverError("jarvo.p.time.get", c.symbol, "on demand"));
        auto reply = client->call("jarvo.p.time.get", "1.0", kFaultNoParams);
        ASSERT_TRUE(reply.signValid) << c.symbol;
        EXPECT_EQ(reply.envelope["errorCode"].stringValue(), c.symbol);
        EXPECT_EQ(reply.envelope["errorMsg"].stringValue(), "on demand");
        EXPECT_EQ(reply.envelope.contains("timestamp"), c.timestamp) << c.symbol;
    }
    // Each of the three faults was used up by its own call, so a fourth call is answered normally.
    EXPECT_TRUE(client->call("jarvo.p.time.get", "1.0", kFaultNoParams).envelope["success"].boolValue())
        << "a fault fires once unless repeated";
}

TEST_F(LocalCloudFaults, ATimeFaultCanCarryAnyTimestampOrNone)
{
    cloud.injectFault(CloudFault::serverError("jarvo.p.time.get", "TIME_VALIDATE_FAILED").withTimestamp(0));
    auto zero = client->call("jarvo.p.time.get", "1.0", kFaultNoParams);
    // Zero is a value and must be sent; it isn't taken as "no timestamp".
    EXPECT_EQ(zero.envelope["timestamp"], Value(0));

    // An empty Value removes the timestamp that this error would otherwise carry.
    cloud.injectFault(CloudFault::serverError("jarvo.p.time.get", "TIME_VALIDATE_FAILED").withTimestamp(Value()));
    auto none = client->call("jarvo.p.time.get", "1.0", kFaultNoParams);
    EXPECT_EQ(none.envelope["errorCode"].stringValue(), "TIME_VALIDATE_FAILED");
    EXPECT_FALSE(none.envelope.contains("timestamp"));
}

TEST_F(LocalCloudFaults, ReplyShapesTheAppMustRefuse)
{
    // Each of the four faults below is used up by the call right after it, so the records at the
    // end line up with them by index.
    cloud.injectFault(CloudFault::make("jarvo.p.time.get", CloudFault::Kind::UnsignedReply));
    auto unsignedReply = client->call("jarvo.p.time.get", "1.0", kFaultNoParams);
    EXPECT_FALSE(unsignedReply.sealed);
    EXPECT_TRUE(unsignedReply.json["success"].boolValue()) << "a plain envelope that looks fine";
    EXPECT_FALSE(unsignedReply.json.contains("sign"));

    cloud.injectFault(CloudFault::make("jarvo.p.time.get", CloudFault::Kind::WrongSign));
    auto wrongSign = client->call("jarvo.p.time.get", "1.0", kFaultNoParams);
    // The reply is still sealed; only the check of its signature fails.
    EXPECT_TRUE(wrongSign.sealed);
    EXPECT_FALSE(wrongSign.signValid);

    cloud.injectFault(CloudFault::make("jarvo.p.time.get", CloudFault::Kind::ArrayReply));
    auto array = client->call("jarvo.p.time.get", "1.0", kFaultNoParams);
    EXPECT_TRUE(array.json.isArray());

    cloud.injectFault(CloudFault::httpStatus("jarvo.p.time.get", 502, "bad gateway"));
    auto status = client->call("jarvo.p.time.get", "1.0", kFaultNoParams);
    // An HTTP error status is still a reply: the transport reports no error, and status and body
    // arrive as planted.
    EXPECT_FALSE(status.error);
    EXPECT_EQ(status.status, 502);
    EXPECT_EQ(status.body, "bad gateway");

    auto outcomes = cloud.receivedCalls("jarvo.p.time.get");
    ASSERT_EQ(outcomes.size(), 4u);
    // The first two faults spoil the reply of a call that succeeded, so "success" comes first in
    // the outcome. The last two stand in place of an answer, and only the fault is recorded.
    EXPECT_EQ(outcomes[0].outcome, "success+fault:unsigned");
    EXPECT_EQ(outcomes[1].outcome, "success+fault:sign");
    EXPECT_EQ(outcomes[2].outcome, "fault:array");
    EXPECT_EQ(outcomes[3].outcome, "fault:http");
}

TEST_F(LocalCloudFaults, ADroppedConnectionIsATransportError)
{
    cloud.injectFault(CloudFault::make("jarvo.p.time.get", CloudFault::Kind::DropConnection));
    auto reply = client->call("jarvo.p.time.get", "1.0", kFaultNoParams);
    ASSERT_TRUE(reply.error);
    EXPECT_EQ(reply.error->domain(), NSURLErrorDomain);
    // The cloud records the call although the client got no reply, so a test can tell a dropped
    // call from one that didn't arrive.
    EXPECT_EQ(cloud.receivedCalls("jarvo.p.time.get")[0].outcome, "fault:drop");
    EXPECT_TRUE(client->call("jarvo.p.time.get", "1.0", kFaultNoParams).envelope["success"].boolValue());
}

TEST_F(LocalCloudFaults, HeldCallsWaitUntilReleased)
{
    cloud.injectFault(CloudFault::make("jarvo.p.time.get", CloudFault::Kind::Hold));
    // The request is sent by hand because client->call() would wait for a reply that can't come
    // before releaseHeld().
    CloudTestRequest request = client->make("jarvo.p.time.get", "1.0", kFaultNoParams);
    auto urlRequest = NSMutableURLRequest::requestWithURL(cloud.apiUrl());
    urlRequest->setHTTPMethod("POST");
    urlRequest->setHTTPBody(bytesFromString(client->encode(request)));
    bool done = false;
    client->session()
        ->dataTaskWithRequest_completionHandler(urlRequest,
            [&](const Bytes&, const std::shared_ptr<NSURLResponse>&, const std::optional<NSError>&) { done = true; })
        ->resume();
    // Waiting for the held count first gives the next check its meaning: before the call has
    // arrived, done would be false in any case.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud.heldCount() == 1; }));
    EXPECT_FALSE(done);
    cloud.releaseHeld();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return done; }));
    EXPECT_EQ(cloud.heldCount(), 0u);
}

TEST_F(LocalCloudFaults, RepeatedFaultsLastUntilCleared)
{
    // A count of -1 sets no limit, so only clearFaults() ends it; three calls in a row show that
    // it isn't used up.
    cloud.injectFault(CloudFault::serverError("jarvo.p.time.get", "USER_SESSION_INVALID").repeat(-1));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(client->call("jarvo.p.time.get", "1.0", kFaultNoParams).envelope["errorCode"].stringValue(),
            "USER_SESSION_INVALID");
    cloud.clearFaults();
    EXPECT_TRUE(client->call("jarvo.p.time.get", "1.0", kFaultNoParams).envelope["success"].boolValue());
}

// A second loopback address on the same port plays the HTTP-DNS address: a
// fault can break that road alone while the host name keeps working.
class LocalCloudAddressFaults : public CloudTestFixture {
protected:
    // The base class takes the options in its constructor, so they are built by a lambda called on
    // the spot.
    LocalCloudAddressFaults()
        : CloudTestFixture([] {
            LocalCloudOptions options;
            options.extraAddresses = { "127.0.0.2" };
            return options;
        }())
    {
    }
};

TEST_F(LocalCloudAddressFaults, FaultsCanHitOneAddressOnly)
{
    cloud.injectFault(CloudFault::make("jarvo.p.time.get", CloudFault::Kind::DropConnection).onAddress("127.0.0.2"));

    CloudTestRequest byName = client->make("jarvo.p.time.get", "1.0", kFaultNoParams);
    EXPECT_TRUE(client->send(byName).envelope["success"].boolValue());

    CloudTestRequest byAddress = client->make("jarvo.p.time.get", "1.0", kFaultNoParams);
    std::string url = "https://127.0.0.2:" + std::to_string(cloud.port()) + "/api.json";
    // The URL holds only the address, so the Host header has to name the API host.
    auto dropped = client->raw("POST", url, client->encode(byAddress), HTTPHeaderFields { { "Host", cloud.apiHost() } });
    EXPECT_TRUE(dropped.error) << "the address road fails";

    auto calls = cloud.receivedCalls("jarvo.p.time.get");
    // The dropped call is recorded too, which makes two records in the order sent.
    ASSERT_EQ(calls.size(), 2u) << (dropped.error ? dropped.error->description() : "");
    EXPECT_EQ(calls[0].localAddress, "127.0.0.1");
    EXPECT_EQ(calls[1].localAddress, "127.0.0.2");
    EXPECT_EQ(calls[1].serverName, cloud.apiHost()) << "the address road still names the host in TLS";
}
