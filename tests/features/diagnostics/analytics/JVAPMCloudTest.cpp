// The APM's uploads reaching the local cloud: the sealed log call, the
// records in order under their session, and what a refusal leaves.

#include "features/diagnostics/analytics/JarvoSmartAPM.h"
#include "features/diagnostics/analytics/JarvoSmartAPMEvent.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "tests/features/diagnostics/analytics/APMFixture.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tools/cloud/CloudAnalyticsCalls.h"
#include "tools/cloud/CloudFault.h"

namespace {

class JVAPMCloudTest : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        if (HasFatalFailure())
            return;
        previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((dir / "root").string());
        resetAnalytics();
        JarvoSmartAPM::startAPM();
        JVAPM::waitUntilIdle();
    }

    void TearDown() override
    {
        resetAnalytics();
        ProcessInfo::processInfo()->setDataRoot(previousRoot);
        ApiCloudFixture::TearDown();
    }

    std::vector<CloudAnalyticsCalls::Record> kept() { return CloudAnalyticsCalls::records(*cloud); }

    bool waitForKept(std::size_t count)
    {
        return NSRunLoop::runUntil([&] { return kept().size() >= count && !JVAPMRemoteService::isUploading(); }, 20.0);
    }

    static void resign()
    {
        NSNotificationCenter::defaultCenter().post(UIApplicationWillResignActiveNotification);
        JVAPM::waitUntilIdle();
    }

    testsupport::TempDir dir;
    std::string previousRoot;
};

TEST_F(JVAPMCloudTest, EventsArriveInOrderUnderOneSessionOnResign)
{
    signIn("uid-apm");
    for (int i = 0; i < 5; ++i)
        JarvoSmartAPMEvent::sendEvent("step" + std::to_string(i), Value::dict({ { "i", i } }));
    JVAPM::waitUntilIdle();
    EXPECT_EQ(cloud->receivedCount(JarvoSmartAPM::kApiName), 0u);
    resign();
    ASSERT_TRUE(waitForKept(5));
    auto records = kept();
    ASSERT_EQ(records.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(records[i].uid, "uid-apm");
        EXPECT_EQ(records[i].session, JVAPM::sessionID());
        EXPECT_EQ(records[i].record["event"], Value("Event"));
        EXPECT_EQ(records[i].record["eventTag"], Value("step" + std::to_string(i)));
        EXPECT_EQ(records[i].record["attributes"]["i"], Value(i));
        EXPECT_EQ(records[i].record["infos"]["env"], Value("Release"));
    }
    // The call went to the log path, sealed, never in plain form.
    auto calls = cloud->receivedCalls(JarvoSmartAPM::kApiName);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].path, "/log.json");
    EXPECT_EQ(calls[0].body.find("step0"), std::string::npos);
    NSRunLoop::runUntil([] { return JVAPMStore::shared()->count(JVAPMStore::Table::Backup) == 0; }, 5.0);
    EXPECT_EQ(JVAPMStore::shared()->count(JVAPMStore::Table::Backup), 0u);
}

TEST_F(JVAPMCloudTest, TwentyRowsUploadWithoutAResign)
{
    for (int i = 0; i < 20; ++i)
        JarvoSmartAPMEvent::sendEvent("t" + std::to_string(i), Value::dict());
    JVAPM::waitUntilIdle();
    ASSERT_TRUE(waitForKept(20));
    EXPECT_EQ(kept().size(), 20u);
    EXPECT_EQ(kept().front().uid, "") << "signed out, the records still go";
    EXPECT_EQ(cloud->receivedCount(JarvoSmartAPM::kApiName), 1u);
}

TEST_F(JVAPMCloudTest, ARefusedUploadKeepsTheRowsUntilTheNextTrigger)
{
    cloud->injectFault(CloudFault::serverError(JarvoSmartAPM::kApiName, "SYSTEM_ERROR", "refused"));
    for (int i = 0; i < 3; ++i)
        JarvoSmartAPMEvent::sendEvent("kept" + std::to_string(i), Value::dict());
    resign();
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        return cloud->receivedCount(JarvoSmartAPM::kApiName) == 1 && !JVAPMRemoteService::isUploading();
    }, 20.0));
    EXPECT_TRUE(kept().empty());
    EXPECT_EQ(JVAPMStore::shared()->count(JVAPMStore::Table::Backup), 3u);
    resign();
    ASSERT_TRUE(waitForKept(3));
    // The API client reports the refused call through the event road too;
    // those records come along with the kept ones, which arrive once each.
    std::vector<std::string> tags;
    for (const auto& r : kept())
        if (r.record["eventTag"].stringValue().starts_with("kept"))
            tags.push_back(r.record["eventTag"].stringValue());
    EXPECT_EQ(tags, (std::vector<std::string> { "kept0", "kept1", "kept2" }));
}

} // namespace
