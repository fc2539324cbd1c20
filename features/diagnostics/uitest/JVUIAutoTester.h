#pragma once
// UI-test identifiers. Launched with "ui_auto_test", the app
// gives its views and images accessibility identifiers a UI-test driver
// can find; with the user default "kAutoTestUILongPressKey" also true, a
// long press on an accessible view shows its identifier; launched with
// "disable_animation", view animations are off from before main.
//
// The launch task (JVUIAutoTesterTask, of the module JVUIAutoTesterImpl)
// registers "kAutoTestUITurnOnKey" (true with "ui_auto_test") and installs
// the platform's hooks once (UIView's identifier and added-subview hooks,
// UIImage's load hook). Identifiers, worked out when read and then kept
// on the view (JVUIAutoTest::identifierFor):
//   - one set by hand without the prefix stays; a cell's is refreshed;
//   - a navigation bar: its top item's title;
//   - a label with text "JVUIAutoTest_Label_<text>"; an image view
//     "JVUIAutoTest_ImageView_<image id>" (or "image<tag>"); a button
//     "JVUIAutoTest_Button[_<title>][_<image id>]" (not the navigation
//     bar's own buttons), whose accessibility value becomes
//     "JVUIAutoTest_Button_<background image id>";
//   - inside a table or collection cell, the cell's
//     "JVUIAutoTest_TableCell_<reuse id>_<section>_<row>" (or
//     "JVUIAutoTest_CollectionCell_...");
//   - "JVUIAutoTest_Button", "JVUIAutoTest_", "JVUIAutoTest_null" and
//     "null" become "".
//   - a view its superview or a responder above it named, or holds in a
//     member its own class lists (UIInstanceNames, JV_INSTANCE_VARIABLES),
//     "JVUIAutoTest_Property_<name>", ahead of the rules by kind of view;
// An image's identifier is the last path component of the name or path
// it was loaded from.
//
// Thread-safety: main thread only (the task installs on the main queue).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modulekit/JVLaunchTaskProtocol.h"
#include "modulekit/JVModuleLaunchTaskRegisterProtocol.h"
#include "platform/foundation/NSObject.h"
#include "platform/uikit/gestures/UIGestureRecognizer.h"

class UIView;
class UIViewController;

inline constexpr const char* kAutoTestUITurnOnKey = "kAutoTestUITurnOnKey";
inline constexpr const char* kAutoTestUILongPressKey = "kAutoTestUILongPressKey";

class JVUIAutoTest : public NSObject, public UIGestureRecognizerDelegate {
    JV_CLASS(JVUIAutoTest, NSObject)
public:
    static std::shared_ptr<JVUIAutoTest> sharedInstance();

    // Installs the hooks when kAutoTestUITurnOnKey is true, at most once
    // each; the long press only when kAutoTestUILongPressKey is true too.
    static void hookImages();
    static void hookViews();
    // Takes the hooks away again (tests).
    static void unhook();
    static bool imagesHooked();
    static bool viewsHooked();

    // The identifier rule for `view` whose identifier is `identifier` now.
    static std::string identifierFor(UIView& view, const std::string& identifier);
    // The cell rule: the format of the cell `view` is, or "".
    static std::string labelForReuseView(const UIView& view);
    // The first view controller met up the responder chain from `view`.
    static std::shared_ptr<UIViewController> viewControllerOf(const UIView& view);
    // Whether a long press shows `view`'s identifier (labels, controls,
    // cells: what the platform makes accessibility elements).
    static bool isAccessibilityElement(const UIView& view);
    // Adds the long press to an accessible view that has none yet.
    static void addLongPress(const std::shared_ptr<UIView>& view);
    // The long press ended on `view`: a red border and an alert with its
    // identifier; OK puts the border back.
    static void showIdentifier(const std::shared_ptr<UIView>& view);

    // The long press runs beside every other recogniser, and waits for the
    // failure of those inside its view and of all but other long presses.
    std::optional<bool> gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&,
        UIGestureRecognizer&) override
    {
        return true;
    }
    std::optional<bool> gestureRecognizer_shouldRequireFailureOfGestureRecognizer(UIGestureRecognizer& recognizer,
        UIGestureRecognizer& other) override;
};

class JVUIAutoTesterTask : public NSObject, public JVLaunchTaskProtocol {
    JV_CLASS(JVUIAutoTesterTask, NSObject)
public:
    static unsigned long runMode() { return JVLaunchTaskProtocol::kRunModeMainAsync; }
    void start() override;
};

class JVUIAutoTesterImpl : public NSObject, public JVModuleLaunchTaskRegisterProtocol {
    JV_CLASS(JVUIAutoTesterImpl, NSObject)
public:
    std::optional<std::vector<std::string>> registLaunchTasks() override;
};

// What runs before main: animations off when the launch arguments hold
// "disable_animation" (also callable again, for tests). True when it did.
bool jv_uiAutoTestBeforeMain(const std::vector<std::string>& arguments);
