// The rating prompt's day counting and deciding on the manual clock, with
// the counters in a key-value store of the test's own: the first day,
// three days in a row, two activations on one day, a skipped day, the
// 75-day interval at its boundary, a clock set back, and the two answers
// to the satisfaction prompt.
#include <gtest/gtest.h>

#include "features/settings/JVAppCommentUtil.h"
#include "features/settings/JVSettingsKeys.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/app/SKStoreReviewController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"
#include "tests/support/TestSupport.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

constexpr double kDay = 86400;
// 2023-11-14 22:13:20 UTC; its day starts at 2023-11-14 00:00:00 UTC.
constexpr double kStart = 1'700'000'000.0;
// kStart lies 80000 seconds into this day, which leaves 6400 before UTC midnight. Small advances
// in the tests rely on that room to stay within one day.
constexpr double kStartDay = 1'699'920'000.0;

// The clock, the data root, the stored counters and the util are all shared by the process, so
// each test starts from cleared state and TearDown clears it again.
class SettingsComment : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = ManualClock::install(kStart);
        previousRoot = ProcessInfo::processInfo()->dataRoot();
        // The root moves before the defaults are reset and the key-value store is created, so that
        // both work in this test's folder.
        ProcessInfo::processInfo()->setDataRoot((dir / "root").string());
        NSUserDefaults::resetStandardUserDefaults();
        JVSLKVOperator::createKVInstance();
        JVSLKVOperator::removeValueForKeys({ JVSettingsKeys::kCommentLastAlertDate, JVSettingsKeys::kCommentLastOpenedDate,
            JVSettingsKeys::kCommentContinuous });
        util = JVAppCommentUtil::sharedInstance();
        util->reset();
        SKStoreReviewController::resetRequests();
    }

    void TearDown() override
    {
        // Alerts still showing would reach into the next test. The run loop is drained so that
        // their removal happens while this test's state is in place.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        NSRunLoop::runUntilIdle();
        util->reset();
        // The keys go while the data root still points at the test's folder; after the next step a
        // removal could touch the previous one.
        JVSLKVOperator::removeValueForKeys({ JVSettingsKeys::kCommentLastAlertDate, JVSettingsKeys::kCommentLastOpenedDate,
            JVSettingsKeys::kCommentContinuous });
        ProcessInfo::processInfo()->setDataRoot(previousRoot);
        NSUserDefaults::resetStandardUserDefaults();
    }

    // One activation at the clock's time, counted where the app counts it.
    void activate()
    {
        bool counted = false;
        DispatchQueue::global()->async([&] {
            util->countContinusOpened();
            // Queued only after the counting has returned, so the counters are final once the flag
            // is seen, and the flag is set on the main queue rather than the worker's.
            DispatchQueue::main()->async([&] { counted = true; });
        });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return counted; }, 10.0));
    }

    // These three read the key-value store, not the util, so the tests check what was really
    // stored.
    std::int64_t counter() { return JVSLKVOperator::integerValueForKey(JVSettingsKeys::kCommentContinuous).intValue(); }
    double lastAlert() { return JVSLKVOperator::doubleValueForKey(JVSettingsKeys::kCommentLastAlertDate).doubleValue(); }
    double lastOpened() { return JVSLKVOperator::doubleValueForKey(JVSettingsKeys::kCommentLastOpenedDate).doubleValue(); }

    testsupport::TempDir dir;
    std::string previousRoot;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<JVAppCommentUtil> util;
};

// The flag follows the counter as it stood before the activation. On the fourth step the old
// counter is 2, so the flag is set while the counter becomes 3. After a skipped day the old
// counter is 3, so the flag stays set although the counter falls to 1; the next activation sees 1
// and clears it.
TEST_F(SettingsComment, DaysOfUseCountAsTheRulesSay)
{
    // Each step: days moved since the last one, then the counter and flag after activating.
    struct Step {
        // A fraction moves within a day: 0.01 is 864 seconds. The three such steps add 2592
        // seconds, under the 6400 left before midnight, so they never cross into a new day.
        double advanceDays;
        std::int64_t counter;
        bool conform;
        const char* why;
    } steps[] = {
        { 0, 1, false, "first activation ever" },
        { 0.01, 1, false, "again the same day: unchanged" },
        { 1, 2, false, "second day in a row" },
        { 1, 3, true, "third day: the old counter was 2" },
        { 0.01, 3, true, "same day again keeps the flag" },
        { 2, 1, true, "a skipped day resets, yet this activation still saw 3" },
        { 0.01, 1, false, "the next activation that day sees 1" },
        { 1, 2, false, "a new streak" },
    };
    for (const auto& step : steps) {
        clock->advance(step.advanceDays * kDay);
        activate();
        EXPECT_EQ(counter(), step.counter) << step.why;
        EXPECT_EQ(util->isConformDailyOpen(), step.conform) << step.why;
    }
}

TEST_F(SettingsComment, FirstActivationStartsTheIntervalAndStoresTheUtcDay)
{
    activate();
    // No prompt was shown, yet the alert date is set: the first activation serves as the start of
    // the waiting interval. The opening date is cut down to the start of its UTC day.
    EXPECT_EQ(lastAlert(), kStart);
    EXPECT_EQ(lastOpened(), kStartDay);
    // The difference counts day boundaries, not elapsed time: one second across midnight gives 1,
    // while 86399 seconds inside one day give 0.
    EXPECT_EQ(JVAppCommentUtil::dayDiffFromDate(kStartDay + 86399, kStartDay + 86400), 1);
    EXPECT_EQ(JVAppCommentUtil::dayDiffFromDate(kStartDay, kStartDay + 86399), 0);
}

// Adds a key window, a fixed screen size and the app's resources, which the tests that show alerts
// and look up their buttons work with.
class SettingsCommentPrompt : public SettingsComment {
protected:
    void SetUp() override
    {
        SettingsComment::SetUp();
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        resources.emplace();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        SettingsComment::TearDown();
        // The base TearDown has asked the alerts to go; a further second lets timed work still
        // pending finish while the window and resources exist.
        clock->advance(1);
        NSRunLoop::runUntilIdle();
        window.reset();
        resources.reset();
        UIScreen::mainScreen()->reset();
    }
    std::shared_ptr<UIWindow> window;
    std::optional<testsupport::ScopedAppResources> resources;
};

TEST_F(SettingsCommentPrompt, ThePromptComesOnlyAfterMoreThanSeventyFiveDays)
{
    // Each round ends a day later, so the activation after the loop falls on the fourth day in a
    // row. It sees an old counter of 3, which sets the flag.
    for (int day = 0; day < 3; ++day) {
        activate();
        clock->advance(kDay);
    }
    // Three days in a row; the interval began at the first activation.
    activate();
    ASSERT_TRUE(util->isConformDailyOpen());
    double began = lastAlert();
    ASSERT_EQ(began, kStart);

    // The interval is 75 * 86400 = 6480000 seconds and must be exceeded, not just reached. The
    // prompting case comes last because it overwrites the stored date that the others are measured
    // against.
    struct Case {
        double at;
        bool prompts;
        const char* why;
    } cases[] = {
        { began + 6'480'000 - 1, false, "a second before" },
        { began + 6'480'000, false, "exactly at the interval" },
        { began - 10, false, "a clock set back before the last prompt" },
        { began + 6'480'001, true, "one second after" },
    };
    for (const auto& c : cases) {
        clock->setWallTime(c.at);
        util->alertCommentDialogIfNeed();
        NSRunLoop::runUntilIdle();
        // A prompt is recognised by the stored date having moved, so the check does not depend on
        // finding the alert on screen.
        EXPECT_EQ(lastAlert() != began, c.prompts) << c.why;
    }
    EXPECT_EQ(lastAlert(), began + 6'480'001) << "the prompt's time is stored before it shows";
}

TEST_F(SettingsCommentPrompt, TheCheckNotificationDecidesTwoSecondsLater)
{
    for (int day = 0; day < 3; ++day) {
        activate();
        clock->advance(kDay);
    }
    activate();
    // The last prompt is put ten seconds beyond the interval, and four days in a row have set the
    // flag. With both conditions met, only the delay holds the decision back.
    JVSLKVOperator::setNumberValue(Value(clock->wallNow() - 6'480'010), JVSettingsKeys::kCommentLastAlertDate);
    double before = lastAlert();
    NSNotificationCenter::defaultCenter().post(JVSettingsKeys::kAppCommentCheckNotification);
    clock->advance(1.9);
    EXPECT_EQ(lastAlert(), before) << "not yet";
    // 1.9 + 0.2 = 2.1 seconds, just past the two-second delay.
    clock->advance(0.2);
    EXPECT_NE(lastAlert(), before);
}

TEST_F(SettingsCommentPrompt, SatisfiedAsksThePlatformForAReviewOnly)
{
    // Shown directly, without the day and interval conditions, so this test covers only what the
    // answer leads to.
    util->showSatisfactionAlert();
    clock->advance(0.5);
    ASSERT_TRUE(UITestDriver::findViewWithText("Yes, I like it"));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Yes, I like it"));
    clock->advance(0.5);
    // SetUp resets the request count, so 1 means this tap asked exactly once.
    EXPECT_EQ(SKStoreReviewController::requestCount(), 1u);
    EXPECT_FALSE(UITestDriver::findViewWithText("Send feedback")) << "no alert of our own";
}

TEST_F(SettingsCommentPrompt, DissatisfiedOffersFeedbackInstead)
{
    util->showSatisfactionAlert();
    clock->advance(0.5);
    ASSERT_TRUE(UITestDriver::tapViewWithText("Not really"));
    clock->advance(0.5);
    EXPECT_TRUE(UITestDriver::findViewWithText("Send feedback"));
    // The review request belongs to the satisfied answer alone; here the count stays where SetUp
    // left it.
    EXPECT_EQ(SKStoreReviewController::requestCount(), 0u);
}

} // namespace
