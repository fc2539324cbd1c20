#pragma once
// DeviceSimMqttDevice: a device's side of MQTT, through a real broker.
//
// It subscribes to its command topic "smart/mb/out/<gwId>", opens the app's
// envelopes with its local key, applies data-point commands (protocol 5)
// and reports the changed points on "smart/mb/in/<gwId>" as protocol 4
// envelopes. Tests also use it to put any envelope, or any bytes, on any
// topic, the way a device, a group, the cloud or an attacker would.
//
//   DeviceSimMqttDevice device(profile, {.host = "127.0.0.1", .port = broker.port(),
//       .caFile = caPath, .userName = "device", .password = "pw"});
//   device.start();                      // then wait for device.isReady()
//   Bytes sent = *device.publishReport(Value::dict({{"1", true}}));
//
// Thread-safety: every call is safe from any thread; the MQTT library's own
// thread serves the connection.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/base/core/JVCoreMQModel.h"
#include "tools/devicesim/DeviceSimLocalGroups.h"
#include "tools/devicesim/DeviceSimLocalScenes.h"
#include "tools/devicesim/DeviceSimProfile.h"
#include "tools/mqttpeer/MqttPeerLoop.h"

struct mosquitto;
struct mosquitto_message;

class DeviceSimMqttDevice {
public:
    struct Options {
        std::string host { "127.0.0.1" };
        int port { 1883 };
        // A CA file turns TLS on; the broker's certificate must name `host`.
        std::string caFile;
        std::string userName;
        std::string password;
        // Empty: "sim_<gwId>".
        std::string clientId;
        // Leaves the broker a last will, a sealed {"online": false} on the
        // report topic, for a connection that ends without a DISCONNECT
        // (needs the local key), and says {"online": true} on each connect.
        // Off by default: a broker taking over a client id would otherwise
        // tell everyone the device went.
        bool lastWill { false };
        // Where an upgrade order's file is fetched from, whatever host its
        // address names (the cloud's storage; the CA above checks it).
        std::string cloudAddress;
    };

    // One command the device received and could open.
    struct Command {
        std::int64_t protocol { 0 };
        Value meta;
        Value body;
    };

    DeviceSimMqttDevice(DeviceSimProfile profile, Options options);
    ~DeviceSimMqttDevice();
    DeviceSimMqttDevice(const DeviceSimMqttDevice&) = delete;
    DeviceSimMqttDevice& operator=(const DeviceSimMqttDevice&) = delete;

    // Connects in the background; isReady() once subscribed.
    Status start();
    void stop();
    bool isReady() const { return m_ready; }
    // Times the broker granted the command topic (once per connect).
    std::size_t subscribedCount() const { return m_subscribed; }
    std::size_t connectCount() const { return m_connects; }
    // Connections the broker refused (a wrong login).
    std::size_t refusedCount() const { return m_refused; }
    // Subscriptions to the command topic the broker refused (its ACL).
    std::size_t refusedSubscriptionCount() const { return m_refusedSubscriptions; }

    // A protocol-4 report of these points on the device's report topic;
    // the bytes published.
    Result<Bytes> publishReport(const Value& dps);
    // Counts its "s" with the same device's LAN side
    // (DeviceSimGateway::reportCounter). Before start() only.
    void shareSendCounter(std::shared_ptr<std::atomic<std::int64_t>> counter) { m_sendCounter = std::move(counter); }
    // A protocol-4 report with the counters given: `s` < 0 leaves "s" out
    // (a report without counters), `r` < 0 leaves "r" out. The same s sent
    // again is how a replay looks to the app.
    Result<Bytes> publishReportWithCounters(const Value& dps, std::int64_t s, std::int64_t r);
    // A sub-device's protocol-4 report on the gateway's report topic:
    // {"devId": gwId, "cid": nodeId, "dps"}.
    Result<Bytes> publishSubDeviceReport(const std::string& nodeId, const Value& dps);
    // The answer to a signal query: protocol 23 {"reqType": "sigQry",
    // "data": {"signal"}}. A query (protocol 22 {"reqType": "sigQry"}) is
    // answered so with the profile's signal, or not at all without one.
    Result<Bytes> publishSignal(int signal);
    // Protocol 54 {"cids": "0100,0108"}: the nodes a mesh gateway reaches,
    // so the app takes it as their parent.
    Result<Bytes> publishReachedNodes(const std::vector<std::string>& nodeIds);
    // Any protocol's message of the device's own on its report topic (a
    // camera's later answer of protocol 801, say).
    Result<Bytes> publishProtocolMessage(std::int64_t protocol, const Value& body) { return publishToApp(protocol, body); }
    // Protocol 1 {"online"}: what a device says as it leaves or comes back.
    Result<Bytes> publishOnline(bool online);
    // The connection cut under the client without a DISCONNECT, as a device
    // losing power does: the broker publishes its last will, if it left one.
    // The device then comes back by itself after its reconnect delay, with
    // a will sealed anew (tools/mqttpeer).
    Status dropConnection();
    void setSignal(std::optional<int> signal);
    void setUpgradePlay(DeviceSimProfile::UpgradePlay play);
    // The version it runs of a firmware type after a finished upgrade.
    std::string firmwareVersion(std::int64_t type) const;
    // Raw bytes on the device's data channel "m/m/i/<devId>": a kind-2
    // envelope (content 1) sealed with the device's local key.
    Result<Bytes> publishDataChannel(const Bytes& data);
    // A home change on "m/ug/<homeId>" (protocols 0, 37, 39, 40), sealed
    // with the app key material as the cloud seals it.
    Result<Bytes> publishHomeChange(std::int64_t homeId, std::int64_t protocol, const std::string& type,
        const Value& body, const std::string& devId = {});
    // A group message on "m/dg/<groupId>" (protocol 47), sealed with the
    // group's local key.
    Result<Bytes> publishGroupChange(const std::string& groupId, const std::string& groupKey, std::int64_t protocol,
        const Value& body);
    // Any envelope on any topic, sealed for the topic's last part with
    // `key` (empty: the app key material).
    Result<Bytes> publishEnvelope(const std::string& topic, const JVCoreMQModel::Envelope& envelope,
        const std::string& key);
    Status publishRaw(const std::string& topic, const Bytes& payload);
    // Publishes acknowledged by the broker so far.
    std::size_t acknowledgedCount() const { return m_acknowledged; }

    std::vector<Command> commands() const;
    std::size_t rejectedCount() const { return m_rejected; }
    // Commands that came after their "expire": dropped unheard, since the
    // sender had already said they failed.
    std::size_t expiredCount() const { return m_expired; }
    Value dps() const;
    // Hears the points an MQTT command changed on the device itself (not a
    // sub-device), after its report; on the library's thread. The program
    // keeps the device's LAN side in step with it.
    void setCommandObserver(std::function<void(const Value& changed)> observer);
    // A sub-device's points; nil for a node id the gateway does not have.
    Value subDeviceDps(const std::string& nodeId) const;
    const DeviceSimProfile& profile() const { return m_profile; }
    // The gateway's own groups of its sub-devices: orders (protocol 202)
    // are answered on its report topic (protocol 203).
    DeviceSimLocalGroups& localGroups() { return m_localGroups; }
    // The gateway's own scenes of its sub-devices: commands (protocol 204)
    // are answered on its report topic (protocol 205).
    DeviceSimLocalScenes& localScenes() { return m_localScenes; }
    // Starts a local scene as LAN type 17 does: each member takes its
    // stored points and reports them; the number of members set.
    std::size_t runLocalScene(const std::string& sid);
    // A gateway whose nodes live elsewhere (a SIG mesh gateway): commands
    // naming a node ("cid", protocol 5) go to the node handler, which
    // answers the points each node changed, each reported with
    // publishSubDeviceReport; orders (protocol 202) go to the order
    // handler, whose answer is published as protocol 203 (nothing: none).
    // Both run on the library's thread.
    using NodeReports = std::vector<std::pair<std::string, Value>>;
    void setNodeCommandHandler(std::function<NodeReports(const Value& body)> handler);
    void setOrderHandler(std::function<std::optional<Value>(const Value& body)> handler);
    // Status queries of nodes (protocol 31 {"cid": [node ids], "dpId"}) go
    // to the query handler, whose node points are reported the same way.
    void setNodeQueryHandler(std::function<NodeReports(const Value& body)> handler);
    // Messages of one more protocol (a camera's P2P signalling, 302) go to
    // the handler on the library's thread; its answer, if any, is published
    // on the report topic with the same protocol.
    void setProtocolHandler(std::int64_t protocol, std::function<std::optional<Value>(const Value& body)> handler);
    // A device that answers a command of a point with a value of its own
    // (a camera's memory-point answer): the value it keeps and reports,
    // nullopt for the commanded one, a nil Value to ignore the point (no
    // change, no report). On the library's thread.
    void setPointAnswerer(std::function<std::optional<Value>(const std::string& dp, const Value& value)> answerer);
    // A device that sleeps: the raw payloads on its wake topic "m/w/<gwId>"
    // go to the handler, on the library's thread. Set before start().
    void setWakeHandler(std::function<void(const Bytes& payload)> handler);

private:
    static void onConnect(mosquitto* mosq, void* self, int rc);
    static void onSubscribe(mosquitto* mosq, void* self, int mid, int count, const int* granted);
    static void onMessage(mosquitto* mosq, void* self, const mosquitto_message* message);
    static void onPublish(mosquitto* mosq, void* self, int mid);
    void handleCommand(const Bytes& payload);
    // A protocol-203 answer from the gateway.
    JVCoreMQModel::Envelope answerEnvelope(const Value& body, std::int64_t protocol = DeviceSimLocalGroups::kAnswerProtocol) const;

    DeviceSimProfile m_profile;
    Options m_options;
    DeviceSimLocalGroups m_localGroups;
    DeviceSimLocalScenes m_localScenes;
    void armLastWill();
    mosquitto* m_mosq { nullptr };
    std::unique_ptr<MqttPeerLoop> m_loop;
    void playUpgrade(const Value& order);
    // Fetches the order's file; `done` gets why it is refused, or nothing.
    void fetchFirmware(const Value& order, std::function<void(std::optional<std::string>)> done);
    // A protocol envelope of its own on its report topic.
    JVCoreMQModel::Envelope toAppEnvelope(std::int64_t protocol, const Value& body) const;
    Result<Bytes> publishToApp(std::int64_t protocol, const Value& body);
    mutable std::mutex m_lock;
    std::function<void(const Value&)> m_commandObserver;
    std::function<NodeReports(const Value&)> m_nodeCommandHandler;
    std::function<std::optional<Value>(const Value&)> m_orderHandler;
    std::function<NodeReports(const Value&)> m_nodeQueryHandler;
    std::map<std::int64_t, std::function<std::optional<Value>(const Value&)>> m_protocolHandlers;
    std::function<std::optional<Value>(const std::string&, const Value&)> m_pointAnswerer;
    std::function<void(const Bytes&)> m_wakeHandler;
    std::map<std::int64_t, std::string> m_firmwareVersions;
    std::vector<Command> m_commands;
    std::atomic<bool> m_ready { false };
    std::atomic<std::size_t> m_subscribed { 0 };
    std::atomic<std::size_t> m_connects { 0 };
    std::atomic<std::size_t> m_refused { 0 };
    std::atomic<std::size_t> m_refusedSubscriptions { 0 };
    std::atomic<std::size_t> m_rejected { 0 };
    std::atomic<std::size_t> m_expired { 0 };
    std::atomic<std::size_t> m_acknowledged { 0 };
    std::shared_ptr<std::atomic<std::int64_t>> m_sendCounter { std::make_shared<std::atomic<std::int64_t>>(0) };
    bool m_started { false };
    // Expires with the device, for the answers of its firmware fetches.
    std::shared_ptr<bool> m_alive { std::make_shared<bool>(true) };
};
