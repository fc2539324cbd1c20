#pragma once
// UITestDriver: plays a person at the screen for tests (and UI-test
// runs): touches at points, taps on views found by accessibility
// identifier or visible text, drags and pinches, and typing into the
// first responder. Touches go through the windows' hit testing and
// gesture recognizers exactly like real input.
//
//   ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("login_account"));
//   ASSERT_TRUE(UITestDriver::typeText("user@example.com"));
//   ASSERT_TRUE(UITestDriver::tapViewWithText("Log in"));
//
// It also runs an app in-process and headless, as the window runner
// would, but on the test's clock:
//
//   auto clock = ManualClock::install();
//   ASSERT_TRUE(UITestDriver::launchApplication("SampleAppDelegate"));
//   ASSERT_TRUE(UITestDriver::tapViewWithText("Devices"));
//   UITestDriver::advanceClock(1);
//   EXPECT_NE(UITestDriver::viewDump().find("Lamp"), std::string::npos);
//   UITestDriver::saveScreenshot(dir / "devices.png");
//   UITestDriver::terminateApplication();
//
// Moves in drags and pinches are spread over time: with a ManualClock
// installed the driver advances it between moves; otherwise the moves
// carry the real clock's time.
//
// Thread-safety: main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/geometry/CGRect.h"

class UIApplication;
class UITouch;
class UIView;
class UIWindow;

class UITestDriver {
public:
    // Screen coordinates throughout.
    static Status tapAtPoint(CGPoint point, int tapCount = 1);
    // The error code of a tap whose touch something else would take (or
    // that a container taking no touches keeps from the view).
    static constexpr long kTouchesTakenElsewhere = 4;
    // Taps the view's centre; fails when it is not on screen, hidden or
    // covered by something that would take the touch.
    static Status tapView(const UIView& view);
    // Where tapView would touch the view (screen coordinates), or why it
    // would not.
    static Result<CGPoint> tapPointOfView(const UIView& view);
    // The same for a point of the view (its own coordinates), such as a
    // link inside a text.
    static Result<CGPoint> tapPointOfView(const UIView& view, CGPoint local);
    static Status tapView(const UIView& view, CGPoint local);
    static Status tapViewWithAccessibilityIdentifier(std::string_view identifier);
    static Status tapViewWithText(std::string_view text);

    // Visible windows are searched front to back; hidden views are skipped.
    static std::shared_ptr<UIView> findViewWithAccessibilityIdentifier(std::string_view identifier);
    static std::shared_ptr<UIView> findViewWithText(std::string_view text);
    // The view a screen reader names so: an icon-only control's label.
    static std::shared_ptr<UIView> findViewWithAccessibilityLabel(std::string_view label);
    // Every visible view that matches, front-most first.
    static std::vector<std::shared_ptr<UIView>> findViewsMatching(const std::function<bool(const UIView&)>& match);
    // Every visible view showing the text (or so named), front-most first.
    static std::vector<std::shared_ptr<UIView>> findViewsWithText(std::string_view text);
    static std::vector<std::shared_ptr<UIView>> findViewsWithAccessibilityLabel(std::string_view label);

    // A touch held down, moved and lifted step by step, stamped now or at
    // the given time (CACurrentMediaTime's scale): a finger's course
    // planned ahead keeps its own times however late it is delivered.
    static Result<std::shared_ptr<UITouch>> touchDown(CGPoint point);
    static Result<std::shared_ptr<UITouch>> touchDown(CGPoint point, double timestamp);
    static void touchMove(const std::shared_ptr<UITouch>& touch, CGPoint point);
    static void touchMove(const std::shared_ptr<UITouch>& touch, CGPoint point, double timestamp);
    static void touchUp(const std::shared_ptr<UITouch>& touch);
    static void touchUp(const std::shared_ptr<UITouch>& touch, double timestamp);
    static Status drag(CGPoint from, CGPoint to, int steps = 10, double seconds = 0.2);
    // Two fingers either side of `center`, from one distance apart to another.
    static Status pinch(CGPoint center, double fromDistance, double toDistance, int steps = 10, double seconds = 0.3);

    // Keyboard input for the key window's first responder.
    static Status typeText(std::string_view text);
    static Status pressReturn();
    static Status deleteBackward();
    // Fails as typeText does when nothing takes text.
    static Status checkTakesText();

    // The app: its delegate made by class name, launched, and run until
    // its launch settled. Fails when the class is unknown or an app is
    // already running here.
    static Result<std::shared_ptr<UIApplication>> launchApplication(std::string_view delegateClassName,
        const Value& launchOptions = {});
    // Terminates the app launched here and forgets it (and its delegate).
    static void terminateApplication();
    // Moves the installed ManualClock; fails when the real clock runs.
    static Status advanceClock(double seconds);
    // Runs until the main queue is idle and nothing animates on screen.
    static bool waitForIdle(double timeoutSeconds = 5);
    // Every visible window, back to front, as ViewTreeDump text.
    static std::string viewDump(bool visibleOnly = true);
    static Status saveScreenshot(const std::filesystem::path& path, double scale = 0);

private:
    static void wait(double seconds);
};
