// What callers can make the local cloud keep is bounded in count and age:
// QR login tokens asked for without a session, panel log reports, who
// signed which upload address, and the state kept per cloud outside it.

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Dispatch.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudMeTabCalls.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudQRLogins.h"

namespace {

// The tests' starting moment, in seconds; adding i / 1000 therefore spaces entries a millisecond
// apart and gives them a clear order of age.
constexpr double kStart = 1.8e9;

class CloudBoundsTest : public CloudTestFixture { };

} // namespace

TEST(CloudQRLoginsBound, TokensAreCappedAndForgottenALifetimeAfterExpiry)
{
    CloudQRLogins logins;
    std::string first = logins.issue("Pad 0", kStart);
    std::string last;
    // Together with the first token this issues one more than the cap, so exactly one has to go.
    // With a cap of 3 it would be Pad 0 to Pad 3, with Pad 0 dropped.
    for (std::size_t i = 1; i <= CloudQRLogins::kMaxWaiting; ++i)
        last = logins.issue("Pad " + std::to_string(i), kStart + double(i) / 1000);
    EXPECT_EQ(logins.waitingCount(), CloudQRLogins::kMaxWaiting);
    EXPECT_FALSE(logins.info(first, kStart + 1)) << "the oldest made room";
    EXPECT_EQ(logins.info(last, kStart + 1)->applicationName, "Pad " + std::to_string(CloudQRLogins::kMaxWaiting));

    // Expired, a token still says so for a while, then it is forgotten.
    double expired = kStart + CloudQRLogins::kLifetime + 1;
    (void)logins.issue("Late pad", expired);
    // A token was issued just before at the same late time, which gives the list a chance to drop
    // old ones; the expired token must survive that and be answered as Expired.
    EXPECT_EQ(logins.confirm(last, "uid-ann", expired), CloudQRLogins::Outcome::Expired);
    (void)logins.issue("Later pad", kStart + 2 * CloudQRLogins::kLifetime + 1);
    // The late pad's token is exactly one lifetime old at this point and still counts, while those
    // from the start are about two lifetimes old and are gone.
    EXPECT_EQ(logins.waitingCount(), 2u) << "only the two tokens made after the others' expiry";
}

TEST(CloudUploadOwnersBound, OwnersAreKeptForALifetimeAndCapped)
{
    LocalCloud cloud;
    ASSERT_TRUE(cloud.start());
    CloudMeTabCalls& meTab = cloud.meTab();
    meTab.recordUpload("avatar/first.png", "uid-ann", kStart);
    // The limit is inclusive: at exactly one lifetime the owner is still known, and a second later
    // it is not.
    EXPECT_EQ(meTab.uploaderOf("avatar/first.png", kStart + CloudMeTabCalls::kUploadOwnerLifetime), "uid-ann");
    EXPECT_FALSE(meTab.uploaderOf("avatar/first.png", kStart + CloudMeTabCalls::kUploadOwnerLifetime + 1));

    for (std::size_t i = 1; i <= CloudMeTabCalls::kMaxUploadOwners; ++i)
        meTab.recordUpload("avatar/" + std::to_string(i) + ".png", "uid-bob", kStart + double(i) / 1000);
    EXPECT_EQ(meTab.uploadOwnerCount(), CloudMeTabCalls::kMaxUploadOwners);
    EXPECT_FALSE(meTab.uploaderOf("avatar/first.png", kStart + 1)) << "the oldest made room";
    EXPECT_EQ(meTab.uploaderOf("avatar/2.png", kStart + 1), "uid-bob");

    // A single new record is enough to clear the old ones; no lookup of them is made in between.
    meTab.recordUpload("avatar/next-day.png", "uid-bob", kStart + CloudMeTabCalls::kUploadOwnerLifetime + 10);
    EXPECT_EQ(meTab.uploadOwnerCount(), 1u) << "the day-old ones went";
}

TEST_F(CloudBoundsTest, PanelLogReportsKeepTheLatestWithinTheirLifetimeOnTheCloudsClock)
{
    // The manual clock goes in before signing in, so the session and the cloud's own time both
    // start from kStart.
    auto clock = ManualClock::install(kStart);
    signIn();
    // The report's own occurTime is the same for all of them, so the order and age tested below
    // can come only from the time at which the cloud kept each one.
    auto reportData = [](const std::string& uiid) {
        return Value::dict({ { "logType", "ui_download_time" },
            { "log", Value::dict({ { "elapsed_time", 12000.5 }, { "network_type", "WIFI" }, { "uiid", uiid } }) },
            { "occurTime", 1.7e12 } });
    };
    // A failed ASSERT inside this lambda leaves only the lambda; the test goes on to the checks
    // after it.
    auto report = [&](const std::string& uiid) {
        auto reply = client->call("jarvo.m.log.report", "1.0", Value::dict({ { "data", reportData(uiid) } }));
        ASSERT_TRUE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
    };
    // The list is filled to its cap directly, without a client call for each entry, as ui-0
    // onwards. The one report sent through the client is then the entry too many and pushes out
    // ui-0.
    for (std::size_t i = 0; i < CloudPanelCalls::kMaxLogReports; ++i)
        CloudPanelCalls::keepLogReport(cloud, reportData("ui-" + std::to_string(i)), cloud.now());
    report("one more");
    auto logs = CloudPanelCalls::reportedLogs(cloud);
    ASSERT_EQ(logs.size(), CloudPanelCalls::kMaxLogReports);
    EXPECT_EQ(logs.front()["log"]["uiid"].stringValue(), "ui-1") << "the oldest made room";
    EXPECT_EQ(logs.back()["log"]["uiid"].stringValue(), "one more");

    // Moving the clock a minute past the lifetime ages every kept report at once, and the next
    // report then leaves only itself.
    clock->setWallTime(kStart + CloudPanelCalls::kLogReportLifetime + 60);
    report("a week on");
    logs = CloudPanelCalls::reportedLogs(cloud);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["log"]["uiid"].stringValue(), "a week on");
}

TEST_F(CloudBoundsTest, AnotherCloudLeavesNoStateBehindWhenDestroyed)
{
    // The count is compared with this starting value rather than with zero, because the fixture
    // has a cloud of its own.
    std::size_t held = CloudPanelCalls::cloudsHeld();
    {
        LocalCloud other;
        ASSERT_TRUE(other.start());
        EXPECT_EQ(CloudPanelCalls::cloudsHeld(), held + 1);
        // Stopping is not the end of the check: the count is read again only after the closing
        // brace, when the second cloud has been destroyed.
        other.stop();
    }
    EXPECT_EQ(CloudPanelCalls::cloudsHeld(), held);
}
