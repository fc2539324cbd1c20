// Which way a tapped scene goes, as tables over device facts: the gate
// (editor, all-offline text, run) and the action-by-action LAN road with
// its device rule and the MQTT-down fallback.

#include <gtest/gtest.h>

#include <map>

#include "features/scene/run/JVSceneRunGate.h"
#include "features/scene/run/JVSmartSceneLocalLanExecutor.h"

namespace run_decisions {

using Lan = JVSmartSceneLocalLanExecutor;
using Verdict = JVSceneRunGate::Verdict;

// Every action gets the same executorProperty, {"1": true}, because these tables turn on the
// executor, the entity and the devices. The third argument fills extraProperty instead, which only
// the infrared cases use, to carry their gwId.
std::shared_ptr<JarvoSmartSceneActionModel> action(const std::string& executor, const std::string& entity = "",
    Value extra = Value())
{
    auto a = std::make_shared<JarvoSmartSceneActionModel>();
    a->actionExecutor = executor;
    a->entityId = entity;
    a->executorProperty = Value::dict({ { "1", true } });
    a->extraProperty = extra;
    return a;
}

// The actions and the device list are given apart, so a case can have more actions than listed
// devices, or devices with no match. The default id is not empty because an empty one alone leads
// to the Edit verdict.
JarvoSmartSceneModel scene(std::vector<std::shared_ptr<JarvoSmartSceneActionModel>> actions,
    std::vector<std::string> devList, std::string id = "r1")
{
    JarvoSmartSceneModel s;
    s.sceneId = id;
    s.actions = std::move(actions);
    s.devList = std::move(devList);
    return s;
}

// An id missing from the map answers nullopt, meaning not cached, which the gate tells apart from
// cached with online false. The map is captured by value, so the lookup stays valid after the
// temporary map at the call is gone.
JVSceneRunSheet::DeviceLookup sheetDevices(std::map<std::string, bool> online)
{
    return [online](const std::string& id) -> std::optional<JVSceneRunSheet::DeviceState> {
        auto it = online.find(id);
        if (it == online.end())
            return std::nullopt;
        JVSceneRunSheet::DeviceState state;
        state.online = it->second;
        return state;
    };
}

TEST(JVSceneRunGate, TheGateOpensTheEditorRefusesAllOfflineOrRuns)
{
    struct Case {
        const char* name;
        JarvoSmartSceneModel scene;
        std::map<std::string, bool> cached;
        Verdict expected;
    };
    // The entities alternate while the device list stays at a and b: two(2) acts on a, b and
    // two(3) on a, b, a. The third action makes the action count exceed the device count, and that
    // alone turns the Edit and AllOffline verdicts of the same devices into Run.
    auto two = [](std::size_t actions) {
        std::vector<std::shared_ptr<JarvoSmartSceneActionModel>> list;
        for (std::size_t i = 0; i < actions; ++i)
            list.push_back(action("dpIssue", i % 2 ? "b" : "a"));
        return scene(list, { "a", "b" });
    };
    std::vector<Case> cases = {
        { "no id", scene({ action("dpIssue", "a") }, { "a" }, ""), { { "a", true } }, Verdict::Edit },
        { "no actions", scene({}, {}), {}, Verdict::Edit },
        { "notices and delays only", scene({ action("appPushTrigger"), action("delay"), action("mobileVoiceSend") }, {}),
            {}, Verdict::Edit },
        { "both listed devices gone", two(2), {}, Verdict::Edit },
        { "more actions than devices is not removed", two(3), {}, Verdict::Run },
        { "both cached and offline", two(2), { { "a", false }, { "b", false } }, Verdict::AllOffline },
        { "offline but an action more", two(3), { { "a", false }, { "b", false } }, Verdict::Run },
        { "one online", two(2), { { "a", false }, { "b", true } }, Verdict::Run },
        { "an uncached one counts neither way", two(2), { { "a", false } }, Verdict::AllOffline },
        { "a rule switch beside a notice runs", scene({ action("ruleEnable", "x"), action("appPushTrigger") }, {}), {},
            Verdict::Run },
    };
    // The expected verdicts hang on both counts and cache. With two(2), an empty cache gives Edit,
    // a cached offline beside an uncached b gives AllOffline, and a single online device gives
    // Run.
    for (auto& c : cases)
        EXPECT_EQ(JVSceneRunGate::judge(c.scene, sheetDevices(c.cached)), c.expected) << c.name;
}

TEST(JVSceneRunGate, NoticeActionsAreNamedBeforeTheEditorOpens)
{
    // The scene holds a device action, so the verdict is Run, yet the push and the delay are still
    // named: naming does not wait for an Edit verdict. Both get the same text, and the check that
    // the first is not empty keeps two blank names from passing as equal.
    auto s = scene({ action("appPushTrigger"), action("delay"), action("dpIssue", "a") }, { "a" });
    EXPECT_EQ(JVSceneRunGate::judge(s, sheetDevices({ { "a", true } })), Verdict::Run);
    EXPECT_FALSE(s.actions[0]->entityName.empty());
    EXPECT_EQ(s.actions[0]->entityName, s.actions[1]->entityName);
    EXPECT_TRUE(s.actions[2]->entityName.empty()) << "a device action keeps its own name";
}

struct LanWorld {
    std::map<std::string, Lan::Device> devices;
    std::map<std::string, std::vector<std::string>> groups;
    bool mqtt { true }, wifi { false };

    // The two lookups hold this world by pointer, so it must outlive the Facts made from it, and
    // they see later changes to its maps. The mqtt and wifi flags are copied at the call, so
    // changing them afterwards needs a new Facts.
    Lan::Facts facts() const
    {
        Lan::Facts f;
        f.device = [this](const std::string& id) -> std::optional<Lan::Device> {
            auto it = devices.find(id);
            return it == devices.end() ? std::nullopt : std::optional(it->second);
        };
        // An unknown group answers with an empty member list, where an unknown device answers
        // nullopt.
        f.groupMembers = [this](const std::string& id) {
            auto it = groups.find(id);
            return it == groups.end() ? std::vector<std::string>() : it->second;
        };
        f.mqttConnected = mqtt;
        f.onWifi = wifi;
        return f;
    }
};

// The mode drives the other fields: 0 is online and local, 1 is online through the cloud, 2 is
// neither online nor local. The values are positional, so a reordered Lan::Device would silently
// change all three builders.
Lan::Device wifi(unsigned mode) { return { 0, mode != 2, mode == 1, mode == 0, false, mode }; }
// The last value follows the cloud flag alone, 1 with it and 2 without. A BLE device that is
// online but not through the cloud therefore carries 2, the value an offline wi-fi device has, and
// must still count as local.
Lan::Device ble(bool online, bool cloud, bool local) { return { 1, online, cloud, local, false, cloud ? 1u : 2u }; }
// Online and cloud are set and local is not, whatever the arguments, so bleOnline is the only
// thing that can decide between the mesh rows of one kind.
Lan::Device meshNode(std::uint64_t kind, bool bleOnline) { return { kind, true, true, false, bleOnline, 1 }; }

TEST(JVSmartSceneLocalLanExecutor, TheDeviceRuleByKind)
{
    struct Case {
        const char* name;
        std::optional<Lan::Device> device;
        bool local;
    };
    // An uncached device counts as local, so it cannot block the LAN road. The BLE rows agree on
    // one rule: online, and either not through the cloud or also local.
    std::vector<Case> cases = {
        { "not cached", std::nullopt, true },
        { "wi-fi on its TCP link", wifi(0), true },
        { "wi-fi through the cloud", wifi(1), false },
        { "wi-fi offline", wifi(2), false },
        { "BLE online, not through the cloud", ble(true, false, false), true },
        { "BLE through the cloud only", ble(true, true, false), false },
        { "BLE through the cloud and near", ble(true, true, true), true },
        { "BLE offline", ble(false, false, false), false },
        { "mesh node in reach", meshNode(6, true), true },
        { "mesh node out of reach", meshNode(6, false), false },
        { "SIG node in reach", meshNode(12, true), true },
        { "SIG node out of reach", meshNode(12, false), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lan::deviceIsLocal(c.device), c.local) << c.name;
}

TEST(JVSmartSceneLocalLanExecutor, TheLocalRoadIsTakenWhenEveryActionIsNearOrTheBrokerIsGoneOnWifi)
{
    // The three answers are checked apart because the last is not simply either of the others. An
    // uncached device gives true, false, true, and a scene with no actions gives true, false,
    // false.
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<JarvoSmartSceneActionModel>> actions;
        LanWorld world;
        bool allLocal, someOnline, local;
    };
    // The worlds are copied by value, each from the one before, so the devices and groups must be
    // filled in before brokerDown is taken and the broker flags set before cellular is.
    LanWorld near;
    near.devices = { { "lamp", wifi(0) }, { "plug", wifi(1) }, { "gw", wifi(0) }, { "far-gw", wifi(1) },
        { "m1", wifi(0) }, { "m2", wifi(1) } };
    near.groups = { { "g-near", { "m1" } }, { "g-mixed", { "m1", "m2" } } };
    LanWorld brokerDown = near;
    brokerDown.mqtt = false;
    brokerDown.wifi = true;
    LanWorld cellular = brokerDown;
    cellular.wifi = false;
    // Infrared actions are judged by the gateway in gwId. The entity "ir" is in no world's device
    // map, and without a gwId the answers match those of an uncached device.
    Value ir = Value::dict({ { "gwId", "gw" } });
    std::vector<Case> cases = {
        { "a device on its link", { action("dpIssue", "lamp") }, near, true, true, true },
        { "a device through the cloud", { action("dpIssue", "plug") }, near, false, true, false },
        { "an uncached device stops nothing", { action("dpIssue", "gone") }, near, true, false, true },
        { "a group of near members", { action("deviceGroupDpIssue", "g-near") }, near, true, true, true },
        { "a group with a far member", { action("deviceGroupDpIssue", "g-mixed") }, near, false, true, false },
        { "infrared through a linked gateway", { action("irIssueVii", "ir", ir) }, near, true, true, true },
        { "infrared through a far gateway", { action("irIssueVii", "ir", Value::dict({ { "gwId", "far-gw" } })) }, near,
            false, true, false },
        { "infrared without a gateway", { action("irIssueVii", "ir") }, near, true, false, true },
        { "a delay is never local", { action("dpIssue", "lamp"), action("delay") }, near, false, true, false },
        { "a rule trigger is never local", { action("dpIssue", "lamp"), action("ruleTrigger", "x") }, brokerDown, false,
            true, false },
        { "broker down on wi-fi with a cloud-online device", { action("dpIssue", "plug") }, brokerDown, false, true, true },
        { "broker down on cellular", { action("dpIssue", "plug") }, cellular, false, true, false },
        { "broker down, nothing online", { action("dpIssue", "gone-too"), action("dpIssue", "plug") },
            [&] {
                LanWorld w = brokerDown;
                // With the broker down on wi-fi, one online device would be enough for the local
                // road, as the plug in mode 1 shows two cases earlier. Here the plug is offline
                // and gone-too is uncached, so that condition fails.
                w.devices["plug"] = wifi(2);
                return w;
            }(),
            false, false, false },
        { "no actions", {}, near, true, false, false },
    };
    for (const auto& c : cases) {
        // The device list stays empty, so the expected answers rest on the actions and the facts
        // alone.
        auto s = scene(c.actions, {});
        auto facts = c.world.facts();
        EXPECT_EQ(Lan::isAllActionLocalOnLine(s, facts), c.allLocal) << c.name;
        EXPECT_EQ(Lan::hasLocalOnlineDeviceInScene(s, facts), c.someOnline) << c.name;
        EXPECT_EQ(Lan::shouldExecuteSceneInLocalLan(s, facts), c.local) << c.name;
    }
}

TEST(JVSmartSceneLocalLanExecutor, TheInfraredBodyNamesItsGatewayTimeAndUser)
{
    // Comparing the whole JSON text pins the key names and their order, and also that t goes out
    // as a number, not a string.
    Value body = Lan::infraredBody("gw-7", Value::dict({ { "201", "code" } }), 1'700'000'123, "u-1");
    EXPECT_EQ(body.toJSON(), R"({"devId":"gw-7","dps":{"201":"code"},"t":1700000123,"uid":"u-1"})");
}

} // namespace run_decisions
