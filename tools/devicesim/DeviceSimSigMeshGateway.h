#pragma once
// DeviceSimSigMeshGateway: a SIG mesh gateway with its nodes, reached by
// the app over MQTT and the LAN (docs/protocols.md 50.5 and 61). The nodes
// are simulated SIG mesh nodes (tools/sigmeshsim) on a simulated air with
// the gateway's own radio, so what the gateway says for a node is what the
// node answered over the mesh; the gateway bridges:
// - orders (MQTT 202 {"action", "gid", "cids"}): Config Model Subscription
//   Add (0) or Delete (1) to each named node; answered with MQTT 203
//   {"gid", "action", "rets"}, 0 done, 1 not a node of this gateway, 2 the
//   node refused or did not answer;
// - commands naming a node (MQTT 5 or LAN 13 {"cid", "ctype", "dps",
//   "mbid"}): with "ctype" 2 and "mbid" a publish to that group address,
//   else to the node "cid" alone. The points a node's schema names go over
//   the air (the switch as Generic OnOff Set, brightness, temperature and
//   colour as the light servers' sets, the mode and the rest as vendor
//   writes; DeviceSimSigMeshPoints); each node's statuses become its
//   report ({"devId": gwId, "cid", "dps"}) on the road the command came by;
// - status queries (MQTT 31 {"cid": [node ids], "dpId"}): each node that
//   answers Generic OnOff Get on the air reports its points, the light
//   and vendor ones as it answered their gets.
//
//   DeviceSimSigMeshGateway gw(profile, mqttOptions, {{"0100", dps}});
//   gw.start();                 // MQTT in the background, LAN on a free port
//   channel->setGatewayPort(gw.lan().tcpPort());
//
// Thread-safety: every call is safe from any thread; the MQTT library's
// thread and the LAN simulator's thread serve the two roads.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "tools/sigmeshsim/SimNode.h"
#include "tools/devicesim/DeviceSimGateway.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"
#include "tools/devicesim/DeviceSimSigMeshPoints.h"

class DeviceSimSigMeshGateway {
public:
    using NodeReports = std::vector<std::pair<std::string, Value>>;
    struct Node {
        std::string nodeId;
        Value dps;
        // The node's product schema (the cloud's entries); without one its
        // point "1" is its switch and the rest stays with the gateway.
        Value schema {};
        // Group addresses ("8001") the node hears from the start, as the
        // gateway's own subscription (an order of 50.5) left it.
        std::vector<std::string> groups {};
    };

    DeviceSimSigMeshGateway(DeviceSimProfile profile, DeviceSimMqttDevice::Options options, std::vector<Node> nodes);
    ~DeviceSimSigMeshGateway();
    DeviceSimSigMeshGateway(const DeviceSimSigMeshGateway&) = delete;
    DeviceSimSigMeshGateway& operator=(const DeviceSimSigMeshGateway&) = delete;

    // MQTT connects in the background (isReady()); the LAN listens on
    // host:port (0: a free one).
    Status start(const std::string& lanHost = "127.0.0.1", std::uint16_t lanPort = 0);
    void stop();
    bool isReady() const { return m_mqtt.isReady(); }
    DeviceSimMqttDevice& mqtt() { return m_mqtt; }
    DeviceSimGateway& lan() { return m_lan; }

    // The bridge itself, as both roads use it.
    std::optional<Value> order(const Value& body);
    NodeReports command(const Value& body);
    // A status query (MQTT 31 {"cid": [node ids], "dpId": [ids]}): each
    // named node answers Generic OnOff Get on the air; its asked points
    // (all, without "dpId") are reported, "1" as the node answered.
    NodeReports query(const Value& body);

    // A node's points (nil for a node it does not have) and the nodes
    // subscribed to a group address, sorted.
    Value nodeDps(const std::string& nodeId) const;
    std::vector<std::string> subscribers(const std::string& address) const;
    // Group publishes (commands with "mbid") it put on its mesh.
    std::size_t groupPublishCount() const;
    // The node's own switch state on the air; nullopt for a stranger.
    std::optional<bool> nodeSwitch(const std::string& nodeId) const;
    // The node's light server lightness on the air; nullopt for a stranger.
    std::optional<std::uint16_t> nodeLightness(const std::string& nodeId) const;
    // Says on MQTT (protocol 54) which nodes it reaches: the app learns a
    // node's gateway only so, the cloud's record naming just the mesh.
    // Nodes off the air are left out. Repeated now and then by its owner,
    // since the app may subscribe after the gateway came up.
    Result<Bytes> announceNodes();
    std::vector<std::string> reachedNodes() const;
    // Takes a node off the air (false) or brings it back.
    void setNodeOnAir(const std::string& nodeId, bool onAir);

private:
    struct Heard {
        std::uint16_t src;
        std::uint32_t opcode;
        Bytes params;
    };
    // Sends on the air and returns what reached the gateway's radio: the
    // simulated air delivers before the send returns.
    std::vector<Heard> exchange(const std::function<bool(sim::SimNode&)>& send);
    // Sends the sets to dst; every node that answered reports what it
    // answered together with the command's points no schema carries.
    NodeReports airPublish(std::uint16_t dst, const std::vector<Bytes>& sets, const Value& dps);
    const DeviceSimSigMeshPoints& pointsOf(const std::string& nodeId) const;

    mutable std::mutex m_lock;
    mutable sim::SimWorld m_world;
    std::set<std::string> m_offAir;
    std::map<std::string, std::size_t> m_airIndex;
    std::vector<Heard> m_heard;
    std::uint8_t m_tid { 0 };
    std::map<std::string, Value> m_nodes;
    std::map<std::string, DeviceSimSigMeshPoints> m_schemas;
    DeviceSimSigMeshPoints m_switchOnly;
    std::map<std::string, std::set<std::string>> m_subscriptions;
    std::size_t m_groupPublishes { 0 };
    DeviceSimMqttDevice m_mqtt;
    DeviceSimGateway m_lan;
};
