// `alertext` run as the system runs it, against the local cloud: the push the
// app's account receives is confirmed, the pushes it missed land in the
// notification list it shares with the app, and a duplicate of the arriving
// push disappears.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/extension/AlertextWorld.h"
#include "tests/support/TestSupport.h"

class AlertextProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = std::make_unique<AlertextWorld>(testsupport::sourceDir(), ALERTEXT_PATH, folder.path());
        std::string failed = world->start();
        ASSERT_TRUE(failed.empty()) << failed;
        centre = world->emptyList();
        ASSERT_TRUE(centre);
    }
    void TearDown() override { world->stop(); }

    std::vector<std::string> recordIds()
    {
        std::vector<std::string> out;
        for (const auto& n : centre->deliveredNow())
            out.push_back(n.request.identifier + "=" + n.request.content.userInfo["pushRecordId"].stringValue());
        return out;
    }

    testsupport::TempDir folder;
    std::unique_ptr<AlertextWorld> world;
    std::shared_ptr<UNUserNotificationCenter> centre;
};

TEST_F(AlertextProgram, APushIsConfirmedAndTheMissedOnesArePostedOnce)
{
    Value missed = world->push("m1", "Window open");
    Value arriving = world->push("m2", "Door open");
    ASSERT_FALSE(arriving.isNil());
    // The same push record shown earlier under another request.
    std::atomic<bool> added { false };
    centre->addNotificationRequest(UNNotificationRequest { "earlier-copy", UNNotificationContent { "Door open", "", "default",
                                        Value::dict({ { "pushRecordId", arriving["pushRecordId"] } }) } },
        [&](const std::optional<NSError>&) { added = true; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return added.load(); }, 10));

    auto run = world->runAlertext(arriving, "request-2");
    EXPECT_EQ(run.exitCode, 0) << world->errors();
    EXPECT_EQ(run.out, Value::dict({ { "title", "Door open" }, { "body", "at the door" } }).toJSON() + "\n")
        << world->errors();
    EXPECT_EQ(world->cloud->receivedCount("jarvo.m.push.msg.confirm"), 1u);
    EXPECT_TRUE(world->cloud->pushes().unconfirmedOf(AlertextWorld::kUid).empty());

    auto list = centre->deliveredNow();
    EXPECT_EQ(recordIds(), (std::vector<std::string> { missed["pushRecordId"].stringValue() + "=" + missed["pushRecordId"].stringValue(),
                               "request-2=" + arriving["pushRecordId"].stringValue() }));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].request.content.title.ends_with("]Window open")) << list[0].request.content.title;

    // A second delivery of the same push: nothing new is posted, the copy is replaced.
    auto again = world->runAlertext(arriving, "request-3");
    EXPECT_EQ(again.exitCode, 0) << world->errors();
    EXPECT_EQ(recordIds(), (std::vector<std::string> { missed["pushRecordId"].stringValue() + "=" + missed["pushRecordId"].stringValue(),
                               "request-3=" + arriving["pushRecordId"].stringValue() }));
}

TEST_F(AlertextProgram, APushForAnotherAccountIsShownAsItCameWithoutAReceipt)
{
    Value arriving = world->push("m1", "Door open");
    arriving.set("uid", "uid-someone-else");
    auto run = world->runAlertext(arriving);
    EXPECT_EQ(run.exitCode, 0) << world->errors();
    EXPECT_EQ(run.out, Value::dict({ { "title", "Door open" }, { "body", "at the door" } }).toJSON() + "\n");
    EXPECT_EQ(world->cloud->receivedCount("jarvo.m.push.msg.confirm"), 0u);
    EXPECT_EQ(world->cloud->pushes().unconfirmedOf(AlertextWorld::kUid).size(), 1u);
    EXPECT_EQ(recordIds(), (std::vector<std::string> { "request-1=" + arriving["pushRecordId"].stringValue() }));
}

TEST_F(AlertextProgram, APayloadAndRequestIdNamedLikeOptionsStayTheirValues)
{
    Value arriving = world->push("m1", "Door open");
    // A planted description beside the payload, as the inbox could hold.
    std::ofstream(folder.path() / "planted.json") << "{\"apiUrl\": \"https://127.0.0.1:1/api.json\"}";
    auto file = folder.path() / "--cloud=planted.json";
    std::ofstream(file) << arriving.toJSON();
    auto run = world->runAlertextWith({ "--request-id", "--cloud=planted.json", "--", file.string() });
    EXPECT_EQ(run.exitCode, 0) << world->errors();
    EXPECT_EQ(world->cloud->receivedCount("jarvo.m.push.msg.confirm"), 1u) << world->errors();
    EXPECT_EQ(recordIds(), (std::vector<std::string> { "--cloud=planted.json=" + arriving["pushRecordId"].stringValue() }));

    // A second file is refused, never read as an option.
    auto refused = world->runAlertextWith({ "--", file.string(), "--cloud=planted.json" });
    EXPECT_EQ(refused.exitCode, 64);
    EXPECT_NE(world->errors().find("one payload file at most"), std::string::npos) << world->errors();
}
