#pragma once
// MeshGatewayLink: a mesh gateway's side of MQTT (docs/protocols.md 41.7
// and 8), written from the protocol page: it hears "smart/mb/out/<mesh
// id>", opens the app's envelopes with the mesh's local key and hands the
// commands over; it seals its reports for "smart/mb/in/<mesh id>".
//
//   MeshGatewayLink link({.host = "127.0.0.1", .port = 8883, .caFile = ca,
//       .user = u, .password = p, .meshId = id, .localKey = key});
//   link.start();
//   poll link.wakeFd(); for (auto& c : link.take()) ...; link.publish(4, body);
//
// Thread-safety: the MQTT library's thread only queues what it opened and
// wakes wakeFd(); take() and publish() belong to the thread that polls.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"
#include "tools/mqttpeer/MqttPeerLoop.h"

struct mosquitto;
struct mosquitto_message;

namespace meshnode {

// The envelope of section 8, key mode 1 (a local key), JSON body.
struct GatewayEnvelope {
    std::uint8_t direction { 2 };
    Value meta;
    Value body;
};
Bytes sealEnvelope(const GatewayEnvelope& envelope, const std::string& channel, const std::string& localKey);
std::optional<GatewayEnvelope> openEnvelope(const Bytes& wire, const std::string& channel, const std::string& localKey);

class MeshGatewayLink {
public:
    struct Options {
        std::string host { "127.0.0.1" };
        int port { 8883 };
        std::string caFile;
        std::string user, password;
        std::string meshId, localKey;
    };
    struct Command {
        std::int64_t protocol { 0 };
        Value body;
    };

    explicit MeshGatewayLink(Options options);
    ~MeshGatewayLink();
    MeshGatewayLink(const MeshGatewayLink&) = delete;
    MeshGatewayLink& operator=(const MeshGatewayLink&) = delete;

    bool start();
    int wakeFd() const { return m_wake[0]; }
    std::vector<Command> take();
    bool publish(std::int64_t protocol, const Value& body);
    bool isReady() const { return m_ready; }
    // Times the broker granted the gateway its command topic (once per connect).
    std::size_t subscribedCount() const { return m_subscribed; }

private:
    static void onConnect(mosquitto* mosq, void* self, int rc);
    static void onSubscribe(mosquitto*, void* self, int, int count, const int* granted);
    static void onMessage(mosquitto*, void* self, const mosquitto_message* message);

    Options m_options;
    mosquitto* m_mosq { nullptr };
    std::unique_ptr<MqttPeerLoop> m_loop;
    int m_wake[2] { -1, -1 };
    std::mutex m_lock;
    std::vector<Command> m_commands;
    std::atomic<bool> m_ready { false };
    std::atomic<std::size_t> m_subscribed { 0 };
    std::int64_t m_sent { 0 };
};

}
