// The scene editor in a headless window against the local cloud: a
// tap-to-run scene made from the tab's add button by taps, saved, listed
// and run on the lamp; an automation that fires when the lamp turns on;
// editing, reordering, leaving unsaved and deleting a saved rule; the save
// gate under a double tap; a refused save that keeps the edits; the
// panel events a save sends; the routes' presets.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include <functional>

#include "platform/uikit/layer/CAGradientLayer.h"

#include <utility>

#include <algorithm>
#include <optional>

#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/controls/UIButton.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "features/panel/screens/JVPanelProtocolImpl.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModule.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "features/scene/condition/JVConditionSelectDPViewController.h"
#include "features/scene/condition/JVSceneConditionCatalogue.h"
#include "features/scene/edit/JVEditSceneViewController.h"
#include "features/scene/edit/JVSceneActionDeviceTableViewCell.h"
#include "features/scene/edit/JVSceneActionTableViewCells.h"
#include "features/scene/edit/JVSceneConditionTableViewCells.h"
#include "features/scene/edit/JVSceneDeleteTableViewCell.h"
#include "features/scene/edit/JVSceneSectionHeadCells.h"
#include "features/scene/edit/JVSceneSettingCells.h"
#include "features/scene/edit/JVSceneSaver.h"
#include "features/scene/module/JVSmartSceneModuleImpl.h"
#include "features/scene/edit/JVSceneAddActionUtil.h"
#include "features/scene/edit/JVSceneCoverViewController.h"
#include "features/scene/edit/JVSceneDetailHeaderTableViewCell.h"
#include "features/scene/edit/JVSceneEditEvents.h"
#include "features/scene/edit/JVSceneAddItemTypeListAlert.h"
#include "features/scene/edit/JVSceneCustomStyleVC.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/edit/JVSceneEditManagerHelper.h"
#include "features/scene/edit/JVSceneSaver.h"
#include "features/scene/action/JVSceneFunctionModels.h"
#include "features/scene/edit/JVSceneStyleDataSource.h"
#include "features/scene/edit/JVSceneStyleTableViewCell.h"
#include "features/scene/list/JVSmartSceneDataSource.h"
#include "features/scene/tab/JVSmartSceneIndexViewController.h"
#include "features/scene/tab/JVSceneListViewContrller.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "tests/features/scene/SceneTabFixture.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/table/JVTableViewCellItem.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewManager.h"
#include "tools/cloud/CloudFault.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/webimage/JVWebImageAppSession.h"
#include "sdk/scene/Model/JarvoSmartSceneActionFactory.h"

namespace {

class EditorEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(EditorEvents, NSObject)
public:
    static inline std::vector<std::string> ids;
    void event(const std::string& id, const Value&) override { ids.push_back(id); }
};
JV_REGISTER_CLASS(EditorEvents);

// Records the analytics events until it goes.
struct RecordEditorEvents {
    RecordEditorEvents()
    {
        EditorEvents::ids.clear();
        JVModule::registService(EditorEvents::kClassName, "JarvoSmartAPMEventProtocol");
    }
    ~RecordEditorEvents()
    {
        JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol");
        EditorEvents::ids.clear();
    }
    // The events since the last call.
    static std::vector<std::string> take() { return std::exchange(EditorEvents::ids, {}); }
};

class SceneEditorCloud : public SceneTabFixture {
protected:
    void SetUp() override
    {
        SceneTabFixture::SetUp();
        if (HasFatalFailure())
            return;
        JVSceneEditManager::sharedInstance()->clearCurrentSceneModel();
        JVSceneStyleDataSource::sharedInstance()->setChoices({ "#3A7BD5" }, { "https://icons/a.png" }, {});
    }
    void TearDown() override
    {
        JVPanelProtocolImpl::setEventDispatcher(nullptr);
        JVSceneEditManager::sharedInstance()->clearCurrentSceneModel();
        JVSceneEditManager::sharedInstance()->setSceneType(0);
        JVSceneStyleDataSource::sharedInstance()->clear();
        JVSceneStyleDataSource::sharedInstance()->setRandom(nullptr);
        SceneTabFixture::TearDown();
    }

    // An unsaved rule with a 07:30 timer, its editor pushed and laid out;
    // null when the rule does not read.
    std::shared_ptr<JVEditSceneViewController> openTimerRule(const char* id, const char* name, int matchType, Value actions)
    {
        auto rule = JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", id }, { "name", name }, { "matchType", matchType },
            { "conditions", Value::array({ Value::dict({ { "entityType", 6 }, { "entityId", "timer" },
                                { "expr", Value::array({ Value::dict({ { "time", "07:30" }, { "loops", "0000000" } }) }) } }) }) },
            { "actions", std::move(actions) } }));
        if (!rule)
            return nullptr;
        auto page = std::make_shared<JVEditSceneViewController>();
        page->setSceneModel(rule);
        nav->pushViewController(page, false);
        settle();
        return page;
    }

    std::shared_ptr<JVSmartSceneIndexViewController> showTab()
    {
        auto page = std::make_shared<JVSmartSceneIndexViewController>();
        nav->setViewControllers({ page }, false);
        settle();
        EXPECT_TRUE(until([&] { return !store()->all().empty(); }));
        settle();
        return page;
    }

    // The editor on top, wherever it was opened.
    static std::shared_ptr<JVEditSceneViewController> editor()
    {
        auto top = JV_TopViewController();
        return std::dynamic_pointer_cast<JVEditSceneViewController>(top);
    }

    bool tap(std::string_view id)
    {
        // A row of the editor below the fold is scrolled to first.
        if (!UITestDriver::findViewWithAccessibilityIdentifier(id))
            revealEditorRow(std::string(id));
        auto status = UITestDriver::tapViewWithAccessibilityIdentifier(id);
        settle();
        if (!status)
            ADD_FAILURE() << "no tap on " << id << "\n" << UITestDriver::viewDump();
        return bool(status);
    }

    bool tapText(std::string_view text)
    {
        auto status = UITestDriver::tapViewWithText(text);
        settle();
        if (!status)
            ADD_FAILURE() << "no tap on '" << text << "'\n" << UITestDriver::viewDump();
        return bool(status);
    }

    // While reordering: a finger on the handle of the action row `from`,
    // moved a little at a time onto the row `to`, and lifted.
    bool dragAction(const std::string& from, const std::string& to)
    {
        auto handle = UITestDriver::findViewWithAccessibilityIdentifier(from + "_handle");
        auto target = UITestDriver::findViewWithAccessibilityIdentifier(to);
        if (!handle || !target) {
            ADD_FAILURE() << "no handle on " << from << " or no row " << to << "\n" << UITestDriver::viewDump();
            return false;
        }
        auto centre = [&](const UIView& v) { return v.convertPoint_toView(v.bounds().center(), window.get()); };
        CGPoint start = centre(*handle), end { start.x, centre(*target).y };
        auto touch = UITestDriver::touchDown(start);
        if (!touch)
            return false;
        for (int i = 1; i <= 10; ++i) {
            clock->advance(0.03);
            UITestDriver::touchMove(*touch, { start.x, start.y + (end.y - start.y) * i / 10.0 });
            NSRunLoop::runUntilIdle();
        }
        UITestDriver::touchUp(*touch);
        settle();
        return true;
    }

    // Names the rule through the name row's editor.
    void name(const std::string& text)
    {
        ASSERT_TRUE(tap("scene_name_row"));
        auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("scene_name"));
        ASSERT_TRUE(field) << UITestDriver::viewDump();
        ASSERT_TRUE(UITestDriver::typeText(text));
        ASSERT_EQ(field->text(), text) << "a name already there is replaced, not typed onto";
        ASSERT_TRUE(tap("dialog_confirm"));
    }

    // Picks "<point> : On/Off" of a device: the device picker the editor
    // opened, the device's condition points, the point's value list.
    void pick(const std::string& devId, bool on)
    {
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(devId) != nullptr; })) << UITestDriver::viewDump();
        ASSERT_TRUE(tapText(devId));
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("switch_led") != nullptr; })) << UITestDriver::viewDump();
        ASSERT_TRUE(tapText("switch_led"));
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(on ? "On" : "Off") != nullptr; })) << UITestDriver::viewDump();
        ASSERT_TRUE(tapText(on ? "On" : "Off"));
        settle();
    }

    // The lamp's switch turned on, as the function list makes it.
    std::shared_ptr<JarvoSmartSceneActionModel> lampOnAction()
    {
        auto action = JarvoSmartSceneActionFactory::createDeviceDpActionWithDevId(kLamp, device(kLamp)->deviceModel()->name(), Value::dict({ { "1", true } }),
            Value::dict());
        action->actionDisplayNew = Value::dict({ { "1", Value::array({ "switch_led", "On" }) } });
        return action;
    }

    // Sets a device's switch through the add-action list's device picker,
    // its function list and value dialog.
    void pickAction(const std::string& devId, bool on)
    {
        ASSERT_TRUE(tapText("Operate a device"));
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(devId) != nullptr; })) << UITestDriver::viewDump();
        ASSERT_TRUE(tapText(devId));
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("switch_led") != nullptr; })) << UITestDriver::viewDump();
        ASSERT_TRUE(tapText("switch_led"));
        auto option = UITestDriver::findViewWithText(on ? "On" : "Off");
        ASSERT_TRUE(option && option->superview()) << UITestDriver::viewDump();
        ASSERT_TRUE(UITestDriver::tapView(*option->superview()));
        settle();
        ASSERT_TRUE(tap("choose_devicedp_confirm"));
        settle(1);
        ASSERT_TRUE(tap("choose_function_next"));
        settle();
    }

    std::vector<Value> cloudRules()
    {
        std::vector<Value> rules;
        for (const auto& [id, rule] : cloud->store().documents("scene-rule"))
            rules.push_back(rule);
        return rules;
    }

    // The editor's style row as it shows, else null.
    static std::shared_ptr<JVSceneStyleTableViewCell> styleRow()
    {
        return std::dynamic_pointer_cast<JVSceneStyleTableViewCell>(UITestDriver::findViewWithAccessibilityIdentifier("scene_style"));
    }

    // The chooser the style row's last tap opened, else null.
    static std::shared_ptr<JVSceneCustomStyleVC> styleSheet()
    {
        auto row = styleRow();
        return row ? row->styleVC() : nullptr;
    }

    // Whether the tile shows its picture, loaded from the cloud.
    static bool pictureShown(std::string_view id)
    {
        auto tile = UITestDriver::findViewWithAccessibilityIdentifier(id);
        if (!tile)
            return false;
        for (const auto& sub : tile->subviews())
            if (auto image = std::dynamic_pointer_cast<UIImageView>(sub); image && image->image())
                return true;
        return false;
    }

    std::optional<Value> cloudRuleNamed(const std::string& name)
    {
        for (const auto& rule : cloudRules())
            if (rule["name"].stringValue() == name)
                return rule;
        return std::nullopt;
    }
};

} // namespace

TEST_F(SceneEditorCloud, ATapToRunSceneMadeByTapsIsSavedListedAndRunsTheLamp)
{
    showTab();
    ASSERT_TRUE(openNewEditor());
    auto page = editor();
    ASSERT_TRUE(page) << UITestDriver::viewDump();
    EXPECT_TRUE(UITestDriver::findViewWithText("Add a condition"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "editor_new_scene"));

    // The two "+" buttons are found as a screen reader names them.
    auto addCondition = UITestDriver::findViewWithAccessibilityLabel("Add condition");
    ASSERT_TRUE(addCondition);
    EXPECT_EQ(addCondition->accessibilityIdentifier(), "setauto_addcondition");
    ASSERT_TRUE(UITestDriver::tapView(*addCondition));
    settle();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "editor_add_item_chooser"));
    ASSERT_TRUE(tapText("Tap to run"));
    auto addAction = UITestDriver::findViewWithAccessibilityLabel("Add action");
    ASSERT_TRUE(addAction);
    EXPECT_EQ(addAction->accessibilityIdentifier(), "setscene_adddevice");
    ASSERT_TRUE(UITestDriver::tapView(*addAction));
    settle();
    pickAction(kLamp, true);
    ASSERT_EQ(editor(), page);
    name("Lights on");
    EXPECT_TRUE(page->isChanged());
    ASSERT_TRUE(tap(editorSaveId()));
    ASSERT_TRUE(until([&] { return cloudRuleNamed("Lights on").has_value() && editor() == nullptr; }));
    settle();
    auto rule = *cloudRuleNamed("Lights on");
    EXPECT_EQ(rule["actions"].count(), 1u);

    // The tab lists it; a tap runs it and the lamp turns on.
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Lights on") != nullptr; }));
    settle(3);   // the success toast goes
    EXPECT_FALSE(cloudDevice(kLamp).dps["1"].boolValue());
    ASSERT_TRUE(tap("scene_card_0"));
    ASSERT_TRUE(until([&] { return cloudDevice(kLamp).dps["1"].boolValue(); }));
    EXPECT_FALSE(JVSceneEditManager::sharedInstance()->currentSceneModel());
}

TEST_F(SceneEditorCloud, ATapToRunScenesHeaderRefusesMoreConditionsAndItsSwitchPutsItOnTheHomePage)
{
    showTab();
    ASSERT_TRUE(openNewEditor());
    // Both add buttons are the bundle's plus, tinted, named for a screen reader.
    for (auto [id, label] : { std::pair { "setauto_addcondition", "Add condition" },
             std::pair { "setscene_adddevice", "Add action" } }) {
        SCOPED_TRACE(id);
        auto add = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier(id));
        ASSERT_TRUE(add);
        auto image = add->imageForState(UIControlStateNormal);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->renderingMode(), UIImageRenderingMode::AlwaysTemplate);
        EXPECT_FALSE(add->titleForState(UIControlStateNormal).has_value());
        EXPECT_EQ(add->accessibilityLabel(), label);
    }
    RecordEditorEvents events;
    ASSERT_TRUE(tap("setauto_addcondition"));
    EXPECT_EQ(events.take(), (std::vector<std::string> { JVSceneEditEvents::kAddCondition }));
    ASSERT_TRUE(tapText("Tap to run"));
    auto model = [] { return JVSceneEditManager::sharedInstance()->currentSceneModel(); };
    ASSERT_TRUE(model());
    ASSERT_EQ(model()->conditions.size(), 1u);

    // No match type to change, a dimmed add button that only says why.
    EXPECT_FALSE(UITestDriver::findViewWithText("When any holds"));
    auto add = UITestDriver::findViewWithAccessibilityIdentifier("setauto_addcondition");
    ASSERT_TRUE(add);
    EXPECT_NEAR(add->alpha(), 0.4, 1e-6);
    events.take();
    ASSERT_TRUE(tap("setauto_addcondition"));
    EXPECT_TRUE(UITestDriver::findViewWithText("A scene run by a tap takes no other condition"));
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scene_add_item_title"));
    EXPECT_TRUE(events.take().empty()) << "a refused add opens nothing";
    settle(3);
    ASSERT_TRUE(tap("scene_condition_add"));
    EXPECT_FALSE(UITestDriver::findViewWithText("When all hold"));
    EXPECT_EQ(model()->conditions.size(), 1u);

    // The home-page row's switch follows the rule's flag and writes it.
    ASSERT_TRUE(UITestDriver::drag({ 187, 560 }, { 187, 90 }));
    settle();
    auto sw = std::dynamic_pointer_cast<UISwitch>(UITestDriver::findViewWithAccessibilityIdentifier("setscene_homepage"));
    ASSERT_TRUE(sw) << UITestDriver::viewDump();
    EXPECT_EQ(sw->isOn(), model()->stickyOnTop);
    bool before = model()->stickyOnTop;
    events.take();
    ASSERT_TRUE(tap("setscene_homepage"));
    EXPECT_EQ(model()->stickyOnTop, !before);
    sw = std::dynamic_pointer_cast<UISwitch>(UITestDriver::findViewWithAccessibilityIdentifier("setscene_homepage"));
    ASSERT_TRUE(sw);
    EXPECT_EQ(sw->isOn(), !before);
    // The row's body is no switch.
    ASSERT_TRUE(tap("scene_show_home_page"));
    EXPECT_EQ(model()->stickyOnTop, !before);
    ASSERT_TRUE(tap("setscene_homepage"));
    EXPECT_EQ(model()->stickyOnTop, before);
    // Only a turn on is counted.
    EXPECT_EQ(events.take(), (std::vector<std::string> { JVSceneEditEvents::kShowOnHomePage }));

    // Deleting the tap leaves the placeholder, and the period row takes the switch's place.
    ASSERT_TRUE(UITestDriver::drag({ 187, 90 }, { 187, 600 }));
    settle();
    ASSERT_TRUE(swipeRowLeft("scene_condition_0") && tap("scene_condition_0_delete"));
    EXPECT_TRUE(model()->conditions.empty());
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("scene_condition_empty"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Add a condition"));
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scene_show_home_page"));
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("auto_set_time_period"));
    // The header has its match type and takes conditions again.
    EXPECT_TRUE(UITestDriver::findViewWithText("When any holds"));
    add = UITestDriver::findViewWithAccessibilityIdentifier("setauto_addcondition");
    ASSERT_TRUE(add);
    EXPECT_NEAR(add->alpha(), 1.0, 1e-6);
}

TEST_F(SceneEditorCloud, AnAutomationSavedFromTheEditorFiresWhenTheLampTurnsOn)
{
    showTab();
    ASSERT_TRUE(tap("scenepage_tab_autos"));
    ASSERT_TRUE(openNewEditor());
    ASSERT_TRUE(editor());
    ASSERT_TRUE(tap("setauto_addcondition"));
    ASSERT_TRUE(tapText("When a device changes"));
    pick(kLamp, true);
    // Tap-to-run beside the device's condition is refused; nothing is dropped.
    ASSERT_TRUE(tap("setauto_addcondition"));
    ASSERT_TRUE(tapText("Tap to run"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Tap to run cannot join other conditions")) << UITestDriver::viewDump();
    ASSERT_EQ(JVSceneEditManager::sharedInstance()->currentSceneModel()->conditions.size(), 1u);
    EXPECT_EQ(JVSceneEditManager::sharedInstance()->currentSceneModel()->conditions[0]->entityType, 1);
    settle(3);
    {
        RecordEditorEvents events;
        ASSERT_TRUE(tap("setscene_adddevice"));
        EXPECT_EQ(events.take(), (std::vector<std::string> { JVSceneEditEvents::kAddAction }));
    }
    pickAction(kPlug, true);
    name("Plug follows lamp");
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "editor_new_automation"));
    ASSERT_TRUE(tap(editorSaveId()));
    // A new automation asks whether to turn it on now.
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("The automation is saved. Turn it on now?") != nullptr; }))
        << UITestDriver::viewDump();
    ASSERT_TRUE(editor()) << "leaves only once the prompt is answered";
    settle();
    ASSERT_TRUE(tap("alert_1"));
    ASSERT_TRUE(until([&] { return editor() == nullptr; })) << UITestDriver::viewDump();
    ASSERT_TRUE(until([&] { return cloudRuleNamed("Plug follows lamp").value()["enabled"].boolValue(); }))
        << cloudRuleNamed("Plug follows lamp")->toJSON();

    // The lamp turns on (the cloud stands in for it) and the plug follows.
    EXPECT_FALSE(cloudDevice(kPlug).dps["1"].boolValue());
    auto lampOn = created(Value::dict({ { "name", "Lamp on" }, { "actions", Value::array({ switchAction(kLamp, true) }) } }));
    ASSERT_TRUE(lampOn);
    cloud->scenes().run(*cloud->store().document("scene-rule", lampOn->sceneId), "manual", "owner-uid");
    ASSERT_TRUE(until([&] { return cloudDevice(kLamp).dps["1"].boolValue() && cloudDevice(kPlug).dps["1"].boolValue(); }));
}

TEST_F(SceneEditorCloud, EditingReorderingLeavingUnsavedAndDeleting)
{
    auto rule = created(Value::dict({ { "name", "Two things" },
        { "actions", Value::array({ switchAction(kLamp, true), switchAction(kPlug, true) }) } }));
    ASSERT_TRUE(rule);
    showTab();
    ASSERT_TRUE(tap("scene_edit_0") && editorArrived());
    auto page = editor();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->isChanged());
    EXPECT_EQ(JVSceneAddActionUtil::sharedInstance()->ruleId(), rule->sceneId) << "the rule being edited";
    const auto& rows = page->actionRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].action->entityId, kLamp);

    // A row's reorder button starts reordering: rows then only move, by
    // their handles, and the right item finishes.
    EXPECT_TRUE(UITestDriver::findViewWithText("Save"));
    ASSERT_TRUE(swipeRowLeft("scene_action_0") && tap("scene_action_0_reorder"));
    ASSERT_TRUE(page->isReordering());
    EXPECT_TRUE(UITestDriver::findViewWithText("Done")) << UITestDriver::viewDump();
    // Rows then have no swipe.
    ASSERT_TRUE(swipeRowLeft("scene_action_0"));
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scene_action_0_delete"));
    // A reorder is a change and moves the action of the dragged row.
    int before = page->rebuildCount();
    ASSERT_TRUE(dragAction("scene_action_1", "scene_action_0"));
    EXPECT_TRUE(page->isChanged());
    EXPECT_EQ(page->rebuildCount(), before + 1);
    EXPECT_EQ(page->actionRows()[0].action->entityId, kPlug);
    // Let go where it was, a row stays.
    ASSERT_TRUE(dragAction("scene_action_1", "scene_action_1"));
    EXPECT_EQ(page->actionRows()[0].action->entityId, kPlug);
    ASSERT_TRUE(tap("setscene_save"));
    EXPECT_FALSE(page->isReordering());
    EXPECT_TRUE(UITestDriver::findViewWithText("Save"));
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scene_action_0_handle"));
    ASSERT_TRUE(swipeRowLeft("scene_action_0"));
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("scene_action_0_delete")) << "the swipe is back";
    ASSERT_TRUE(page->moveActionRow(1, 0));
    EXPECT_EQ(page->actionRows()[0].action->entityId, kLamp);
    ASSERT_TRUE(page->moveActionRow(1, 0));

    // Leaving asks; leaving anyway sends nothing and records no leaving.
    RecordEditorEvents events;
    ASSERT_TRUE(tap("scene_edit_back"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Save the changes?"));
    ASSERT_TRUE(tap("scene_update_notsave"));
    ASSERT_TRUE(until([&] { return editor() == nullptr; }));
    EXPECT_TRUE(EditorEvents::ids.empty());
    EXPECT_FALSE(JVSceneAddActionUtil::sharedInstance()->ruleId()) << "forgotten with the editor";
    auto stored = *cloud->store().document("scene-rule", rule->sceneId);
    EXPECT_EQ(stored["actions"][0]["entityId"].stringValue(), kLamp);

    // Again: delete one action (one change, one rebuild), save, and the cloud follows.
    ASSERT_TRUE(tap("scene_edit_0") && editorArrived());
    page = editor();
    ASSERT_TRUE(page);
    before = page->rebuildCount();
    ASSERT_TRUE(swipeRowLeft("scene_action_0") && tap("scene_action_0_delete"));
    EXPECT_EQ(page->rebuildCount(), before + 1);
    EXPECT_EQ(page->actionRows().size(), 1u);
    ASSERT_TRUE(tap(editorSaveId()));
    ASSERT_TRUE(until([&] { return editor() == nullptr; }));
    settle(3);   // the success toast goes
    stored = *cloud->store().document("scene-rule", rule->sceneId);
    ASSERT_EQ(stored["actions"].count(), 1u);
    EXPECT_EQ(stored["actions"][0]["entityId"].stringValue(), kPlug);

    // Opened and left unchanged: the way back is recorded.
    EditorEvents::ids.clear();
    ASSERT_TRUE(tap("scene_edit_0") && editorArrived());
    ASSERT_TRUE(editor());
    ASSERT_TRUE(tap("scene_edit_back"));
    ASSERT_TRUE(until([&] { return editor() == nullptr; }));
    // The card's corner counts the opening first.
    EXPECT_EQ(EditorEvents::ids, (std::vector<std::string> { JVSceneListViewContrller::kEventEditRule, "JV_EVENT_10000119",
                                     "JV_EVENT_SCENE_BACK_FROM_ADDCONDITION" }));

    // And delete the rule itself: recorded at the tap, then gone from the
    // cloud and the lists, with a word that it is.
    EditorEvents::ids.clear();
    ASSERT_TRUE(tap("scene_edit_0") && editorArrived());
    ASSERT_TRUE(editor());
    // The delete row is the last one: scroll to it.
    ASSERT_TRUE(UITestDriver::drag({ 187, 500 }, { 187, 150 }));
    settle();
    ASSERT_TRUE(tap("auto_delete"));
    EXPECT_EQ(EditorEvents::ids, (std::vector<std::string> { JVSceneListViewContrller::kEventEditRule, "JV_EVENT_10000109" }));
    ASSERT_TRUE(tap("dialog_delete"));
    ASSERT_TRUE(until([&] { return editor() == nullptr && !cloud->store().document("scene-rule", rule->sceneId); }));
    EXPECT_TRUE(UITestDriver::findViewWithText("Deleted")) << UITestDriver::viewDump();
    EXPECT_FALSE(JVSmartSceneDataSource::sharedInstance()->modelWithSceneId(rule->sceneId));
}

// The delete row on its own: a never-saved rule's row has no button; a
// tap-to-run rule's tap is recorded before the question is answered, and
// once deleted the user's lists are told, the row hands the closing to its
// owner and a word says it is gone.
// The add buttons' memory of the rule being edited ends when the editor
// says it goes, whoever else listens.
TEST(JVSceneAddActionUtil, ForgetsTheRuleWhenTheEditorGoes)
{
    auto util = JVSceneAddActionUtil::sharedInstance();
    util->setRuleId("rule-7");
    NSNotificationCenter::defaultCenter().post(kNotificationSmartSceneListUpdate);
    EXPECT_EQ(util->ruleId(), "rule-7") << "another notice changes nothing";
    NSNotificationCenter::defaultCenter().post(kNotificationSceneEditVCDealloc);
    EXPECT_FALSE(util->ruleId());
}

namespace {

// The list notices a delete sends, heard until it goes.
struct DeleteNotices {
    std::vector<std::string> heard;
    std::shared_ptr<NSObject> listener = std::make_shared<NSObject>();
    DeleteNotices()
    {
        for (const char* name : { kNotificationSmartSceneRecomDeleted, kNotificationSmartSceneListUpdate })
            NSNotificationCenter::defaultCenter().addObserver(listener, name, [this, name](const NSNotification&) { heard.push_back(name); });
    }
    ~DeleteNotices() { NSNotificationCenter::defaultCenter().removeObserver(listener.get()); }
};

} // namespace

// The delete row for `scene` on `holder`'s page, as the editor fills it.
static std::shared_ptr<JVSceneDeleteTableViewCell> deleteRow(UIViewController& holder,
    const std::shared_ptr<JarvoSmartSceneModel>& scene, bool hidden)
{
    auto item = std::make_shared<JVSceneDeleteTableViewCellItem>();
    item->setRawModel(scene);
    item->setCustomData(Value::dict({ { "buttonHidden", hidden } }));
    auto cell = std::make_shared<JVSceneDeleteTableViewCell>();
    cell->setItem(item);
    cell->jv_initViewIfNeeded();
    cell->cellWillAppear();
    cell->setFrame(CGRect::make(16, 200, JV_ScreenWidth() - 32, item->height()));
    holder.view()->addSubview(cell);
    return cell;
}

TEST_F(SceneEditorCloud, TheDeleteRowRecordsAsksDeletesTellsTheListsAndHandsOverTheClosing)
{
    auto rule = created(Value::dict({ { "name", "Lamp on" }, { "actions", Value::array({ switchAction(kLamp, true) }) } }));
    ASSERT_TRUE(rule);
    ASSERT_EQ(load().successes, 1);
    ASSERT_TRUE(JVSmartSceneDataSource::sharedInstance()->modelWithSceneId(rule->sceneId)) << "listed before";
    auto shown = rule->copyRecord();
    ASSERT_TRUE(shown->isManualScene());
    auto holder = std::make_shared<UIViewController>();
    nav->pushViewController(holder, false);
    EXPECT_EQ(JVSceneDeleteTableViewCellItem().height(), 46);
    EXPECT_EQ(JVSceneDeleteTableViewCellItem().cellClass(), "JVSceneDeleteTableViewCell");
    auto unsaved = deleteRow(*holder, shown, true);
    settle();
    EXPECT_TRUE(unsaved->deleteButton()->isHidden());
    unsaved->removeFromSuperview();

    auto cell = deleteRow(*holder, shown, false);
    settle();
    EXPECT_EQ(cell->deleteButton()->titleForState(UIControlStateNormal).value_or(""), "Delete");
    int closed = 0;
    cell->setDidDelete([&] { ++closed; });
    // A panel showing the rule hears that it is gone.
    std::vector<std::pair<std::string, Value>> panels;
    JVPanelProtocolImpl::setEventDispatcher([&panels](const std::string& name, const Value& data) { panels.push_back({ name, data }); });
    JVModuleManager::sharedInstance()->registService("JVPanelProtocolImpl", JVPanelProtocol::kProtocolName);
    DeleteNotices notices;
    RecordEditorEvents events;
    ASSERT_TRUE(tap("auto_delete"));
    EXPECT_EQ(EditorEvents::ids, (std::vector<std::string> { JVSceneDeleteTableViewCell::kEventDeleteScene }));
    ASSERT_TRUE(cell->delLocalSceneService()) << "kept until it answers";
    ASSERT_TRUE(tap("dialog_delete"));
    ASSERT_TRUE(until([&] { return closed == 1 && !cloud->store().document("scene-rule", rule->sceneId); }));
    settle();
    EXPECT_EQ(notices.heard, std::vector<std::string> { kNotificationSmartSceneListUpdate });
    EXPECT_TRUE(UITestDriver::findViewWithText("Deleted"));
    EXPECT_EQ(nav->topViewController(), holder) << "the owner closes, not the row";
    EXPECT_FALSE(JVSmartSceneDataSource::sharedInstance()->modelWithSceneId(rule->sceneId));
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].first, "deleteAuto");
    EXPECT_EQ(panels[0].second, Value::dict({ { "sceneId", rule->sceneId } }));
    nav->popViewControllerAnimated(false);
    settle();
}

// A delete the cloud refuses shows its error; the owner is not closed, the
// lists and panels hear nothing and the cached rules stay as they were.
TEST_F(SceneEditorCloud, ARefusedDeleteShowsItsErrorAndChangesNothing)
{
    auto rule = created(Value::dict({ { "name", "Kept" }, { "actions", Value::array({ switchAction(kLamp, true) }) } }));
    ASSERT_TRUE(rule);
    ASSERT_EQ(load().successes, 1);
    ASSERT_TRUE(JVSmartSceneDataSource::sharedInstance()->modelWithSceneId(rule->sceneId));
    auto gone = rule->copyRecord();
    gone->sceneId = "rule-the-cloud-never-had";
    auto holder = std::make_shared<UIViewController>();
    nav->pushViewController(holder, false);
    auto cell = deleteRow(*holder, gone, false);
    settle();
    int closed = 0;
    cell->setDidDelete([&] { ++closed; });
    std::vector<std::string> panels;
    JVPanelProtocolImpl::setEventDispatcher([&panels](const std::string& name, const Value&) { panels.push_back(name); });
    JVModuleManager::sharedInstance()->registService("JVPanelProtocolImpl", JVPanelProtocol::kProtocolName);
    DeleteNotices notices;
    ASSERT_TRUE(tap("auto_delete"));
    ASSERT_TRUE(tap("dialog_delete"));
    ASSERT_TRUE(until([] { return !JXProgressUtils::shownErrorText().empty(); }));
    settle();
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(notices.heard.empty());
    EXPECT_TRUE(panels.empty());
    EXPECT_FALSE(UITestDriver::findViewWithText("Deleted"));
    EXPECT_TRUE(JVSmartSceneDataSource::sharedInstance()->modelWithSceneId(rule->sceneId)) << "the cache keeps its rules";
    EXPECT_TRUE(cloud->store().document("scene-rule", rule->sceneId));
    EXPECT_EQ(nav->topViewController(), holder);
    if (auto alert = JXProgressUtils::lastErrorAlert())
        alert->dismissAnimated(false, nullptr);
    nav->popViewControllerAnimated(false);
    settle();
}

// A collected template is not the home's rule: deleting it takes it out of
// the home's collection and off the recommendations, the template lists
// are told, and no word says a scene was deleted.
TEST_F(SceneEditorCloud, DeletingACollectedTemplateTakesItOutOfTheCollectionAndTheLibrary)
{
    const std::string key = std::to_string(homeId);
    ASSERT_TRUE(cloud->store().putDocument("scene-recom-collected", key, Value::array({ "2" })));
    ASSERT_EQ(load().successes, 1);
    std::shared_ptr<JarvoSmartSceneModel> collected;
    for (const auto& s : store()->pages().scenes)
        if (s && s->collectionType != 0)
            collected = s;
    ASSERT_TRUE(collected) << "the home's collection is listed";
    ASSERT_EQ(collected->name, "All on");
    auto holder = std::make_shared<UIViewController>();
    nav->pushViewController(holder, false);
    auto cell = deleteRow(*holder, collected, false);
    settle();
    int closed = 0;
    cell->setDidDelete([&] { ++closed; });
    DeleteNotices notices;
    ASSERT_TRUE(tap("auto_delete"));
    ASSERT_TRUE(tap("dialog_delete"));
    ASSERT_TRUE(until([&] { return closed == 1; }));
    settle();
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.linkage.recom.rule.handle").back().params["action"].stringValue(), "remove");
    EXPECT_EQ(cloud->store().document("scene-recom-collected", key).value_or(Value()), Value::array())
        << "no longer collected";
    EXPECT_EQ(cloud->store().document("scene-recom-hidden", key).value_or(Value()), Value::array({ "2" }))
        << "nor recommended again";
    EXPECT_EQ(notices.heard, std::vector<std::string> { kNotificationSmartSceneRecomDeleted });
    EXPECT_FALSE(UITestDriver::findViewWithText("Deleted")) << "no scene of the home's was deleted";
    ASSERT_EQ(load().successes, 1);
    for (const auto& s : store()->all())
        EXPECT_NE(s->name, "All on") << "listed neither as collected nor as recommended";
    nav->popViewControllerAnimated(false);
    settle();
}

// A new rule saves from the bar at the bottom and has no right item; a
// saved one saves from its right item, with no bar; a template's save
// adds it to the user's own. Only a saved rule has the delete row. The
// rows keep the bar's height free, with or without the bar.
TEST_F(SceneEditorCloud, ANewRuleSavesFromItsBarASavedOneFromItsRightItem)
{
    ASSERT_TRUE(openNewEditor());
    ASSERT_TRUE(editor());
    EXPECT_TRUE(UITestDriver::findViewWithText("Smart settings"));
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("setscene_save"));
    auto bar = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("scene_edit_save_button"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->frame(), CGRect::make(63, 10, JV_ScreenWidth() - 126, 48));
    EXPECT_EQ(bar->titleForState(UIControlStateNormal).value_or(""), "Save");
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scene_delete")) << "nothing to delete yet";
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("auto_delete"));
    nav->popViewControllerAnimated(false);
    settle();

    auto rule = created(Value::dict({ { "name", "Saved" }, { "actions", Value::array({ switchAction(kLamp, true) }) } }));
    ASSERT_TRUE(rule);
    // A template is added, not edited: it saves from the bar.
    struct Case {
        const char* what;
        std::uint64_t recommendType;
        const char* title;
        const char* saveControl;
        const char* saveTitle;
    };
    for (const Case& c : { Case { "own", 0, "Edit", "setscene_save", "Save" },
             Case { "template", 1, "Smart settings", "scene_edit_save_button", "Add to my smart" } }) {
        SCOPED_TRACE(c.what);
        auto shown = rule->copyRecord();
        shown->recommendType = c.recommendType;
        auto page = std::make_shared<JVEditSceneViewController>();
        page->setSceneModel(shown);
        nav->pushViewController(page, false);
        settle();
        bool own = c.recommendType == 0;
        EXPECT_TRUE(UITestDriver::findViewWithText(c.title));
        EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier(c.saveControl));
        EXPECT_EQ(bool(UITestDriver::findViewWithAccessibilityIdentifier(own ? "scene_edit_save_button" : "setscene_save")), false);
        EXPECT_TRUE(UITestDriver::findViewWithText(c.saveTitle));
        // The last rows lie below the fold.
        EXPECT_EQ(revealEditorRow("scene_delete"), own);
        EXPECT_EQ(bool(UITestDriver::findViewWithAccessibilityIdentifier("auto_delete")), own);
        ASSERT_TRUE(revealEditorRow("scene_name_row"));
        auto scroll = UITestDriver::findViewWithAccessibilityIdentifier("scene_name_row")->superview();
        ASSERT_TRUE(scroll);
        // Only the Save bar takes the bottom; a saved rule's rows reach it.
        EXPECT_EQ(scroll->frame().origin.y + scroll->frame().size.height,
            own ? JV_ScreenHeight() : JV_ScreenHeight() - JV_ScreenSafeBottom() - 69);
        EXPECT_EQ(revealEditorRow("scene_delete"), own);
        EXPECT_EQ(bool(UITestDriver::findViewWithAccessibilityIdentifier("scene_delete")), own);
        nav->popViewControllerAnimated(false);
        settle();
    }
}

// Opening the editor asks the cloud for the style choices it lacks and
// for the condition catalogue, even with one at hand, so the chooser
// offers what the cloud holds now.
TEST_F(SceneEditorCloud, OpeningTheEditorAsksForTheStylesAndTheConditionCatalogueAgain)
{
    showTab();
    auto calls = [&](const char* api) { return cloud->receivedCalls(api).size(); };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "nothing loaded" : "both at hand");
        if (round == 0) {
            JVSceneStyleDataSource::sharedInstance()->clear();
        } else {
            // The last editor's end forgot its catalogue; the weather list
            // loads one of its own.
            EXPECT_FALSE(JVSceneConditionCatalogue::shared()->last().has_value());
            bool loaded = false;
            JVSceneConditionCatalogue::shared()->load(false, homeId, [&](const auto&) { loaded = true; },
                [&](const NSError& error) { ADD_FAILURE() << error.message(); loaded = true; });
            ASSERT_TRUE(until([&] { return loaded; }));
        }
        auto styles = calls("jarvo.m.linkage.res.cover.list");
        auto catalogue = calls(JVSceneConditionCatalogue::kApi);
        ASSERT_TRUE(openNewEditor());
        ASSERT_TRUE(editor());
        ASSERT_TRUE(until([&] { return calls(JVSceneConditionCatalogue::kApi) == catalogue + 1; }));
        ASSERT_TRUE(until([&] { return calls("jarvo.m.linkage.res.cover.list") == styles + (round == 0 ? 1 : 0); }));
        ASSERT_TRUE(until([] { return JVSceneConditionCatalogue::shared()->last().has_value(); }));
        settle();
        EXPECT_EQ(calls(JVSceneConditionCatalogue::kApi), catalogue + 1) << "asked once";
        EXPECT_FALSE(JVSceneStyleDataSource::sharedInstance()->covers().empty());
        nav->popViewControllerAnimated(false);
        settle();
    }
}

namespace {

// The texts a row's view shows, in subview order.
std::vector<std::string> rowTexts(std::string_view id)
{
    // In the order they are drawn, the row's cell's too, but not a button's
    // title; a hidden one shows nothing.
    std::vector<std::string> texts;
    std::function<void(const UIView&)> walk = [&](const UIView& view) {
        for (const auto& sub : view.subviews()) {
            if (sub->isHidden() || std::dynamic_pointer_cast<UIButton>(sub))
                continue;
            if (auto label = std::dynamic_pointer_cast<UILabel>(sub))
                texts.push_back(label->text());
            walk(*sub);
        }
    };
    // A row below the fold is looked at where it is, and the rows scroll back.
    auto table = std::dynamic_pointer_cast<UITableView>(
        std::dynamic_pointer_cast<JVEditSceneViewController>(JV_TopViewController())
            ? std::dynamic_pointer_cast<JVEditSceneViewController>(JV_TopViewController())->animationView()
            : nullptr);
    std::optional<CGPoint> was;
    if (!UITestDriver::findViewWithAccessibilityIdentifier(id) && table) {
        was = table->contentOffset();
        SceneTabFixture::revealEditorRow(std::string(id));
    }
    if (auto row = UITestDriver::findViewWithAccessibilityIdentifier(id))
        walk(*row);
    if (was) {
        table->setContentOffset(*was);
        table->layoutIfNeeded();
    }
    return texts;
}

} // namespace

// As in the app: the tab's stack is one tab of the root tab bar, and the
// editor covers the whole bar. Leaving it, untouched or without saving,
// brings back the tab itself, with nothing left over it.
TEST_F(SceneEditorCloud, LeavingAnExistingRulesEditorBringsBackTheTabUnderTheTabBar)
{
    auto rule = created(Value::dict({ { "name", "Evening" }, { "actions", Value::array({ switchAction(kLamp, true) }) } }));
    ASSERT_TRUE(rule);
    auto page = std::make_shared<JVSmartSceneIndexViewController>();
    auto sceneNav = JVNavigationController::initWithRootViewController(page);
    auto homeNav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({ homeNav, sceneNav });
    tabs->setSelectedIndex(1);
    window->setRootViewController(tabs);
    settle();
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Evening") != nullptr; })) << UITestDriver::viewDump();

    struct Case {
        const char* what;
        bool changed;
        // Left while the editor still comes in.
        bool early;
    };
    for (const Case& c : { Case { "untouched", false, false }, Case { "changed, then left", true, false },
             Case { "left while it opens", false, true } }) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scene_edit_0"));
        NSRunLoop::runUntilIdle();
        if (!c.early) {
            ASSERT_TRUE(editorArrived());
        }
        auto editing = editor();
        ASSERT_TRUE(editing);
        EXPECT_EQ(tabs->presentedViewController(), editing->navigationController());
        if (c.changed) {
            ASSERT_TRUE(swipeRowLeft("scene_action_0") && tap("scene_action_0_delete"));
            EXPECT_TRUE(editing->isChanged());
        }
        if (c.early) {
            EXPECT_TRUE(editing->navigationController()->isBeingPresented());
            // It takes no touches while it grows out of its card; leaving
            // then (as its back item does) waits for it to have come.
            EXPECT_FALSE(UITestDriver::tapViewWithAccessibilityIdentifier("scene_edit_back"));
            editing->leave();
        } else {
            ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scene_edit_back"));
        }
        settle();
        if (c.changed) {
            ASSERT_TRUE(tap("scene_update_notsave"));
        }
        ASSERT_TRUE(until([&] { return editor() == nullptr && !tabs->presentedViewController(); }));
        settle();
        EXPECT_EQ(JV_TopViewController(), page);
        // Only the tab bar's own view is left on the window, shown whole.
        auto shown = window->subviews();
        ASSERT_EQ(shown.size(), 1u) << UITestDriver::viewDump();
        EXPECT_EQ(shown[0], tabs->view());
        EXPECT_FALSE(shown[0]->isHidden());
        EXPECT_DOUBLE_EQ(shown[0]->alpha(), 1.0);
        EXPECT_EQ(shown[0]->frame(), window->bounds());
        EXPECT_TRUE(page->view()->window());
        EXPECT_TRUE(UITestDriver::findViewWithText("Evening")) << UITestDriver::viewDump();
    }
    // Leaving sent nothing: the rule keeps its action.
    auto stored = cloud->store().document("scene-rule", rule->sceneId);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["actions"].count(), 1u);
}

// A condition or action row is deleted, and an action's reordering
// begun, from the row's swipe: a long drag to the left uncovers its
// buttons at the right edge, delete outermost; a short one leaves it
// closed; one row is open at a time, and a tap on the open row closes it.
TEST_F(SceneEditorCloud, ARowsSwipeUncoversDeleteAndReorderOneRowAtATime)
{
    auto page = openTimerRule("rule-swipe", "Swipe", 1, Value::array({ switchAction(kLamp, true), switchAction(kPlug, false) }));
    ASSERT_TRUE(page);
    // The bar lies clear over the page, without its line.
    EXPECT_EQ(jv_topBarBackgroundAlpha(*page), 0);
    EXPECT_EQ(jv_topBarSeparatorAlpha(*page), 0);
    // No buttons stand on a closed row.
    for (const char* id : { "scene_condition_0_delete", "scene_action_0_delete", "scene_action_0_reorder" })
        EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier(id)) << id;

    struct Case {
        const char* row;
        std::vector<std::pair<std::string, std::string>> buttons; // outermost first: id suffix, text
    };
    const Case cases[] = {
        { "scene_condition_0", { { "_delete", "Delete" } } },
        { "scene_action_0", { { "_delete", "Delete" }, { "_reorder", "Reorder" } } },
    };
    // Where a row's face stands: the table slides a row's content, its cell stays.
    auto face = [](const std::shared_ptr<UIView>& row) {
        auto cell = std::dynamic_pointer_cast<UITableViewCell>(row);
        return cell ? cell->frame().origin.x + cell->contentView()->frame().origin.x : -1e9;
    };
    std::shared_ptr<UIView> opened;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto row = UITestDriver::findViewWithAccessibilityIdentifier(c.row);
        ASSERT_TRUE(row);
        const CGRect closed = row->frame();
        ASSERT_EQ(face(row), closed.origin.x);
        ASSERT_TRUE(swipeRowLeft(c.row, 30));
        EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier(std::string(c.row) + "_delete")) << "a short drag closes";
        EXPECT_EQ(face(row), closed.origin.x);
        ASSERT_TRUE(swipeRowLeft(c.row));
        double edge = closed.maxX();
        double slid = 0;
        for (const auto& [suffix, text] : c.buttons) {
            auto button = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier(c.row + suffix));
            ASSERT_TRUE(button) << suffix << UITestDriver::viewDump();
            EXPECT_EQ(button->titleForState(UIControlStateNormal).value_or(""), text);
            CGRect f = button->convertRect_toView(button->bounds(), row->superview().get());
            EXPECT_DOUBLE_EQ(f.maxX(), edge) << suffix << ": each button beside the one outside it";
            EXPECT_GE(f.size.width, 74);
            edge = f.origin.x;
            slid += f.size.width;
        }
        EXPECT_DOUBLE_EQ(face(row), closed.origin.x - slid) << "the row slid by its buttons";
        if (opened) {
            EXPECT_EQ(face(opened), closed.origin.x) << "the row open before has closed";
            EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scene_condition_0_delete"));
        }
        opened = row;
    }
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "editor_row_swiped"));
    // A tap on the open row closes it and opens nothing.
    ASSERT_TRUE(tap("scene_action_0"));
    EXPECT_EQ(JV_TopViewController(), page);
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scene_action_0_delete"));
    EXPECT_FALSE(page->isChanged());
    // A change of the rule lays the rows out again and closes an open row.
    ASSERT_TRUE(swipeRowLeft("scene_action_0"));
    ASSERT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("scene_action_0_delete"));
    JVSceneEditManager::sharedInstance()->setName("Swiped");
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scene_action_0_delete"));
    // The reorder button starts reordering: each action's handle is its picture.
    ASSERT_TRUE(swipeRowLeft("scene_action_1") && tap("scene_action_1_reorder"));
    ASSERT_TRUE(page->isReordering());
    auto control = UITestDriver::findViewWithAccessibilityIdentifier("scene_action_0_handle");
    ASSERT_TRUE(control);
    std::shared_ptr<UIImageView> handle;
    for (const auto& sub : control->subviews())
        if (auto picture = std::dynamic_pointer_cast<UIImageView>(sub))
            handle = picture;
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->image(), UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_reorder_handle"));
    ASSERT_TRUE(handle->image());
    {
        // The handle stands 28 points big before the arrow, which keeps its place at the right.
        auto cell = std::dynamic_pointer_cast<JVSceneEditSceneBaseTableViewCell>(
            UITestDriver::findViewWithAccessibilityIdentifier("scene_action_0"));
        ASSERT_TRUE(cell);
        double width = cell->bounds().size.width, height = cell->bounds().size.height;
        EXPECT_EQ(control->superview(), cell);
        EXPECT_EQ(control->frame(), CGRect::make(width - 22 - 44, (height - 28) / 2, 28, 28));
        CGRect arrow = cell->arrowImageView()->convertRect_toView(cell->arrowImageView()->bounds(), cell.get());
        EXPECT_EQ(arrow.maxX(), width - 22);
        EXPECT_EQ(cell->contentView()->frame().size.width, width) << "the row gives up no room at its edge";
        EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scene_condition_0_handle")) << "a condition does not move";
    }
    ASSERT_TRUE(tap("setscene_save"));
    // The condition's delete takes the condition.
    ASSERT_TRUE(swipeRowLeft("scene_condition_0") && tap("scene_condition_0_delete"));
    EXPECT_TRUE(JVSceneEditManager::sharedInstance()->currentSceneModel()->conditions.empty());
    EXPECT_TRUE(page->isChanged());
}

// A tapped device or group action whose target cannot be edited: a group
// without devices says so and opens nothing; a device gone from the home
// opens nothing and says nothing.
TEST_F(SceneEditorCloud, EachRowsCellIsMadeByItsItemsClassAndShowsThatItem)
{
    auto notice = Value::dict({ { "actionExecutor", "appPushTrigger" }, { "entityId", "" }, { "executorProperty", Value::dict() } });
    auto unknown = Value::dict({ { "actionExecutor", "someFutureKind" }, { "entityId", "x" }, { "executorProperty", Value::dict() } });
    auto page = openTimerRule("rule-items", "Items", 2, Value::array({ switchAction(kLamp, true), notice, unknown }));
    ASSERT_TRUE(page);
    // A grouped kit table, its manager the builder of every row's cell.
    auto table = std::dynamic_pointer_cast<JVTableView>(page->animationView());
    ASSERT_TRUE(table);
    // The transition's page is the editor's own.
    EXPECT_EQ(page->bgImageView(), page->view());
    EXPECT_EQ(table->style(), UITableViewStyle::Grouped);
    std::set<std::string> classes;
    std::size_t built = 0;
    for (const auto& section : page->sections())
        for (const auto& row : section.rows) {
            if (!row.item || row.identifier.empty())
                continue;
            SCOPED_TRACE(row.identifier);
            ++built;
            ASSERT_TRUE(revealEditorRow(row.identifier)) << UITestDriver::viewDump();
            // The row is the table's cell, made and filled by the table builder.
            auto cell = std::dynamic_pointer_cast<JVTableViewCell>(UITestDriver::findViewWithAccessibilityIdentifier(row.identifier));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->superview(), table);
            auto manager = cell->manager();
            ASSERT_TRUE(manager);
            EXPECT_EQ(manager, table->manager());
            EXPECT_EQ(manager->tableView(), table);
            EXPECT_EQ(cell->item(), row.item) << "the cell shows the item its builder made";
            EXPECT_EQ(std::string(cell->className()), row.item->cellClass());
            EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyle::None) << "no grey on a press: " << cell->className();
            classes.insert(row.item->cellClass());
        }
    EXPECT_GE(built, 9u) << "heads, the timer, the lamp, the notice, the warning, the blank row, the name, the period and the delete row";
    for (const char* cls : { "JVSceneAddConditionTableViewCell", "JVSceneTimerConditionTableViewCell", "JVSceneAddActionTableViewCell",
             "JVSceneUnknownActionTableViewCell", "JVSceneActionDeviceTableViewCell", "JVSceneNotifyActionTableViewCell",
             "JVSceneNotSupportActionTableViewCell", "JVSceneNameTableViewCell", "JVSceneValidTimeTableViewCell",
             "JVSceneDeleteTableViewCell", "JVSceneStyleTableViewCell" })
        EXPECT_TRUE(classes.count(cls)) << cls;
}

TEST_F(SceneEditorCloud, TheTableKnowsEveryRowByItsKeyInTheModulesBundle)
{
    auto unknown = Value::dict({ { "actionExecutor", "someFutureKind" }, { "entityId", "x" }, { "executorProperty", Value::dict() } });
    auto page = openTimerRule("rule-keys", "Keys", 1, Value::array({ switchAction(kLamp, true), unknown }));
    ASSERT_TRUE(page);
    auto table = std::dynamic_pointer_cast<JVTableView>(page->animationView());
    ASSERT_TRUE(table);
    const std::map<std::string, std::string> expected = {
        { "scene_header", "JVSceneDetailHeaderTableViewCell" }, { "action_head", "JVSceneAddActionTableViewCell" },
        { "action_device", "JVSceneActionDeviceTableViewCell" }, { "action_notify", "JVSceneNotifyActionTableViewCell" },
        { "action_call", "JVSceneCallActionTableViewCell" }, { "action_delay", "JVSceneDelayActionTableViewCell" },
        { "action_scene", "JVSceneSceneActionTableViewCell" }, { "action_empty", "JVSceneEmptyActionTableViewCell" },
        { "action_foot", "JVSceneEndActionTableViewCell" }, { "condition_head", "JVSceneAddConditionTableViewCell" },
        { "condition_item", "JVSceneDefaultConditionTableViewCell" }, { "condition_timer", "JVSceneTimerConditionTableViewCell" },
        { "condition_geofence", "JVSceneConditionGeofenceCell" }, { "scene_delete", "JVSceneDeleteTableViewCell" },
        { "show_home_page", "JVSceneSwitchTableViewCell" }, { "add_valid_time", "JVSceneValidTimeTableViewCell" },
        { "action_unknown", "JVSceneUnknownActionTableViewCell" }, { "action_not_support", "JVSceneNotSupportActionTableViewCell" },
        { "scene_style", "JVSceneStyleTableViewCell" }, { "scene_name", "JVSceneNameTableViewCell" },
        { "condition_manual", "JVSceneManualConditionTableViewCell" }, { "local_scene_desc", "JVSceneLocalSceneDescCell" },
    };
    // Named once, under the module's bundle; each class is the table's to make.
    EXPECT_EQ(table->manager()->bundleName(), "JVSmartSceneModule");
    EXPECT_EQ(table->maker().cellMap(), expected);
    for (const auto& [key, cls] : expected) {
        auto made = table->dequeueReusableCellWithIdentifier(cls);
        EXPECT_TRUE(made && std::string(made->className()) == cls) << key;
    }
    // Every row shown is made by the class its key names.
    std::size_t shown = 0;
    for (const auto& section : page->sections())
        for (const auto& row : section.rows) {
            if (row.identifier.empty())
                continue;
            SCOPED_TRACE(row.identifier);
            ASSERT_TRUE(expected.count(row.key)) << row.key;
            ASSERT_TRUE(revealEditorRow(row.identifier));
            auto cell = UITestDriver::findViewWithAccessibilityIdentifier(row.identifier);
            ASSERT_TRUE(cell);
            EXPECT_EQ(std::string(cell->className()), expected.at(row.key));
            ++shown;
        }
    EXPECT_GE(shown, 9u);
}

TEST_F(SceneEditorCloud, TheScreenHearsTheMovesOfItsOwnTableOnly)
{
    auto page = openTimerRule("rule-moves", "Moves", 1, Value::array({ switchAction(kLamp, true),
                         Value::dict({ { "actionExecutor", "delay" }, { "entityId", "delay" },
                             { "executorProperty", Value::dict({ { "minutes", "1" }, { "seconds", "0" } }) } }) }));
    ASSERT_TRUE(page);
    auto table = std::dynamic_pointer_cast<JVTableView>(page->animationView());
    ASSERT_TRUE(table);
    // The screen itself is the table builder's delegate, and hears its moves.
    auto delegate = table->manager()->delegate();
    EXPECT_EQ(std::dynamic_pointer_cast<JVEditSceneViewController>(delegate), page);
    auto reorder = std::dynamic_pointer_cast<JVTableViewManagerReorderDelegate>(delegate);
    ASSERT_TRUE(reorder);
    long actions = -1;
    for (std::size_t s = 0; s < page->sections().size(); ++s)
        if (page->sections()[s].name == "actions")
            actions = long(s);
    ASSERT_GE(actions, 0);
    auto model = JVSceneEditManager::sharedInstance()->currentSceneModel();
    ASSERT_TRUE(model && model->actions.size() == 2);
    // Another table's move is not this rule's.
    int before = page->rebuildCount();
    UITableView other(CGRect::make(0, 0, 100, 100));
    reorder->JVtableView_moveRowAtIndexPath_toIndexPath(other, NSIndexPath(actions, 1), NSIndexPath(actions, 0));
    EXPECT_EQ(model->actions[0]->entityId, kLamp);
    EXPECT_EQ(page->rebuildCount(), before);
    // Its own: the delay goes first and the rows follow the rule.
    reorder->JVtableView_moveRowAtIndexPath_toIndexPath(*table, NSIndexPath(actions, 1), NSIndexPath(actions, 0));
    EXPECT_EQ(model->actions[0]->entityId, "delay");
    EXPECT_EQ(model->actions[1]->entityId, kLamp);
    EXPECT_EQ(page->rebuildCount(), before + 1);
}

TEST_F(SceneEditorCloud, EachSessionChangeLaysOutItsOwnSectionsInTheirPlaces)
{
    auto page = openTimerRule("rule-places", "Places", 1, Value::array({ switchAction(kLamp, true) }));
    ASSERT_TRUE(page);
    auto table = std::dynamic_pointer_cast<JVTableView>(page->animationView());
    ASSERT_TRUE(table);
    auto session = JVSceneEditManager::sharedInstance();
    auto delay = JarvoSmartSceneActionModel::fromJSON(Value::dict({ { "actionExecutor", "delay" }, { "entityId", "delay" },
        { "executorProperty", Value::dict({ { "minutes", "1" }, { "seconds", "0" } }) } }));
    ASSERT_TRUE(delay);
    struct Case {
        const char* what;
        std::function<void()> change;
        std::set<std::string> laidOut;
    };
    const Case cases[] = {
        { "match type", [&] { session->setMatchType(2); }, { "conditions" } },
        { "name", [&] { session->setName("Renamed"); }, { "name" } },
        { "cover", [&] { session->setBackground("https://example.invalid/cover.png"); }, { "style" } },
        { "colour", [&] { session->setDisplayColor("#FF0000"); }, { "style" } },
        { "home page", [&] { session->setStickyOnTop(true); }, { "switch_or_valid" } },
        { "an action", [&] { session->addAction(delay, -1); }, { "action_head", "actions", "action_end" } },
        // The screen's own section builders.
        { "conditions", [&] { page->addConditionSection(); }, { "conditions" } },
        { "actions", [&] { page->addActionSection(); }, { "action_head", "actions", "action_end" } },
        { "name row", [&] { page->addNameSection(); }, { "name" } },
        { "style row", [&] { page->addStyleSection(); }, { "style" } },
        { "period", [&] { page->addValidTimeSection(); }, { "switch_or_valid" } },
        { "delete row", [&] { page->addDeleteSection(); }, { "delete" } },
    };
    // An automation shows its period, not the home-page switch.
    EXPECT_FALSE(page->shouldShowSceneSwitch());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto before = table->manager()->sections();
        int rebuilds = page->rebuildCount();
        c.change();
        settle();
        EXPECT_EQ(page->rebuildCount(), rebuilds + 1);
        const auto& after = table->manager()->sections();
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i]->name(), before[i]->name());
            EXPECT_EQ(after[i] != before[i], c.laidOut.count(after[i]->name()) == 1) << after[i]->name();
            EXPECT_EQ(after[i]->name(), page->sections()[i].name);
        }
    }
    // What the rows show follows the rule.
    ASSERT_TRUE(revealEditorRow("scene_name_row"));
    auto nameTexts = rowTexts("scene_name_row");
    EXPECT_NE(std::find(nameTexts.begin(), nameTexts.end(), "Renamed"), nameTexts.end());
    EXPECT_EQ(page->actionRows().size(), 2u);
}

TEST_F(SceneEditorCloud, WhatAPickerOnTopChangesIsLaidOutWhenTheEditorShowsAgain)
{
    auto page = openTimerRule("rule-later", "Later", 1, Value::array({ switchAction(kLamp, true) }));
    ASSERT_TRUE(page);
    auto session = JVSceneEditManager::sharedInstance();
    auto picker = std::make_shared<UIViewController>();
    nav->pushViewController(picker, false);
    settle();
    int rebuilds = page->rebuildCount();
    auto delay = [] {
        return JarvoSmartSceneActionModel::fromJSON(Value::dict({ { "actionExecutor", "delay" }, { "entityId", "delay" },
            { "executorProperty", Value::dict({ { "minutes", "1" }, { "seconds", "0" } }) } }));
    };
    session->addAction(delay(), -1);
    session->addAction(delay(), -1);
    settle();
    // Nothing is laid out under the picker.
    EXPECT_EQ(page->rebuildCount(), rebuilds);
    EXPECT_EQ(page->actionRows().size(), 1u);
    EXPECT_TRUE(page->isChanged());
    nav->popViewControllerAnimated(false);
    settle();
    // Back in sight, once, with both.
    EXPECT_EQ(page->rebuildCount(), rebuilds + 1);
    EXPECT_EQ(page->actionRows().size(), 3u);
    ASSERT_TRUE(revealEditorRow("scene_action_2"));
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("scene_action_2"));
    // Shown again with nothing changed, nothing is laid out.
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(page->rebuildCount(), rebuilds + 1);
}

TEST_F(SceneEditorCloud, EachEntryRowTakesItsKindsHandlersAndAnUnknownActionOnlyGoes)
{
    auto notice = Value::dict({ { "actionExecutor", "appPushTrigger" }, { "entityId", "" }, { "executorProperty", Value::dict() } });
    auto unknown = Value::dict({ { "id", "act-unknown" }, { "actionExecutor", "someFutureKind" }, { "entityId", "x" },
        { "executorProperty", Value::dict() } });
    auto page = openTimerRule("rule-handlers", "Handlers", 1, Value::array({ switchAction(kLamp, true), notice, unknown }));
    ASSERT_TRUE(page);
    using Kind = JVSceneEditRow::Kind;
    std::string unsupported;
    std::set<Kind> seen;
    for (const auto& section : page->sections())
        for (const auto& row : section.rows) {
            if (row.kind != Kind::Condition && row.kind != Kind::DeviceAction && row.kind != Kind::NoticeAction
                && row.kind != Kind::NotSupported)
                continue;
            SCOPED_TRACE(row.identifier);
            ASSERT_TRUE(row.item);
            seen.insert(row.kind);
            EXPECT_TRUE(row.item->deleteBlock());
            EXPECT_EQ(bool(row.item->selectBlock()), row.kind != Kind::NotSupported);
            if (row.kind == Kind::NotSupported)
                unsupported = row.identifier;
        }
    EXPECT_EQ(seen.size(), 4u);
    ASSERT_FALSE(unsupported.empty());
    // A tap on it opens nothing and changes nothing; its swipe takes it away.
    ASSERT_TRUE(revealEditorRow(unsupported));
    ASSERT_TRUE(tap(unsupported));
    EXPECT_EQ(JV_TopViewController(), page);
    EXPECT_FALSE(page->isChanged());
    ASSERT_TRUE(swipeRowLeft(unsupported) && tap(unsupported + "_delete"));
    auto model = JVSceneEditManager::sharedInstance()->currentSceneModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->actions.size(), 2u);
    for (const auto& a : model->actions)
        EXPECT_NE(a->actionExecutor, "someFutureKind");
    // Each installer hands back the item it was given, with its handlers.
    using Install = std::shared_ptr<JVTableViewCellItem> (JVEditSceneViewController::*)(std::shared_ptr<JVTableViewCellItem>);
    const std::pair<const char*, Install> installers[] = {
        { "condition", &JVEditSceneViewController::weatherConditionItem },
        { "notice", &JVEditSceneViewController::notifyActionItem },
        { "scene", &JVEditSceneViewController::sceneOrAutoActionItem },
        { "device", &JVEditSceneViewController::deviceActionItem },
        { "delay", &JVEditSceneViewController::delayActionItem },
        { "unsupported", &JVEditSceneViewController::emptyActionItem },
    };
    for (const auto& [what, install] : installers) {
        SCOPED_TRACE(what);
        auto item = std::make_shared<JVTableViewCellItem>();
        item->setSelectBlock([](const std::shared_ptr<JVTableViewCellItem>&) { });
        EXPECT_EQ(((*page).*install)(item), item);
        EXPECT_TRUE(item->deleteBlock());
        EXPECT_EQ(bool(item->selectBlock()), std::string(what) != "unsupported");
    }
}

TEST_F(SceneEditorCloud, ACardsHeadRedrawsItsLineWhenItsFirstEntryArrivesOrItsLastGoes)
{
    showTab();
    ASSERT_TRUE(openNewEditor());
    auto session = JVSceneEditManager::sharedInstance();
    auto line = [](const char* head) {
        return UITestDriver::findViewWithAccessibilityIdentifier(std::string(head) + "_line") != nullptr;
    };
    ASSERT_FALSE(line("scene_condition_add"));
    ASSERT_FALSE(line("scene_action_add"));
    auto timer = JarvoSmartSceneConditionModel::fromJSON(Value::dict({ { "entityType", 6 }, { "entityId", "timer" },
        { "expr", Value::array({ Value::dict({ { "time", "07:30" }, { "loops", "0000000" } }) }) } }));
    ASSERT_TRUE(timer);
    session->addCondition(timer, -1);
    session->addAction(JarvoSmartSceneActionModel::fromJSON(switchAction(kLamp, true)), -1);
    settle();
    EXPECT_TRUE(line("scene_condition_add")) << "the timer stands under the condition head";
    EXPECT_TRUE(line("scene_action_add")) << "the lamp stands under the action head";
    auto rule = session->currentSceneModel();
    ASSERT_TRUE(rule);
    ASSERT_EQ(rule->conditions.size(), 1u);
    session->removeCondition(rule->conditions.front());
    settle();
    EXPECT_FALSE(line("scene_condition_add")) << "nothing under it again";
    EXPECT_TRUE(line("scene_action_add"));
}

TEST_F(SceneEditorCloud, AGroupWithoutDevicesSaysSoAndAGoneDeviceOpensNothing)
{
    auto rule = JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", "rule-targets" }, { "name", "Targets" },
        { "actions", Value::array({
                         Value::dict({ { "actionExecutor", "deviceGroupDpIssue" }, { "entityId", "424242" }, { "entityName", "Old lamps" },
                             { "executorProperty", Value::dict({ { "1", true } }) } }),
                         Value::dict({ { "actionExecutor", "dpIssue" }, { "entityId", "no-such-device" }, { "entityName", "Gone" },
                             { "executorProperty", Value::dict({ { "1", true } }) } }),
                     }) } }));
    ASSERT_TRUE(rule);
    auto page = std::make_shared<JVEditSceneViewController>();
    page->setSceneModel(rule);
    nav->pushViewController(page, false);
    settle();
    const std::string none = jv_localized("scene_group_none");
    for (auto [id, says] : { std::pair { "scene_action_0", true }, { "scene_action_1", false } }) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(tap(id));
        EXPECT_EQ(JV_TopViewController(), page) << "no picker";
        EXPECT_EQ(bool(UITestDriver::findViewWithText(none)), says) << UITestDriver::viewDump();
        if (says) {
            EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("cancel_tip")));
        }
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
    EXPECT_FALSE(page->isChanged());
}

// Opening a rule with two phone notices names the first one in the app's
// language in the record itself; the rows name both.
TEST_F(SceneEditorCloud, OpeningARuleNamesItsFirstPhoneNoticeInTheRecord)
{
    auto rule = JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", "rule-notices" }, { "name", "Notices" },
        { "actions", Value::array({ Value::dict({ { "actionExecutor", "delay" }, { "entityId", "delay" },
                                        { "executorProperty", Value::dict({ { "minutes", "1" }, { "seconds", "0" } }) } }),
                         Value::dict({ { "actionExecutor", "appPushTrigger" }, { "entityName", "pushed" } }),
                         Value::dict({ { "actionExecutor", "appPushTrigger" }, { "entityName", "pushed again" } }) }) } }));
    ASSERT_TRUE(rule);
    auto page = std::make_shared<JVEditSceneViewController>();
    page->setSceneModel(rule);
    nav->pushViewController(page, false);
    settle();
    const std::string phone = jv_localized("scene_push_message_phone");
    EXPECT_EQ(rule->actions[0]->entityName, "");
    EXPECT_EQ(rule->actions[1]->entityName, phone) << "the first notice, in the record";
    EXPECT_EQ(rule->actions[2]->entityName, "pushed again") << "only the first";
    auto edited = JVSceneEditManager::sharedInstance()->currentSceneModel();
    ASSERT_TRUE(edited && edited != rule);
    EXPECT_EQ(edited->actions[1]->entityName, phone);
    EXPECT_EQ(rowTexts("scene_action_1")[0], phone);
    EXPECT_EQ(rowTexts("scene_action_2")[0], phone);
    EXPECT_FALSE(page->isChanged());
}

TEST_F(SceneEditorCloud, AReorderMovesTheMovedRowsActionAndRedrawsOnlyTheRowsItChanged)
{
    auto device = [](const std::string& n, const Value& shows) {
        Value points = Value::dict();
        for (const auto& [key, unused] : shows.dictionaryValue())
            points.set(key, key == "1" ? Value(n == "a") : Value(400));
        return Value::dict({ { "id", "act-" + n }, { "actionExecutor", "dpIssue" }, { "entityId", "dev-" + n },
            { "entityName", "Lamp " + n }, { "executorProperty", points }, { "actionDisplayNew", shows },
            { "extraProperty", Value::dict({ { "percent", Value::dict({ { "2", "40%" } }) } }) } });
    };
    auto rule = JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", "rule-rows" }, { "name", "Rows" }, { "matchType", 1 },
        { "conditions", Value::array({ Value::dict({ { "entityType", 1 }, { "entityId", "dev-s" }, { "entityName", "Sensor" },
                            { "entitySubIds", "1" }, { "expr", Value::array({ Value::array({ "$dp1", "==", true }) }) } }) }) },
        { "actions", Value::array({ device("a", Value::dict({ { "1", Value::array({ "Power", "On" }) }, { "2", Value::array({ "Brightness", "40%" }) } })),
                         device("b", Value::dict({ { "1", Value::array({ "Power", "Off" }) } })),
                         Value::dict({ { "id", "act-c" }, { "actionExecutor", "delay" }, { "entityId", "delay" },
                             { "executorProperty", Value::dict({ { "minutes", "1" }, { "seconds", "0" } }) } }) }) } }));
    ASSERT_TRUE(rule);
    auto page = std::make_shared<JVEditSceneViewController>();
    page->setSceneModel(rule);
    nav->pushViewController(page, false);
    settle();
    ASSERT_EQ(page->actionRows().size(), 4u);
    // Lamps a and b are not in the home: their rows say so.
    ASSERT_TRUE(revealEditorRow("scene_name_row"));
    auto delayRow = UITestDriver::findViewWithAccessibilityIdentifier("scene_action_2");
    auto nameRow = UITestDriver::findViewWithAccessibilityIdentifier("scene_name_row");
    ASSERT_TRUE(delayRow && nameRow);
    auto delayTexts = rowTexts("scene_action_2");

    // Lamp b's row onto lamp a's first row: b goes first, both of a's rows follow it.
    int before = page->rebuildCount();
    ASSERT_TRUE(page->moveActionRow(2, 0));
    settle();
    EXPECT_TRUE(page->isChanged());
    EXPECT_EQ(page->rebuildCount(), before + 1);
    auto model = JVSceneEditManager::sharedInstance()->currentSceneModel();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->actions.size(), 3u);
    EXPECT_EQ(model->actions[0]->entityId, "dev-b");
    EXPECT_EQ(model->actions[1]->entityId, "dev-a");
    EXPECT_EQ(model->actions[2]->entityId, "delay");
    EXPECT_EQ(rowTexts("scene_action_0"), (std::vector<std::string> { "Lamp b", "Power:Off", "Offline" }));
    EXPECT_EQ(rowTexts("scene_action_1"), (std::vector<std::string> { "Lamp a", "Power:On", "Offline" }));
    EXPECT_EQ(rowTexts("scene_action_1_1"), (std::vector<std::string> { "Lamp a", "Brightness:40%", "Offline" }));
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scene_action_0_1"));
    {
        // The badge sits in the text block under the action's line: a dark
        // tag, clear of the title, inside the row.
        auto row = UITestDriver::findViewWithAccessibilityIdentifier("scene_action_0");
        auto badge = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithAccessibilityIdentifier("scene_action_0_offline"));
        ASSERT_TRUE(row && badge);
        auto inRow = [&](const UIView& view) { return view.convertRect_toView(view.bounds(), row.get()); };
        std::function<double(const UIView&)> lowest = [&](const UIView& view) {
            double most = 0;
            for (const auto& sub : view.subviews()) {
                if (sub == badge || sub->isHidden())
                    continue;
                if (std::dynamic_pointer_cast<UILabel>(sub))
                    most = std::max(most, inRow(*sub).maxY());
                most = std::max(most, lowest(*sub));
            }
            return most;
        };
        const CGRect tag = inRow(*badge);
        EXPECT_GT(tag.origin.y, lowest(*row));
        EXPECT_DOUBLE_EQ(tag.size.height, 14);
        EXPECT_NEAR(tag.maxY(), row->frame().size.height - 15, 1e-6);
        EXPECT_EQ(badge->font()->pointSize(), 12);
        EXPECT_DOUBLE_EQ(badge->layer()->cornerRadius(), 3);
        auto c = badge->backgroundColor();
        ASSERT_TRUE(c);
        EXPECT_NEAR(c->red(), 0x56 / 255.0, 1e-6);
        EXPECT_NEAR(c->blue(), 0x68 / 255.0, 1e-6);
    }
    // Rows the move did not touch keep their views and what they show.
    EXPECT_EQ(UITestDriver::findViewWithAccessibilityIdentifier("scene_action_2"), delayRow);
    EXPECT_EQ(UITestDriver::findViewWithAccessibilityIdentifier("scene_name_row"), nameRow);
    EXPECT_EQ(rowTexts("scene_action_2"), delayTexts);

    // Every row stands where the plan puts it, one under the other, in plan
    // order, each the table's own row at that place.
    auto table = std::dynamic_pointer_cast<UITableView>(page->animationView());
    ASSERT_TRUE(table);
    EXPECT_EQ(delayRow->superview(), table);
    double y = 0;
    for (std::size_t s = 0; s < page->sections().size(); ++s) {
        const auto& section = page->sections()[s];
        y += section.headerHeight;
        for (std::size_t r = 0; r < section.rows.size(); ++r) {
            const auto& row = section.rows[r];
            if (!row.identifier.empty()) {
                ASSERT_TRUE(revealEditorRow(row.identifier)) << row.identifier;
                auto v = UITestDriver::findViewWithAccessibilityIdentifier(row.identifier);
                ASSERT_TRUE(v) << row.identifier;
                EXPECT_EQ(v->frame().origin.y, y) << row.identifier;
                EXPECT_EQ(v->frame().size.height, row.height) << row.identifier;
                EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath(long(s), long(r))), v) << row.identifier;
            }
            y += row.height;
        }
    }
    // The rows run 16 points in from either side and end 20 above the content's end.
    EXPECT_EQ(table->frame().origin.x, 16);
    EXPECT_EQ(table->frame().size.width, JV_ScreenWidth() - 32);
    EXPECT_EQ(table->contentSize().height, y + 20);
    ASSERT_TRUE(revealEditorRow("scene_action_0"));

    // Dragged by its handle, lamp a (now second) goes back up; only an
    // action's first row has a handle.
    ASSERT_TRUE(swipeRowLeft("scene_action_1") && tap("scene_action_1_reorder"));
    ASSERT_TRUE(page->isReordering());
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scene_action_1_1_handle"));
    delayRow = UITestDriver::findViewWithAccessibilityIdentifier("scene_action_2");
    before = page->rebuildCount();
    ASSERT_TRUE(dragAction("scene_action_1", "scene_action_0"));
    EXPECT_EQ(page->rebuildCount(), before + 1);
    EXPECT_EQ(model->actions[0]->entityId, "dev-a");
    EXPECT_EQ(model->actions[1]->entityId, "dev-b");
    EXPECT_EQ(UITestDriver::findViewWithAccessibilityIdentifier("scene_action_2"), delayRow);
    ASSERT_TRUE(tap("setscene_save"));
    EXPECT_EQ(rowTexts("scene_action_0"), (std::vector<std::string> { "Lamp a", "Power:On", "Offline" }));
    EXPECT_EQ(rowTexts("scene_action_0_1"), (std::vector<std::string> { "Lamp a", "Brightness:40%", "Offline" }));
    EXPECT_EQ(rowTexts("scene_action_1"), (std::vector<std::string> { "Lamp b", "Power:Off", "Offline" }));

    // Deleting one point's row of a two-point action rebuilds once and
    // drops that point only: the lamp keeps its brightness.
    before = page->rebuildCount();
    ASSERT_TRUE(swipeRowLeft("scene_action_0") && tap("scene_action_0_delete"));
    EXPECT_EQ(page->rebuildCount(), before + 1);
    model = JVSceneEditManager::sharedInstance()->currentSceneModel();
    ASSERT_EQ(model->actions.size(), 3u);
    EXPECT_EQ(model->actions[0]->entityId, "dev-a");
    EXPECT_EQ(model->actions[0]->executorProperty, Value::dict({ { "2", 400 } }));
    EXPECT_EQ(model->actions[0]->extraProperty["percent"], Value::dict({ { "2", "40%" } }));
    EXPECT_EQ(rowTexts("scene_action_0"), (std::vector<std::string> { "Lamp a", "Brightness:40%", "Offline" }));
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scene_action_0_1"));
    EXPECT_EQ(rowTexts("scene_action_1"), (std::vector<std::string> { "Lamp b", "Power:Off", "Offline" }));

    // The last point of an action takes the action with it.
    ASSERT_TRUE(swipeRowLeft("scene_action_0") && tap("scene_action_0_delete"));
    ASSERT_EQ(model->actions.size(), 2u);
    EXPECT_EQ(rowTexts("scene_action_0"), (std::vector<std::string> { "Lamp b", "Power:Off", "Offline" }));
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scene_action_2"));
    EXPECT_EQ(rowTexts("scene_action_1"), delayTexts);
}

TEST_F(SceneEditorCloud, TheGateStaysClosedUntilTheCloudAnswersSoADoubleTapSavesOnce)
{
    showTab();
    auto action = lampOnAction();
    JVSceneRouteTarget target;
    target.screen = JVSceneRouteTarget::Screen::EditorNew;
    target.action = action;
    ASSERT_TRUE(JVSceneScreens::open(target));
    settle();
    auto page = editor();
    ASSERT_TRUE(page);
    ASSERT_TRUE(tap("setauto_addcondition"));
    ASSERT_TRUE(tapText("Tap to run"));
    name("Once");
    EXPECT_TRUE(page->isCanSave());
    page->sceneSave();
    EXPECT_FALSE(page->isCanSave());
    page->sceneSave();
    ASSERT_TRUE(until([&] { return editor() == nullptr; }));
    settle(2);
    int named = 0;
    for (const auto& rule : cloudRules())
        named += rule["name"].stringValue() == "Once";
    EXPECT_EQ(named, 1);
}

TEST_F(SceneEditorCloud, ARefusedSaveShowsItsErrorKeepsTheEditsAndOpensTheGate)
{
    auto rule = scene("Panel scene");
    ASSERT_TRUE(rule);
    rule->boundForPanel = true;
    JVSceneRouteTarget target;
    target.screen = JVSceneRouteTarget::Screen::EditorExisting;
    target.sceneModel = rule;
    target.sceneType = 1;
    ASSERT_TRUE(JVSceneScreens::open(target));
    settle();
    auto page = editor();
    ASSERT_TRUE(page);
    name("Renamed");
    // The rule went away meanwhile: the cloud refuses the change.
    ASSERT_TRUE(cloud->store().removeDocument("scene-rule", rule->sceneId));
    ASSERT_TRUE(tap(editorSaveId()));
    ASSERT_TRUE(until([&] { return page->isCanSave(); }));
    EXPECT_EQ(editor(), page);
    EXPECT_EQ(JVSceneEditManager::sharedInstance()->currentSceneModel()->name, "Renamed");
    EXPECT_TRUE(page->isChanged());
}

TEST_F(SceneEditorCloud, AnOpenPanelHearsWhatTheSaveDid)
{
    std::vector<std::pair<std::string, Value>> heard;
    JVPanelProtocolImpl::setEventDispatcher([&heard](const std::string& name, const Value& data) { heard.push_back({ name, data }); });
    JVModuleManager::sharedInstance()->registService("JVPanelProtocolImpl", JVPanelProtocol::kProtocolName);
    showTab();
    JVSceneRouteTarget target;
    target.screen = JVSceneRouteTarget::Screen::EditorNew;
    target.action = lampOnAction();
    ASSERT_TRUE(JVSceneScreens::open(target));
    settle();
    ASSERT_TRUE(editor());
    ASSERT_TRUE(tap("setauto_addcondition"));
    ASSERT_TRUE(tapText("Tap to run"));
    name("From the panel");
    ASSERT_TRUE(tap(editorSaveId()));
    ASSERT_TRUE(until([&] { return editor() == nullptr; }));
    auto saved = cloudRuleNamed("From the panel");
    ASSERT_TRUE(saved);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, "createScene");
    EXPECT_EQ(heard[0].second, Value(true));
    EXPECT_EQ(heard[1].first, "createAuto");
    EXPECT_FALSE(heard[1].second["sceneId"].stringValue().empty());
}

TEST_F(SceneEditorCloud, SaveChecksSpeakBeforeAnythingIsSent)
{
    showTab();
    ASSERT_TRUE(openNewEditor());
    auto page = editor();
    ASSERT_TRUE(page);
    // No name: the name editor opens, nothing else; an ordinary rule's
    // rename counts as the automation's.
    RecordEditorEvents events;
    ASSERT_TRUE(tap(editorSaveId()));
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("scene_name"));
    EXPECT_EQ(events.take(), (std::vector<std::string> { JVSceneEditEvents::kRenameAutomation }));
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    name("Incomplete");
    ASSERT_TRUE(tap(editorSaveId()));
    EXPECT_TRUE(UITestDriver::findViewWithText("Add a condition first"));
    EXPECT_TRUE(page->isCanSave());
    EXPECT_TRUE(cloudRules().empty());
}

// A name over the limit is said and stays in the dialog to be mended, not cut
// without a word; the mended name is taken.
TEST_F(SceneEditorCloud, ANameOverTheLimitStaysInTheDialogAndTheLimitIsSaid)
{
    showTab();
    ASSERT_TRUE(openNewEditor());
    auto page = editor();
    ASSERT_TRUE(page);
    ASSERT_TRUE(tap("scene_name_row"));
    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("scene_name"));
    ASSERT_TRUE(field);
    std::string typed(91, 'n');
    ASSERT_TRUE(UITestDriver::typeText(typed));
    ASSERT_TRUE(tap("dialog_confirm"));
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "A scene name has at most 90 characters");
    EXPECT_EQ(field->text(), typed) << "the dialog and its text stay";
    EXPECT_TRUE(field->window()) << "under the message, the dialog is still up";
    auto model = [] { return JVSceneEditManager::sharedInstance()->currentSceneModel(); };
    EXPECT_TRUE(!model() || model()->name.empty()) << "nothing was taken";

    ASSERT_TRUE(JXProgressUtils::lastErrorAlert());
    JXProgressUtils::lastErrorAlert()->dismissAnimated(false, nullptr);
    settle();
    field->setText(std::string(90, 'n'));
    ASSERT_TRUE(tap("dialog_confirm"));
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scene_name"));
    ASSERT_TRUE(model());
    EXPECT_EQ(model()->name, std::string(90, 'n'));
}

// The cover chooser's cell showing its index-th picture, once handed out.
std::shared_ptr<JVSceneCoverCollectionViewCell> coverCell(JVSceneCoverViewController& chooser, long index)
{
    return std::dynamic_pointer_cast<JVSceneCoverCollectionViewCell>(chooser.collectionView()->cellForItemAtIndexPath({ 0, index }));
}

TEST_F(SceneEditorCloud, TheHeaderCardShowsTheRuleRenamesItAndChangesItsCover)
{
    // A card for an item saying what the rule is, as a table would show it.
    using Flags = Value;
    auto makeCard = [](const Value& flags) {
        auto item = std::make_shared<JVTableViewCellItem>();
        item->setCustomData(flags);
        auto card = std::make_shared<JVSceneDetailHeaderTableViewCell>();
        card->setItem(item);
        card->jv_initViewIfNeeded();
        return card;
    };
    // The badge: a gateway's tap-to-run texts win over its automation's.
    struct Badge {
        Flags flags;
        std::string text;
        std::string detail;
    } badges[] = {
        { Value::dict(), "", "" },
        { Value::dict({ { "isLocalScene", true } }), jv_localized("scene_local_manual"), jv_localized("scene_local_manual_info") },
        { Value::dict({ { "isLocalLinkage", true } }), jv_localized("scene_local_smart"), jv_localized("scene_local_smart_info") },
        { Value::dict({ { "isLocalScene", true }, { "isLocalLinkage", true } }), jv_localized("scene_local_manual"),
            jv_localized("scene_local_manual_info") },
    };
    for (const auto& b : badges) {
        auto card = makeCard(b.flags);
        EXPECT_EQ(card->sceneInfoIndicatorString(), b.text);
        EXPECT_EQ(card->sceneInfoDetailString(), b.detail);
        card->cellWillAppear();
        EXPECT_EQ(card->sceneInfoIndicator()->isHidden(), b.text.empty());
        // The scene transitions reach the same controls through their protocol.
        auto* parts = dynamic_cast<JVSceneEditAnimationViewProtocol*>(card.get());
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->nameLabel(), card->nameLabel());
        EXPECT_EQ(parts->editNameButton()->accessibilityIdentifier(), "setscene_editname");
        EXPECT_EQ(parts->editImageButton()->accessibilityIdentifier(), "setscene_picture");
        EXPECT_EQ(parts->sceneInfoIndicator()->isHidden(), b.text.empty());
    }

    JVWebImageAppSession::install();
    JVWebImageManager::sharedManager()->memoryCache()->removeAll();
    JVWebImageManager::sharedManager()->diskCache()->removeAll();
    JVSceneStyleDataSource::sharedInstance()->clear();
    // The card's cover is drawn the same each run.
    JVSceneStyleDataSource::sharedInstance()->setRandom([](std::size_t) { return std::size_t(1); });
    showTab();
    ASSERT_TRUE(openNewEditor());
    auto session = JVSceneEditManager::sharedInstance();
    session->setName("");
    session->setBackground("");
    auto host = std::make_shared<UIViewController>();
    nav->pushViewController(host, false);
    settle();

    // A rule that is not new gets no cover, even without one.
    auto old = makeCard(Value::dict());
    old->cellWillAppear();
    settle(1);
    EXPECT_TRUE(session->currentSceneModel()->background.empty());

    auto card = makeCard(Value::dict({ { "isAdd", true } }));
    double width = JV_ScreenWidth() - 32;
    card->setFrame(CGRect::make(16, 120, width, width * 0.5625));
    host->view()->addSubview(card);
    card->cellWillAppear();
    EXPECT_EQ(card->nameLabel()->text(), "Edit scene");
    std::string tips = jv_localized("jv_manual_tips");
    EXPECT_EQ(card->subNameLabel()->text(), tips.substr(0, tips.find("%@")));
    // A new rule without a picture takes one of the cloud's covers.
    ASSERT_TRUE(until([&] { return !session->currentSceneModel()->background.empty(); }));
    EXPECT_TRUE(session->currentSceneModel()->background.ends_with("scene_cover_dusk.png")) << session->currentSceneModel()->background;
    ASSERT_TRUE(until([&] {
        auto image = card->backgroundImageView()->image();
        return image && image->size().width > 40;
    }));
    settle(1);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "editor_header_card"));

    // The pencil renames the rule and lets a waiting save go on.
    int resumed = 0;
    auto listener = std::make_shared<int>(0);
    auto token = NSNotificationCenter::defaultCenter().addObserver(listener, kNotificationSceneCheckCanAutoSave,
        [&](const NSNotification&) { ++resumed; });
    RecordEditorEvents events;
    ASSERT_TRUE(tap("setscene_editname"));
    EXPECT_EQ(events.take(), (std::vector<std::string> { JVSceneEditEvents::kRenameScene }));
    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("scene_name"));
    ASSERT_TRUE(field) << UITestDriver::viewDump();
    ASSERT_TRUE(UITestDriver::typeText("Evening lights"));
    ASSERT_TRUE(tap("dialog_confirm"));
    NSNotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(session->currentSceneModel()->name, "Evening lights");
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(card->nameLabel()->text(), "Evening lights");
    EXPECT_EQ(card->subNameLabel()->text(), tips.substr(0, tips.find("%@")) + "\"Evening lights\"");
    // An automation's card has no line about a tap.
    auto automation = makeCard(Value::dict({ { "isAuto", true } }));
    automation->cellWillAppear();
    EXPECT_EQ(automation->nameLabel()->text(), "Evening lights");
    EXPECT_TRUE(automation->subNameLabel()->text().empty());

    // Each button's event by its own flag: an automation's pencil, a scene's
    // picture button, whatever the other flag says.
    struct Counted {
        Flags flags;
        std::vector<std::string> rename, cover;
    } counted[] = {
        { Value::dict({ { "isAuto", true } }), { JVSceneEditEvents::kRenameAutomation },
            { JVSceneEditEvents::kCoverScene, JVSceneEditEvents::kCoverImage } },
        { Value::dict({ { "is_auto", true } }), { JVSceneEditEvents::kRenameScene },
            { JVSceneEditEvents::kCoverAutomation, JVSceneEditEvents::kCoverImage } },
    };
    for (const auto& c : counted) {
        auto other = makeCard(c.flags);
        events.take();
        other->editName();
        EXPECT_EQ(events.take(), c.rename) << "counted as the dialog opens";
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        other->editBackground();
        settle(1);
        EXPECT_EQ(events.take(), c.cover);
        ASSERT_TRUE(std::dynamic_pointer_cast<JVSceneCoverViewController>(JV_TopViewController()));
        nav->popViewControllerAnimated(false);
        settle();
    }
    EXPECT_EQ(JV_TopViewController(), host);

    // The picture button opens the cover screen; the tapped one lands in the rule.
    ASSERT_TRUE(tap("setscene_picture"));
    EXPECT_EQ(events.take(), (std::vector<std::string> { JVSceneEditEvents::kCoverScene, JVSceneEditEvents::kCoverImage }));
    auto chooser = std::dynamic_pointer_cast<JVSceneCoverViewController>(JV_TopViewController());
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(until([&] { return chooser->covers().size() == 3 && coverCell(*chooser, 2); }));
    std::string third = chooser->covers()[2];
    ASSERT_TRUE(UITestDriver::tapView(*coverCell(*chooser, 2)));
    settle(1);
    EXPECT_EQ(session->currentSceneModel()->background, third);
    EXPECT_TRUE(third.ends_with("scene_cover_night.png")) << third;
    EXPECT_EQ(JV_TopViewController(), host);
}

TEST_F(SceneEditorCloud, TheCoverScreenShowsTheCloudsPicturesTwoALineAndHandsBackTheOneTapped)
{
    EXPECT_EQ(JVSceneCoverViewController::cellSize(375).width, 163.5);
    EXPECT_EQ(JVSceneCoverViewController::cellSize(375).height, 66);
    EXPECT_EQ(JVSceneCoverViewController::cellSize(414).width, 183);
    EXPECT_NEAR(JVSceneCoverViewController::cellSize(414).height, 72.864, 1e-9);

    JVWebImageAppSession::install();
    JVWebImageManager::sharedManager()->memoryCache()->removeAll();
    JVWebImageManager::sharedManager()->diskCache()->removeAll();
    JVSceneStyleDataSource::sharedInstance()->clear();
    showTab();
    auto chooser = std::make_shared<JVSceneCoverViewController>();
    std::vector<std::string> chosen;
    chooser->setSelectedCover([&](const std::string& url) { chosen.push_back(url); });
    nav->pushViewController(chooser, false);
    settle();
    // Each tile's own picture, not the grey stand-in.
    auto loaded = [&](long index) {
        auto tile = coverCell(*chooser, index);
        auto picture = tile ? tile->backgroundImageView() : nullptr;
        return picture && picture->image() && picture->image()->size().width > 40;
    };
    ASSERT_TRUE(until([&] { return chooser->covers().size() == 3 && loaded(0) && loaded(1) && loaded(2); }))
        << UITestDriver::viewDump();
    settle(1);
    EXPECT_TRUE(UITestDriver::findViewWithText("Choose a cover"));
    CGSize size = JVSceneCoverViewController::cellSize(JV_ScreenWidth());
    // Two a line, 16 points apart and around, under the bar.
    auto grid = chooser->collectionView();
    EXPECT_EQ(grid->accessibilityIdentifier(), "setscene_cover_item");
    EXPECT_EQ(grid->frame().origin.y, JV_NaviBarHeight());
    struct Place {
        long index;
        double x, y;
    } places[] = { { 0, 16, 16 }, { 1, 32 + size.width, 16 }, { 2, 16, 32 + size.height } };
    for (const auto& p : places) {
        auto tile = coverCell(*chooser, p.index);
        ASSERT_TRUE(tile) << p.index;
        CGRect onScreen = tile->convertRect_toView(tile->bounds(), grid->superview().get());
        EXPECT_EQ(onScreen, CGRect::make(p.x, grid->frame().origin.y + p.y, size.width, size.height)) << p.index;
        EXPECT_EQ(tile->contentView()->accessibilityIdentifier(), "setscene_cover_item");
        EXPECT_EQ(tile->contentView()->layer()->cornerRadius(), 4);
        EXPECT_EQ(tile->selectImageView()->frame(), CGRect::make(size.width - 32, size.height - 32, 22, 22));
    }
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "editor_cover_screen"));

    auto tile = coverCell(*chooser, 1);
    auto mark = tile->selectImageView();
    EXPECT_TRUE(mark->isHidden());
    ASSERT_TRUE(UITestDriver::tapView(*tile));
    settle(1);
    EXPECT_FALSE(mark->isHidden()) << "the tapped picture is marked";
    EXPECT_TRUE(coverCell(*chooser, 0)->selectImageView()->isHidden());
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], chooser->covers()[1]);
    EXPECT_TRUE(chosen[0].ends_with("scene_cover_dusk.png")) << chosen[0];
    EXPECT_NE(JV_TopViewController(), chooser);
}

// A failed list leaves the grid empty and says nothing; without an
// opener's block a tap still marks its picture and goes back.
TEST_F(SceneEditorCloud, TheCoverScreenStaysQuietOnAFailedListAndGoesBackWithoutABlock)
{
    showTab();
    auto alertBefore = JXProgressUtils::lastErrorAlert();
    cloud->injectFault(CloudFault::serverError("jarvo.m.linkage.res.cover.list", "SYSTEM_BUSY", "Covers are resting"));
    auto failed = std::make_shared<JVSceneCoverViewController>();
    nav->pushViewController(failed, false);
    ASSERT_TRUE(until([&] { return cloud->receivedCount("jarvo.m.linkage.res.cover.list") > 0; }));
    settle(1);
    EXPECT_TRUE(failed->covers().empty());
    EXPECT_EQ(failed->collectionView()->numberOfItemsInSection(0), 0);
    EXPECT_FALSE(UITestDriver::findViewWithText("Covers are resting")) << UITestDriver::viewDump();
    EXPECT_EQ(JXProgressUtils::lastErrorAlert(), alertBefore);
    nav->popViewControllerAnimated(false);
    settle();

    cloud->clearFaults();
    auto chooser = std::make_shared<JVSceneCoverViewController>();
    nav->pushViewController(chooser, false);
    ASSERT_TRUE(until([&] { return chooser->covers().size() == 3 && coverCell(*chooser, 0); }));
    auto item = std::dynamic_pointer_cast<JVSceneCoverCollectionViewCellItem>(coverCell(*chooser, 0)->item);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->isSelected);
    ASSERT_TRUE(UITestDriver::tapView(*coverCell(*chooser, 0)));
    settle(1);
    EXPECT_TRUE(item->isSelected);
    EXPECT_NE(JV_TopViewController(), chooser);
}

TEST_F(SceneEditorCloud, StyleAndCoverChoicesComeFromTheCloudAndLandInTheRule)
{
    JVWebImageAppSession::install();
    JVWebImageManager::sharedManager()->memoryCache()->removeAll();
    JVWebImageManager::sharedManager()->diskCache()->removeAll();
    auto source = JVSceneStyleDataSource::sharedInstance();
    source->clear();
    // The new rule's look, which the chooser marks, is drawn the same each run.
    source->setRandom([](std::size_t) { return std::size_t(0); });
    std::optional<NSError> failed;
    int answers = 0;
    source->reloadData([&](const std::optional<NSError>& error) {
        ++answers;
        failed = error;
    });
    ASSERT_TRUE(until([&] { return answers > 0; }));
    settle();
    EXPECT_EQ(answers, 1);
    ASSERT_FALSE(failed) << failed->message();
    EXPECT_EQ(source->colors().size(), 5u);
    ASSERT_EQ(source->icons().size(), 3u);
    ASSERT_EQ(source->covers().size(), 3u);
    EXPECT_NE(source->icons()[0].find("/pictures/scene_icon_moon.png"), std::string::npos);

    showTab();
    ASSERT_TRUE(openNewEditor());
    auto page = editor();
    ASSERT_TRUE(page);
    auto model = JVSceneEditManager::sharedInstance()->currentSceneModel();
    ASSERT_TRUE(model);
    // The new rule drew its look from the loaded choices.
    EXPECT_NE(std::find(source->colors().begin(), source->colors().end(), model->displayColor), source->colors().end());
    EXPECT_EQ(model->displayColor.size(), 6u) << "hex digits without a \"#\": " << model->displayColor;

    std::size_t asked = cloud->receivedCount("jarvo.m.linkage.res.cover.list");
    ASSERT_TRUE(tap("scene_style"));
    auto sheet = styleSheet();
    ASSERT_TRUE(sheet && UITestDriver::findViewWithAccessibilityIdentifier("scene_style_sheet")) << UITestDriver::viewDump();
    EXPECT_EQ(sheet->view()->frame().size.height, 336);
    // A new rule is tapped to run, so it has an icon page too.
    ASSERT_TRUE(model->isManualScene());
    EXPECT_EQ(sheet->kinds(), (std::vector<JVSceneCustomStyleVC::Kind> { JVSceneCustomStyleVC::Kind::Colors,
                                  JVSceneCustomStyleVC::Kind::Icons, JVSceneCustomStyleVC::Kind::Pictures }));
    // Its own call at every opening; the panel starts on the colours.
    EXPECT_TRUE(until([&] { return cloud->receivedCount("jarvo.m.linkage.res.cover.list") == asked + 1; }));
    ASSERT_TRUE(until([] { return UITestDriver::findViewWithAccessibilityIdentifier("scene_style_color_4") != nullptr; }));
    EXPECT_EQ(sheet->selectedIndex(), 0u);
    settle(2);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "editor_style_chooser"));
    ASSERT_TRUE(tap("scene_style_color_2"));
    EXPECT_EQ(model->displayColor, source->colors()[2]);
    EXPECT_TRUE(page->isChanged());
    // The sheet stays for the next choice; a tap on the chosen colour keeps it.
    ASSERT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("scene_style_sheet"));
    ASSERT_TRUE(tap("scene_style_color_2"));
    EXPECT_EQ(model->displayColor, source->colors()[2]);

    ASSERT_TRUE(tapText("Icon"));
    EXPECT_EQ(sheet->selectedIndex(), 1u);
    // The pages rest on the icons, and a tap there at once finds them.
    auto pages = UITestDriver::findViewWithAccessibilityIdentifier("scene_style_page_icon");
    ASSERT_TRUE(pages && pages->superview());
    EXPECT_EQ(std::dynamic_pointer_cast<UIScrollView>(pages->superview())->contentOffset().x, JV_ScreenWidth());
    ASSERT_TRUE(until([] { return pictureShown("scene_style_icon_2"); }));
    ASSERT_TRUE(tap("scene_style_icon_2"));
    EXPECT_EQ(model->coverIcon, source->icons()[2]);

    ASSERT_TRUE(tapText("Picture"));
    EXPECT_EQ(sheet->selectedIndex(), 2u);
    ASSERT_TRUE(until([] {
        return pictureShown("scene_style_picture_0") && pictureShown("scene_style_picture_1") && pictureShown("scene_style_picture_2");
    }));
    settle(2);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "editor_cover_chooser"));
    // A second tap on the chosen picture takes it off; a third sets it again.
    ASSERT_TRUE(tap("scene_style_picture_1"));
    EXPECT_EQ(model->background, source->covers()[1]);
    ASSERT_TRUE(tap("scene_style_picture_1"));
    EXPECT_TRUE(model->background.empty());
    ASSERT_TRUE(tap("scene_style_picture_1"));
    EXPECT_EQ(model->background, source->covers()[1]);

    // Closed, the row previews the colour and the cover; a new panel asks again.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("scene_style_dot"));
    EXPECT_TRUE(until([] {
        auto icon = std::dynamic_pointer_cast<UIImageView>(UITestDriver::findViewWithAccessibilityIdentifier("scene_style_icon_preview"));
        return icon && icon->image();
    }));
    EXPECT_TRUE(until([] {
        auto preview = std::dynamic_pointer_cast<UIImageView>(UITestDriver::findViewWithAccessibilityIdentifier("scene_style_cover_preview"));
        return preview && preview->image();
    }));
    ASSERT_TRUE(tap("scene_style"));
    EXPECT_NE(styleSheet(), sheet);
    EXPECT_TRUE(until([&] { return cloud->receivedCount("jarvo.m.linkage.res.cover.list") == asked + 2; }));
    EXPECT_EQ(styleSheet()->selectedIndex(), 0u);
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    // The looks belong to the account: signing out forgets them.
    sceneModule->userDidLogOut();
    EXPECT_TRUE(source->colors().empty());
    EXPECT_TRUE(source->covers().empty());
}

TEST_F(SceneEditorCloud, AnAutomationWithEveryRowKindAndItsMatchTypeSheet)
{
    auto rule = JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", "rule-all" }, { "name", "Every row" },
        { "matchType", 1 },
        { "preConditions", Value::array({ Value::dict({ { "condType", "timeCheck" },
                               { "expr", Value::dict({ { "timeInterval", "custom" }, { "start", "22:00" }, { "end", "06:00" } }) } }) }) },
        { "conditions", Value::array({ Value::dict({ { "entityType", 1 }, { "entityId", kLamp }, { "entityName", "Lamp" },
                            { "exprDisplay", "switch_led:On" } }),
                            Value::dict({ { "entityType", 6 }, { "entityName", "Timer" }, { "exprDisplay", "07:30" },
                                { "expr", Value::array({ Value::dict({ { "time", "07:30" }, { "loops", "0111110" } }) }) } }),
                            Value::dict({ { "entityType", 3 }, { "entityId", "1001" }, { "entityName", "Shanghai" },
                                { "entitySubIds", "temp" }, { "exprDisplay", "Temperature : above 30\u00B0C" } }) }) },
        { "actions", Value::array({
                         Value::dict({ { "actionExecutor", "dpIssue" }, { "entityId", kPlug },
                             { "actionDisplayNew", Value::dict({ { "1", Value::array({ "Switch", "On" }) },
                                                       { "2", Value::array({ "Brightness", "50%" }) } }) } }),
                         Value::dict({ { "actionExecutor", "delay" },
                             { "executorProperty", Value::dict({ { "minutes", "5" }, { "seconds", "0" } }) } }),
                         Value::dict({ { "actionExecutor", "appPushTrigger" } }),
                         Value::dict({ { "actionExecutor", "ruleTrigger" }, { "entityName", "Good night" } }),
                         Value::dict({ { "actionExecutor", "somethingNew" } }),
                         // A light since removed from the home, its colour kept.
                         Value::dict({ { "actionExecutor", "dpIssue" }, { "entityId", "gone-light" }, { "entityName", "Old light" },
                             { "actionDisplayNew", Value::dict({ { "gone-light-colorCOLOR_KEY", Value::array({ "Colour", "#FF8800" }) } }) } }) }) } }));
    ASSERT_TRUE(rule);
    JVSceneRouteTarget target;
    target.screen = JVSceneRouteTarget::Screen::EditorExisting;
    target.sceneModel = rule;
    ASSERT_TRUE(JVSceneScreens::open(target));
    settle();
    auto page = editor();
    ASSERT_TRUE(page);
    using Kind = JVSceneEditRow::Kind;
    std::vector<Kind> kinds;
    for (const auto& row : page->actionRows())
        kinds.push_back(row.kind);
    EXPECT_EQ(kinds, (std::vector<Kind> { Kind::UnknownExecutor, Kind::DeviceAction, Kind::DeviceAction, Kind::DelayAction,
                         Kind::NoticeAction, Kind::SceneAction, Kind::NotSupported, Kind::DeviceAction }));
    // A device of the home: full strength, online, no swatch; the removed
    // light: dimmed, offline, its colour beside its text.
    const auto& plugRow = page->actionRows()[1];
    EXPECT_EQ(plugRow.alpha, 1.0);
    EXPECT_TRUE(plugRow.badge.empty());
    const auto& gone = page->actionRows().back();
    EXPECT_EQ(gone.title, "Old light");
    EXPECT_EQ(gone.alpha, 0.4);
    EXPECT_EQ(gone.badge, "Offline");
    EXPECT_EQ(gone.swatch, "#FF8800");
    EXPECT_TRUE(UITestDriver::findViewWithText("Some actions are not supported by this app"));
    // The warning's pale band stands inside the card, its words inside the band.
    auto warningBand = UITestDriver::findViewWithAccessibilityIdentifier("scene_action_unknown_band");
    ASSERT_TRUE(warningBand);
    EXPECT_EQ(warningBand->frame(), CGRect::make(16, 4, JV_ScreenWidth() - 32 - 32, 72 - 8));
    auto warning = UITestDriver::findViewWithText("Some actions are not supported by this app");
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->superview(), warningBand);
    EXPECT_EQ(warning->frame(), CGRect::make(9, 10, JV_ScreenWidth() - 32 - 32 - 18, 72 - 8 - 20));
    EXPECT_TRUE(UITestDriver::findViewWithText("Switch:On"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Brightness:50%"));
    // Each kind's two lines: the device then what it does; the timer's time
    // then its days; the weather's value then its city.
    EXPECT_EQ(rowTexts("scene_condition_0"), (std::vector<std::string> { "lamp-1", "switch_led:On" }));
    EXPECT_EQ(rowTexts("scene_condition_1"), (std::vector<std::string> { "Timer:7:30 AM", "Weekdays" }));
    EXPECT_EQ(rowTexts("scene_condition_2"), (std::vector<std::string> { "Temperature : above 30\u00B0C", "Shanghai" }));
    // Each row also carries its kind's name, over the whole row, letting touches through.
    for (auto [row, element] : { std::pair { "scene_condition_0", "auto_conditiondevice" },
             std::pair { "scene_condition_1", "auto_conditiontimer" }, std::pair { "scene_condition_2", "auto_conditionlist" } }) {
        auto named = UITestDriver::findViewWithAccessibilityIdentifier(row);
        ASSERT_TRUE(named);
        auto kind = named->viewWithAccessibilityIdentifier(element);
        ASSERT_TRUE(kind) << row;
        EXPECT_EQ(kind->frame().size.height, named->bounds().size.height);
        EXPECT_FALSE(kind->isUserInteractionEnabled());
    }
    // Each entry's row is its kind's cell of the row base; the blank one is none.
    // A row below the fold is looked at where it is, and the rows scroll back.
    auto table = std::dynamic_pointer_cast<UITableView>(page->animationView());
    ASSERT_TRUE(table);
    auto cellOf = [&](const char* id) -> std::shared_ptr<JVSceneEditSceneBaseTableViewCell> {
        CGPoint was = table->contentOffset();
        if (!UITestDriver::findViewWithAccessibilityIdentifier(id))
            revealEditorRow(id);
        auto cell = std::dynamic_pointer_cast<JVSceneEditSceneBaseTableViewCell>(UITestDriver::findViewWithAccessibilityIdentifier(id));
        table->setContentOffset(was);
        table->layoutIfNeeded();
        return cell;
    };
    EXPECT_TRUE(std::dynamic_pointer_cast<JVSceneDefaultConditionTableViewCell>(cellOf("scene_condition_0")));
    EXPECT_TRUE(std::dynamic_pointer_cast<JVSceneTimerConditionTableViewCell>(cellOf("scene_condition_1")));
    EXPECT_TRUE(std::dynamic_pointer_cast<JVSceneDefaultConditionTableViewCell>(cellOf("scene_condition_2")));
    EXPECT_TRUE(std::dynamic_pointer_cast<JVSceneActionDeviceTableViewCell>(cellOf("scene_action_0")));
    EXPECT_TRUE(std::dynamic_pointer_cast<JVSceneActionDeviceTableViewCell>(cellOf("scene_action_0_1")));
    EXPECT_TRUE(std::dynamic_pointer_cast<JVSceneDelayActionTableViewCell>(cellOf("scene_action_1")));
    EXPECT_TRUE(std::dynamic_pointer_cast<JVSceneNotifyActionTableViewCell>(cellOf("scene_action_2")));
    EXPECT_TRUE(std::dynamic_pointer_cast<JVSceneSceneActionTableViewCell>(cellOf("scene_action_3")));
    EXPECT_FALSE(cellOf("scene_action_4")) << "an unknown executor's row is blank";
    {
        // The arrow stays the rightmost element; the row's buttons wait
        // behind its swipe.
        auto cell = cellOf("scene_action_0");
        ASSERT_TRUE(cell);
        EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scene_action_0_delete"));
        EXPECT_EQ(cell->arrowImageView()->frame().maxX(), JV_ScreenWidth() - 32 - 22);
    }
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "editor_every_row_top"));
    ASSERT_TRUE(UITestDriver::drag({ 187, 560 }, { 187, 90 }));
    settle();
    // The end before the start lies on the next day.
    EXPECT_TRUE(UITestDriver::findViewWithText("PM 10:00-AM 06:00 next day ")) << UITestDriver::viewDump();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "editor_every_row_bottom"));
    ASSERT_TRUE(UITestDriver::drag({ 187, 90 }, { 187, 600 }));
    settle();

    // The header's match type: a sheet, and the header follows the choice.
    // Its text and arrow open it; the rest of the row does nothing.
    RecordEditorEvents events;
    auto matchType = [] { return JVSceneEditManager::sharedInstance()->currentSceneModel()->matchType; };
    auto arrow = std::dynamic_pointer_cast<UIImageView>(UITestDriver::findViewWithAccessibilityIdentifier("setauto_changecondition_arrow"));
    ASSERT_TRUE(arrow && arrow->image()) << "the switch arrow's picture";
    EXPECT_EQ(arrow->frame().size, (CGSize { 6, 5 }));
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("scene_condition")));
    ASSERT_TRUE(tap("scene_condition_add"));
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("condition_all")) << "the row itself is inert";
    {
        // The text's area reaches 10 points above it and after it, the
        // arrow's 15 above it and 10 to each side; not further.
        auto text = UITestDriver::findViewWithAccessibilityIdentifier("setauto_changecondition");
        auto arrowArea = UITestDriver::findViewWithAccessibilityIdentifier("setauto_changecondition_arrow");
        ASSERT_TRUE(text && arrowArea);
        CGRect t = text->convertRect_toView(text->bounds(), nullptr);
        CGRect a = arrowArea->convertRect_toView(arrowArea->bounds(), nullptr);
        struct Touch {
            const char* where;
            CGPoint point;
            bool opens;
        } touches[] = {
            { "8 above the text", { t.origin.x + 4, t.minY() - 8 }, true },
            { "13 above the text", { t.origin.x + 4, t.minY() - 13 }, false },
            { "14 above the arrow", { a.midX(), a.minY() - 14 }, true },
            { "9 after the arrow", { a.maxX() + 9, a.midY() }, true },
            { "13 after the arrow", { a.maxX() + 13, a.midY() }, false },
        };
        for (const auto& touch : touches) {
            SCOPED_TRACE(touch.where);
            ASSERT_TRUE(UITestDriver::tapAtPoint(touch.point));
            settle();
            EXPECT_EQ(bool(UITestDriver::findViewWithAccessibilityIdentifier("condition_all")), touch.opens);
            if (touch.opens) {
                ASSERT_TRUE(tap("condition_cancel"));
                settle();
            }
        }
    }
    ASSERT_TRUE(tap("setauto_changecondition"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "editor_match_type_sheet"));
    // Cancel changes nothing and counts nothing.
    ASSERT_TRUE(tap("condition_cancel"));
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("condition_all"));
    EXPECT_EQ(matchType(), 1u);
    EXPECT_FALSE(page->isChanged());
    EXPECT_TRUE(events.take().empty());
    // The value already set is still written and counted.
    ASSERT_TRUE(tap("setauto_changecondition"));
    ASSERT_TRUE(tap("condition_one"));
    settle();
    EXPECT_EQ(matchType(), 1u);
    EXPECT_EQ(events.take(), (std::vector<std::string> { JVSceneEditEvents::kMatchAny }));
    ASSERT_TRUE(tap("setauto_changecondition"));
    ASSERT_TRUE(tap("condition_all"));
    settle();
    EXPECT_EQ(matchType(), 2u);
    EXPECT_EQ(events.take(), (std::vector<std::string> { JVSceneEditEvents::kMatchAll }));
    EXPECT_TRUE(UITestDriver::findViewWithText("When all hold"));
    EXPECT_TRUE(page->isChanged());
    // The cached record is untouched until a save.
    EXPECT_EQ(rule->matchType, 1u);
}

// An editor its stack drops without its own close (the Dismiss route, a
// home change that pops the tab) still ends: the session lets go of the
// rule, the add buttons forget its id and the add-item panel goes.
TEST_F(SceneEditorCloud, AnEditorItsStackDropsLetsGoOfTheRule)
{
    auto rule = scene("Evening");
    ASSERT_TRUE(rule);
    showTab();
    ASSERT_TRUE(tap("scene_edit_0") && editorArrived());
    ASSERT_TRUE(editor());
    ASSERT_TRUE(JVSceneEditManager::sharedInstance()->currentSceneModel());
    EXPECT_EQ(JVSceneAddActionUtil::sharedInstance()->ruleId(), rule->sceneId);
    auto chooser = JVSceneAddItemTypeListAlert::sharedInstance();
    ASSERT_TRUE(tap("setscene_adddevice"));
    ASSERT_TRUE(chooser->isShowing());
    if (nav->presentedViewController())
        nav->dismissViewControllerAnimated(false);
    else
        nav->popToRootViewControllerAnimated(false);
    settle();
    ASSERT_FALSE(editor());
    EXPECT_FALSE(JVSceneEditManager::sharedInstance()->currentSceneModel()) << "the rule is let go";
    EXPECT_FALSE(JVSceneAddActionUtil::sharedInstance()->ruleId());
    EXPECT_FALSE(chooser->isShowing());
}

TEST_F(SceneEditorCloud, TheAddItemPanelDimsWhatTheSceneCannotTakeClosesOnItsTitleAndForgetsTheCatalogueWithTheEditor)
{
    showTab();
    ASSERT_TRUE(openNewEditor());
    ASSERT_TRUE(editor());
    auto chooser = JVSceneAddItemTypeListAlert::sharedInstance();
    ASSERT_TRUE(tap("setauto_addcondition"));
    ASSERT_TRUE(chooser->isShowing());
    std::vector<std::int64_t> kinds;
    for (const auto& i : chooser->items())
        kinds.push_back(i.itemType);
    EXPECT_EQ(kinds, (std::vector<std::int64_t> { 0, 1, 3, 4, 2, 11 })) << "a home without locks or cameras";
    ASSERT_TRUE(until([&] { return JVSceneConditionCatalogue::shared()->last().has_value(); })) << "loaded by the panel";
    EXPECT_TRUE(JVSceneAddItemTypeListAlert::available(0, chooser->items()[0]));
    ASSERT_TRUE(tap("scene_add_item_title"));
    EXPECT_FALSE(chooser->isShowing()) << "the title bar closes it";
    EXPECT_TRUE(JVSceneEditManager::sharedInstance()->currentSceneModel()->conditions.empty());

    // With a device condition, tap-to-run is dimmed and refused by its text.
    ASSERT_TRUE(tap("setauto_addcondition"));
    ASSERT_TRUE(tapText("When a device changes"));
    pick(kLamp, true);
    ASSERT_TRUE(tap("setauto_addcondition"));
    EXPECT_FALSE(JVSceneAddItemTypeListAlert::available(0, chooser->items()[0]));
    auto manualRow = UITestDriver::findViewWithAccessibilityIdentifier("scene_add_item_0");
    ASSERT_TRUE(manualRow);
    EXPECT_LT(manualRow->subviews()[1]->alpha(), 0.5);
    ASSERT_TRUE(tap("scene_add_item_0"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Tap to run cannot join other conditions"));
    EXPECT_EQ(JVSceneEditManager::sharedInstance()->currentSceneModel()->conditions.size(), 1u);
    settle(3);

    // The action kinds' names are read whole, the longest on two lines.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    ASSERT_TRUE(tap("setscene_adddevice"));
    ASSERT_TRUE(chooser->isShowing());
    std::size_t names = 0;
    for (const auto& item : chooser->items()) {
        auto row = UITestDriver::findViewWithAccessibilityIdentifier("scene_add_item_" + std::to_string(item.itemType));
        ASSERT_TRUE(row) << item.entityName;
        for (const auto& sub : row->subviews())
            if (auto label = std::dynamic_pointer_cast<UILabel>(sub)) {
                ++names;
                EXPECT_EQ(label->text(), item.entityName);
                // The whole name, wrapped at the label's width, fits its frame and its lines.
                UILabel whole;
                whole.setNumberOfLines(0);
                whole.setFont(label->font());
                whole.setText(item.entityName);
                double needed = whole.sizeThatFits({ label->frame().size.width, 1e6 }).height;
                EXPECT_LE(needed, label->frame().size.height) << item.entityName;
                EXPECT_LE(needed, label->sizeThatFits({ label->frame().size.width, 1e6 }).height) << item.entityName;
            }
    }
    EXPECT_EQ(names, chooser->items().size());
    ASSERT_TRUE(tap("scene_add_item_title"));

    EXPECT_FALSE(JVSceneAddActionUtil::sharedInstance()->ruleId()) << "a new rule has no id";
    // Leaving the editor forgets the catalogue; the next editor asks again.
    ASSERT_TRUE(tap("scene_edit_back"));
    (void)UITestDriver::tapViewWithAccessibilityIdentifier("scene_update_notsave");
    settle();
    ASSERT_TRUE(until([&] { return editor() == nullptr; }));
    EXPECT_FALSE(JVSceneConditionCatalogue::shared()->last().has_value());
    EXPECT_FALSE(chooser->isShowing());
}

// A tap-to-run scene sends no notices: the action panel dims the notice
// kind with the warning picture, and choosing it only says why. Once the
// scene is an automation the kind is offered again.
TEST_F(SceneEditorCloud, TheActionPanelOfATapToRunSceneRefusesANotice)
{
    showTab();
    ASSERT_TRUE(openNewEditor());
    auto page = editor();
    ASSERT_TRUE(page);
    auto chooser = JVSceneAddItemTypeListAlert::sharedInstance();
    auto session = JVSceneEditManager::sharedInstance();
    ASSERT_TRUE(tap("setauto_addcondition"));
    ASSERT_TRUE(tapText("Tap to run"));
    ASSERT_TRUE(session->currentSceneModel()->isManualScene());
    ASSERT_TRUE(tap("setscene_adddevice"));
    ASSERT_TRUE(chooser->isShowing());
    ASSERT_EQ(chooser->items().size(), 4u);
    EXPECT_EQ(chooser->items()[2].itemType, JVSceneItemTypeModel::NoticeAction);
    EXPECT_FALSE(JVSceneAddItemTypeListAlert::available(1, chooser->items()[2]));
    auto row = UITestDriver::findViewWithAccessibilityIdentifier("scene_add_item_9");
    ASSERT_TRUE(row);
    EXPECT_NEAR(row->subviews()[1]->alpha(), 0.4, 1e-6);
    auto arrow = std::dynamic_pointer_cast<UIImageView>(row->subviews()[2]);
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->image(), UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_list_warn_icon"));
    ASSERT_TRUE(tap("scene_add_item_9"));
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("scene_manual_not_support_message"))) << UITestDriver::viewDump();
    settle();
    EXPECT_EQ(editor(), page) << "no picker opens";
    EXPECT_TRUE(session->currentSceneModel()->actions.empty());
    settle(3);

    // A timer in its place: an automation, which may send notices.
    session->removeConditions(session->currentSceneModel()->conditions);
    auto timer = std::make_shared<JarvoSmartSceneConditionModel>();
    timer->entityType = 6;
    session->addCondition(timer, -1);
    settle();
    ASSERT_TRUE(tap("setscene_adddevice"));
    ASSERT_TRUE(chooser->isShowing());
    EXPECT_TRUE(JVSceneAddItemTypeListAlert::available(1, chooser->items()[2]));
    row = UITestDriver::findViewWithAccessibilityIdentifier("scene_add_item_9");
    ASSERT_TRUE(row);
    EXPECT_NEAR(row->subviews()[1]->alpha(), 1.0, 1e-6);
    // A tap below the last kind, in the list's empty part, closes the panel
    // without a choice.
    CGRect last = UITestDriver::findViewWithAccessibilityIdentifier("scene_add_item_10")->convertRect_toView(
        CGRect::make(0, 0, 10, JVSceneAddItemTypeListAlert::kRowHeight), nullptr);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ last.midX() + 100, last.maxY() + 8 }));
    settle();
    EXPECT_FALSE(chooser->isShowing());
    EXPECT_EQ(editor(), page);
    EXPECT_TRUE(session->currentSceneModel()->actions.empty());
}

// The kinds of condition: the four defaults at once and the full list once
// the cloud's catalogue is in; a kept catalogue answers at once without
// asking again; a failed load says so, hands the defaults to the caller and
// keeps the catalogue it had.
TEST_F(SceneEditorCloud, TheConditionKindsComeFromTheKeptCatalogueOrTheDefaultsWhenTheLoadFails)
{
    showTab();
    JVSceneConditionCatalogue::shared()->clear();
    auto helper = JVSceneEditManagerHelper::sharedInstance();
    auto kinds = [](const JVSceneEditManagerHelper::Items& items) {
        std::vector<std::int64_t> types;
        for (const auto& i : items)
            types.push_back(i.itemType);
        return types;
    };
    const std::vector<std::int64_t> defaults { 0, 1, 3, 4 };
    struct Answers {
        std::vector<std::vector<std::int64_t>> now, loaded;
    };
    auto ask = [&](Answers& answers, bool force) {
        helper->getConditionDefaultArr([&answers, kinds](const auto& items) { answers.now.push_back(kinds(items)); },
            [&answers, kinds](const auto& items) { answers.loaded.push_back(kinds(items)); }, force);
    };
    const std::size_t asked = cloud->receivedCount(JVSceneConditionCatalogue::kApi);

    Answers first;
    ask(first, false);
    EXPECT_EQ(first.now, std::vector<std::vector<std::int64_t>> { defaults }) << "before the call returns";
    ASSERT_TRUE(until([&] { return !first.loaded.empty(); }));
    EXPECT_EQ(cloud->receivedCount(JVSceneConditionCatalogue::kApi), asked + 1);
    ASSERT_TRUE(JVSceneConditionCatalogue::shared()->last().has_value());
    EXPECT_TRUE(helper->getWhetherConditionList().has_value());

    Answers kept;
    ask(kept, false);
    EXPECT_EQ(kept.now, first.loaded) << "the kept catalogue, at once";
    settle();
    EXPECT_TRUE(kept.loaded.empty()) << "one block only";
    EXPECT_EQ(cloud->receivedCount(JVSceneConditionCatalogue::kApi), asked + 1) << "nothing asked";

    auto fault = CloudFault::make(JVSceneConditionCatalogue::kApi, CloudFault::Kind::DropConnection);
    fault.times = 100;
    cloud->injectFault(fault);
    Answers failed;
    auto earlier = JXProgressUtils::lastErrorAlert();
    ask(failed, true);
    EXPECT_EQ(failed.now, std::vector<std::vector<std::int64_t>> { defaults });
    ASSERT_TRUE(until([&] { return !failed.loaded.empty(); }));
    EXPECT_EQ(failed.loaded, std::vector<std::vector<std::int64_t>> { defaults }) << "the defaults after a failed load";
    EXPECT_TRUE(JXProgressUtils::lastErrorAlert() && JXProgressUtils::lastErrorAlert() != earlier) << "the failure is told";
    EXPECT_TRUE(JVSceneConditionCatalogue::shared()->last().has_value()) << "the catalogue it had stays";
    cloud->clearFaults();
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    helper->clearData();
    EXPECT_FALSE(helper->getWhetherConditionList().has_value()) << "forgotten until the next load";
}

// An empty section shows its dashed placeholder picture of the screen's
// width with its words centred on it; the sections' heads are bold 20.
TEST_F(SceneEditorCloud, EmptySectionsShowTheirPlaceholderPicture)
{
    showTab();
    ASSERT_TRUE(openNewEditor());
    for (const char* id : { "scene_condition_empty", "scene_action_empty" }) {
        SCOPED_TRACE(id);
        auto picture = std::dynamic_pointer_cast<UIImageView>(
            UITestDriver::findViewWithAccessibilityIdentifier(std::string(id) + "_picture"));
        ASSERT_TRUE(picture) << UITestDriver::viewDump();
        EXPECT_TRUE(picture->image()) << "a file of the app bundle";
        EXPECT_DOUBLE_EQ(picture->frame().origin.x, 16);
        EXPECT_DOUBLE_EQ(picture->frame().size.width, JV_ScreenWidth() - 32 - 32) << "the card's width less 16 a side";
    }
    auto head = UITestDriver::findViewWithText(jv_localized("scene_condition"));
    auto label = std::dynamic_pointer_cast<UILabel>(head);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->font()->pointSize(), 20);
    EXPECT_TRUE(label->font()->isBold());
}

// The style row is a half-clear rounded band titled in bold, further in.
TEST_F(SceneEditorCloud, TheStyleRowIsAHalfClearRoundedBand)
{
    showTab();
    ASSERT_TRUE(openNewEditor());
    auto row = styleRow();
    ASSERT_TRUE(row) << UITestDriver::viewDump();
    // The row itself is clear and rounds its band, which fills its content.
    auto clear = row->backgroundColor();
    EXPECT_TRUE(!clear || clear->alpha() == 0);
    EXPECT_DOUBLE_EQ(row->layer()->cornerRadius(), 12);
    EXPECT_TRUE(row->clipsToBounds());
    ASSERT_EQ(row->backView()->superview(), row->contentView());
    EXPECT_EQ(row->backView()->frame(), row->contentView()->bounds());
    auto band = row->backView()->backgroundColor();
    ASSERT_TRUE(band);
    EXPECT_DOUBLE_EQ(band->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(band->red(), 1.0);
    EXPECT_DOUBLE_EQ(band->green(), 1.0);
    // The title is its cell's, laid over the band from the row's left edge.
    std::shared_ptr<UILabel> title;
    std::function<void(const UIView&)> find = [&](const UIView& v) {
        for (const auto& sub : v.subviews()) {
            if (auto label = std::dynamic_pointer_cast<UILabel>(sub); label && label->text() == jv_localized("scene_style"))
                title = label;
            find(*sub);
        }
    };
    find(*row);
    ASSERT_TRUE(title) << "titled with its own key";
    EXPECT_DOUBLE_EQ(title->convertPoint_toView({ 0, 0 }, row.get()).x, 20);
    EXPECT_EQ(title->font()->pointSize(), 15);
    EXPECT_TRUE(title->font()->isBold());
    EXPECT_DOUBLE_EQ(title->frame().origin.x, 20);
}

namespace {

// Where the style row's dot stands: its right edge `gap` points left of `of`.
::testing::AssertionResult dotStandsLeftOf(JVSceneStyleTableViewCell& row, const UIView& of, double gap)
{
    const CGRect dot = row.colorView()->frame();
    const double expected = of.frame().origin.x - gap;
    if (dot.size.width != 26 || dot.size.height != 26 || row.colorView()->layer()->cornerRadius() != 13)
        return ::testing::AssertionFailure() << "the dot is " << dot.size.width << " x " << dot.size.height;
    if (dot.origin.x + dot.size.width != expected)
        return ::testing::AssertionFailure() << "the dot ends at " << dot.origin.x + dot.size.width << ", not " << expected;
    if (dot.origin.y + dot.size.height / 2 != row.backView()->bounds().size.height / 2)
        return ::testing::AssertionFailure() << "the dot is not centred on the band";
    return ::testing::AssertionSuccess();
}

bool sameColour(const UIColorPtr& a, const UIColorPtr& b)
{
    return a && b && a->red() == b->red() && a->green() == b->green() && a->blue() == b->blue() && a->alpha() == b->alpha();
}

} // namespace

// A press on the style row leaves it ungreyed; lifted, the row opens its own
// chooser in a bottom sheet, and each choice shows on the row: the colour on
// the dot, the icon white on it, the dot beside the cover or the arrow.
TEST_F(SceneEditorCloud, TheStyleRowOpensItsChooserAndShowsEachChoice)
{
    JVWebImageAppSession::install();
    auto source = JVSceneStyleDataSource::sharedInstance();
    source->clear();
    showTab();
    ASSERT_TRUE(openNewEditor());
    auto model = JVSceneEditManager::sharedInstance()->currentSceneModel();
    ASSERT_TRUE(model && model->isManualScene());
    ASSERT_TRUE(revealEditorRow("scene_style"));
    auto row = styleRow();
    ASSERT_TRUE(row) << UITestDriver::viewDump();
    EXPECT_EQ(row->titleLabel()->text(), jv_localized("scene_style"));
    auto grey = row->selectedBackgroundView();
    auto point = UITestDriver::tapPointOfView(*row);
    ASSERT_TRUE(point);
    auto touch = UITestDriver::touchDown(*point);
    ASSERT_TRUE(touch);
    settle();
    EXPECT_EQ(grey->superview(), nullptr) << "no grey under the band on a press";
    EXPECT_FALSE(row->styleVC()) << "the chooser opens on the lift";
    UITestDriver::touchUp(*touch);
    settle();
    std::weak_ptr<JVSceneCustomStyleVC> chooser = row->styleVC();
    ASSERT_TRUE(chooser.lock() && UITestDriver::findViewWithAccessibilityIdentifier("scene_style_sheet")) << UITestDriver::viewDump();
    ASSERT_TRUE(until([] { return UITestDriver::findViewWithAccessibilityIdentifier("scene_style_color_4") != nullptr; }));

    ASSERT_TRUE(tap("scene_style_color_2"));
    ASSERT_EQ(model->displayColor, source->colors()[2]);
    row = styleRow();
    ASSERT_TRUE(row);
    EXPECT_TRUE(sameColour(row->colorView()->backgroundColor(), jv_colorWithHexString(source->colors()[2])));
    EXPECT_EQ(row->styleVC(), chooser.lock()) << "the row keeps the chooser it opened while the sheet is up";
    EXPECT_FALSE(row->coverImageView()->image());
    EXPECT_TRUE(dotStandsLeftOf(*row, *row->indicator(), 10)) << "no cover: beside the arrow";
    EXPECT_EQ(row->indicator()->frame().origin.x + 8, row->backView()->bounds().size.width - 22);

    ASSERT_TRUE(tapText("Icon"));
    ASSERT_TRUE(until([] { return pictureShown("scene_style_icon_2"); }));
    ASSERT_TRUE(tap("scene_style_icon_2"));
    ASSERT_TRUE(until([] {
        auto shown = styleRow();
        return shown && shown->iconImageView()->image();
    }));
    row = styleRow();
    EXPECT_EQ(row->iconImageView()->image()->renderingMode(), UIImageRenderingMode::AlwaysTemplate) << "drawn white on the dot";
    EXPECT_EQ(row->iconImageView()->superview(), row->colorView());
    EXPECT_EQ(row->iconImageView()->frame(), row->colorView()->bounds());

    ASSERT_TRUE(tapText("Picture"));
    ASSERT_TRUE(until([] { return pictureShown("scene_style_picture_1"); }));
    ASSERT_TRUE(tap("scene_style_picture_1"));
    ASSERT_EQ(model->background, source->covers()[1]);
    ASSERT_TRUE(until([] {
        auto shown = styleRow();
        return shown && shown->coverImageView()->image();
    }));
    row = styleRow();
    EXPECT_EQ(row->coverImageView()->frame().size, (CGSize { 42, 26 }));
    EXPECT_EQ(row->coverImageView()->frame().origin.x + 42, row->indicator()->frame().origin.x - 10);
    EXPECT_TRUE(dotStandsLeftOf(*row, *row->coverImageView(), 12)) << "with a cover: beside the picture";
    // A second tap takes the picture off, and the dot goes back to the arrow.
    ASSERT_TRUE(tap("scene_style_picture_1"));
    ASSERT_TRUE(model->background.empty());
    row = styleRow();
    EXPECT_FALSE(row->coverImageView()->image());
    EXPECT_TRUE(dotStandsLeftOf(*row, *row->indicator(), 10));

    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    ASSERT_TRUE(tap("scene_style"));
    EXPECT_NE(styleSheet(), chooser.lock()) << "a new chooser at every tap";
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
}

// An automation's style row shows no icon on its dot, even with one set; a
// rule bound to a device panel shows it.
TEST_F(SceneEditorCloud, AnAutomationsStyleRowShowsNoIcon)
{
    JVWebImageAppSession::install();
    auto source = JVSceneStyleDataSource::sharedInstance();
    source->clear();
    int answers = 0;
    source->reloadData([&](const std::optional<NSError>&) { ++answers; });
    ASSERT_TRUE(until([&] { return answers > 0; }));
    ASSERT_FALSE(source->icons().empty());
    auto page = openTimerRule("rule-style-icon", "Styled", 1, Value::array({ switchAction(kLamp, true) }));
    ASSERT_TRUE(page);
    auto session = JVSceneEditManager::sharedInstance();
    ASSERT_FALSE(session->currentSceneModel()->isManualScene());
    struct Case {
        std::uint64_t sceneType;
        bool icon;
    };
    for (const Case c : { Case { 0, false }, Case { 1, true } }) {
        SCOPED_TRACE(c.sceneType);
        session->setSceneType(c.sceneType);
        session->setDisplayColor(source->colors()[c.sceneType]);
        session->setCoverIcon(source->icons()[c.sceneType]);
        settle();
        ASSERT_TRUE(revealEditorRow("scene_style"));
        auto row = styleRow();
        ASSERT_TRUE(row);
        EXPECT_TRUE(sameColour(row->colorView()->backgroundColor(), jv_colorWithHexString(source->colors()[c.sceneType])));
        if (c.icon)
            EXPECT_TRUE(until([] { return styleRow() && styleRow()->iconImageView()->image(); }));
        else
            EXPECT_FALSE(row->iconImageView()->image());
    }
}

namespace {

// The label in `row` (its cell's too) that shows `text`, else null.
std::shared_ptr<UILabel> labelIn(const UIView& row, const std::string& text)
{
    for (const auto& sub : row.subviews()) {
        if (auto label = std::dynamic_pointer_cast<UILabel>(sub); label && label->text() == text)
            return label;
        if (auto inner = labelIn(*sub, text))
            return inner;
    }
    return nullptr;
}

// The cell of class `Cell` a row of the editor shows, else null.
template<class Cell> std::shared_ptr<Cell> cellIn(const std::shared_ptr<UIView>& row)
{
    // The row's cell itself, or the cell a name on its content stands in.
    for (auto v = row; v; v = v->superview())
        if (auto cell = std::dynamic_pointer_cast<Cell>(v))
            return cell;
    for (const auto& sub : row ? row->subviews() : std::vector<std::shared_ptr<UIView>> {})
        if (auto cell = std::dynamic_pointer_cast<Cell>(sub))
            return cell;
    return nullptr;
}

std::uint32_t rgbOf(const UIColorPtr& colour) { return colour ? colour->argb() & 0xFFFFFFu : 0x1000000u; }

} // namespace

// Each section is a card: its head rounds the two top corners and its end
// row the two bottom ones; a head's line parts it from its first entry and
// goes with the last; its title and match type stand 20 points in; its add
// button is 40 points, 7 from the edge; the head's body adds nothing. The
// name, home-page and period rows are half-clear rounded bands titled in
// bold; a rule without a name asks for one; the period has its arrow.
TEST_F(SceneEditorCloud, SectionsAreRoundedCardsAndTheSettingsHalfClearBands)
{
    showTab();
    ASSERT_TRUE(openNewEditor());
    const unsigned top = kCALayerMinXMinYCorner | kCALayerMaxXMinYCorner;
    const unsigned bottom = kCALayerMinXMaxYCorner | kCALayerMaxXMaxYCorner;
    const double width = JV_ScreenWidth() - 32;
    struct Head {
        const char* row;
        const char* add;
        std::string title;
        double titleTop;
        const char* cellClass;
    };
    for (const Head& h : { Head { "scene_condition_add", "setauto_addcondition", jv_localized("scene_condition"), 16,
                               JVSceneAddConditionTableViewCell::kClassName },
             Head { "scene_action_add", "setscene_adddevice", jv_localized("scene_task"), (70 - 24) / 2.0,
                 JVSceneAddActionTableViewCell::kClassName } }) {
        SCOPED_TRACE(h.row);
        auto head = cellIn<JVSceneSectionHeadCell>(UITestDriver::findViewWithAccessibilityIdentifier(h.row));
        ASSERT_TRUE(head) << UITestDriver::viewDump();
        EXPECT_TRUE(head->isKindOfClass(h.cellClass));
        EXPECT_DOUBLE_EQ(head->layer()->cornerRadius(), 12);
        EXPECT_EQ(head->layer()->maskedCorners(), top);
        EXPECT_FALSE(head->viewWithAccessibilityIdentifier(std::string(h.row) + "_line")) << "nothing under it yet";
        auto add = UITestDriver::findViewWithAccessibilityIdentifier(h.add);
        ASSERT_TRUE(add);
        EXPECT_EQ(add->frame(), CGRect::make(width - 7 - 40, 15, 40, 40));
        auto title = labelIn(*head, h.title);
        ASSERT_TRUE(title);
        EXPECT_EQ(title->frame().origin, (CGPoint { 20, h.titleTop }));
    }
    auto conditionHead = UITestDriver::findViewWithAccessibilityIdentifier("scene_condition_add");
    ASSERT_TRUE(conditionHead);
    auto match = labelIn(*conditionHead, jv_localized("scene_condition_type_or"));
    ASSERT_TRUE(match);
    EXPECT_EQ(match->font()->pointSize(), 13);
    EXPECT_TRUE(match->font()->isBold());
    EXPECT_EQ(rgbOf(match->textColor()), 0x22242Cu);
    EXPECT_DOUBLE_EQ(match->frame().origin.x, 20);
    EXPECT_DOUBLE_EQ(match->frame().maxY(), 70 - 15);
    // Both cards close with their bottom corners rounded.
    auto ends = UITestDriver::findViewsMatching([&](const UIView& v) {
        return v.layer() && v.layer()->cornerRadius() == 12 && v.layer()->maskedCorners() == bottom;
    });
    EXPECT_EQ(ends.size(), 2u);
    // A tap on the action head beside its button opens no chooser; the placeholder's does.
    ASSERT_TRUE(tap("scene_action_add"));
    EXPECT_FALSE(JVSceneAddItemTypeListAlert::sharedInstance()->isShowing());
    ASSERT_TRUE(tap("scene_action_empty"));
    EXPECT_TRUE(JVSceneAddItemTypeListAlert::sharedInstance()->isShowing());
    JVSceneAddItemTypeListAlert::sharedInstance()->hideAlert();
    settle(1);

    // The name and period bands.
    auto band = [](const std::shared_ptr<UIView>& row) {
        auto cell = cellIn<JVSceneSettingBandCell>(row);
        ASSERT_TRUE(cell);
        auto colour = cell->backView()->backgroundColor();
        ASSERT_TRUE(colour);
        EXPECT_DOUBLE_EQ(colour->alpha(), 0.5);
        EXPECT_EQ(rgbOf(colour), 0xFFFFFFu);
        EXPECT_DOUBLE_EQ(cell->backView()->layer()->cornerRadius(), 12);
        EXPECT_EQ(cell->backView()->frame(), row->bounds());
    };
    auto nameRow = UITestDriver::findViewWithAccessibilityIdentifier("scene_name_row");
    ASSERT_TRUE(nameRow);
    EXPECT_TRUE(cellIn<JVSceneNameTableViewCell>(nameRow));
    band(nameRow);
    auto nameTitle = labelIn(*nameRow, jv_localized("scene_name"));
    ASSERT_TRUE(nameTitle);
    EXPECT_EQ(nameTitle->frame().origin, (CGPoint { 20, 16 }));
    EXPECT_EQ(nameTitle->font()->pointSize(), 15);
    EXPECT_TRUE(nameTitle->font()->isBold());
    auto prompt = labelIn(*nameRow, jv_localized("scene_please_enter_name"));
    ASSERT_TRUE(prompt) << "a rule without a name asks for one";
    EXPECT_EQ(rgbOf(prompt->textColor()), 0x6D7278u);
    EXPECT_EQ(prompt->frame().origin, (CGPoint { 20, 38 }));
    ASSERT_TRUE(UITestDriver::drag({ 187, 560 }, { 187, 90 }));
    settle();
    auto period = UITestDriver::findViewWithAccessibilityIdentifier("auto_set_time_period");
    ASSERT_TRUE(period) << UITestDriver::viewDump();
    EXPECT_TRUE(cellIn<JVSceneValidTimeTableViewCell>(period)) << "the period's row names itself";
    band(period);
    auto periodTitle = labelIn(*period, jv_localized("scene_valid_time"));
    ASSERT_TRUE(periodTitle);
    EXPECT_EQ(periodTitle->font()->pointSize(), 14);
    EXPECT_TRUE(periodTitle->font()->isBold());
    EXPECT_DOUBLE_EQ(periodTitle->frame().origin.x, 20);
    auto periodText = labelIn(*period, jv_localized("scene_all_day"));
    ASSERT_TRUE(periodText);
    EXPECT_EQ(periodText->textColor()->argb(), UIColor::grayColor()->argb());
    auto periodCell = cellIn<JVSceneValidTimeTableViewCell>(period);
    ASSERT_TRUE(periodCell);
    auto arrow = periodCell->indicator();
    ASSERT_TRUE(arrow && arrow->image());
    EXPECT_EQ(arrow->frame(), CGRect::make(width - 22 - 8, (74 - 13) / 2.0, 8, 13));
    EXPECT_LE(periodText->frame().maxX(), arrow->frame().origin.x - 4);
    ASSERT_TRUE(UITestDriver::drag({ 187, 90 }, { 187, 600 }));
    settle();

    // A tap-to-run rule: the title stands lower, its line shows, and the
    // home-page band takes the period's place.
    ASSERT_TRUE(tap("setauto_addcondition"));
    ASSERT_TRUE(tapText("Tap to run"));
    conditionHead = UITestDriver::findViewWithAccessibilityIdentifier("scene_condition_add");
    ASSERT_TRUE(conditionHead);
    auto title = labelIn(*conditionHead, jv_localized("scene_condition"));
    ASSERT_TRUE(title) << "the section keeps its name";
    EXPECT_DOUBLE_EQ(title->frame().origin.y, 24);
    auto line = conditionHead->viewWithAccessibilityIdentifier("scene_condition_add_line");
    ASSERT_TRUE(line) << "under the head, above its condition";
    EXPECT_EQ(line->frame(), CGRect::make(16, 70 - 0.5, width - 32, 0.5));
    EXPECT_EQ(rgbOf(line->backgroundColor()), 0xE5E5E5u);
    ASSERT_TRUE(UITestDriver::drag({ 187, 560 }, { 187, 90 }));
    settle();
    auto homePage = UITestDriver::findViewWithAccessibilityIdentifier("scene_show_home_page");
    ASSERT_TRUE(homePage);
    EXPECT_TRUE(cellIn<JVSceneSwitchTableViewCell>(homePage));
    band(homePage);
    auto homeTitle = labelIn(*homePage, jv_localized("show_first_page"));
    ASSERT_TRUE(homeTitle);
    EXPECT_DOUBLE_EQ(homeTitle->frame().origin.x, 20);
    EXPECT_DOUBLE_EQ(homeTitle->frame().maxX(), width - 70);
    EXPECT_TRUE(homeTitle->font()->isBold());
    auto sw = std::dynamic_pointer_cast<UISwitch>(UITestDriver::findViewWithAccessibilityIdentifier("setscene_homepage"));
    ASSERT_TRUE(sw);
    EXPECT_EQ(rgbOf(sw->tintColor()), 0xDCDCDCu);
    // Deleting the condition takes the line away again.
    ASSERT_TRUE(UITestDriver::drag({ 187, 90 }, { 187, 600 }));
    settle();
    ASSERT_TRUE(swipeRowLeft("scene_condition_0") && tap("scene_condition_0_delete"));
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scene_condition_add_line"));
}

// The editor's rename dialog: the field as named, Cancel and Save (semibold);
// Save stays off while the field is empty; Cancel changes and tells nothing;
// a saved name is the rule's and lets a waiting save go on.
TEST_F(SceneEditorCloud, TheRenameDialogSavesOnlyATypedName)
{
    showTab();
    ASSERT_TRUE(openNewEditor());
    int resumed = 0;
    auto listener = std::make_shared<int>(0);
    auto token = NSNotificationCenter::defaultCenter().addObserver(listener, kNotificationSceneCheckCanAutoSave,
        [&](const NSNotification&) { ++resumed; });
    auto model = [] { return JVSceneEditManager::sharedInstance()->currentSceneModel(); };
    ASSERT_TRUE(tap("scene_name_row"));
    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("scene_name"));
    ASSERT_TRUE(field) << UITestDriver::viewDump();
    EXPECT_EQ(field->font()->pointSize(), 14);
    EXPECT_EQ(field->placeholder(), jv_localized("jv_input_name"));
    auto save = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("dialog_confirm"));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->titleForState(UIControlStateNormal).value_or(""), jv_localized("save"));
    EXPECT_EQ(save->titleLabel()->font()->pointSize(), 16);
    EXPECT_FALSE(save->isEnabled()) << "nothing typed";
    ASSERT_TRUE(tap("dialog_cancel"));
    settle(1);
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scene_name"));
    EXPECT_TRUE(model()->name.empty());
    EXPECT_EQ(resumed, 0);

    ASSERT_TRUE(tap("scene_name_row"));
    ASSERT_TRUE(UITestDriver::typeText("Morning"));
    save = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("dialog_confirm"));
    ASSERT_TRUE(save);
    EXPECT_TRUE(save->isEnabled());
    ASSERT_TRUE(tap("dialog_confirm"));
    settle(1);
    NSNotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(model()->name, "Morning");
    EXPECT_EQ(resumed, 1);
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scene_name"));
    auto nameRow = UITestDriver::findViewWithAccessibilityIdentifier("scene_name_row");
    ASSERT_TRUE(nameRow);
    EXPECT_TRUE(labelIn(*nameRow, "Morning"));
    EXPECT_FALSE(labelIn(*nameRow, jv_localized("scene_please_enter_name")));

    // A save that finds no name asks the name row, the screen's only one:
    // one dialog, the row's.
    ASSERT_TRUE(cellIn<JVSceneNameTableViewCell>(nameRow));
    NSNotificationCenter::defaultCenter().post(kNotificationSceneEditName);
    settle(1);
    EXPECT_EQ(UITestDriver::findViewsMatching([](const UIView& v) { return v.accessibilityIdentifier() == "dialog_confirm"; }).size(), 1u);
    auto field2 = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("scene_name"));
    ASSERT_TRUE(field2);
    EXPECT_EQ(field2->text(), "Morning");
    ASSERT_TRUE(tap("dialog_cancel"));
    settle(1);
    EXPECT_EQ(model()->name, "Morning");
}

// The add-item panel greys a touched row until it is let go, fades its
// list into white at its foot, and slides back down while the dim fades
// before it leaves the window.
TEST_F(SceneEditorCloud, TheAddItemPanelHighlightsFadesAndSlidesAway)
{
    showTab();
    ASSERT_TRUE(openNewEditor());
    auto chooser = JVSceneAddItemTypeListAlert::sharedInstance();
    ASSERT_TRUE(tap("setauto_addcondition"));
    ASSERT_TRUE(chooser->isShowing());
    auto fade = UITestDriver::findViewWithAccessibilityIdentifier("scene_add_item_fade");
    ASSERT_TRUE(fade);
    EXPECT_DOUBLE_EQ(fade->frame().size.height, JVSceneAddItemTypeListAlert::kFadeHeight);
    EXPECT_DOUBLE_EQ(fade->frame().maxY(), chooser->alertHeight()) << "at the panel's foot";
    EXPECT_FALSE(fade->isUserInteractionEnabled());
    auto gradient = fade->layer()->sublayers().empty() ? nullptr
                                                        : std::dynamic_pointer_cast<CAGradientLayer>(fade->layer()->sublayers()[0]);
    ASSERT_TRUE(gradient);
    ASSERT_EQ(gradient->colors().size(), 2u);
    EXPECT_DOUBLE_EQ(gradient->colors()[0]->alpha(), 0);
    EXPECT_DOUBLE_EQ(gradient->colors()[1]->alpha(), 1);

    auto row = UITestDriver::findViewWithAccessibilityIdentifier("scene_add_item_1");
    ASSERT_TRUE(row);
    auto grey = [&] {
        auto c = row->layer()->presentationState().backgroundColor;
        return c ? c->red() : -1.0;
    };
    CGRect frame = row->convertRect_toView(row->bounds(), nullptr);
    auto down = UITestDriver::touchDown(frame.center());
    ASSERT_TRUE(down);
    auto touch = *down;
    clock->advance(JVSceneAddItemTypeListAlert::kHighlightSeconds + 0.01);
    NSRunLoop::runUntilIdle();
    EXPECT_NEAR(grey(), 0xF8 / 255.0, 1e-6);
    // Dragged off the row and let go there: white again, nothing chosen.
    UITestDriver::touchMove(touch, CGPoint { frame.midX(), frame.minY() - 200 });
    UITestDriver::touchUp(touch);
    clock->advance(JVSceneAddItemTypeListAlert::kHighlightSeconds + 0.01);
    NSRunLoop::runUntilIdle();
    EXPECT_NEAR(grey(), 1.0, 1e-6);
    ASSERT_TRUE(chooser->isShowing());

    auto panel = row->superview() ? row->superview()->superview() : nullptr;
    ASSERT_TRUE(panel);
    double restingY = panel->frame().origin.y;
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scene_add_item_title"));
    clock->advance(JVSceneAddItemTypeListAlert::kCloseSeconds / 2);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(chooser->isShowing()) << "still on its way down";
    double y = panel->layer()->presentationState().frame().origin.y;
    EXPECT_GT(y, restingY);
    EXPECT_LT(y, JV_ScreenHeight());
    settle();
    EXPECT_FALSE(chooser->isShowing());
    EXPECT_FALSE(panel->window());
}

// A condition on a device that left the home: a watched point's row is
// dimmed and opens nothing, nor does a held point's; a motion sensor's
// condition reopens its picker all the same, and one of a device the home
// has reopens as ever. Every condition row shows its kind's picture.
TEST_F(SceneEditorCloud, ConditionsOfADeviceThatLeftTheHomeAreDimmedAndOnlyAMotionOneReopens)
{
    auto point = [](std::int64_t type, const std::string& devId, const char* name, const char* dp, const char* text, Value expr) {
        return Value::dict({ { "entityType", type }, { "entityId", devId }, { "entityName", name }, { "entitySubIds", dp },
            { "exprDisplay", text }, { "expr", std::move(expr) } });
    };
    auto rule = JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", "rule-gone" }, { "name", "Gone devices" }, { "matchType", 1 },
        { "conditions", Value::array({
              point(1, "gone-plug", "Old plug", "19", "Power : above 100.0W", Value::array({ Value::array({ "$dp19", ">", 1000 }) })),
              point(13, "gone-plug", "Old plug", "1", "\"On\" Lasts for 1min",
                  Value::array({ Value::array({ Value::array({ Value::array({ "$dp1", "==", true }), "condCalculate", "$calObj" }), "==", true }) })),
              point(7, "gone-pir", "Old motion sensor", "1", "Motion : Someone moves", Value::array({ Value::array({ "$dp1", "==", "pir" }) })),
              point(1, kLamp, "Lamp", "1", "switch_led : On", Value::array({ Value::array({ "$dp1", "==", true }) })),
              Value::dict({ { "entityType", 10 }, { "expr", Value::array({ Value::array({ "$action", "==", "enter" }) }) },
                  { "extraInfo", Value::dict({ { "geotitle", "Office" }, { "radius", 200 },
                                     { "center", Value::dict({ { "latitude", 31.23 }, { "longitude", 121.47 } }) } }) } }),
              Value::dict({ { "entityType", 9 }, { "entityId", "gone-camera" }, { "exprDisplay", "A face is recognised" },
                  { "extraInfo", Value::dict({ { "members", "Ann" } }) } }),
              Value::dict({ { "entityType", 11 }, { "entityId", "gone-lock" }, { "exprDisplay", "A member comes home" },
                  { "extraInfo", Value::dict({ { "members", "Bram,Cleo" } }) } }) }) },
        { "actions", Value::array({ switchAction(kPlug, true),
                         // A group since removed, a text message whose package ran out, a call, an automation switched on.
                         Value::dict({ { "actionExecutor", "deviceGroupDpIssue" }, { "entityId", "4242" }, { "entityName", "Old lamps" },
                             { "actionDisplayNew", Value::dict({ { "1", Value::array({ "Switch", "Off" }) } }) } }),
                         Value::dict({ { "actionExecutor", "smsSend" },
                             { "actionDisplayNew", Value::dict({ { "package_has_expired", Value::array({ "The text message package has run out" }) } }) } }),
                         Value::dict({ { "actionExecutor", "mobileVoiceSend" } }),
                         Value::dict({ { "actionExecutor", "ruleEnable" }, { "entityId", "rule-night" }, { "entityName", "Night watch" } }) }) } }));
    ASSERT_TRUE(rule);
    JVSceneRouteTarget target;
    target.screen = JVSceneRouteTarget::Screen::EditorExisting;
    target.sceneModel = rule;
    ASSERT_TRUE(JVSceneScreens::open(target));
    settle();
    auto page = editor();
    ASSERT_TRUE(page);
    auto conditionRow = [&](const std::string& id) -> const JVSceneEditRow* {
        for (const auto& section : page->sections())
            for (const auto& row : section.rows)
                if (row.identifier == id)
                    return &row;
        return nullptr;
    };
    const std::string deviceIcon = "JVSmartSceneModule.bundle/images/jv_condition_device_icon";
    struct Look {
        const char* id;
        double alpha;
        bool bundledIcon;
        std::vector<std::string> texts;
    } looks[] = {
        { "scene_condition_0", 0.4, true, { "Old plug", "Power : above 100.0W" } },
        { "scene_condition_1", 1.0, true, { "\"On\" Lasts for 1min", "Old plug" } },
        { "scene_condition_2", 1.0, true, { "Motion : Someone moves", "Old motion sensor" } },
        // The lamp of the home, named as the home names it.
        { "scene_condition_3", 1.0, true, { "lamp-1", "switch_led : On" } },
        { "scene_condition_4", 1.0, true, { "Arriving at Office" } },
        { "scene_condition_5", 1.0, true, { "A face is recognised", "Ann" } },
        { "scene_condition_6", 1.0, true, { "A member comes home", "Bram,Cleo" } },
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.id);
        auto row = conditionRow(look.id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->alpha, look.alpha);
        EXPECT_FALSE(row->iconUrl.empty());
        EXPECT_EQ(row->iconUrl.find("://") == std::string::npos, look.bundledIcon) << row->iconUrl;
        EXPECT_EQ(rowTexts(look.id), look.texts);
        // The whole row dims, its arrow too.
        auto arrow = UITestDriver::findViewWithAccessibilityIdentifier(std::string(look.id) + "_arrow");
        ASSERT_TRUE(arrow);
        EXPECT_NEAR(arrow->alpha(), look.alpha, 1e-6);
    }
    EXPECT_EQ(conditionRow("scene_condition_0")->iconUrl, deviceIcon);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "editor_conditions_of_gone_devices"));
    // Further down, the rest of the row kinds: the face and member
    // conditions, then a gone group dimmed, the notices' second lines and
    // the automation switched on.
    const auto& actions = page->actionRows();
    ASSERT_EQ(actions.size(), 5u);
    EXPECT_EQ(actions[1].alpha, 0.4);
    // The plug's action came without texts: its schema names what it sets.
    EXPECT_EQ(rowTexts("scene_action_0"), (std::vector<std::string> { "plug-1", "Switch led:On" }));
    EXPECT_EQ(rowTexts("scene_action_1"), (std::vector<std::string> { "Group:Old lamps", "Switch:Off" }));
    EXPECT_EQ(rowTexts("scene_action_2")[1], "The text message package has run out");
    EXPECT_TRUE(actions[2].detailWarns);
    EXPECT_FALSE(actions[3].detailWarns);
    EXPECT_EQ(rowTexts("scene_action_4")[0], "Night watch");
    EXPECT_EQ(actions[4].iconUrl, "JVSmartSceneModule.bundle/images/jv_scene_default_auto_icon");
    EXPECT_EQ(actions[1].iconUrl, deviceIcon) << "a gone group keeps a picture";
    {
        // Below the fold: looked at there, and the rows scroll back.
        auto table = std::dynamic_pointer_cast<UITableView>(page->animationView());
        ASSERT_TRUE(table);
        CGPoint was = table->contentOffset();
        ASSERT_TRUE(revealEditorRow("scene_action_1"));
        auto groupArrow = UITestDriver::findViewWithAccessibilityIdentifier("scene_action_1_arrow");
        ASSERT_TRUE(groupArrow);
        EXPECT_NEAR(groupArrow->alpha(), 0.4, 1e-6) << "the gone group's row dims whole";
        table->setContentOffset(was);
        table->layoutIfNeeded();
    }
    ASSERT_TRUE(UITestDriver::drag({ 187, 500 }, { 187, 310 }));
    settle();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "editor_more_row_kinds"));
    // Every action's swipe may start reordering, the notice with a note too.
    for (const char* id : { "scene_action_0", "scene_action_1", "scene_action_2", "scene_action_3", "scene_action_4" }) {
        ASSERT_TRUE(swipeRowLeft(id));
        EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier(std::string(id) + "_reorder")) << id;
        ASSERT_TRUE(tap(id)) << "a tap closes the open row";
        EXPECT_EQ(editor(), page) << "and opens nothing";
    }
    ASSERT_TRUE(UITestDriver::drag({ 187, 310 }, { 187, 600 }));
    settle();

    // The dimmed point and the held point of the gone plug open nothing.
    for (const char* id : { "scene_condition_0", "scene_condition_1" }) {
        ASSERT_TRUE(tap(id));
        EXPECT_EQ(editor(), page) << id;
    }
    // The motion sensor's condition opens its picker all the same, which
    // then hears from the cloud that the sensor is gone.
    ASSERT_TRUE(tap("scene_condition_2"));
    auto picker = std::dynamic_pointer_cast<JVConditionSelectDPViewController>(JV_TopViewController());
    ASSERT_TRUE(picker && picker->navigationController()) << UITestDriver::viewDump();
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("no such device") != nullptr; })) << UITestDriver::viewDump();
    ASSERT_TRUE(tap("alert_0"));
    picker->navigationController()->popViewControllerAnimated(false);
    settle();
    ASSERT_EQ(editor(), page);
    // The lamp's condition reopens its picker.
    ASSERT_TRUE(tap("scene_condition_3"));
    picker = std::dynamic_pointer_cast<JVConditionSelectDPViewController>(JV_TopViewController());
    ASSERT_TRUE(picker && picker->navigationController()) << UITestDriver::viewDump();
    picker->navigationController()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(editor(), page);
    // Nothing was changed by looking.
    EXPECT_FALSE(page->isChanged());
    EXPECT_EQ(JVSceneEditManager::sharedInstance()->currentSceneModel()->conditions.size(), 7u);
}

// A lamp's action of two points in a stored automation: deleting one
// point's row and saving leaves the cloud the other point, which its run
// still sets.
TEST_F(SceneEditorCloud, DeletingOnePointOfATwoPointActionAndSavingKeepsTheOtherInTheCloud)
{
    Value lamp = Value::dict({ { "actionExecutor", "dpIssue" }, { "entityId", kLamp },
        { "executorProperty", Value::dict({ { "1", true }, { "2", 500 } }) },
        { "actionDisplayNew", Value::dict({ { "1", Value::array({ "Switch", "On" }) }, { "2", Value::array({ "Brightness", "50%" }) } }) },
        { "extraProperty", Value::dict({ { "percent", Value::dict({ { "2", "50%" } }) } }) } });
    auto rule = created(Value::dict({ { "name", "Two points" }, { "actions", Value::array({ lamp, switchAction(kPlug, true) }) } }));
    ASSERT_TRUE(rule);
    showTab();
    ASSERT_TRUE(tap("scene_edit_0") && editorArrived());
    auto page = editor();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->actionRows().size(), 3u) << "one row per point of the lamp, one for the plug";
    // The cloud names the points by the product's schema.
    EXPECT_EQ(rowTexts("scene_action_0")[1], "switch_led:On");
    EXPECT_EQ(rowTexts("scene_action_0_1")[1], "bright:50%");

    ASSERT_TRUE(swipeRowLeft("scene_action_0") && tap("scene_action_0_delete"));
    ASSERT_EQ(page->actionRows().size(), 2u);
    EXPECT_EQ(rowTexts("scene_action_0")[1], "bright:50%");
    ASSERT_TRUE(tap(editorSaveId()));
    ASSERT_TRUE(until([&] { return editor() == nullptr; })) << UITestDriver::viewDump();
    settle(3);
    auto stored = *cloud->store().document("scene-rule", rule->sceneId);
    ASSERT_EQ(stored["actions"].count(), 2u) << stored.toJSON();
    EXPECT_EQ(stored["actions"][0]["entityId"].stringValue(), kLamp);
    EXPECT_EQ(stored["actions"][0]["executorProperty"], Value::dict({ { "2", 500 } })) << stored.toJSON();
    EXPECT_EQ(stored["actions"][1]["entityId"].stringValue(), kPlug);

    // Its run sets the brightness and leaves the lamp's switch alone.
    bool lampWasOn = cloudDevice(kLamp).dps["1"].boolValue();
    cloud->scenes().run(stored, "manual", "owner-uid");
    ASSERT_TRUE(until([&] { return cloudDevice(kLamp).dps["2"].intValue() == 500 && cloudDevice(kPlug).dps["1"].boolValue(); }))
        << cloudDevice(kLamp).dps.toJSON();
    EXPECT_EQ(cloudDevice(kLamp).dps["1"].boolValue(), lampWasOn);
}

// The editor asks for the look's choices when it opens and none are held:
// after a failed load at sign-in, the next editor fills them from the cloud.
// A failed load is said and leaves them empty to be asked again; choices
// already held are kept without a call.
TEST_F(SceneEditorCloud, TheEditorLoadsTheLooksChoicesWhenNoneAreHeldAndSaysAFailedLoad)
{
    auto styles = JVSceneStyleDataSource::sharedInstance();
    showTab();
    styles->clear();
    cloud->injectFault(CloudFault::serverError("jarvo.m.linkage.res.cover.list", "SYSTEM_BUSY", "Styles are resting"));
    ASSERT_TRUE(openNewEditor());
    ASSERT_TRUE(until([] { return JXProgressUtils::lastErrorAlert() != nullptr; })) << UITestDriver::viewDump();
    EXPECT_TRUE(UITestDriver::findViewWithText("Styles are resting")) << UITestDriver::viewDump();
    EXPECT_TRUE(styles->colors().empty() && styles->icons().empty() && styles->covers().empty());
    JXProgressUtils::lastErrorAlert()->dismissAnimated(false, nullptr);
    nav->popViewControllerAnimated(false);
    settle();
    // The default covers, loaded meanwhile, are no loaded looks.
    cloud->clearFaults();
    auto covers = std::make_shared<JVSceneCoverViewController>();
    nav->pushViewController(covers, false);
    ASSERT_TRUE(until([&] { return covers->covers().size() == 3; }));
    EXPECT_TRUE(styles->colors().empty() && styles->icons().empty() && styles->covers().empty());
    nav->popViewControllerAnimated(false);
    settle();

    // The next editor asks again and takes the cloud's lists.
    ASSERT_TRUE(openNewEditor());
    ASSERT_TRUE(until([&] { return !styles->icons().empty(); }));
    EXPECT_EQ(styles->colors(), (std::vector<std::string> { "FF8A1F", "3D7BE0", "2EB872", "7A5CA8", "E5484D" }));
    ASSERT_EQ(styles->icons().size(), 3u);
    EXPECT_TRUE(styles->icons()[0].ends_with("scene_icon_moon.png")) << styles->icons()[0];
    EXPECT_EQ(styles->covers().size(), 3u);
    nav->popViewControllerAnimated(false);
    settle();

    // Held choices stay: even a cloud that would fail is not asked.
    styles->setChoices({ "#123456" }, {}, {});
    cloud->injectFault(CloudFault::serverError("jarvo.m.linkage.res.cover.list", "SYSTEM_BUSY", "Not asked"));
    ASSERT_TRUE(openNewEditor());
    settle(1);
    EXPECT_FALSE(UITestDriver::findViewWithText("Not asked"));
    EXPECT_EQ(styles->colors(), std::vector<std::string> { "123456" });
    cloud->clearFaults();
}
