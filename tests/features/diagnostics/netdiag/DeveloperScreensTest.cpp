// The developer settings screens in a headless window: a screen drawn from
// row dictionaries (rows left out, headers that keep their order, footers),
// each row type with its stored value, its bound property and the method it
// reports to, taps through the test driver, a text taller than its row,
// the cancel button only when presented, the share screen's sheet, the
// release helper's empty screen and the launch debug alert.
#include <gtest/gtest.h>

#include "features/diagnostics/netdiag/devtools/JVBaseSettingsViewController.h"
#include "features/diagnostics/netdiag/devtools/JVDebugAlertViewController.h"
#include "features/diagnostics/netdiag/devtools/JVDebugCells.h"
#include "features/diagnostics/netdiag/devtools/JVReleaseHelper.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/share/UIActivityViewController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"

namespace {

// Holds the images that the two snapshot comparisons, developer_settings and debug_alert, are
// checked against.
constexpr const char* kDevReferences = "tests/features/diagnostics/netdiag/reference";

// A developer screen as a brand would write one; what its rows call is logged.
class JVTestDeveloperSettings : public JVBaseSettingsViewController {
    JV_CLASS(JVTestDeveloperSettings, JVBaseSettingsViewController)
public:
    // Kept in call order, because some tests check which of two calls came first.
    std::vector<std::string> calls;
    // The rows name these in "bindStatus" as debugX and host, and the values arrive through
    // setDebugX and setHost.
    Value debugX, host;

    Value cellDataSource() override
    {
        using V = Value;
        // The outer array holds sections and the inner ones rows. The middle section has only a
        // hidden row and is dropped, so the actions are section 1 on screen, with rows 0 to 5 in
        // the order written here.
        return V::Array {
            V::Array {
                V::dict({ { "cellType", 1 }, { "name", "Open QQ login" }, { "key", "DEBUG_OPEN_QQ_LOGIN" },
                    { "bindStatus", "debugX" }, { "statusDidChanged", "switchChanged:" } }),
                V::dict({ { "cellType", 3 }, { "name", "Host" }, { "key", "DEBUG_HOST" }, { "bindStatus", "host" },
                    { "placeholder", "api.example.com" }, { "keyboardType", 3 } }),
            },
            V::Array { V::dict({ { "cellType", 4 }, { "name", "Hidden" }, { "display", false } }) },
            V::Array {
                V::dict({ { "cellType", 2 }, { "name", "Dot, no arrow" }, { "showArrow", false }, { "showRedDot", true },
                    { "statusDidChanged", "tapped:" } }),
                V::dict({ { "cellType", 2 }, { "name", "No arrow entry" }, { "showRedDot", true } }),
                V::dict({ { "cellType", 2 }, { "name", "Hardware log" }, { "showArrow", true }, { "detailText", "3 files" },
                    { "pushVC", "JVReleaseHWLogSettingsViewController" }, { "statusDidChangedWithCell", "tappedCell:" } }),
                V::dict({ { "cellType", 4 }, { "name", "Version" }, { "detailText", "1.2.0 (88)" } }),
                V::dict({ { "cellType", 5 }, { "status", "first notes" }, { "height", 200 }, { "statusDidChanged", "notes:" } }),
                V::dict({ { "cellType", 2 }, { "name", "Unknown method" }, { "statusDidChanged", "nobodyHome:" } }),
            },
        };
    }
    // One more header than there are sections left, to show that headers are matched to the
    // sections on screen and not to those in the data.
    Value sectionHeaderDataSource() override { return Value::Array { Value("Switches"), Value("Actions and notes"), Value("Unused") }; }
    Value sectionFooterDataSource() override { return Value::Array { Value("Stored in the standard user defaults") }; }
    Value rightNavItemDataSource() override
    {
        // This method name has no colon, so it is called without an argument, unlike those of the
        // rows.
        return Value::Array { Value::dict({ { "name", "Reload" }, { "statusDidChanged", "reloadTapped" } }) };
    }

    // Writes down what debugX holds at the moment of the call. That is how the log tells whether
    // the row's method runs before or after the bound property changes.
    void switchChanged(const Value& v) { calls.push_back("switch " + v.stringValue() + " bound " + debugX.stringValue()); }
    // Logs as well as stores, so that loading a saved value and changing it later both leave a
    // trace.
    void setDebugX(const Value& v) { debugX = v; calls.push_back("bind " + v.stringValue()); }
    void setHost(const Value& v) { host = v; }
    void tapped(const Value& v) { calls.push_back(v.isNil() ? "tapped nil" : "tapped value"); }
    // Rows using "statusDidChangedWithCell" hand over the cell itself instead of its value; any
    // other kind of object would be logged as "?".
    void tappedCell(const std::shared_ptr<NSObject>& cell)
    {
        auto action = std::dynamic_pointer_cast<JVDebugActionCell>(cell);
        calls.push_back("cell " + (action ? action->name() : std::string("?")));
    }
    void notes(const Value& v) { calls.push_back("notes " + v.stringValue()); }
    void reloadTapped() { calls.push_back("reload"); }
};
JV_REGISTER_CLASS(JVTestDeveloperSettings);
// Rows name their methods as text, so a method can be reached only under a name registered here.
// "nobodyHome:" is left out on purpose, and the setters are listed because bound properties go
// through them.
JV_REGISTER_SELECTOR(JVTestDeveloperSettings, "switchChanged:", &JVTestDeveloperSettings::switchChanged);
JV_REGISTER_SELECTOR(JVTestDeveloperSettings, "setDebugX:", &JVTestDeveloperSettings::setDebugX);
JV_REGISTER_SELECTOR(JVTestDeveloperSettings, "setHost:", &JVTestDeveloperSettings::setHost);
JV_REGISTER_SELECTOR(JVTestDeveloperSettings, "tapped:", &JVTestDeveloperSettings::tapped);
JV_REGISTER_SELECTOR(JVTestDeveloperSettings, "tappedCell:", &JVTestDeveloperSettings::tappedCell);
JV_REGISTER_SELECTOR(JVTestDeveloperSettings, "notes:", &JVTestDeveloperSettings::notes);
JV_REGISTER_SELECTOR(JVTestDeveloperSettings, "reloadTapped", &JVTestDeveloperSettings::reloadTapped);

// Two notes rows over a text taller than either.
class JVTestNotesSettings : public JVBaseSettingsViewController {
    JV_CLASS(JVTestNotesSettings, JVBaseSettingsViewController)
public:
    // Forty short lines, several times the height of 100 that the rows give them.
    static std::string longText()
    {
        std::string text;
        for (int line = 1; line <= 40; ++line)
            text += "line " + std::to_string(line) + "\n";
        return text;
    }
    // The rows differ only in "scrollToBottom", so a different starting position can come from
    // nothing else.
    Value cellDataSource() override
    {
        return Value::Array { Value::Array {
            Value::dict({ { "cellType", 5 }, { "status", longText() }, { "height", 100 }, { "scrollToBottom", true } }),
            Value::dict({ { "cellType", 5 }, { "status", longText() }, { "height", 100 } }),
        } };
    }
};
JV_REGISTER_CLASS(JVTestNotesSettings);

// Builds a window and a navigation controller without a display, under a clock that moves only
// when told. Tests show a screen, call settle, and then read frames or tap.
class DeveloperScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        // Time stands still between calls of settle, so delays and animations end at the same
        // point in each run.
        clock = ManualClock::install(1'700'000'000.0);
        previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((dir.path() / "root").string());
        NSUserDefaults::resetStandardUserDefaults();
        UIScreen::mainScreen()->reset();
        // The frames compared below and the reference images depend on this size, on a scale of 1
        // and on there being no safe area.
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setSafeAreaInsets({});
        UIScreen::mainScreen()->setScale(1);
        // Set up before any view exists and released in TearDown only after the window and the
        // controllers are gone.
        resources.emplace();
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        // An empty screen sits at the bottom, so whatever a test pushes is second and gets an
        // ordinary back item.
        root = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(root);
        settle();
    }
    void TearDown() override
    {
        // Several tests end with a screen still presented. It is dismissed and settled while the
        // window is there, before the objects under it are released.
        if (root->presentedViewController())
            root->dismissViewControllerAnimated(false);
        settle();
        window.reset();
        root.reset();
        resources.reset();
        UIScreen::mainScreen()->reset();
        NSUserDefaults::resetStandardUserDefaults();
        ProcessInfo::processInfo()->setDataRoot(previousRoot);
    }
    // Moves the clock far enough for pending animations, 0.6 seconds by default, and runs what is
    // due. The second, short step picks up work that the first run scheduled, and layout comes
    // last so that frames are current when a test reads them.
    void settle(double seconds = 0.6)
    {
        clock->advance(seconds);
        NSRunLoop::runUntilIdle();
        clock->advance(0.01);
        NSRunLoop::runUntilIdle();
        // TearDown also uses the fixture around the window's release, so layout asks for a window
        // first.
        if (window)
            window->layoutIfNeeded();
    }
    // The screen is first in a navigation controller of its own, and that is what makes it a
    // presented screen with a cancel button.
    std::shared_ptr<JVTestDeveloperSettings> present()
    {
        auto screen = std::make_shared<JVTestDeveloperSettings>();
        root->presentViewController(JVNavigationController::initWithRootViewController(screen), false, nullptr);
        settle();
        return screen;
    }
    // Gives null when the row's cell is of another class, so callers assert before using it. The
    // section comes first here, while the index path below takes the row first.
    template<class Cell, class Screen> std::shared_ptr<Cell> cellAt(Screen& screen, long section, long row)
    {
        auto path = NSIndexPath::indexPathForRow_inSection(row, section);
        // A table holds cells only for rows near the visible part, so the row is scrolled into
        // view before its cell is asked for.
        screen.tableView()->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
        settle();
        return std::dynamic_pointer_cast<Cell>(screen.tableView()->cellForRowAtIndexPath(path));
    }

    testsupport::TempDir dir;
    std::shared_ptr<ManualClock> clock;
    std::string previousRoot;
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVNavigationController> root;
};

} // namespace

TEST(DeveloperCells, TheFactoryKnowsFiveTypes)
{
    // Types 0 and 6 sit just outside the known range and must give neither a class name nor a
    // cell.
    const std::vector<std::pair<long, std::optional<std::string>>> types {
        { 1, "JVDebugBoolCell" }, { 2, "JVDebugActionCell" }, { 3, "JVDebugTextFieldCell" }, { 4, "JVDebugLabelCell" },
        { 5, "JVDebugTextViewCell" }, { 0, std::nullopt }, { 6, std::nullopt },
    };
    for (const auto& [type, name] : types) {
        EXPECT_EQ(JVDebugCellFactory::cellClassWithCellType(type), name) << type;
        auto cell = JVDebugCellFactory::debugCellWithCellType(type);
        EXPECT_EQ(cell != nullptr, name.has_value()) << type;
        if (cell) {
            // Cells are reused under their class name, so two types never share a reuse queue.
            EXPECT_EQ(cell->reuseIdentifier(), *name);
        }
    }
    // Only "status" is taken by key, and silently.
    auto cell = JVDebugCellFactory::debugCellWithCellType(1);
    // A value under another key is ignored: nothing is thrown and the status stays nil.
    cell->setValueForKey(Value("x"), "name");
    EXPECT_TRUE(cell->status().isNil());
    cell->setValueForKey(Value(true), "status");
    EXPECT_TRUE(cell->status().boolValue());
}

TEST_F(DeveloperScreensTest, SectionsHeadersAndFootersFollowTheData)
{
    auto screen = present();
    ASSERT_EQ(screen->cellArray().size(), 2u) << "the section of hidden rows is gone";
    EXPECT_EQ(screen->cellArray()[1].size(), 6u);
    // Headers keep their order: the second section takes the second header.
    ASSERT_EQ(screen->headerArray().size(), 3u);
    auto firstLabel = std::dynamic_pointer_cast<UILabel>(screen->headerArray()[0]->subviews().front());
    auto secondLabel = std::dynamic_pointer_cast<UILabel>(screen->headerArray()[1]->subviews().front());
    ASSERT_TRUE(firstLabel && secondLabel);
    EXPECT_EQ(firstLabel->text(), "Switches");
    EXPECT_EQ(secondLabel->text(), "Actions and notes");
    // The first header leaves 35 points above its text and later ones 10; the height of the header
    // is that gap, the label and 5 below.
    EXPECT_DOUBLE_EQ(firstLabel->frame().origin.y, 35);
    EXPECT_DOUBLE_EQ(secondLabel->frame().origin.y, 10);
    EXPECT_DOUBLE_EQ(screen->headerArray()[0]->frame().size.height, 35 + firstLabel->frame().size.height + 5);
    EXPECT_GT(firstLabel->frame().size.height, 0);
    // One footer text for two sections: the second has none, at the automatic height.
    ASSERT_EQ(screen->footerArray().size(), 2u);
    auto footer = std::dynamic_pointer_cast<UILabel>(screen->footerArray()[0]->subviews().front());
    ASSERT_TRUE(footer);
    EXPECT_DOUBLE_EQ(footer->frame().origin.y, 5);
    // The entry is kept as null instead of being left out, so a position in footerArray still
    // matches its section.
    EXPECT_EQ(screen->footerArray()[1], nullptr);
    EXPECT_EQ(screen->tableView_heightForFooterInSection(*screen->tableView(), 1), std::nullopt);
    EXPECT_FALSE(screen->shouldAutorotate());

    // Taken before the button is tapped and the data reloaded, so the image shows the screen as
    // first drawn.
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), kDevReferences, "developer_settings"));

    // The bar's button calls its method; a reload keeps the button.
    auto right = jv_topBarRightItems(*screen);
    ASSERT_EQ(right.size(), 1u);
    // Runs the item's action directly, without a tap on the bar.
    EXPECT_TRUE(right[0]->performAction());
    screen->reloadData();
    EXPECT_EQ(jv_topBarRightItems(*screen).size(), 1u);
    // setDebugX logs too, so this also shows that a switch with nothing stored does not reach its
    // bound property, neither on loading nor on reloading.
    EXPECT_EQ(screen->calls, (std::vector<std::string> { "reload" }));
}

TEST_F(DeveloperScreensTest, SwitchAndFieldLoadStoreReportAndBind)
{
    // Stored before the screen is shown, because the rows take their values from the defaults
    // while they load.
    NSUserDefaults::standardUserDefaults()->setObject(Value(1), "DEBUG_OPEN_QQ_LOGIN");
    NSUserDefaults::standardUserDefaults()->setObject(Value("lab.example"), "DEBUG_HOST");
    auto screen = present();
    auto sw = cellAt<JVDebugBoolCell>(*screen, 0, 0);
    ASSERT_TRUE(sw);
    EXPECT_TRUE(sw->sw()->isOn()) << "the stored 1 shows on";
    EXPECT_EQ(screen->debugX.intValue(), 1);
    // Drops what loading has logged, the binding of the stored 1, so that only the tap is left to
    // check.
    screen->calls.clear();

    ASSERT_TRUE(UITestDriver::tapView(*sw->sw()));
    settle();
    EXPECT_FALSE(sw->sw()->isOn());
    // A second defaults object on the same file sees what is on disk and not what the shared one
    // holds in memory.
    Value stored = NSUserDefaults::withFile(NSUserDefaults::standardUserDefaults()->filePath())->objectForKey("DEBUG_OPEN_QQ_LOGIN");
    EXPECT_TRUE(stored.isBool() && !stored.boolValue()) << "stored as NO and on disk at once";
    // The row's method first, then the bound property.
    EXPECT_EQ(screen->calls, (std::vector<std::string> { "switch 0 bound 1", "bind 0" }));

    auto field = cellAt<JVDebugTextFieldCell>(*screen, 0, 1);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->textField()->text(), "lab.example");
    EXPECT_EQ(screen->host.stringValue(), "lab.example");
    // The row asks for keyboard type 3, which is the URL keyboard.
    EXPECT_EQ(field->textField()->keyboardType(), UIKeyboardType::URL);
    field->textField()->setText("mqtt.example");
    // Setting the text from code is not editing, so the end of editing is reported by hand;
    // storing and binding hang on that call.
    field->textFieldDidEndEditing(*field->textField());
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->stringForKey("DEBUG_HOST"), "mqtt.example");
    EXPECT_EQ(screen->host.stringValue(), "mqtt.example");
}

TEST_F(DeveloperScreensTest, ActionLabelAndTextViewRows)
{
    auto screen = present();
    // Section 1 in the table is the third one in the data, since the hidden section takes no
    // place.
    auto dot = cellAt<JVDebugActionCell>(*screen, 1, 0);
    auto noEntry = cellAt<JVDebugActionCell>(*screen, 1, 1);
    auto arrow = cellAt<JVDebugActionCell>(*screen, 1, 2);
    ASSERT_TRUE(dot && noEntry && arrow);
    // This row has all the dot needs: showRedDot is true, a "showArrow" entry is there even though
    // it is false, and no detail text is given.
    EXPECT_FALSE(dot->redDot()->isHidden());
    EXPECT_EQ(dot->accessoryType(), UITableViewCellAccessoryType::None);
    EXPECT_TRUE(noEntry->redDot()->isHidden()) << "no dot without a \"showArrow\" entry";
    EXPECT_TRUE(arrow->redDot()->isHidden()) << "a detail text hides the dot";
    EXPECT_EQ(arrow->accessoryType(), UITableViewCellAccessoryType::DisclosureIndicator);
    EXPECT_EQ(arrow->detailLabel()->text(), "3 files");

    ASSERT_TRUE(UITestDriver::tapView(*dot));
    settle();
    // An action row has no status of its own, so its method is called with nil and not with some
    // empty value.
    EXPECT_EQ(screen->calls.back(), "tapped nil");
    ASSERT_TRUE(UITestDriver::tapView(*arrow));
    settle();
    // One tap does two things for this row: it reports the cell to the screen and pushes the class
    // named in "pushVC".
    EXPECT_EQ(screen->calls.back(), "cell Hardware log");
    auto pushed = std::dynamic_pointer_cast<JVReleaseHWLogSettingsViewController>(screen->navigationController()->topViewController());
    ASSERT_TRUE(pushed) << "the row's class is pushed by name";
    // The pushed screen takes its title from the name of the row.
    EXPECT_EQ(pushed->title(), "Hardware log");
    EXPECT_TRUE(pushed->cellArray().empty());
    EXPECT_NE(jv_topBarBackItem(*pushed)->accessibilityIdentifier(), "debug_settings_cancel") << "pushed second: no cancel";
    // Back to the first screen, because the rows looked at next belong to it and have to be
    // visible.
    screen->navigationController()->popViewControllerAnimated(false);
    settle();

    // A method the screen does not publish is not called, and nothing breaks.
    const auto before = screen->calls.size();
    auto unknown = cellAt<JVDebugActionCell>(*screen, 1, 5);
    ASSERT_TRUE(unknown);
    // Calls the selection directly instead of tapping, so an error inside it would surface right
    // here.
    unknown->didSelect();
    EXPECT_EQ(screen->calls.size(), before);

    auto label = cellAt<JVDebugLabelCell>(*screen, 1, 3);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->detailLabel()->text(), "1.2.0 (88)");

    auto notes = cellAt<JVDebugTextViewCell>(*screen, 1, 4);
    ASSERT_TRUE(notes);
    EXPECT_TRUE(notes->textView()->isEditable());
    // The text is short, so the text view fills the whole height the row asks for.
    EXPECT_DOUBLE_EQ(notes->textView()->frame().size.height, 200);
    EXPECT_EQ(notes->textView()->text(), "first notes");
    // The text shown comes from the row's data; the cell's own status stays nil until something is
    // typed.
    EXPECT_TRUE(notes->status().isNil());
    notes->textView()->setText("typed notes");
    notes->textViewDidEndEditing(*notes->textView());
    EXPECT_EQ(screen->calls.back(), "notes typed notes");
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->objectForKey("notes").isNil());
}

TEST_F(DeveloperScreensTest, ATextTallerThanItsRowScrollsFromTheEndWhenTheRowAsks)
{
    auto screen = std::make_shared<JVTestNotesSettings>();
    root->pushViewController(screen, false);
    settle();
    auto atEnd = cellAt<JVDebugTextViewCell>(*screen, 0, 0);
    auto atTop = cellAt<JVDebugTextViewCell>(*screen, 0, 1);
    ASSERT_TRUE(atEnd && atTop);
    for (const auto& cell : { atEnd, atTop }) {
        EXPECT_DOUBLE_EQ(cell->scrollView()->frame().size.height, 100);
        // The row stays at 100 while its content grows with the text. The text view is as tall as
        // that content, so the scroll view around it does the scrolling.
        EXPECT_GT(cell->scrollView()->contentSize().height, 300) << "forty lines";
        EXPECT_DOUBLE_EQ(cell->textView()->frame().size.height, cell->scrollView()->contentSize().height);
    }
    // The end is reached when the offset is the content height less the visible 100: content of
    // 600, for example, would start at 500.
    EXPECT_DOUBLE_EQ(atEnd->scrollView()->contentOffset().y, atEnd->scrollView()->contentSize().height - 100);
    EXPECT_DOUBLE_EQ(atTop->scrollView()->contentOffset().y, 0);

    // Typing more keeps the new lines inside what scrolls.
    const double before = atTop->scrollView()->contentSize().height;
    atTop->textView()->setText(JVTestNotesSettings::longText() + JVTestNotesSettings::longText());
    // Text set from code does not announce itself, so the change is reported by hand to have the
    // heights worked out again.
    atTop->textViewDidChange(*atTop->textView());
    // Twice the text gives nearly twice the height. The factor of 1.5 leaves room for margins that
    // do not grow with the lines.
    EXPECT_GT(atTop->scrollView()->contentSize().height, before * 1.5);
    EXPECT_DOUBLE_EQ(atTop->textView()->frame().size.height, atTop->scrollView()->contentSize().height);
}

TEST_F(DeveloperScreensTest, CancelOnlyWhenPresentedAndTheReleaseHelperShowsItsEmptyScreen)
{
    auto screen = present();
    auto cancel = jv_topBarBackItem(*screen);
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->accessibilityIdentifier(), "debug_settings_cancel");
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("debug_settings_cancel"));
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);

    // No controller is passed in, so the helper has to find for itself where to present; the
    // screen must turn up on the window's root.
    JVBaseDebugHelper::sharedInstance<JVReleaseHelper>()->showDebugVC();
    settle();
    auto nav = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
    ASSERT_TRUE(nav);
    auto release = std::dynamic_pointer_cast<JVReleaseSettingsViewController>(nav->topViewController());
    ASSERT_TRUE(release);
    EXPECT_TRUE(release->cellArray().empty());
    // An empty list gives no sections at all, not one section without rows.
    EXPECT_EQ(release->tableView()->numberOfSections(), 0);
}

TEST_F(DeveloperScreensTest, TheShareScreenOffersTheFileAndKeepsItsSheet)
{
    auto screen = std::make_shared<JVBaseShareSettingsViewController>();
    root->pushViewController(screen, false);
    settle();
    EXPECT_EQ(screen->documentController(), nullptr);
    // Two rounds, so that the second sheet is seen to take the place of the first in
    // documentController.
    for (const std::string name : { "hw.log", "second.log" }) {
        SCOPED_TRACE(name);
        const std::string path = (dir.path() / name).string();
        // Nothing is written at this path: the screen passes the path on and does not need the
        // file to exist.
        screen->shareFileWithPath(path);
        settle();
        auto sheet = std::dynamic_pointer_cast<UIActivityViewController>(root->presentedViewController());
        ASSERT_TRUE(sheet);
        EXPECT_EQ(screen->documentController(), sheet);
        ASSERT_EQ(sheet->activityItems().size(), 1u);
        EXPECT_EQ(sheet->activityItems()[0]["file"].stringValue(), path);
        // The sheet has to go before the next round, since a controller presents one screen at a
        // time.
        root->dismissViewControllerAnimated(false);
        settle();
    }
}

TEST_F(DeveloperScreensTest, TheDebugAlertRunsItsBlockOnAgreeOnly)
{
    auto alert = std::make_shared<JVDebugAlertViewController>();
    int agreed = 0;
    alert->agreeCallBack([&] { ++agreed; });
    root->pushViewController(alert, false);
    settle();
    EXPECT_EQ(alert->titleLabel()->text(), "For internal testing only, prohibited for demonstration");
    EXPECT_DOUBLE_EQ(alert->toolbar()->frame().size.height, 50);
    EXPECT_DOUBLE_EQ(alert->disagreeBtn()->frame().origin.x, 14);
    // Both buttons keep 14 points from their edge, so on a width of 375 the right one ends at 361.
    EXPECT_DOUBLE_EQ(alert->agreeBtn()->frame().maxX(), 375 - 14);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), kDevReferences, "debug_alert"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jv_disagree"));
    EXPECT_EQ(agreed, 0);
    // The alert is still on screen after the refusal, so the same one can be agreed to now. The
    // block runs within the tap, with no settle in between.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jv_agree"));
    EXPECT_EQ(agreed, 1);
}
