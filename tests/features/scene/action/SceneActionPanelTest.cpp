// Device actions composed on a device's own panel: the local cloud names
// the panel of a product that composes its scene actions (on the rule's
// actions and in the device list of the pickers); a tap on such an action
// row in the editor, or on the device in the picker, opens that panel
// through the panel service, told the action's place and points; other
// devices keep the app's function list.

#include <gtest/gtest.h>

#include "features/panel/JVPanelProtocol.h"
#include "features/scene/action/JVSelectFeatureViewController.h"
#include "features/scene/module/JVSmartSceneProtocolImpl.h"
#include "modulekit/JVModuleManager.h"
#include "tests/features/scene/action/SceneActionFixture.h"
#include "tools/cloud/CloudPanelCalls.h"

namespace {

// The panel service, recording what it was asked to open.
class SceneRecordingPanels : public NSObject, public JVPanelProtocol {
    JV_CLASS(SceneRecordingPanels, NSObject)
public:
    struct Opened {
        std::string devId, uiId;
        Value initialProps;
    };
    static std::vector<Opened>& opened()
    {
        static std::vector<Opened> list;
        return list;
    }
    void preloadAdd(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>&) override { }
    std::string panelRootDir() override { return {}; }
    void cleanPanelCache() override { }
    void gotoPanelViewConrollerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>&, const Value& info) override
    {
        record(device, info);
    }
    void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>&, const Value& initial, const Value&) override
    {
        record(device, initial);
    }
    void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>&, const Value& initial, const Value&, bool, double, double) override
    {
        record(device, initial);
    }
    void dispatchEventName(const std::string&, const Value&) override { }
    std::string rnVersionForApp() override { return {}; }

private:
    static void record(const std::shared_ptr<JarvoSmartDeviceModel>& device, const Value& initial)
    {
        opened().push_back({ device ? device->devId() : "", device ? device->uiId() : "", initial });
    }
};

JV_REGISTER_CLASS(SceneRecordingPanels);

class SceneActionPanel : public SceneActionFixture {
protected:
    void SetUp() override
    {
        SceneActionFixture::SetUp();
        if (HasFatalFailure())
            return;
        JVModuleManager::sharedInstance()->registService(SceneRecordingPanels::kClassName, JVPanelProtocol::kProtocolName);
        SceneRecordingPanels::opened().clear();
        // The lamp's product composes its scene actions on a panel of its own.
        CloudPanelProduct lamp;
        lamp.productId = "lamp.p";
        lamp.uiId = "demolamp";
        lamp.uiVersion = "1.0.0";
        lamp.uiType = "RN";
        lamp.sceneActionPanel = "lampscene";
        CloudPanelCalls::putProduct(*cloud, lamp);
    }
    void TearDown() override
    {
        JVModule::moduleService()->unregistServiceOfProtocol(JVPanelProtocol::kProtocolName);
        SceneActionFixture::TearDown();
    }
};

} // namespace

TEST_F(SceneActionPanel, AnActionOfADeviceWhosePanelComposesItOpensThatPanelFromItsRow)
{
    auto rule = created(Value::dict({ { "name", "Reading light" },
        { "actions", Value::array({ Value::dict({ { "actionExecutor", "dpIssue" }, { "entityId", kLamp },
                                        { "executorProperty", Value::dict({ { "2", 500 } }) },
                                        { "extraProperty", Value::dict({ { "source", "panel" } }) } }),
                         switchAction(kPlug, true) }) } }));
    ASSERT_TRUE(rule);
    showTab();
    ASSERT_EQ(load().successes, 1);
    auto listed = store()->ownRule(rule->sceneId);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->actions.size(), 2u);
    EXPECT_EQ(listed->actions[0]->uiid, R"({"id":"lampscene"})") << "the cloud names the lamp's scene panel";
    EXPECT_TRUE(listed->actions[1]->uiid.empty()) << "the plug has none";

    ASSERT_TRUE(std::make_shared<JVSmartSceneProtocolImpl>()->editScene(listed));
    settle();
    ASSERT_TRUE(editorArrived());
    ASSERT_TRUE(editor()) << UITestDriver::viewDump();
    ASSERT_TRUE(tap("scene_action_0"));
    ASSERT_EQ(SceneRecordingPanels::opened().size(), 1u);
    const auto& panel = SceneRecordingPanels::opened()[0];
    EXPECT_EQ(panel.devId, kLamp);
    EXPECT_EQ(panel.uiId, "lampscene");
    EXPECT_EQ(panel.initialProps["taskPosition"].intValue(), 0);
    EXPECT_EQ(panel.initialProps["executorProperty"], Value::dict({ { "2", 500 } }));
    EXPECT_EQ(panel.initialProps["source"].stringValue(), "panel") << "the action's extra properties go along";
    EXPECT_TRUE(editor()) << "the function list did not open";
    // The kit's own lamp record keeps its panel.
    EXPECT_NE(device(kLamp)->deviceModel()->uiId(), "lampscene");

    // The plug's action opens the app's function list, no panel.
    ASSERT_TRUE(tap("scene_action_1"));
    EXPECT_TRUE(top<JVSelectFeatureViewController>()) << UITestDriver::viewDump();
    EXPECT_EQ(SceneRecordingPanels::opened().size(), 1u);
}

TEST_F(SceneActionPanel, ThePickerSendsTheDeviceToItsPanelForANewAction)
{
    showTab();
    newRule(true);
    addAction("Operate a device");
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(kLamp) != nullptr; })) << UITestDriver::viewDump();
    ASSERT_TRUE(tapText(kLamp));
    ASSERT_EQ(SceneRecordingPanels::opened().size(), 1u);
    EXPECT_EQ(SceneRecordingPanels::opened()[0].uiId, "lampscene");
    EXPECT_EQ(SceneRecordingPanels::opened()[0].initialProps["taskPosition"].intValue(), -1) << "a new action";
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("choose_function"));
    // The plug still has the function list.
    ASSERT_TRUE(tapText(kPlug));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("choose_function") != nullptr; }))
        << UITestDriver::viewDump();
    EXPECT_EQ(SceneRecordingPanels::opened().size(), 1u);
}

// A panel action that names no panel ("{}", as one is saved when no scene
// panel was known) is edited from its points; one whose device the home no
// longer holds still goes to the panel service, which says so. Neither tap
// opens nothing.
TEST_F(SceneActionPanel, APanelActionWithoutItsPanelIdOrItsDeviceIsNeverATapThatDoesNothing)
{
    auto rule = created(Value::dict({ { "name", "Reading light" },
        { "actions", Value::array({ Value::dict({ { "actionExecutor", "dpIssue" }, { "entityId", kLamp },
                                        { "executorProperty", Value::dict({ { "2", 500 } }) } }),
                         switchAction(kPlug, true) }) } }));
    ASSERT_TRUE(rule);
    showTab();
    ASSERT_EQ(load().successes, 1);
    auto listed = store()->ownRule(rule->sceneId);
    ASSERT_TRUE(listed);
    ASSERT_TRUE(std::make_shared<JVSmartSceneProtocolImpl>()->editScene(listed));
    settle();
    ASSERT_TRUE(editorArrived());
    auto page = editor();
    ASSERT_TRUE(page);

    // The plug's own panel hands its action back while the app knows no scene panel for it.
    auto refused = std::make_shared<JVSmartSceneProtocolImpl>()->addSceneDeviceAction(kPlug, 1, "dpIssue",
        Value::dict({ { "1", false } }), Value::dict(), Value::dict({ { "1", Value::array({ "Switch", "Off" }) } }));
    ASSERT_FALSE(refused) << refused->message();
    settle();
    auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->actions.size(), 2u);
    ASSERT_EQ(scene->actions[1]->uiid, "{}");
    ASSERT_TRUE(tap("scene_action_1"));
    auto list = top<JVSelectFeatureViewController>();
    ASSERT_TRUE(list) << UITestDriver::viewDump();
    EXPECT_TRUE(SceneRecordingPanels::opened().empty());
    // The list opens the value of the action's one point at once; left as it was.
    if (UITestDriver::findViewWithAccessibilityIdentifier("choose_devicedp_cancel")) {
        ASSERT_TRUE(tap("choose_devicedp_cancel"));
    }
    ASSERT_TRUE(page->navigationController());
    page->navigationController()->popToViewController(page, false);
    settle();
    ASSERT_EQ(editor(), page);

    // The lamp leaves the home while its panel-made action is on screen.
    JVHomeCacheService::sharedInstance()->removeDeviceWithDevId(kLamp);
    JVHomeCacheService::sharedInstance()->drain();
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(tap("scene_action_0"));
    ASSERT_EQ(SceneRecordingPanels::opened().size(), 1u);
    EXPECT_EQ(SceneRecordingPanels::opened()[0].devId, "") << "no device record to hand over";
    EXPECT_EQ(SceneRecordingPanels::opened()[0].initialProps["taskPosition"].intValue(), 0);
}
