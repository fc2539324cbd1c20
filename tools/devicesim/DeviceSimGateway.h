#pragma once
// DeviceSimGateway: a Wi-Fi device or gateway on the local network, played
// from the device's side of the LAN protocol.
//
// It listens for the app's TCP connections (port 6668 on a real network;
// any port in tests), answers the 3.4 key negotiation, heartbeats,
// information and data-point queries, applies data-point commands and
// reports the changed points back (type 8), and sends the UDP broadcasts
// that announce it. Like real firmware it reads only the command body of
// its own version (docs/protocols.md, section 9.6): below 3.4 it ignores a
// frame without payload and refuses a command missing a key its version
// needs or whose counter "s" did not rise, and drops one that came after its
// "expire" (DeviceSimCommandExpiry). Faults can be switched on to play a gateway that is
// silent, cannot prove its key, drops connections, sends frames in pieces
// or sends broken frames.
//
//   DeviceSimProfile profile { .gwId = "gw1", .localKey = "0123456789abcdef", .lpv = "3.4" };
//   DeviceSimGateway gateway(profile);
//   gateway.start("127.0.0.1", 0);
//   channel->setGatewayPort(gateway.tcpPort());
//   channel->initTcpClientWithHost("127.0.0.1", devInfo);
//   gateway.broadcast("127.0.0.1", udpPort);
//
// Thread-safety: every call is safe from any thread. The sockets are
// served by the simulator's own thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "tools/devicesim/DeviceSimProfile.h"

class DeviceSimGateway {
public:
    struct Faults {
        // Reads everything, answers nothing (the negotiation included).
        bool silent { false };
        // Types it never answers.
        std::set<std::int32_t> ignoredTypes;
        // The negotiation's proof is wrong.
        bool badProof { false };
        // Closes the connection when a request (not the negotiation) comes.
        bool closeOnRequest { false };
        // Writes its frames a few bytes at a time.
        bool splitWrites { false };
        // Answers with frames whose checksum or MAC is wrong.
        bool brokenReplies { false };
    };

    // One frame the app sent, as the gateway read it (decrypted; the 3.4
    // commands' s and o back in the body).
    struct Request {
        std::int32_t index { 0 };
        std::int32_t type { 0 };
        std::int32_t version { 0 };
        Value body;
    };

    explicit DeviceSimGateway(DeviceSimProfile profile);
    ~DeviceSimGateway();
    DeviceSimGateway(const DeviceSimGateway&) = delete;
    DeviceSimGateway& operator=(const DeviceSimGateway&) = delete;

    // Port 0 picks a free one (tcpPort() tells which).
    Status start(const std::string& bindHost = "127.0.0.1", std::uint16_t port = 0);
    void stop();
    std::uint16_t tcpPort() const { return m_port; }
    const std::string& gwId() const { return m_profile.gwId; }
    const DeviceSimProfile& profile() const { return m_profile; }

    void setFaults(Faults faults);
    std::vector<Request> requests() const;
    std::size_t openConnectionCount() const;
    std::size_t acceptedCount() const { return m_accepted; }
    // Connections that completed the key negotiation.
    std::size_t negotiatedCount() const { return m_negotiated; }
    std::size_t brokenFrameCount() const { return m_broken; }
    // Frames without payload that a device below 3.4 ignores.
    std::size_t ignoredEmptyCount() const { return m_ignoredEmpty; }
    // Commands refused for a body its version does not read, or a counter
    // that did not rise.
    std::size_t refusedCommandCount() const { return m_refused; }
    // Commands that came at or after their "expire" (DeviceSimCommandExpiry):
    // dropped unheard, their counter not taken.
    std::size_t expiredCommandCount() const { return m_expired; }
    Value dps() const;

    // A status report of these points to every ready connection.
    void report(const Value& dps);
    // The counter of its reports' "s". One device on two roads counts with
    // one counter (DeviceSimMqttDevice::shareSendCounter), so a report on
    // one road never repeats the s of another on the other: the app takes
    // a repeated s for a replay.
    std::shared_ptr<std::atomic<std::int64_t>> reportCounter() const { return m_reportCounter; }
    // Hears what an app's LAN command changed (after the reply), on the
    // simulator's thread; the program reports it over MQTT too, as one
    // device does. Empty removes it.
    void setCommandObserver(std::function<void(const Value& changed)> observer);
    // Hears a start of one of the gateway's own scenes (type 17, {"sid",
    // "gid"}, or a new local scene's type 19, {"sceneId"}, which is
    // answered) on the simulator's thread; the program starts it on the
    // gateway's MQTT side, where its sub-devices report. Empty removes it.
    void setLocalSceneHandler(std::function<void(const Value& body)> handler);
    // Takes every command that names a node ("cid") instead of the
    // gateway's own points: it answers the points each node changed, and
    // each becomes a report {"devId": gwId, "cid", "dps"} to the
    // connection. A SIG mesh gateway's nodes live behind it.
    using NodeReports = std::vector<std::pair<std::string, Value>>;
    void setNodeCommandHandler(std::function<NodeReports(const Value& body)> handler);
    void dropConnections();
    // Bytes as they are to every connection.
    void sendRaw(const Bytes& bytes);

    // One announcement datagram to host:port (type 35 for 3.4, else 19).
    Status broadcast(const std::string& host, std::uint16_t port, bool active = true, bool encrypt = true) const;
    // The same with a body of the caller's choosing.
    static Status sendDatagram(const std::string& host, std::uint16_t port, std::int32_t type, const Value& body,
        bool encrypt);
    Value broadcastBody(bool active) const;

    struct Connection;

private:
    void run();
    void wake();
    void post(std::function<void()> task);
    void acceptClients();
    void readFrom(const std::shared_ptr<Connection>& connection);
    void handleFrame(const std::shared_ptr<Connection>& connection, const Bytes& frame);
    void respond(const std::shared_ptr<Connection>& connection, const Request& request, const Bytes& payload);
    void reply(const std::shared_ptr<Connection>& connection, const Request& request, std::int32_t code,
        const Value& body, const std::string& error = {});
    void sendReport(const std::shared_ptr<Connection>& connection, const Value& changed,
        const std::string& nodeId = {});
    void send(const std::shared_ptr<Connection>& connection, Bytes frame);
    void closeConnection(const std::shared_ptr<Connection>& connection);
    Value applyDps(const Value& dps);
    bool acceptsCommand(const Value& body);
    bool isNewEncryption() const;

    DeviceSimProfile m_profile;
    mutable std::mutex m_lock;
    std::function<void(const Value&)> m_commandObserver;
    std::function<void(const Value&)> m_localSceneHandler;
    std::function<NodeReports(const Value&)> m_nodeCommandHandler;
    Faults m_faults;
    std::vector<Request> m_requests;
    std::vector<std::function<void()>> m_tasks;
    std::atomic<std::size_t> m_accepted { 0 };
    std::atomic<std::size_t> m_negotiated { 0 };
    std::atomic<std::size_t> m_broken { 0 };
    std::atomic<std::size_t> m_ignoredEmpty { 0 };
    std::atomic<std::size_t> m_refused { 0 };
    std::atomic<std::size_t> m_expired { 0 };
    std::atomic<bool> m_running { false };
    int m_listenFd { -1 };
    int m_wakeFd { -1 };
    std::uint16_t m_port { 0 };
    std::thread m_thread;
    // Simulator thread only.
    std::vector<std::shared_ptr<Connection>> m_connections;
    // Shared with the device's MQTT side when the program pairs them.
    const std::shared_ptr<std::atomic<std::int64_t>> m_reportCounter { std::make_shared<std::atomic<std::int64_t>>(0) };
    std::int64_t m_lastCommandS { 0 };
};
