// The beta invitation: the local rule (third check of a day, a four-day
// pause after declining) on the manual clock, the cloud's answer from the
// local cloud, and the invitation's decline and join.
#include <gtest/gtest.h>

#include "features/diagnostics/netdiag/beta/JVTestFlightImpl.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/AppResources.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/RecordedURLOpens.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudTestFlightCalls.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// The tests run the beta invitation on a wall clock they set themselves, with a local cloud that
// says whether a beta is open. Each check adds to a stored count for the day, and the invitation
// appears at the third check if the cloud has a beta. Declining stores a flag that stops the
// counting for four days, while joining opens the beta's page and stores no such flag. The
// counters live in a key-value store that outlasts a test, so they are cleared before and after
// each one. Noon keeps the steps of 60 seconds far from a UTC midnight.
constexpr double kNoonUtc = 1'700'049'600; // 2023-11-15 12:00 UTC

class BetaInvitationTest : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure())
            return;
        previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((dir.path() / "root").string());
        JVSLKVOperator::createKVInstance();
        NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
        // The shared configuration is dropped once the bundle is set, so the tests don't get one
        // made for another bundle.
        JVCustomConfig::resetSharedInstance();
        resources.emplace();
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setScale(1);
        UIApplication::setSharedApplication(nullptr);
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        clock->setWallTime(kNoonUtc);
        // The counters are cleared before the object under test is made, so it starts as on a
        // first launch.
        forget();
        beta = std::make_shared<JVTestFlightImpl>();
    }
    void TearDown() override
    {
        // An alert that a test left up is taken down while its window still exists, and the run
        // loop is drained so that the removal has finished before both are released.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        NSRunLoop::runUntilIdle();
        beta.reset();
        forget();
        window.reset();
        UIScreen::mainScreen()->reset();
        resources.reset();
        NSBundle::setMainBundle(nullptr);
        JVCustomConfig::resetSharedInstance();
        ProcessInfo::processInfo()->setDataRoot(previousRoot);
        ApiCloudFixture::TearDown();
    }
    // The store outlives a test: no test sees another's counters.
    static void forget()
    {
        // The count, the time and the declined flag belong together: if one were left behind, it
        // would change what the next test's first check does.
        JVSLKVOperator::removeValueForKeys({ JVTestFlightImpl::kCountKey, JVTestFlightImpl::kTimeKey, JVTestFlightImpl::kCancelKey });
    }
    // The flag is stored as a number and read as a boolean. When it is missing, the answer is
    // false.
    static bool declined() { return JVSLKVOperator::boolValueForKey_defaultValue(JVTestFlightImpl::kCancelKey, Value(false)).boolValue(); }
    std::int64_t count() { return JVSLKVOperator::integerValueForKey_defaultValue(JVTestFlightImpl::kCountKey, Value(0)).intValue(); }

    testsupport::TempDir dir;
    std::string previousRoot;
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<JVTestFlightImpl> beta;
    std::shared_ptr<UIWindow> window;
};

} // namespace

TEST_F(BetaInvitationTest, TheThirdCheckOfADayAndAFourDayPauseAfterDeclining)
{
    struct Step {
        const char* what;
        double advance; // seconds on the clock before the check
        bool declineBefore;
        bool shows;
        std::int64_t count;
    };
    // The time adds up from step to step. The last check that counted is "next day starts over";
    // from there 60 + 86,400 + 259,200 = 345,660 seconds pass, one minute more than four days
    // (345,600). That works only because checks made during the pause don't renew the stored time.
    // The fourth check of a day shows nothing either: the count has to be exactly three.
    for (const auto& s : std::vector<Step> {
             { "first check ever", 0, false, false, 1 },
             { "second the same day", 60, false, false, 2 },
             { "third the same day", 60, false, true, 3 },
             { "fourth the same day", 60, false, false, 4 },
             { "next day starts over", 86'400, false, false, 1 },
             { "declined: the same day changes nothing", 60, true, false, 1 },
             { "declined: a day later still nothing", 86'400, false, false, 1 },
             { "more than four days after the last check", 3 * 86'400, false, false, 1 },
             { "counts again the same day", 60, false, false, 2 },
             { "and the third shows", 60, false, true, 3 },
         }) {
        SCOPED_TRACE(s.what);
        clock->setWallTime(clock->wallNow() + s.advance);
        // The flag is set directly, which stands for a tap on the alert's decline button.
        if (s.declineBefore)
            JVSLKVOperator::setNumberValue(Value(1), JVTestFlightImpl::kCancelKey);
        // The call is itself the check and raises the count, so it may run only once in each step.
        EXPECT_EQ(beta->canShowTestFlightDialog(), s.shows);
        EXPECT_EQ(count(), s.count);
    }
    EXPECT_FALSE(declined()) << "the pause ended, the flag went";
}

TEST_F(BetaInvitationTest, TheCloudsBetaIsOfferedOnTheThirdCheckAndDeclined)
{
    auto config = JVCustomConfig::sharedInstance();
    ASSERT_TRUE(config);
    const std::string version = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue();
    auto answer = [&] {
        // An empty optional means no answer yet, which is different from the answer that no beta
        // is open.
        std::optional<std::pair<bool, std::string>> got;
        beta->requestNeedShowTestFlightWithCallback([&](bool isFlight, const std::string& url) { got = { isFlight, url }; },
            [&](const NSError& e) { ADD_FAILURE() << e.description(); });
        // The cloud's answer, bounded; the clock has no part in it.
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return got.has_value(); }, 30));
        // The "?" equals none of the expected addresses, so a missing answer also fails the
        // comparison.
        return got.value_or(std::pair<bool, std::string> { false, "?" });
    };
    EXPECT_EQ(answer(), std::make_pair(false, std::string()));
    EXPECT_FALSE(beta->cacheCanShowTestFlight());

    // The beta is opened for the running app's own identifier and version.
    cloud->testFlight().openBeta(config->appId(), version, "https://beta.kalvor.test/join/kalvorsmart");
    EXPECT_EQ(answer(), std::make_pair(true, std::string("https://beta.kalvor.test/join/kalvorsmart")));
    EXPECT_TRUE(beta->cacheCanShowTestFlight());

    const std::string title = jv_localized("jv_please_join_beta_app");
    // The two requests above did not raise the count, or the invitation would come up before the
    // third pass.
    for (int check = 1; check <= 3; ++check) {
        // The answer sets the cached flag again: the sign that the check is over.
        beta->setCacheCanShowTestFlight(false);
        beta->checkIfShowTestFlightDialog();
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return beta->cacheCanShowTestFlight(); }, 30));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(UITestDriver::findViewWithText(title) != nullptr, check == 3) << "check " << check;
    }
    // Showing the invitation is not declining it; the flag appears only after Cancel.
    EXPECT_FALSE(declined());
    clock->advance(0.6); // the alert's entrance
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
    clock->advance(0.6);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(declined()) << "declining starts the pause";
}

TEST_F(BetaInvitationTest, JoiningOpensTheSecurePageAndIsAskedAgainOnALaterDay)
{
    auto config = JVCustomConfig::sharedInstance();
    ASSERT_TRUE(config);
    const std::string version = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue();
    const std::string page = "https://beta.kalvor.test/join/kalvorsmart";
    testsupport::RecordedURLOpens opens;
    const std::string title = jv_localized("jv_please_join_beta_app");
    // One check, its cloud answer in: whether the invitation is up.
    auto check = [&] {
        // Waiting until the cloud's calls are answered makes a missing invitation a real result
        // and not just an early look.
        beta->checkIfShowTestFlightDialog();
        EXPECT_TRUE(callsAnswered());
        return UITestDriver::findViewWithText(title) != nullptr;
    };
    // The clock moves twice: once so that the alert has come in before the tap, and once so that
    // it has gone before the next check searches for its title.
    auto tap = [&](const std::string& text) {
        clock->advance(0.6); // the alert's entrance
        NSRunLoop::runUntilIdle();
        EXPECT_TRUE(UITestDriver::tapViewWithText(text)) << text;
        clock->advance(0.6);
        NSRunLoop::runUntilIdle();
    };
    auto nextDay = [&] { clock->setWallTime(clock->wallNow() + 86'400); };

    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(check()) << "no beta open, check " << n;

    // A new day starts the count over, whatever the three checks above have added to it.
    nextDay();
    cloud->testFlight().openBeta(config->appId(), version, page);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(check(), n == 3) << "check " << n;
    tap(jv_localized("jv_testflight_join"));
    EXPECT_EQ(opens.urls, std::vector<std::string> { page });
    EXPECT_FALSE(declined()) << "joining starts no pause";

    nextDay();
    // Joining is not remembered as an answer, so the third check of a later day asks again.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(check(), n == 3) << "asked again, check " << n;
    tap(jv_localized("jv_testflight_join"));
    EXPECT_EQ(opens.urls.size(), 2u);

    // An address that is not a secure page is never opened.
    nextDay();
    cloud->testFlight().openBeta(config->appId(), version, "http://beta.kalvor.test/join");
    // The invitation itself still appears for a plain http address. The refusal comes only at the
    // tap on join, so the number of opened pages stays at two.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(check(), n == 3) << "plain address, check " << n;
    tap(jv_localized("jv_testflight_join"));
    EXPECT_EQ(opens.urls.size(), 2u);
}
