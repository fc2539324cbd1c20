// A write that makes a record, sent again under its request id with a new
// time and sign (the app's send after a lost answer): it runs once, and
// every copy gets the first one's reply, also a copy that comes while the
// first is still being answered. A new id, or another session, runs anew.

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <thread>

#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudKeptWrites.h"

namespace {

class CloudKeptWritesTest : public CloudTestFixture {
protected:
    // The same request again a second later: its sign differs.
    static void later(CloudTestRequest& request, int seconds)
    {
        std::int64_t time = std::stoll(request.common["time"].stringValue());
        request.common.set("time", std::to_string(time + seconds));
    }

    std::size_t homesNamed(const std::string& uid, const std::string& name)
    {
        std::size_t count = 0;
        CloudHomeStore homes(cloud.store());
        for (const auto& home : homes.homesOf(uid))
            count += home.name == name;
        return count;
    }
};

TEST_F(CloudKeptWritesTest, ARepeatedCreateUnderItsRequestIdMakesOneRecordAndGetsTheFirstReply)
{
    CloudSession session = signIn();
    CloudTestRequest request = client->make("jarvo.m.location.add", "2.0", Value::dict({ { "name", "Cabin" } }));
    auto first = client->send(request);
    ASSERT_TRUE(first.envelope["success"].boolValue()) << first.body;
    later(request, 1);
    auto again = client->send(request);
    EXPECT_EQ(again.body, first.body);
    EXPECT_TRUE(again.signValid);
    EXPECT_EQ(homesNamed(session.uid, "Cabin"), 1u);
    auto calls = cloud.receivedCalls("jarvo.m.location.add");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].outcome, "success");
    EXPECT_EQ(calls[1].outcome, "repeat");

    // A new request id is a new home.
    CloudTestRequest fresh = client->make("jarvo.m.location.add", "2.0", Value::dict({ { "name", "Cabin" } }));
    ASSERT_NE(fresh.common["requestId"], request.common["requestId"]);
    EXPECT_TRUE(client->send(fresh).envelope["success"].boolValue());
    EXPECT_EQ(homesNamed(session.uid, "Cabin"), 2u);
}

TEST_F(CloudKeptWritesTest, ACopyThatComesWhileTheFirstRunsWaitsForItsAnswer)
{
    CloudSession session = signIn();
    std::promise<void> entered;
    std::promise<void> release;
    auto released = release.get_future().share();
    auto runs = std::make_shared<std::atomic<int>>(0);
    cloud.replaceApi("jarvo.m.location.add", CloudApiEntry { { "2.0" }, true, [&, runs, released](CloudCallContext&) {
        if (runs->fetch_add(1) == 0) {
            entered.set_value();
            released.wait();
        }
        return CloudReply::ok(Value::dict({ { "gid", 77 } }));
    } });
    CloudTestRequest request = client->make("jarvo.m.location.add", "2.0", Value::dict({ { "name", "Barn" } }));
    auto first = std::async(std::launch::async, [&] { return client->sendFromAnyThread(request); });
    entered.get_future().wait();
    CloudTestRequest copy = request;
    later(copy, 1);
    auto second = std::async(std::launch::async, [&] { return client->sendFromAnyThread(copy); });
    // The copy waits at the kept write while the first is still held.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (cloud.keptWritesWaiting() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(cloud.keptWritesWaiting(), 1u);
    release.set_value();
    auto a = first.get();
    auto b = second.get();
    ASSERT_TRUE(a.envelope["success"].boolValue()) << a.body;
    EXPECT_EQ(b.body, a.body);
    EXPECT_EQ(runs->load(), 1);
}

TEST_F(CloudKeptWritesTest, AnotherSessionsRequestWithTheSameIdIsItsOwn)
{
    CloudSession session = signIn();
    CloudTestRequest request = client->make("jarvo.m.location.add", "2.0", Value::dict({ { "name", "Loft" } }));
    ASSERT_TRUE(client->send(request).envelope["success"].boolValue());
    auto other = cloud.openSession(session.uid, app.appKey);
    ASSERT_TRUE(other);
    client->setSession(other->sid, other->ecode);
    CloudTestRequest theirs = client->make("jarvo.m.location.add", "2.0", Value::dict({ { "name", "Loft" } }));
    theirs.common.set("requestId", request.common["requestId"]);
    auto reply = client->send(theirs);
    ASSERT_TRUE(reply.envelope["success"].boolValue()) << reply.body;
    EXPECT_EQ(homesNamed(session.uid, "Loft"), 2u);
}

TEST(CloudKeptWrites, KeepsTheCallsThatMakeARecordOnly)
{
    for (const char* api : { "jarvo.m.linkage.rule.save", "jarvo.m.location.add", "jarvo.m.room.add",
             "jarvo.m.device.group.add", "s.m.dev.group.add", "jarvo.m.device.group.standard.add",
             "jarvo.m.device.group.add.zigbee", "jarvo.m.linkage.recom.rule.handle" })
        EXPECT_TRUE(CloudKeptWrites::keeps(api)) << api;
    for (const char* api : { "jarvo.m.location.list", "s.m.gw.name.update", "jarvo.m.linkage.rule.query" })
        EXPECT_FALSE(CloudKeptWrites::keeps(api)) << api;
}

} // namespace
