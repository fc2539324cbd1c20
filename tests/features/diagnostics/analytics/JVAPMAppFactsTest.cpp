// The app's facts for diagnostics: names from the bundle, the launch's
// length and date on the platform clock, the front screen.

#include <gtest/gtest.h>

#include "features/diagnostics/analytics/JVAPMAppFacts.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/TestSupport.h"

namespace {

// A named page type, so that the front screen's name can be told from the plain controller beneath
// it.
class FrontPage : public UIViewController {
    JV_CLASS(FrontPage, UIViewController)
};
JV_REGISTER_CLASS(FrontPage);

TEST(JVAPMAppFacts, NamesAndVersionsComeFromTheBundleElseUnknown)
{
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    EXPECT_EQ(JVAPMAppFacts::appName(), "Kalvor Smart");
    EXPECT_EQ(JVAPMAppFacts::bundleIdentifier(), "com.kalvor.smart");
    EXPECT_EQ(JVAPMAppFacts::appVersion(), "1.0.0");
    EXPECT_EQ(JVAPMAppFacts::buildVersion(), "1");
    testsupport::TempDir empty;
    // An empty directory offers no bundle information, so all four facts have to fall back.
    NSBundle::setMainBundle(NSBundle::bundleWithPath(empty.path().string()));
    for (const auto& fact : { JVAPMAppFacts::appName(), JVAPMAppFacts::bundleIdentifier(), JVAPMAppFacts::appVersion(),
             JVAPMAppFacts::buildVersion() })
        EXPECT_EQ(fact, "Unknown");
    // The main bundle is shared by the whole process and must not go on pointing at the temporary
    // directory.
    NSBundle::setMainBundle(nullptr);
}

TEST(JVAPMAppFacts, TheLaunchLastsFromTheLoadToTheTurnAfterItFinished)
{
    auto clock = ManualClock::install(1'700'000'000.0);
    // The launch date is written in the default time zone; in UTC, 1,700,000,000 seconds is
    // 2023-11-14 22:13:20.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::UTC());
    JVAPMAppFacts::markLoaded();
    EXPECT_EQ(JVAPMAppFacts::launchDate(), "2023-11-14 22:13:20");
    clock->advance(0.84);
    EXPECT_EQ(JVAPMAppFacts::appStartTimeConsuming(), "0.00 s") << "not finished yet";
    NSNotificationCenter::defaultCenter().post(UIApplicationDidFinishLaunchingNotification);
    // The length is taken in the run loop turn after the notice, so the loop has to run before it
    // is read. The clock stands still meanwhile, which keeps it at 0.84.
    NSRunLoop::runUntilIdle();
    EXPECT_NEAR(JVAPMAppFacts::startLoadTime(), 0.84, 1e-9);
    EXPECT_EQ(JVAPMAppFacts::appStartTimeConsuming(), "0.84 s");
    // A later notice (another launch object) changes nothing.
    clock->advance(5);
    // The clock now stands 5.84 s after the load, so measuring again would show.
    NSNotificationCenter::defaultCenter().post(UIApplicationDidFinishLaunchingNotification);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(JVAPMAppFacts::appStartTimeConsuming(), "0.84 s");
    EXPECT_EQ(JVAPMAppFacts::launchDate(), "2023-11-14 22:13:20");
    // Removes the process-wide zone so that later tests don't inherit UTC.
    NSTimeZone::setDefaultTimeZone(std::nullopt);
}

TEST(JVAPMAppFacts, TheFrontScreenTrafficAndExceptionKind)
{
    EXPECT_EQ(JVAPMAppFacts::dataTraffic(), "0 bytes (0 bytes\u2191 / 0 bytes\u2193)");
    auto window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
    auto nav = std::make_shared<UINavigationController>();
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    // Pushed over another controller, so the expected name proves that the top of the stack is
    // reported, not the navigation controller or its root.
    nav->pushViewController(std::make_shared<FrontPage>(), false);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(JVAPMAppFacts::getCurrentVc(), "FrontPage");
    window->setHidden(true);
    JVAPMAppFacts::setExcptionType(3);
    EXPECT_EQ(JVAPMAppFacts::excptionType(), 3u);
    // The kind is static state and would otherwise carry over into later tests.
    JVAPMAppFacts::setExcptionType(0);
}

} // namespace
