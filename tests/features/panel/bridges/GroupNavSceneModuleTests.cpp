// The standard group, navigation and broadcast, Zigbee event and scene
// modules: each call's answer as a table, and their events.
#include "features/panel/bridges/JVRCTNavManager.h"
#include "features/panel/bridges/JVRCTStandardGroupManager.h"
#include "features/panel/bridges/JVRCTZigbeeEventManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "tests/features/panel/bridges/BridgeModuleFixture.h"

namespace {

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
    JarvoSmartStandSchemaModel stand;
    stand.writtenCompatibleFlag = claimsCompatible;
    for (auto& c : codes)
        stand.functionSchemaList.push_back({ c, "", "", "" });
    d->setStandSchemaModel(stand);
    return d;
}

class GroupModule : public BridgeModuleFixture {
protected:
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
    JVRCTBridgeKit::Devices devices = { standardDevice("a", { "switch", "switch_1", "bright_value" }),
        standardDevice("b", { "switch_led" }), mappedDevice("c", true, { "switch", "colour" }),
        mappedDevice("d", true, {}) };
    struct Case {
        const char* code;
        std::int64_t count;
    };
    for (auto c : { Case { "switch", 4 }, Case { "switch_1", 1 }, Case { "colour", 1 }, Case { "temp", 0 } })
        EXPECT_EQ(JVRCTStandardGroupManager::countDpCode(devices, c.code), c.count) << c.code;
}

TEST_F(GroupModule, AnswersEveryCallOnceWithAValueOrAnError)
{
    addGroup(12, false, 5);
    addGroup(13, true, 3);
    bridgeKit->members["12"] = { standardDevice("a", { "switch", "switch_1" }), standardDevice("b", { "switch" }),
        standardDevice("c", {}) };
    kit->requestResult = Value(6);
    open("", "12");
    open("", "13");
    open("lamp1");
    struct Case {
        std::size_t panel;
        std::string call;
        Value answer;
        std::function<void()> before;
    };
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
        bridgeKit->publishError.reset();
        bridgeKit->membersError.reset();
        kit->requestError.reset();
        if (c.before)
            c.before();
        run("var G = NativeModules.JVRCTStandardGroupManager; " + c.call, c.panel);
        EXPECT_EQ(takeLog(c.panel), c.answer) << c.call << " on panel " << c.panel;
    }
    ASSERT_EQ(bridgeKit->published.size(), 2u);
    EXPECT_EQ(bridgeKit->published[0], Value::dict({ { "groupId", "12" }, { "dpCodes", Value::dict({ { "switch", true } }) } }));
    auto counts = kit->callsOf("request");
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0]["api"], Value("jarvo.m.device.group.standard.dp.count"));
    EXPECT_EQ(counts[0]["postData"], Value::dict({ { "groupId", 13 }, { "dpCode", "switch" } }));

    // A group listing more devices than it counts answers its count.
    bridgeKit->members["12"].push_back(standardDevice("d", {}));
    bridgeKit->members["12"].push_back(standardDevice("e", {}));
    bridgeKit->members["12"].push_back(standardDevice("f", {}));
    run("NativeModules.JVRCTStandardGroupManager.getGroupDeviceNum(rec('ok'))");
    EXPECT_EQ(takeLog(), row({ row({ "ok", 5 }) }));
}

TEST_F(GroupModule, RelaysCodeChangesAndGroupSavesWhileSubscribed)
{
    addGroup(12, false, 1);
    auto group = std::make_shared<JarvoSmartGroup>("12");
    bridgeKit->groupObjects["12"] = group;
    open("", "12");
    run("listen('JVRCTStandardGroupManager', ['onDpCodeChange', 'groupDataChange']);");
    auto delegate = group->delegate();
    ASSERT_TRUE(delegate) << "the module is its group's delegate";
    delegate->group_dpCodesUpdate(*group, Value::dict({ { "switch", false } }));
    auto post = [] { NSNotificationCenter::defaultCenter().post(kGroupDataChangeNotification); };
    post();
    run("NativeModules.JVRCTStandardGroupManager.subscribeGroupDataChange();"
        "NativeModules.JVRCTStandardGroupManager.subscribeGroupDataChange();");
    post();
    settle();
    EXPECT_EQ(takeLog(), row({ row({ "JVRCTStandardGroupManager:onDpCodeChange", Value::dict({ { "switch", false } }) }),
                             row({ "JVRCTStandardGroupManager:groupDataChange", Value::null() }),
                             row({ "JVRCTStandardGroupManager:groupDataChange", Value::null() }) }));
    run("NativeModules.JVRCTStandardGroupManager.unsubscribeGroupDataChange();");
    post();
    EXPECT_EQ(takeLog(), Value::array());
}

using NavModule = BridgeModuleFixture;

TEST_F(NavModule, BroadcastsReachEveryPanelRegisteredUnderTheId)
{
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
    for (auto& c : { Case { "B.broadcastMessage('room', {on: true})", Value::dict({ { "on", true } }) },
             Case { "B.broadcastMessage('room')", Value::dict() } }) {
        run("var B = NativeModules.JVRCTNavManager; " + c.call, 0);
        for (std::size_t i : { 0, 1 })
            EXPECT_EQ(takeLog(i), row({ row({ "JVRCTNavManager:receiveBroadcast", c.payload }) })) << c.call << " panel " << i;
        EXPECT_EQ(takeLog(2), Value::array()) << "a panel without an id hears nothing";
    }
    run("NativeModules.JVRCTNavManager.broadcastMessage('other', {x: 1}); NativeModules.JVRCTNavManager.broadcastMessage('', {x: 1});", 1);
    for (std::size_t i : { 0, 1, 2 })
        EXPECT_EQ(takeLog(i), Value::array()) << i;
}

TEST_F(NavModule, PushOpensAnotherUiOfThePanelsOwnDevice)
{
    open("lamp1");
    run("NativeModules.JVRCTNavManager.pushWithUIID('ui-settings', {tab: 2}); NativeModules.JVRCTNavManager.pushWithUIID(null, {});");
    ASSERT_EQ(bridgeKit->panels.size(), 1u);
    EXPECT_EQ(bridgeKit->panels[0], Value::dict({ { "devId", "lamp1" }, { "uiId", "ui-settings" }, { "uiVersion", "" },
                                         { "props", Value::dict({ { "tab", 2 } }) } }));
}

using ZigbeeModule = BridgeModuleFixture;

TEST_F(ZigbeeModule, EachSubscriptionHearsTheSaveUntilOneUnsubscribe)
{
    open("lamp1");
    run("listen('JVRCTZigbeeEventManager', ['zigbeeConfigDataChange']);"
        "NativeModules.JVRCTZigbeeEventManager.subscribeZigbeeConfigData();"
        "NativeModules.JVRCTZigbeeEventManager.subscribeZigbeeConfigData();");
    NSNotificationCenter::defaultCenter().post(kZigbeePairSuccessNotification);
    EXPECT_EQ(takeLog(), row({ row({ "JVRCTZigbeeEventManager:zigbeeConfigDataChange", Value::null() }),
                             row({ "JVRCTZigbeeEventManager:zigbeeConfigDataChange", Value::null() }) }));
    run("NativeModules.JVRCTZigbeeEventManager.unsubscribeZigbeeConfigData();");
    NSNotificationCenter::defaultCenter().post(kZigbeePairSuccessNotification);
    EXPECT_EQ(takeLog(), Value::array());
}

using SceneModule = BridgeModuleFixture;

TEST_F(SceneModule, ScenesAreNotAvailableAndExtraPropertiesAreTheOpeningOnes)
{
    open("lamp1", {}, Value::dict({ { "from", "scene" } }));
    open("lamp2");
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
