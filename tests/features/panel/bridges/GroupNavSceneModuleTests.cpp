// The standard group, navigation and broadcast, Zigbee event and scene
// modules: each call's answer as a table, and their events.
#include "features/panel/bridges/JVRCTNavManager.h"
#include "features/panel/bridges/JVRCTScenePanelManager.h"
#include "features/scene/module/JVSmartSceneProtocol.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "features/panel/bridges/JVRCTStandardGroupManager.h"
#include "features/panel/bridges/JVRCTZigbeeEventManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "tests/features/panel/bridges/BridgeModuleFixture.h"

namespace scene_module_test {

// The scene module's service as a table: its rules, what switching did,
// and the error it answers.
class TableScenes : public NSObject, public JVSmartSceneProtocol {
    JV_CLASS(TableScenes, NSObject)
public:
    // The state is static because the class is registered by name and the tests hold no instance
    // of it. It therefore outlives a test, and ScenesServed::clear empties it before and after
    // each one.
    static inline SceneList rules;
    static inline std::vector<std::pair<std::string, bool>> switched;
    // While set, homeScenes and setAutomationEnabled answer with this error on each call, until it
    // is reset. sceneWithId ignores it and still finds rules.
    static inline std::optional<NSError> failure;
    // Device actions handed over: [devId, taskPosition or null, executor,
    // executorProperty, extraProperty, actionDisplayNew].
    static inline std::vector<Value> actions;
    // What addSceneDeviceAction returns; empty means the action was accepted.
    static inline std::optional<NSError> refusal;

    void executeScene(const std::shared_ptr<JarvoSmartSceneModel>&, Done done, Failure) override { done(); }
    void resetScenes(const SceneList&) override { }
    bool editScene(const std::shared_ptr<JarvoSmartSceneModel>&) override { return false; }
    // Finds the first rule with this id, or null when none has it.
    std::shared_ptr<JarvoSmartSceneModel> sceneWithId(const std::string& sceneId) override
    {
        for (const auto& r : rules)
            if (r->sceneId == sceneId)
                return r;
        return nullptr;
    }
    void homeScenes(std::function<void(const SceneList&)> success, Failure fail) override
    {
        // The copies are needed: [=] does not capture static members, so without them the block
        // would read the tables when it runs, and a test that changed or cleared them in between
        // would change this answer.
        auto list = rules;
        auto error = failure;
        // Answers later from the main queue, so the caller has returned before its callback runs.
        // One of the two callbacks is called, and the error wins over the list.
        DispatchQueue::main()->async([=] { error ? fail(*error) : success(list); });
    }
    std::optional<NSError> addSceneDeviceAction(const std::string& devId, std::optional<std::int64_t> taskPosition,
        const std::string& executor, const Value& executorProperty, const Value& extraProperty, const Value& actionDisplayNew) override
    {
        // A missing position is stored as null rather than left out, so the entry keeps its six
        // places and compares with a plain array. The entry is made even when a refusal is
        // returned.
        actions.push_back(Value::array({ devId, taskPosition ? Value(*taskPosition) : Value::null(), executor, executorProperty,
            extraProperty, actionDisplayNew }));
        return refusal;
    }
    void setAutomationEnabled(const std::string& sceneId, bool enable, Done done, Failure fail) override
    {
        // Recorded before the outcome is known, so a switch that fails counts too.
        switched.emplace_back(sceneId, enable);
        auto error = failure;
        DispatchQueue::main()->async([=] { error ? fail(*error) : done(); });
    }
};

} // namespace scene_module_test

// ScenesServed hands the module manager a class name rather than an object, so the class has to be
// registered under that name.
JV_REGISTER_CLASS(scene_module_test::TableScenes);

namespace {

// Builds a device whose data points are found through its schema, as the standard flag is set.
// Only the codes are filled in. With no codes it still counts as a group member but adds nothing
// to a count of data points.
std::shared_ptr<JarvoSmartDeviceModel> standardDevice(const std::string& id, std::vector<std::string> codes)
{
    auto d = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", id } }));
    d->setDevId(id);
    d->setStandard(true);
    std::vector<JarvoSmartSchemaModel> schema;
    for (auto& c : codes) {
        JarvoSmartSchemaModel s;
        s.code = c;
        schema.push_back(s);
    }
    d->setSchemaArray(schema);
    return d;
}

// `claimsCompatible` is what the cloud's flag says; the mapping decides.
std::shared_ptr<JarvoSmartDeviceModel> mappedDevice(const std::string& id, bool claimsCompatible, std::vector<std::string> codes)
{
    auto d = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", id } }));
    d->setDevId(id);
    // The codes go into the mapping's function list and the device's own schema is left alone, so
    // whatever is counted for this device comes from the mapping.
    JarvoSmartStandSchemaModel stand;
    stand.writtenCompatibleFlag = claimsCompatible;
    for (auto& c : codes)
        stand.functionSchemaList.push_back({ c, "", "", "" });
    d->setStandSchemaModel(stand);
    return d;
}

class GroupModule : public BridgeModuleFixture {
protected:
    // The count given here is the group's own figure and is independent of the members listed in
    // bridgeKit->members, which lets a test make the two disagree. The kit finds a group by
    // number, while the group itself and the members table use the id as text.
    void addGroup(std::int64_t id, bool shared, std::int64_t deviceNum)
    {
        auto g = JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", id } }));
        g->setGroupId(std::to_string(id));
        g->setIsShare(shared);
        g->setDeviceNum(deviceNum);
        kit->groups[id] = g;
    }
};

} // namespace

TEST_F(GroupModule, CountsDataPointsByCodeAsSubstringsOfSchemasAndMappings)
{
    // For "switch" the answer is 4 from three devices: a gives two (switch and switch_1), b one
    // (switch_led) and c one through its mapping. Matching data points are counted, not devices.
    // Device d claims to be compatible but maps nothing, so it adds 0.
    JVRCTBridgeKit::Devices devices = { standardDevice("a", { "switch", "switch_1", "bright_value" }),
        standardDevice("b", { "switch_led" }), mappedDevice("c", true, { "switch", "colour" }),
        mappedDevice("d", true, {}) };
    struct Case {
        const char* code;
        std::int64_t count;
    };
    // The match runs one way: the asked code must lie within the device's code. So "switch_1"
    // finds only itself and not the shorter "switch".
    for (auto c : { Case { "switch", 4 }, Case { "switch_1", 1 }, Case { "colour", 1 }, Case { "temp", 0 } })
        EXPECT_EQ(JVRCTStandardGroupManager::countDpCode(devices, c.code), c.count) << c.code;
}

TEST_F(GroupModule, AnswersEveryCallOnceWithAValueOrAnError)
{
    // Group 12 is the panel's own and counts five devices, though only three are listed below.
    // Group 13 is shared, so its data points are counted by a cloud request rather than from a
    // member list.
    addGroup(12, false, 5);
    addGroup(13, true, 3);
    bridgeKit->members["12"] = { standardDevice("a", { "switch", "switch_1" }), standardDevice("b", { "switch" }),
        standardDevice("c", {}) };
    // Differs from the 3 devices group 13 was given, so an answer of 6 can only have come from the
    // request.
    kit->requestResult = Value(6);
    // The order fixes the panel numbers used in the table: 0 is group 12, 1 is group 13 and 2 is a
    // single device without a group.
    open("", "12");
    open("", "13");
    open("lamp1");
    // The optional step runs after the errors of the previous case have been reset, so it sets up
    // a failure for its own case alone.
    struct Case {
        std::size_t panel;
        std::string call;
        Value answer;
        std::function<void()> before;
    };
    // An answer lists all callbacks that ran, so a second or a wrong callback would fail the
    // comparison as well. A call given only 'ok' receives its error through that callback; given
    // 'err' too, the error goes there. The two answers of 3 on panel 0 have different sources: two
    // matching codes on device a plus one on b, and three listed members.
    std::vector<Case> cases = {
        { 0, "G.publishDpCodes({command: {switch: true}}, rec('ok'), rec('err'))", row({ row({ "ok" }) }) },
        { 0, "G.publishDpCodes({}, rec('ok'), rec('err'))", row({ row({ "err", err(1501, "no data points under \"command\"") }) }) },
        { 2, "G.publishDpCodes({command: {switch: true}}, rec('ok'), rec('err'))", row({ row({ "err", err(1501, "no group") }) }) },
        { 0, "G.publishDpCodes({command: {switch: true}}, rec('ok'), rec('err'))", row({ row({ "err", err(3001, "device offline") }) }),
            [this] { bridgeKit->publishError = FakePanelDeviceKit::offlineError(); } },
        { 0, "G.getDeviceNumWithDpCode('switch', rec('ok'))", row({ row({ "ok", 3 }) }) },
        { 0, "G.getDeviceNumWithDpCode('switch', rec('ok'))", row({ row({ "ok", err(3001, "device offline") }) }),
            [this] { bridgeKit->membersError = FakePanelDeviceKit::offlineError(); } },
        { 1, "G.getDeviceNumWithDpCode('switch', rec('ok'))", row({ row({ "ok", 6 }) }) },
        { 1, "G.getDeviceNumWithDpCode('switch', rec('ok'), rec('err'))", row({ row({ "err", err(7, "cloud down") }) }),
            [this] { kit->requestError = NSError("JarvoSmartErrorDomain", 7, "cloud down"); } },
        { 2, "G.getDeviceNumWithDpCode('switch', rec('ok'))", row({ row({ "ok", err(1501, "no group") }) }) },
        { 0, "G.getGroupDeviceNum(rec('ok'))", row({ row({ "ok", 3 }) }) },
        { 2, "G.getGroupDeviceNum(rec('ok'))", row({ row({ "ok", err(1501, "no group") }) }) },
    };
    for (auto& c : cases) {
        // The errors stay set in the fakes until reset, so one left over would fail the cases
        // after it.
        bridgeKit->publishError.reset();
        bridgeKit->membersError.reset();
        kit->requestError.reset();
        if (c.before)
            c.before();
        run("var G = NativeModules.JVRCTStandardGroupManager; " + c.call, c.panel);
        EXPECT_EQ(takeLog(c.panel), c.answer) << c.call << " on panel " << c.panel;
    }
    // Four publish calls were made but two got this far: the successful one and the one answered
    // as offline. The calls without a command or without a group were refused before reaching the
    // kit.
    ASSERT_EQ(bridgeKit->published.size(), 2u);
    EXPECT_EQ(bridgeKit->published[0], Value::dict({ { "groupId", "12" }, { "dpCodes", Value::dict({ { "switch", true } }) } }));
    auto counts = kit->callsOf("request");
    // Both come from panel 1, the successful count and the one that failed. The panels on group 12
    // and on the lone device sent no request. The group id goes out as a number although the panel
    // was opened with text.
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0]["api"], Value("jarvo.m.device.group.standard.dp.count"));
    EXPECT_EQ(counts[0]["postData"], Value::dict({ { "groupId", 13 }, { "dpCode", "switch" } }));

    // A group listing more devices than it counts answers its count.
    bridgeKit->members["12"].push_back(standardDevice("d", {}));
    // With the third addition there are six listed members against a count of 5, so the smaller
    // figure is answered. Earlier, with three listed, the smaller one was the list.
    bridgeKit->members["12"].push_back(standardDevice("e", {}));
    bridgeKit->members["12"].push_back(standardDevice("f", {}));
    run("NativeModules.JVRCTStandardGroupManager.getGroupDeviceNum(rec('ok'))");
    EXPECT_EQ(takeLog(), row({ row({ "ok", 5 }) }));
}

TEST_F(GroupModule, RelaysCodeChangesAndGroupSavesWhileSubscribed)
{
    addGroup(12, false, 1);
    auto group = std::make_shared<JarvoSmartGroup>("12");
    // The group object has to be in place before the panel opens, or the module would find no
    // group whose delegate it could become.
    bridgeKit->groupObjects["12"] = group;
    open("", "12");
    run("listen('JVRCTStandardGroupManager', ['onDpCodeChange', 'groupDataChange']);");
    auto delegate = group->delegate();
    ASSERT_TRUE(delegate) << "the module is its group's delegate";
    // Calling the delegate directly stands for the group reporting changed codes, so no device or
    // network is involved. This event needs no subscription through the module.
    delegate->group_dpCodesUpdate(*group, Value::dict({ { "switch", false } }));
    auto post = [] { NSNotificationCenter::defaultCenter().post(kGroupDataChangeNotification); };
    // Posted before anyone subscribed, this one must leave no trace: the two groupDataChange rows
    // below both belong to the later post.
    post();
    // Subscriptions are not merged: two of them turn a single post into two events.
    run("NativeModules.JVRCTStandardGroupManager.subscribeGroupDataChange();"
        "NativeModules.JVRCTStandardGroupManager.subscribeGroupDataChange();");
    post();
    settle();
    EXPECT_EQ(takeLog(), row({ row({ "JVRCTStandardGroupManager:onDpCodeChange", Value::dict({ { "switch", false } }) }),
                             row({ "JVRCTStandardGroupManager:groupDataChange", Value::null() }),
                             row({ "JVRCTStandardGroupManager:groupDataChange", Value::null() }) }));
    // A single call ends both subscriptions, so subscribing and unsubscribing are not counted
    // against each other.
    run("NativeModules.JVRCTStandardGroupManager.unsubscribeGroupDataChange();");
    post();
    EXPECT_EQ(takeLog(), Value::array());
}

using NavModule = BridgeModuleFixture;

TEST_F(NavModule, BroadcastsReachEveryPanelRegisteredUnderTheId)
{
    // Panels 0 and 2 show the same device on purpose for the check below: a broadcast goes by the
    // registered id, so panel 2 hears nothing although panel 0, on the same lamp, does.
    open("lamp1");
    open("lamp2");
    open("lamp1");
    run("listen('JVRCTNavManager', ['receiveBroadcast']); NativeModules.JVRCTNavManager.broadcastReceiverRegister('room');", 0);
    run("listen('JVRCTNavManager', ['receiveBroadcast']); NativeModules.JVRCTNavManager.broadcastReceiverRegister('room');", 1);
    run("listen('JVRCTNavManager', ['receiveBroadcast']); NativeModules.JVRCTNavManager.broadcastReceiverRegister(null);", 2);
    struct Case {
        std::string call;
        Value payload;
    };
    // A message sent without a payload arrives as an empty dictionary, not as null.
    for (auto& c : { Case { "B.broadcastMessage('room', {on: true})", Value::dict({ { "on", true } }) },
             Case { "B.broadcastMessage('room')", Value::dict() } }) {
        run("var B = NativeModules.JVRCTNavManager; " + c.call, 0);
        // Panel 0 is the sender and hears its own message, since it is registered under the id
        // like panel 1.
        for (std::size_t i : { 0, 1 })
            EXPECT_EQ(takeLog(i), row({ row({ "JVRCTNavManager:receiveBroadcast", c.payload }) })) << c.call << " panel " << i;
        EXPECT_EQ(takeLog(2), Value::array()) << "a panel without an id hears nothing";
    }
    // An id nobody registered reaches nobody. Nor does the empty id, which is not taken as a match
    // for panel 2, registered with null.
    run("NativeModules.JVRCTNavManager.broadcastMessage('other', {x: 1}); NativeModules.JVRCTNavManager.broadcastMessage('', {x: 1});", 1);
    for (std::size_t i : { 0, 1, 2 })
        EXPECT_EQ(takeLog(i), Value::array()) << i;
}

TEST_F(NavModule, PushOpensAnotherUiOfThePanelsOwnDevice)
{
    open("lamp1");
    // The second push has no UI id and opens nothing, which is why one panel is expected. The
    // version stays empty in the result because no latest version is stored for this UI.
    run("NativeModules.JVRCTNavManager.pushWithUIID('ui-settings', {tab: 2}); NativeModules.JVRCTNavManager.pushWithUIID(null, {});");
    ASSERT_EQ(bridgeKit->panels.size(), 1u);
    EXPECT_EQ(bridgeKit->panels[0], Value::dict({ { "devId", "lamp1" }, { "uiId", "ui-settings" }, { "uiVersion", "" },
                                         { "props", Value::dict({ { "tab", 2 } }) } }));
}

TEST_F(NavModule, PushOfAStoredUiOpensItsLatestVersionAndPreparesTheDevicesOwnRecord)
{
    // This is the device record the kit holds, so changes the module makes to it can be read here
    // after the push. Its own UI differs from the ones pushed below.
    auto lamp = kit->devices["lamp1"];
    lamp->setUiId("ui-main");
    lamp->setUiVersion("1.0.0");
    // A stored value that is absent means the kit has no entry for the UI, and an empty string
    // means an entry without a version. Both open with an empty version and prepare nothing.
    struct Case {
        const char* uiId;
        std::optional<std::string> stored;
        const char* opened;
        bool prepares;
    };
    // The order matters: the last case clears the lamp's version, while the two before it expect
    // it to be 1.0.0 still.
    for (auto c : { Case { "ui-unknown", std::nullopt, "", false }, Case { "ui-blank", std::string(), "", false },
             Case { "ui-settings", std::string("2.1.0"), "2.1.0", true } }) {
        // The panel and the fake are shared by all three passes, so the records are emptied to
        // make the sizes below belong to one push.
        bridgeKit->panels.clear();
        bridgeKit->prepared.clear();
        bridgeKit->latestVersions.clear();
        if (c.stored)
            bridgeKit->latestVersions[c.uiId] = *c.stored;
        // Opens the panel on the first pass only.
        if (panels.empty())
            open("lamp1");
        run(std::string("NativeModules.JVRCTNavManager.pushWithUIID('") + c.uiId + "', {});");
        ASSERT_EQ(bridgeKit->panels.size(), 1u) << c.uiId;
        EXPECT_EQ(bridgeKit->panels[0]["uiId"], Value(c.uiId));
        EXPECT_EQ(bridgeKit->panels[0]["uiVersion"], Value(c.opened)) << c.uiId;
        ASSERT_EQ(bridgeKit->prepared.size(), c.prepares ? 1u : 0u) << c.uiId;
        if (!c.prepares) {
            EXPECT_EQ(lamp->uiVersion(), "1.0.0") << "the device's own record is left alone";
            continue;
        }
        EXPECT_EQ(bridgeKit->prepared[0], lamp) << "the device's own record, not the copy opened";
        EXPECT_EQ(lamp->uiId(), "ui-main");
        EXPECT_EQ(lamp->uiVersion(), "") << "the own record's version is cleared so the preload asks anew";
    }
}

using ZigbeeModule = BridgeModuleFixture;

TEST_F(ZigbeeModule, EachSubscriptionHearsTheSaveUntilOneUnsubscribe)
{
    open("lamp1");
    // As with the group's saves, two subscriptions give two events for one post.
    run("listen('JVRCTZigbeeEventManager', ['zigbeeConfigDataChange']);"
        "NativeModules.JVRCTZigbeeEventManager.subscribeZigbeeConfigData();"
        "NativeModules.JVRCTZigbeeEventManager.subscribeZigbeeConfigData();");
    NSNotificationCenter::defaultCenter().post(kZigbeePairSuccessNotification);
    EXPECT_EQ(takeLog(), row({ row({ "JVRCTZigbeeEventManager:zigbeeConfigDataChange", Value::null() }),
                             row({ "JVRCTZigbeeEventManager:zigbeeConfigDataChange", Value::null() }) }));
    // One call drops both subscriptions, so a panel that subscribed twice must not expect to keep
    // one.
    run("NativeModules.JVRCTZigbeeEventManager.unsubscribeZigbeeConfigData();");
    NSNotificationCenter::defaultCenter().post(kZigbeePairSuccessNotification);
    EXPECT_EQ(takeLog(), Value::array());
}

using SceneModule = BridgeModuleFixture;
using scene_module_test::TableScenes;

namespace {

// Goes through fromJSON, so the tests use a rule parsed from its dictionary form. Whether there
// are conditions decides its kind in the panel's list: without them it is a scene, with them an
// automation.
std::shared_ptr<JarvoSmartSceneModel> rule(const std::string& id, bool enabled, const Value& conditions, const Value& actions)
{
    return JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", id }, { "name", "Rule " + id }, { "enabled", enabled },
        { "displayColor", "#3A7BD5" }, { "conditions", conditions }, { "actions", actions } }));
}

// The type decides whether the condition ties the rule to the device: in the tests below 1, 7, 9
// and 11 do, while 3 and 13 do not. The expression is the same throughout, even for types that
// would not use one.
Value onDevice(int type, const std::string& devId)
{
    return Value::dict({ { "entityType", type }, { "entityId", devId }, { "entitySubIds", "1" },
        { "expr", Value::array({ Value::array({ "$dp1", "==", true }) }) } });
}

// The executor decides whether the action relates to the entity: dpIssue, irIssue and irIssueVii
// do, deviceGroupDpIssue does not, even when the id is the same.
Value doing(const std::string& executor, const std::string& entity)
{
    return Value::dict({ { "actionExecutor", executor }, { "entityId", entity }, { "executorProperty", Value::dict({ { "1", true } }) } });
}

class ScenesServed : public SceneModule {
protected:
    // The service is registered with the shared module manager, which outlives the test. TearDown
    // has to take it out again, or the test that expects no scene module would find this one. The
    // tables are cleared at both ends for the same reason.
    void SetUp() override
    {
        SceneModule::SetUp();
        JVModuleManager::sharedInstance()->registService(TableScenes::kClassName, JVSmartSceneProtocol::kProtocolName);
        clear();
    }
    void TearDown() override
    {
        JVModule::moduleService()->unregistServiceOfProtocol(JVSmartSceneProtocol::kProtocolName);
        clear();
        SceneModule::TearDown();
    }
    static void clear()
    {
        TableScenes::rules.clear();
        TableScenes::switched.clear();
        TableScenes::failure.reset();
        TableScenes::actions.clear();
        TableScenes::refusal.reset();
    }
};

} // namespace

TEST_F(SceneModule, WithoutASceneModuleEveryCallIsNotAvailableAndExtraPropertiesAreTheOpeningOnes)

{
    // The third argument holds the properties the panel opens with, which getInititalExtraInfo
    // hands back. The second panel opens without them, and its 'ok' then runs with no argument at
    // all.
    open("lamp1", {}, Value::dict({ { "from", "scene" } }));
    open("lamp2");
    // The save is given a single callback, and the error comes through it, so it is recorded here
    // under 'err'.
    for (const char* call : { "S.enableScene('s1', true, rec('ok'), rec('err'))", "S.getAutoStatus('s1', rec('ok'), rec('err'))",
             "S.getSceneAndAuto('lamp1', rec('ok'), rec('err'))", "S.saveSceneAction({devId: 'lamp1'}, rec('err'))" }) {
        run(std::string("var S = NativeModules.JVRCTScenePanelManager; ") + call);
        EXPECT_EQ(takeLog(), row({ row({ "err", err(1501, "not available") }) })) << call;
    }
    run("NativeModules.JVRCTScenePanelManager.getInititalExtraInfo(rec('ok'), rec('err'))", 0);
    EXPECT_EQ(takeLog(0), row({ row({ "ok", Value::dict({ { "from", "scene" } }) }) }));
    run("NativeModules.JVRCTScenePanelManager.getInititalExtraInfo(rec('ok'), rec('err'))", 1);
    EXPECT_EQ(takeLog(1), row({ row({ "ok" }) }));
}

TEST(SceneModuleRelation, ADeviceRelatesByItsConditionsAndItsOwnDataPointActions)
{
    struct Case {
        const char* name;
        Value conditions, actions;
        bool related;
    };
    // Where a condition or an action names plug1, it is there to prove that the other half alone
    // decides. The last row catches partial matches in both directions: "lamp10" contains "lamp1",
    // and "lamp1" contains "lamp".
    const Case cases[] = {
        { "a data-point condition", Value::array({ onDevice(1, "lamp1") }), Value::array({ doing("dpIssue", "plug1") }), true },
        { "a motion condition", Value::array({ onDevice(7, "lamp1") }), Value::array(), true },
        { "a face condition", Value::array({ onDevice(9, "lamp1") }), Value::array(), true },
        { "a lock-member condition", Value::array({ onDevice(11, "lamp1") }), Value::array(), true },
        { "a held data point does not relate", Value::array({ onDevice(13, "lamp1") }), Value::array({ doing("dpIssue", "plug1") }), false },
        { "a weather condition does not", Value::array({ onDevice(3, "lamp1") }), Value::array(), false },
        { "a data-point action", Value::array(), Value::array({ doing("dpIssue", "lamp1") }), true },
        { "an infrared action", Value::array(), Value::array({ doing("irIssueVii", "lamp1") }), true },
        { "a group action does not", Value::array(), Value::array({ doing("deviceGroupDpIssue", "lamp1") }), false },
        { "ids compare whole", Value::array({ onDevice(1, "lamp10") }), Value::array({ doing("dpIssue", "lamp") }), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JVRCTScenePanelManager::isRelatedWithSceneModel_entityId(*rule("r", true, c.conditions, c.actions), "lamp1"),
            c.related);
    }
}

TEST_F(ScenesServed, APanelListsItsDevicesScenesAndAutomationsOnceEachInTheHomesOrder)
{
    // Traced for lamp1: a1 relates through both its condition and its action yet is listed once.
    // s1 has no conditions, so it is a scene. s2 acts on a group and a2 only has a held data
    // point, so both drop out. a3 relates by its infrared action alone and is listed although it
    // is switched off.
    TableScenes::rules = { rule("a1", true, Value::array({ onDevice(1, "lamp1") }), Value::array({ doing("dpIssue", "lamp1") })),
        rule("s1", true, Value::array(), Value::array({ doing("dpIssue", "lamp1") })),
        rule("s2", true, Value::array(), Value::array({ doing("deviceGroupDpIssue", "lamp1") })),
        rule("a2", false, Value::array({ onDevice(13, "lamp1") }), Value::array({ doing("dpIssue", "plug1") })),
        rule("a3", false, Value::array({ onDevice(1, "plug1") }), Value::array({ doing("irIssue", "lamp1") })) };
    open("lamp1");
    run("NativeModules.JVRCTScenePanelManager.getSceneAndAuto('lamp1', rec('ok'), rec('err'))");
    // These four fields are all a panel gets; conditions and actions are not passed on.
    auto summary = [](const char* id, bool enabled) {
        return Value::dict({ { "id", id }, { "name", std::string("Rule ") + id }, { "displayColor", "#3A7BD5" }, { "enabled", enabled } });
    };
    EXPECT_EQ(takeLog(), row({ row({ "ok", Value::dict({ { "scenes", Value::array({ summary("s1", true) }) },
                                               { "autos", Value::array({ summary("a1", true), summary("a3", false) }) } }) }) }));

    // A device no rule mentions is a success with two empty lists, not an error.
    run("NativeModules.JVRCTScenePanelManager.getSceneAndAuto('nobody', rec('ok'), rec('err'))");
    EXPECT_EQ(takeLog(), row({ row({ "ok", Value::dict({ { "scenes", Value::array() }, { "autos", Value::array() } }) }) }));

    TableScenes::failure = NSError("JVSDKErrorDomain", 1904, "no current home");
    run("NativeModules.JVRCTScenePanelManager.getSceneAndAuto('lamp1', rec('ok'), rec('err'))");
    EXPECT_EQ(takeLog(), row({ row({ "err", err(1904, "no current home") }) })) << "the list's error, unchanged";
    // The failure is still set here, yet the answer is 1501 and not 1904: the missing id is
    // refused before the list is asked for.
    run("NativeModules.JVRCTScenePanelManager.getSceneAndAuto(null, rec('ok'), rec('err'))");
    EXPECT_EQ(takeLog(), row({ row({ "err", err(1501, "no device id") }) })) << "answered, with an error object";
}

TEST_F(ScenesServed, AnAutomationsStateIsReadFromWhatTheAppKeepsAndSwitchedThroughTheSceneModule)
{
    TableScenes::rules = { rule("a1", true, Value::array({ onDevice(1, "lamp1") }), Value::array({ doing("dpIssue", "lamp1") })) };
    open("lamp1");
    auto call = [&](const std::string& js) {
        run("var S = NativeModules.JVRCTScenePanelManager; " + js);
        return takeLog();
    };
    // The state comes back in a dictionary keyed by the rule's id, not as a bare boolean.
    EXPECT_EQ(call("S.getAutoStatus('a1', rec('ok'), rec('err'))"), row({ row({ "ok", Value::dict({ { "a1", true } }) }) }));
    EXPECT_EQ(call("S.getAutoStatus('gone', rec('ok'), rec('err'))"), row({ row({ "err", err(1501, "could not find scene model") }) }));
    EXPECT_EQ(call("S.enableScene('a1', false, rec('ok'), rec('err'))"), row({ row({ "ok" }) }));
    // Reading a state needs the rule to be kept, as the line for 'gone' shows, but switching does
    // not: the id is passed on as it is.
    EXPECT_EQ(call("S.enableScene('cloud-only', true, rec('ok'), rec('err'))"), row({ row({ "ok" }) })) << "not kept, still switched";
    EXPECT_EQ(TableScenes::switched, (std::vector<std::pair<std::string, bool>> { { "a1", false }, { "cloud-only", true } }));
    TableScenes::failure = NSError("JVSDKErrorDomain", 9, "PERMISSION_DENIED");
    EXPECT_EQ(call("S.enableScene('a1', true, rec('ok'), rec('err'))"), row({ row({ "err", err(9, "PERMISSION_DENIED") }) }));
    EXPECT_EQ(call("S.enableScene(null, true, rec('ok'), rec('err'))"), row({ row({ "err", err(1501, "could not find scene model") }) }));
    // The three are a1, cloud-only and the a1 switch that failed, which the table records before
    // answering. The call with a null id never reached the service.
    EXPECT_EQ(TableScenes::switched.size(), 3u) << "no call without an id";
}

TEST_F(ScenesServed, ASavedActionReachesTheRuleBeingEditedWithItsValuesUnchanged)
{
    open("lamp1");
    const Value shown = Value::dict({ { "1", Value::array({ "Switch", "On" }) } });
    struct Case {
        std::string request;
        Value handed; // null: nothing handed over
        Value log;
    };
    // The first request fills each field, so the boolean, the numbers and the nested array can be
    // compared after the trip. The second leaves fields out: the position becomes null, not 0, and
    // the two missing dictionaries become empty values. The third is a list, refused before the
    // service is called. The executor's key is read as actionExcutor, so requests have to spell it
    // that way.
    const Case cases[] = {
        { "{ devId: 'lamp1', taskPosition: 2, actionExcutor: 'dpIssue', executorProperty: { '1': true }, extraProperty: { delay: 5 },"
          " actionDisplayNew: { '1': ['Switch', 'On'] } }",
            Value::array({ "lamp1", 2, "dpIssue", Value::dict({ { "1", true } }), Value::dict({ { "delay", 5 } }), shown }),
            row({ row({ "ok" }) }) },
        { "{ devId: 'lamp1', actionExcutor: 'dpIssue', executorProperty: { '2': 500 } }",
            Value::array({ "lamp1", Value::null(), "dpIssue", Value::dict({ { "2", 500 } }), Value(), Value() }), row({ row({ "ok" }) }) },
        { "[{ devId: 'lamp1' }]", Value::null(), row({ row({ "err", err(1501, "the action is not a dictionary") }) }) },
    };
    for (const auto& c : cases) {
        TableScenes::actions.clear();
        run("NativeModules.JVRCTScenePanelManager.saveSceneAction(" + c.request + ", rec('ok'), rec('err'))");
        EXPECT_EQ(takeLog(), c.log) << c.request;
        if (c.handed.isNull()) {
            EXPECT_TRUE(TableScenes::actions.empty()) << c.request;
        } else {
            ASSERT_EQ(TableScenes::actions.size(), 1u) << c.request;
            EXPECT_EQ(TableScenes::actions[0], c.handed) << c.request;
        }
    }
    // This error comes from the service, after the request itself was accepted. It must reach
    // 'err' unchanged, with no 'ok' beside it.
    TableScenes::refusal = NSError("JVSmartSceneProtocol", 1501, "no rule is being edited");
    run("NativeModules.JVRCTScenePanelManager.saveSceneAction({ devId: 'lamp1', actionExcutor: 'dpIssue' }, rec('ok'), rec('err'))");
    EXPECT_EQ(takeLog(), row({ row({ "err", err(1501, "no rule is being edited") }) })) << "the refusal, once";
}
