/*
 * Builds alerts and action sheets through the block-based helpers, shows them on a real window and
 * taps their buttons by title. Handlers are filed by button index, and a tap passes through the
 * alert's proxy delegate, which tells the app's own delegate first and then runs the stored block.
 * Presentation and dismissal take time on a manual clock, so it has to be advanced after each show
 * and tap before results are read. The cases centre on the cancel button, whose title, position
 * and handler follow rules of their own.
 */
#include <gtest/gtest.h>

#include "foundation/blocks/UIAlertControllerBlocksKit.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/ScopedLanguage.h"
#include "tests/support/TestSupport.h"

namespace {

// An empty controller that serves as the window's root, so alerts have something to be presented
// from.
struct Screen : UIViewController { };

// The app's own delegate: hears every message before the handlers run.
struct RealDelegate : JVAlertViewRealDelegate {
    // Not owned and not checked for null: it must be set before the alert is shown, and the vector
    // must outlive the last tap.
    std::vector<std::string>* log { nullptr };
    void alertView_clickedButtonAtIndex(UIAlertController&, long index) override
    {
        log->push_back("delegate clicked " + std::to_string(index));
    }
    void alertView_didDismissWithButtonIndex(UIAlertController&, long index) override
    {
        log->push_back("delegate dismissed " + std::to_string(index));
    }
};

// Gives each test a key window with an empty root screen, plus helpers that pair an action with
// the clock time it needs.
struct BlockAlertsTest : ::testing::Test {
    void SetUp() override
    {
        // Installed before any window exists, so that presentations are timed by this clock from
        // the start.
        clock = ManualClock::install();
        UIApplication::setSharedApplication(nullptr);
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        screen = std::make_shared<Screen>();
        window->setRootViewController(screen);
    }
    void TearDown() override { window->setRootViewController(nullptr); }

    // Presents with animation; the second that follows lets it finish, so that the buttons can be
    // tapped.
    void show(const std::shared_ptr<UIAlertController>& alert)
    {
        screen->presentViewController(alert, true);
        clock->advance(1);
    }
    void tap(std::string_view title)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so later checks
        // may fail as a consequence.
        ASSERT_TRUE(UITestDriver::tapViewWithText(title)) << title;
        clock->advance(1);
    }
    std::vector<std::string> titles(const UIAlertController& alert) const
    {
        std::vector<std::string> out;
        for (const auto& a : alert.actions())
            out.push_back(a->title().value_or("<none>"));
        return out;
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<Screen> screen;
};

} // namespace

TEST_F(BlockAlertsTest, ButtonsRunTheirHandlersAfterTheRealDelegate)
{
    std::vector<std::string> log;
    auto real = std::make_shared<RealDelegate>();
    real->log = &log;
    auto alert = bk_alertViewWithTitle_message("Remove device?", "It leaves every scene.");
    jv_delegate(*alert)->setRealDelegate(real);
    // -1 means that the alert has no cancel button yet.
    EXPECT_EQ(bk_cancelButtonIndex(*alert), -1);
    // A missing title falls back to "Cancel". The returned value is the button's index, 0 here
    // because it is added first.
    EXPECT_EQ(bk_setCancelButtonWithTitle_handler(*alert, std::nullopt, [&] { log.push_back("cancel"); }), 0);
    EXPECT_EQ(bk_addButtonWithTitle_handler(*alert, "Remove", [&] { log.push_back("remove"); }), 1);
    EXPECT_EQ(bk_setDestructiveButtonWithTitle_handler(*alert, "Reset", nullptr), 2);
    EXPECT_EQ(titles(*alert), (std::vector<std::string> { "Cancel", "Remove", "Reset" }));
    EXPECT_EQ(bk_cancelButtonIndex(*alert), 0);
    EXPECT_EQ(alert->actions()[2]->style(), UIAlertActionStyle::Destructive);
    // This block is called after the real delegate's own dismissal message, as the last entry of
    // the log checked below shows.
    jv_delegate(*alert)->setJv_didDismissBlock([&](UIAlertController&, long index) {
        log.push_back("dismissed " + std::to_string(index));
    });

    show(alert);
    tap("Remove");
    // The full order for one tap at index 1: delegate click, the button's handler, delegate
    // dismissal, dismissal block.
    EXPECT_EQ(log, (std::vector<std::string> { "delegate clicked 1", "remove", "delegate dismissed 1", "dismissed 1" }));
    EXPECT_FALSE(screen->presentedViewController());

    // A button without a handler still reports its dismissal.
    log.clear();
    // The same alert is shown a second time; its buttons, delegate and dismissal block are still
    // in place after the first dismissal.
    show(alert);
    tap("Reset");
    EXPECT_EQ(log, (std::vector<std::string> { "delegate clicked 2", "delegate dismissed 2", "dismissed 2" }));
}

TEST_F(BlockAlertsTest, HandlersAreStoredPerIndexAndReplaceable)
{
    auto alert = bk_alertViewWithTitle("Rename");
    // An alert made from a title alone has an empty message, not an absent one.
    EXPECT_EQ(alert->message(), std::optional<std::string>(""));
    std::vector<std::string> ran;
    long ok = bk_addButtonWithTitle_handler(*alert, "OK", [&] { ran.push_back("first"); });
    EXPECT_TRUE(bk_handlerForButtonAtIndex(*alert, ok));
    // Replaces the block after the button was made. The tap must therefore look the handler up by
    // index when it happens, not keep the one given at creation.
    bk_setHandler_forButtonAtIndex(*alert, [&] { ran.push_back("second"); }, ok);
    show(alert);
    tap("OK");
    EXPECT_EQ(ran, (std::vector<std::string> { "second" }));

    bk_setHandler_forButtonAtIndex(*alert, nullptr, ok);
    // A null handler clears the entry, and an index that was never used, such as 7, reads as empty
    // in the same way.
    EXPECT_FALSE(bk_handlerForButtonAtIndex(*alert, ok));
    EXPECT_FALSE(bk_handlerForButtonAtIndex(*alert, 7));
}

TEST_F(BlockAlertsTest, TheCancelBlockAddsACancelButtonOnlyToAlerts)
{
    struct Case {
        const char* name;
        bool sheet;
        bool hadCancel;
        std::vector<std::string> titles;
        long cancelIndex;
    } cases[] = {
        { "alert without cancel", false, false, { "Other", "Cancel" }, 1 },
        { "alert with cancel", false, true, { "Keep", "Other" }, 0 },
        // The block waits at index -1, as the platform keeps it.
        { "sheet without cancel", true, false, { "Other" }, -1 },
        { "sheet with cancel", true, true, { "Keep", "Other" }, 0 },
    };
    for (const auto& c : cases) {
        auto alert = c.sheet ? bk_actionSheetWithTitle("Share") : bk_alertViewWithTitle("Share");
        // Added before "Other", so an existing cancel button holds index 0. Without one, the
        // cancel block adds its button last, at index 1.
        if (c.hadCancel)
            bk_setCancelButtonWithTitle_handler(*alert, "Keep", nullptr);
        bk_addButtonWithTitle_handler(*alert, "Other", nullptr);
        int ran = 0;
        // On an alert this adds a missing cancel button; on a sheet it only stores the block, so
        // the titles stay as they were.
        bk_setCancelBlock(*alert, [&] { ++ran; });
        EXPECT_EQ(titles(*alert), c.titles) << c.name;
        EXPECT_EQ(bk_cancelButtonIndex(*alert), c.cancelIndex) << c.name;
        // For the sheet without a cancel button this looks up index -1, so -1 has to work as a key
        // and not only as a sign for "none". ASSERT guards the call of the block below.
        ASSERT_TRUE(bk_handlerForButtonAtIndex(*alert, c.cancelIndex)) << c.name;
        bk_cancelBlock(*alert)();
        EXPECT_EQ(ran, 1) << c.name;
        bk_setCancelBlock(*alert, nullptr);
        EXPECT_FALSE(bk_cancelBlock(*alert)) << c.name << ": a null block removes the handler";
        // Clearing the block leaves the button itself, including one that setting the block had
        // added.
        EXPECT_EQ(titles(*alert), c.titles) << c.name;
    }
}

TEST_F(BlockAlertsTest, ASecondCancelTitleKeepsTheFirstButton)
{
    auto alert = bk_alertViewWithTitle("Leave home?");
    int first = 0, second = 0;
    EXPECT_EQ(bk_setCancelButtonWithTitle_handler(*alert, "No", [&] { ++first; }), 0);
    bk_addButtonWithTitle_handler(*alert, "Leave", nullptr);
    // The second call returns the existing index 0 and drops the title "Not now", but its handler
    // replaces the first one. Tapping "No" therefore runs only the second.
    EXPECT_EQ(bk_setCancelButtonWithTitle_handler(*alert, "Not now", [&] { ++second; }), 0);
    EXPECT_EQ(titles(*alert), (std::vector<std::string> { "No", "Leave" }));
    show(alert);
    tap("No");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(BlockAlertsTest, TappingOutsideASheetRunsItsCancelHandler)
{
    auto sheet = bk_actionSheetWithTitle(std::nullopt);
    std::vector<std::string> ran;
    bk_addButtonWithTitle_handler(*sheet, "Camera", [&] { ran.push_back("camera"); });
    // An empty title falls back to "Cancel" just as a missing one does. The button comes after
    // "Camera", so its index is 1.
    bk_setCancelButtonWithTitle_handler(*sheet, "", [&] { ran.push_back("cancel"); });
    EXPECT_EQ(titles(*sheet), (std::vector<std::string> { "Camera", "Cancel" }));
    show(sheet);
    // The point lies near the window's top left corner, outside the sheet. No button is hit, yet
    // the dismissal counts as a cancel.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 10, 10 }));
    clock->advance(1);
    EXPECT_EQ(ran, (std::vector<std::string> { "cancel" }));
}

TEST_F(BlockAlertsTest, TheOneCallAlertShowsAndReportsTheButton)
{
    struct Case {
        const char* name;
        std::optional<std::string> cancel;
        std::vector<std::string> others;
        std::vector<std::string> titles;
        const char* tapped;
        long index;
    } cases[] = {
        { "no buttons at all", std::nullopt, {}, { "Dismiss" }, "Dismiss", 0 },
        { "empty cancel title", "", {}, { "Dismiss" }, "Dismiss", 0 },
        { "others only", std::nullopt, { "Retry", "Help" }, { "Retry", "Help" }, "Help", 1 },
        { "cancel and others", "Close", { "Retry" }, { "Close", "Retry" }, "Retry", 1 },
    };
    for (const auto& c : cases) {
        // Starts at -2 because 0 and up are button indexes and -1 stands for no cancel button; a
        // handler that never ran stays recognisable.
        long dismissedWith = -2;
        // This call presents the alert itself, on the window's root screen, so the test only
        // advances the clock and does not use show.
        auto alert = bk_showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_handler("Offline",
            "The hub does not answer.", c.cancel, c.others,
            [&](UIAlertController&, long index) { dismissedWith = index; });
        clock->advance(1);
        EXPECT_EQ(screen->presentedViewController(), alert) << c.name;
        EXPECT_EQ(titles(*alert), c.titles) << c.name;
        // Also clears the screen for the next case, which could not be presented over an alert
        // still showing.
        tap(c.tapped);
        EXPECT_EQ(dismissedWith, c.index) << c.name;
        EXPECT_FALSE(screen->presentedViewController()) << c.name;
    }
}

TEST_F(BlockAlertsTest, AnAlertGoneBeforeItsButtonRanIsLeftAlone)
{
    std::weak_ptr<UIAlertController> weak;
    std::weak_ptr<JVAlertViewDelegate> proxy;
    // Works as a probe: the handler holds a copy, so the use count tells whether the handler still
    // exists.
    auto captured = std::make_shared<int>(0);
    {
        // The only strong reference to the alert ends with this block. If a button or handler held
        // the alert in turn, the cycle would keep all of them alive.
        auto alert = bk_alertViewWithTitle("Gone");
        bk_addButtonWithTitle_handler(*alert, "OK", [captured] { ++*captured; });
        weak = alert;
        proxy = jv_delegate(*alert);
    }
    EXPECT_TRUE(weak.expired()) << "the buttons do not keep their alert";
    EXPECT_TRUE(proxy.expired());
    // One owner is left, the test's own pointer, so the copy inside the handler has been
    // destroyed.
    EXPECT_EQ(captured.use_count(), 1) << "the handlers went with it";
}

TEST_F(BlockAlertsTest, FallbackTitlesReadInTheUsersLanguage)
{
    // The main bundle is global, so the old one is kept and put back at the end for the tests that
    // follow.
    const auto saved = NSBundle::mainBundle();
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    struct Case {
        const char* language;
        const char* cancel;
        const char* dismiss;
    } cases[] = {
        { "en-US", "Cancel", "Dismiss" },
        { "zh-Hans-CN", "取消", "关闭" },
    };
    for (const auto& c : cases) {
        // Applies for one pass of the loop only; both alerts must be built and read before it goes
        // out of scope.
        testsupport::ScopedLanguage language(c.language);
        auto alert = bk_alertViewWithTitle("Offline");
        bk_setCancelButtonWithTitle_handler(*alert, std::nullopt, nullptr);
        EXPECT_EQ(titles(*alert), (std::vector<std::string> { c.cancel })) << c.language;
        // With no titles at all the single button takes the "Dismiss" text of the current
        // language. A null handler is accepted here.
        auto shown = bk_showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_handler("Offline", "",
            std::nullopt, {}, nullptr);
        clock->advance(1);
        EXPECT_EQ(titles(*shown), (std::vector<std::string> { c.dismiss })) << c.language;
        // Finds the button by its translated title and dismisses the alert before the next
        // language is tried.
        tap(c.dismiss);
    }
    NSBundle::setMainBundle(saved);
}
