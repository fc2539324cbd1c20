// The APM's uploads reaching the local cloud: the sealed log call, the
// records in order under their session, and what a refusal leaves.

#include <algorithm>

#include "features/diagnostics/analytics/JarvoSmartAPM.h"
#include "features/diagnostics/analytics/JarvoSmartAPMEvent.h"
#include "features/diagnostics/analytics/JarvoSmartAPMLogServices.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/features/diagnostics/analytics/APMFixture.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tools/cloud/CloudAnalyticsCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudFault.h"

namespace {

// Sends events and page changes through the running APM and checks the records a local cloud ends
// up holding. A test signs in or not, makes events, lets the APM's own work drain with
// JVAPM::waitUntilIdle, and then triggers an upload, either by resigning or by reaching twenty
// rows. The upload finishes while the run loop turns in waitForKept, and kept() reads back what
// the cloud stored. The data root is process-wide, so each test moves it into its own temporary
// directory and puts it back afterwards.
class JVAPMCloudTest : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        // A failed ASSERT inside the base SetUp returns only from that function. Without this
        // check the set-up would go on without a working cloud.
        if (HasFatalFailure())
            return;
        // The old root is saved before it is replaced, and the root changes before the reset and
        // the start, so that whatever they open by the data root lies in this test's directory.
        previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((dir / "root").string());
        resetAnalytics();
        JarvoSmartAPM::startAPM();
        JVAPM::waitUntilIdle();
    }

    void TearDown() override
    {
        // SetUp in reverse: the analytics are reset while the root still points at the temporary
        // directory, and the cloud goes last.
        resetAnalytics();
        ProcessInfo::processInfo()->setDataRoot(previousRoot);
        ApiCloudFixture::TearDown();
    }

    std::vector<CloudAnalyticsCalls::Record> kept() { return CloudAnalyticsCalls::records(*cloud); }

    // Turns the run loop for at most 20 seconds and returns whether the condition came true. It
    // accepts more than `count` records, so a test that needs an exact number checks the size
    // itself.
    bool waitForKept(std::size_t count)
    {
        // The cloud can hold the records before the client has dealt with the answer, so the wait
        // also asks that no upload is running.
        return NSRunLoop::runUntil([&] { return kept().size() >= count && !JVAPMRemoteService::isUploading(); }, 20.0);
    }

    static void resign()
    {
        // Waits for the APM's reaction to the notification, not for the cloud's answer. A caller
        // still has to turn the run loop, as waitForKept does.
        NSNotificationCenter::defaultCenter().post(UIApplicationWillResignActiveNotification);
        JVAPM::waitUntilIdle();
    }

    // A member is destroyed after TearDown has run, so the directory still exists while the
    // analytics are reset.
    testsupport::TempDir dir;
    std::string previousRoot;
};

TEST_F(JVAPMCloudTest, EventsArriveInOrderUnderOneSessionOnResign)
{
    signIn("uid-apm");
    for (int i = 0; i < 5; ++i)
        JarvoSmartAPMEvent::sendEvent("step" + std::to_string(i), Value::dict({ { "i", i } }));
    // Draining first gives the zero below its meaning: all five events have been handled, and five
    // rows alone start no upload.
    JVAPM::waitUntilIdle();
    EXPECT_EQ(cloud->receivedCount(JarvoSmartAPM::kApiName), 0u);
    resign();
    ASSERT_TRUE(waitForKept(5));
    auto records = kept();
    ASSERT_EQ(records.size(), 5u);
    // The index ties order and content together: records[3] must carry the tag "step3" and the
    // attribute i = 3.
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
    // Five rows travel in one call, not one call each.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].path, "/log.json");
    EXPECT_EQ(calls[0].body.find("step0"), std::string::npos);
    // The Backup table may be emptied a little after the records show up in the cloud. The result
    // of this wait is ignored because the next line checks the same thing.
    NSRunLoop::runUntil([] { return JVAPMStore::shared()->count(JVAPMStore::Table::Backup) == 0; }, 5.0);
    EXPECT_EQ(JVAPMStore::shared()->count(JVAPMStore::Table::Backup), 0u);
}

// The page name is the part after a class name's single underscore, so this controller is recorded
// as "HomePage".
class JVAPMCloudTest_HomePage : public UIViewController {
    JV_CLASS(JVAPMCloudTest_HomePage, UIViewController)
};

class JVAPMCloudTest_LampPanel : public UIViewController {
    JV_CLASS(JVAPMCloudTest_LampPanel, UIViewController)
};

// From a screen the user opens to the cloud's store: each page left is a
// page view with its time on screen, under the signed-in account.
TEST_F(JVAPMCloudTest, PagesTheUserLeavesReachTheCloudAsPageViews)
{
    signIn("uid-pages");
    // Page tracking starts before the window is shown, so that the first appearance of the home
    // page is seen.
    JarvoSmartAPMPageView::start();
    auto home = std::make_shared<JVAPMCloudTest_HomePage>();
    auto nav = UINavigationController::initWithRootViewController(home);
    auto window = std::make_shared<UIWindow>();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    // Pending appearance work must run before the clock moves, or the page would be timed from a
    // later moment than the one it was shown at.
    NSRunLoop::runUntilIdle();
    clock->advance(2.0);
    // The push takes HomePage off screen after 2.0 seconds. The pop further down does the same to
    // LampPanel after 3.5.
    nav->pushViewController(std::make_shared<JVAPMCloudTest_LampPanel>(), false);
    NSRunLoop::runUntilIdle();
    clock->advance(3.5);
    nav->popViewControllerAnimated(false);
    NSRunLoop::runUntilIdle();
    JVAPM::waitUntilIdle();
    // HomePage is on screen again by now but has not been left a second time, so two page views
    // are expected, not three.
    resign();
    ASSERT_TRUE(waitForKept(2));
    std::vector<std::pair<std::string, std::string>> pages;
    for (const auto& r : kept()) {
        // Other events may share the upload. Page views are picked out here and compared as a
        // whole list, so an extra or repeated one still fails.
        if (r.record["event"] != Value("PageView"))
            continue;
        EXPECT_EQ(r.uid, "uid-pages");
        EXPECT_EQ(r.session, JVAPM::sessionID());
        pages.emplace_back(r.record["eventTag"].stringValue(), r.record["attributes"]["duration"].stringValue());
    }
    EXPECT_EQ(pages, (std::vector<std::pair<std::string, std::string>> { { "HomePage", "2.0" }, { "LampPanel", "3.5" } }));
    // The store holds them too, by account and event id, for after the run.
    std::vector<std::string> storedPages;
    // Reads the stored documents directly, past the kept() helper. Each id is the account, a slash
    // and the event id.
    for (const auto& [id, body] : cloud->store().documents(CloudAnalyticsCalls::kStoreKind)) {
        if (body["record"]["event"] != Value("PageView"))
            continue;
        EXPECT_EQ(id, "uid-pages/" + body["record"]["eventID"].stringValue());
        EXPECT_EQ(body["uid"], Value("uid-pages"));
        EXPECT_EQ(body["session"], Value(JVAPM::sessionID()));
        storedPages.push_back(body["record"]["eventTag"].stringValue());
    }
    // Sorted because documents are listed by id, and the ids need not follow the order in which
    // the pages were left.
    std::sort(storedPages.begin(), storedPages.end());
    EXPECT_EQ(storedPages, (std::vector<std::string> { "HomePage", "LampPanel" }));
    // Comes after the checks, since taking the window down takes the home page off screen as well.
    window->setHidden(true);
}

// The app's own navigation controller class, as the navigation kit makes one.
class JVAPMCloudTest_Navigation : public UINavigationController {
    JV_CLASS(JVAPMCloudTest_Navigation, UINavigationController)
};

class JVAPMCloudTest_MeTab : public UIViewController {
    JV_CLASS(JVAPMCloudTest_MeTab, UIViewController)
};

// Switching tabs leaves the first tab's page; its navigation controller and
// the tab bar are containers, not pages, whatever their class.
TEST_F(JVAPMCloudTest, ContainersOfAnyClassAreNoPages)
{
    signIn("uid-tabs");
    JarvoSmartAPMPageView::start();
    // This class name has one underscore too, so a container wrongly taken for a page would show
    // up as "Navigation" in the list compared below.
    auto homeNav = std::make_shared<JVAPMCloudTest_Navigation>();
    homeNav->setViewControllers({ std::make_shared<JVAPMCloudTest_HomePage>() });
    auto meNav = std::make_shared<JVAPMCloudTest_Navigation>();
    meNav->setViewControllers({ std::make_shared<JVAPMCloudTest_MeTab>() });
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({ homeNav, meNav });
    auto window = std::make_shared<UIWindow>();
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    NSRunLoop::runUntilIdle();
    clock->advance(1.5);
    // Leaves HomePage after 1.5 seconds. Going back to index 0 leaves MeTab after 1.0, and
    // HomePage, shown again, is not left before the check.
    tabs->setSelectedIndex(1);
    NSRunLoop::runUntilIdle();
    clock->advance(1.0);
    tabs->setSelectedIndex(0);
    NSRunLoop::runUntilIdle();
    JVAPM::waitUntilIdle();
    resign();
    ASSERT_TRUE(waitForKept(2));
    std::vector<std::string> pages;
    for (const auto& r : kept())
        if (r.record["event"] == Value("PageView"))
            pages.push_back(r.record["eventTag"].stringValue() + " " + r.record["attributes"]["duration"].stringValue());
    EXPECT_EQ(pages, (std::vector<std::string> { "HomePage 1.5", "MeTab 1.0" }));
    window->setHidden(true);
}

TEST_F(JVAPMCloudTest, TwentyRowsUploadWithoutAResign)
{
    // Nothing here posts a resign: the number of waiting rows alone starts the upload.
    for (int i = 0; i < 20; ++i)
        JarvoSmartAPMEvent::sendEvent("t" + std::to_string(i), Value::dict());
    JVAPM::waitUntilIdle();
    ASSERT_TRUE(waitForKept(20));
    EXPECT_EQ(kept().size(), 20u);
    EXPECT_EQ(kept().front().uid, "") << "signed out, the records still go";
    // One call for all twenty rows. Had the upload begun at ten rows, there would have been two.
    EXPECT_EQ(cloud->receivedCount(JarvoSmartAPM::kApiName), 1u);
}

TEST_F(JVAPMCloudTest, ARefusedUploadKeepsTheRowsUntilTheNextTrigger)
{
    // The fault has to be in place before the resign that starts the call. It refuses one call,
    // and the next one goes through.
    cloud->injectFault(CloudFault::serverError(JarvoSmartAPM::kApiName, "SYSTEM_ERROR", "refused"));
    for (int i = 0; i < 3; ++i)
        JarvoSmartAPMEvent::sendEvent("kept" + std::to_string(i), Value::dict());
    resign();
    // A refused call leaves nothing to count in the cloud, so this waits for the call itself, and
    // for the client to finish with it before the Backup table is read.
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        return cloud->receivedCount(JarvoSmartAPM::kApiName) == 1 && !JVAPMRemoteService::isUploading();
    }, 20.0));
    EXPECT_TRUE(kept().empty());
    // The three rows were taken up for the upload and stay in Backup after the refusal, ready for
    // the next trigger.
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
