// How the action pickers look, kept by reference pictures: the add-action
// list, the device picker with its pages, the function list with a chosen
// value, each value dialog the functions open (options, slider, countdown,
// colour, white light), the delay wheels, the run-scene chooser and
// picker, the automation picker with a mark, the notice picker; and the
// three that nothing in the app opens: the action type menu, the colour
// selection view and the bounded duration picker.

#include <gtest/gtest.h>

#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/action/JVSceneSelectActionTableViewCell.h"
#include "features/scene/action/JVSelActionViewController.h"
#include <set>
#include <map>
#include "platform/uikit/layer/CAGradientLayer.h"
#include "features/scene/action/JVSelectSceneTypeViewController.h"
#include "features/scene/action/JVSelectSceneViewController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "features/scene/action/JVSelectNotifyViewController.h"
#include "features/scene/action/JVSelectColorView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/layer/CALayer.h"
#include "features/scene/action/JVSelectDelayViewController.h"
#include "features/scene/action/JVTimePickerView.h"
#include "features/scene/action/JVSceneColorHelper.h"
#include "features/panel/actiondialog/JVSmartActionDialogTimerSetView.h"
#include "uikit/pickers/JVTimerPickerView.h"
#include <algorithm>
#include "tests/features/scene/action/SceneActionFixture.h"
#include "uikit/controls/JVSlider.h"
#include "sdk/scene/Model/JarvoSmartSceneActionFactory.h"

namespace {

// Handed to the matcher with a bare picture name, so the names used in this file have to differ:
// two tests sharing one would be held to the same picture.
constexpr const char* kActionReferences = "tests/features/scene/action/reference";

// Adds two things to the shared fixture: a check of the current screen against a picture, and a
// way to open a value dialog straight from hand-made function JSON, without walking through the
// editor and the device picker.
class SceneActionScreens : public SceneActionFixture {
protected:
    // Returns the result instead of asserting, so a caller can use EXPECT and go on to its next
    // screen after a mismatch. The name is the picture's name, not the identifier of a view.
    bool looksLike(const char* name)
    {
        // Lets what the last tap started come to rest before the snapshot; a page caught half way
        // through its change would not match.
        settle(1);
        return testsupport::matchesReference(snapshot(), kActionReferences, name);
    }

    // A function dialog opened directly on a function of the lamp.
    void openDialog(Value function)
    {
        // The parser takes an array, so the single function is wrapped in one and exactly one
        // model must come back. A failing ASSERT in this helper returns from the helper only: the
        // calling test goes on, and its next tap or picture then fails as well.
        auto list = JarvoSmartSceneFeatureModel::listFromJSON(Value::array({ function }));
        ASSERT_EQ(list.size(), 1u);
        // The dialog writes the choice into this same object, which is why it is kept: after a
        // confirm the tests read the selected row, value or colour from it.
        dialogFunction = list[0];
        // The null action stands for a new one with nothing stored, so the dialog opens on its
        // default start. The reports are dropped here; tests that check them call the service
        // themselves.
        ASSERT_TRUE(JVSceneSelectFeatureDialogService::sharedInstance()->selectFeature(dialogFunction, nullptr, [](bool) { }));
    }

    // One data point in the JSON form the feature model parses. An option point lists its choices
    // in rows, as pairs of value and label; a range point leaves rows empty and gives min and max
    // in its property. The value type marks the points of the light dialogs ("color2", "bright",
    // "light_temp") and stays empty for plain ones.
    static Value lampPoint(int id, const char* name, Value property, Value rows = Value::array(), const char* valueType = "")
    {
        return Value::dict({ { "dpId", id }, { "dpName", name }, { "devId", "lamp-1" }, { "valueType", valueType },
            { "valueRangeJson", rows }, { "dpProperty", property } });
    }
    // Wraps points into one function of the same device. The id is built from the code, so
    // "switch_led" gives "lamp-1-switch_led". The tests use type 0 for the switch and the
    // countdown and type 1 for the colour and white light dialogs. The points must be an array
    // even when there is one.
    static Value lampFunction(const char* name, const char* code, int type, Value points)
    {
        return Value::dict({ { "id", std::string("lamp-1-") + code }, { "devId", "lamp-1" }, { "functionName", name },
            { "functionCode", code }, { "functionType", type }, { "dataPoints", points } });
    }

    // The function of the latest openDialog call; each call replaces it. Tests that open a dialog
    // on a stored action keep their own list and leave this one untouched.
    std::shared_ptr<JarvoSmartSceneFeatureModel> dialogFunction;
};

} // namespace

TEST_F(SceneActionScreens, TheAddActionListDevicePickerAndFunctionList)
{
    showTab();
    newRule(true);
    // Tapped directly rather than through addAction, which would choose a kind at once and leave
    // no moment to take the list's picture.
    ASSERT_TRUE(tap("setscene_adddevice"));
    EXPECT_TRUE(looksLike("add_action_list"));
    ASSERT_TRUE(tapText("Operate a device"));
    // The device list can arrive after the page does, so the picture waits for the lamp's row.
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(kLamp) != nullptr; }));
    EXPECT_TRUE(looksLike("device_picker"));
    openFunctions(kLamp);
    ASSERT_TRUE(tapText("bright"));
    EXPECT_TRUE(looksLike("dialog_percent_slider"));
    // A percentage, because the fixture gives the lamp's brightness the percent input type. The
    // helper only taps plus, so this works as long as the slider opens at or below 35.
    stepSliderTo(35);
    saveDialog();
    EXPECT_TRUE(looksLike("function_list_chosen"));
}

TEST_F(SceneActionScreens, TheValueDialogs)
{
    // The order of the pairs sets the row numbers checked below: On is row 0 and Off is row 1.
    Value onOff = Value::array({ Value::array({ true, "On" }), Value::array({ false, "Off" }) });
    openDialog(lampFunction("switch_led", "switch_led", 0,
        Value::array({ lampPoint(1, "switch_led", Value::dict({ { "type", "bool" } }), onOff) })));
    EXPECT_TRUE(looksLike("dialog_options"));
    // The option a journey's tap on "choose_devicedp" takes.
    ASSERT_TRUE(tap("choose_devicedp"));
    ASSERT_TRUE(tap("choose_devicedp_confirm"));
    settle(1);
    EXPECT_EQ(dialogFunction->dataPoints[0]->selectedRow, 0) << "the first option, On";

    // Opened for an action that stores "Off": Save without a tap keeps it.
    auto list = JarvoSmartSceneFeatureModel::listFromJSON(Value::array({ lampFunction("switch_led", "switch_led", 0,
        Value::array({ lampPoint(1, "switch_led", Value::dict({ { "type", "bool" } }), onOff) })) }));
    // Stored values are keyed by the point's id as a string, so "1" belongs to the point made with
    // id 1. Its value false has to be found among the option values, which leads to row 1.
    auto stored = JarvoSmartSceneActionFactory::createDeviceDpActionWithDevId("lamp-1", "Lamp", Value::dict({ { "1", false } }), Value::dict());
    // The callback holds this by reference, so the sheet has to be closed, with its last report
    // made, before the test ends.
    std::vector<bool> reports;
    ASSERT_TRUE(JVSceneSelectFeatureDialogService::sharedInstance()->selectFeature(list[0], stored,
        [&reports](bool chosen) { reports.push_back(chosen); }));
    settle();
    ASSERT_TRUE(tap("choose_devicedp_confirm"));
    settle(1);
    EXPECT_EQ(list[0]->dataPoints[0]->selectedRow, 1);
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(reports[0]) << "a value was saved";
    EXPECT_FALSE(reports.back()) << "then the sheet closed";
    // Closes the circle: the stored false became row 1, and the builder must turn row 1 back into
    // false, not into the row number or the label.
    auto action = JVSceneActionBuilder::initWithSmartSceneFeatureModel(*list[0], "Lamp");
    EXPECT_EQ(action->executorProperty, Value::dict({ { "1", false } }));

    // The colour point has no range and no options; its value type and the function type 1 are
    // what it gives the service to choose the dialog by. It is cancelled after the picture so that
    // the next dialog opens on a clear screen.
    openDialog(lampFunction("Colour light", "color_light", 1,
        Value::array({ lampPoint(5, "colour", Value::dict({ { "type", "string" } }), Value::array(), "color2") })));
    EXPECT_TRUE(looksLike("dialog_colour_light"));
    ASSERT_TRUE(tap("choose_devicedp_cancel"));

    openDialog(lampFunction("White light", "white_light", 1,
        Value::array({ lampPoint(2, "bright", Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 } }), Value::array(), "bright"),
            lampPoint(3, "temp", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 1000 } }), Value::array(), "light_temp") })));
    EXPECT_TRUE(looksLike("dialog_white_light"));
    ASSERT_TRUE(tap("choose_devicedp_cancel"));
}

// Runs the same function with and without its second point. Brightness comes first in both cases,
// so index 0 can be checked for either.
TEST_F(SceneActionScreens, AWhiteLightGetsATemperatureSliderOnlyWhenItHasATemperaturePoint)
{
    Value bright = lampPoint(2, "bright", Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 } }), Value::array(), "bright");
    Value temp = lampPoint(3, "temp", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 1000 } }), Value::array(), "light_temp");
    struct Case {
        const char* what;
        Value points;
        std::size_t sliders;
    } cases[] = {
        { "brightness only", Value::array({ bright }), 1 },
        { "brightness and temperature", Value::array({ bright, temp }), 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openDialog(lampFunction("White light", "white_light", 1, c.points));
        settle(1);
        // Searches the whole view tree, not just the new dialog. The confirm and settle at the end
        // of each pass therefore matter: a first dialog still on screen would add its slider and
        // make the second count 3 instead of 2.
        auto sliders = UITestDriver::findViewsMatching([](const UIView& v) { return dynamic_cast<const JVSlider*>(&v) != nullptr; });
        EXPECT_EQ(sliders.size(), c.sliders) << UITestDriver::viewDump();
        // A new white light starts at full brightness.
        ASSERT_TRUE(tap("choose_devicedp_confirm"));
        settle(1);
        // Nothing was stored and no slider moved, so the value saved is the top of the range 10 to
        // 1000.
        EXPECT_EQ(dialogFunction->dataPoints[0]->schemaSelectedValue, 1000);
    }
}

TEST_F(SceneActionScreens, TheDelayRunSceneAndAutomationPickers)
{
    // Both rules exist before the tab is shown, so its list can hold them. An automation is the
    // one edited because a tap-to-run scene is refused the run-scene row that this test has to
    // open.
    auto rule = automation("Lamp follows plug");
    ASSERT_TRUE(rule);
    ASSERT_TRUE(created(Value::dict({ { "name", "Movie time" }, { "actions", Value::array({ switchAction(kLamp, false) }) } })));
    showTab(true);
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("auto_edit_0") != nullptr; }));
    ASSERT_TRUE(tap("auto_edit_0") && editorArrived());
    ASSERT_TRUE(editor());
    addAction("Delay");
    EXPECT_TRUE(looksLike("delay"));
    // Leaves the delay page without saving. The editor must be on top again, since addAction
    // starts from the editor's own add button.
    JV_TopViewController()->navigationController()->popViewControllerAnimated(false);
    settle();
    addAction("Run or switch a smart");
    EXPECT_TRUE(looksLike("scene_type_chooser"));
    ASSERT_TRUE(tap("setaction_scene"));
    EXPECT_TRUE(looksLike("run_scene_picker"));
    // This goes back one page, to the chooser and not to the editor, so the automation row can be
    // tapped next without adding an action again.
    JV_TopViewController()->navigationController()->popViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(tap("setaction_auto"));
    ASSERT_TRUE(tapText("Lamp follows plug"));
    EXPECT_TRUE(looksLike("automation_sheet"));
    ASSERT_TRUE(tap("chooseauto_quit"));
    EXPECT_TRUE(looksLike("automation_picker_marked"));
}

// A rule's card in the run-scene picker: its picture under its colour, the
// colour letting a little of the picture through; flat without one, and
// 63A993 for a rule without a colour. On a tap-to-run scene the chooser's
// run-scene row carries the warning picture.
TEST_F(SceneActionScreens, RuleCardsShowTheirPictureUnderTheirColour)
{
    auto pictured = created(Value::dict({ { "name", "Pictured" }, { "displayColor", "3D7BE0" },
        { "background", "https://pictures.example.com/dusk.png" }, { "actions", Value::array({ switchAction(kLamp, false) }) } }));
    // Has neither colour nor picture, so its card shows both fallbacks at once.
    auto plain = created(Value::dict({ { "name", "Plain" }, { "actions", Value::array({ switchAction(kLamp, true) }) } }));
    ASSERT_TRUE(pictured && plain);
    ASSERT_EQ(load().successes, 1);
    // The rule being edited needs a timer condition, which makes it an automation; the picker is
    // then shown in a setting where running a scene is allowed.
    JVSceneEditManager::sharedInstance()->initialNewSceneModel();
    auto timer = std::make_shared<JarvoSmartSceneConditionModel>();
    timer->entityType = 6;
    JVSceneEditManager::sharedInstance()->addCondition(timer, -1);
    // The plain page underneath gives the stack a root of its own, so the page under test can be
    // popped off it.
    nav->setViewControllers({ std::make_shared<UIViewController>(), std::make_shared<JVSelectSceneViewController>() }, false);
    settle();
    auto cards = UITestDriver::findViewsMatching([](const UIView& v) { return v.accessibilityIdentifier() == "chooseauto_list_card"; });
    ASSERT_EQ(cards.size(), 2u) << UITestDriver::viewDump();
    std::map<double, std::vector<std::uint32_t>> stopsByY;
    for (const auto& c : cards) {
        // The last sublayer is drawn on top, so this also checks that the colour lies over the
        // picture and not behind it. Any other kind of layer in that place makes the cast null and
        // stops the test.
        auto gradient = std::dynamic_pointer_cast<CAGradientLayer>(c->layer()->sublayers().back());
        ASSERT_TRUE(gradient);
        std::vector<std::uint32_t> stops;
        for (const auto& colour : gradient->colors())
            stops.push_back(colour->argb());
        // The start is the middle of the right edge, so the first stop, the one that may let the
        // picture through, is the card's right side.
        EXPECT_EQ(gradient->startPoint(), (CGPoint { 1, 0.5 }));
        // A null target view means window coordinates, which makes the heights of cards from
        // different cells comparable.
        stopsByY[c->convertRect_toView(c->bounds(), nullptr).origin.y] = stops;
    }
    // Drops the positions, so the checks below hold whichever of the two cards is listed first.
    std::set<std::vector<std::uint32_t>> seen;
    for (const auto& [y, stops] : stopsByY)
        seen.insert(stops);
    // Stops are alpha, red, green, blue. An alpha of 0.9 is 0.9 * 255 = 229.5, rounded to 230 or
    // E6, at the first stop; the second stop is opaque.
    EXPECT_TRUE(seen.count({ 0xE63D7BE0u, 0xFF3D7BE0u })) << "a picture under 0.9 of the colour";
    EXPECT_TRUE(seen.count({ 0xFF63A993u, 0xFF63A993u })) << "flat default colour";

    // Starts a fresh rule, so the timer added above does not remain beside the tap-to-run
    // condition and make it an automation.
    JVSceneEditManager::sharedInstance()->initialNewSceneModel();
    auto tapToRun = std::make_shared<JarvoSmartSceneConditionModel>();
    tapToRun->entityType = JarvoSmartSceneConditionModel::kTapToRun;
    JVSceneEditManager::sharedInstance()->addCondition(tapToRun, -1);
    nav->setViewControllers({ std::make_shared<UIViewController>(), std::make_shared<JVSelectSceneTypeViewController>() }, false);
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("setaction_scene_warn"));
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("setaction_auto_warn"));
    nav->popToRootViewControllerAnimated(false);
    settle();
}

TEST_F(SceneActionScreens, TheNoticePicker)
{
    // An automation, since the notice row is refused on a tap-to-run scene.
    auto rule = automation("Tell me");
    ASSERT_TRUE(rule);
    showTab(true);
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("auto_edit_0") != nullptr; }));
    ASSERT_TRUE(tap("auto_edit_0") && editorArrived());
    addAction("Send a notice");
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("send_sms") != nullptr; }));
    ASSERT_TRUE(tap("send_message_center"));
    EXPECT_TRUE(looksLike("notice_picker"));

    // A checked paid row names who receives it under its title.
    struct Unbind {
        // The user object is shared by the whole process. The destructor takes the number back
        // even when an ASSERT returns early, so no later test finds a phone bound.
        ~Unbind() { JarvoUser::sharedInstance()->setMobile(""); }
    } unbind;
    JarvoUser::sharedInstance()->setMobile("13800000000");
    // Written straight into the cloud's store while the first picker is still open. That picker is
    // then left and a new one opened, so that the quota and the number are read afresh.
    CloudSceneNotices::setQuota(cloud->store(), "owner-uid", CloudSceneNotices::kSms, 3);
    JV_TopViewController()->navigationController()->popViewControllerAnimated(false);
    settle();
    addAction("Send a notice");
    auto picker = std::dynamic_pointer_cast<JVSelectNotifyViewController>(JV_TopViewController());
    ASSERT_TRUE(picker);
    // The remaining count and the receiver are both waited for, as the row's second line depends
    // on them; a picture taken before they arrive would lack it.
    ASSERT_TRUE(until([&] {
        auto sms = picker->notifyManager()->smsServiceModel();
        return sms->smsRemainingTimes == 3 && !sms->smsPackageUser.empty();
    }));
    ASSERT_TRUE(tap("send_sms"));
    EXPECT_TRUE(looksLike("notice_picker_receivers"));
}

// On a tap-to-run scene the menu dims running a scene and sending a notice,
// each with the warning picture for its arrow; a tap says why and opens
// nothing. On an automation every row opens its picker.
TEST_F(SceneActionScreens, TheMenuDimsWhatATapToRunSceneCannotDoAndSaysWhy)
{
    // One flag covers the three signs of a refused row: faded title, hidden arrow and warning
    // picture. The refusal is the localisation key of the message, or null for a row that is
    // offered.
    struct Case {
        const char* row;
        bool dimmed;
        const char* refusal;
    };
    const Case manual[] = {
        { "setaction_scene", true, "scene_manual_not_support_one_click_execute" },
        { "send_message", true, "scene_manual_not_support_message" },
        { "setaction_auto", false, nullptr },
        { "setaction_delay", false, nullptr },
    };
    JVSceneEditManager::sharedInstance()->initialNewSceneModel();
    auto tapToRun = std::make_shared<JarvoSmartSceneConditionModel>();
    tapToRun->entityType = JarvoSmartSceneConditionModel::kTapToRun;
    JVSceneEditManager::sharedInstance()->addCondition(tapToRun, -1);
    // Guards the table: if the condition did not make the scene a tap-to-run one, the rows below
    // would be checked against the wrong kind of scene.
    ASSERT_TRUE(JVSceneEditManager::sharedInstance()->currentSceneModel()->isManualScene());
    auto menu = std::make_shared<JVSelActionViewController>();
    menu->setType(2);
    nav->setViewControllers({ std::make_shared<UIViewController>(), menu }, false);
    settle();
    for (const auto& c : manual) {
        SCOPED_TRACE(c.row);
        auto row = std::dynamic_pointer_cast<JVSceneSelectActionTableViewCell>(UITestDriver::findViewWithAccessibilityIdentifier(c.row));
        ASSERT_TRUE(row);
        EXPECT_NEAR(row->titleLabel()->alpha(), c.dimmed ? 0.4 : 1.0, 1e-6);
        EXPECT_EQ(row->arrowImageView()->isHidden(), c.dimmed);
        // The warning's identifier is derived from its row's, as in "send_message" and
        // "send_message_warn".
        EXPECT_EQ(bool(UITestDriver::findViewWithAccessibilityIdentifier(std::string(c.row) + "_warn")), c.dimmed);
        // Offered rows are not tapped, because that would open their page and take the menu off
        // the top for the rows still to come.
        if (!c.refusal)
            continue;
        ASSERT_TRUE(tap(c.row));
        EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized(c.refusal))) << UITestDriver::viewDump();
        EXPECT_EQ(JV_TopViewController(), menu) << "nothing opens";
        // Gives the message time to go before the next row is checked, so that one refusal is not
        // mixed up with another.
        settle(3);
    }
    // An automation: a timer starts it.
    JVSceneEditManager::sharedInstance()->initialNewSceneModel();
    auto timer = std::make_shared<JarvoSmartSceneConditionModel>();
    timer->entityType = 6;
    JVSceneEditManager::sharedInstance()->addCondition(timer, -1);
    // A new menu for the new scene, so nothing the first one worked out for the tap-to-run scene
    // can show here.
    auto automationMenu = std::make_shared<JVSelActionViewController>();
    automationMenu->setType(2);
    nav->setViewControllers({ std::make_shared<UIViewController>(), automationMenu }, false);
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("send_message_warn"));
    ASSERT_TRUE(tap("send_message"));
    EXPECT_TRUE(std::dynamic_pointer_cast<JVSelectNotifyViewController>(JV_TopViewController()));
    nav->popToRootViewControllerAnimated(false);
    settle();
}

TEST_F(SceneActionScreens, WhatNothingOpensIsKeptToo)
{
    // The action type menu of type 2 on an automation: all five rows.
    JVSceneEditManager::sharedInstance()->initialNewSceneModel();
    // The fresh scene gets no tap-to-run condition, so no row is refused and the delay row can be
    // tapped.
    auto menu = std::make_shared<JVSelActionViewController>();
    menu->setType(2);
    nav->pushViewController(menu, false);
    EXPECT_TRUE(looksLike("action_type_menu"));
    ASSERT_TRUE(tap("setaction_delay"));
    EXPECT_TRUE(std::dynamic_pointer_cast<JVSelectDelayViewController>(JV_TopViewController()));
    nav->popToRootViewControllerAnimated(false);

    // The colour selection view, one of each kind, half way.
    auto page = std::make_shared<UIViewController>();
    nav->pushViewController(page, false);
    settle();
    double y = 70;
    std::vector<std::shared_ptr<JVSelectColorView>> views;
    // The names are indexed by type, not by place: 0 is temperature, 1 saturation, 2 brightness
    // and 3 hue. The page therefore reads hue, saturation, brightness, temperature from the top,
    // at y 70, 195, 320 and 445, with a gap of 5 between views 120 high.
    for (unsigned type : { 3u, 1u, 2u, 0u }) {
        const char* names[] = { "Temperature", "Saturation", "Brightness", "Hue" };
        auto v = JVSelectColorView::initWtithFrame(CGRect::make(0, y, JV_ScreenWidth(), 120), type, names[type], type == 3);
        v->setPercent(0.5);
        page->view()->addSubview(v);
        views.push_back(v);
        y += 125;
    }
    // Index 1 is the second view made, which is the saturation one, type 1. The two numbers agree
    // only because of the order of the loop above.
    views[1]->setSaturationPercent(0.6);
    // Each caption ends in the full-width colon; only saturation has its
    // gradient track and only brightness its fill.
    for (const auto& v : views) {
        const char* names[] = { "Temperature", "Saturation", "Brightness", "Hue" };
        SCOPED_TRACE(names[v->type()]);
        ASSERT_TRUE(v->titleLabel());
        EXPECT_EQ(v->titleLabel()->text(), std::string(names[v->type()]) + "\uFF1A");
        EXPECT_EQ(v->saturationLayer() != nullptr, v->type() == 1);
        EXPECT_EQ(v->brightLayer() != nullptr, v->type() == 2);
        ASSERT_TRUE(v->sliderView());
        EXPECT_TRUE(v->sliderView()->image()) << "the thumb's picture";
    }
    EXPECT_TRUE(looksLike("colour_selection_view"));
    nav->popToRootViewControllerAnimated(false);

    // The bounded duration picker, at most 2 h 0 min 30 s, at 1 h 15 min.
    auto timePage = std::make_shared<UIViewController>();
    nav->pushViewController(timePage, false);
    settle();
    // Times are in seconds: the limit 7230 is 2 * 3600 + 30, and the 4500 selected below is 3600 +
    // 15 * 60, well inside it.
    auto picker = JVTimePickerView::initWithTime(7230);
    picker->setFrame(CGRect::make(0, 100, JV_ScreenWidth(), 220));
    timePage->view()->addSubview(picker);
    picker->selectAtTime(4500);
    EXPECT_TRUE(looksLike("duration_picker"));
}

// A tap-to-run scene cannot run another scene: that row is faded and
// carries the warning picture where the arrow would be.
TEST_F(SceneActionScreens, ARefusedRowCarriesTheWarningPicture)
{
    // Reaches the chooser through the editor, as a user would, where the card test above sets up
    // the scene model by hand.
    showTab();
    newRule(true);
    addAction("Run or switch a smart");
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("setaction_scene") != nullptr; }))
        << UITestDriver::viewDump();
    auto warning = std::dynamic_pointer_cast<UIImageView>(UITestDriver::findViewWithAccessibilityIdentifier("setaction_scene_warn"));
    ASSERT_TRUE(warning);
    // The view could be there with nothing in it, so its picture is checked as well.
    EXPECT_TRUE(warning->image());
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("setaction_auto_warn")) << "the other row is offered";
}

// A countdown point's dialog opens on the time a saved action held and
// saves the time its wheel shows: that one, or the one it was turned to.
TEST_F(SceneActionScreens, ACountdownSavesTheTimeItsWheelShows)
{
    // Builds a new function for each pass, so a value saved in the first cannot show up in the
    // second. The callback supplies the schema extension that gives point 7 the countdown input
    // type; by its property alone it is an ordinary number from 0 to 600.
    auto countdownFunction = [] {
        auto list = JarvoSmartSceneFeatureModel::listFromJSON(
            Value::array({ lampFunction("Countdown", "countdown_1", 0,
                Value::array({ lampPoint(7, "Countdown", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 600 } })) })) }),
            [](const std::string&) { return std::optional<std::string>(R"([{"id": 7, "inputType": "countdown"}])"); });
        return list.at(0);
    };
    for (bool turned : { false, true }) {
        SCOPED_TRACE(turned ? "turned from none" : "held at 2 min");
        auto function = countdownFunction();
        auto dp = function->dataPoints.at(0);
        ASSERT_EQ(dp->displayType(), JarvoSmartSceneDPModel::Countdown);
        std::vector<bool> reports;
        // The first pass stores 120 seconds and leaves the wheel alone; the second stores nothing,
        // so its result can come only from the wheel.
        auto held = turned ? nullptr
                           : JarvoSmartSceneActionFactory::createDeviceDpActionWithDevId("lamp-1", "Lamp", Value::dict({ { "7", 120 } }), Value::dict());
        ASSERT_TRUE(JVSceneSelectFeatureDialogService::sharedInstance()->selectFeature(function, held,
            [&reports](bool chosen) { reports.push_back(chosen); }));
        settle(1);
        if (turned) {
            auto wheels = UITestDriver::findViewsMatching(
                [](const UIView& v) { return dynamic_cast<const JVSmartActionDialogTimerSetView*>(&v) != nullptr; });
            ASSERT_EQ(wheels.size(), 1u) << UITestDriver::viewDump();
            auto wheel = std::dynamic_pointer_cast<JVSmartActionDialogTimerSetView>(wheels[0]);
            // The arguments are row, then component. Row 1 of component 0 is one minute and row 30
            // of component 1 is thirty seconds, so the two calls together make 60 + 30 = 90.
            wheel->pickerView_didSelectRow_inComponent(*wheel->pickerView(), 1, 0);
            wheel->pickerView_didSelectRow_inComponent(*wheel->pickerView(), 30, 1);
        }
        ASSERT_TRUE(tap("choose_devicedp_confirm"));
        settle(1);
        // Exactly one save is reported, though the callback also runs when the sheet closes.
        EXPECT_EQ(std::count(reports.begin(), reports.end(), true), 1);
        ASSERT_FALSE(reports.empty());
        EXPECT_FALSE(reports.back()) << "the sheet closed";
        EXPECT_EQ(dp->schemaSelectedValue, turned ? 90 : 120);
        // The row stays 0 for either time; the chosen seconds travel in the schema value, and that
        // is what the action below is built from.
        EXPECT_EQ(dp->selectedRow, 0);
        auto action = JVSceneActionBuilder::initWithSmartSceneFeatureModel(*function, "Lamp");
        ASSERT_TRUE(action);
        EXPECT_EQ(action->executorProperty["7"].intValue(), turned ? 90 : 120);
    }
}

// A white light without a temperature point opens its one slider where a
// saved brightness puts it on the point's range, holds that brightness at
// once, and previews a fixed white at the brightness the slider shows.
TEST_F(SceneActionScreens, AOneSliderWhiteLightOpensOnItsStoredBrightnessAndPreviewsIt)
{
    auto list = JarvoSmartSceneFeatureModel::listFromJSON(Value::array({ lampFunction("White light", "white_light", 1,
        Value::array({ lampPoint(2, "bright", Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 } }), Value::array(), "bright") })) }));
    ASSERT_EQ(list.size(), 1u);
    auto bright = list[0]->dataPoints.at(0);
    auto stored = JarvoSmartSceneActionFactory::createDeviceDpActionWithDevId("lamp-1", "Lamp", Value::dict({ { "2", 500 } }), Value::dict());
    ASSERT_TRUE(JVSceneSelectFeatureDialogService::sharedInstance()->selectFeature(list[0], stored, [](bool) { }));
    settle(1);
    EXPECT_EQ(bright->schemaSelectedValue, 500) << "held when the dialog opens";
    auto page = sliderPage();
    ASSERT_TRUE(page) << UITestDriver::viewDump();
    // The slider runs over the point's range, not from zero: (500 - 10) / 990 * 100 is about
    // 49.49, where 500 / 1000 would wrongly give 50.
    EXPECT_NEAR(page->slider()->value(), (500.0 - 10) / 990 * 100, 0.01);
    auto block = page->model()->colorBlock();
    ASSERT_TRUE(block && *block);
    // Calls the block again each time, so the same helper shows the colour before and after the
    // slider moves.
    auto preview = [&] { return (*block)(); };
    // The percentage is scaled to 0 to 1000 and then mapped onto 200 to 1000, so the dimmest
    // preview can still be seen. Here 49.49 gives 494.9, then 494.9 / 1000 * 800 + 200 = 595.96,
    // cut to 595. At 100 the same sum gives the 1000 expected further down.
    EXPECT_TRUE(preview()->isEqual(*JVSceneColorHelper::hsvColorWithBright(std::int64_t((500.0 - 10) / 990 * 100 * 10 / 1000 * 800 + 200), 308)));
    stepSliderTo(100);
    EXPECT_EQ(bright->schemaSelectedValue, 1000);
    EXPECT_TRUE(preview()->isEqual(*JVSceneColorHelper::hsvColorWithBright(1000, 308)));
    EXPECT_FALSE(preview()->isEqual(*JVSceneColorHelper::hsvColorWithBright(1000, 0))) << "the fixed white, not the warmest";
    ASSERT_TRUE(tap("choose_devicedp_cancel"));
    settle(1);
}

// Saved without a move, the colour dialog of a new action writes its start
// (hue 0, full saturation and intensity); a white light whose temperature
// is stored at its maximum opens that slider at 0, full brightness held.
TEST_F(SceneActionScreens, TheLightDialogsStartsAreWhatTheySave)
{
    openDialog(lampFunction("Colour light", "color_light", 1,
        Value::array({ lampPoint(5, "colour", Value::dict({ { "type", "string" } }), Value::array(), "color2") })));
    // Puts a different colour into the model after the dialog has opened. The 0, 1, 1 found at the
    // end must then have been written by the confirm and cannot be left over from opening.
    dialogFunction->setH_s_v(0.5, 0.2, 0.3);
    settle(1);
    ASSERT_TRUE(tap("choose_devicedp_confirm"));
    settle(1);
    EXPECT_EQ(dialogFunction->hsvColor, (std::array<double, 3> { 0, 1, 1 }));

    auto list = JarvoSmartSceneFeatureModel::listFromJSON(Value::array({ lampFunction("White light", "white_light", 1,
        Value::array({ lampPoint(2, "bright", Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 } }), Value::array(), "bright"),
            lampPoint(3, "temp", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 1000 } }), Value::array(), "light_temp") })) }));
    ASSERT_EQ(list.size(), 1u);
    // Only the temperature, point 3, is stored. Brightness has no entry, so this one action covers
    // both a held value and a missing one.
    auto stored = JarvoSmartSceneActionFactory::createDeviceDpActionWithDevId("lamp-1", "Lamp", Value::dict({ { "3", 1000 } }), Value::dict());
    ASSERT_TRUE(JVSceneSelectFeatureDialogService::sharedInstance()->selectFeature(list[0], stored, [](bool) { }));
    settle(1);
    // Slider starts by the model's kind, so the checks do not depend on the order in which the
    // views are found: 1 is brightness and 3 is temperature.
    std::map<std::uint64_t, double> startOfKind;
    for (const auto& view : UITestDriver::findViewsMatching(
             [](const UIView& v) { return dynamic_cast<const JVSmartActionDialogNumericSliderView*>(&v) != nullptr; })) {
        auto page = std::dynamic_pointer_cast<JVSmartActionDialogNumericSliderView>(view);
        if (auto number = std::dynamic_pointer_cast<JVSmartActionDialogNumberModelProtocol>(page->model()))
            startOfKind[number->modelType()] = page->slider()->value();
    }
    // Has to come before the lookups: operator[] on a missing kind would insert 0, the very value
    // the temperature check expects, and hide a missing slider.
    ASSERT_EQ(startOfKind.size(), 2u) << UITestDriver::viewDump();
    EXPECT_NEAR(startOfKind[3], 0, 1e-9) << "the warmest end is the maximum";
    EXPECT_NEAR(startOfKind[1], 100, 1e-9);
    // The temperature slider runs against its point: the slider stands at 0 while the value held
    // is still the stored 1000. Turning it the other way round would change a light's saved white
    // on an untouched save.
    EXPECT_EQ(list[0]->dataPoints[1]->schemaSelectedValue, 1000);
    EXPECT_EQ(list[0]->dataPoints[0]->schemaSelectedValue, 1000) << "no stored brightness: the maximum";
    ASSERT_TRUE(tap("choose_devicedp_cancel"));
    settle(1);
}
