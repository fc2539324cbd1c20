// The publish roads as tables: a device's by its kind, the online tables,
// the mode, the LAN link, the target's protocol version, the MQTT state and
// its cloud id; a group's by its kind, members, LAN link and MQTT state.

#include <gtest/gtest.h>

#include "sdk/device/Objects/JVDevicePublishRoad.h"
#include "sdk/device/Objects/JVGroupPublishRoad.h"
#include "sdk/device/Service/JVDeviceService.h"

namespace {

using Inputs = JVDevicePublishRoad::Inputs;
using R = JVDeviceRoad;

// A Wi-Fi device on protocol 2.2, MQTT up, no cloud id, not linked.
Inputs wifi()
{
    Inputs in;
    in.kind = 0;
    in.capability = 1;
    in.targetPv = 2.2;
    in.mqttConnected = true;
    return in;
}

struct RoadCase {
    const char* name;
    Inputs in;
    JVDeviceRoad road;
};

template<class F> Inputs with(F change)
{
    Inputs in = wifi();
    change(in);
    return in;
}

TEST(JVDevicePublishRoadTest, EveryRowOfTheTable)
{
    const RoadCase cases[] = {
        { "wifi automatic, MQTT up", wifi(), R::Mqtt },
        { "wifi automatic, MQTT down", with([](Inputs& i) { i.mqttConnected = false; }), R::Http },
        { "target below 2.0", with([](Inputs& i) { i.targetPv = 1.9; }), R::Http },
        { "target exactly 2.0", with([](Inputs& i) { i.targetPv = 2.0; }), R::Mqtt },
        { "target with a cloud id", with([](Inputs& i) { i.targetHasCloudId = true; }), R::Http },
        { "linked, automatic", with([](Inputs& i) { i.lanLinked = true; }), R::Lan },
        { "linked, internet only", with([](Inputs& i) { i.lanLinked = true; i.mode = 1; }), R::Mqtt },
        { "not linked, LAN only", with([](Inputs& i) { i.mode = 0; }), R::Lan },
        { "mode 7 is automatic", with([](Inputs& i) { i.mode = 7; i.lanLinked = true; }), R::Lan },
        { "NB-IoT before any mode", with([](Inputs& i) { i.kind = 3; i.mode = 0; }), R::NBIoT },
        { "BLE-only reachable, any mode", with([](Inputs& i) { i.kind = 1; i.capability = 1u << 10; i.bleOnline = true; i.mode = 1; }), R::Bluetooth },
        { "BLE-only unreachable goes on", with([](Inputs& i) { i.kind = 1; i.capability = 1u << 10; }), R::Mqtt },
        { "ability 5 reachable", with([](Inputs& i) { i.ability = 5; i.capability = 0; i.bleOnline = true; }), R::Bluetooth },
        { "BLE + Wi-Fi, not cloud-online", with([](Inputs& i) { i.kind = 1; i.bleOnline = true; }), R::Bluetooth },
        { "BLE + Wi-Fi, cloud-online", with([](Inputs& i) { i.kind = 1; i.bleOnline = true; i.bleCloudOnline = true; }), R::Mqtt },
        { "BLE + cellular, cloud-online", with([](Inputs& i) { i.kind = 1; i.capability = 2; i.bleOnline = true; i.bleCloudOnline = true; i.lanLinked = true; }), R::Lan },
        { "mesh node always mesh", with([](Inputs& i) { i.kind = 6; i.mode = 0; }), R::Bluetooth },
        { "SIG node, gateway offline, on mesh", with([](Inputs& i) { i.kind = 12; i.meshBleOnline = true; }), R::Bluetooth },
        { "SIG node, gateway online", with([](Inputs& i) { i.kind = 12; i.gatewayOnline = true; i.meshBleOnline = true; }), R::Mqtt },
        { "SIG node, gateway offline, off mesh", with([](Inputs& i) { i.kind = 12; i.mqttConnected = false; }), R::Http },
    };
    for (const auto& c : cases)
        EXPECT_EQ(jvDeviceRoadName(JVDevicePublishRoad::choose(c.in)), std::string(jvDeviceRoadName(c.road))) << c.name;
}

TEST(JVDevicePublishRoadTest, TheLanGatewayIsTheParentExceptInLanOnlyMode)
{
    auto sub = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "sub" }, { "productId", "p" }, { "parentId", "gw" } }));
    auto top = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "top" }, { "productId", "p" } }));
    EXPECT_EQ(JVDevicePublishRoad::lanGatewayId(*sub, JVDevicePublishRoad::LanOnly), "sub");
    EXPECT_EQ(JVDevicePublishRoad::lanGatewayId(*sub, JVDevicePublishRoad::Automatic), "gw");
    EXPECT_EQ(JVDevicePublishRoad::lanGatewayId(*top, JVDevicePublishRoad::Automatic), "top");
}

TEST(JVDevicePublishRoadTest, TheCloudMessageFollowsTheDeviceKind)
{
    Value dps = Value::dict({ { "1", true } });
    auto device = [](Value json) { return JarvoSmartDeviceModel::fromJSON(json); };
    auto gateway = device(Value::dict({ { "devId", "gw" }, { "productId", "g" }, { "pv", 2.2 } }));
    auto cloudGateway = device(Value::dict({ { "devId", "gw" }, { "productId", "g" }, { "pv", 2.2 }, { "cloudId", "c" } }));
    auto zigbeeSub = device(Value::dict({ { "devId", "sub" }, { "productId", "p" }, { "nodeId", "n1" }, { "parentId", "gw" } }));
    auto kind8Sub = device(Value::dict({ { "devId", "sub" }, { "productId", "p" }, { "nodeId", "n1" }, { "parentId", "gw" },
        { "capability", 1 << 13 } }));
    auto pv20 = device(Value::dict({ { "devId", "d" }, { "productId", "p" }, { "pv", 2.0 } }));
    auto newWifi = device(Value::dict({ { "devId", "d" }, { "productId", "p" }, { "capability", 1 },
        { "moduleMap", Value::dict({ { "wifi", Value::dict({ { "pv", "2.2" }, { "cadv", "1.0.1" } }) } }) } }));
    auto plain = device(Value::dict({ { "devId", "d" }, { "productId", "p" }, { "pv", 2.2 } }));

    struct Case {
        const char* name;
        const JarvoSmartDeviceModel& d;
        const JarvoSmartDeviceModel* gw;
        bool connected;
        bool mqtt;
        std::string target;
        Value body;
    };
    const Case cases[] = {
        { "sub-device over MQTT", *zigbeeSub, gateway.get(), true, true, "gw",
            Value::dict({ { "cid", "n1" }, { "ctype", 0 }, { "dps", dps } }) },
        { "kind 8 sub-device", *kind8Sub, gateway.get(), true, true, "gw", Value::dict({ { "devId", "gw" }, { "dps", dps } }) },
        { "gateway with a cloud id: HTTP", *zigbeeSub, cloudGateway.get(), true, false, "gw",
            Value::dict({ { "gwId", "gw" }, { "devId", "sub" }, { "dps", dps.toJSON() } }) },
        { "gateway not cached: HTTP, no target", *zigbeeSub, nullptr, true, false, "",
            Value::dict({ { "gwId", "" }, { "devId", "sub" }, { "dps", dps.toJSON() } }) },
        { "protocol 2.0", *pv20, nullptr, true, true, "d", Value::dict({ { "gwId", "d" }, { "devId", "d" }, { "dps", dps } }) },
        { "Wi-Fi module after 1.0.0", *newWifi, nullptr, true, true, "d", Value::dict({ { "dps", dps } }) },
        { "plain", *plain, nullptr, true, true, "d", Value::dict({ { "devId", "d" }, { "dps", dps } }) },
        { "MQTT down", *plain, nullptr, false, false, "d", Value::dict({ { "gwId", "d" }, { "devId", "d" }, { "dps", dps.toJSON() } }) },
    };
    for (const auto& c : cases) {
        auto out = JVDeviceService::cloudPublishFor(c.d, c.gw, c.connected, dps);
        EXPECT_EQ(out.overMqtt, c.mqtt) << c.name;
        EXPECT_EQ(out.targetId, c.target) << c.name;
        EXPECT_EQ(out.body.toJSON(), c.body.toJSON()) << c.name;
    }
}

TEST(JVDevicePublishRoadTest, VersionsCompareByNumbersOverTheShorterList)
{
    struct Case { const char* a; const char* b; bool greater; };
    const Case cases[] = { { "1.0.1", "1.0.0", true }, { "1.0.0", "1.0.0", false }, { "1.10", "1.9", true },
        { "1.0.0.5", "1.0.0", false }, { "", "1.0.0", false }, { "2", "1.9.9", true } };
    for (const auto& c : cases)
        EXPECT_EQ(JVDeviceService::versionGreater(c.a, c.b), c.greater) << c.a << " > " << c.b;
}

TEST(JVGroupPublishRoadTest, EveryRowOfTheTable)
{
    using G = JVGroupRoad;
    using In = JVGroupPublishRoad::Inputs;
    struct Case {
        const char* name;
        In in;
        G road;
        bool refresh;
    };
    const Case cases[] = {
        { "product group, MQTT up", In { 0, true, true, true, true }, G::Cloud, false },
        { "product group, MQTT down", In { 0, true, true, true, false }, G::Cloud, true },
        { "product group without members", In { 0, true, false, false, true }, G::Cloud, false },
        { "local group on the LAN, MQTT up", In { 2, true, true, true, true }, G::Lan, false },
        { "local group over MQTT", In { 2, true, true, false, true }, G::Mqtt, false },
        { "local group, neither", In { 2, true, true, false, false }, G::Cloud, true },
        { "local group without members", In { 2, true, false, true, true }, G::NoMembers, false },
        { "local group, nothing to send", In { 2, false, true, true, true }, G::NothingToSend, false },
    };
    for (const auto& c : cases) {
        G road = JVGroupPublishRoad::choose(c.in);
        EXPECT_EQ(std::string(jvGroupRoadName(road)), jvGroupRoadName(c.road)) << c.name;
        EXPECT_EQ(JVGroupPublishRoad::refreshesAfter(road, c.in), c.refresh) << c.name;
    }
}

} // namespace
