// The action pickers reached by taps from the editor against the local
// cloud: a tap-to-run scene that sets the lamp's brightness picked in
// percent, run from the tab; a delay that the cloud waits out on the
// manual clock; a scene that switches an automation on, which then fires.

#include <gtest/gtest.h>

#include "platform/uikit/controls/UILabel.h"
#include <tuple>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/account/login/JVLoginProtocol.h"
#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/action/JVSceneSelectDeviceViewController.h"
#include "features/scene/condition/JVConditionSelectDPViewController.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/action/JVSelectDelayViewController.h"
#include "features/scene/action/JVSelectFeatureViewController.h"
#include "sdk/scene/Model/JarvoSmartSceneActionFactory.h"
#include "features/scene/action/JVNoticePurchaseCard.h"
#include "uikit/core/JXProgressUtils.h"
#include "features/scene/action/JVSelectNotifyCell.h"
#include "features/scene/action/JVSelectNotifyViewController.h"
#include "features/scene/action/JVSelectSceneViewController.h"
#include "features/scene/module/JVSmartSceneProtocol.h"
#include "features/scene/module/JVSmartSceneProtocolImpl.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "modulekit/transition/JVSceneTransitionAnimation.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "tests/features/scene/action/SceneActionFixture.h"
#include "foundation/domains/JVDomainQueryProtocolImpl.h"
#include "foundation/domains/JVDomainQueryRequest.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogLibraryHost.h"
#include "tests/support/SdkRequestLogHost.h"
#include "tools/cloud/CloudDomainCalls.h"
#include "tools/cloud/CloudFault.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "tools/cloud/CloudSceneEngine.h"
#include "uikit/web/JXBaseWebViewController.h"

namespace {

// Adds nothing to the fixture. It gives these tests a suite name of their own while the editor,
// cloud and clock helpers all come from SceneActionFixture.
class SceneActionCloud : public SceneActionFixture { };

// The login module's binding screen, as the notice picker opens it.
class NoticeBindingLogin : public NSObject, public JVLoginProtocol {
    JV_CLASS(NoticeBindingLogin, NSObject)
public:
    // Static because the service is registered by class name and the test never holds the
    // instance. The list outlives a test, so whoever uses it has to clear it.
    static inline std::vector<std::string> titles;
    void signOut() override {}
    void resetLoginViewController() override {}
    // Keeps the title and drops the completion callback, so binding never finishes here. A test
    // that needs a bound number sets it on JarvoUser itself.
    void gotoMobileBindingViewController(std::function<void()>, const std::string& title) override { titles.push_back(title); }
    void gotoSwitchRegionViewController() override {}
    // Answers at once, inside the call, and never uses the failure callback.
    void localizedRegionOfCurrentUser(std::function<void(const std::string&)> success, std::function<void(const NSError&)>) override
    {
        success("");
    }
};
JV_REGISTER_CLASS(NoticeBindingLogin);

// The app's side of the domain lookups: the SDK's requests, in a region.
class NoticeDomainHost : public testsupport::SdkRequestLogHost {
public:
    explicit NoticeDomainHost(std::string region)
        : m_region(std::move(region))
    {
    }
    // Has to name the same region the test passes to CloudDomainCalls::setDomains. Both take it
    // from the owner's account, so the list that is set is the list that is looked up.
    std::optional<std::string> regionCode() const override { return m_region; }

private:
    std::string m_region;
};

} // namespace

namespace {

// The analytics service, as a list of the events recorded.
class SceneActionEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(SceneActionEvents, NSObject)
public:
    // Shared by every test that registers this service and not emptied by the service itself.
    // Tests clear it just before the step they measure, so that events from opening the tab or the
    // editor do not count.
    static inline std::vector<std::string> ids;
    // The event's attributes are dropped. The tests compare ids and their order, nothing else.
    void event(const std::string& id, const Value&) override { ids.push_back(id); }
};
JV_REGISTER_CLASS(SceneActionEvents);

} // namespace

TEST_F(SceneActionCloud, TheLampsBrightnessPickedAt35PercentIsSavedAndRunAsItsRawValue)
{
    JVModule::registService(SceneActionEvents::kClassName, "JarvoSmartAPMEventProtocol");
    // A failing ASSERT returns from the test body at once. The destructor still runs then, so the
    // service does not stay registered for the tests that follow.
    struct Unregister {
        ~Unregister() { JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol"); }
    } unregister;
    showTab();
    // True starts a tap-to-run scene, false an automation.
    newRule(true);
    addAction("Operate a device");
    // Emptied after the device picker is up, so the exact comparison below sees what choosing the
    // lamp recorded and nothing from the way there.
    SceneActionEvents::ids.clear();
    openFunctions(kLamp);
    EXPECT_EQ(SceneActionEvents::ids, std::vector<std::string> { "43zQ6Z5ko64Ba47eCFsrf" }) << "a device chosen";
    ASSERT_TRUE(tapText("bright"));
    stepSliderTo(35);
    saveDialog();
    // The row shows the value the dialog showed.
    EXPECT_TRUE(UITestDriver::findViewWithText("35%")) << UITestDriver::viewDump();
    // The dialog's save has changed the row in the function list. It is this Next that puts the
    // action into the scene and returns to the editor.
    ASSERT_TRUE(tap("choose_function_next"));
    ASSERT_TRUE(editor());
    auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
    // An ASSERT, since the lines below index the first action and must not run on an empty list.
    ASSERT_EQ(scene->actions.size(), 1u);
    EXPECT_EQ(scene->actions[0]->actionExecutor, "dpIssue");
    // 10 + 35 * (1000 - 10) / 100, in whole raw units.
    EXPECT_EQ(scene->actions[0]->executorProperty["2"].intValue(), 356);
    saveAs("Dim the lamp");

    auto rule = *cloudRuleNamed("Dim the lamp");
    // The cloud's copy must hold the same raw number as the editor's model: 35 * 990 is 34650,
    // divided by 100 gives 346 in whole units, plus 10 is 356. Rounding 356.5 up would give 357
    // and fail here.
    EXPECT_EQ(rule["actions"][0]["executorProperty"]["2"].intValue(), 356);
    // The card is tapped by its position, so the test first waits until the saved scene's name is
    // on screen.
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Dim the lamp") != nullptr; }));
    ASSERT_TRUE(tap("scene_card_0"));
    // Polls the lamp's state in the cloud rather than the screen, which proves that the run
    // carried the raw value to the device.
    ASSERT_TRUE(until([&] { return cloudDevice(kLamp).dps["2"].intValue() == 356; })) << cloudDevice(kLamp).dps.toJSON();
    // The run card settles on this test's cloud, not on the next test's.
    settle(12);
}

// A device action tapped in the editor opens its function list with the
// value dialog of its own point already up, started from the stored value.
// Save puts the new value in the action's place, Cancel leaves it; either
// brings the editor back. A point the device no longer has opens nothing.
TEST_F(SceneActionCloud, AnEditedDeviceActionOpensItsOwnDialogAndIsReplacedWhereItStands)
{
    showTab();
    newRule(true);
    addAction("Operate a device");
    openFunctions(kLamp);
    ASSERT_TRUE(tapText("bright"));
    stepSliderTo(35);
    saveDialog();
    ASSERT_TRUE(tap("choose_function_next"));
    ASSERT_TRUE(editor());
    auto session = JVSceneEditManager::sharedInstance();
    // Minus one appends: the checks below find the lamp's action still first and the delay second.
    // The delay is there to show that editing the first action does not move its neighbour.
    session->addAction(JarvoSmartSceneActionFactory::createDelayActionWithHours("0", "1", "0"), -1);
    settle();
    // Reads the current model again on each call, so a replaced action is seen. The vector comes
    // back as a copy, but its pointers still lead to the model's own actions, which the write to
    // executorProperty near the end depends on.
    auto actions = [&] { return session->currentSceneModel()->actions; };
    ASSERT_EQ(actions().size(), 2u);
    ASSERT_EQ(actions()[0]->executorProperty, Value::dict({ { "2", 356 } }));

    // The order of the cases matters. Each pass expects the slider to start at 35, which holds
    // after a cancel but not after a save, so the saving case comes last. Its stored value is 10 +
    // 60 * 990 / 100 = 604.
    struct Case {
        const char* name;
        // In percent, as the slider shows it, while the stored field below is in the device's raw
        // units.
        double moveTo;
        bool save;
        std::int64_t stored;
    } cases[] = {
        { "cancelled", 80, false, 356 },
        { "saved at 60 percent", 60, true, 10 + 60 * 990 / 100 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Held as a pointer, so the comparison at the end of the pass asks for the very same delay
        // object and not for an equal one.
        const auto delay = actions()[1];
        ASSERT_TRUE(tap("scene_action_0"));
        ASSERT_TRUE(until([&] { return sliderPage() != nullptr; })) << "the dialog opened by itself\n" << UITestDriver::viewDump();
        // The list is still found as the top controller while the value dialog is up, so the
        // dialog does not take its place on the navigation stack.
        auto list = top<JVSelectFeatureViewController>();
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->isEditingDp());
        // Going back from raw to percent is not exact: (356 - 10) * 100 / 990 is about 34.95. The
        // tolerance of 0.001 therefore demands that the slider is set to the whole percent, 35,
        // and not to the bare quotient.
        EXPECT_NEAR(sliderPage()->slider()->value(), 35, 1e-3) << "the stored value";
        stepSliderTo(c.moveTo);
        ASSERT_TRUE(tap(c.save ? "choose_devicedp_confirm" : "choose_devicedp_cancel"));
        // Both buttons have to lead back to the editor without a tap on Next, unlike when the
        // action was first added.
        ASSERT_TRUE(until([&] { return editor() != nullptr; })) << UITestDriver::viewDump();
        ASSERT_EQ(actions().size(), 2u) << "replaced, not added";
        EXPECT_EQ(actions()[0]->actionExecutor, "dpIssue");
        EXPECT_EQ(actions()[0]->entityId, kLamp);
        // Compares the whole dictionary, so a leftover or extra point would fail as well as a
        // wrong value.
        EXPECT_EQ(actions()[0]->executorProperty, Value::dict({ { "2", c.stored } }));
        EXPECT_EQ(actions()[1], delay) << "the delay keeps its place";
        if (c.save) {
            // The saved value is the one the list opens on next.
            ASSERT_TRUE(tap("scene_action_0"));
            ASSERT_TRUE(until([&] { return sliderPage() != nullptr; }));
            EXPECT_NEAR(sliderPage()->slider()->value(), 60, 1e-3);
            // Leaves through Cancel, so this second look does not change the 604 just saved.
            ASSERT_TRUE(tap("choose_devicedp_cancel"));
            ASSERT_TRUE(until([&] { return editor() != nullptr; }));
        }
    }

    // The stored point is gone from the device: the list opens, no dialog.
    actions()[0]->executorProperty = Value::dict({ { "99", 1 } });
    ASSERT_TRUE(tap("scene_action_0"));
    // Waits for the points to be loaded before looking for a dialog. On a list still loading, its
    // absence would prove nothing.
    ASSERT_TRUE(until([&] { return top<JVSelectFeatureViewController>() && top<JVSelectFeatureViewController>()->loaded(); }));
    // Gives a dialog that comes up late the time to appear before the check that there is none.
    settle(1);
    EXPECT_FALSE(sliderPage()) << UITestDriver::viewDump();
    EXPECT_TRUE(top<JVSelectFeatureViewController>()) << "nothing brought the editor back";
    EXPECT_EQ(actions()[0]->executorProperty, Value::dict({ { "99", 1 } }));
}

TEST_F(SceneActionCloud, APointAnAutomationWatchesStaysFreeForASecondConditionOnIt)
{
    // "Above 30 or below 10": one point may be watched twice.
    JVModule::registService(SceneActionEvents::kClassName, "JarvoSmartAPMEventProtocol");
    struct Unregister {
        ~Unregister() { JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol"); }
    } unregister;
    showTab();
    newRule(false);
    auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
    ASSERT_TRUE(scene);
    // The condition is put straight into the model, as if it had been picked earlier, so the test
    // starts with point 1 already watched.
    auto watched = std::make_shared<JarvoSmartSceneConditionModel>();
    watched->entityId = kLamp;
    watched->entityType = 1;
    watched->entitySubIds = "1";
    // The condition names the point twice: as "1" in entitySubIds and as "$dp1" inside the
    // comparison.
    watched->expr = Value::array({ Value::array({ "$dp1", "==", true }) });
    scene->conditions.push_back(watched);
    // Called directly instead of through the editor's buttons. The device list it opens is the one
    // for conditions, which isCondition confirms further down.
    JVSmartSceneUtil::gotoSelectConditionDeviceStatus();
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(kLamp) != nullptr; })) << UITestDriver::viewDump();
    SceneActionEvents::ids.clear();
    ASSERT_TRUE(tapText(kLamp));
    EXPECT_EQ(SceneActionEvents::ids, std::vector<std::string> { "43zQ6Z5ko64Ba47eCFsrf" }) << "a device chosen";
    // The points are read below, so the list must have finished loading. The type is checked first
    // because top gives null while another screen is up.
    ASSERT_TRUE(until([&] { return top<JVSelectFeatureViewController>() && top<JVSelectFeatureViewController>()->loaded(); }));
    auto list = top<JVSelectFeatureViewController>();
    EXPECT_TRUE(list->isCondition());
    // A reference into the controller's own list. The local pointer to the controller keeps it
    // valid for the rest of the test.
    const auto& points = list->conditionPoints();
    auto first = std::find_if(points.begin(), points.end(), [](const auto& p) { return p.dpId == 1; });
    ASSERT_NE(first, points.end()) << "the lamp's switch is watchable";
    // The selected flags run parallel to the points, one for each row. The loop below uses one
    // index for both, so the sizes must agree first.
    ASSERT_EQ(list->selectedRows().size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_FALSE(list->selectedRows()[i]) << points[i].entityName << " is free";
    // The flags alone would not show that the row can be used. The tap proves that the watched
    // point really opens its value picker.
    ASSERT_TRUE(tapText(first->entityName));
    EXPECT_TRUE(top<JVConditionSelectDPViewController>()) << "the watched point opens its picker again";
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
    // Each wheel's unit stands beside it.
    for (const auto& [wheel, unit, shown] : { std::tuple { delay->hourPicker(), delay->hourLabel(), "h" },
             std::tuple { delay->minutePicker(), delay->minuteLabel(), "min" },
             std::tuple { delay->secondPicker(), delay->secondLabel(), "s" } }) {
        // Both pointers are checked before the lines below read the text and the frames through
        // them.
        ASSERT_TRUE(wheel && unit) << shown;
        EXPECT_EQ(unit->text(), shown);
        // The label starts 4 units to the right of the wheel's right edge, so moving or widening a
        // wheel has to move its label too.
        EXPECT_EQ(unit->frame().origin.x, wheel->frame().maxX() + 4) << shown;
    }
    // Calls the picker's delegate method directly, as if the wheel had come to rest on row 330 of
    // its single column. The row is not the value: 330 is 5 * 60 + 30, and the action saved below
    // holds 30 seconds.
    delay->pickerView_didSelectRow_inComponent(*delay->secondPicker(), 330, 0);
    ASSERT_TRUE(tap("setaction_delay_next"));
    ASSERT_TRUE(editor());
    // Added after the delay on purpose. Actions run in order, so the lamp has to wait for the
    // delay ahead of it.
    addAction("Operate a device");
    openFunctions(kLamp);
    ASSERT_TRUE(tapText("switch_led"));
    ASSERT_TRUE(tapOption("On"));
    saveDialog();
    ASSERT_TRUE(tap("choose_function_next"));
    auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
    ASSERT_EQ(scene->actions.size(), 2u);
    // The 90 seconds are kept as 1 minute and 30 seconds, both as strings. Hours were left at zero
    // and do not appear in the dictionary at all.
    EXPECT_EQ(scene->actions[0]->executorProperty, Value::dict({ { "minutes", "1" }, { "seconds", "30" } }));
    saveAs("Later on");

    auto rule = *cloudRuleNamed("Later on");
    // Runs the rule on the cloud itself, without the app's run card, so the manual clock alone
    // decides when the lamp turns on.
    cloud->scenes().run(rule, "manual", "owner-uid");
    // The delay must be waiting before the clock moves. Time advanced earlier would not count
    // towards its 90 seconds.
    ASSERT_TRUE(until([&] { return cloud->scenes().waitingDelays() == 1; }));
    clock->advance(89);
    // Lets work that is already due run, so a lamp switched on too early would be seen by the next
    // check.
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(cloudDevice(kLamp).dps["1"].boolValue()) << "not before the 90 s are over";
    // 89 + 2 is 91 seconds, just past the end of the delay.
    clock->advance(2);
    ASSERT_TRUE(until([&] { return cloudDevice(kLamp).dps["1"].boolValue(); }));
}

TEST_F(SceneActionCloud, ASceneSwitchesAnAutomationOnWhichThenFiresOnAReport)
{
    // Plug on -> lamp on, saved switched off.
    auto follow = automation("Lamp follows plug");
    ASSERT_TRUE(follow);
    // The rule has to start switched off. Otherwise finding it on later would not show that the
    // scene did it.
    ASSERT_FALSE(cloudRuleEnabled(follow->sceneId));
    showTab();
    // Waits until the app's own store knows the automation, since the picker opened below has to
    // offer it.
    ASSERT_TRUE(until([&] { return store()->ownRule(follow->sceneId) != nullptr; }));
    newRule(true);
    addAction("Run or switch a smart");
    // Changes the picker from scenes to automations. The row tapped next belongs to that second
    // list.
    ASSERT_TRUE(tap("setaction_auto"));
    ASSERT_TRUE(tapText("Lamp follows plug"));
    ASSERT_TRUE(tap("chooseauto_start"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Turn on")) << "the mark shows";
    ASSERT_TRUE(tap("chooseauto_next"));
    ASSERT_TRUE(editor());
    auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
    ASSERT_EQ(scene->actions.size(), 1u);
    EXPECT_EQ(scene->actions[0]->actionExecutor, "ruleEnable");
    // The action's entity is here the automation's id, where a device action holds the device's
    // id.
    EXPECT_EQ(scene->actions[0]->entityId, follow->sceneId);
    saveAs("Arm the lamp");

    auto arm = *cloudRuleNamed("Arm the lamp");
    cloud->scenes().run(arm, "manual", "owner-uid");
    // The automation must be on before the plug reports. A report that arrives while it is still
    // off would not switch the lamp.
    ASSERT_TRUE(until([&] { return cloudRuleEnabled(follow->sceneId); }));
    // The plug turns on (the cloud stands in for it) and the lamp follows.
    auto plugOn = created(Value::dict({ { "name", "Plug on" }, { "actions", Value::array({ switchAction(kPlug, true) }) } }));
    ASSERT_TRUE(plugOn);
    // The lamp is nowhere named in this second scene. It can turn on because the plug's change of
    // state fires the automation that was just enabled.
    cloud->scenes().run(*cloud->store().document("scene-rule", plugOn->sceneId), "manual", "owner-uid");
    ASSERT_TRUE(until([&] { return cloudDevice(kLamp).dps["1"].boolValue(); }));
}

TEST_F(SceneActionCloud, NoticesArePickedWithTheirOwnQuotaAndTakenOffFreely)
{
    // One SMS and no calls: this lets the test see a paid way being refused and another being
    // accepted in the same picker.
    CloudSceneNotices::setQuota(cloud->store(), "owner-uid", CloudSceneNotices::kSms, 1);
    auto rule = automation("Tell me");
    ASSERT_TRUE(rule);
    // True opens the tab on the automations, where the edit buttons are.
    showTab(true);
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("auto_edit_0") != nullptr; }))
        << UITestDriver::viewDump();
    ASSERT_TRUE(tap("auto_edit_0") && editorArrived());
    ASSERT_TRUE(editor());
    // Drops the actions the rule came with, so the list of executors compared below holds the
    // picked notices alone.
    JVSceneEditManager::sharedInstance()->removeActions(JVSceneEditManager::sharedInstance()->currentSceneModel()->actions);
    addAction("Send a notice");
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("send_sms") != nullptr; }))
        << UITestDriver::viewDump();
    ASSERT_TRUE(tap("send_message_center"));
    // Without a bound number a paid way asks for one first.
    ASSERT_TRUE(tap("send_phone"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Bind now")) << UITestDriver::viewDump();
    // The first button closes the alert without binding. The second one, alert_1, leads to the
    // binding screen in the next test.
    ASSERT_TRUE(tap("alert_0"));
    // With a number set, the next tap gets past the binding question and meets the quota check
    // behind it.
    JarvoUser::sharedInstance()->setMobile("13800000000");
    // No calls left: the purchase card, and the way stays off.
    ASSERT_TRUE(tap("send_phone"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Phone call notices")) << UITestDriver::viewDump();
    auto close = UITestDriver::findViewWithAccessibilityLabel("Close");
    ASSERT_TRUE(close && UITestDriver::tapView(*close));
    // The card takes time to fade and covers the picker until it is gone, so the taps below wait
    // for it.
    ASSERT_TRUE(until([&] { return !UITestDriver::findViewWithText("Phone call notices"); })) << "the card fades out";
    // One SMS left, once the cloud has said so.
    auto picker = top<JVSelectNotifyViewController>();
    ASSERT_TRUE(picker);
    // Model 2 is the SMS way and model 1 the phone call. The model may still be missing while the
    // reply is on its way, hence the null check before the count is read.
    ASSERT_TRUE(until([&] { return picker->notifyManager()->model(2) && picker->notifyManager()->model(2)->smsRemainingTimes == 1; }));
    ASSERT_TRUE(tap("send_sms"));
    ASSERT_TRUE(tap("send_message_next"));
    auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
    std::vector<std::string> executors;
    for (const auto& a : scene->actions)
        executors.push_back(a->actionExecutor);
    // The phone call is absent because its tap ended at the purchase card. The push comes before
    // the SMS, and the comparison depends on that order.
    EXPECT_EQ(executors, (std::vector<std::string> { "appPushTrigger", "smsSend" }));

    // Taken off again without a quota check; Next removes its action.
    CloudSceneNotices::setQuota(cloud->store(), "owner-uid", CloudSceneNotices::kSms, 0);
    addAction("Send a notice");
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("send_sms") != nullptr; }));
    settle();
    // The SMS is already on from the rule's action, so this tap turns it off. With the quota now
    // at zero, a check at this point would bring up the purchase card instead.
    ASSERT_TRUE(tap("send_sms"));
    ASSERT_TRUE(tap("send_message_next"));
    // The vector is used a second time and would otherwise still hold the two executors from the
    // first round.
    executors.clear();
    for (const auto& a : JVSceneEditManager::sharedInstance()->currentSceneModel()->actions)
        executors.push_back(a->actionExecutor);
    EXPECT_EQ(executors, (std::vector<std::string> { "appPushTrigger" }));
}

// A paid way without a bound number opens the binding screen on "Bind
// now". Without a quota the purchase card's Buy opens the way's page, here
// found in the domain list since the service list gave none; back from it
// the picker asks for the quotas again.
TEST_F(SceneActionCloud, APaidWayLeadsToBindingOrAPurchaseAndBackFromItToAFreshQuota)
{
    // Declared before anything is registered, so its destructor undoes all of it even when an
    // ASSERT ends the test early. That covers both services, the cached domain list, the log host
    // and the recorded titles.
    struct Services {
        ~Services()
        {
            JVModule::moduleService()->unregistServiceOfProtocol(JVLoginProtocol::kProtocolName);
            JVModule::moduleService()->unregistServiceOfProtocol(JVDomainQueryProtocol::kProtocolName);
            JVSLKVOperator::removeValueForKey(JVDomainQueryRequest::domainCacheKey());
            JVLogLibraryHost::install(nullptr);
            NoticeBindingLogin::titles.clear();
        }
    } services;
    NoticeBindingLogin::titles.clear();
    JVModule::registService(NoticeBindingLogin::kClassName, JVLoginProtocol::kProtocolName);
    JVModule::registService(JVDomainQueryProtocolImpl::kClassName, JVDomainQueryProtocol::kProtocolName);
    // A domain list cached earlier could answer in place of the one set below, so the cache is
    // emptied before the test as well as after it.
    JVSLKVOperator::removeValueForKey(JVDomainQueryRequest::domainCacheKey());
    auto owner = cloud->store().account("owner-uid");
    ASSERT_TRUE(owner);
    JVLogLibraryHost::install(std::make_shared<NoticeDomainHost>(owner->regionCode));
    CloudDomainCalls::setDomains(*cloud, owner->regionCode,
        Value::dict({ { "mobile_alarm", Value::array({ Value::dict({ { "appDomain", "shop.example.com" }, { "appPort", "443" },
                                             { "uri", "/calls" }, { "key", "telAlarm_transit" } }) }) } }));

    auto rule = automation("Call me");
    ASSERT_TRUE(rule);
    showTab(true);
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("auto_edit_0") != nullptr; }));
    ASSERT_TRUE(tap("auto_edit_0") && editorArrived());
    ASSERT_TRUE(editor());
    addAction("Send a notice");
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("send_phone") != nullptr; }))
        << UITestDriver::viewDump();
    auto picker = top<JVSelectNotifyViewController>();
    ASSERT_TRUE(picker);

    JarvoUser::sharedInstance()->setMobile("");
    ASSERT_TRUE(tap("send_phone"));
    ASSERT_TRUE(tap("alert_1"));
    EXPECT_EQ(NoticeBindingLogin::titles, std::vector<std::string> { "Bind phone number" });
    // Opening the binding screen does not turn the way on. It stays off until a number is bound
    // and the quota allows a call.
    EXPECT_FALSE(picker->callSelected());

    JarvoUser::sharedInstance()->setMobile("13800000000");
    // The picker's own model for phone calls, not a copy: clearing its address below sends Buy to
    // the domain list, and the address found there is written back into the same object.
    auto call = picker->notifyManager()->model(1);
    ASSERT_TRUE(call);
    call->serviceInfoUrl.clear();
    ASSERT_TRUE(tap("send_phone"));
    // The type uses the same numbering as the models, so 1 means that the card is selling phone
    // calls.
    ASSERT_EQ(picker->perchaseType(), 1u);
    // The card over the window, titled and pictured for the way.
    auto card = picker->dimView();
    ASSERT_TRUE(card);
    // The card hangs in the key window and not in the picker's view, so it has to be looked up
    // through the picker's dimView.
    EXPECT_EQ(card->superview().get(), JXProgressUtils::getKeyWindow().get());
    EXPECT_EQ(card->titleLabel()->text(), "Phone call notices");
    EXPECT_TRUE(card->pictureView()->image());
    ASSERT_TRUE(bool(UITestDriver::tapViewWithText("Buy")));
    // The local pointer keeps the card alive after it is removed, which makes it possible to read
    // its missing superview.
    ASSERT_TRUE(until([&] { return card->superview() == nullptr; })) << "the card fades out";
    ASSERT_TRUE(until([&] { return top<JXBaseWebViewController>() != nullptr; })) << UITestDriver::viewDump();
    std::string page = top<JXBaseWebViewController>()->url().value_or("");
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a prefix check.
    EXPECT_EQ(page.rfind("https://shop.example.com", 0), 0u) << page;
    EXPECT_NE(page.find("/calls?lang="), std::string::npos) << page;
    // The address carries the home the picker is working in, between the language and the app's
    // id.
    EXPECT_NE(page.find("&homeId=" + std::to_string(homeId) + "&appId="), std::string::npos) << page;
    EXPECT_EQ(call->serviceInfoUrl, page) << "kept for the next purchase";

    // The shop is nowhere on loopback: the web screen says so.
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("The page could not be loaded.") != nullptr; }));
    // Once the alert has come in and takes touches.
    ASSERT_TRUE(until([&] { return bool(UITestDriver::tapViewWithAccessibilityIdentifier("alert_0")); }));

    // Bought meanwhile: back on the picker, the quota is asked for again.
    CloudSceneNotices::setQuota(cloud->store(), "owner-uid", CloudSceneNotices::kCall, 2);
    // Counted right before going back, so that the requests made when the picker first opened are
    // left out of the sum.
    std::size_t asked = cloud->receivedCount("jarvo.m.mobile.voice.times.count");
    picker->navigationController()->popViewControllerAnimated(false);
    settle();
    // Reads the model from the manager again instead of using the earlier pointer, because a
    // reload may put a new object in its place.
    ASSERT_TRUE(until([&] { return picker->notifyManager()->model(1)->callRemainingTimes == 2; }));
    // Exactly one more request: going back must ask for the quota, but not twice.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.mobile.voice.times.count"), asked + 1);
    // The same tap that brought up the purchase card before now selects the way, since a number is
    // bound and two calls are left.
    ASSERT_TRUE(tap("send_phone"));
    EXPECT_TRUE(picker->callSelected());
}

// Buying phone calls without a page address asks the domain list for one.
// A list that fails says why; a list without the calls' page says the
// purchase is not available. Neither opens a page or leaves the loading up.
TEST_F(SceneActionCloud, BuyingCallsWithoutAPageSaysWhyWhenTheDomainListGivesNone)
{
    struct Services {
        ~Services()
        {
            JVModule::moduleService()->unregistServiceOfProtocol(JVDomainQueryProtocol::kProtocolName);
            JVSLKVOperator::removeValueForKey(JVDomainQueryRequest::domainCacheKey());
            JVLogLibraryHost::install(nullptr);
        }
    } services;
    JVModule::registService(JVDomainQueryProtocolImpl::kClassName, JVDomainQueryProtocol::kProtocolName);
    auto owner = cloud->store().account("owner-uid");
    ASSERT_TRUE(owner);
    JVLogLibraryHost::install(std::make_shared<NoticeDomainHost>(owner->regionCode));
    // A bound number is needed here, or the tap on the phone call would stop at the binding
    // question and never reach the purchase card.
    JarvoUser::sharedInstance()->setMobile("13800000000");
    // The number lives on the shared user, which outlasts the test, so it is taken off again on
    // every way out.
    struct Unbind {
        ~Unbind() { JarvoUser::sharedInstance()->setMobile(""); }
    } unbind;

    auto rule = automation("Call me");
    ASSERT_TRUE(rule);
    showTab(true);
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("auto_edit_0") != nullptr; }));
    ASSERT_TRUE(tap("auto_edit_0") && editorArrived());
    addAction("Send a notice");
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("send_phone") != nullptr; }))
        << UITestDriver::viewDump();
    auto picker = top<JVSelectNotifyViewController>();
    ASSERT_TRUE(picker);
    auto call = picker->notifyManager()->model(1);
    ASSERT_TRUE(call);

    struct Case {
        const char* name;
        bool listFails;
        // The text expected on screen. The first case shows the cloud's own error message, the
        // second a localized text of the app.
        std::string said;
    } cases[] = {
        { "the domain list fails", true, "Domains are resting" },
        { "no page for calls", false, jv_localized("scene_buy_unavailable") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, or a list cached by one could answer the next and the request
        // counted below would never be sent.
        JVSLKVOperator::removeValueForKey(JVDomainQueryRequest::domainCacheKey());
        // The list is valid but its one entry is for SMS. That is enough for the second case,
        // where the lookup succeeds and still finds nothing for calls.
        CloudDomainCalls::setDomains(*cloud, owner->regionCode,
            Value::dict({ { "mobile_alarm", Value::array({ Value::dict({ { "appDomain", "shop.example.com" }, { "appPort", "443" },
                                                 { "uri", "/sms" }, { "key", "smsAlarm_transit" } }) }) } }));
        if (c.listFails)
            cloud->injectFault(CloudFault::serverError(JVDomainQueryRequest::kDomainApi, "SYSTEM_BUSY", "Domains are resting"));
        // Taken inside the loop, so each case has to cause exactly one domain request. A failed
        // request that was repeated would be noticed.
        std::size_t asked = cloud->receivedCount(JVDomainQueryRequest::kDomainApi);
        // An address left in the model would let Buy open it without asking the domain list.
        call->serviceInfoUrl.clear();
        ASSERT_TRUE(tap("send_phone"));
        ASSERT_EQ(picker->perchaseType(), 1u) << "no calls left: the card";
        ASSERT_TRUE(bool(UITestDriver::tapViewWithText("Buy")));
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(c.said) != nullptr; })) << UITestDriver::viewDump();
        EXPECT_EQ(cloud->receivedCount(JVDomainQueryRequest::kDomainApi), asked + 1);
        // Compares the controller itself, so a second picker pushed on top would fail as well as a
        // web page.
        EXPECT_EQ(top<JVSelectNotifyViewController>(), picker) << "no page opened";
        EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("jv_loading"))) << "the loading message is gone";
        EXPECT_EQ(call->serviceInfoUrl, "");
        EXPECT_FALSE(picker->callSelected());
        // Takes the message off the screen, so it does not cover the button that the next case
        // taps.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        // Removes the injected error, so the next case gets a real answer from the domain list.
        cloud->clearFaults();
    }
}

// A row is 103 high until it is checked with a second line taller than that leaves room for.
TEST(SceneNoticeRows, ACheckedRowGrowsWithItsSubtitle)
{
    // Plain TEST: the height comes from a static method that needs just a model, so no cloud or
    // screen is set up.
    auto call = std::make_shared<JVSceneNotityModel>();
    call->type = 1;
    EXPECT_EQ(JVSelectNotifyCell::calculateHeightWith_checked(call, true), 103) << "no receivers";
    call->callUserList = Value::array({ Value::dict({ { "username", "Ada" } }) });
    EXPECT_EQ(JVSelectNotifyCell::calculateHeightWith_checked(call, true), 103);
    // Forty names make a subtitle of many lines, far more than the basic height has room for.
    Value many = Value::array();
    for (int i = 0; i < 40; ++i)
        many.append(Value::dict({ { "username", "Member " + std::to_string(i) } }));
    call->callUserList = many;
    // The receivers count for nothing while the row is unchecked, even with forty of them.
    EXPECT_EQ(JVSelectNotifyCell::calculateHeightWith_checked(call, false), 103);
    // A lower bound instead of an exact height, so the test asks for clear growth without fixing
    // the measured text size.
    EXPECT_GT(JVSelectNotifyCell::calculateHeightWith_checked(call, true), 150);
    // The SMS reads its own receivers, push none, another way is plain.
    for (unsigned type : { 0u, 2u, 7u }) {
        // The copy keeps the forty call receivers and changes the type alone. A height of 103
        // therefore shows that the type decides which list is read.
        auto other = std::make_shared<JVSceneNotityModel>(*call);
        other->type = type;
        EXPECT_EQ(JVSelectNotifyCell::calculateHeightWith_checked(other, true), 103) << type;
    }
}

TEST_F(SceneActionCloud, APanelsComposedActionLandsInTheEditor)
{
    JVModuleManager::sharedInstance()->registService("JVSmartSceneProtocolImpl", JVSmartSceneProtocol::kProtocolName);
    auto scenes = JVModule::serviceOfProtocol<JVSmartSceneProtocol>();
    // The calls below return an error when the action is refused and null when it is taken, so
    // EXPECT_TRUE on the result stands for a refusal.
    ASSERT_TRUE(scenes);
    // No rule being edited: refused.
    EXPECT_TRUE(scenes->addSceneDeviceAction(kLamp, std::nullopt, "dpIssue", Value::dict({ { "1", true } }), Value::dict(), Value::dict()));
    showTab();
    newRule(true);
    ASSERT_TRUE(editor());
    // A panel pushed over the editor composes the action and hands it over.
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    // Without a position the action is added at the end. The last dictionary gives the texts to
    // show for point 2, its name and its value.
    auto refused = scenes->addSceneDeviceAction(kLamp, std::nullopt, "dpIssue", Value::dict({ { "2", 500 } }), Value::dict(),
        Value::dict({ { "2", Value::array({ "bright", "50%" }) } }));
    // The message is read through the pointer only when the check fails, and then there is an
    // error to read. On success the null pointer is left alone.
    EXPECT_FALSE(refused) << refused->message();
    settle();
    // The plain controller pushed above has to be gone. Taking the action includes going back to
    // the editor.
    ASSERT_TRUE(editor()) << "back in the editor";
    auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
    ASSERT_EQ(scene->actions.size(), 1u);
    EXPECT_EQ(scene->actions[0]->entityId, kLamp);
    EXPECT_EQ(scene->actions[0]->executorProperty, Value::dict({ { "2", 500 } }));
    // It replaces the action at its position; other kinds are not a panel's to add.
    EXPECT_FALSE(scenes->addSceneDeviceAction(kLamp, 0, "dpIssue", Value::dict({ { "1", false } }), Value::dict(), Value::dict()));
    ASSERT_EQ(scene = JVSceneEditManager::sharedInstance()->currentSceneModel(), scene);
    // Still one action: position 0 replaced the brightness with the switch and did not add to it.
    EXPECT_EQ(JVSceneEditManager::sharedInstance()->currentSceneModel()->actions.size(), 1u);
    EXPECT_EQ(JVSceneEditManager::sharedInstance()->currentSceneModel()->actions[0]->executorProperty, Value::dict({ { "1", false } }));
    // The device exists here, so the refusal comes from the kind of action. The next call has the
    // right kind and fails on its unknown device.
    EXPECT_TRUE(scenes->addSceneDeviceAction(kLamp, std::nullopt, "ruleTrigger", Value::dict(), Value::dict(), Value::dict()));
    EXPECT_TRUE(scenes->addSceneDeviceAction("no-such-device", std::nullopt, "dpIssue", Value::dict({ { "1", true } }), Value::dict(), Value::dict()));
}

TEST_F(SceneActionCloud, AnEditorOpenedByAnotherModuleToldOnceOfTheRuleItCreated)
{
    showTab();
    auto scenes = JVModule::serviceOfProtocol<JVSmartSceneProtocol>();
    ASSERT_TRUE(scenes);
    std::vector<std::shared_ptr<JarvoSmartSceneModel>> told;
    // The callback writes into a local vector by reference, so the editor has to finish its saving
    // before this test ends.
    ASSERT_TRUE(scenes->addAutoScene([&told](const std::shared_ptr<JarvoSmartSceneModel>& rule, bool added) {
        EXPECT_TRUE(added);
        told.push_back(rule);
    }));
    settle();
    ASSERT_TRUE(editor()) << UITestDriver::viewDump();
    EXPECT_TRUE(editor()->navigationController() && editor()->navigationController()->presentingViewController())
        << "presented over the tab";
    // The editor opened this way starts without a condition. Choosing "Tap to run" supplies one
    // before the action is added.
    ASSERT_TRUE(tap("setauto_addcondition"));
    ASSERT_TRUE(tapText("Tap to run"));
    addAction("Operate a device");
    openFunctions(kLamp);
    ASSERT_TRUE(tapText("bright"));
    stepSliderTo(35);
    saveDialog();
    ASSERT_TRUE(tap("choose_function_next"));
    ASSERT_TRUE(editor());
    saveAs("Reading light");
    auto rule = cloudRuleNamed("Reading light");
    ASSERT_TRUE(rule);
    // Checked before the element is read, and exact, so a second notification for the same save
    // would fail.
    ASSERT_EQ(told.size(), 1u);
    ASSERT_TRUE(told[0]);
    // The model handed over carries the id the cloud gave the rule, so the caller can refer to the
    // saved rule.
    EXPECT_EQ(told[0]->sceneId, (*rule)["id"].stringValue());
    EXPECT_EQ(told[0]->name, "Reading light");
    settle(12);
}

TEST_F(SceneActionCloud, AMemberWhoMayNotChangeRulesGetsNoEditor)
{
    showTab();
    // Replaced after the tab is up, so the refusal below is about opening the editor and not about
    // showing the tab.
    JVSmartSceneModuleImpl::setAdminCheck([] { return false; });
    bool told = false;
    EXPECT_FALSE(JVModule::serviceOfProtocol<JVSmartSceneProtocol>()->addScene(
        [&told](const std::shared_ptr<JarvoSmartSceneModel>&, bool) { told = true; }));
    // Waits before looking, so an editor or a callback that came late would still be caught.
    settle();
    EXPECT_FALSE(editor());
    EXPECT_FALSE(told);
}

// The delay, scene and notice pickers record their openings; a saved rule
// opened from outside the tab leaves the tab's navigation delegate alone
// and its editor's navigation controller gets the editor's animator; an
// automation's opening is recorded too.
TEST_F(SceneActionCloud, PickerAndEditorOpeningsAreRecordedAndSavedRulesGetTheAnimator)
{
    JVModule::registService(SceneActionEvents::kClassName, "JarvoSmartAPMEventProtocol");
    struct Unregister {
        ~Unregister() { JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol"); }
    } unregister;
    auto rule = automation("Lamp follows plug");
    auto tapToRun = scene("Both on");
    ASSERT_TRUE(rule && tapToRun);
    showTab();
    ASSERT_EQ(load().successes, 1);

    auto tabNav = std::dynamic_pointer_cast<JVNavigationController>(nav);
    ASSERT_TRUE(tabNav);
    // The delegate has to be empty at the start, or finding it empty after the editor opens would
    // not show that it was left alone.
    ASSERT_TRUE(tabNav->externalDelegte() == nullptr);
    SceneActionEvents::ids.clear();
    ASSERT_TRUE(std::make_shared<JVSmartSceneProtocolImpl>()->editScene(tapToRun));
    settle();
    ASSERT_TRUE(editorArrived());
    ASSERT_TRUE(editor()) << UITestDriver::viewDump();
    auto animator = JVSmartSceneProtocolImpl::editorAnimation();
    // The presented editor leaves the tab's delegate as it was; its own
    // navigation controller has the editor's animator.
    EXPECT_FALSE(animator->isAttached());
    EXPECT_EQ(tabNav->externalDelegte(), nullptr);
    ASSERT_TRUE(editor()->transitionAnimation());
    auto editorNav = std::dynamic_pointer_cast<JVNavigationController>(editor()->navigationController());
    ASSERT_TRUE(editorNav);
    EXPECT_NE(editorNav, tabNav);
    // Both sides are compared as pointers to the same base. An object with several bases can have
    // a different address for each, so the cast is needed for the comparison to be about identity.
    EXPECT_EQ(editorNav->externalDelegte().get(), static_cast<UINavigationControllerDelegate*>(editor()->transitionAnimation().get()));
    EXPECT_TRUE(SceneActionEvents::ids.empty()) << "a tap-to-run scene's opening is not recorded";

    // Builds a check for one kind of device picker. The values are captured by copy, and subIds
    // points to string literals, which live as long as the program.
    auto picker = [](std::uint64_t kind, const char* subIds) {
        return [kind, subIds] {
            auto devices = top<JVSceneSelectDeviceViewController>();
            return devices && devices->deviceType() == kind && devices->entitySubIds() == subIds;
        };
    };
    // Declared outside the table because the last case's lambda captures it by reference and runs
    // later, in the loop.
    JarvoSmartSceneDPModel memberKind;
    memberKind.entitySubId = "12,13";
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<bool()> shown;
        // An empty list is a claim too: the four ways into the device picker must record nothing
        // when they open.
        std::vector<std::string> events;
    } cases[] = {
        { "delay", JVSmartSceneUtil::gotoSelectActionDelay, [] { return top<JVSelectDelayViewController>() != nullptr; },
            { "45JQaYU93B1DdciCMDbMg" } },
        { "scene", JVSmartSceneUtil::gotoSelectSceneVC, [] { return top<JVSelectSceneViewController>() != nullptr; },
            { "4ogkeFZHi5Nrhf1vPQwZR" } },
        { "notice", JVSmartSceneUtil::gotoSelectNotifyAction, [] { return top<JVSelectNotifyViewController>() != nullptr; },
            { "4RnpMkYs96bF83UeBrifT" } },
        { "devices for actions", JVSmartSceneUtil::gotoSelectActionDevice, picker(0, ""), {} },
        { "devices for conditions", JVSmartSceneUtil::gotoSelectConditionDeviceStatus, picker(2, ""), {} },
        { "cameras for faces", JVSmartSceneUtil::gotoSelectConditionFaceDetect, picker(3, ""), {} },
        { "locks for members", [&] { JVSmartSceneUtil::gotoSelectConditionHomeMemberWithDpModel(memberKind); }, picker(4, "12,13"),
            {} },
    };
    for (const auto& c : cases) {
        SceneActionEvents::ids.clear();
        c.open();
        settle();
        EXPECT_TRUE(c.shown()) << c.name << "\n" << UITestDriver::viewDump();
        EXPECT_EQ(SceneActionEvents::ids, c.events) << c.name;
        // Every case starts from the editor. A picker left open would be under the next one and
        // could confuse the check of the top screen.
        JVSmartSceneUtil::backToEditor();
        settle();
        ASSERT_TRUE(editor()) << c.name;
    }

    // The first editor is still presented over the tab and has to go before the second rule can be
    // opened from there.
    nav->dismissViewControllerAnimated(false);
    settle();
    SceneActionEvents::ids.clear();
    ASSERT_TRUE(std::make_shared<JVSmartSceneProtocolImpl>()->editScene(rule));
    settle();
    ASSERT_TRUE(editorArrived());
    ASSERT_TRUE(editor());
    // The same call recorded nothing for the tap-to-run scene above. Here the rule is an
    // automation, so exactly one event is expected.
    EXPECT_EQ(SceneActionEvents::ids, std::vector<std::string> { JVSmartSceneProtocolImpl::kEventEditAutomation });
    // Compares identity: the second opening must get the animator object that the first one got.
    EXPECT_EQ(JVSmartSceneProtocolImpl::editorAnimation(), animator) << "made once";
}
