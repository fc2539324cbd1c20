// A web token speaks for its account only while the session that asked for
// it lives and for its 900 seconds.

#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudWebContainerCalls.h"

class CloudWebTokenTest : public CloudTestFixture { };

TEST_F(CloudWebTokenTest, ATokenIsTakenBackWithItsSessionOrAtItsExpiry)
{
    CloudSession session = signIn();
    auto token = [&] {
        auto reply = client->call("jarvo.m.token.get", "1.0", Value(Value::Dictionary {}));
        EXPECT_TRUE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
        EXPECT_EQ(reply.envelope["result"]["expireTime"], Value(std::int64_t(900)));
        return reply.envelope["result"]["token"].stringValue();
    };
    std::string first = token();
    ASSERT_EQ(CloudWebContainerCalls::tokenOwner(cloud, first), session.uid);

    // A second session of the account, with a token of its own.
    auto other = cloud.openSession(session.uid, app.appKey);
    ASSERT_TRUE(other);
    client->setSession(other->sid, other->ecode);
    std::string second = token();

    ASSERT_TRUE(cloud.endSession(session.sid));
    EXPECT_EQ(CloudWebContainerCalls::tokenOwner(cloud, first), std::nullopt) << "signed out: the token is gone";
    EXPECT_EQ(CloudWebContainerCalls::tokenOwner(cloud, second), session.uid) << "the other session's stays";

    cloud.setClockSkew(899);
    EXPECT_EQ(CloudWebContainerCalls::tokenOwner(cloud, second), session.uid);
    cloud.setClockSkew(900);
    EXPECT_EQ(CloudWebContainerCalls::tokenOwner(cloud, second), std::nullopt) << "900 s after it was given";
    EXPECT_EQ(CloudWebContainerCalls::tokenOwner(cloud, "not-a-token"), std::nullopt);
}
