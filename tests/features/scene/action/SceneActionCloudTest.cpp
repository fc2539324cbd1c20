// The action pickers reached by taps from the editor against the local
// cloud: a tap-to-run scene that sets the lamp's brightness picked in
// percent, run from the tab; a delay that the cloud waits out on the
// manual clock; a scene that switches an automation on, which then fires.

#include <gtest/gtest.h>

#include "features/scene/action/JVSelectDelayViewController.h"
#include "features/scene/action/JVSelectFeatureViewController.h"
#include "tests/features/scene/action/SceneActionFixture.h"
#include "tools/cloud/CloudSceneEngine.h"

namespace {

class SceneActionCloud : public SceneActionFixture { };

} // namespace

TEST_F(SceneActionCloud, TheLampsBrightnessPickedAt35PercentIsSavedAndRunAsItsRawValue)
{
    showTab();
    newRule(true);
    addAction("Operate a device");
    openFunctions(kLamp);
    ASSERT_TRUE(tapText("bright"));
    stepSliderTo(35);
    saveDialog();
    // The row shows the value the dialog showed.
    EXPECT_TRUE(UITestDriver::findViewWithText("35%")) << UITestDriver::viewDump();
    ASSERT_TRUE(tap("choose_function_next"));
    ASSERT_TRUE(editor());
    auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
    ASSERT_EQ(scene->actions.size(), 1u);
    EXPECT_EQ(scene->actions[0]->actionExecutor, "dpIssue");
    // 10 + 35 * (1000 - 10) / 100, in whole raw units.
    EXPECT_EQ(scene->actions[0]->executorProperty["2"].intValue(), 356);
    saveAs("Dim the lamp");

    auto rule = *cloudRuleNamed("Dim the lamp");
    EXPECT_EQ(rule["actions"][0]["executorProperty"]["2"].intValue(), 356);
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Dim the lamp") != nullptr; }));
    ASSERT_TRUE(tap("scene_card_0"));
    ASSERT_TRUE(until([&] { return cloudDevice(kLamp).dps["2"].intValue() == 356; })) << cloudDevice(kLamp).dps.toJSON();
}

TEST_F(SceneActionCloud, ADelayOf90SecondsIsWaitedOutOnTheCloudsClock)
{
    showTab();
    newRule(true);
    addAction("Delay");
    auto delay = top<JVSelectDelayViewController>();
    ASSERT_TRUE(delay) << UITestDriver::viewDump();
    // The picker opens on one minute; turn the seconds to 30.
    EXPECT_EQ(delay->minutes().value_or(""), "1");
    delay->pickerView_didSelectRow_inComponent(*delay->secondPicker(), 330, 0);
    ASSERT_TRUE(tap("setaction_delay_next"));
    ASSERT_TRUE(editor());
    addAction("Operate a device");
    openFunctions(kLamp);
    ASSERT_TRUE(tapText("switch_led"));
    ASSERT_TRUE(tapOption("On"));
    saveDialog();
    ASSERT_TRUE(tap("choose_function_next"));
    auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
    ASSERT_EQ(scene->actions.size(), 2u);
    EXPECT_EQ(scene->actions[0]->executorProperty, Value::dict({ { "minutes", "1" }, { "seconds", "30" } }));
    saveAs("Later on");

    auto rule = *cloudRuleNamed("Later on");
    cloud->scenes().run(rule, "manual", "owner-uid");
    ASSERT_TRUE(until([&] { return cloud->scenes().waitingDelays() == 1; }));
    clock->advance(89);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(cloudDevice(kLamp).dps["1"].boolValue()) << "not before the 90 s are over";
    clock->advance(2);
    ASSERT_TRUE(until([&] { return cloudDevice(kLamp).dps["1"].boolValue(); }));
}
