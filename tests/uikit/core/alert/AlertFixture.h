#pragma once
// Alerts over a plain key window on a 375 × 667 screen, on the manual clock.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "foundation/localization/JVLanguageLoader.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/view/UIKeyboard.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"
#include "tests/support/TestSupport.h"
#include "tests/uikit/core/UIKitCoreFixture.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewWindow.h"
#include "uikit/core/alert/JVAlertViewWindowObserver.h"

namespace alert_test {

struct AlertTest : uikit_core_test::UIKitCoreTest {
    void SetUp() override
    {
        UIKitCoreTest::SetUp();
        UIKeyboard::reset();
        UIKeyboard::setHeight(216);
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setSafeAreaInsets({});
        UIScreen::mainScreen()->setScale(1);
        appResources.emplace();
        window = keyWindow();
        // Windows of alerts an earlier test let go are forgotten on the
        // observer's next look; take that look now, so no test sees them.
        JVAlertViewWindowObserver::sharedInstance()->lastWindow();
    }
    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        for (auto& alert : kept)
            alert->dismiss();
        settle();
        window.reset();
        UIKeyboard::reset();
        appResources.reset();
        UIKitCoreTest::TearDown();
    }
    // Lets springs and queued steps finish.
    void settle(double seconds = 0.6)
    {
        clock->advance(seconds);
        NSRunLoop::runUntilIdle();
        clock->advance(0.01);
        NSRunLoop::runUntilIdle();
    }
    static std::vector<std::shared_ptr<UIWindow>> visibleAlertWindows()
    {
        std::vector<std::shared_ptr<UIWindow>> out;
        for (auto& w : UIWindow::windows())
            if (w->isKindOfClass(JVAlertViewWindow::kClassName))
                out.push_back(w);
        return out;
    }
    static std::vector<std::string> buttonTitles(const JVAlertView& alert)
    {
        std::vector<std::string> out;
        for (auto& b : alert.alertBtns())
            out.push_back(b->currentTitle().value_or(""));
        return out;
    }

    std::shared_ptr<UIWindow> window;
    std::optional<testsupport::ScopedAppResources> appResources;
    // Alerts a test keeps past its end (flagged to survive remove-all).
    std::vector<std::shared_ptr<JVAlertView>> kept;
};

} // namespace alert_test
