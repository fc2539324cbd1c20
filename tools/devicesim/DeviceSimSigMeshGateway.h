#pragma once
// DeviceSimSigMeshGateway: a SIG mesh gateway with its nodes, reached by
// the app over MQTT and the LAN (docs/protocols.md 50.5). Its nodes keep
// their points and the group addresses they subscribe to; the gateway
// bridges:
// - orders (MQTT 202 {"action", "gid", "cids"}): each named node of its own
//   subscribes to (0) or leaves (1) the address "gid"; answered with MQTT
//   203 {"gid", "action", "rets"}, 0 done, 1 not a node of this gateway;
// - commands naming a node (MQTT 5 or LAN 13 {"cid", "ctype", "dps",
//   "mbid"}): with "ctype" 2 and "mbid" a publish to that group address,
//   taken by every node of this gateway subscribed to it; else the node
//   "cid" alone. Each node that took points reports them
//   ({"devId": gwId, "cid", "dps"}) on the road the command came by.
//
//   DeviceSimSigMeshGateway gw(profile, mqttOptions, {{"0100", dps}});
//   gw.start();                 // MQTT in the background, LAN on a free port
//   channel->setGatewayPort(gw.lan().tcpPort());
//
// Thread-safety: every call is safe from any thread; the MQTT library's
// thread and the LAN simulator's thread serve the two roads.

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "tools/devicesim/DeviceSimGateway.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

class DeviceSimSigMeshGateway {
public:
    using NodeReports = std::vector<std::pair<std::string, Value>>;
    struct Node {
        std::string nodeId;
        Value dps;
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

    // A node's points (nil for a node it does not have) and the nodes
    // subscribed to a group address, sorted.
    Value nodeDps(const std::string& nodeId) const;
    std::vector<std::string> subscribers(const std::string& address) const;
    // Group publishes (commands with "mbid") it put on its mesh.
    std::size_t groupPublishCount() const;

private:
    mutable std::mutex m_lock;
    std::map<std::string, Value> m_nodes;
    std::map<std::string, std::set<std::string>> m_subscriptions;
    std::size_t m_groupPublishes { 0 };
    DeviceSimMqttDevice m_mqtt;
    DeviceSimGateway m_lan;
};
