// The Wi-Fi password limit explained where it is met: a refused edit on
// either Wi-Fi step raises the limit's alert, which says why it stands
// below the 63 characters Wi-Fi allows, in each language.

#include <gtest/gtest.h>

#include "features/pairing/flow/JVPairingNewStepViews.h"
#include "features/pairing/flow/JVPairingStepViews.h"
#include "foundation/localization/JVLocalizedCount.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// Every piece of state set here through a static or shared object, such as the screen, location
// status and preferred languages, outlives a test, so TearDown puts each back.
struct WifiPasswordLimitReason : ::testing::Test {
    void SetUp() override
    {
        clock = ManualClock::install();
        resources.emplace();
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        // Allowed, so no location alert covers the fields.
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
    }
    void TearDown() override
    {
        // Alerts go first, while the window and the manual clock they are closed with still exist;
        // the resources go last, after the window that may draw from them.
        closeAlerts();
        window.reset();
        NSRunLoop::runUntilIdle();
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
        NSLocale::setPreferredLanguages(std::nullopt);
        UIScreen::mainScreen()->reset();
        resources.reset();
    }
    void closeAlerts()
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        // Time moves only by hand here, so a dismissal that takes time needs this second before
        // the run loop is drained.
        clock->advance(1);
        NSRunLoop::runUntilIdle();
    }
    bool shows(const std::string& text) { return UITestDriver::findViewWithText(text) != nullptr; }

    std::shared_ptr<ManualClock> clock;
    // Optional so that loading and release happen at chosen points in SetUp and TearDown.
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
};

} // namespace

TEST_F(WifiPasswordLimitReason, EitherStepsLimitAlertSaysWhyInEachLanguage)
{
    struct Case {
        const char* language;
        const char* reasonPart;
    } cases[] = { { "en", "fewer than the 63 Wi-Fi allows" }, { "zh-Hans", "\u5c11\u4e8e Wi-Fi \u5141\u8bb8\u7684 63 \u4e2a" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before the texts are looked up and the views are made, so expected and shown wording
        // share one language.
        NSLocale::setPreferredLanguages(std::vector<std::string> { c.language });
        const std::string limit = jv_localizedCount("jv_config_dev_pwd_length_over_access", 58);
        const std::string reason = jv_localizedCount("jv_config_dev_pwd_length_reason", 58);
        // The expected texts come from the app's own lookup, so this literal fragment is what pins
        // the wording; a mismatch ends the test before any view is built.
        ASSERT_NE(reason.find(c.reasonPart), std::string::npos) << reason;
        EXPECT_NE(reason.find("58"), std::string::npos) << "the limit is named in the reason too";

        auto older = JVAActivatorWiFiPasswordView::make();
        // 64 + 603 = 667, so the step fills the screen below its top 64 points.
        older->setFrame(CGRect::make(0, 64, 375, 603));
        window->addSubview(older);
        NSRunLoop::runUntilIdle();
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("input_wifi_password"));
        // One character past the limit of 58: the field must keep the first 58 and drop the last.
        ASSERT_TRUE(UITestDriver::typeText(std::string(59, 'k')));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(older->password(), std::string(58, 'k'));
        EXPECT_TRUE(shows(limit)) << UITestDriver::viewDump();
        EXPECT_TRUE(shows(reason)) << "the older step says why";
        older->removeFromSuperview();
        // An alert left open would let the newer step's checks pass on the older step's texts.
        closeAlerts();

        auto newer = JVAActivatorNewWiFiPdView::make();
        newer->setFrame(CGRect::make(0, 64, 375, 603));
        window->addSubview(newer);
        // Raised by a direct call with the limit, without typing.
        newer->showMaxPasswordLengthAlertView(58);
        NSRunLoop::runUntilIdle();
        EXPECT_TRUE(shows(limit));
        EXPECT_TRUE(shows(reason)) << "the newer step says why";
        newer->removeFromSuperview();
        closeAlerts();
    }
}
