// Calls started inside a request id scope go under its id (a write sent
// again after a lost answer), signed and sealed with it so the cloud reads
// them; calls outside it, or started once it ended, get new ids.

#include "sdk/base/api/JVRequestIdScope.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"

namespace {

class RequestIdScopeTest : public ApiCloudFixture {
protected:
    // Sends the echo call now and waits for its answer.
    Outcome echo(int n)
    {
        Outcome outcome;
        auto service = std::make_shared<JarvoSmartRequest>();
        service->requestWithApiName(kEcho, Value::dict({ { "n", n } }), "1.0",
            [&](const Value& r) { outcome.calls++; outcome.result = r; },
            [&](const NSError& e) { outcome.calls++; outcome.error = e; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return outcome.calls > 0; }, 20.0));
        return outcome;
    }

    std::vector<std::string> sentIds()
    {
        std::vector<std::string> ids;
        for (const auto& call : cloud->receivedCalls(kEcho))
            ids.push_back(call.common["requestId"].stringValue());
        return ids;
    }
};

TEST_F(RequestIdScopeTest, CallsInsideTheScopeCarryItsIdAndOthersANewOne)
{
    signIn();
    std::string kept = JVRequestIdScope::newRequestId();
    EXPECT_EQ(kept.size(), 36u);
    EXPECT_TRUE(JVRequestIdScope::current().empty());
    {
        JVRequestIdScope same(kept);
        EXPECT_EQ(JVRequestIdScope::current(), kept);
        auto first = echo(1);
        ASSERT_TRUE(first.result) << (first.error ? first.error->description() : "");
        EXPECT_EQ((*first.result)["params"]["n"].intValue(), 1) << "sealed with the kept id's key";
        {
            JVRequestIdScope empty("");
            auto fresh = echo(2);
            EXPECT_TRUE(fresh.result);
        }
        auto again = echo(3);
        EXPECT_TRUE(again.result);
    }
    EXPECT_TRUE(JVRequestIdScope::current().empty());
    auto after = echo(4);
    EXPECT_TRUE(after.result);
    auto ids = sentIds();
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids[0], kept);
    EXPECT_NE(ids[1], kept) << "an empty id changes nothing";
    EXPECT_EQ(ids[2], kept);
    EXPECT_NE(ids[3], kept);
    EXPECT_NE(ids[1], ids[3]);
}

} // namespace
