// A tap-to-run scene's action on a SIG mesh group over the local road:
// the simulated mesh plays two grouped lights and one outside the group,
// the phone is logged in through the proxy, and the executor's action
// reaches the group's address; each light then tells its own state.
#include <gtest/gtest.h>

#include "features/scene/run/JVSmartSceneLocalLanExecutor.h"
#include "platform/foundation/Hex.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/sdk/mesh/sig/SigMeshAirWorld.h"

using namespace sigmeshtest;

namespace {

// The group's id in the kit and in scene actions. It is not the group's mesh address, which is
// 0xC001 and is set separately in SetUp.
constexpr std::int64_t kGroup = 8801;
constexpr std::int64_t kHome = 7;

// Two data points for each light. The tests switch and read point 20 alone; point 22 gives the
// schema a ranged number beside the bool.
Value lightSchema()
{
    auto point = [](int id, const char* code, Value property) {
        return Value::dict({ { "id", id }, { "code", code }, { "mode", "rw" }, { "type", "obj" }, { "property", property } });
    };
    return Value::array({ point(20, "switch_led", Value::dict({ { "type", "bool" } })),
        point(22, "bright_value", Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 } })) });
}

// Counts the answers to the group joins. A refusal counts as an answer too, so a wait on the count
// ends on failure as well, and the failed flag then tells which it was.
class Joins : public JarvoSmartSIGMeshManagerDelegate {
public:
    void sigMeshManager_didHandleGroup(JarvoSmartSIGMeshManager&, const std::string&, const std::string&,
        const std::optional<NSError>& error) override
    {
        ++answers;
        // Stays true once set, so a later successful join cannot hide an earlier failure.
        failed = failed || error.has_value();
    }
    int answers { 0 };
    bool failed { false };
};

class SceneSigMeshGroupAir : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The kit's state is shared by the process, so it is reset before the world is built and
        // again in TearDown.
        devicekit::resetKit();
        world = std::make_unique<MeshWorld>();
        std::vector<Value> nodes;
        // Nodes 0 and 1 become the grouped lights, hall and desk. Node 2 is porch, the witness
        // that stays outside the group.
        for (int i = 0; i < 3; ++i) {
            Value record = provisioned(i);
            record.set("light", true);
            record.set("elements", 1);
            nodes.push_back(record);
        }
        world->addMesh(nodes);
        manager = freshAirManager();
        const char* ids[] = { "hall", "desk", "porch" };
        for (int i = 0; i < 3; ++i) {
            Value json = devicekit::deviceJSON(ids[i]);
            json.set("homeId", kHome);
            json.set("capability", 1 << 15);
            // The node address here and the device key below come from the same index as the
            // provisioned node, which ties the cached device to its simulated light.
            json.set("nodeId", hexEncode(addressBytes(i)));
            json.set("meshCategory", "1100");
            json.set("schema", lightSchema().toJSON());
            json.set("dps", Value::dict({ { "20", false } }));
            json.set("devKey", hexEncode(devKeyOf(i)));
            // Offline in general but online over the mesh, so a verdict that the light is
            // reachable locally has to come from the mesh flag.
            json.set("isOnline", false);
            json.set("isMeshBleOnline", true);
            JVHomeCacheService::sharedInstance()->addDeviceModel(JarvoSmartDeviceModel::fromJSON(json), kHome);
        }
        auto group = JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", kGroup }, { "name", "Lights" } }));
        group->setGroupId(std::to_string(kGroup));
        group->setType(3);
        // 49153 is 0xC001 in decimal, the address that hall and desk are joined to below. The two
        // must stay equal, or the scene's action would go where no light listens.
        group->setLocalId("49153");
        group->setPcc("1100");
        group->setMeshId("sigmesh1");
        auto cache = JVHomeCacheService::sharedInstance();
        cache->addGroupModel(group, kHome);
        // The kit's own member list. Porch is left out here and is also not joined over the mesh.
        cache->updateDeviceGroupRelationWithDeviceList({ "hall", "desk" }, kGroup, false);
        cache->drain();
        manager->startScanWithScanType(1, airMeshRecord());
        // The joins travel through the proxy, so they wait for the login.
        ASSERT_TRUE(world->until([&] { return manager->isLogin(); }));
        auto joins = std::make_shared<Joins>();
        manager->setDelegate(joins);
        manager->addDeviceToGroup("hall", 0xC001);
        manager->addDeviceToGroup("desk", 0xC001);
        // Two joins were sent, so two answers end the wait.
        ASSERT_TRUE(world->until([&] { return joins->answers == 2; }, 60.0));
        ASSERT_FALSE(joins->failed);
        manager->setDelegate({});
    }
    void TearDown() override
    {
        // The shared manager and the fixture's own reference go before the simulated world they
        // talk to.
        JarvoSmartSIGMeshManager::resetShared();
        manager.reset();
        world.reset();
        devicekit::resetKit();
    }
    static std::shared_ptr<JarvoSmartDeviceModel> record(const std::string& devId)
    {
        return JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
    }
    // What the light tells when asked over the mesh (the group's set is unacknowledged).
    std::string told(const std::string& devId)
    {
        // The cached state is wiped first, so point 20 can come back only from a fresh report and
        // an old value cannot pass for an answer. The result is JSON text, "true" or "false".
        record(devId)->setDps(Value::dict());
        manager->getDeviceStatus(*record(devId));
        EXPECT_TRUE(world->until([&] { return record(devId)->dps().contains("20"); })) << devId << " never answered";
        return record(devId)->dps()["20"].toJSON();
    }
    // Builds the scene through its JSON form, with a single group action. The entity id is the
    // group's id as text, "8801", not its mesh address.
    static JarvoSmartSceneModel sceneOf(const Value& dps)
    {
        return *JarvoSmartSceneModel::fromJSON(Value::dict({ { "name", "Lights on" },
            { "actions", Value::array({ Value::dict({ { "actionExecutor", "deviceGroupDpIssue" },
                             { "entityId", std::to_string(kGroup) }, { "executorProperty", dps } }) }) } }));
    }

    std::unique_ptr<MeshWorld> world;
    std::shared_ptr<JarvoSmartSIGMeshManager> manager;
};

TEST_F(SceneSigMeshGroupAir, TheGroupsActionGoesToItsAddressAndOnlyItsLightsSwitch)
{
    auto on = sceneOf(Value::dict({ { "20", true } }));
    auto facts = JVSmartSceneLocalLanExecutor::kitFacts();
    EXPECT_TRUE(JVSmartSceneLocalLanExecutor::isAllActionLocalOnLine(on, facts)) << "both members on the mesh";
    EXPECT_TRUE(JVSmartSceneLocalLanExecutor::shouldExecuteSceneInLocalLan(on, facts));

    JVSmartSceneLocalLanExecutor::executeSceneInLocalLan(on);
    // The group command brings no acknowledgement to wait for, so the mesh gets time to carry it
    // before the lights are asked.
    world->settle(0.5);
    EXPECT_EQ(told("hall"), "true");
    EXPECT_EQ(told("desk"), "true");
    // Porch began as false, so "true" here would mean that the command had strayed beyond the
    // group.
    EXPECT_EQ(told("porch"), "false") << "outside the group, it heard nothing";

    // Switching back shows that the lights follow the action's value and that "true" was not just
    // a leftover.
    auto off = sceneOf(Value::dict({ { "20", false } }));
    JVSmartSceneLocalLanExecutor::executeSceneInLocalLan(off);
    world->settle(0.5);
    EXPECT_EQ(told("hall"), "false");
    EXPECT_EQ(told("desk"), "false");
}

TEST_F(SceneSigMeshGroupAir, AMemberOffTheMeshTakesTheSceneOffTheLocalRoad)
{
    // Only the kit's flag changes, the simulated light keeps running. One member marked off the
    // mesh is enough to rule out the local road.
    record("desk")->setIsMeshBleOnline(false);
    auto on = sceneOf(Value::dict({ { "20", true } }));
    auto facts = JVSmartSceneLocalLanExecutor::kitFacts();
    EXPECT_FALSE(JVSmartSceneLocalLanExecutor::isAllActionLocalOnLine(on, facts)) << "the kit's own member list and state";
    record("desk")->setIsMeshBleOnline(true);
    // The same facts object is asked again after the flag is restored. It must read the kit's
    // present state, since a copy taken while desk was off would still answer false.
    EXPECT_TRUE(JVSmartSceneLocalLanExecutor::isAllActionLocalOnLine(on, facts));
}

} // namespace
