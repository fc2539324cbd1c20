// The road a scene run takes, from the scene, its cached record and what
// is known of the gateways.

#include <gtest/gtest.h>

#include <map>

#include "sdk/scene/Objects/JVSceneRunRoad.h"

namespace {

using Road = JVSceneRunPlan::Road;

// Leaves the extraProperty key out altogether when no extra is given. The table relies on this: an
// action counts as local only through the gwId and sid that local() puts there, so a bare
// dp("wifi") stands for an ordinary cloud action.
Value dp(const std::string& devId, Value extra = Value())
{
    Value a = Value::dict({ { "actionExecutor", "dpIssue" }, { "entityId", devId },
        { "executorProperty", Value::dict({ { "1", true } }) } });
    if (!extra.isNil())
        a.set("extraProperty", extra);
    return a;
}

// Both parts are taken as Value, not as text, so a case can pass numbers: local(17, 9) must still
// come out as gateway "17" and local scene "9".
Value local(const Value& gwId, const Value& sid)
{
    return Value::dict({ { "gwId", gwId }, { "sid", sid } });
}

JVSceneRunRoad::Facts facts()
{
    // Static because the device lambda below reads the map without capturing it and runs after
    // facts() has returned. In each entry the second flag tells a gateway on the LAN from one
    // reached through the cloud, and the last text names the parent gateway. node-lost names
    // gw-missing, which has no entry on purpose.
    static std::map<std::string, JVSceneGatewayFacts> devices {
        { "gw-lan", { true, true, "" } },
        { "gw-cloud", { true, false, "" } },
        { "17", { true, true, "" } },
        { "node-lan", { true, true, "gw-lan" } },
        { "node-cloud", { true, false, "gw-cloud" } },
        { "node-lost", { true, false, "gw-missing" } },
        { "wifi", { true, false, "" } },
    };
    JVSceneRunRoad::Facts f;
    f.device = [](const std::string& devId) {
        auto it = devices.find(devId);
        // An unknown id gives default facts and adds nothing to the shared map, so one case cannot
        // change what a later one sees.
        return it == devices.end() ? JVSceneGatewayFacts {} : it->second;
    };
    // Only group-1 has a member. The group case goes from group-1 to node-lan, then to its parent
    // gw-lan, which is on the LAN, and so ends at NewLocalLan.
    f.firstMemberOfGroup = [](const std::string& groupId) { return groupId == "group-1" ? std::string("node-lan") : std::string(); };
    return f;
}

} // namespace

TEST(JVSceneRunRoad, RoadTable)
{
    Value group = Value::dict({ { "actionExecutor", "deviceGroupDpIssue" }, { "entityId", "group-1" } });
    Value delay = Value::dict({ { "actionExecutor", "delay" } });
    struct Case {
        const char* name;
        Value actions;
        bool newLocal;
        Road road;
        // Both ids stay empty on the Cloud road. Otherwise the local id is the sid of the first
        // local action, or the scene's own id when the scene is a new local one.
        std::string gateway;
        std::string localId;
    } cases[] = {
        { "plain Wi-Fi scene", Value::array({ dp("wifi") }), false, Road::Cloud, "", "" },
        { "every action local, gateway on the LAN", Value::array({ dp("a", local("gw-lan", "5")), dp("b", local("gw-lan", "5")) }),
            false, Road::GatewayLan, "gw-lan", "5" },
        { "numbers become decimal texts", Value::array({ dp("a", local(17, 9)) }), false, Road::GatewayLan, "17", "9" },
        { "every action local, gateway only in the cloud", Value::array({ dp("a", local("gw-cloud", "5")) }), false, Road::Cloud, "", "" },
        { "every action local, gateway not cached", Value::array({ dp("a", local("gw-missing", "5")) }), false, Road::Cloud, "", "" },
        { "some actions local", Value::array({ dp("a", local("gw-lan", "5")), delay }), false, Road::GatewayLanAndCloud, "gw-lan", "5" },
        { "the first local action names the gateway", Value::array({ dp("wifi"), dp("a", local("gw-lan", "8")), dp("b", local("gw-cloud", "9")) }),
            false, Road::GatewayLanAndCloud, "gw-lan", "8" },
        { "only a gwId is not local", Value::array({ dp("a", Value::dict({ { "gwId", "gw-lan" } })) }), false, Road::Cloud, "", "" },
        { "new local scene, gateway on the LAN", Value::array({ dp("node-lan") }), true, Road::NewLocalLan, "gw-lan", "scene-1" },
        { "new local scene, gateway in the cloud", Value::array({ dp("node-cloud") }), true, Road::NewLocalMqtt, "gw-cloud", "scene-1" },
        { "new local scene through a group", Value::array({ delay, group }), true, Road::NewLocalLan, "gw-lan", "scene-1" },
        { "new local scene, first device without a gateway", Value::array({ dp("wifi"), dp("node-lan") }), true, Road::Cloud, "", "" },
        { "new local scene, gateway not cached", Value::array({ dp("node-lost") }), true, Road::Cloud, "", "" },
        { "new local scene, no device action", Value::array({ delay }), true, Road::Cloud, "", "" },
    };
    for (const auto& c : cases) {
        auto scene = JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", "scene-1" }, { "actions", c.actions }, { "newLocalScene", c.newLocal } }));
        // With no cached record the plan rests on the scene's own actions and flag. For a new
        // local scene the first device action decides alone: wifi before node-lan gives Cloud,
        // although node-lan has a usable gateway.
        auto plan = JVSceneRunRoad::plan(*scene, nullptr, facts());
        EXPECT_EQ(plan.road, c.road) << c.name;
        EXPECT_EQ(plan.gatewayId, c.gateway) << c.name;
        EXPECT_EQ(plan.localSceneId, c.localId) << c.name;
    }
}

TEST(JVSceneRunRoad, ANewLocalSceneWithoutActionsTakesTheCachedOnes)
{
    // This record has neither actions nor the newLocalScene flag, so the expected road can only
    // come from the cached record: node-cloud leads to gw-cloud, which is not on the LAN, hence
    // NewLocalMqtt.
    auto bare = JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", "scene-1" } }));
    auto cached = JarvoSmartSceneModel::fromJSON(Value::dict({ { "id", "scene-1" }, { "newLocalScene", true },
        { "actions", Value::array({ dp("node-cloud") }) } }));
    auto plan = JVSceneRunRoad::plan(*bare, cached.get(), facts());
    EXPECT_EQ(plan.road, Road::NewLocalMqtt);
    EXPECT_EQ(plan.gatewayId, "gw-cloud");
    EXPECT_EQ(plan.localSceneId, "scene-1");
}
