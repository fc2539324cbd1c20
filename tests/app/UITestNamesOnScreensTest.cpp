// Launched for UI tests, the app's screens of several features name their
// parts after the members that hold them, read from the screens as they
// are shown.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "features/account/login/JVLoginViewController.h"
#include "features/diagnostics/netdiag/JVNetworkDiagnoViewController.h"
#include "features/diagnostics/netdiag/devtools/JVDebugAlertViewController.h"
#include "features/diagnostics/uitest/JVUIAutoTester.h"
#include "features/home/nohome/JVHomeIndexEmptyController.h"
#include "features/messages/center/JVMessageCenterViewController.h"
#include "features/scene/edit/JVEditSceneViewController.h"
#include "features/scene/tab/JVSmartSceneIndexViewController.h"
#include "features/settings/JVSettingViewController.h"
#include "features/settings/feedback/FeedbackViewController.h"
#include "features/settings/voice/JVSpeechViewController.h"
#include "modulekit/JVModuleManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/api/JarvoApi.h"
#include "tests/support/TestSupport.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// Runs the app's UI-test mode within the test process and checks which accessibility identifiers
// the screens end up with. SetUp gives each run a fresh data root, defaults, module registry and
// key window, then starts the tester task. The test makes one screen after another the window's
// root and compares the names that identifiers() gathers from the view tree with a table. Clock,
// arguments, defaults and data root are shared by the whole process, so TearDown has to let
// pending work finish before it puts them back.
class UITestNamesOnScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before anything else is set up. From here on time moves only when the test
        // advances it, as TearDown does.
        clock = ManualClock::install();
        // Kept before the next line replaces it, so that TearDown can hand the old root back.
        m_previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((m_dir / "root").string());
        // Reset once the temporary data root is in place, not before it.
        NSUserDefaults::resetStandardUserDefaults();
        JVModuleManager::resetFramework();
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        // The arguments must be in place before the task starts. The run loop is then drained, so
        // that whatever the task queued is done before the first screen is made.
        ProcessInfo::processInfo()->setArguments(std::vector<std::string> { "kalvorsmart", "ui_auto_test" });
        JVUIAutoTesterTask().start();
        NSRunLoop::runUntilIdle();
    }
    void TearDown() override
    {
        // The hooks go first, while the window and its screens still exist.
        JVUIAutoTest::unhook();
        window->setRootViewController(nullptr);
        // The screens asked a cloud that is not there: their failures, and the
        // alerts they show, end here rather than in a later test.
        NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, 10.0);
        // Posted only after the wait for open calls, because a call that fails late could still
        // put up an alert after this.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        NSRunLoop::runUntilIdle();
        // Manual time stands still by itself, so one second is stepped by hand to let short timed
        // work come due. The drain before it queues such work, the one after it runs it.
        clock->advance(1);
        NSRunLoop::runUntilIdle();
        window.reset();
        NSRunLoop::runUntilIdle();
        // A registered value answers when nothing is stored under the key, so later tests read the
        // switch as off.
        NSUserDefaults::registerDefaults(Value::dict({ { kAutoTestUITurnOnKey, false } }));
        NSUserDefaults::resetStandardUserDefaults();
        JVModuleManager::resetFramework();
        ProcessInfo::processInfo()->setArguments(std::vector<std::string> {});
        // Put back last: the defaults and modules above are still reset against the temporary
        // root.
        ProcessInfo::processInfo()->setDataRoot(m_previousRoot);
    }

    // Every identifier of the shown screen.
    std::set<std::string> identifiers() const
    {
        // A set, since only presence matters: views sharing an identifier collapse into one entry,
        // and so do those with an empty one.
        std::set<std::string> found;
        // A std::function because the lambda calls itself by name, and it captures by reference
        // for the same reason.
        std::function<void(UIView&)> walk = [&](UIView& view) {
            found.insert(view.accessibilityIdentifier());
            for (const auto& subview : view.subviews())
                walk(*subview);
        };
        // The walk starts at the window, so the views of the navigation controller around the
        // screen are visited too.
        walk(*window);
        return found;
    }

    std::shared_ptr<ManualClock> clock;
    testsupport::TempDir m_dir;
    std::string m_previousRoot;
    std::shared_ptr<UIWindow> window;
};

} // namespace

TEST_F(UITestNamesOnScreens, ScreensOfSeveralFeaturesNameTheirPartsAfterTheirMembers)
{
    // Without the hooks no member name would appear and each case below would fail for the same
    // reason, so the test stops here.
    ASSERT_TRUE(JVUIAutoTest::viewsHooked());
    // Members without an identifier of their own are named after the
    // member; one a developer set (the paging view's "scenepage_pages")
    // stays.
    struct Case {
        const char* name;
        // A factory rather than a finished screen: each one is built in the loop, when its turn
        // comes, and not while the table is filled.
        std::function<std::shared_ptr<UIViewController>()> make;
        // Names expected from the hooks, the member's name behind a fixed prefix: the member
        // tableView gives "JVUIAutoTest_Property_tableView".
        std::vector<std::string> named;
        // Identifiers set by hand, which must still be found after the hooks have run.
        std::vector<std::string> kept;
    } cases[] = {
        { "scene tab", [] { return std::make_shared<JVSmartSceneIndexViewController>(); },
            { "JVUIAutoTest_Property_segment", "JVUIAutoTest_Property_shadow" }, { "scenepage_pages", "scenepage_menu" } },
        { "scene editor", [] { return std::make_shared<JVEditSceneViewController>(); }, { "JVUIAutoTest_Property_tableView" }, {} },
        { "login", [] { return std::make_shared<JVLoginViewController>(); }, { "JVUIAutoTest_Property_apView" },
            { "login_login", "login_forget" } },
        { "settings", [] { return std::make_shared<JVSettingViewController>(); }, { "JVUIAutoTest_Property_tableView" }, {} },
        { "message centre", [] { return std::make_shared<JVMessageCenterViewController>(); }, { "JVUIAutoTest_Property_bottom" },
            { "message_tabs", "message_pages" } },
        // Every view a screen holds, not only one: the round control's
        // parts, the labels, the panels and the panels' own parts.
        { "voice control", [] { return std::make_shared<JVSpeechViewController>(); },
            { "JVUIAutoTest_Property_contentView", "JVUIAutoTest_Property_circleView", "JVUIAutoTest_Property_hintPanel",
                "JVUIAutoTest_Property_addDeskButton", "JVUIAutoTest_Property_hintLabel", "JVUIAutoTest_Property_helpTableView" },
            { "home_speech", "speech_guide", "speech_close" } },
        { "network diagnosis", [] { return std::make_shared<JVNetworkDiagnoViewController>(); },
            { "JVUIAutoTest_Property_startView", "JVUIAutoTest_Property_progressView", "JVUIAutoTest_Property_endView",
                "JVUIAutoTest_Property_iconView", "JVUIAutoTest_Property_tipLabel", "JVUIAutoTest_Property_doneLabel",
                "JVUIAutoTest_Property_domainLabel", "JVUIAutoTest_Property_progressBackView" },
            { "netdiag_start", "netdiag_upload" } },
        { "debug alert", [] { return std::make_shared<JVDebugAlertViewController>(); },
            { "JVUIAutoTest_Property_contentView", "JVUIAutoTest_Property_toolbar", "JVUIAutoTest_Property_lineView",
                "JVUIAutoTest_Property_titleLabel" },
            { "jv_agree", "jv_disagree" } },
        { "feedback", [] { return std::make_shared<FeedbackViewController>(JVFeedbackKey { "hd-1", 1 }); },
            { "JVUIAutoTest_Property_textWrap", "JVUIAutoTest_Property_scrollView" },
            { "feedback_text", "feedback_counter", "feedback_email", "feedback_send" } },
        { "home without homes", [] { return std::make_shared<JVHomeIndexEmptyController>(); },
            { "JVUIAutoTest_Property_loadingView", "JVUIAutoTest_Property_loadingContentView", "JVUIAutoTest_Property_errorView",
                "JVUIAutoTest_Property_loadingImageView", "JVUIAutoTest_Property_loadingLabel" },
            {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = c.make();
        // The screen is shown inside a navigation controller, as the root of its stack.
        window->setRootViewController(UINavigationController::initWithRootViewController(screen));
        // Layout is forced and the queue drained before names are read, so that views added in
        // either step are counted.
        window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
        auto found = identifiers();
        for (const auto& name : c.named)
            EXPECT_TRUE(found.contains(name)) << name;
        for (const auto& name : c.kept)
            EXPECT_TRUE(found.contains(name)) << name;
        // For the scene tab this completes the check on "scenepage_pages": the paging view must
        // not carry the generated name. The line runs for the other screens as well.
        EXPECT_FALSE(found.contains("JVUIAutoTest_Property_paging")) << "a hand-set identifier stays";
        // The window is emptied between cases, so a name left by one screen cannot satisfy the
        // next one's expectations.
        window->setRootViewController(nullptr);
        NSRunLoop::runUntilIdle();
    }
}
