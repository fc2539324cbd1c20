// The pickers of rules a rule runs or switches, with the home's rules from
// the local cloud as the scene tab loaded them: what Next leaves in the
// edited rule or hands the guide, the taps on their rows, their empty
// state, and the chooser between them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/scene/action/JVSelectAutoViewController.h"
#include "features/scene/action/JVSelectSceneTypeViewController.h"
#include "features/scene/action/JVSelectSceneViewController.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/guide/JVAddSceneGuideManager.h"
#include "features/scene/guide/JVAddSmartGuidViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "sdk/scene/Model/JarvoSmartSceneActionFactory.h"
#include "tests/features/scene/action/SceneActionFixture.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

using ActionPtr = std::shared_ptr<JarvoSmartSceneActionModel>;

class RulePickers : public SceneActionFixture {
protected:
    void SetUp() override
    {
        SceneActionFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* name : { "Movie", "Dinner", "Reading" }) {
            auto made = scene(name);
            ASSERT_TRUE(made);
            scenes.push_back(made);
        }
        for (const char* name : { "Lamp follows plug", "Night light" }) {
            auto made = automation(name);
            ASSERT_TRUE(made);
            autos.push_back(made);
        }
        // One that a place starts: another rule may not switch it.
        auto fenced = created(Value::dict({ { "name", "Arriving home" },
            { "conditions", Value::array({ Value::dict({ { "entityType", 10 }, { "entityName", "Home" },
                                { "expr", Value::array({ Value::array({ "$action", "==", "enter" }) }) },
                                { "extraInfo", Value::dict({ { "center", Value::dict({ { "latitude", 31.23 }, { "longitude", 121.47 } }) },
                                                   { "radius", 200 }, { "geotitle", "Home" } }) } }) }) },
            { "actions", Value::array({ switchAction(kLamp, true) }) } }));
        ASSERT_TRUE(fenced);
        autos.push_back(fenced);
        ASSERT_EQ(load().successes, 1);
    }
    void TearDown() override
    {
        JVAddSceneGuideManager::sharedInstance()->clearData();
        SceneActionFixture::TearDown();
    }

    // An automation being edited, with these actions.
    static void editAutomation(const std::vector<ActionPtr>& actions)
    {
        auto session = JVSceneEditManager::sharedInstance();
        session->initialNewSceneModel();
        auto timer = std::make_shared<JarvoSmartSceneConditionModel>();
        timer->entityType = 6;
        session->addCondition(timer, -1);
        for (const auto& action : actions)
            session->addAction(action, -1);
    }
    // The picker over a plain screen, or over the guide.
    template<class Picker> std::shared_ptr<Picker> show(bool inGuide = false)
    {
        auto picker = std::make_shared<Picker>();
        std::vector<std::shared_ptr<UIViewController>> stack { std::make_shared<UIViewController>() };
        if (inGuide)
            stack.push_back(std::make_shared<JVAddSmartGuidViewController>());
        stack.push_back(picker);
        nav->setViewControllers(stack, false);
        settle();
        return picker;
    }
    ActionPtr run(std::size_t i) const
    {
        return JarvoSmartSceneActionFactory::createTriggerSceneActionWithSceneId(scenes[i]->sceneId, scenes[i]->name);
    }
    ActionPtr switching(std::size_t i, bool on) const
    {
        return JarvoSmartSceneActionFactory::createSwitchAutoActionWithSceneId(autos[i]->sceneId, autos[i]->name, on ? 0 : 1);
    }
    // "<executor>:<rule name>" of each action of the edited rule.
    static std::vector<std::string> actionsNow()
    {
        std::vector<std::string> out;
        for (const auto& a : JVSceneEditManager::sharedInstance()->currentSceneModel()->actions)
            out.push_back(a->actionExecutor + ":" + a->entityName);
        return out;
    }
    static std::vector<std::string> handedToGuide()
    {
        std::vector<std::string> out;
        if (auto actions = JVAddSceneGuideManager::sharedInstance()->selectedActions())
            for (const auto& a : *actions)
                out.push_back(a->actionExecutor + ":" + a->entityName);
        return out;
    }

    std::vector<std::shared_ptr<JarvoSmartSceneModel>> scenes, autos;
};

} // namespace

// Next keeps a run of a scene still ticked where it stands (and drops its
// second run), removes the runs of scenes no longer ticked and appends new
// ones in the list's order.
TEST_F(RulePickers, TheRunScenePickersNextBringsTheRulesRunsIntoLine)
{
    auto lamp = JarvoSmartSceneActionModel::fromJSON(switchAction(kLamp, true));
    struct Case {
        const char* name;
        std::vector<const char*> taps;
        std::vector<std::string> after;
    } cases[] = {
        { "unchanged", {}, { "ruleTrigger:Movie", "dpIssue:Lamp", "ruleTrigger:Dinner" } },
        { "Dinner off", { "Dinner" }, { "ruleTrigger:Movie", "dpIssue:Lamp" } },
        { "nothing ticked", { "Dinner", "Movie" }, { "dpIssue:Lamp" } },
        { "Reading added", { "Reading" }, { "ruleTrigger:Movie", "dpIssue:Lamp", "ruleTrigger:Dinner", "ruleTrigger:Reading" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto movie = run(0);
        lamp->entityName = "Lamp";
        editAutomation({ movie, lamp, run(1), run(0) });
        auto picker = show<JVSelectSceneViewController>();
        EXPECT_EQ(picker->currentSelectedIds(), (std::vector<std::string> { scenes[0]->sceneId, scenes[1]->sceneId, scenes[0]->sceneId }));
        for (const char* name : c.taps)
            ASSERT_TRUE(tapText(name)) << UITestDriver::viewDump();
        ASSERT_TRUE(tap("chooseauto_next"));
        EXPECT_EQ(actionsNow(), c.after);
        if (std::string(c.name) != "nothing ticked") {
            EXPECT_EQ(JVSceneEditManager::sharedInstance()->currentSceneModel()->actions.front(), movie) << "kept as it was";
        }
    }
}

// In the guide both pickers hand over only what is new, in the list's
// order; what they take off or replace in the edited rule they still do.
TEST_F(RulePickers, InTheGuideThePickersHandOverOnlyTheNewActions)
{
    // The guide's side, read before the guide opens the editor with them.
    struct Watch : JVAddSceneGuideManagerDataChangeDelegate {
        std::vector<std::string> handed;
        void JVAddSceneGuideManager_didChangeActions(JVAddSceneGuideManager&,
            const std::optional<JVAddSceneGuideManager::Actions>& actions) override
        {
            for (const auto& a : actions.value_or(JVAddSceneGuideManager::Actions {}))
                handed.push_back(a->actionExecutor + ":" + a->entityName);
        }
    };
    for (bool automations : { false, true }) {
        SCOPED_TRACE(automations ? "switches" : "runs");
        editAutomation({ run(0), switching(0, true) });
        std::vector<std::string> newOnes;
        if (automations) {
            show<JVSelectAutoViewController>(true);
            newOnes = { "ruleEnable:Night light" };
        } else {
            auto picker = show<JVSelectSceneViewController>(true);
            for (const auto& scene : picker->sceneList())
                if (scene->name != "Movie")
                    newOnes.push_back("ruleTrigger:" + scene->name);
        }
        auto watch = std::make_shared<Watch>();
        auto previous = JVAddSceneGuideManager::sharedInstance()->delegate();
        JVAddSceneGuideManager::sharedInstance()->setDelegate(watch);
        std::vector<std::string> after;
        if (automations) {
            // From on to off in place: a first tap unmarks, a second asks.
            ASSERT_TRUE(tapText("Lamp follows plug"));
            ASSERT_TRUE(tapText("Lamp follows plug"));
            ASSERT_TRUE(tap("chooseauto_quit"));
            ASSERT_TRUE(tapText("Night light"));
            ASSERT_TRUE(tap("chooseauto_start"));
            after = { "ruleTrigger:Movie", "ruleDisable:Lamp follows plug" };
        } else {
            ASSERT_TRUE(tapText("Reading"));
            ASSERT_TRUE(tapText("Movie"));
            ASSERT_TRUE(tapText("Dinner"));
            after = { "ruleEnable:Lamp follows plug" };
        }
        ASSERT_TRUE(tap("chooseauto_next"));
        JVAddSceneGuideManager::sharedInstance()->setDelegate(previous);
        settle();
        EXPECT_EQ(watch->handed, newOnes);
        EXPECT_EQ(actionsNow(), after);
        JVAddSceneGuideManager::sharedInstance()->clearData();
    }
}

// A tap on an unmarked automation asks (cancel leaves it unmarked); one a
// place starts is refused with an alert and never asks.
TEST_F(RulePickers, AnAutomationIsMarkedThroughTheSheetAndAFencedOneIsRefused)
{
    editAutomation({});
    auto picker = show<JVSelectAutoViewController>();
    ASSERT_TRUE(tapText("Night light"));
    ASSERT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("chooseauto_start")) << UITestDriver::viewDump();
    ASSERT_TRUE(tap("chooseauto_cancel"));
    settle();
    EXPECT_TRUE(picker->selectedDict().empty());
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("chooseauto_start"));

    ASSERT_TRUE(tapText("Arriving home"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Automations that watch a place cannot be switched by another rule")) << UITestDriver::viewDump();
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("chooseauto_start"));
    EXPECT_TRUE(picker->selectedDict().empty());
}

// With nothing to list, each picker shows its empty view and has no Next.
TEST_F(RulePickers, WithNothingToListAPickerShowsItsEmptyViewAndNoNext)
{
    store()->reset();
    struct Case {
        const char* name;
        std::function<std::shared_ptr<UIViewController>()> open;
        const char* text;
    } cases[] = {
        { "scenes", [&] { return show<JVSelectSceneViewController>(); }, "jv_no_manual" },
        { "automations", [&] { return show<JVSelectAutoViewController>(); }, "jv_no_smart" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editAutomation({ run(0) });
        auto picker = c.open();
        EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized(c.text))) << UITestDriver::viewDump();
        EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("chooseauto_next"));
        EXPECT_EQ(actionsNow(), std::vector<std::string> { "ruleTrigger:Movie" });
    }
}

// On a tap-to-run scene the chooser's run row says why it is closed and
// opens nothing; switching an automation stays open.
TEST_F(RulePickers, TheChooserClosesRunningAScenesRoadForATapToRunScene)
{
    auto session = JVSceneEditManager::sharedInstance();
    session->initialNewSceneModel();
    auto tapToRun = std::make_shared<JarvoSmartSceneConditionModel>();
    tapToRun->entityType = JarvoSmartSceneConditionModel::kTapToRun;
    session->addCondition(tapToRun, -1);
    auto chooser = show<JVSelectSceneTypeViewController>();
    ASSERT_TRUE(tap("setaction_scene"));
    EXPECT_TRUE(UITestDriver::findViewWithText("A tap-to-run scene cannot run another one")) << UITestDriver::viewDump();
    EXPECT_EQ(top<JVSelectSceneTypeViewController>(), chooser);
    ASSERT_TRUE(until([] { return !UITestDriver::findViewWithText(jv_localized("scene_manual_not_support_one_click_execute")); }));
    ASSERT_TRUE(tap("setaction_auto"));
    EXPECT_TRUE(top<JVSelectAutoViewController>());
    nav->popToRootViewControllerAnimated(false);

    editAutomation({});
    show<JVSelectSceneTypeViewController>();
    ASSERT_TRUE(tap("setaction_scene"));
    EXPECT_TRUE(top<JVSelectSceneViewController>()) << "an automation may run scenes";
}
